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
// Then a key typed, and taken out, at several places of a 4 MB Japanese page that holds a long
// PRE and a deeply nested block halfway: BODY's own text near the top, halfway and at the end,
// BODY's text halfway replaced by a new text, a paragraph's text halfway, the PRE's text and a
// line break in it, the nested block's text and a line break (a BR) put into a paragraph
// halfway. --page=places runs those alone.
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

// BODY's text replaced by a new text holding a key, each with its relayout, and back (the
// text is held by the caller while it is out of the page).
void ReplaceAndBack(Document* doc, LayoutView& view, Node* text, std::vector<double>& replaced,
                    std::vector<double>& back) {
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
    ReplaceAndBack(doc, view, text, replaced, back);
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

// The 4 MB page: Japanese text and markup, with 200 KB of log lines in a PRE and a block 60
// DIVs deep halfway down.
std::string PlacesPage() {
  std::string pre = "<pre id=\"log\">";
  while (pre.size() < 200u * 1024u) pre += "2026-12-12 13:57:35 INFO request handled in 12 ms for /index.html\n";
  pre += "</pre>\n";
  std::string deep;
  for (int i = 0; i < 60; ++i) deep += "<div>";
  deep += "<span id=\"deep\">一番奥の文</span>";
  for (int i = 0; i < 60; ++i) deep += "</div>";
  const std::string half = benchpages::JapaneseBody(1900u * 1024u);
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>見本</title>\n</head>\n"
         "<body>\n" +
         half + pre + deep + "\n" + half + "</body>\n</html>\n";
}

// BODY's own text nearest the given share of its children.
Node* BodyTextAt(Document* doc, double share) {
  const auto& kids = doc->body()->children();
  for (size_t i = std::min(kids.size() - 1, static_cast<size_t>(share * static_cast<double>(kids.size())));
       i < kids.size(); --i)
    if (kids[i]->kind() == NodeKind::Text) return kids[i].p;
  return nullptr;
}

Node* ById(Document* doc, const char16_t* id) {
  for (Node* n = doc->body(); n; n = n->nextInTree(doc->body()))
    if (Element* e = n->asElement(); e && e->attribute(u"id") == id) return n;
  return nullptr;
}

// The first P at or after half of BODY's children.
Element* ParagraphHalfway(Document* doc) {
  const auto& kids = doc->body()->children();
  for (size_t i = kids.size() / 2; i < kids.size(); ++i)
    if (Element* e = kids[i]->asElement(); e && e->is(u"p")) return e;
  return nullptr;
}

void Places() {
  CComPtr<Document> doc = Document::Create();
  const std::string bytes = PlacesPage();
  doc->loadFromString(Document::DecodePage(bytes));
  LayoutView& view = doc->layout();
  view.setViewportSize(1024, 768);
  const double first = TimeMs([&] { view.update(); });
  std::printf("4 MB places (%.1f MB, first layout %.0f ms): a key typed, then taken out, each with its relayout "
              "(median of 5 rounds)\n",
              static_cast<double>(bytes.size()) / (1 << 20), first);
  auto keyInto = [&](const char* name, Node* text, size_t at, const char16_t* key) {
    if (!text || text->kind() != NodeKind::Text) {
      std::printf("  %s: no text there\n", name);
      return;
    }
    at = std::min(at, text->data().size());
    const size_t length = std::char_traits<char16_t>::length(key);
    std::vector<double> in, out;
    for (int round = 0; round < 5; ++round) {
      in.push_back(TimeMs([&] {
        Document::ReplaceData(text, at, 0, key);
        view.update();
      }));
      out.push_back(TimeMs([&] {
        Document::ReplaceData(text, at, length, u"");
        view.update();
      }));
    }
    std::printf("  %-34s %6.2f ms, out %6.2f ms\n", name, Median(in), Median(out));
    std::fflush(stdout);
  };
  keyInto("BODY's white space near the top", BodyTextAt(doc, 0.02), 0, u"q");
  keyInto("BODY's white space halfway", BodyTextAt(doc, 0.5), 0, u"q");
  keyInto("BODY's white space at the end", BodyTextAt(doc, 1.0), 0, u"q");
  if (Node* text = BodyTextAt(doc, 0.5)) {
    // As the design view takes a key typed in the source there: the text node goes and a new
    // one comes, and back.
    CComPtr<Node> kept = text;
    std::vector<double> in, out;
    for (int round = 0; round < 5; ++round) ReplaceAndBack(doc, view, kept, in, out);
    std::printf("  %-34s %6.2f ms, out %6.2f ms\n", "a new text for BODY's, halfway", Median(in), Median(out));
  }
  Element* p = ParagraphHalfway(doc);
  keyInto("a paragraph's text halfway", p ? p->firstChild() : nullptr, 3, u"q");
  Node* pre = ById(doc, u"log");
  Node* preText = pre ? pre->firstChild() : nullptr;
  const size_t preMiddle = preText ? preText->data().size() / 2 : 0;
  keyInto("the long PRE's text halfway", preText, preMiddle, u"q");
  keyInto("a line break in the long PRE", preText, preMiddle, u"\n");
  Node* deep = ById(doc, u"deep");
  keyInto("the block 60 DIVs deep", deep ? deep->firstChild() : nullptr, 2, u"q");
  if (p) {
    std::vector<double> in, out;
    for (int round = 0; round < 5; ++round) {
      CComPtr<Node> br = static_cast<Node*>(doc->createElement(u"br").p);
      in.push_back(TimeMs([&] {
        Document::InsertNode(p, br, p->child(1));
        view.update();
      }));
      out.push_back(TimeMs([&] {
        Document::RemoveNode(br);
        view.update();
      }));
    }
    std::printf("  %-34s %6.2f ms, out %6.2f ms\n", "a BR put into a paragraph halfway", Median(in), Median(out));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string page;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--page=", 7) == 0) page = argv[i] + 7;
  if (page.empty() || page == "japanese") Keys("Japanese 9.9 MB", benchpages::LargeJapanesePage());
  if (page.empty() || page == "log") Keys("log lines 10 MB", benchpages::LogLinesPage());
  if (page.empty() || page == "places") Places();
  return 0;
}
