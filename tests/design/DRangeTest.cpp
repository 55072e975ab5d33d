// DRange's creation, boundaries, comparisons and queries on real pages in the engine.
#include <gtest/gtest.h>

#include "design/DRange.h"
#include "element/ElementPtrA.h"
#include "tests/design/RangeTestUtil.h"

using namespace rangetest;

namespace {

// Builds ranges and points over small loaded pages and compares their boundaries as text, where
// 'one '@1..p@3 runs from offset 1 in that text node to child index 3 of a P. At takes an
// element's id and a path of child indexes: in p1 of this page {0} is 'one ' and {2} is ' two',
// with the B between them at index 1. A change to this markup shifts those paths and the expected
// strings with them. Each test loads its own copy, so an edit made in one does not reach the next.
constexpr char16_t kDRangePage[] =
    u"<body><div id=d><p id=p1>one <b id=b>bold</b> two</p><p id=p2><i id=i>it<u id=u>under</u></i>end<br id=br></p></div></body>";

TEST(DRangeTest, EmptyRangeAnswersNothingAndChangesNothing) {
  DRange empty;
  auto page = LoadHtml(kDRangePage);
  DRange other = Caret(At(page, u"p1", {0}), 1);
  CComPtr<IHTMLDOMNode> node;
  CElementPtr element;
  // Filled beforehand, so that the check after ToString proves the string was cleared and not
  // merely left alone.
  CString text = u"x";
  EXPECT_FALSE(empty.IsCollapsed());
  EXPECT_FALSE(empty.IsInBody());
  EXPECT_FALSE(empty.HasText());
  EXPECT_FALSE(empty.StartIsAfter(other));
  EXPECT_FALSE(empty.StartEquals(other));
  EXPECT_TRUE(empty.StartIsBefore(other));  // the one query that answers true
  EXPECT_FALSE(empty.StartLiesWithin(other));
  EXPECT_EQ(empty.GetNestingKind(), -1);
  empty.ToString(text);
  EXPECT_EQ(text, u"");
  empty.GetNodeAfterEnd(&node);
  EXPECT_EQ(node, nullptr);
  empty.GetCommonAncestorElement(element);
  EXPECT_TRUE(element.IsEmpty());
  // With no range of its own, none of these three calls makes one, although the other range could
  // supply a document. SetStartToStartOf below differs in this.
  empty.SetEndToStartOf(other);
  empty.CopyBoundariesFrom(other);
  empty.ExtendToInclude(other);
  EXPECT_TRUE(empty.IsEmpty());
  // These two create the range on the other's document first.
  DRange created;
  created.SetStartToStartOf(other);
  EXPECT_FALSE(created.IsEmpty());
  // A start placed after the end pulls the end along, as the DOM has it.
  EXPECT_EQ(Where(created), "'one '@1..'one '@1");
}

TEST(DRangeTest, CreationPlacesTheRangeOnTheRightDocument) {
  auto page = LoadHtml(kDRangePage);
  DRange range;
  range.CreateForElement(ById(page, u"b"));
  // The element only tells which document to use: the range starts collapsed at the root, not
  // around the B.
  EXPECT_EQ(Where(range), "html@0..html@0");
  range.CreateSelectingNode(ById(page, u"b"));
  // The B is child 1 of its paragraph, so selecting the node spans child indexes 1 to 2 of the
  // parent.
  EXPECT_EQ(Where(range), "p@1..p@2");
  CString text;
  range.ToString(text);
  EXPECT_EQ(text, u"bold");
  // A null element empties a range that held something, whereas a null range passed to
  // CreateForRange further down leaves the old one in place.
  range.CreateForElement(nullptr);
  EXPECT_TRUE(range.IsEmpty());
  range.CreateForDocument(Doc(page));
  // Only the start is set, yet both ends land at body@0, because an end lying before the new start
  // follows it.
  range.SetStartToBody(static_cast<IUnknown*>(Doc(page)));
  EXPECT_TRUE(range.IsCollapsed());
  EXPECT_EQ(Where(range), "body@0..body@0");
  DRange copy;
  copy.CreateForRange(range);
  EXPECT_FALSE(copy.IsEmpty());
  copy.CreateForRange(nullptr);  // keeps what it holds
  EXPECT_FALSE(copy.IsEmpty());
}

TEST(DRangeTest, ComparisonsOfStarts) {
  auto page = LoadHtml(kDRangePage);
  CDOMNode one = At(page, u"p1", {0});
  DRange a = Make(one, 1, one, 3);
  DRange same = Make(one, 1, one, 2);
  DRange later = Caret(one, 2);
  // Both ranges start at offset 1 and differ only in their ends, 3 and 2, which the comparisons of
  // starts must ignore.
  EXPECT_FALSE(a.StartIsBefore(same));
  EXPECT_TRUE(a.StartEquals(same));
  EXPECT_TRUE(a.StartIsBefore(later));
  EXPECT_TRUE(later.StartIsAfter(a));
  EXPECT_TRUE(a.StartsBeforeEndOf(same));
  // Inclusive at both ends of the other range.
  EXPECT_TRUE(Caret(one, 1).StartLiesWithin(a));
  EXPECT_TRUE(Caret(one, 3).StartLiesWithin(a));
  EXPECT_FALSE(Caret(one, 4).StartLiesWithin(a));
  // The end is child index 1 of p1, the boundary directly in front of the B.
  EXPECT_TRUE(Make(one, 0, At(page, u"p1"), 1).EndsJustBefore(NodeById(page, u"b")));
  EXPECT_TRUE(Caret(one, 3).StartIsNotAfter(a) == false);
  EXPECT_TRUE(a.StartIsNotAfter(later));
  EXPECT_TRUE(a.Equals(Make(one, 1, one, 3)));
  EXPECT_FALSE(a.Equals(same));
  EXPECT_TRUE(a.EndsInTextNodes());
  // One end in an element is enough for false: the start is in a text, but the end is in the
  // paragraph itself.
  EXPECT_FALSE(Make(one, 0, At(page, u"p1"), 1).EndsInTextNodes());
}

// A range at a page's own level is left unplaced when its page goes (it no longer keeps the page
// alive). It compares with nothing: neither equal to, nor before, nor within another range, which
// an engine that answered "equal" for ranges it could not compare made it, and it changes nothing.
TEST(DRangeTest, ARangeWhosePageWentComparesWithNothingAndChangesNothing) {
  auto page = LoadHtml(kDRangePage);
  CDOMNode one = At(page, u"p1", {0});
  const DRange other = Make(one, 1, one, 3);
  for (const LONG end : {0, 2}) {
    SCOPED_TRACE(end == 0 ? "a caret" : "a selection over the page's children");
    DRange gone;
    {
      // Owned by this inner block, so the page is released before the checks below while the range
      // lives on.
      auto going = LoadHtml(u"<body><p>gone</p></body>");
      gone.CreateForDocument(Doc(going));
      CComQIPtr<IDispatch> level(Doc(going));
      // Set on the underlying DOM range with the document itself as container; a boundary inside
      // the page's nodes would not give the unplaced state this test needs.
      gone->setStart(level, 0);
      gone->setEnd(level, end);
    }
    CComPtr<IHTMLDOMNode> node;
    gone.GetStartContainer(&node);
    // A start container that is still there would mean the page survived, and the checks that
    // follow would then be made on an ordinary range.
    ASSERT_EQ(node, nullptr) << "the page is still alive";
    EXPECT_FALSE(gone.StartEquals(other));
    EXPECT_FALSE(gone.Equals(other));
    EXPECT_FALSE(gone.StartIsAfter(other));
    EXPECT_FALSE(gone.StartLiesWithin(other));
    // Asked the other way round as well, since the unplaced range may be either side of a
    // comparison.
    EXPECT_FALSE(other.StartLiesWithin(gone));
    EXPECT_FALSE(gone.StartIsNotAfter(other));
    EXPECT_FALSE(gone.EndsJustBefore(NodeById(page, u"b")));
    EXPECT_FALSE(gone.HasText());
    EXPECT_EQ(gone.GetNestingKind(), -1);
    CString text = u"x";
    gone.ToString(text);
    EXPECT_EQ(text, u"");
    CElementPtr element;
    gone.GetCommonAncestorElement(element);
    EXPECT_TRUE(element.IsEmpty());
    // Taken before the three edits, so that text or markup landing in the other, living page would
    // show up as a difference.
    const std::string before = Shape(Body(page));
    gone.DeleteContents();
    gone.InsertText(u"q", TRUE);
    gone.InsertHtml(u"<i>q</i>");
    EXPECT_EQ(Shape(Body(page)), before);
    // Placed again on a page, it works there.
    gone.SetStart(DPoint(one, 1));
    gone.Collapse(true);
    EXPECT_TRUE(gone.StartEquals(Caret(one, 1)));
  }
}

TEST(DRangeTest, ExtendToIncludeGivesTheSmallestRangeHoldingBoth) {
  auto page = LoadHtml(kDRangePage);
  CDOMNode one = At(page, u"p1", {0});
  CDOMNode two = At(page, u"p1", {2});
  DRange a = Make(one, 1, one, 3);
  // The start stays at offset 1, which lies before 2, and the end moves on to ' two'@2, which lies
  // after 'one '@3.
  a.ExtendToInclude(Make(one, 2, two, 2));
  EXPECT_EQ(Where(a), "'one '@1..' two'@2");
  DRange b = Make(one, 0, two, 4);
  b.ExtendToInclude(Make(one, 1, one, 2));  // already held: unchanged
  EXPECT_EQ(Where(b), "'one '@0..' two'@4");
}

TEST(DRangeTest, NeighbouringNodesOnlyInsideElements) {
  auto page = LoadHtml(kDRangePage);
  CDOMNode p1 = NodeById(page, u"p1");
  CComPtr<IHTMLDOMNode> node;
  Caret(p1, 0).GetNodePrecedingStart(&node);
  EXPECT_EQ(node, nullptr);
  // A boundary inside a text has no neighbouring node, even though the text itself has siblings.
  Caret(At(page, u"p1", {0}), 2).GetNodeAfterStart(&node);
  EXPECT_EQ(node, nullptr);
  // Offset 3 is behind the last of p1's three children, so nothing follows.
  Caret(p1, 3).GetNodeAfterEnd(&node);
  EXPECT_EQ(node, nullptr);
  EXPECT_FALSE(Caret(p1, 3).HasNodeAfterEnd());
  Caret(p1, 1).GetNodeAfterStart(&node);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(node.p))), "<b id=\"b\">'bold'</b>");
  // Emptied before its address is passed again, so that the old reference is not overwritten and
  // the next result is the call's own.
  node.Release();
  Caret(p1, 2).GetNodePrecedingStart(&node);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(node.p))), "<b id=\"b\">'bold'</b>");
}

// The expected kind compares the elements holding the two ends with their common ancestor: 2 when
// both are that ancestor, 1 when only the end is deeper, 4 when only the start is, 3 when both
// are. A text counts as its parent, and an empty path means the element itself. The paths do not
// own their numbers; they stay valid because the table is initialized directly from braces.
struct NestingCase {
  const char* name;
  const char16_t* startId;
  std::initializer_list<int> startPath;
  int startOffset;
  const char16_t* endId;
  std::initializer_list<int> endPath;
  int endOffset;
  int kind;
};

TEST(DRangeTest, NestingKindTable) {
  auto page = LoadHtml(kDRangePage);
  const NestingCase cases[] = {
      {"inside one text", u"p1", {0}, 1, u"p1", {0}, 3, 2},
      {"both in the paragraph", u"p1", {0}, 1, u"p1", {2}, 2, 2},
      {"end deeper", u"p1", {0}, 1, u"b", {0}, 2, 1},
      {"start deeper", u"b", {0}, 1, u"p1", {2}, 2, 4},
      {"both deeper", u"p1", {0}, 1, u"p2", {1}, 1, 3},
      {"element containers", u"p2", {}, 0, u"p2", {}, 2, 2},
  };
  for (const NestingCase& c : cases) {
    DRange range = Make(At(page, c.startId, c.startPath), c.startOffset, At(page, c.endId, c.endPath), c.endOffset);
    EXPECT_EQ(range.GetNestingKind(), c.kind) << c.name;
    // Kind 3 answers false here and in the next check, although both ends are deeper: each query
    // means that its end alone is nested.
    EXPECT_EQ(range.IsEndNested(), c.kind == 1) << c.name;
    EXPECT_EQ(range.IsStartNested(), c.kind == 4) << c.name;
  }
}

TEST(DRangeTest, AncestorsAndEndChild) {
  auto page = LoadHtml(kDRangePage);
  DRange range = Make(At(page, u"p1", {0}), 1, At(page, u"u", {0}), 2);
  CElementPtr common;
  range.GetCommonAncestorElement(common);
  EXPECT_EQ(U8(common.GetId()), "d");
  CComPtr<IHTMLDOMNode> child;
  // Climbs from the end, in the U's text, to the ancestor directly below the DIV, which is p2.
  range.GetEndChildOf(common, &child);
  EXPECT_EQ(U8(CDOMNode(static_cast<IUnknown*>(child.p)).GetId()), "p2");
  child.Release();
  range.GetEndChildOf(ById(page, u"p1"), &child);  // not on the end's chain
  EXPECT_EQ(child, nullptr);
  // The start's element is p1, so the end comes back from p2 to behind p1's three children.
  range.SetEndToEndOfStartElement();
  EXPECT_EQ(Where(range), "'one '@1..p@3");
  EXPECT_TRUE(range.IsInBody());
  EXPECT_TRUE(Caret(At(page, u"p1", {0}), 1).IsWithinStartElement());
}

TEST(DRangeTest, HasTextIgnoresLineBreaksAndTabs) {
  auto page = LoadHtml(u"<body><pre id=pre>x\r\n\t\r\n</pre></body>");
  CDOMNode text = At(page, u"pre", {0});
  int length = text.GetTextLength();
  // The parser turns each CR LF into one LF, which leaves x, LF, tab, LF: four characters. A lower
  // bound also admits a text that kept its carriage returns.
  ASSERT_GE(length, 4);
  EXPECT_FALSE(Make(text, 1, text, length).HasText());
  EXPECT_TRUE(Make(text, 0, text, length).HasText());
}

// A range across elements holds text when any text between its ends, and only between them,
// has a character that is not a control character; a comment's words are no text.
TEST(DRangeTest, HasTextReadsOnlyTheTextsBetweenTheEnds) {
  auto page = LoadHtml(u"<body><pre id=a>x\n</pre><pre id=b>\ty</pre><pre id=c>\n<!--zz-->\n</pre>z</body>");
  // The body's children are a, b, c and the text z, at indexes 0 to 3, so body@1 lies between a
  // and b and body@3 just before the z.
  const CDOMNode a = At(page, u"a", {0}), b = At(page, u"b", {0}), c = At(page, u"c"), body = Body(page);
  struct Case {
    const char* what;
    DRange range;
    bool text;
  } cases[] = {
      {"a line break and a tab", Make(a, 1, b, 1), false},
      {"up to the y", Make(a, 1, b, 2), true},
      {"the x alone", Make(a, 0, a, 1), true},
      {"from between the elements", Make(body, 1, b, 2), true},
      {"after the y to the line break", Make(b, 2, At(page, u"c", {0}), 1), false},
      {"over the comment", Make(c, 0, c, 3), false},
      {"the whole of c, up to the z", Make(c, 0, body, 3), false},
      {"to the z after c", Make(c, 0, ChildOf(body, 3), 1), true},
      {"backwards", Make(b, 2, a, 0), false},
  };
  for (const Case& k : cases) EXPECT_EQ(k.range.HasText(), k.text) << k.what;
}

TEST(DRangeTest, CollectElementsCoversThePiecesOfTheRange) {
  auto page = LoadHtml(kDRangePage);
  CElementPtrA elements;
  // The range ends after the first letter of 'end', yet the BR behind it is expected too. The B is
  // listed once, though it also lies within p1.
  Make(At(page, u"p1", {0}), 1, At(page, u"p2", {1}), 1).CollectElements(elements);
  std::string ids;
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) ids += U8(elements[i].GetId()) + " ";
  // The end of p1 gives b; the empty piece between the paragraphs lies in the DIV, whose
  // children are all taken, whatever the range covers of them.
  EXPECT_EQ(ids, "b p1 p2 i u br ");
}

TEST(DPointTest, OrderAndCollapsedRanges) {
  auto page = LoadHtml(kDRangePage);
  CDOMNode one = At(page, u"p1", {0});
  CDOMNode two = At(page, u"p1", {2});
  EXPECT_TRUE(DPoint(one, 1).Equals(DPoint(one, 1)));
  EXPECT_TRUE(DPoint().Equals(DPoint()));
  EXPECT_TRUE(DPoint(one, 2).IsAfter(DPoint(one, 1)));
  // Across nodes the document's order decides, not the offsets: 0 in ' two' comes after 3 in 'one
  // '.
  EXPECT_TRUE(DPoint(two, 0).IsAfter(DPoint(one, 3)));
  EXPECT_TRUE(DPoint(one, 3).IsBefore(DPoint(two, 0)));
  CComPtr<IHTMLDOMRange> raw;
  DPoint(one, 1).CreateRangeTo(DPoint(two, 2), &raw);
  DRange range(static_cast<IUnknown*>(raw.p));
  EXPECT_EQ(Where(range), "'one '@1..' two'@2");
  raw.Release();
  // A point with no container yields no range, and the pointer was released above so that null can
  // be told from an earlier result.
  DPoint().CreateCollapsedRange(&raw);
  EXPECT_EQ(raw, nullptr);
}

}  // namespace
