// Keys typed into BODY's own text halfway down the 10 MB pages the editor's benchmarks open
// (9.9 MB of Japanese text and markup; 10 MB of log lines, a paragraph a line), as the design
// view takes a key typed there: the page laid out once, then, each followed by the relayout
// it asks for,
// - the first key into the white space between two blocks, which then shows as a line of its own;
// - a second key beside it, in the text that shows now;
// - both taken out again, which leaves white space that shows nothing;
// - the white space replaced by a new text holding a key, as the design view takes a key typed
//   in the source there (the text node goes and a new one comes), and back.
// Times are this thread's processor time (the machine may be shared), the median of a few
// rounds. --page=japanese or --page=log runs one page alone (to profile it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/RealPages.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;
using benchpages::TimeMs;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// BODY's own text halfway down its children: white space between two blocks.
Node* BodyTextHalfway(Document* doc) {
  Element* body = doc->body();
  const auto& kids = body->children();
  for (size_t i = kids.size() / 2; i < kids.size(); ++i)
    if (kids[i]->kind() == NodeKind::Text) return kids[i].p;
  return nullptr;
}

void Keys(const char* name, const std::string& bytes) {
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(Document::DecodePage(bytes));
  LayoutView& view = doc->layout();
  view.setViewportSize(1024, 768);
  const double first = TimeMs([&] { view.update(); });
  CComPtr<Node> text = BodyTextHalfway(doc);  // held while it is out of the page
  if (!text) {
    std::printf("%s: no text of BODY's own halfway down\n", name);
    return;
  }
  std::vector<double> shows, beside, gone, replaced, back;
  for (int round = 0; round < 3; ++round) {
    shows.push_back(TimeMs([&] {
      Document::ReplaceData(text, 0, 0, u"q");
      view.update();
    }));
    beside.push_back(TimeMs([&] {
      Document::ReplaceData(text, 1, 0, u"w");
      view.update();
    }));
    gone.push_back(TimeMs([&] {
      Document::ReplaceData(text, 0, 2, u"");
      view.update();
    }));
    CComPtr<Node> typed = static_cast<Node*>(doc->createTextNode(u"q" + text->data()).p);
    replaced.push_back(TimeMs([&] {
      Document::InsertNode(doc->body(), typed, text);
      Document::RemoveNode(text);
      view.update();
    }));
    back.push_back(TimeMs([&] {
      Document::InsertNode(doc->body(), text, typed);
      Document::RemoveNode(typed);
      view.update();
    }));
  }
  if (std::getenv("QV_BENCH_ROUNDS"))
    for (size_t i = 0; i < shows.size(); ++i)
      std::printf("  round %zu: %.1f %.1f %.1f %.1f %.1f\n", i, shows[i], beside[i], gone[i], replaced[i], back[i]);
  std::printf("%s (first layout %.0f ms): a key into BODY's white space halfway %.1f ms, a second key beside it "
              "%.1f ms, both taken out %.1f ms; the white space replaced by a new text with a key %.1f ms, and back "
              "%.1f ms (median of %zu rounds)\n",
              name, first, Median(shows), Median(beside), Median(gone), Median(replaced), Median(back), shows.size());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string page;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--page=", 7) == 0) page = argv[i] + 7;
  if (page.empty() || page == "japanese") Keys("Japanese 9.9 MB", benchpages::LargeJapanesePage());
  if (page.empty() || page == "log") Keys("log lines 10 MB", benchpages::LogLinesPage());
  return 0;
}
