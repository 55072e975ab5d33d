// Relayout keeps what an edit cannot move: the page places of the boxes inside a block that
// was not laid out again and stands at the same fraction of a pixel, and the intrinsic widths
// of table cells whose content did not change. On a page of fractional margins, paddings and
// line heights (where every box's place is rounded from its exact place on the page), with
// positioned boxes, inline blocks, tables that size their columns by their content and a
// preformatted block in a cell, every edit must leave the box tree a fresh layout makes.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

constexpr int kFractionsWidth = 500, kFractionsHeight = 400;

const char16_t kFractionsPage[] =
    u"<!DOCTYPE html><html><head><style>"
    u"body{font-size:13px;line-height:1.37;margin:0.45em}"
    u"p{margin:0.63em 0;padding:0.27em 0} h2{font-size:17.3px;margin:0.71em 0}"
    u".frame{position:relative;padding:0.35em;border:1px solid}"
    u".pin{position:absolute;left:2px;bottom:1.3px;width:30px}"
    u".chip{display:inline-block;padding:0.3em;width:40px;line-height:1.13}"
    u".deep div{margin-top:0.41px;padding-bottom:0.29px} td{padding:0.33em;line-height:1.21}"
    u".abs{position:absolute;top:3.3px;right:4px;width:60px}"
    u"</style></head><body>"
    u"<h2 id=title>A heading</h2>"
    u"<p id=first>First paragraph with words and <span class=chip id=chip>chip</span> in it.</p>"
    u"<div class=frame id=frame><p id=inner>Inside the frame.</p><div class=pin id=pin>pin</div>"
    u"<div class=deep><div><div><p id=deep>deep text</p><span class=chip>x</span></div></div></div></div>"
    u"<table id=table><tr><td id=c1>one</td><td id=c2>two words</td></tr>"
    u"<tr><td colspan=2 id=c3><pre id=pre>pre line one\npre line two</pre></td></tr></table>"
    u"<table id=outer><tr><td><table><tr><td id=n1>nested</td></tr></table></td><td id=o2>beside</td></tr></table>"
    u"<p id=last>The last paragraph with <b>bold</b> words.</p>"
    u"<div class=abs id=abs>abs <span class=chip>y</span><div class=frame><div class=pin id=pin2>in</div></div></div>"
    u"</body></html>";

std::string FractionsDump(LayoutView& view, Document* doc) {
  std::string out = DumpBoxTree(view);
  for (Element* e : ElementsUnder(doc->body())) out += Narrow(e->localName()) + " " + OffsetRectText(view, e) + "\n";
  return out;
}

std::string FractionsFreshDump(Document* doc) {
  LayoutView fresh(doc);
  fresh.setTextMeasurer(CreateFixedMetricMeasurer());
  fresh.setViewportSize(kFractionsWidth, kFractionsHeight);
  return FractionsDump(fresh, doc);
}

// The first text of an element.
Node* FractionsText(Document* doc, const char16_t* id) {
  for (Node* n = doc->elementById(id); n; n = n->nextInTree(doc->elementById(id)))
    if (n->kind() == NodeKind::Text) return n;
  return nullptr;
}

TEST(LayoutRelayoutFractions, EditsLeaveTheBoxesOfAFreshLayout) {
  struct Edit {
    const char* what;
    const char16_t* id;
    int at;  // where in the element's first text; -1: its end
    size_t removed;
    std::u16string typed;
  };
  const std::u16string longWord = u" " + std::u16string(70, u'w') + u" ";
  const Edit edits[] = {
      {"a character in the first paragraph", u"first", 3, 0, u"x"},
      {"a long word: the paragraph grows by lines", u"first", 5, 0, longWord},
      {"the long word out again", u"first", 5, longWord.size(), u""},
      {"a line break in the preformatted cell", u"pre", 4, 0, u"\n"},
      {"a wider first cell: the columns change", u"c1", -1, 0, u" and a much longer cell text"},
      {"a character in the other cell", u"c2", 0, 0, u"z"},
      {"a line break out of the preformatted cell", u"pre", 4, 1, u""},
      {"the nested table's cell grows", u"n1", -1, 0, u" cell of many words that wrap somewhere"},
      {"deep inside the frame", u"deep", 2, 0, u" more deep words to wrap the line once or twice more"},
      {"the frame's paragraph grows: its pin moves", u"inner", -1, 0, longWord},
      {"the last paragraph", u"last", 0, 0, u"Now "},
      {"the absolute box's text", u"abs", 0, 0, u"wider "},
      {"the first cell back", u"c1", 3, 28, u""},
      {"the heading grows", u"title", -1, 0, longWord},
  };
  CComPtr<Document> doc = Load(kFractionsPage);
  LayoutView& view = FixedMetricLayout(doc, kFractionsWidth, kFractionsHeight);
  view.update();
  ASSERT_EQ(FractionsDump(view, doc), FractionsFreshDump(doc));
  std::string history;
  for (const Edit& e : edits) {
    Node* text = FractionsText(doc, e.id);
    ASSERT_NE(text, nullptr) << e.what;
    const size_t at = e.at < 0 ? text->data().size() : static_cast<size_t>(e.at);
    Document::ReplaceData(text, at, e.removed, e.typed);
    history += std::string(e.what) + "\n";
    // A relayout, not the whole tree made again, is what the fresh layout is compared with.
    const uint64_t full = view.fullLayoutCount();
    view.update();
    ASSERT_EQ(view.fullLayoutCount(), full) << "after:\n" << history;
    ASSERT_EQ(FractionsDump(view, doc), FractionsFreshDump(doc)) << "after:\n" << history;
  }
}

// Many relayouts in a row (lines put in and taken out in turn, a cell's style changed) gather
// no drift: the places stay those of a fresh layout.
TEST(LayoutRelayoutFractions, RepeatedEditsGatherNoDrift) {
  CComPtr<Document> doc = Load(kFractionsPage);
  LayoutView& view = FixedMetricLayout(doc, kFractionsWidth, kFractionsHeight);
  view.update();
  Node* pre = FractionsText(doc, u"pre");
  Node* first = FractionsText(doc, u"first");
  for (int round = 0; round < 12; ++round) {
    if (round % 2 == 0) {
      Document::ReplaceData(pre, 0, 0, u"\n");
      Document::ReplaceData(first, 0, 0, u"Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww ");
    } else {
      Document::ReplaceData(pre, 0, 1, u"");
      Document::ReplaceData(first, 0, 73, u"");
    }
    if (round == 5) Document::SetAttribute(doc->elementById(u"c2"), u"style", u"padding:0.77em;font-size:15.5px");
    view.update();
  }
  EXPECT_EQ(FractionsDump(view, doc), FractionsFreshDump(doc));
}

// Two edits in one relayout: a line more above a positioned frame and a line less inside it,
// above a block that keeps its place on the page. The absolute box in that block is placed in
// the frame, which moved by a line's fraction of a pixel: what it holds is rounded again.
TEST(LayoutRelayoutFractions, AnAbsoluteBoxFollowsItsContainingBlockPastABoxThatStayed) {
  const char16_t page[] =
      u"<!DOCTYPE html><html><head><style>"
      u"body{font-size:13px;line-height:1.37;margin:0.45em} p{margin:0.63em 0}"
      u".frame{position:relative;padding:0.35em}"
      u".pinned{position:absolute;top:5px;left:40px;width:120px}"
      u"</style></head><body>"
      u"<pre id=above>one\ntwo</pre>"
      u"<div class=frame><pre id=inside>three\nfour\nfive</pre>"
      u"<div id=holder><p>held text</p><div class=pinned><p>abs one</p><p>abs two</p><p>abs three</p></div></div>"
      u"</div></body></html>";
  CComPtr<Document> doc = Load(page);
  LayoutView& view = FixedMetricLayout(doc, kFractionsWidth, kFractionsHeight);
  view.update();
  for (int round = 0; round < 6; ++round) {
    Node* above = FractionsText(doc, u"above");
    Node* inside = FractionsText(doc, u"inside");
    if (round % 2 == 0) {
      Document::ReplaceData(above, 0, 0, u"\n");
      Document::ReplaceData(inside, 5, 1, u"");
    } else {
      Document::ReplaceData(above, 0, 1, u"");
      Document::ReplaceData(inside, 5, 0, u"\n");
    }
    view.update();
    ASSERT_EQ(FractionsDump(view, doc), FractionsFreshDump(doc)) << "round " << round;
  }
}

}  // namespace
