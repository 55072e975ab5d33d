// One element regenerated after a DOM change, and source edits shifting the offsets.
#include <gtest/gtest.h>

#include "tests/source/ETreeTestUtil.h"
#include "text/ElemLoc.h"
#include "text/HtmlEscInfo.h"
#include "text/HtmlStr.h"

using namespace etreetest;

namespace {

// The four offsets of one node in the view. As the tests below read them, end names the node's
// last character, so the position after it is end + 1. The defaulted comparison takes all four,
// which lets whole vectors of these be compared with ==.
struct ETreeRegenerateParts {
  int start, contStart, contEnd, end;
  bool operator==(const ETreeRegenerateParts&) const = default;
};

// The offsets of every node, in document order, with its index left out (indices differ
// between a regenerated tree and a fresh one).
std::vector<ETreeRegenerateParts> ETreeRegenerateAllOffsets(CETreeNode* root) {
  // The walk's order is part of the result: two trees compare equal only when the same offsets
  // come in the same sequence, so one node too many or too few fails as well.
  std::vector<ETreeRegenerateParts> out;
  ETreeTest::Walk(root, [&](CETreeNode* n) { out.push_back({n->m_start, n->m_contStart, n->m_contEnd, n->m_end}); });
  return out;
}

// Callers change the DOM first and then call the helper. The whole page is compared, so every
// earlier DOM change must have been regenerated too, or the fresh tree shows it as a difference.
class RegenerateTest : public ETreeTest {
 protected:
  // Regenerates the element and compares text and every node's offsets with a fresh full
  // update of the same page.
  void RegenerateAndCompare(const char16_t* id) {
    CElementPtr element = ById(id);
    // Checked only for being there. Regenerate retires this node's index, so the pointer is not
    // used again below.
    CETreeNode* before = NodeById(id);
    ASSERT_NE(before, nullptr);
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(element.m_element, oldIndex, newIndex), 1);
    // The regenerated node takes a new, higher index and the old one finds nothing: a regeneration
    // never reuses the element's index.
    EXPECT_GT(newIndex, oldIndex);
    EXPECT_EQ(tree.GetNode(oldIndex), nullptr);
    CETreeNode* after = tree.GetNode(newIndex);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(tree.FindNode(element.m_element), after);
    // Its content's analysis, built when first read, is that of its text as regenerated.
    CElemLoc from, to;
    // Only the element is filled in on the source side; MapLocToNodes finds its node from that and
    // hands the content's analysis back in the other location.
    from.element = static_cast<IUnknown*>(element.m_element.p);
    tree.MapLocToNodes(*view, from, to);
    ASSERT_NE(to.analysis, nullptr);
    const CString content = after->GetContentText(*view);
    CHtmlEscInfo expected;
    expected.Analyze(CHtmlStr(content));
    // The bound is inclusive: the position after the last character is compared too, and empty
    // content still has offset 0 to check.
    for (int i = 0; i <= content.GetLength(); ++i)
      EXPECT_EQ(to.analysis->GetCharOffset(i), expected.GetCharOffset(i)) << "at " << i;
    // Text and offsets are taken now because the fresh tree below writes into the same view and
    // replaces what it shows.
    const std::string regenerated = ShownText();
    const std::vector<ETreeRegenerateParts> offsets = ETreeRegenerateAllOffsets(&tree.Root());

    CETreeImpl fresh;
    fresh.m_services = tree.m_services;
    fresh.BuildFromDocument(Doc());
    // When the comparison holds, the view again shows the text that tree describes, so a test can
    // call this helper several times in a row.
    fresh.WriteSource(*view);
    EXPECT_EQ(regenerated, ShownText());
    EXPECT_TRUE(offsets == ETreeRegenerateAllOffsets(&fresh.Root()));
  }
};

TEST_F(RegenerateTest, ReplacesExactlyTheElementsTextAndShiftsTheOthers) {
  Load(u"<body><div id=\"d\"><p id=\"a\">one</p><p id=\"b\">two <b id=\"x\">bold</b></p><p id=\"c\">three</p>"
       u"</div><p id=\"e\">end</p></body>");
  BuildAndWrite();
  CETreeNode* a = NodeById(u"a");
  const ETreeRegenerateParts aBefore{a->m_start, a->m_contStart, a->m_contEnd, a->m_end};
  CETreeNode* c = NodeById(u"c");
  // A plain number is kept, since c itself stays the same node and is shifted in place.
  const int cStart = c->m_start;
  // Five characters longer.
  CComBSTR added(u"+five");
  CComPtr<IHTMLElement> x = ById(u"x").m_element;
  CComBSTR text(u"bold+five");
  x->put_innerText(text);
  RegenerateAndCompare(u"b");
  EXPECT_EQ(c->m_start, cStart + 5);
  // P a lies wholly before the regenerated element, so none of its offsets may move.
  EXPECT_EQ((ETreeRegenerateParts{a->m_start, a->m_contStart, a->m_contEnd, a->m_end}), aBefore);
}

TEST_F(RegenerateTest, InlineAndNestedElementsAndAShorterText) {
  Load(u"<body><p id=\"p\">a <b id=\"b\">bb</b> c <i id=\"i\">i</i></p><ul id=\"u\"><li id=\"l\">x</li></ul></body>");
  BuildAndWrite();
  // Three cases on one page: a start tag that grows, a list regenerated because its item lost its
  // text, and an element regenerated with no change of its own, which still gets a new index.
  ById(u"b").SetAttribute(u"class", u"k");
  RegenerateAndCompare(u"b");
  CComBSTR none(u"");
  ById(u"l")->put_innerText(none);
  RegenerateAndCompare(u"u");
  RegenerateAndCompare(u"i");
}

TEST_F(RegenerateTest, ElementsOfARealPage) {
  LoadFixturePage("users-and-groups.html");
  BuildAndWrite();
  // A few elements with children in the body: each changed in the DOM, then regenerated.
  std::vector<CElementPtr> changed;
  // The parent and grandparent conditions leave out the root and its direct children, and the
  // index condition spreads the picks over the page. Elements are collected rather than nodes,
  // because regeneration replaces nodes.
  Walk(&tree.Root(), [&](CETreeNode* n) {
    if (n->type == CETreeNode::kElement && n->elem_type == CETreeNode::kWithChildren && !n->IsInHead() &&
        n->m_parent && n->m_parent->m_parent && changed.size() < 4 && n->m_idx % 7 == 0)
      changed.push_back(n->m_elem);
  });
  ASSERT_EQ(changed.size(), 4u);
  for (size_t i = 0; i < changed.size(); ++i) {
    CComBSTR extra(i % 2 ? u"<b>added &amp; more</b>" : u" 追加 ");
    CComBSTR where(u"beforeEnd");
    changed[i]->insertAdjacentHTML(where, extra);
    // Looked up anew each turn: a picked element may lie inside one regenerated earlier, whose
    // nodes are no longer those of the first walk.
    CETreeNode* node = tree.FindNode(changed[i].m_element);
    ASSERT_NE(node, nullptr);
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(changed[i].m_element, oldIndex, newIndex), 1);
  }
  // Compared once after all four changes, so an offset error left by one regeneration is carried
  // into the next and still shows here.
  const std::string regenerated = ShownText();
  const std::vector<ETreeRegenerateParts> offsets = ETreeRegenerateAllOffsets(&tree.Root());
  CETreeImpl fresh;
  fresh.m_services = tree.m_services;
  fresh.BuildFromDocument(Doc());
  fresh.WriteSource(*view);
  EXPECT_EQ(regenerated, ShownText());
  EXPECT_TRUE(offsets == ETreeRegenerateAllOffsets(&fresh.Root()));
}

// The source selection keeps covering the same text when an element before or around it is
// written again longer or shorter: a selection of the element itself grows with it.
TEST_F(RegenerateTest, TheSelectionCoversTheSameTextAfterwards) {
  const char16_t* page = u"<body><p id=\"a\">one</p><p id=\"b\">two</p><p id=\"c\">three</p></body>";
  enum Sel { kBefore, kTheElement, kAfter, kCaretInside };
  // The text "two" has 3 characters: "two and more" has 12, which gives +9, and "t" has 1, which
  // gives -2.
  for (const int growth : {+9, -2}) {
    for (const Sel sel : {kBefore, kTheElement, kAfter, kCaretInside}) {
      SCOPED_TRACE(testing::Message() << "growth " << growth << ", selection " << sel);
      Load(page);
      BuildAndWrite();
      const CETreeNode* a = NodeById(u"a");
      const CETreeNode* b = NodeById(u"b");
      const CETreeNode* c = NodeById(u"c");
      // Copied as numbers before the change, as b's node is replaced by Regenerate. bEnd is the
      // position after the last character.
      const int bStart = b->m_start, bEnd = b->m_end + 1, bContent = b->m_contStart;
      int first = 0, end = 0;
      switch (sel) {
        case kBefore: first = a->m_start, end = a->m_end + 1; break;
        case kTheElement: first = bStart, end = bEnd; break;
        case kAfter: first = c->m_start, end = c->m_end + 1; break;
        // The caret stands after the first letter of "two". With the text cut to "t" that is the
        // end of the content, so the offset is still inside the element in both growths.
        case kCaretInside: first = end = bContent + 1; break;
      }
      view->SetSel(first, end);
      const CString selected = view->GetRangeText(first, end);
      CComPtr<IHTMLElement> element = ById(u"b").m_element;
      CComBSTR text(growth > 0 ? u"two and more" : u"t");
      element->put_innerText(text);
      int oldIndex = -1, newIndex = -1;
      ASSERT_EQ(Regenerate(element, oldIndex, newIndex), 1);
      const CETreeNode* regenerated = tree.GetNode(newIndex);
      ASSERT_NE(regenerated, nullptr);
      ASSERT_EQ(regenerated->m_end + 1 - regenerated->m_start, bEnd - bStart + growth);
      int nowFirst = -1, nowEnd = -1;
      view->GetSel(nowFirst, nowEnd);
      switch (sel) {
        case kBefore:
        // The caret's offset is at or before the end of the new text, so it stays where it was
        // although the text around it was replaced.
        case kCaretInside:
          EXPECT_EQ(nowFirst, first);
          EXPECT_EQ(nowEnd, end);
          break;
        case kTheElement:
          // Only the end moves, so the selection still spans exactly the element, from its start
          // tag to its end tag.
          EXPECT_EQ(nowFirst, bStart);
          EXPECT_EQ(nowEnd, bEnd + growth);
          break;
        case kAfter:
          EXPECT_EQ(nowFirst, first + growth);
          EXPECT_EQ(nowEnd, end + growth);
          EXPECT_EQ(view->GetRangeText(nowFirst, nowEnd), selected);
          break;
      }
    }
  }
}

TEST_F(RegenerateTest, FailuresLeaveTheTextAlone) {
  Load(u"<body><p id=\"p\">x</p></body>");
  BuildAndWrite();
  const std::string before = ShownText();
  // A value no call here is expected to give: finding -7 still there after both refused calls
  // shows that a failure leaves the output indices unwritten.
  int oldIndex = -7, newIndex = -7;
  // The root element.
  EXPECT_EQ(Regenerate(tree.Root().m_elem.m_element, oldIndex, newIndex), 0);
  EXPECT_EQ(ShownText(), before);
  // An element that has no node.
  CComPtr<IHTMLElement> loose;
  CComBSTR tag(u"span");
  // The element is created but never put into the page, so the tree built from the page has no
  // node for it.
  Doc()->createElement(tag, &loose);
  EXPECT_EQ(Regenerate(loose, oldIndex, newIndex), 0);
  EXPECT_EQ(oldIndex, -7);
  EXPECT_EQ(newIndex, -7);
  EXPECT_EQ(ShownText(), before);
}

TEST_F(ETreeTest, SourceEditsShiftTheTreeAndTheCaretHistory) {
  Load(u"<body><p id=\"p\">ab</p><p id=\"q\">cd</p></body>");
  BuildAndWrite();
  std::vector<std::pair<int, int>> history;
  // Set after the first writing, so the history holds only what the Shift calls below report.
  tree.m_services.shiftCaretHistory = [&](int offset, int change) { history.emplace_back(offset, change); };
  CETreeNode* p = NodeById(u"p");
  CETreeNode* q = NodeById(u"q");
  CETreeNode* body = p->m_parent;
  const int qStart = q->m_start, bodyEnd = body->m_end;
  // Three characters typed at P's first character: P and its text move, ancestors grow.
  const int at = p->m_start;
  view->SetSel(at, at);
  view->ReplaceSel(u"xyz");
  // Shift takes the offset of the edit and the change in length, and is called after the view
  // holds the new text. The insertion is at P's own start, so P moves whole, while the body, which
  // starts earlier, only grows at its end.
  tree.Shift(at, 3);
  EXPECT_EQ(p->m_start, at + 3);
  EXPECT_EQ(U8(p->GetOpenTagSource(*view)), "<p id=\"p\">");
  EXPECT_EQ(q->m_start, qStart + 3);
  EXPECT_EQ(body->m_end, bodyEnd + 3);
  EXPECT_EQ(history, (std::vector<std::pair<int, int>>{{at, 3}}));
  // Typing right after the text's last character lengthens it.
  CETreeNode* text = p->GetChild(0);
  // This is also where the end tag begins. The character must go to the text, not to the tag,
  // which the content "ab!" shows.
  const int after = text->m_end + 1;
  view->SetSel(after, after);
  view->ReplaceSel(u"!");
  tree.Shift(after, 1);
  EXPECT_EQ(U8(text->GetContentText(*view)), "ab!");
  EXPECT_EQ(U8(q->GetSourceText(*view)).substr(0, 10), "<p id=\"q\">");
  EXPECT_EQ(tree.IsOutOfStep(), 0);
}

TEST_F(RegenerateTest, DeletingAcrossNodesStopsRegenerationUntilTheNextFullUpdate) {
  Load(u"<body><p id=\"p\">ab</p><p id=\"q\">cd</p></body>");
  BuildAndWrite();
  CETreeNode* p = NodeById(u"p");
  CETreeNode* q = NodeById(u"q");
  // Inside one text: fine.
  const int inText = p->GetChild(0)->m_start;
  view->SetSel(inText, inText + 1);
  view->ReplaceSel(u"");
  tree.Shift(inText, -1);
  EXPECT_EQ(tree.IsOutOfStep(), 0);
  // From P's text into Q's start tag: the offsets no longer describe the text.
  const int from = p->GetChild(0)->m_start;
  // The cut runs from the text's remaining "b" through P's end tag and the first three characters
  // of Q's start tag, so neither paragraph keeps all its markup.
  const int to = q->m_start + 3;
  view->SetSel(from, to);
  view->ReplaceSel(u"");
  // The change is negative, minus the number of characters removed, and the offset is the start of
  // the removed range.
  tree.Shift(from, from - to);
  EXPECT_EQ(tree.IsOutOfStep(), 1);
  const std::string before = ShownText();
  int oldIndex = -1, newIndex = -1;
  // Q still exists in the DOM, but its offsets can't be relied on, so the call returns 0 and the
  // text stays as it was.
  EXPECT_EQ(Regenerate(ById(u"q").m_element, oldIndex, newIndex), 0);
  EXPECT_EQ(ShownText(), before);
  // The deletions were made in the view only. The rebuild reads the untouched DOM and writes both
  // paragraphs again, after which Q can be regenerated.
  BuildAndWrite();
  EXPECT_EQ(tree.IsOutOfStep(), 0);
  EXPECT_EQ(Regenerate(ById(u"q").m_element, oldIndex, newIndex), 1);
}

}  // namespace
