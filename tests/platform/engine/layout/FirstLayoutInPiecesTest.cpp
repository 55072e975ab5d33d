// A first layout prepared in pieces (the boxes made, then the words measured a few at a time,
// as the view does for a very large page) gives exactly the boxes a layout at once gives,
// whatever happens to the page between the pieces, and leaves the layout's measurer as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/layout/BoxTreeDump.h"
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

}  // namespace
