// Text ranges through the COM surface: creation on BODY, placing by markup
// pointers, text and HTML, moves, comparisons, search, pasting.
#include <gtest/gtest.h>

#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/positions/TxtRange.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Asks BODY for its body interface first, since the range is created through that. If BODY does
// not answer, the test is marked failed and the caller gets a null range.
CComPtr<IHTMLTxtRange> BodyRange(Document* doc) {
  CComQIPtr<IHTMLBodyElement> body(static_cast<IHTMLElement*>(doc->body()));
  EXPECT_NE(body.p, nullptr);
  CComPtr<IHTMLTxtRange> r;
  if (body) body->createTextRange(&r);
  return r;
}

// Starts from a whole-body range and then moves both of its ends, so what the range covered at
// first does not matter.
CComPtr<IHTMLTxtRange> Between(Document* doc, IMarkupPointer* a, IMarkupPointer* b) {
  auto r = BodyRange(doc);
  EXPECT_EQ(Services(doc)->MoveRangeToPointers(a, b, r), S_OK);
  return r;
}

std::string Text(IHTMLTxtRange* r) { return GetText<IHTMLTxtRange>(r, &IHTMLTxtRange::get_text); }
std::string Html(IHTMLTxtRange* r) { return GetText<IHTMLTxtRange>(r, &IHTMLTxtRange::get_htmlText); }

// Shows each end of the range as a bar in the page's markup, which tells positions apart that the
// text alone cannot, such as just inside or just outside a tag. A collapsed range reads as "||".
std::string RangeMarked(Document* doc, IHTMLTxtRange* r) {
  auto a = NewPointer(doc), b = NewPointer(doc);
  Services(doc)->MovePointersToRange(r, a, b);
  return Marked(doc, {a, b});
}

}  // namespace

TEST(TxtRange, BodyRangeCoversTheBodyAndOnlyBodyAnswersIt) {
  auto doc = Load(u"<body><p>one</p><p>two  three</p></body>");
  auto r = BodyRange(doc);
  // The text gives the paragraph break as \r\n and folds the two spaces into one; the markup below
  // still has both.
  EXPECT_EQ(Text(r), "one\r\ntwo three");
  EXPECT_EQ(RangeMarked(doc, r), "|<p>one</p><p>two  three</p>|");
  CComQIPtr<IHTMLBodyElement> p(static_cast<IHTMLElement*>(static_cast<Element*>(doc->body()->firstChild())));
  EXPECT_EQ(p.p, nullptr);
  // BODY's extra interface keeps the element's identity.
  CComQIPtr<IHTMLBodyElement> body(static_cast<IHTMLElement*>(doc->body()));
  EXPECT_TRUE(CComPtr<IUnknown>(body).IsEqualObject(static_cast<IHTMLElement*>(doc->body())));
}

TEST(TxtRange, HtmlTextCarriesTheTagsItCutsThrough) {
  auto doc = Load(u"<body><p>ab<b>cd<i>ef</i></b>gh</p><p>ij</p></body>");
  // The from and to strings name a piece of the page's text and the offsets count characters into
  // it. In the first row "cd" at 1 and "ef" at 1 take in "d" and "e". In the third the range
  // leaves one P and enters the next, so both tags are written and closed around the parts.
  struct Case {
    const char16_t* from;
    size_t fromOffset;
    const char16_t* to;
    size_t toOffset;
    const char* text;
    const char* html;
  } cases[] = {
      {u"cd", 1, u"ef", 1, "de", "d<i>e</i>"},  // B holds both ends: context, not content
      {u"ab", 1, u"gh", 1, "bcdefg", "b<b>cd<i>ef</i></b>g"},
      {u"gh", 1, u"ij", 1, "h\r\ni", "<p>h</p><p>i</p>"},
      {u"ab", 0, u"ab", 2, "ab", "ab"},
      {u"ab", 1, u"ab", 1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = Between(doc, PointerAt(doc, c.from, c.fromOffset), PointerAt(doc, c.to, c.toOffset));
    EXPECT_EQ(Text(r), c.text);
    EXPECT_EQ(Html(r), c.html);
  }
}

TEST(TxtRange, MovesByCharacterAndWord) {
  auto doc = Load(u"<body><p>one two</p><p>three</p></body>");
  auto r = BodyRange(doc);
  // Collapsing to the start leaves the range before the first P. Entering the paragraph uses up no
  // character, so a move of 2 lands after "on".
  r->collapse(VARIANT_TRUE);
  LONG moved = 0;
  ASSERT_EQ(r->move(CComBSTR(u"character"), 2, &moved), S_OK);
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(RangeMarked(doc, r), "<p>on||e two</p><p>three</p>");
  // A word takes its trailing space with it: the end goes from before "e" to just before "two".
  r->moveEnd(CComBSTR(u"word"), 1, &moved);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(RangeMarked(doc, r), "<p>on|e |two</p><p>three</p>");
  r->moveEnd(CComBSTR(u"character"), 5, &moved);  // t w o, then across two tags to h r
  // The five characters are t, w, o, t and h; the paragraph boundary between them costs none.
  EXPECT_EQ(RangeMarked(doc, r), "<p>on|e two</p><p>th|ree</p>");
  // From inside "one", a word back is the beginning of that same word.
  r->moveStart(CComBSTR(u"word"), -1, &moved);
  EXPECT_EQ(RangeMarked(doc, r), "<p>|one two</p><p>th|ree</p>");
  // Past the end of the page: only what there is.
  r->moveEnd(CComBSTR(u"character"), 100, &moved);
  // Only r, e and e were left after "th", and the count reports the distance covered, not the one
  // asked for.
  EXPECT_EQ(moved, 3);
  // Moving the start past the end takes the end along.
  r->moveStart(CComBSTR(u"character"), 100, &moved);
  EXPECT_EQ(RangeMarked(doc, r), "<p>one two</p><p>three||</p>");
  EXPECT_EQ(r->move(CComBSTR(u"sentence"), 1, &moved), E_INVALIDARG);
}

TEST(TxtRange, CompareSetEndPointInRangeIsEqual) {
  auto doc = Load(u"<body><p>abcdef</p></body>");
  auto outer = Between(doc, PointerAt(doc, u"abcdef", 1), PointerAt(doc, u"abcdef", 5));
  auto inner = Between(doc, PointerAt(doc, u"abcdef", 2), PointerAt(doc, u"abcdef", 4));
  LONG c = 0;
  // The result is the calling range's point relative to the argument's: outer starts at 1 and
  // inner at 2, giving -1, while the ends at 5 and 4 give 1.
  outer->compareEndPoints(CComBSTR(u"StartToStart"), inner, &c);
  EXPECT_EQ(c, -1);
  outer->compareEndPoints(CComBSTR(u"EndToEnd"), inner, &c);
  EXPECT_EQ(c, 1);
  // Comparing a range with itself shows which end is whose: its own start, 2, against the
  // argument's end, 4.
  inner->compareEndPoints(CComBSTR(u"StartToEnd"), inner, &c);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(inner->compareEndPoints(CComBSTR(u"Middle"), inner, &c), E_INVALIDARG);
  VARIANT_BOOL b = VARIANT_FALSE;
  outer->inRange(inner, &b);
  EXPECT_EQ(b, VARIANT_TRUE);
  inner->inRange(outer, &b);
  EXPECT_EQ(b, VARIANT_FALSE);
  ASSERT_EQ(inner->setEndPoint(CComBSTR(u"StartToStart"), outer), S_OK);
  ASSERT_EQ(inner->setEndPoint(CComBSTR(u"EndToEnd"), outer), S_OK);
  inner->isEqual(outer, &b);
  EXPECT_EQ(b, VARIANT_TRUE);
  // A start set beyond the end collapses the range there.
  auto probe = Between(doc, PointerAt(doc, u"abcdef", 6), PointerAt(doc, u"abcdef", 6));
  // The outer range ends at 5 and the probe sits at 6, so the end has to follow the start to 6.
  outer->setEndPoint(CComBSTR(u"StartToEnd"), probe);
  EXPECT_EQ(RangeMarked(doc, outer), "<p>abcdef||</p>");
  // A copy compares equal and moves on its own.
  CComPtr<IHTMLTxtRange> copy;
  outer->duplicate(&copy);
  copy->isEqual(outer, &b);
  EXPECT_EQ(b, VARIANT_TRUE);
}

TEST(TxtRange, FindTextAcrossTagsWithoutCase) {
  auto doc = Load(u"<body><p>Hello <b>Wor</b>ld, world</p></body>");
  auto r = BodyRange(doc);
  VARIANT_BOOL found = VARIANT_FALSE;
  // The count of 100000 exceeds the page's length and so sets no limit. With no flags, "World"
  // matches although its letters are split between B and the text after it.
  ASSERT_EQ(r->findText(CComBSTR(u"world"), 100000, 0, &found), S_OK);
  EXPECT_EQ(found, VARIANT_TRUE);
  EXPECT_EQ(RangeMarked(doc, r), "<p>Hello <b>|Wor</b>ld|, world</p>");
  // A successful search moves the range onto the match, so the next search needs a fresh one over
  // the whole body.
  r = BodyRange(doc);
  r->findText(CComBSTR(u"world"), 100000, FINDTEXT_MATCHCASE, &found);
  EXPECT_EQ(RangeMarked(doc, r), "<p>Hello <b>Wor</b>ld, |world|</p>");
  r = BodyRange(doc);
  r->findText(CComBSTR(u"missing"), 100000, 0, &found);
  EXPECT_EQ(found, VARIANT_FALSE);
  // A failed search leaves the range where it was.
  EXPECT_EQ(RangeMarked(doc, r), "|<p>Hello <b>Wor</b>ld, world</p>|");
  // Backward from the end finds the last one; a short count stops early.
  r = BodyRange(doc);
  r->findText(CComBSTR(u"o"), -100, 0, &found);
  EXPECT_EQ(RangeMarked(doc, r), "<p>Hello <b>Wor</b>ld, w|o|rld</p>");
  r = BodyRange(doc);
  // Five characters reach only through "Hello", short of where "World" begins.
  r->findText(CComBSTR(u"world"), 5, 0, &found);
  EXPECT_EQ(found, VARIANT_FALSE);
}

TEST(TxtRange, PasteHtmlParsesInContextAndLeavesTheRangeAfterIt) {
  auto doc = Load(u"<body><p>abcd</p><table><tr><td id=c>x</td></tr></table></body>");
  auto r = Between(doc, PointerAt(doc, u"abcd", 1), PointerAt(doc, u"abcd", 3));
  ASSERT_EQ(r->pasteHTML(CComBSTR(u"<i>Z</i><comment id='mark'></comment>")), S_OK);
  // The first 48 characters end just inside the TABLE tag, enough to show that "bc" was replaced
  // and "d" kept.
  EXPECT_EQ(BodyHtml(doc).substr(0, 48), "<p>a<i>Z</i><comment id=\"mark\"></comment>d</p><t");
  EXPECT_EQ(RangeMarked(doc, r), "<p>a<i>Z</i><comment/>||d</p><table><tbody><tr><td>x</td></tr></tbody></table>");
  // A pointer before the pasted place stays before it.
  auto before = PointerAt(doc, u"x", 0);
  // An empty range after "x" makes the paste a pure insertion.
  auto cell = Between(doc, PointerAt(doc, u"x", 1), PointerAt(doc, u"x", 1));
  cell->pasteHTML(CComBSTR(u"<b>y</b>"));
  EXPECT_EQ(Narrow(doc->elementById(u"c")->innerHtml()), "x<b>y</b>");
  EXPECT_EQ(Marked(doc, {before}).find("<td>|x<b>y</b></td>") != std::string::npos, true);
  // put_text writes literal text.
  auto t = Between(doc, PointerAt(doc, u"x", 0), PointerAt(doc, u"x", 1));
  t->put_text(CComBSTR(u"<&>"));
  // The markup characters come back escaped because they were stored as text, and only "x" was
  // replaced: the B pasted earlier stays.
  EXPECT_EQ(Narrow(doc->elementById(u"c")->innerHtml()), "&lt;&amp;&gt;<b>y</b>");
}

TEST(TxtRange, ParentElementAndMoveToElementText) {
  auto doc = Load(u"<body><p id=p>ab<b id=b>cd</b>ef</p></body>");
  auto r = BodyRange(doc);
  ASSERT_EQ(r->moveToElementText(doc->elementById(u"b")), S_OK);
  EXPECT_EQ(Text(r), "cd");
  CComPtr<IHTMLElement> parent;
  r->parentElement(&parent);
  EXPECT_EQ(GetText<IHTMLElement>(parent, &IHTMLElement::get_id), "b");
  r = Between(doc, PointerAt(doc, u"ab", 1), PointerAt(doc, u"cd", 1));
  r->parentElement(&parent);
  // The start is in P's own text and the end inside B, so P is the innermost element that holds
  // both.
  EXPECT_EQ(GetText<IHTMLElement>(parent, &IHTMLElement::get_id), "p");
}
