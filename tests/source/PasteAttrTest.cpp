// Styled ranges and their attributes: CSS declarations become rich-edit formats, read back
// from the control with EM_GETCHARFORMAT.
#include <thread>

#include "RichSViewFixture.h"
#include "foundation/Settings.h"
#include "source/PasteAttr.h"

namespace {

// The attributes one declaration makes.
CPasteAttr Declare(const char16_t* property, const char16_t* value) {
  CPasteAttr range;
  range.AddDeclaration(property, value);
  return range;
}

template <typename T>
T* Only(CPasteAttr& range) {
  // Null stands for a wrong number of attributes as well as for a wrong type, so one check against
  // null covers both. The attribute still belongs to `range` and must not be used after it.
  if (range.attrs.GetSize() != 1) return nullptr;
  return dynamic_cast<T*>(range.attrs[0].Get());
}

}  // namespace

TEST(PasteAttrDeclarationTest, FontWeightKeywordsAndNumbers) {
  struct Case {
    const char16_t* value;
    float weight;  // 0: no attribute
  } cases[] = {{u"bold", 600}, {u" BOLD ", 600}, {u"normal", 400}, {u"bolder", 800}, {u"lighter", 200},
               {u"450", 450},  {u"900", 900},   {u"heavy", 0},    {u"", 0},          {u"-3", 0}};
  // Blanks around the value and letter case are ignored, so " BOLD " gives 600. Unknown words, an
  // empty value and negative numbers make no attribute at all, rather than one with a default
  // weight.
  for (const Case& c : cases) {
    // Kept in a named variable because `attr` points into it.
    CPasteAttr range = Declare(u"font-weight", c.value);
    if (c.weight == 0) {
      EXPECT_EQ(range.attrs.GetSize(), 0) << "value '" << CString(c.value).GetLength() << "'";
      continue;
    }
    auto* attr = Only<CRichAttrFontWeight>(range);
    ASSERT_NE(attr, nullptr);
    EXPECT_FLOAT_EQ(attr->weight, c.weight);
  }
}

TEST(PasteAttrDeclarationTest, UnderlineWordsTypesAndColours) {
  struct Case {
    const char16_t* value;
    int underline, type;
    COLORREF colour;
  } cases[] = {{u"underline double red", 1, 3, RGB(255, 0, 0)},
               {u"none", 0, 1, 0},
               {u"NONE underline", 0, 1, 0},
               {u"line-through", 1, 1, 0},
               {u"overline wavy #00ff00", 1, 8, RGB(0, 255, 0)},
               {u"underline dotted rgb(0, 0, 255)", 1, 4, RGB(0, 0, 255)}};
  for (const Case& c : cases) {
    CPasteAttr range = Declare(u"text-decoration", c.value);
    auto* attr = Only<CRichAttrULine>(range);
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->underline, c.underline);
    EXPECT_EQ(attr->underlineType, c.type);
    EXPECT_EQ(attr->underlineColor, c.colour);
  }
}

TEST(PasteAttrDeclarationTest, PropertiesAreLowerCasedAndOthersIgnored) {
  // The blank behind the property name is trimmed too, so "COLOR " is found as color.
  CPasteAttr colour = Declare(u"COLOR ", u" red");
  auto* c = Only<CRichAttrColor>(colour);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->color, RGB(255, 0, 0));
  EXPECT_EQ(Declare(u"margin-left", u"10px").attrs.GetSize(), 0);
  // "oblique" does make an attribute, but one that sets italic to 0, which is different from an
  // ignored property.
  CPasteAttr italic = Declare(u"font-style", u"oblique");
  ASSERT_NE(Only<CRichAttrFontStyle>(italic), nullptr);
  EXPECT_EQ(Only<CRichAttrFontStyle>(italic)->italic, 0);
  CPasteAttr face = Declare(u"font-family", u" 'メイリオ' ");
  ASSERT_NE(Only<CRichAttrFontFamily>(face), nullptr);
  EXPECT_EQ(Only<CRichAttrFontFamily>(face)->faceName, CString(u"メイリオ"));
}

TEST(PasteAttrRangeTest, AddRangeTakesInclusiveEndsAndRefusesBadOnes) {
  CPasteAttrA text;
  // The inclusive end 9 is stored as the exclusive end 10. The reversed range and the one starting
  // at -1 are dropped without a trace, so one entry remains.
  text.AddRange(5, 9, u"tag", u"");
  text.AddRange(9, 5, u"tag", u"");
  text.AddRange(-1, 3, u"tag", u"");
  ASSERT_EQ(text.entries.GetSize(), 1);
  EXPECT_EQ(text.entries[0]->start, 5);
  EXPECT_EQ(text.entries[0]->end, 10);
}

TEST(PasteAttrRangeTest, TakeFromMovesRangesAndLeavesTheOtherEmpty) {
  CPasteAttrA from;
  from.AddWholeText(u"abc", u"P");
  from.baseOffset = 7;
  CPasteAttrA to;
  // An entry of its own, to show that TakeFrom replaces what the target held instead of appending
  // to it.
  to.AddEntry(0, 1, u"tag");
  to.TakeFrom(from);
  ASSERT_EQ(to.entries.GetSize(), 1);
  EXPECT_EQ(to.entries[0]->className, CString(u"cont"));
  EXPECT_EQ(to.text, CString(u"abc"));
  EXPECT_EQ(to.tagContext, CString(u"P"));
  EXPECT_EQ(to.baseOffset, 7);
  // The source keeps its slot but the pointer in it is null, so its entries must not be used after
  // the move.
  EXPECT_EQ(from.entries[0].Get(), nullptr);
}

using PasteAttrApplyTest = RichSViewTest;

TEST_F(PasteAttrApplyTest, AttributesSetTheirFormatsOnTheRangeOnly) {
  SetText(u"0123456789");
  // Lies outside the formatted text, so that Apply has to put the selection back if it moves it
  // for formatting.
  Select(8, 9);
  CPasteAttr range;
  range.start = 0;
  range.end = 10;
  for (auto [p, v] : {std::pair{u"color", u"#0000ff"}, {u"background-color", u"yellow"}, {u"font-size", u"12pt"},
                      {u"font-weight", u"bold"}, {u"font-style", u"italic"}, {u"text-decoration", u"underline double red"},
                      {u"font-family", u"Arial"}})
    range.AddDeclaration(p, v);
  // The base is 0 and the piece applied is [2, 5), so only that part of the range [0, 10) is
  // formatted.
  range.Apply(0, 2, 5, &view, 0);
  // The user's selection is where it was.
  EXPECT_EQ(Sel().cpMin, 8);
  EXPECT_EQ(Sel().cpMax, 9);
  const CHARFORMAT2 in = FormatAt(2, 5);
  EXPECT_EQ(in.crTextColor, RGB(0, 0, 255));
  EXPECT_EQ(in.crBackColor, RGB(255, 255, 0));
  // Heights are in twips, twenty to a point: 12pt is 240.
  EXPECT_EQ(in.yHeight, 240);
  EXPECT_TRUE(in.dwEffects & CFE_BOLD);
  EXPECT_TRUE(in.dwEffects & CFE_ITALIC);
  EXPECT_TRUE(in.dwEffects & CFE_UNDERLINE);
  EXPECT_EQ(in.bUnderlineType, 3);
  // The format holds the underline colour as an index in one byte, not as a COLORREF, so the
  // expected value is converted first.
  EXPECT_EQ(in.bUnderlineColor, UnderlineColorIndex(RGB(255, 0, 0)));
  EXPECT_EQ(CString(in.szFaceName), CString(u"Arial"));
  // These characters belong to the range but not to the applied piece, so they must keep their
  // format.
  const CHARFORMAT2 before = FormatAt(0, 2);
  EXPECT_NE(before.crTextColor, RGB(0, 0, 255));
  EXPECT_FALSE(before.dwEffects & CFE_BOLD);
}

TEST_F(PasteAttrApplyTest, RangesAreClippedToWhatIsApplied) {
  SetText(u"0123456789");
  CPasteAttrA text;
  text.AddEntry(2, 6, u"x");
  text.entries[0]->AddDeclaration(u"color", u"red");
  // [2, 6) applied over [0, 4) at base 3 formats [5, 7) only.
  text.ApplyAll(3, 0, 4, &view, 0);
  EXPECT_EQ(FormatAt(5, 7).crTextColor, RGB(255, 0, 0));
  // The characters directly before and behind the formatted piece catch a clipping that is off by
  // one on either side.
  EXPECT_NE(FormatAt(4, 5).crTextColor, RGB(255, 0, 0));
  EXPECT_NE(FormatAt(7, 8).crTextColor, RGB(255, 0, 0));
}

TEST_F(PasteAttrApplyTest, SizesAreTruncatedToWholePoints) {
  SetText(u"abc");
  struct Case {
    const char16_t* value;
    LONG twips;
  } cases[] = {{u"11pt", 220}, {u"10.5pt", 200}, {u"16px", 240}};
  for (const Case& c : cases) {
    CPasteAttr range;
    range.start = 0;
    range.end = 3;
    range.AddDeclaration(u"font-size", c.value);
    range.Apply(0, 0, 3, &view, 0);
    EXPECT_EQ(FormatAt(0, 3).yHeight, c.twips) << c.twips;
  }
  // A value without a number still makes the attribute, of 0 points.
  CPasteAttr none = Declare(u"font-size", u"abc");
  ASSERT_NE(Only<CRichAttrFontSize>(none), nullptr);
  EXPECT_EQ(Only<CRichAttrFontSize>(none)->points, 0.0f);
}

TEST_F(PasteAttrApplyTest, LongFaceNamesAreCutToTheFormatsField) {
  SetText(u"abc");
  CPasteAttr range;
  range.start = 0;
  range.end = 3;
  range.AddDeclaration(u"font-family", u"An Extraordinarily Long Font Family Name Beyond Limits");
  range.Apply(0, 0, 3, &view, 0);
  const CString face(FormatAt(0, 3).szFaceName);
  EXPECT_LE(face.GetLength(), LF_FACESIZE - 1);
  // The field has room for LF_FACESIZE (32) characters including the terminating zero, so 31 of
  // the name are left.
  EXPECT_EQ(face, CString(u"An Extraordinarily Long Font Fa"));
}

TEST_F(PasteAttrApplyTest, InsertAndApplyWritesAtTheWritePositionWithTheClassStyles) {
  SetText(u"");
  view.SetWritePos(0);
  CPasteAttrA text;
  text.text = u"<p>x</p>";
  text.AddEntry(1, 2, u"tag_name");
  text.AddEntry(3, 4, u"cont");
  // Works from the class names of the entries, so it comes after both have been added.
  text.BuildAllAttrs(u"");
  view.InsertStyledText(text);
  EXPECT_EQ(Text(), u"<p>x</p>");
  // The write position moves on by the eight characters inserted, and the selection goes with it.
  EXPECT_EQ(view.GetWritePos(), 8);
  EXPECT_EQ(Sel().cpMin, 8);
  // tag_name: " color:red; FONT-WEIGHT: 900"; cont: " color:blue; …; font-weight: 100".
  const CHARFORMAT2 name = FormatAt(1, 2);
  EXPECT_EQ(name.crTextColor, RGB(255, 0, 0));
  EXPECT_TRUE(name.dwEffects & CFE_BOLD);
  const CHARFORMAT2 content = FormatAt(3, 4);
  EXPECT_EQ(content.crTextColor, RGB(0, 0, 255));
  // Weight 100 does not switch bold on, while the 900 of tag_name does.
  EXPECT_FALSE(content.dwEffects & CFE_BOLD);
}

TEST_F(PasteAttrApplyTest, ATagsOwnStyleOverridesTheCategoryStyle) {
  A_settings& settings = GetSettings();
  settings.breaks.SetOptionStyle(u"P", u"cont", u"color:#00ff00");
  SetText(u"abc");
  CPasteAttrA inP;
  // The style was stored for "P" and is found for "p", so letter case of the tag does not matter.
  // The div below has no style of its own and gets the blue of the category.
  inP.AddWholeText(u"abc", u"p");
  inP.baseOffset = 0;
  view.ApplyStyledRanges(inP);
  EXPECT_EQ(FormatAt(0, 3).crTextColor, RGB(0, 255, 0));
  CPasteAttrA inDiv;
  inDiv.AddWholeText(u"abc", u"div");
  view.ApplyStyledRanges(inDiv);
  EXPECT_EQ(FormatAt(0, 3).crTextColor, RGB(0, 0, 255));
  // The settings are shared, so without this the green would carry over into later tests.
  settings.breaks.SetOptionStyle(u"P", u"cont", u"");
}

// Ranges of one display style share its parsed attributes: ranges the colouring thread built
// stay sound after that thread ends, and a style the user changes is read afresh.
TEST_F(PasteAttrApplyTest, SharedStyleAttributesOutliveTheirThreadAndFollowAChangedStyle) {
  A_settings& settings = GetSettings();
  SetText(u"abc");
  CPasteAttrA built;
  std::thread worker([&built] {
    CPasteAttrA local;
    local.AddWholeText(u"abc", u"p");
    // The ranges are moved out before `local` and the thread end, so `built` owns them by itself.
    built.TakeFrom(local);
  });
  // Must come before `built` is read: the join is what makes the worker's writes visible here.
  worker.join();
  view.ApplyStyledRanges(built);
  EXPECT_EQ(FormatAt(0, 3).crTextColor, RGB(0, 0, 255));
  struct Case {
    const char16_t* style;
    COLORREF colour;
  } cases[] = {{u"color:#00ff00", RGB(0, 255, 0)}, {u"color:#ff0000", RGB(255, 0, 0)}, {u"color:#00ff00", RGB(0, 255, 0)}};
  for (const Case& c : cases) {
    settings.breaks.SetOptionStyle(u"P", u"cont", c.style);
    // A new list in each round, since the changed style has to reach ranges made after the change.
    CPasteAttrA again;
    again.AddWholeText(u"abc", u"p");
    view.ApplyStyledRanges(again);
    EXPECT_EQ(FormatAt(0, 3).crTextColor, c.colour) << CString(c.style).GetLength();
  }
  settings.breaks.SetOptionStyle(u"P", u"cont", u"");
  // Applied a second time after several style changes: neither those nor the first use may have
  // spoilt its attributes.
  view.ApplyStyledRanges(built);
  EXPECT_EQ(FormatAt(0, 3).crTextColor, RGB(0, 0, 255));
}

TEST_F(PasteAttrApplyTest, BodyStyleBecomesTheDefaultFormat) {
  SetText(u"");
  CPasteAttr body;
  body.ApplyBodyDefault(&view);
  CHARFORMAT2 cf{};
  // The control tells the version of the structure by its size, so this has to be set before the
  // message is sent.
  cf.cbSize = sizeof cf;
  view.SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  EXPECT_EQ(CString(cf.szFaceName), CString(u"メイリオ"));
  // 11 points at twenty twips each. `body` holds no declarations, so the format comes from the
  // body style that ApplyBodyDefault looks up.
  EXPECT_EQ(cf.yHeight, 220);
}

TEST_F(PasteAttrApplyTest, RangesAfterLineBreaksLandOnTheirText) {
  SetText(u"");
  view.SetWritePos(0);
  CPasteAttrA text;
  // The control keeps each line break as a single CR. The "x" at offset 9 has two CRLF pairs
  // before it, each losing one character, and lands at 7; the lone LF is replaced and shifts
  // nothing.
  text.text = u"a\r\nb\nc\r\n<x>";
  // Added before the entry at 4, so the offsets must be converted correctly for entries that are
  // not in ascending order.
  text.AddEntry(9, 10, u"tag_name");  // the "x"
  text.AddEntry(4, 5, u"cont");       // the LF after "b"... and "c" follows
  text.entries[0]->AddDeclaration(u"color", u"red");
  view.InsertStyledText(text);
  EXPECT_EQ(Text(), u"a\rb\rc\r<x>");
  EXPECT_EQ(view.GetWritePos(), 9);
  EXPECT_EQ(view.GetRangeText(7, 8), CString(u"x"));
  EXPECT_EQ(FormatAt(7, 8).crTextColor, RGB(255, 0, 0));
  // The "<" just before the "x" would turn red if the shift were one character too large.
  EXPECT_NE(FormatAt(6, 7).crTextColor, RGB(255, 0, 0));
}
