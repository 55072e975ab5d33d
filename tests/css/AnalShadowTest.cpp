/*
 * Checks how a box-shadow list is split into shadows, each read as six fields, and how the list is
 * rebuilt after a change. A value is set first, then fields are read by shadow index, a
 * placeholder is put in one field, or inset is switched. Rebuilding writes the other shadows too,
 * so a field lost in parsing would be lost from the user's value.
 */
#include <gtest/gtest.h>

#include "css/AnalShadow.h"

namespace {

// index picks the shadow within the list, counted from 0.
struct ShadowCase {
  const char16_t* value;
  int index;
  const char16_t* fields[6];  // offset x, offset y, blur, spread, colour, inset
};

// Lengths fill offset x, offset y, blur and spread in the order met, wherever the colour or inset
// stands. Missing lengths become 0px and a fifth is dropped. Inset is reported in lower case,
// while the colour keeps its spelling. "none" gives 0px lengths, but an empty value leaves all six
// fields empty.
TEST(AnalShadow, ReadsEachShadowsLengthsColourAndInset) {
  const ShadowCase cases[] = {
      {u"2px 3px 4px red", 0, {u"2px", u"3px", u"4px", u"0px", u"red", u""}},
      {u"inset 0 0 5px #000, 1px 1px blue", 0, {u"0", u"0", u"5px", u"0px", u"#000", u"inset"}},
      {u"inset 0 0 5px #000, 1px 1px blue", 1, {u"1px", u"1px", u"0px", u"0px", u"blue", u""}},
      {u"1px 1px rgba(0,0,0,0.5)", 0, {u"1px", u"1px", u"0px", u"0px", u"rgba(0,0,0,0.5)", u""}},
      {u"none", 0, {u"0px", u"0px", u"0px", u"0px", u"", u""}},
      {u"", 0, {u"", u"", u"", u"", u"", u""}},
      {u"INSET 1px 1px red", 0, {u"1px", u"1px", u"0px", u"0px", u"red", u"inset"}},
      // From real style sheets: colour first, a spread, a no-break space between parts.
      {u"rgba(0, 0, 0, 0.2) 0px 3px 1px -2px", 0, {u"0px", u"3px", u"1px", u"-2px", u"rgba(0, 0, 0, 0.2)", u""}},
      {u"0 1px 3px rgba(0,0,0,.12), 0 1px 2px rgba(0,0,0,.24)", 1,
       {u"0", u"1px", u"2px", u"0px", u"rgba(0,0,0,.24)", u""}},
      {u"0\u00a04px 8px hsla(0, 0%, 0%, 0.3) inset", 0, {u"0", u"4px", u"8px", u"0px", u"hsla(0, 0%, 0%, 0.3)", u"inset"}},
      {u"1px 2px 3px 4px 5px navy", 0, {u"1px", u"2px", u"3px", u"4px", u"navy", u""}},
      // transparent is a colour although it has no colour value of its own.
      {u"1px 1px transparent", 0, {u"1px", u"1px", u"0px", u"0px", u"transparent", u""}},
      {u"TRANSPARENT 0 0 2px inset", 0, {u"0", u"0", u"2px", u"0px", u"TRANSPARENT", u"inset"}},
  };
  for (const ShadowCase& c : cases) {
    CAnalShadow shadows;
    shadows.SetValue(c.value);
    // The order must match that of the expected fields, since the two arrays are compared by
    // position.
    const CString got[6] = {shadows.GetOffsetX(c.index), shadows.GetOffsetY(c.index), shadows.GetBlur(c.index),
                            shadows.GetSpread(c.index),  shadows.GetColor(c.index),   shadows.GetInset(c.index)};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(got[f], c.fields[f]) << CString(c.value).ToUtf8() << " field " << f;
  }
}

// The count is one more than the number of separating commas, so an empty value counts as 1 and a
// trailing comma adds a shadow.
TEST(AnalShadow, CountsShadowsAtCommasOutsideColourFunctions) {
  const struct {
    const char16_t* value;
    int count;
  } cases[] = {{u"1px 1px rgba(0,0,0,0.5)", 1}, {u"1px red, 2px blue, 3px green", 3}, {u"", 1}, {u"1px red,", 2}};
  for (const auto& c : cases) {
    CAnalShadow shadows;
    shadows.SetValue(c.value);
    EXPECT_EQ(shadows.GetCount(), c.count) << CString(c.value).ToUtf8();
  }
}

// The placeholder call takes the field, from 0 for offset x to 4 for colour, and then the shadow.
// An empty inset still leaves its separating space, which together with the " , " between shadows
// makes two spaces before the comma.
TEST(AnalShadow, BuildsEveryShadowWithAllSixFields) {
  CAnalShadow shadows;
  shadows.SetValue(u"2px 3px 4px red");
  EXPECT_EQ(shadows.Build(), u"2px 3px 4px 0px red ");
  shadows.SetValue(u"1px 1px red, 2px 2px blue");
  EXPECT_EQ(shadows.BuildWithPlaceholder(4, 1), u"1px 1px 0px 0px red  , 2px 2px 0px 0px ~~wild~~ ");
  EXPECT_EQ(shadows.BuildWithPlaceholder(0, 0), u"~~wild~~ 1px 0px 0px red  , 2px 2px 0px 0px blue ");
}

// The placeholder goes into the returned text alone: the last Build still has the 1px offset and
// the red that the two earlier calls replaced.
TEST(AnalShadow, ATransparentColourSurvivesARebuildOfAnotherPart) {
  CAnalShadow shadows;
  shadows.SetValue(u"1px 2px Transparent, 3px 3px red");
  EXPECT_EQ(shadows.BuildWithPlaceholder(0, 0), u"~~wild~~ 2px 0px 0px Transparent  , 3px 3px 0px 0px red ");
  EXPECT_EQ(shadows.BuildWithPlaceholder(4, 1), u"1px 2px 0px 0px Transparent  , 3px 3px 0px 0px ~~wild~~ ");
  shadows.SetInset(0, TRUE);
  EXPECT_EQ(shadows.Build(), u"1px 2px 0px 0px Transparent inset , 3px 3px 0px 0px red ");
}

// With two shadows, 2 and -1 are out of range: setting inset there changes nothing, and reading a
// field gives an empty text.
TEST(AnalShadow, InsetIsSwitchedPerShadowAndBadIndexesAreHarmless) {
  CAnalShadow shadows;
  shadows.SetValue(u"1px 1px red, 2px 2px blue");
  shadows.SetInset(1, TRUE);
  shadows.SetInset(2, TRUE);
  shadows.SetInset(-1, TRUE);
  EXPECT_EQ(shadows.Build(), u"1px 1px 0px 0px red  , 2px 2px 0px 0px blue inset");
  EXPECT_EQ(shadows.GetColor(2), u"");
  EXPECT_EQ(shadows.GetOffsetX(-1), u"");
}

// Setting a value discards the earlier list instead of adding to it.
TEST(AnalShadow, ASecondValueReplacesTheFirst) {
  CAnalShadow shadows;
  shadows.SetValue(u"1px 1px red, 2px 2px blue");
  shadows.SetValue(u"3px 3px green");
  EXPECT_EQ(shadows.GetCount(), 1);
  EXPECT_EQ(shadows.GetColor(0), u"green");
}

}  // namespace
