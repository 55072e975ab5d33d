// DRange's character counting, caret steps and extensions on a real page: the three
// counting rules place ends where a table expects, and the caret walks the whole page
// and back.
#include <gtest/gtest.h>

#include <climits>

#include "design/DRange.h"
#include "tests/design/RangeTestUtil.h"

using namespace rangetest;

namespace {

enum class Rule { Raw, RawAfter, ControlFree, Visible };

struct CountCase {
  const char* name;
  Rule rule;
  const char16_t* id;
  int start;
  int end;
  const char* text;  // the range's text afterwards; for Visible the caret's place
};

TEST(DRangeOffsetsTest, CountingRulesPlaceEndsWhereTheTableSays) {
  auto page = LoadDesignFixture("range-page.html");
  const CountCase cases[] = {
      {"raw, first text", Rule::Raw, u"p1", 0, 6, "Hello "},
      {"raw, through nested elements", Rule::Raw, u"p1", 2, 15, "llo bold deep"},
      {"raw, end at a node's end stays in it", Rule::Raw, u"p1", 6, 11, "bold "},
      {"raw, past the element into the next node", Rule::Raw, u"p1", 15, 22, " world|"},
      {"raw, negative start counts back", Rule::Raw, u"b1", -3, 2, "lo bo"},
      {"raw, over a BR", Rule::Raw, u"p2", 4, 12, " oneLine"},
      {"raw, a non-breaking space counts", Rule::Raw, u"p2", 12, 16, "~two"},
      {"raw, after an element", Rule::RawAfter, u"b1", 0, 3, " wo"},
      {"raw, Japanese text", Rule::Raw, u"p3", 3, 7, "の文強調"},
      // The line break between the paragraphs is not counted but lies inside the range.
      {"control-free, line breaks between blocks do not count", Rule::ControlFree, u"intro", 20, 22, "d|L"},
      {"control-free, inside a paragraph", Rule::ControlFree, u"p1", 6, 10, "bold"},
      {"visible, blanks and nbsp do not count", Rule::Visible, u"p2", 11, 0, "Line|~two"},
      {"visible, from the start", Rule::Visible, u"p1", 5, 0, "Hello| "},
  };
  for (const CountCase& c : cases) {
    DRange range;
    CDOMNode node = NodeById(page, c.id);
    switch (c.rule) {
      case Rule::Raw:
        range.SetByCharOffsets(node, c.start, c.end, 0);
        break;
      case Rule::RawAfter:
        range.SetByCharOffsetsAfter(node, c.start, c.end, 0);
        break;
      case Rule::ControlFree:
        range.SetByControlFreeOffsets(node, c.start, c.end, 0);
        break;
      case Rule::Visible: {
        range.CollapseAtVisibleChar(node, c.start);
        // Shown as the text of the caret's node around the caret, '|' marking it.
        DPoint at;
        range.GetStart(at);
        CString data = at.container.GetTextData();
        DRange left = Make(at.container, 0, at.container, at.offset);
        DRange right = Make(at.container, at.offset, at.container, data.GetLength());
        EXPECT_TRUE(range.IsCollapsed()) << c.name;
        EXPECT_EQ(Text(left) + "|" + Text(right), c.text) << c.name;
        continue;
      }
    }
    ASSERT_FALSE(range.IsEmpty()) << c.name;
    EXPECT_EQ(Text(range), c.text) << c.name;
  }
}

TEST(DRangeOffsetsTest, SettersTouchOnlyTheEndsTheyAreAskedFor) {
  auto page = LoadDesignFixture("range-page.html");
  CDOMNode p1 = NodeById(page, u"p1");
  DRange range;
  range.SetByCharOffsets(p1, 0, 21, 0);
  range.SetByCharOffsets(p1, 6, 999, 1);  // the end argument is ignored
  EXPECT_EQ(Text(range), "bold deep world");
  range.SetByCharOffsets(p1, 999, 11, 2);  // the start argument is ignored
  EXPECT_EQ(Text(range), "bold ");
  const std::string before = Where(range);
  range.SetByCharOffsets(p1, 100000, 2, 0);  // an unreachable start sets nothing
  EXPECT_EQ(Where(range), before);
  range.SetByCharOffsets(nullptr, 0, 1, 0);
  EXPECT_EQ(Where(range), before);
}

TEST(DRangeOffsetsTest, CaretStepsAcrossTextNodes) {
  auto page = LoadHtml(u"<body><p id=p>abc<b id=b>de</b>fg</p></body>");
  CDOMNode abc = At(page, u"p", {0});
  CDOMNode de = At(page, u"b", {0});
  CDOMNode fg = At(page, u"p", {2});
  DRange caret = Caret(de, 0);
  caret.MoveCaretByChars(-1);  // offset 0, previous text of length 3: offset 2 of it
  EXPECT_EQ(Where(caret), "'abc'@2..'abc'@2");
  caret = Caret(de, 1);
  caret.MoveCaretByChars(2);  // offset L-1: offset 1 of the next text
  EXPECT_EQ(Where(caret), "'fg'@1..'fg'@1");
  caret = Caret(NodeById(page, u"p"), 1);  // between nodes: moves into the text first
  caret.MoveCaretByChars(1);
  EXPECT_EQ(Where(caret), "'de'@1..'de'@1");
  caret = Caret(abc, 1);
  caret.ExtendByChars(3);
  EXPECT_EQ(Text(caret), "bcd");
  caret = Caret(fg, 1);
  caret.ExtendByChars(-3);
  EXPECT_EQ(Text(caret), "def");
}

// Every caret position of a page, stepped through to the right and back to the left,
// comes back to where it began, and each step passes exactly one character.
TEST(DRangeOffsetsTest, CaretStepsOverAWholePageComeBackToTheStart) {
  auto page = LoadDesignFixture("range-page.html");
  CDOMNode body = Body(page);
  DRange all;
  all.CreateForNode(body);
  all.SelectNodeContents(body);
  const int total = all.GetText().GetLength();
  ASSERT_GT(total, 60);
  DRange caret;
  caret.CreateForNode(body);
  caret.SetByCharOffsets(body, 0, 0, 1);
  caret.Collapse(true);
  const std::string start = Where(caret);
  DRange origin = caret.Clone();
  for (int i = 1; i <= total; ++i) {
    caret.MoveCaretByChars(1);
    DRange walked = origin.Clone();
    walked.SetEndToStartOf(caret);
    ASSERT_EQ(walked.GetText().GetLength(), i) << "after step " << i << " at " << Where(caret);
  }
  EXPECT_TRUE(caret.IsCollapsed());
  for (int i = total - 1; i >= 0; --i) {
    caret.MoveCaretByChars(-1);
    DRange walked = origin.Clone();
    walked.SetEndToStartOf(caret);
    ASSERT_EQ(walked.GetText().GetLength(), i) << "back to " << i << " at " << Where(caret);
  }
  EXPECT_EQ(Where(caret), start);
}

TEST(DRangeOffsetsTest, HugeCountsLeaveTheCaretInThePage) {
  auto page = LoadHtml(u"<body><p id=p>abc</p></body>");
  CDOMNode text = At(page, u"p", {0});
  for (int n : {INT_MAX, INT_MIN, INT_MAX - 1, -100000}) {
    DRange caret = Caret(text, 2);
    caret.MoveCaretByChars(n);
    caret.ExtendByChars(n);
    caret.SkipBlanksForward(n);
    DPoint at;
    caret.GetStart(at);
    EXPECT_FALSE(at.container.IsEmpty()) << n;
  }
  DRange caret = Caret(text, 2);
  caret.MoveCaretByChars(INT_MIN);  // counting back past the page's start: stays
  EXPECT_EQ(Where(caret), "'abc'@2..'abc'@2");
}

TEST(DRangeOffsetsTest, StepCaretPassesABrAsOnePosition) {
  auto page = LoadHtml(u"<body><p id=p>ab<br>cd</p></body>");
  CDOMNode p = NodeById(page, u"p");
  DRange caret = Caret(p, 1);
  caret.StepCaret(true);
  EXPECT_EQ(Where(caret), "p@2..p@2");
  caret.StepCaret(false);
  EXPECT_EQ(Where(caret), "p@1..p@1");
  caret = Caret(At(page, u"p", {2}), 0);
  caret.StepCaret(true);
  EXPECT_EQ(Where(caret), "'cd'@1..'cd'@1");
}

TEST(DRangeOffsetsTest, ExtendForwardAndBackwardTakeOneCharacterOrOneBr) {
  auto page = LoadHtml(u"<body><p id=p>ab<br>cd<b>ef</b></p></body>");
  CDOMNode ab = At(page, u"p", {0});
  CDOMNode cd = At(page, u"p", {2});
  DRange range = Caret(ab, 2);  // at the end of a text that a BR follows
  range.ExtendForward();
  EXPECT_EQ(Where(range), "'ab'@2..p@2");
  range = Caret(ab, 1);
  range.ExtendForward();
  EXPECT_EQ(Text(range), "b");
  range = Caret(cd, 2);  // the end of a text, more text in the next element
  range.ExtendForward();
  EXPECT_EQ(Text(range), "e");
  range = Caret(cd, 0);  // at the start of a text after a BR
  range.ExtendBackward();
  EXPECT_EQ(Where(range), "p@1..'cd'@0");
  range = Caret(NodeById(page, u"p"), 1);  // between nodes, text before
  range.ExtendBackward();
  EXPECT_EQ(Text(range), "b");
}

TEST(DRangeOffsetsTest, SkipBlanksForwardStopsAtTheFirstVisibleCharacter) {
  auto page = LoadHtml(u"<body><pre id=p>a \t\u00a0 b</pre><p>and more text</p></body>");
  CDOMNode text = At(page, u"p", {0});
  DRange caret = Caret(text, 1);
  caret.SkipBlanksForward(10);
  EXPECT_EQ(Where(caret), "'a \t\u00a0 b'@5..'a \t\u00a0 b'@5");
  caret = Caret(text, 1);
  caret.SkipBlanksForward(2);  // only blanks within reach: moves the whole way
  EXPECT_EQ(Where(caret), "'a \t\u00a0 b'@3..'a \t\u00a0 b'@3");
  // Blanks up to the very end of the page, fewer than asked: the caret passes them all.
  auto last = LoadHtml(u"<body><p id=p>end  </p></body>");
  CDOMNode tail = At(last, u"p", {0});
  DRange atEnd = Caret(tail, 3);
  atEnd.SkipBlanksForward(50);
  EXPECT_EQ(Where(atEnd), "'end  '@5..'end  '@5");
}

}  // namespace

// The caret placed at the n-th visible character of an element, over the kinds of content
// whose visible count differs from their text: hidden children, content that is never
// shown, line breaks, pictures, preformatted text and runs of blanks. "none" where no place
// is found and the caret stays where it was.
TEST(DRangeOffsetsTest, CaretAtAVisibleCharacterOverEveryKindOfContent) {
  auto page = LoadHtml(
      u"<body><p id=t>ab<b>cd</b>ef</p>"
      u"<p id=h>gh<span style=\"display:none\">XY</span>ij</p>"
      u"<p id=v>kl<span style=\"visibility:hidden\">VW</span>mn</p>"
      u"<p id=s>op<script>var q=1;</script>qr</p>"
      u"<p id=st>st<style>.z{}</style>uv</p>"
      u"<div id=hd>wx<title>TT</title>yz</div>"
      u"<p id=br>AB<br>CD</p>"
      u"<p id=im>EF<img src=x alt=IMG>GH</p>"
      u"<pre id=pre>IJ\n  KL  MN</pre>"
      u"<p id=ws>OP    <i>  QR </i>   ST</p>"
      u"<p id=end>UV<span style=\"display:none\">HID</span></p>"
      u"<p id=after>WZ</p></body>");
  struct Case {
    const char16_t* id;
    int n;
    const char* where;
  };
  const Case cases[] = {
      {u"t", 0, "'ab'@0..'ab'@0"},
      {u"t", 1, "'ab'@1..'ab'@1"},
      {u"t", 2, "'ab'@2..'ab'@2"},
      {u"t", 3, "'cd'@1..'cd'@1"},
      {u"t", 4, "'cd'@2..'cd'@2"},
      {u"t", 6, "'ef'@2..'ef'@2"},
      {u"t", 7, "'gh'@1..'gh'@1"},
      {u"h", 2, "'gh'@2..'gh'@2"},
      {u"h", 3, "'XY'@1..'XY'@1"},
      {u"h", 4, "'XY'@2..'XY'@2"},
      {u"h", 5, "'ij'@1..'ij'@1"},
      {u"h", 6, "'ij'@2..'ij'@2"},
      {u"v", 3, "'VW'@1..'VW'@1"},
      {u"v", 6, "'mn'@2..'mn'@2"},
      {u"s", 3, "'var q=1;'@1..'var q=1;'@1"},
      {u"s", 4, "'var q=1;'@2..'var q=1;'@2"},
      // A script's, style's or title's text is counted inside the element, so the text after
      // it is reached by the counts past the element's shown characters and not in the next
      // element.
      {u"s", 9, "'var q=1;'@8..'var q=1;'@8"},
      {u"s", 10, "'qr'@1..'qr'@1"},
      {u"s", 11, "'qr'@2..'qr'@2"},
      {u"s", 12, "'TT'@2..'TT'@2"},
      {u"st", 3, "'.z{}'@1..'.z{}'@1"},
      {u"st", 4, "'.z{}'@2..'.z{}'@2"},
      {u"hd", 3, "'TT'@1..'TT'@1"},
      {u"hd", 4, "'TT'@2..'TT'@2"},
      {u"hd", 5, "'yz'@1..'yz'@1"},
      {u"hd", 6, "'yz'@2..'yz'@2"},
      {u"hd", 7, "'CD'@1..'CD'@1"},
      {u"br", 2, "'AB'@2..'AB'@2"},
      {u"br", 3, "'CD'@1..'CD'@1"},
      {u"br", 4, "'CD'@2..'CD'@2"},
      {u"im", 2, "'EF'@2..'EF'@2"},
      {u"im", 3, "'GH'@1..'GH'@1"},
      {u"im", 4, "'GH'@2..'GH'@2"},
      {u"pre", 2, "'IJ\n  KL  MN'@3..'IJ\n  KL  MN'@3"},
      {u"pre", 3, "'IJ\n  KL  MN'@6..'IJ\n  KL  MN'@6"},
      {u"pre", 6, "'IJ\n  KL  MN'@11..'IJ\n  KL  MN'@11"},
      {u"ws", 2, "'OP    '@2..'OP    '@2"},
      {u"ws", 3, "'  QR '@3..'  QR '@3"},
      {u"ws", 4, "'  QR '@4..'  QR '@4"},
      {u"ws", 5, "'   ST'@4..'   ST'@4"},
      {u"ws", 6, "'   ST'@5..'   ST'@5"},
      {u"end", 2, "'UV'@2..'UV'@2"},
      {u"end", 3, "'HID'@1..'HID'@1"},
      {u"end", 5, "'HID'@3..'HID'@3"},
      {u"end", 6, "'WZ'@1..'WZ'@1"},
      {u"after", 2, "'WZ'@2..'WZ'@2"},
      {u"after", 3, "none"},
  };
  for (const Case& c : cases) {
    DRange caret = Caret(Body(page), 0);
    caret.CollapseAtVisibleChar(NodeById(page, c.id), c.n);
    const std::string where = Where(caret);
    EXPECT_EQ(where == "body@0..body@0" ? "none" : where, c.where) << U8(CString(c.id)) << " " << c.n;
  }
}
