// A first layout prepared in pieces (the boxes made, then the words measured a few at a time,
// as the view does for a very large page) gives exactly the boxes a layout at once gives,
// whatever happens to the page between the pieces, and leaves the layout's measurer as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutBox.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

const char* const kPages[] = {
    "<!DOCTYPE html><h2>見出し 12：ひらがな・カタカナ</h2><p title=x>これは日本語の段落です。「東京」と<b>太字</b>と<i>斜体</i>。</p>"
    "<ul><li>りんご<li>ミカン</ul><table border=1><tr><td>お茶<td>百二十円</table>",
    "<p style='width:120px'>Words that wrap across several lines, with <a href=#>a link</a> and "
    "<span style='font-size:20px'>bigger words</span> between them.</p><pre>  kept   spaces\n\tand a tab</pre>",
    "<div style='float:left;width:80px'>floating text beside</div><p>the flow that goes around the float "
    "and <span style='display:inline-block;width:50px'>a block inside a line</span> after it.</p>",
    "<div style='columns:3;column-gap:10px'><p>one</p><p>two words</p><p>three more words</p></div>"
    "<p style='text-transform:uppercase;white-space:pre-line'>upper\ncase  lines</p>",
    // The body's children are made a few at a time: loose text and inline boxes between its
    // blocks go into anonymous blocks only once all are there.
    "Loose text <b>bold</b>\n<div>a block</div> more text <span style='position:absolute;left:5px'>placed</span>\n"
    "<p>after</p>\n<!-- note --> <i>tail</i><details><summary>shown</summary><p>hidden</p></details>",
    "only inline <b>content</b> in the body, <br>over two lines",
    "<div id=wrapper>\n<h2>wrapped</h2>loose <i>text</i>\n<p>in one block</p><div><p>and one more</p></div>\n</div>\n<!-- end -->",
    "<span>\n<p>an inline wrapper</p> holding blocks</span>",
    // Bodies whose boxes are made at once: not a plain block.
    "<body style='display:flex'><div>one</div>loose<div>two</div>",
    "<body style='display:inline'>an inline body <div>holding a block</div> and text</body>",
    "<body style='display:none'><p>hidden</p></body>",
    "",
};

// The page laid out at once and the same page laid out after a preparation in the most pieces
// it can be cut in (the time is up after every one).
TEST(FirstLayoutInPieces, GivesTheBoxesOfALayoutAtOnce) {
  for (const char* page : kPages) {
    CComPtr<Document> atOnce = Load(Utf8ToUtf16(page));
    atOnce->layout().setViewportSize(400, 300);
    atOnce->layout().update();

    CComPtr<Document> pieces = Load(Utf8ToUtf16(page));
    LayoutView& view = pieces->layout();
    view.setViewportSize(400, 300);
    TextMeasurer* plain = &view.measurer();
    int calls = 0;
    while (!view.prepareFirstLayout([] { return true; })) ASSERT_LT(++calls, 10000) << page;
    EXPECT_EQ(view.layoutCount(), 0u) << page;  // nothing laid out yet
    view.update();
    EXPECT_EQ(DumpBoxTree(view), DumpBoxTree(atOnce->layout())) << page;
    // The widths kept for the first layout went with it.
    EXPECT_EQ(&view.measurer(), plain) << page;
    EXPECT_TRUE(view.prepareFirstLayout(nullptr));
    EXPECT_EQ(view.layoutCount(), 1u) << page;
  }
}

// A view lays out the empty page it shows while the real one loads into it: that layout made
// no box of the loaded page, whose first layout is still prepared in pieces.
TEST(FirstLayoutInPieces, ALayoutOfThePageBeforeItLoadedLeavesItsFirstLayoutToPrepare) {
  const std::u16string page = Utf8ToUtf16(kPages[0]) + Utf8ToUtf16(kPages[1]) + Utf8ToUtf16(kPages[2]);
  CComPtr<Document> atOnce = Load(page);
  atOnce->layout().setViewportSize(400, 300);
  atOnce->layout().update();

  CComPtr<Document> doc = Document::Create();
  LayoutView& view = doc->layout();
  view.setViewportSize(400, 300);
  view.update();
  ASSERT_EQ(view.layoutCount(), 1u);
  doc->loadFromString(page);
  const uint64_t boxesMade = view.fullLayoutCount();
  int calls = 0;
  while (!view.prepareFirstLayout([] { return true; })) ASSERT_LT(++calls, 10000);
  EXPECT_GT(calls, 0);  // in pieces, not said done at once
  EXPECT_EQ(view.fullLayoutCount(), boxesMade + 1);
  EXPECT_EQ(view.layoutCount(), 1u);  // the pieces are not a layout yet
  view.update();
  EXPECT_EQ(view.fullLayoutCount(), boxesMade + 1);  // the layout kept the prepared boxes
  EXPECT_EQ(DumpBoxTree(view), DumpBoxTree(atOnce->layout()));
}

TEST(FirstLayoutInPieces, AChangeOrAQuestionBetweenPiecesStillGivesTheBoxesOfTheChangedPage) {
  const std::u16string page = Utf8ToUtf16(kPages[0]) + Utf8ToUtf16(kPages[1]) + Utf8ToUtf16(kPages[2]);
  struct Case {
    const char* what;
    void (*between)(Document*);
  } cases[] = {
      {"text removed", [](Document* d) { d->body()->setInnerHtml(u"<p>new <b>short</b> page</p>"); }},
      {"a style sheet added", [](Document* d) {
         d->body()->setInnerHtml(u"<style>p{font-size:30px}</style><p>bigger text here</p>" + d->body()->innerHtml());
       }},
      {"a geometry question", [](Document* d) { d->layout().boundingClientRect(d->body()); }},
  };
  for (const Case& c : cases) {
    CComPtr<Document> doc = Load(page);
    LayoutView& view = doc->layout();
    view.setViewportSize(400, 300);
    TextMeasurer* plain = &view.measurer();
    ASSERT_FALSE(view.prepareFirstLayout([] { return true; })) << c.what;
    ASSERT_FALSE(view.prepareFirstLayout([] { return true; })) << c.what;
    c.between(doc);
    int calls = 0;
    while (!view.prepareFirstLayout([] { return true; })) ASSERT_LT(++calls, 10000) << c.what;
    view.update();

    // The same page changed the same way, laid out at once.
    CComPtr<Document> fresh = Load(page);
    fresh->layout().setViewportSize(400, 300);
    c.between(fresh);
    fresh->layout().update();
    EXPECT_EQ(DumpBoxTree(view), DumpBoxTree(fresh->layout())) << c.what;
    EXPECT_EQ(&view.measurer(), plain) << c.what;
  }
}

// A page whose flow holds many blocks of every sort a run may end beside: floats reaching
// into the next blocks, cleared blocks, margins of fractions that collapse, list items
// numbered across runs, positioned boxes placed by the page and by a block, a table.
std::u16string FlowInPiecesPage() {
  std::u16string page =
      u"<!DOCTYPE html><html><head><style>body{margin:0.45em;line-height:1.37;font-size:13px}"
      u"p{margin:0.63em 0} li{list-style-type:decimal} .f{float:left;width:60px;height:70px} .c{clear:both}"
      u".rel{position:relative;padding:0.3em} .abs{position:absolute;right:3px;bottom:2px;width:20px}"
      u".page{position:absolute;top:5px;left:300px;width:40px}</style></head><body>";
  for (int i = 0; i < 40; ++i) {
    const std::u16string n = Utf8ToUtf16(std::to_string(i));
    page += u"<h3>見出し " + n + u"</h3><p>段落 " + n + u" の文です。words that wrap across the narrow page here</p>";
    if (i % 5 == 0) page += u"<div class=f>浮動 " + n + u"</div>";
    if (i % 7 == 3) page += u"<div class=c>cleared " + n + u"</div>";
    if (i % 6 == 2) page += u"<div class=rel>frame " + n + u"<div class=abs>a</div></div>";
    if (i % 9 == 4) page += u"<div class=page>p" + n + u"</div>";
    if (i % 4 == 1) page += u"<li>item " + n + u"</li><li>next item</li>";
    if (i % 8 == 6) page += u"<table border=1><tr><td>お茶 " + n + u"<td>百二十円</table>";
  }
  return page + u"</body></html>";
}

// The list items' markers, in tree order (the box tree's dump leaves them out).
std::string FlowRunsMarkers(LayoutView& view) {
  std::string out;
  std::vector<const LayoutBox*> stack{view.root()};
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    if (!b) continue;
    if (!b->marker().empty()) out += Narrow(b->marker()) + "\n";
    for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

// The page's flow laid out a run of blocks at a time (one more run after each call) gives the
// boxes of a layout at once, with or without a change between the runs.
TEST(FirstLayoutInPieces, TheFlowLaidOutInRunsGivesTheBoxesOfALayoutAtOnce) {
  struct Case {
    const char* what;
    void (*between)(Document*);
  } cases[] = {
      {"no change", [](Document*) {}},
      {"text typed into an early block", [](Document* d) {
         Node* text = d->body()->firstChild()->firstChild();
         Document::ReplaceData(text, 1, 0, u" more words typed into the heading to wrap it over its line");
       }},
      {"a block added at the end", [](Document* d) {
         CComPtr<Element> p = d->createElement(u"p");
         Document::AppendNew(p, d->createTextNode(u"added at the end"));
         Document::InsertNode(d->body(), static_cast<Node*>(p.p), nullptr);
       }},
      {"the view made narrower", [](Document* d) { d->layout().setViewportSize(300, 300); }},
  };
  const std::u16string page = FlowInPiecesPage();
  // The calls the page takes unchanged; its last few lay out the runs (the runs double in
  // length while they are quick), so a change three calls before the end falls between two.
  int unchanged = 0;
  {
    CComPtr<Document> doc = Load(page);
    doc->layout().setViewportSize(400, 300);
    while (!doc->layout().prepareFirstLayout([] { return true; })) ASSERT_LT(++unchanged, 10000);
  }
  ASSERT_GT(unchanged, 10);
  for (const Case& c : cases) {
    CComPtr<Document> doc = Load(page);
    LayoutView& view = doc->layout();
    view.setViewportSize(400, 300);
    int calls = 0;
    bool changed = false;
    while (!view.prepareFirstLayout([] { return true; })) {
      ASSERT_LT(++calls, 10000) << c.what;
      if (calls == unchanged - 3) c.between(doc), changed = true;
    }
    if (!changed) c.between(doc);  // the runs went quicker this time (they are timed)
    EXPECT_EQ(view.layoutCount(), 0u) << c.what;
    view.update();

    CComPtr<Document> fresh = Load(page);
    fresh->layout().setViewportSize(400, 300);
    c.between(fresh);
    fresh->layout().update();
    EXPECT_EQ(DumpBoxTree(view), DumpBoxTree(fresh->layout())) << c.what;
    EXPECT_EQ(FlowRunsMarkers(view), FlowRunsMarkers(fresh->layout())) << c.what;
  }
}

}  // namespace
