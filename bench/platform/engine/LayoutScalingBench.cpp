// Layout of real pages (documentation pages concatenated, 0.25 to 4 MB of UTF-8), in one run:
// - first layout (styles, boxes and their geometry) beside gumbo's bare parse of the same
//   bytes, as a multiple of it, and the log-log slopes from 0.25 to 4 MB (1.0 is linear); the
//   cascade alone (every element's winning declarations from a cold cascade) and its slope, on
//   the page and on the page with each sheet kept once (its body grows, its rules do not);
// - relayout after one typed character at 1 %, 50 % and 99 % of the 4 MB page's text (the
//   median of many edits, two characters taking turns so that the text keeps its length),
//   and after an edit that moves line breaks (a long word put in and taken out in turn);
//   the same inside a preformatted block halfway down, with a line break put in and taken out;
// - each geometry question on elements spread over the 4 MB page, averaged per question, and
//   on a generated page of one preformatted block of 4,850 elements.
// - relayout after a character typed into the first paragraph of the editor's Japanese page of
//   100 KB and 1 MB, whose blocks all stand in the body;
// Times are this thread's processor time: the machine may be shared. --part=first, relayout,
// flat (the Japanese pages alone), pre (the preformatted block alone) or geometry runs that part alone (to profile it); --rounds=N sets the first layout's rounds.
#include <gumbo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "bench/RealPages.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"

using namespace engine;

namespace {

constexpr std::size_t kMB = 1u << 20;

using benchpages::ThreadMs;
using benchpages::TimeMs;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Rounds of the first-layout measures (--rounds=N): the best counts. Read by the main thread only.
int g_rounds = 3;

CComPtr<Document> Load(const std::string& page) {
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(Document::DecodePage(page));
  doc->layout().setViewportSize(1024, 768);
  return doc;
}

struct FirstLayout {
  double gumbo = 1e30, layout = 1e30, cascade = 1e30, oneSheet = 1e30;
};

// The page with each STYLE element's text kept the first time only: the body grows, the rules
// stay those of the 0.25 MB page. Read by the main thread only.
std::string OneSheetPage(const std::string& page) {
  std::string out;
  std::vector<std::string_view> seen;
  size_t pos = 0;
  for (;;) {
    const size_t open = page.find("<style", pos);
    const size_t close = open == std::string::npos ? open : page.find("</style>", open);
    if (close == std::string::npos) break;
    const size_t end = close + 8;
    const std::string_view element = std::string_view(page).substr(open, end - open);
    out.append(page, pos, open - pos);
    if (std::find(seen.begin(), seen.end(), element) == seen.end()) {
      seen.push_back(element);
      out.append(element);
    }
    pos = end;
  }
  out.append(page, pos, std::string::npos);
  return out;
}

double CascadeMs(const std::string& page) {
  CComPtr<Document> cold = Load(page);
  Cascade& cascade = cold->cascade();
  return TimeMs([&] {
    for (Node* n = cold.p; n; n = n->nextInTree(cold.p))
      if (n->kind() == NodeKind::Element) cascade.ownDeclarations(static_cast<Element*>(n));
  });
}

FirstLayout MeasureFirstLayout(std::size_t bytes) {
  const std::string& page = benchpages::PageUtf8(bytes);
  const std::string oneSheet = OneSheetPage(page);
  FirstLayout t;
  for (int round = 0; round < g_rounds; ++round) {
    t.gumbo = std::min(t.gumbo, TimeMs([&] {
      GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
      gumbo_destroy_output(&kGumboDefaultOptions, output);
    }));
    CComPtr<Document> doc = Load(page);
    t.layout = std::min(t.layout, TimeMs([&] { doc->layout().update(); }));
    t.cascade = std::min(t.cascade, CascadeMs(page));
    t.oneSheet = std::min(t.oneSheet, CascadeMs(oneSheet));
  }
  return t;
}

// A text node with a box and some words near a fraction of the page's text, and the offset of
// a letter in it.
struct EditPlace {
  Node* text = nullptr;
  size_t offset = 0;
};

bool InPre(const Node* n) {
  for (const Node* p = n->parent(); p; p = p->parent())
    if (const Element* e = p->asElement(); e && e->is(u"pre")) return true;
  return false;
}

// inPre: only the texts of preformatted blocks count.
EditPlace TextAt(Document* doc, double fraction, bool inPre = false) {
  LayoutView& view = doc->layout();
  std::vector<Node*> texts;
  std::vector<size_t> before;  // the text units of the page before each
  size_t total = 0;
  for (Node* n = doc; n; n = n->nextInTree(doc)) {
    if (n->kind() != NodeKind::Text || (inPre && !InPre(n))) continue;
    texts.push_back(n);
    before.push_back(total);
    total += n->data().size();
  }
  const size_t goal = static_cast<size_t>(fraction * static_cast<double>(total));
  size_t first = static_cast<size_t>(std::upper_bound(before.begin(), before.end(), goal) - before.begin());
  first = first > 0 ? first - 1 : 0;
  for (size_t i = first; i < texts.size(); ++i) {
    const std::u16string& d = texts[i]->data();
    if (d.size() < 12 || !view.boxOf(texts[i])) continue;
    for (size_t k = d.size() / 2; k < d.size(); ++k)
      if ((d[k] >= u'a' && d[k] <= u'z') || (d[k] >= u'A' && d[k] <= u'Z')) return {texts[i], k};
  }
  return {};
}

constexpr int kEdits = 101;

void RelayoutInPre(Document* doc);

void Relayout(Document* doc) {
  LayoutView& view = doc->layout();
  view.update();
  for (double fraction : {0.01, 0.50, 0.99}) {
    EditPlace at = TextAt(doc, fraction);
    if (!at.text) {
      std::printf("relayout at %2.0f %%: no text there\n", fraction * 100);
      continue;
    }
    std::vector<double> same, moved;
    for (int i = 0; i < kEdits; ++i)
      same.push_back(TimeMs([&] {
        Document::ReplaceData(at.text, at.offset, 1, i % 2 ? u"a" : u"b");
        view.update();
      }));
    // A word longer than any line's room moves the breaks of what follows it in its block.
    const std::u16string_view word = u" Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww ";
    for (int i = 0; i < kEdits; ++i)
      moved.push_back(TimeMs([&] {
        if (i % 2 == 0) Document::ReplaceData(at.text, at.offset, 0, word);
        else Document::ReplaceData(at.text, at.offset, word.size(), u"");
        view.update();
      }));
    std::printf("relayout at %2.0f %% of the 4 MB page: one character %.3f ms, a long word in or out %.3f ms "
                "(median of %d edits each)\n",
                fraction * 100, Median(same), Median(moved), kEdits);
  }
  RelayoutInPre(doc);
}

// Inside a preformatted block halfway down the page: a typed character, and a line break
// put in and taken out in turn (the block grows by a line and everything after it moves).
void RelayoutInPre(Document* doc) {
  LayoutView& view = doc->layout();
  view.update();
  EditPlace at = TextAt(doc, 0.5, true);
  if (!at.text) {
    std::printf("relayout inside <pre>: no preformatted text on the page\n");
    return;
  }
  std::vector<double> same, lines;
  for (int i = 0; i < kEdits; ++i)
    same.push_back(TimeMs([&] {
      Document::ReplaceData(at.text, at.offset, 1, i % 2 ? u"a" : u"b");
      view.update();
    }));
  for (int i = 0; i < kEdits; ++i)
    lines.push_back(TimeMs([&] {
      if (i % 2 == 0) Document::ReplaceData(at.text, at.offset, 0, u"\n");
      else Document::ReplaceData(at.text, at.offset, 1, u"");
      view.update();
    }));
  std::printf("relayout inside <pre> halfway down the 4 MB page: one character %.3f ms, a line break in or out %.3f ms "
              "(median of %d edits each)\n",
              Median(same), Median(lines), kEdits);
}

void Geometry(Document* doc, const char* page) {
  LayoutView& view = doc->layout();
  view.update();
  std::vector<Element*> all;
  for (Node* n = doc; n; n = n->nextInTree(doc))
    if (Element* e = n->asElement())
      if (view.boxOf(e)) all.push_back(e);
  constexpr std::size_t kAsked = 500;
  std::vector<Element*> asked;
  for (std::size_t i = 0; i < kAsked && !all.empty(); ++i) asked.push_back(all[i * all.size() / kAsked]);
  const double count = static_cast<double>(asked.size());
  volatile long sink = 0;
  double rect = 0, offset = 0, point = 0, line = 0;
  for (Element* e : asked) {
    rect += TimeMs([&] { sink = sink + view.boundingClientRect(e).top; });
    offset += TimeMs([&] {
      RECT r = view.offsetRect(e);  // offsetLeft, offsetTop, offsetWidth, offsetHeight
      sink = sink + r.left + r.top + (r.right - r.left) + (r.bottom - r.top);
    });
  }
  // elementFromPoint at the middle of each element, the document scrolled to show it. The
  // first question after a layout is timed apart: it would pay for what hit testing keeps of
  // the boxes if the layout had not made it.
  const double firstPoint = TimeMs([&] { sink = sink + (view.elementFromPoint(10, 10) != nullptr); });
  for (Element* e : asked) {
    RECT r = view.boundingClientRect(e);
    POINT scroll = view.documentScroll();
    view.scrollDocumentTo(0, scroll.y + r.top - 100);
    r = view.boundingClientRect(e);
    const int x = std::clamp<int>((r.left + r.right) / 2, 0, 1023), y = std::clamp<int>((r.top + r.bottom) / 2, 0, 767);
    point += TimeMs([&] { sink = sink + (view.elementFromPoint(x, y) != nullptr); });
  }
  view.scrollDocumentTo(0, 0);
  // After a typed character, only what moved is made again.
  EditPlace at = TextAt(doc, 0.5);
  double pointAfterEdit = 0;
  if (at.text) {
    Document::ReplaceData(at.text, at.offset, 1, u"c");
    view.update();
    pointAfterEdit = TimeMs([&] { sink = sink + (view.elementFromPoint(10, 10) != nullptr); });
  }
  // A display pointer's line: the place of a position in the element's first text.
  int lines = 0;
  for (Element* e : asked) {
    Node* text = nullptr;
    for (Node* n = e; n && !text; n = n->nextInTree(e))
      if (n->kind() == NodeKind::Text && view.boxOf(n)) text = n;
    if (!text) continue;
    ++lines;
    Boundary at{text, text->data().size() / 2};
    line += TimeMs([&] {
      CaretPlace place;
      sink = sink + (view.placeOf(at, place) ? place.line : -1);
    });
  }
  std::printf("geometry on %zu elements of %s (of %zu with boxes): getBoundingClientRect %.1f us, "
              "offset* %.1f us, elementFromPoint %.1f us (the first after the first layout %.1f us, after a typed "
              "character %.1f us), a display pointer's line %.1f us (%d texts)\n",
              asked.size(), page, all.size(), rect * 1e3 / count, offset * 1e3 / count, point * 1e3 / count, firstPoint * 1e3,
              pointAfterEdit * 1e3,
              lines ? line * 1e3 / lines : 0.0, lines);
}

void FirstLayouts() {
  const std::size_t sizes[] = {kMB / 4, kMB, 4 * kMB};
  FirstLayout t[3];
  for (int i = 0; i < 3; ++i) t[i] = MeasureFirstLayout(sizes[i]);
  for (int i = 0; i < 3; ++i)
    std::printf("%.2f MB: gumbo %.1f ms, first layout %.1f ms (%.2fx gumbo)\n", static_cast<double>(sizes[i]) / kMB,
                t[i].gumbo, t[i].layout, t[i].layout / t[i].gumbo);
  auto slope = [](double small, double large) { return std::log(large / small) / std::log(16.0); };
  std::printf("log-log slope 0.25 to 4 MB: first layout %.2f, gumbo %.2f\n", slope(t[0].layout, t[2].layout),
              slope(t[0].gumbo, t[2].gumbo));
  std::printf("cascade alone at 0.25 / 1 / 4 MB: %.1f / %.1f / %.1f ms, log-log slope %.2f\n", t[0].cascade,
              t[1].cascade, t[2].cascade, slope(t[0].cascade, t[2].cascade));
  std::printf("cascade alone, each sheet once (the body grows, the rules stay): %.1f / %.1f / %.1f ms, log-log "
              "slope %.2f\n",
              t[0].oneSheet, t[1].oneSheet, t[2].oneSheet, slope(t[0].oneSheet, t[2].oneSheet));
}

}  // namespace

// The editor's Japanese page of 100 KB and 1 MB, whose blocks all stand in the body: a
// character typed into its first paragraph (two taking turns), laid out again with what hit
// testing keeps, and the caret's place asked, as the design view shows the edit.
void RelayoutFlat() {
  for (const std::size_t bytes : {std::size_t{100} << 10, kMB}) {
    CComPtr<Document> doc = Load("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n</head>\n"
                                 "<body>\n<p id=\"first\">最初の段落</p>\n" +
                                 benchpages::JapaneseBody(bytes) + "</body>\n</html>\n");
    LayoutView& view = doc->layout();
    view.update();
    Node* text = doc->elementById(u"first")->firstChild();
    std::vector<double> times;
    for (int i = 0; i < kEdits; ++i)
      times.push_back(TimeMs([&] {
        Document::ReplaceData(text, 0, 1, i % 2 ? u"最" : u"x");
        CaretPlace place;
        view.placeOf({text, 1}, place);
      }));
    std::printf("relayout of the flat %zu KB page after a character in its first paragraph: %.3f ms (median of %d edits)\n",
                bytes >> 10, Median(times), kEdits);
  }
}

int main(int argc, char** argv) {
  std::string_view part;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with("--rounds=")) g_rounds = std::max(1, std::atoi(argv[i] + 9));
    if (arg.starts_with("--part=")) part = arg.substr(7);
  }
  if (part.empty() || part == "first") FirstLayouts();
  if (part.empty() || part == "relayout" || part == "flat") RelayoutFlat();
  if (part.empty() || part == "relayout" || part == "pre" || part == "geometry") {
    CComPtr<Document> doc = Load(benchpages::PageUtf8(4 * kMB));
    if (part == "pre") RelayoutInPre(doc);
    else if (part != "geometry") Relayout(doc);
    if (part != "relayout" && part != "pre") Geometry(doc, "the 4 MB page");
  }
  if (part.empty() || part == "geometry") {
    // Generated: one preformatted block of 4,850 elements, whose lines all belong to one box.
    std::u16string pre = u"<!DOCTYPE html><html><body><pre>";
    for (int i = 0; i < 4850; ++i)
      pre += u"<span id=s" + Utf8ToUtf16(std::to_string(i)) + u">item " + Utf8ToUtf16(std::to_string(i)) +
             u"</span> and the text of its line\n";
    pre += u"</pre></body></html>";
    CComPtr<Document> doc = Document::Create();
    doc->loadFromString(pre);
    doc->layout().setViewportSize(1024, 768);
    Geometry(doc, "one pre of 4,850 elements");
  }
  return 0;
}
