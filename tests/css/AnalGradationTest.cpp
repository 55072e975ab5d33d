/*
 * Checks how CSS linear and radial gradient values are taken apart into a direction or shape, size
 * and position, plus a list of colour stops, and how those parts are read back. Most tests run a
 * table of values, giving each row a new CAnalGradation, setting the value and comparing the
 * getters with the row. Others read stops as an ARGB colour with a whole percent, or as one text.
 * Pixel positions become percentages only through an element, whose box gives the length of the
 * gradient line.
 */
#include <gtest/gtest.h>

#include "css/AnalGradation.h"
#include "tests/text/FakePageElements.h"

namespace {

// Both texts are compared as written in the value, without conversion; position is empty when the
// stop gives none.
struct StopText {
  const char16_t* color;
  const char16_t* position;
};

// The code is 1 to 8 for a named side or corner and 1000 plus the degrees for an angle, so 45deg
// gives 1045 and 0.25turn gives 1090.
struct LinearCase {
  const char16_t* value;
  const char16_t* direction;
  int code;
  std::vector<StopText> stops;
};

// The count is asserted first because the loop indexes the expected list by the parsed count. A
// failed ASSERT leaves just this helper, so the calling test still goes on to its next row.
void ExpectStops(const CAnalGradation& g, const std::vector<StopText>& stops, const char16_t* value) {
  ASSERT_EQ(g.GetStopCount(), static_cast<int>(stops.size())) << CString(value).ToUtf8();
  for (int i = 0; i < g.GetStopCount(); ++i) {
    EXPECT_EQ(g.StopAt(i).color.GetText(), stops[i].color) << CString(value).ToUtf8() << " stop " << i;
    EXPECT_EQ(g.StopAt(i).position.GetText(), stops[i].position) << CString(value).ToUtf8() << " stop " << i;
  }
}

TEST(AnalGradation, LinearValuesGiveDirectionCodeAndStops) {
  // The fallback pair stands in when fewer than two usable stops are found: "red 10%" alone gives
  // black and white, not red. Unusable stops are dropped one by one, so "red 10% 20%, nonsense 5%,
  // lime, navy" loses its first two and keeps lime and navy.
  const std::vector<StopText> defaults = {{u"black", u"0%"}, {u"white", u"100%"}};
  const LinearCase cases[] = {
      {u"none", u"to bottom", 5, defaults},
      {u"", u"to bottom", 5, defaults},
      {u"linear-gradient()", u"to bottom", 5, defaults},
      {u"linear-gradient(to top right, red 10%, blue 90%)", u"to top right", 2, {{u"red", u"10%"}, {u"blue", u"90%"}}},
      {u"linear-gradient(45deg, red, blue)", u"45deg", 1045, {{u"red", u""}, {u"blue", u""}}},
      {u"linear-gradient(red 10%)", u"to bottom", 5, defaults},
      {u"linear-gradient(red 10% 20%, nonsense 5%, lime, navy)", u"to bottom", 5, {{u"lime", u""}, {u"navy", u""}}},
      // The function name is found in any case and at the end of longer names.
      {u"Linear-Gradient(to left, red, blue)", u"to left", 7, {{u"red", u""}, {u"blue", u""}}},
      {u"repeating-linear-gradient(to bottom left, #f00 0, #00f 20px)", u"to bottom left", 6,
       {{u"#f00", u"0"}, {u"#00f", u"20px"}}},
      {u"-webkit-linear-gradient(top, #fff, #eee)", u"to bottom", 5, {{u"#fff", u""}, {u"#eee", u""}}},
      // From real style sheets.
      {u"linear-gradient(180deg, rgba(255,255,255,.15), rgba(255,255,255,0))", u"180deg", 1180,
       {{u"rgba(255,255,255,.15)", u""}, {u"rgba(255,255,255,0)", u""}}},
      {u"linear-gradient(to right, #1e5799 0%, #2989d8 50%, #207cca 51%, #7db9e8 100%)", u"to right", 3,
       {{u"#1e5799", u"0%"}, {u"#2989d8", u"50%"}, {u"#207cca", u"51%"}, {u"#7db9e8", u"100%"}}},
      {u"linear-gradient(0.25turn, red, blue)", u"0.25turn", 1090, {{u"red", u""}, {u"blue", u""}}},
      // Layers after the gradient do not leak into its stops.
      {u"linear-gradient(red, blue), url(x.png)", u"to bottom", 5, {{u"red", u""}, {u"blue", u""}}},
  };
  for (const LinearCase& c : cases) {
    // A new object for each row, so that no direction or stop can carry over from the row before.
    CAnalGradation g;
    g.SetLinearValue(c.value);
    EXPECT_EQ(g.GetDirection(), c.direction) << CString(c.value).ToUtf8();
    EXPECT_EQ(g.GetDirectionCode(), c.code) << CString(c.value).ToUtf8();
    ExpectStops(g, c.stops, c.value);
  }
}

// sizePair and positionPair tell whether the text holds two values. The first is compared as a
// count of 2 or 1, the second directly with HasPositionPair().
struct RadialCase {
  const char16_t* value;
  const char16_t* shape;
  const char16_t* size;
  int sizePair;
  const char16_t* position;
  int positionPair;
  std::vector<StopText> stops;
};

// Parts that are left out get defaults: ellipse, farthest-corner and "at center". The default
// position carries the word "at", while a position read from the value does not, as in "left". A
// third position value is dropped, so "10px 20px 30px" reads as "10px 20px", and a no-break space
// separates parts like a plain one.
TEST(AnalGradation, RadialValuesGiveShapeSizePositionAndStops) {
  const std::vector<StopText> redBlue = {{u"red", u""}, {u"blue", u""}};
  const std::vector<StopText> defaults = {{u"black", u"0%"}, {u"white", u"100%"}};
  const RadialCase cases[] = {
      {u"radial-gradient(circle at 30% 40%, red, blue)", u"circle", u"farthest-corner", 0, u"30% 40%", 1, redBlue},
      {u"radial-gradient(circle, red, blue)", u"circle", u"farthest-corner", 0, u"at center", 0, redBlue},
      {u"radial-gradient(ellipse 20px 30px, red, blue)", u"ellipse", u"20px 30px", 1, u"at center", 0, redBlue},
      // A first argument that is a colour is a stop, not a size.
      {u"radial-gradient(red, blue)", u"ellipse", u"farthest-corner", 0, u"at center", 0, redBlue},
      {u"radial-gradient(#fff 10%, blue)", u"ellipse", u"farthest-corner", 0, u"at center", 0,
       {{u"#fff", u"10%"}, {u"blue", u""}}},
      {u"RADIAL-GRADIENT(closest-side at left, red, blue)", u"ellipse", u"closest-side", 0, u"left", 0, redBlue},
      {u"radial-gradient(CIRCLE\u00a050% at 10px 20px 30px, red, blue)", u"circle", u"50%", 0, u"10px 20px", 1, redBlue},
      {u"none", u"ellipse", u"farthest-corner", 0, u"at center", 0, defaults},
      // From real style sheets.
      {u"radial-gradient(farthest-side at 50% 0, rgba(0,0,0,.3), rgba(0,0,0,0))", u"ellipse", u"farthest-side", 0,
       u"50% 0", 1, {{u"rgba(0,0,0,.3)", u""}, {u"rgba(0,0,0,0)", u""}}},
  };
  for (const RadialCase& c : cases) {
    CAnalGradation g;
    g.SetRadialValue(c.value);
    EXPECT_EQ(g.GetShape(), c.shape) << CString(c.value).ToUtf8();
    EXPECT_EQ(g.GetSize(), c.size) << CString(c.value).ToUtf8();
    EXPECT_EQ(g.GetSizeValueCount(), c.sizePair ? 2 : 1) << CString(c.value).ToUtf8();
    EXPECT_EQ(g.GetPosition(), c.position) << CString(c.value).ToUtf8();
    EXPECT_EQ(g.HasPositionPair(), c.positionPair) << CString(c.value).ToUtf8();
    ExpectStops(g, c.stops, c.value);
  }
}

// The default size counts as a keyword, so a value with stops alone answers like closest-corner.
// "40px" is neither keyword nor percentage, and "50% 20%" is a percentage with two values.
TEST(AnalGradation, SizeAnswersChooseThePanelsSizeEditor) {
  const struct {
    const char16_t* value;
    BOOL keyword;
    BOOL percent;
    int count;
  } cases[] = {
      {u"radial-gradient(closest-corner, red, blue)", TRUE, FALSE, 1},
      {u"radial-gradient(circle 40px, red, blue)", FALSE, FALSE, 1},
      {u"radial-gradient(ellipse 50% 20%, red, blue)", FALSE, TRUE, 2},
      {u"radial-gradient(red, blue)", TRUE, FALSE, 1},
  };
  for (const auto& c : cases) {
    CAnalGradation g;
    g.SetRadialValue(c.value);
    EXPECT_EQ(g.IsSizeKeyword(), c.keyword) << CString(c.value).ToUtf8();
    EXPECT_EQ(g.HasPercentValue(), c.percent) << CString(c.value).ToUtf8();
    EXPECT_EQ(g.GetSizeValueCount(), c.count) << CString(c.value).ToUtf8();
  }
}

// Codes run clockwise from 1 at the top to 8 at the top left, and the order of the two words does
// not matter. When opposite sides are named, left wins over right (7) and top over bottom (1).
// Angles are cut to whole degrees before 1000 is added: 3.14159rad is 179.9998 degrees and gives
// 1179, 100grad is 90 degrees and gives 1090, and -90deg gives 910.
TEST(AnalGradation, DirectionCodesFollowTheSidesNamed) {
  const struct {
    const char16_t* direction;
    int code;
  } cases[] = {{u"to top", 1},         {u"to right top", 2}, {u"to right", 3},      {u"to bottom right", 4},
               {u"to bottom", 5},      {u"to left bottom", 6}, {u"to left", 7},     {u"to top left", 8},
               {u"to left right", 7},  {u"to top bottom", 1}, {u"-90deg", 910},     {u"3.14159rad", 1179},
               {u"100grad", 1090}};
  for (const auto& c : cases) {
    CAnalGradation g;
    // The direction is wrapped in a complete gradient with two valid stops, because SetLinearValue
    // takes the whole property value.
    g.SetLinearValue((CString(u"linear-gradient(") + c.direction + u", red, blue)").GetString());
    EXPECT_EQ(g.GetDirectionCode(), c.code) << CString(c.direction).ToUtf8();
  }
}

TEST(AnalGradation, StopColoursAndPercentPositions) {
  CAnalGradation g;
  g.SetLinearValue(u"linear-gradient(to right, rgba(255, 0, 0, 0.5) 10%, #0000ff 90.7%, lime)");
  DWORD color = 0;
  int percent = -1;
  g.GetStop(0, color, percent);
  // Alpha is in the top byte, followed by red, green and blue: 0.5 of 255 is 127.5, rounded up to
  // 0x80.
  EXPECT_EQ(color, 0x80FF0000u);
  EXPECT_EQ(percent, 10);
  g.GetStop(1, color, percent);
  EXPECT_EQ(color, 0xFF0000FFu);
  // The fraction is cut, not rounded: 90.7% reads as 90.
  EXPECT_EQ(percent, 90);
  g.GetStop(2, color, percent);
  EXPECT_EQ(color, 0xFF00FF00u);
  EXPECT_EQ(percent, 0);  // no element: no line length

  // Index 3 is one past the last of the three stops. GetStop then leaves both arguments as they
  // were, so a caller has to give them values beforehand.
  color = 7;
  percent = 7;
  g.GetStop(3, color, percent);
  EXPECT_EQ(color, 7u);
  EXPECT_EQ(percent, 7);
}

// A pixel position is divided by the line length: 50px of 200 is 25 percent and 150px is 75, while
// on the vertical line of 100 the same 50px is 50 percent. The element is set once and stays in
// use for the values set after it.
TEST(AnalGradation, PixelStopsAreTakenAlongTheElementsGradientLine) {
  FakePageElementServices services;
  FakeElement parent, element;
  element.parent = &parent;
  element.offset = RECT{10, 20, 210, 120};  // 200 across, 100 down

  CAnalGradation g;
  g.SetElement(&element);
  g.SetLinearValue(u"linear-gradient(to right, red 50px, blue 150px)");
  EXPECT_FLOAT_EQ(g.GetLineLength(), 200);
  DWORD color = 0;
  int percent = -1;
  g.GetStop(0, color, percent);
  EXPECT_EQ(percent, 25);
  g.GetStop(1, color, percent);
  EXPECT_EQ(percent, 75);

  g.SetLinearValue(u"linear-gradient(to bottom, red 50px, blue)");
  EXPECT_FLOAT_EQ(g.GetLineLength(), 100);
  g.GetStop(0, color, percent);
  EXPECT_EQ(percent, 50);

  g.SetLinearValue(u"linear-gradient(to top left, red, blue)");
  EXPECT_NEAR(g.GetLineLength(), 223.607f, 0.01f);
  // For an angle the length is width times its sine plus height times its cosine: 200 * 0.5 + 100
  // * 0.866 is about 186.6.
  g.SetLinearValue(u"linear-gradient(30deg, red, blue)");
  EXPECT_NEAR(g.GetLineLength(), 200 * 0.5f + 100 * 0.8660254f, 0.01f);
}

// transparent has no COLORREF of its own, but it is a colour stop: losing it would make the
// panel write the default black-to-white gradient over the user's value.
TEST(AnalGradation, TransparentIsAStopKeptAsWritten) {
  // A radial value has no direction, so its stops text begins with the comma that precedes the
  // first stop.
  const struct {
    const char16_t* value;
    bool radial;
    const char16_t* stopsText;
  } cases[] = {
      {u"linear-gradient(transparent, black)", false, u"to bottom,transparent ,black "},
      {u"linear-gradient(to right, Transparent 10%, red 90%)", false, u"to right,Transparent 10%,red 90%"},
      {u"linear-gradient(45deg, red, TRANSPARENT)", false, u"45deg,red ,TRANSPARENT "},
      // A first argument that is transparent is a stop, not a radial size.
      {u"radial-gradient(transparent, blue)", true, u",transparent ,blue "},
      {u"radial-gradient(circle, transparent 20%, blue)", true, u",transparent 20%,blue "},
  };
  for (const auto& c : cases) {
    CAnalGradation g;
    if (c.radial) {
      g.SetRadialValue(c.value);
      // The size keeps its default, which shows that transparent was not taken for a size.
      EXPECT_EQ(g.GetSize(), u"farthest-corner") << CString(c.value).ToUtf8();
    } else {
      g.SetLinearValue(c.value);
    }
    CString text;
    g.BuildStopsText(text);
    EXPECT_EQ(text, c.stopsText) << CString(c.value).ToUtf8();
  }

  // Read back for the colour rail: transparent is black with no alpha, not opaque black.
  CAnalGradation g;
  g.SetLinearValue(u"linear-gradient(to right, transparent 10%, black 90%)");
  // The starting value must not be 0, since 0 is the expected colour and an untouched argument
  // would otherwise pass.
  DWORD color = 7;
  int percent = -1;
  g.GetStop(0, color, percent);
  EXPECT_EQ(color, 0x00000000u);
  EXPECT_EQ(percent, 10);
  g.GetStop(1, color, percent);
  EXPECT_EQ(color, 0xFF000000u);
  EXPECT_EQ(percent, 90);
}

// Each stop is a comma, the colour, a space and the position. The space is written even without a
// position, hence the one after blue.
TEST(AnalGradation, StopsTextListsDirectionThenStops) {
  CAnalGradation g;
  g.SetLinearValue(u"linear-gradient(to left, red 1%, blue)");
  CString text;
  g.BuildStopsText(text);
  EXPECT_EQ(text, u"to left,red 1%,blue ");
}

}  // namespace
