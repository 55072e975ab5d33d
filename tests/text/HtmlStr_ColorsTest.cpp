/*
 * Checks how CHtmlStr reads colours from text, writes them back and finds them in CSS
 * declarations, and how its colour array is filled, sorted and searched. Two byte orders run
 * through the tests: COLORREF values hold red in the lowest byte, while ARGB and "#rrggbb" values
 * hold blue there. Named colours depend on a table kept in each CHtmlStr, so many tests call
 * EnsureColorNames first, and others show what happens without it. Collecting colours from
 * declarations also needs a registered CSS service, which the fixture supplies with a small
 * splitter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/CssTextTestUtil.h"
#include "text/ICssTextServices.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

// Stands in for the CSS toolkit's value split: top-level tokens separated by blanks, with
// brackets kept whole.
class BlankSplitter : public ICssTextServices {
 public:
  // depth counts open brackets, and a blank ends a token only at depth 0, so "rgb(1, 2, 3)" stays
  // one token. Runs of blanks add no empty tokens.
  void SplitValueTokens(LPCWSTR value, CStrArray& tokens) override {
    CString token;
    int depth = 0;
    for (const char16_t* p = value; *p; ++p) {
      if (*p == u'(') ++depth;
      if (*p == u')') --depth;
      if (*p == u' ' && depth == 0) {
        if (!token.IsEmpty()) tokens.AddStr(token.GetString());
        token.Empty();
      } else {
        token += *p;
      }
    }
    // The last token has no blank behind it, so it is added here.
    if (!token.IsEmpty()) tokens.AddStr(token.GetString());
  }
  // The remaining services are stubs that leave their output arrays untouched; the bracket parser
  // answers -1.
  void ParseDeclarations(LPCWSTR, CStrArray&, CStrArray&) override {}
  int ParseBracketsFrom(LPCWSTR, int) override { return -1; }
  void ListBracketRanges(LPCWSTR, CIntArray&, CIntArray&) override {}
  void ListRules(LPCWSTR, BOOL, CStrArray&) override {}
  void CollectComments(LPCWSTR, CStrArray&, CIntArray&) override {}
};

class ColorsTest : public ::testing::Test {
 protected:
  BlankSplitter m_splitter;
  // Declared after the splitter, so it is constructed later and destroyed earlier than the object
  // it points to.
  ScopedServiceOverride<ICssTextServices*> m_registered{g_cssTextServices, &m_splitter};
};

// color has the form 0x00BBGGRR: "#f80" is red FF, green 88, blue 00 and so reads as 0x000088FF.
struct ParseCase {
  const char16_t* text;
  COLORREF color;
  float alpha;
};

// Numbers are cut to their low 8 bits, not clamped: 256 gives 0 and -1 gives FF. Alpha is 1 for
// notations without one, but 0 when rgba or hsla omits it, and a value such as 5 is passed on as
// it is. Text that cannot be read gives colour 0, the same as black, so the result alone does not
// show failure.
const ParseCase kParseCases[] = {
    {u"#ABC", 0x00CCBBAA, 1},
    {u"#abc", 0x00CCBBAA, 1},
    {u"#aabbcc", 0x00CCBBAA, 1},
    {u"#f80", 0x000088FF, 1},
    {u"#abc def", 0x00CCBBAA, 1},  // a blank after three digits: read as three
    {u"#abcd", 0x00CCBBAA, 1},
    {u"#ab", 0, 1},
    {u"#", 0, 1},
    {u"#12zz56", 0x00000012, 1},  // a field that is not hexadecimal ends the reading
    {u"rgb(255, 128, 0)", 0x000080FF, 1},
    {u"rgb(256,0,0)", 0, 1},
    {u"rgb(-1,0,0)", 0x000000FF, 1},
    {u"RGB(1,2,3)", 0x00030201, 1},
    {u"rgb(1 ,2,3)", 0x00000001, 1},  // ',' must follow the number directly
    {u"rgb (1,2,3)", 0, 1},           // not a functional notation: looked up as a name
    {u"rgb(1,2,3", 0, 1},
    {u"rgb(10)", 0x0000000A, 1},  // too few numbers: the rest are 0
    {u"rgb(10,20)", 0x0000140A, 1},
    {u"rgb(1,%,3)", 0x00000001, 1},
    {u"rgb(2147483647,4294967297,99999999999999999999)", 0x00FF01FF, 1},  // low 32 bits, then 8
    {u"rgba(1,2,3,0.25)", 0x00030201, 0.25f},
    {u"rgba(1,2,3)", 0x00030201, 0},  // alpha not written: 0
    {u"rgba(1,2,3, .5e1)", 0x00030201, 5},
    {u"hsl(0,100%,50%)", 0x000000FF, 1},
    {u"HSL(120, 100%, 25%)", 0x00008000, 1},
    {u"hsl(0,100,50%)", 0, 1},  // the '%' is missing: lightness stays 0
    {u"hsla(240,100%,50%,0.5)", 0x00FF0000, 0.5f},
    {u"hsla(240,100%,50%)", 0x00FF0000, 0},
    {u"  Red  ", 0x000000FF, 1},
    {u"\u00a0red\u00a0", 0x000000FF, 1},
    {u"grey", 0x00808080, 1},
    {u"lightgray", 0x00D3D3D3, 1},
    {u"darkslategrey", 0x004F4F2F, 1},
    {u"darkseagreen", 0x008FBC8F, 1},
    {u"transparent", 0, 1},
    {u"", 0, 1},
};

TEST(Colors, ParseColorReadsEveryNotation) {
  for (const ParseCase& c : kParseCases) {
    CHtmlStr text(c.text);
    text.EnsureColorNames();
    // A value no case expects, so an alpha that is never written shows up.
    float alpha = -7;
    EXPECT_EQ(text.ParseColor(&alpha), c.color) << CString(c.text).ToUtf8();
    EXPECT_FLOAT_EQ(alpha, c.alpha) << CString(c.text).ToUtf8();
  }
}

// No result is compared: the calls only have to return for overflowing numbers, infinities, nan
// and broken brackets.
TEST(Colors, HostileNumbersGiveSomeColourWithoutFault) {
  const char16_t* texts[] = {u"rgba(1,2,3,1e999)", u"rgba(1,2,3,-1e999)", u"rgba(1,2,3,nan)",
                             u"hsla(2147483647,2147483647%,-2147483648%,1e38)",
                             u"hsl(-99999999999,0%,0%)", u")(", u"rgba(", u"#\u00a0\u00a0\u00a0"};
  for (const char16_t* t : texts) {
    CHtmlStr text(t);
    DWORD argb = 0;
    text.ParseColorArgb(argb);
    float alpha = 0;
    text.ParseColor(&alpha);
  }
}

// argb has the form 0xAARRGGBB, with red and blue the other way round from a COLORREF.
struct ArgbCase {
  const char16_t* text;
  DWORD argb;
};

// The top bytes agree with alpha * 255 + 0.5 cut toward zero, then to 8 bits: 0.5 gives 128 (80),
// 2 gives 510 (FE), and -1 gives -254 (02).
const ArgbCase kArgbCases[] = {
    {u"hsla(240,100%,50%,0.5)", 0x800000FF},
    {u"#f80", 0xFFFF8800},
    {u"rgb(1,2,3)", 0xFF010203},
    {u"hsl(0,100%,50%)", 0xFFFF0000},
    {u"navy", 0xFF000080},  // the names are built on demand
    {u"rgba(1,2,3,0)", 0x00010203},
    {u"rgba(1,2,3,2)", 0xFE010203},  // 510 kept to 8 bits
    {u"rgba(1,2,3,-1)", 0x02010203},
};

TEST(Colors, ParseColorArgbPutsAlphaInTheTopByte) {
  for (const ArgbCase& c : kArgbCases) {
    CHtmlStr text(c.text);
    DWORD argb = 0;
    text.ParseColorArgb(argb);
    EXPECT_EQ(argb, c.argb) << CString(c.text).ToUtf8();
  }
}

// With no table built, the first two calls answer 0 for "red", which looks like black. ToColorRef
// and LookupColorName resolve a name without any preparation by the caller.
TEST(Colors, NamesNeedTheTableExceptThroughToColorRef) {
  CHtmlStr text(u"red");
  EXPECT_EQ(text.ToColorRefNoNames(), 0u);
  EXPECT_EQ(text.ColorFromName(), 0u);
  EXPECT_EQ(text.ToColorRef(), 0x000000FFu);
  CHtmlStr other(u"Blue");
  EXPECT_EQ(other.LookupColorName(), 0x00FF0000u);
}

// 0x00FF8000 holds blue FF, green 80 and red 00, so the text forms list 0, 128, 255. White has no
// hue of its own; it is written with hue 240 and saturation 0%.
TEST(Colors, FormatsWriteEachNotation) {
  EXPECT_EQ(CHtmlStr::FormatHexColor(0x00FF8000), CString(u"#0080ff"));
  EXPECT_EQ(CHtmlStr::FormatRgbColor(0x00FF8000), CString(u"rgb(0,128,255)"));
  EXPECT_EQ(CHtmlStr::FormatRgbaColor(0x00FF8000), CString(u"rgba(0,128,255,1.0)"));
  EXPECT_EQ(CHtmlStr::FormatHslColor(0x000000FF), CString(u"hsl(0,100%,50%)"));
  EXPECT_EQ(CHtmlStr::FormatHslaColor(0x00FF0000), CString(u"hsla(240,100%,50%,1.0)"));
  EXPECT_EQ(CHtmlStr::FormatHslColor(0x00FFFFFF), CString(u"hsl(240,0%,100%)"));
}

// These colours have whole degrees and percentages, cyan for instance being hsl(180,100%,50%), so
// the written text loses nothing. Other colours may be rounded on the way.
TEST(Colors, HslWrittenAndReadBackKeepsThePrimaries) {
  for (COLORREF c : {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0x00FFFF00u, 0x00000000u}) {
    CHtmlStr text(CHtmlStr::FormatHslColor(c).GetString());
    EXPECT_EQ(text.ParseColor(), c) << text.GetText().ToUtf8();
  }
}

// The listed word may be found anywhere, but it counts only at index 0. In "hsl(1,2%,3%) rgb" the
// word rgb is found at 13, so the answer is FALSE.
TEST(Colors, ColourFunctionIsTheFirstListedWordAtTheStart) {
  EXPECT_FALSE(CHtmlStr::IsColorFunction(u"transparent rgb(1,2,3)"));
  EXPECT_TRUE(CHtmlStr::IsColorFunction(u"rgba(0,0,0,0)"));
  EXPECT_TRUE(CHtmlStr::IsColorFunction(u"HSLA(1,2%,3%,1)"));
  EXPECT_TRUE(CHtmlStr::IsColorFunction(u"rgb"));  // no bracket required
  // "rgb" comes before "hsl" in the list, so a later rgb hides the leading hsl.
  EXPECT_FALSE(CHtmlStr::IsColorFunction(u"hsl(1,2%,3%) rgb"));
  EXPECT_FALSE(CHtmlStr::IsColorFunction(u""));
}

// The names come from the object and the text from the argument. Blanks around the text are
// ignored and a lone "#" is enough, since the digits are not checked here.
TEST(Colors, ColourValueNeedsHashFunctionOrKnownName) {
  CHtmlStr names;
  names.EnsureColorNames();
  struct {
    const char16_t* text;
    BOOL expected;
  } cases[] = {{u" #fff ", TRUE},        {u"#", TRUE},       {u"Red", TRUE},
               {u"rgb(1,2,3)", TRUE},    {u"grey", TRUE},    {u"bold", FALSE},
               {u"1px", FALSE},          {u"", FALSE},       {u"  ", FALSE},
               {u"transparent", FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(names.IsColorValue(c.text), c.expected) << CString(c.text).ToUtf8();
  // This object has no name table, and IsColorValue does not build one, so even "red" is refused.
  CHtmlStr empty;
  EXPECT_FALSE(empty.IsColorValue(u"red"));
}

// Eight digits are cut to six and four to three; fewer than three give no code and leave the
// string empty.
TEST(Colors, HexCodeIsCutToThreeOrSixDigits) {
  struct {
    const char16_t* text;
    BOOL found;
    const char16_t* code;
  } cases[] = {{u"color: #abcdef12", TRUE, u"#abcdef"}, {u"#abcd", TRUE, u"#abc"},
               {u"x#abc;", TRUE, u"#abc"},              {u"#ab", FALSE, u""},
               {u"abc", FALSE, u""},                    {u"#ggg", FALSE, u""}};
  for (const auto& c : cases) {
    CHtmlStr text(c.text);
    CString code;
    EXPECT_EQ(text.GetHexColorCode(code), c.found) << CString(c.text).ToUtf8();
    EXPECT_EQ(code, CString(c.code));
  }
  // The result is the index of the first character that is no hexadecimal digit: G at 4, the start
  // itself when it is none, or the text length when digits run to the end.
  CHtmlStr digits(u"#12fG");
  EXPECT_EQ(digits.SkipHexDigits(1), 4);
  EXPECT_EQ(digits.SkipHexDigits(4), 4);
  CHtmlStr all(u"abc");
  EXPECT_EQ(all.SkipHexDigits(0), 3);
}

// "background:red;" takes 15 characters, so "color" starts at 15 and its colon is at 20. From 21
// only "blue" is left, which holds no property word.
TEST(Colors, PropertyWordsAreTriedInListOrder) {
  CHtmlStr text(u"background:red;color:blue");
  EXPECT_EQ(text.FindColorPropertyWord(0), 15);  // "color" is tried before "back"
  int colon = -1;
  EXPECT_EQ(text.FindColorPropertyColon(0, colon), 15);
  EXPECT_EQ(colon, 20);
  EXPECT_EQ(text.FindColorPropertyWord(21), -1);
  CHtmlStr noColon(u"color");
  EXPECT_EQ(noColon.FindColorPropertyColon(0, colon), -1);
}

// In the second case the url token is no colour and is skipped, the rgb value survives whole
// because the splitter respects brackets, and the second red is dropped as a duplicate. Colours
// keep the spelling of the text, as "Blue" shows.
TEST_F(ColorsTest, CollectColorValues) {
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> colors;
  };
  const Case cases[] = {
      // An earlier border is passed over.
      {u"border:1px solid red;color:#fff", {u"#fff"}},
      // Each colour once, in the order found.
      {u"color: red; background: url(a.png) rgb(1, 2, 3); border: 1px solid Blue; fill: red",
       {u"red", u"rgb(1, 2, 3)", u"Blue"}},
      // From the start, "color" is found first, in outline-color, so the background before it
      // is never looked at.
      {u"background: blue; outline-color: red", {u"red"}},
  };
  for (const Case& c : cases) {
    CHtmlStr text(c.text);
    text.EnsureColorNames();
    CStrArray colors;
    text.CollectColorValues(colors);
    EXPECT_EQ(csstext_test::V(colors), c.colors) << CString(c.text).ToUtf8();
  }
}

TEST(Colors, WithoutTheCssToolkitNoColourIsFound) {
  ScopedServiceOverride<ICssTextServices*> none(g_cssTextServices, nullptr);
  // Capturing has to begin before the first call that needs the service, or its message would be
  // missed.
  testing::internal::CaptureStderr();
  CHtmlStr text(u"color:red");
  // With the names in place, an empty result can only come from the absent service.
  text.EnsureColorNames();
  CString color;
  EXPECT_FALSE(text.FindColorInDeclarations(u"red", color));
  CStrArray colors;
  text.CollectColorValues(colors);
  EXPECT_EQ(colors.GetSize(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no CSS text services registered"), std::string::npos);
}

// Neighbours may be equal because some colours have two names, such as aqua and cyan; a lookup
// then gives the earlier one. FindColor takes 0xRRGGBB, so 0x00FFFF is aqua and not yellow.
TEST(Colors, NameTableIsSortedByValueWithTheEarlierNameFirst) {
  CHtmlStr text;
  text.BuildColorNames();
  const CHtmlStr::CColAr& colors = text.Colors();
  ASSERT_EQ(colors.GetSize(), 147);
  for (INT_PTR i = 1; i < colors.GetSize(); ++i) ASSERT_LE(colors[i - 1].value, colors[i].value);
  EXPECT_EQ(colors[colors.FindColor(0x00FFFF)].name, CString(u"aqua"));
  EXPECT_EQ(colors[colors.FindColor(0xFF00FF)].name, CString(u"fuchsia"));
  EXPECT_EQ(colors[colors.FindColor(0x808080)].name, CString(u"gray"));
  EXPECT_EQ(colors.FindColor(0x123456), -1);
  EXPECT_TRUE(colors.ContainsName(u"LightGrey"));
  EXPECT_FALSE(colors.ContainsName(u"rebeccapurple"));
  int index = 0;
  // This search compares stored COLORREF values instead: starting at 1 skips black, and 0x80 is
  // red 80, which is maroon. A bound above every colour sets both result and index to -1.
  EXPECT_EQ(colors.FindValueAtLeast(1, index), 0x00000080);
  EXPECT_EQ(colors[index].name, CString(u"maroon"));
  EXPECT_EQ(colors.FindValueAtLeast(0x01000000, index), -1);
  EXPECT_EQ(index, -1);
}

// Six steps for each of three channels give 6 * 6 * 6 = 216 colours. FillWebSafe varies blue
// fastest, so #000033 comes second; ordered by COLORREF, where red is the lowest byte, #330000
// does. No two values are equal, hence the strict comparison.
TEST(Colors, WebSafePaletteHas216ColoursAscending) {
  CHtmlStr::CColAr raw;
  raw.FillWebSafe();
  ASSERT_EQ(raw.GetSize(), 216);
  EXPECT_EQ(raw[0].name, CString(u"#000000"));
  EXPECT_EQ(raw[1].name, CString(u"#000033"));
  EXPECT_EQ(raw[1].value, 0x00330000u);
  EXPECT_EQ(raw[215].name, CString(u"#ffffff"));

  CHtmlStr text;
  text.MakeWebSafePalette();
  const CHtmlStr::CColAr& colors = text.Colors();
  ASSERT_EQ(colors.GetSize(), 216);
  EXPECT_EQ(colors[0].name, CString(u"#000000"));
  EXPECT_EQ(colors[1].name, CString(u"#330000"));
  EXPECT_EQ(colors[2].name, CString(u"#660000"));
  for (INT_PTR i = 1; i < colors.GetSize(); ++i) ASSERT_LT(colors[i - 1].value, colors[i].value);
  // The palette replaced the names: lookups search it now.
  EXPECT_FALSE(text.IsColorValue(u"red"));
  EXPECT_TRUE(text.Colors().ContainsName(u"#FF0000"));
}

// Sort(1) orders by name and character code, so capitals come before small letters.
TEST(Colors, SortByNameIsOrdinal) {
  CHtmlStr::CColAr colors;
  for (const char16_t* n : {u"b", u"B", u"a", u"A"}) {
    CHtmlStr::col_name e;
    e.name = n;
    colors.Add(e);
  }
  colors.Sort(1);
  EXPECT_EQ(colors[0].name, CString(u"A"));
  EXPECT_EQ(colors[1].name, CString(u"B"));
  EXPECT_EQ(colors[2].name, CString(u"a"));
  EXPECT_EQ(colors[3].name, CString(u"b"));
}

// A new entry goes behind those of equal value: x, then y x, then y x z, and finally y w x z.
TEST(Colors, InsertSortedKeepsEqualValuesInArrivalOrder) {
  CHtmlStr::CColAr colors;
  // Only the first element names std::pair; the list's element type is deduced from it, and the
  // plain braces then convert to it.
  for (auto [v, n] : {std::pair{5u, u"x"}, {1u, u"y"}, {5u, u"z"}, {3u, u"w"}}) {
    CHtmlStr::col_name e;
    e.value = v;
    e.name = n;
    colors.InsertSortedByValue(e);
  }
  EXPECT_EQ(colors[0].name, CString(u"y"));
  EXPECT_EQ(colors[1].name, CString(u"w"));
  EXPECT_EQ(colors[2].name, CString(u"x"));
  EXPECT_EQ(colors[3].name, CString(u"z"));
}

// Red 12 and blue 56 change places while green 34 stays. MatchesRgb expects its argument as
// 0xRRGGBB, so the original number matches and the swapped one does not.
TEST(Colors, SwapRedBlueTurnsRgbIntoColorRef) {
  CHtmlStr::col_name e;
  e.value = 0x00123456;
  CHtmlStr::SwapRedBlue(e);
  EXPECT_EQ(e.value, 0x00563412u);
  EXPECT_TRUE(e.MatchesRgb(0x123456));
  EXPECT_FALSE(e.MatchesRgb(0x563412));
}

// The array starts with 3 entries and ends with 4, one for each text, so old content is replaced
// and not appended to. An unknown name keeps its text but gets value 0.
TEST(Colors, FillColorsFromStringsParsesEachText) {
  CStrArray texts;
  for (const char16_t* t : {u"red", u"#00f", u"bogus", u"hsl(120,100%,25%)"}) texts.AddStr(t);
  CHtmlStr::CColAr colors;
  colors.SetSize(3);
  CHtmlStr::FillColorsFromStrings(texts, colors);
  ASSERT_EQ(colors.GetSize(), 4);
  EXPECT_EQ(colors[0].value, 0x000000FFu);
  EXPECT_EQ(colors[1].value, 0x00FF0000u);
  EXPECT_EQ(colors[2].value, 0u);
  EXPECT_EQ(colors[2].name, CString(u"bogus"));
  EXPECT_EQ(colors[3].value, 0x00008000u);
}

// The copy starts without a table but still resolves "red", because ToColorRef does not depend on
// one being there.
TEST(Colors, CopyLeavesTheColourArrayBehind) {
  CHtmlStr text(u"red");
  text.EnsureColorNames();
  CHtmlStr copy(text);
  EXPECT_EQ(copy.Colors().GetSize(), 0);
  EXPECT_EQ(copy.ToColorRef(), 0x000000FFu);
}

}  // namespace

namespace {

// Entries are judged by the passed object's name table, so its contents change the answer: without
// names, Navy at 2 is passed over and "#fff" at 4 is found. A negative start searches from 0, and
// a start at the size finds nothing.
TEST(Colors, StringListFindsTheFirstColourEntryFromAnIndex) {
  CHtmlStr names;
  names.EnsureColorNames();
  CStrArray words;
  for (const char16_t* w : {u"1px", u"solid", u"Navy", u"bold", u"#fff"}) words.AddStr(w);
  EXPECT_EQ(words.FindColorValue(names, 0), 2);
  EXPECT_EQ(words.FindColorValue(names, 3), 4);
  EXPECT_EQ(words.FindColorValue(names, 5), -1);
  EXPECT_EQ(words.FindColorValue(names, -4), 2);
  CHtmlStr noNames;
  EXPECT_EQ(words.FindColorValue(noNames, 0), 4);  // only the "#" entry without the names
}

}  // namespace
