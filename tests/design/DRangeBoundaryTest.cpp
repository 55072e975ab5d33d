// The read-only questions about a range's ends: text edges, BR and text next to the caret,
// line breaks ahead and behind, the elements at which a range visibly begins and ends.
#include <gtest/gtest.h>

#include "design/DRange.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/design/RangeTestUtil.h"

using namespace rangetest;

namespace {

// Questions with a yes or no answer give false on a range without ends, and those that return a
// number or a node have a value for failure that can't be mistaken for a result.
TEST(DRangeBoundaryTest, EmptyRangeAnswersFalse) {
  DRange empty;
  CComPtr<IHTMLDOMNode> node;
  CElementPtr element;
  // Filled beforehand, so that the empty string below proves that the dump clears its output and
  // doesn't merely leave it alone.
  CString dump = u"x";
  EXPECT_FALSE(empty.HasStartContainer());
  EXPECT_FALSE(empty.StartIsInText());
  EXPECT_FALSE(empty.StartIsAtContainerStart());
  EXPECT_FALSE(empty.LineBreakAhead());
  EXPECT_FALSE(empty.LineBreakBehind());
  EXPECT_FALSE(empty.StartIsAtTextStart());
  EXPECT_FALSE(empty.GetFirstElement(element));
  EXPECT_EQ(empty.GetStartContainerLength(), 0);
  // Zero is a real distance, that of a caret directly in front of the node, so failure needs a
  // value of its own.
  EXPECT_EQ(empty.SignedDistanceFromNode(nullptr), -1000000);
  EXPECT_EQ(empty.LocateInTreeIds(&node), -1);
  empty.DumpBoundaries(dump);
  EXPECT_EQ(dump, u"");
  empty.GetTextOrBrAfterStart(&node);
  EXPECT_EQ(node, nullptr);
}

TEST(DRangeBoundaryTest, TextEdgesIgnoreLineBreaksAndTabs) {
  auto page = LoadHtml(u"<body><p id=p>x</p></body>");
  CDOMNode p = NodeById(page, u"p");
  // The text goes in through the DOM because parsing HTML may normalise the carriage returns that
  // this test needs.
  p.RemoveAllChildren();
  p.AppendNewTextNode(u"\r\nab\t\r\n");
  CDOMNode text = At(page, u"p", {0});
  // The characters are CR, LF, a, b, tab, CR, LF. Offset 2 still counts as the start, since only a
  // line break lies before it, and 4 already as the end, since only a tab and a line break follow;
  // 3, between a and b, is neither.
  struct Case {
    int offset;
    bool atStart, atEnd;
  } cases[] = {{0, true, false}, {2, true, false}, {3, false, false}, {4, false, true}, {7, false, true}};
  for (const Case& c : cases) {
    DRange caret = Caret(text, c.offset);
    EXPECT_EQ(caret.StartIsAtTextStart(), c.atStart) << c.offset;
    EXPECT_EQ(caret.StartIsAtTextEnd(), c.atEnd) << c.offset;
    EXPECT_EQ(caret.EndIsAtTextStart(), c.atStart) << c.offset;
    EXPECT_EQ(caret.EndIsAtTextEnd(), c.atEnd) << c.offset;
    EXPECT_EQ(caret.StartIsAtNodeEdge(), c.atStart || c.atEnd) << c.offset;
  }
  // The length is the raw one, line breaks and tab included; for an element it is the number of
  // children.
  EXPECT_EQ(Caret(text, 0).GetStartContainerLength(), 7);
  EXPECT_EQ(Caret(p, 0).GetEndContainerLength(), 1);
}

TEST(DRangeBoundaryTest, LineBreaksAheadAndBehind) {
  // The children of P are "ab" at 0, BR at 1, "cd" at 2 and B at 3, so offset 2 in P is the place
  // between the BR and "cd".
  auto page = LoadHtml(u"<body><p id=p>ab<br>cd<b>e</b></p></body>");
  CDOMNode p = NodeById(page, u"p");
  CDOMNode ab = At(page, u"p", {0});
  CDOMNode cd = At(page, u"p", {2});
  EXPECT_TRUE(Caret(ab, 2).LineBreakAhead());
  EXPECT_FALSE(Caret(ab, 1).LineBreakAhead());
  EXPECT_TRUE(Caret(p, 2).LineBreakAhead());  // an element child before a non-empty text
  EXPECT_TRUE(Caret(cd, 0).LineBreakBehind());
  EXPECT_FALSE(Caret(cd, 1).LineBreakBehind());
  EXPECT_TRUE(Caret(p, 2).LineBreakBehind());
  // The beginning of the paragraph is no line break: nothing precedes "ab" inside P.
  EXPECT_FALSE(Caret(ab, 0).LineBreakBehind());
}

TEST(DRangeBoundaryTest, TextOrBrNextToTheStart) {
  auto page = LoadHtml(u"<body><p id=p>ab<b id=b></b><BR id=br>cd</p></body>");
  CDOMNode p = NodeById(page, u"p");
  p.InsertNewTextNodeAfter(u"");  // an empty text node after the paragraph
  CComPtr<IHTMLDOMNode> node;
  Caret(p, 1).GetTextOrBrAfterStart(&node);  // passes the empty B
  EXPECT_EQ(U8(CDOMNode(static_cast<IUnknown*>(node.p)).GetId()), "br");
  EXPECT_TRUE(Caret(p, 2).BrAfterStart());  // a tag written in capitals
  EXPECT_TRUE(Caret(p, 3).BrPrecedingStart());
  // The pointer is released before its address is passed again, since the call would otherwise
  // overwrite a reference that is still held.
  node.Release();
  Caret(p, 3).GetTextOrBrPrecedingStart(&node);
  EXPECT_EQ(U8(CDOMNode(static_cast<IUnknown*>(node.p)).GetId()), "br");
  node.Release();
  Caret(At(page, u"p", {0}), 1).GetTextOrBrAfterStart(&node);  // inside text, not at 0
  EXPECT_EQ(node, nullptr);
  EXPECT_TRUE(Caret(p, 1).TextNodePrecedingStart(&node));
  EXPECT_EQ(U8(CDOMNode(static_cast<IUnknown*>(node.p)).GetTextData()), "ab");
  // Directly after offset 1 comes the B, which is no text node. This question looks at the
  // neighbour alone, whereas GetTextOrBrAfterStart above went past the empty B.
  EXPECT_FALSE(Caret(p, 1).TextNodeAfterStart());
}

TEST(DRangeBoundaryTest, FirstAndLastElements) {
  auto page = LoadHtml(u"<body><div id=d><p id=p><b id=b>bold</b> plain <i id=i>it<u id=u>u</u></i></p></div></body>");
  CElementPtr element;
  EXPECT_TRUE(Caret(At(page, u"b", {0}), 0).GetFirstElement(element));
  EXPECT_EQ(U8(element.GetId()), "b");
  EXPECT_FALSE(Caret(At(page, u"p", {1}), 0).GetFirstElement(element));  // second child
  // The failed call emptied the element, which still held the B of the call before.
  EXPECT_TRUE(element.IsEmpty());
  EXPECT_FALSE(Caret(At(page, u"b", {0}), 4).GetFirstElement(element));  // text follows
  EXPECT_TRUE(Caret(At(page, u"p", {1}), 7).GetFirstElement(element));  // text end: the next node's leaf
  EXPECT_EQ(U8(element.GetId()), "i");
  EXPECT_TRUE(Caret(At(page, u"u", {0}), 1).GetLastElement(element));
  EXPECT_EQ(U8(element.GetId()), "u");
  // With an element as container the caret stands in front of its first child, and that child is
  // the answer.
  EXPECT_TRUE(Caret(NodeById(page, u"p"), 0).GetFirstElement(element));
  EXPECT_EQ(U8(element.GetId()), "b");
}

TEST(DRangeBoundaryTest, SelectCommonAncestorGrowsATextSelectionToItsElement) {
  auto page = LoadHtml(u"<body><div id=d><p id=x>other</p><p id=p>the text</p></div></body>");
  CDOMNode text = At(page, u"p", {0});
  DRange range = Make(text, 0, text, 8);
  range.SelectCommonAncestor();
  // All eight characters were selected, so the range grows beyond the P and ends up around it: P
  // is child 1 of the DIV, hence from 1 to 2.
  EXPECT_EQ(Where(range), "div@1..div@2");
  CElementPtrA first, second;
  first.Add(ById(page, u"x"));
  first.Add(ById(page, u"d"));
  second.Add(ById(page, u"d"));
  CElementPtr common;
  // The first list is searched in its order: x is missing from the second list, d is in both.
  EXPECT_TRUE(DRange::FindFirstCommonElement(first, second, common));
  EXPECT_EQ(U8(common.GetId()), "d");
}

TEST(DRangeBoundaryTest, ContainsPointerIsInclusive) {
  auto page = LoadHtml(u"<body><p id=p>abcdef</p></body>");
  CDOMNode text = At(page, u"p", {0});
  DRange range = Make(text, 1, text, 4);
  // The ends 1 and 4 belong to the range; 0 and 5 lie one character outside it.
  for (int offset : {1, 4, 2, 0, 5}) {
    CMarkupPtr pointer;
    pointer.CreateForNode(text);
    pointer.MoveToDomBoundary(text, offset);
    EXPECT_EQ(range.ContainsPointer(pointer), offset >= 1 && offset <= 4) << offset;
  }
}

TEST(DRangeBoundaryTest, SignedDistanceFromNode) {
  auto page = LoadHtml(u"<body><p id=p>ab\r\ncd<b id=b>ef</b>gh</p></body>");
  CDOMNode b = NodeById(page, u"b");
  // Counted in characters from the start of the B, positive for a caret behind it and negative for
  // one before it. Here "ef" lies within the B itself and counts as well.
  EXPECT_EQ(Caret(At(page, u"p", {2}), 1).SignedDistanceFromNode(b), 3);  // "ef" and "g"
  EXPECT_EQ(Caret(At(page, u"p", {0}), 1).SignedDistanceFromNode(b), -3);  // "b", "cd"; line break not counted
  EXPECT_EQ(Caret(NodeById(page, u"p"), 1).SignedDistanceFromNode(b), 0);
  EXPECT_EQ(Caret(NodeById(page, u"p"), 1).SignedDistanceFromNode(nullptr), -1000000);
}

TEST(DRangeBoundaryTest, TreeIdsAndTextIndexAdjustment) {
  auto page = LoadHtml(u"<body><div id=cont><span id=e12><b id=open>x</b></span></div></body>");
  CComPtr<IHTMLDOMNode> item;
  // The search goes upwards from the caret. The id open gives no number and is passed over; e12
  // gives 12, and its element is returned as the item.
  EXPECT_EQ(Caret(At(page, u"open", {0}), 0).LocateInTreeIds(&item), 12);
  EXPECT_EQ(U8(CDOMNode(static_cast<IUnknown*>(item.p)).GetId()), "e12");
  item.Release();
  // Neither cont nor its ancestors have such an id, and the e12 below the caret's container is not
  // looked for.
  EXPECT_EQ(Caret(NodeById(page, u"cont"), 0).LocateInTreeIds(&item), -1);
  auto text = LoadHtml(u"<body><pre id=p>x</pre></body>");
  CDOMNode pre = NodeById(text, u"p");
  pre.RemoveAllChildren();
  pre.AppendNewTextNode(u"\nab\n");
  CDOMNode node = At(text, u"p", {0});
  // Each line feed before the index adds one, as if it were stored as two characters: one lies
  // before index 1, giving 2, and both lie before index 4, giving 6.
  EXPECT_EQ(DRange::AdjustTextIndex(node, 1), 2);
  EXPECT_EQ(DRange::AdjustTextIndex(node, 4), 6);
  EXPECT_EQ(DRange::AdjustTextIndex(nullptr, 4), 4);
}

TEST(DRangeBoundaryTest, DumpsDescribeTheEnds) {
  auto page = LoadHtml(u"<body><p id=p>ab<b>cd</b></p></body>");
  // The ends are of different kinds: the start is a character offset in "ab", the end a child
  // offset in P, behind the B.
  DRange range = Make(At(page, u"p", {0}), 1, NodeById(page, u"p"), 2);
  CString contents, boundaries;
  range.DumpContents(contents);
  range.DumpBoundaries(boundaries);
  EXPECT_FALSE(contents.IsEmpty());
  EXPECT_NE(boundaries.Find(u"Ⓢ"), -1);
}

}  // namespace
