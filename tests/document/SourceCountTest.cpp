// Positions cross between the design view and the source view as counts of visible
// characters. These tests walk every position of real pages and check the count
// against the serialised page itself, and the way back from a count to the position.
#include <gtest/gtest.h>

#include <vector>

#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/HtmlStr.h"

using namespace toolkittest;

namespace {

constexpr char16_t kMarker = 0xE000;  // a private-use character the serialiser writes as it stands

CMarkupPtr PointerAt(engine::Document* doc, LONG position) {
  CMarkupPtr p;
  p.Create(Doc(doc));
  p.MoveToMarkupPosition(position);
  return p;
}

CMarkupPtr BeforeBody(engine::Document* doc) {
  CMarkupPtr p;
  p.Create(Doc(doc));
  p.MoveBeforeBody();
  return p;
}

// Every markup position from just inside BODY to just before its end tag.
std::vector<LONG> BodyPositions(engine::Document* doc) {
  CMarkupPtr walker;
  walker.Create(Doc(doc));
  walker.MoveToBodyStart();
  CMarkupPtr end;
  end.Create(Doc(doc));
  end.MoveToBodyEnd();
  std::vector<LONG> positions{walker.GetMarkupPosition()};
  while (walker.IsLeftOf(end)) {
    if (walker.GetContextRight() == CONTEXT_TYPE_Text)
      walker.MoveRight(1);
    else
      walker->Right(TRUE, nullptr, nullptr, nullptr, nullptr);
    positions.push_back(walker.GetMarkupPosition());
  }
  return positions;
}

// The visible characters of BODY's outer HTML up to the position, found by writing a
// marker character there and reading the serialised page.
int SerialisedCountUpTo(engine::Document* doc, LONG position) {
  CMarkupPtr at = PointerAt(doc, position);
  CComPtr<IMarkupServices> services;
  GetMarkupServicesOf(services, Doc(doc));
  OLECHAR marker[2] = {kMarker, 0};
  EXPECT_EQ(services->InsertText(marker, 1, at.m_pointer), S_OK);
  CElementPtr body(doc->body());
  CString html;
  body.GetOuterHtml(html);
  const int index = html.Find(kMarker);
  CMarkupPtr after(at);
  after.MoveRight(1);  // the pointer stayed before the inserted marker
  services->Remove(at.m_pointer, after.m_pointer);
  if (index < 0) return -1;
  CHtmlStr prefix(html.Left(index).GetString());
  return prefix.CountVisibleChars();
}

bool HasVisibleChar(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] > 0x20 && text[i] != 0xA0) return true;
  return false;
}

class SourceCountRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(SourceCountRoundTrip, EveryPositionOfThePage) {
  auto doc = LoadFixture(GetParam());
  auto shadow = LoadFixture(GetParam());  // the copy that receives the markers
  const std::vector<LONG> positions = BodyPositions(doc);
  ASSERT_GT(positions.size(), 100u);

  CMarkupPtr counter = BeforeBody(doc);
  int count = 0;
  int exact = 0;
  for (LONG position : positions) {
    SCOPED_TRACE(::testing::Message() << GetParam() << " at markup position " << position);
    CMarkupPtr target = PointerAt(doc, position);
    unsigned blanks = 0;
    count = counter.CountCharsTo(target, blanks, count);
    ASSERT_EQ(counter.GetMarkupPosition(), position);
    // The same count from the start, and the count of the serialised page up to there.
    CMarkupPtr fresh = BeforeBody(doc);
    unsigned freshBlanks = 0;
    ASSERT_EQ(fresh.CountCharsTo(target, freshBlanks, 0), count);
    // Blanks are those the walk passed since the last visible character: take them from the start.
    blanks = freshBlanks;
    ASSERT_EQ(SerialisedCountUpTo(shadow, position), count);

    // Back from the count: MoveForwardChars, then the recorded blanks.
    CMarkupPtr back = BeforeBody(doc);
    ASSERT_EQ(back.MoveForwardChars(count), 0);
    back.CountSpacesAhead(static_cast<int>(blanks));
    CString left;
    target.GetTextLeft(left);
    const CString right = target.GetCharRight();
    const bool inText = target->Left(FALSE, nullptr, nullptr, nullptr, nullptr) == S_OK &&
                        HasVisibleChar(left) && (right.IsEmpty() || right[0] >= 0x20);
    if (inText) {
      ++exact;
      ASSERT_EQ(back.GetMarkupPosition(), position)
          << "left '" << U8(left) << "' right '" << U8(right) << "' count " << count << " blanks " << blanks;
    } else {
      // Between tags a count names several places; the way back reaches one of them. A count
      // that ends right after an element's end tag is taken to end inside that tag, so the
      // pointer stops before it.
      CMarkupPtr recount = BeforeBody(doc);
      unsigned ignored = 0;
      const int landed = recount.CountCharsTo(back, ignored, 0);
      if (landed != count) {
        ASSERT_TRUE(back.IsAtScopeEnd());
        ASSERT_EQ(landed + back.GetEndTagVisibleLengthOfScope(), count);
      }
    }
  }
  EXPECT_GT(exact, 50);
}

INSTANTIATE_TEST_SUITE_P(Pages, SourceCountRoundTrip,
                         ::testing::Values("article.html", "schedule.html", "contact.html"));

// Counting every character (the source offsets of the page) goes from each position to its
// count and back to the same position, also through the offset in the whole source text.
// The pages have no line breaks (text runs count theirs while an element passed as a whole
// is measured without them) and no entity in a start tag (the place of a count inside an
// element is found in its outer HTML, where the entity takes its full length).
TEST(SourceCount, EveryPositionByAllCharacters) {
  const char16_t* pages[] = {
      u"<body><p class=\"a b\" title=\"x y\">a&amp;b <b>c</b></p><br><div>d<i>e</i><img src=x.png>f</div></body>",
      u"<body><table><tr><td>1</td><td><!--n--> 2&lt;3</td></tr></table><ul><li>x<li>y</ul></body>",
  };
  for (const char16_t* page : pages) {
    auto doc = LoadHtml(page);
    const CMarkupPtr origin = BeforeBody(doc);
    const int before = origin.GetHeadLength() + origin.GetHtmlStartTagLength();
    int previous = -1;
    for (LONG position : BodyPositions(doc)) {
      SCOPED_TRACE(::testing::Message() << U8(CString(page)) << " at markup position " << position);
      CMarkupPtr target = PointerAt(doc, position);
      CMarkupPtr counter = BeforeBody(doc);
      const int count = counter.CountAllCharsTo(target, 0);
      ASSERT_EQ(counter.GetMarkupPosition(), position);
      ASSERT_GT(count, previous);  // every step of the walk passes a character or a tag
      previous = count;
      CMarkupPtr back = BeforeBody(doc);
      ASSERT_EQ(back.MoveForwardAllChars(count), 0);
      ASSERT_EQ(back.GetMarkupPosition(), position);
      CMarkupPtr offset = BeforeBody(doc);
      offset.MoveToSourceOffset(before + count);
      ASSERT_EQ(offset.GetMarkupPosition(), position);
    }
  }
}

TEST(SourceCount, ElementCostsTable) {
  auto doc = LoadHtml(u"<body><p id=p>a <br>b&amp;c<span class=\"x y\" id=s>d</span></p></body>");
  CMarkupPtr p;
  p.Create(Doc(doc));
  p->MoveAdjacentToElement(ById(doc, u"p").m_element, ELEM_ADJ_AfterBegin);
  p.MoveRight(2);  // after "a "
  EXPECT_EQ(p.GetContextRight(), CONTEXT_TYPE_NoScope);
  EXPECT_EQ(p.GetVisibleLengthRight(), 4);  // <br>
  p.SkipElementRight();
  EXPECT_EQ(p.CountNonBlankRight(), 3);  // "b&c": the entity counts one
  p.MoveRight(3);
  // <span class="x y" id="s"> without its blanks, as the source shows it.
  EXPECT_EQ(p.GetStartTagVisibleLengthRight(), 22);
  CString outer;
  ById(doc, u"s").GetOuterHtml(outer);
  EXPECT_EQ(p.GetVisibleLengthRight(), outer.GetLength() - 3);  // three blanks
  EXPECT_EQ(GetEndTagLengthOf(ById(doc, u"s").m_element), 7);
}

TEST(SourceCount, CountingFromBodyStartWithBlanks) {
  auto doc = LoadHtml(u"<body><p id=p>a  b</p></body>");
  CMarkupPtr start;
  start.Create(Doc(doc));
  start.MoveToBodyStart();
  struct Row {
    int chars;  // characters of the text passed
    int count;
    unsigned blanks;
  } rows[] = {{0, 9, 0}, {1, 10, 0}, {2, 10, 1}, {3, 10, 2}, {4, 11, 0}};  // <pid="p"> costs 9
  for (const Row& row : rows) {
    CMarkupPtr target;
    target.Create(Doc(doc));
    target->MoveAdjacentToElement(ById(doc, u"p").m_element, ELEM_ADJ_AfterBegin);
    target.MoveRight(row.chars);
    CMarkupPtr walker(start);
    unsigned blanks = 99;
    EXPECT_EQ(walker.CountCharsTo(target, blanks, 0), row.count) << row.chars;
    EXPECT_EQ(blanks, row.blanks) << row.chars;
  }
  // A target at or before the start gives the start value and does not move.
  CMarkupPtr walker(start);
  unsigned blanks = 0;
  EXPECT_EQ(walker.CountCharsTo(start, blanks, 7), 7);
  EXPECT_EQ(walker.GetMarkupPosition(), start.GetMarkupPosition());
}

TEST(SourceCount, MoveForwardCharsEdgeCases) {
  auto doc = LoadHtml(u"<body><p id=p>ab<br>cd</p><div id=d>x</div></body>");
  CMarkupPtr start;
  start.Create(Doc(doc));
  start.MoveToBodyStart();
  CElementPtr p = ById(doc, u"p");
  // MoveForwardChars(0) does not move.
  CMarkupPtr zero(start);
  EXPECT_EQ(zero.MoveForwardChars(0), 0);
  EXPECT_EQ(zero.GetMarkupPosition(), start.GetMarkupPosition());
  // A count that ends inside the start tag lands right after it.
  CMarkupPtr inTag(start);
  EXPECT_EQ(inTag.MoveForwardChars(2), 0);
  EXPECT_EQ(inTag.IsAtScopeBegin(), TRUE);
  // Within the 4 characters of the BR the pointer stays before it.
  CMarkupPtr beforeBr(start);
  EXPECT_EQ(beforeBr.MoveForwardChars(9 + 2 + 2), 0);  // <pid="p"> + ab + 2 of <br>
  EXPECT_EQ(beforeBr.GetContextRight(), CONTEXT_TYPE_NoScope);
  // The count of the whole P ends before its end tag.
  CMarkupPtr atEnd(start);
  EXPECT_EQ(atEnd.MoveForwardChars(9 + 2 + 4 + 2 + 4), 0);
  EXPECT_EQ(atEnd.IsAtScopeEnd(), TRUE);
  // Past the end of the document.
  CMarkupPtr tooFar(start);
  EXPECT_EQ(tooFar.MoveForwardChars(100000), -1);
}

TEST(SourceCount, AdvanceToNextElementWalksElementStarts) {
  auto doc = LoadHtml(u"<body><p>ab</p> <i>c</i></body>");
  CMarkupPtr walker;
  walker.Create(Doc(doc));
  walker.MoveToBodyStart();
  int count = 0;
  std::vector<int> counts;
  while (walker.AdvanceToNextElement(count) == 0) counts.push_back(count);
  // The second walk goes on through the end tags of BODY and HTML to the document's end.
  EXPECT_EQ(counts, (std::vector<int>{3 + 2 + 4, 9 + 3 + 1 + 4 + 7 + 7}));
  EXPECT_EQ(walker.AdvanceToNextElement(count), 1);
}

}  // namespace
