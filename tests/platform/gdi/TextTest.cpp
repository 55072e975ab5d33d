/*
 * Checks the GDI text calls of the platform layer: font creation, metrics, extents, glyph
 * outlines, and drawing through TextOutW, ExtTextOutW and DrawTextW. The usual path is to make a
 * canvas, select a font into its device context, call the function under test, then compare its
 * result with other measuring calls or with pixels read back from the canvas. Expected sizes come
 * mostly from the metrics and extents reported by the same context rather than from fixed numbers,
 * so the tests also hold the measuring and drawing calls to each other. A font selected into a
 * context has to be taken out again before its handle is deleted, which fixes the order of
 * declarations and clean-up in the tests.
 */
#include <pango/pango.h>

#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/base/Utf.h"
#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiFont.h"

namespace {

// A negative height asks for a character height and a positive one for a cell height. The caller
// owns the handle and must delete it, directly or by giving it to a Font.
HFONT MakeFont(const char16_t* face, int height, int weight = 0) {
  return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_OUTLINE_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, VARIABLE_PITCH, face);
}

// Goes from the handle to the font object through the handle table, so that a test can reach
// pango, which the GDI calls do not expose.
std::shared_ptr<CGdiFont> FontObject(HFONT font) {
  return CGdiHandleTable::Get().FindAs<CGdiFont>(font, GdiKind::Font);
}

// The family pango actually draws `text` with, and how many glyphs it found no face for.
struct Shaped {
  // Stays empty when the text yields no run, so a check for a family prefix then fails.
  std::string family;
  int unknown = -1;
};

// Lays the text out with the font's own pango layout and reports what was chosen. The unknown
// count covers the whole layout, but the family is that of the first run of the first line only.
Shaped Shape(HFONT font, const std::u16string& text) {
  PangoLayout* layout = FontObject(font)->CreateLayout(Utf16ToUtf8(text), false);
  Shaped shaped;
  shaped.unknown = pango_layout_get_unknown_glyphs_count(layout);
  // The line belongs to the layout, so it must not be used after the unref below.
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  auto* run = line && line->runs ? static_cast<PangoLayoutRun*>(line->runs->data) : nullptr;
  if (run) {
    PangoFontDescription* desc = pango_font_describe(run->item->analysis.font);
    // The family string belongs to the description. Assigning it to a std::string copies it before
    // the description is freed.
    shaped.family = pango_font_description_get_family(desc);
    pango_font_description_free(desc);
  }
  g_object_unref(layout);
  return shaped;
}

// Keeps a font selected in a context for one scope and owns its handle. Declare it after the
// canvas: locals are destroyed in reverse order, so the context still exists when the destructor
// restores the old font.
class Font {
 public:
  Font(HDC dc, HFONT font) : m_dc(dc), m_font(font), m_old(SelectObject(dc, font)) {}
  ~Font() {
    // Restoring comes first, because a GDI object should not be deleted while a context has it
    // selected.
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
  }
  HFONT handle() const { return m_font; }

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
};

// Starts from -1 so that a failed call cannot pass for a measured size. It uses EXPECT, since
// ASSERT works only in functions returning void.
SIZE Extent(HDC dc, const std::u16string& text) {
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size));
  return size;
}

// Tries Japanese and Latin spellings of the face names. Each must resolve to a family with real
// glyphs for the text and keep the pitch the name promises.
TEST(GdiText, JapaneseFaceNamesDrawRealJapaneseGlyphs) {
  struct Case {
    const char16_t* face;
    bool fixedPitch;
  } cases[] = {
      {u"ＭＳ ゴシック", true}, {u"MS Gothic", true},  {u"ＭＳ Ｐゴシック", false},
      {u"メイリオ", false},     {u"Meiryo", false},    {u"Meiryo UI", false},
  };
  const std::u16string text = u"日本語の表示テスト、ＨＴＭＬ分析・編集";
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.face));
    SurfaceCanvas canvas(400, 40);
    // At one em each, the 19 characters take 19 * 20 = 380 pixels. Starting at x 4 they end at
    // 384, inside the 400-pixel canvas.
    Font font(canvas.dc, MakeFont(c.face, -20));
    const Shaped shaped = Shape(font.handle(), text);
    EXPECT_EQ(shaped.unknown, 0);
    // rfind with position 0 can match only at the start, so a result of 0 means the family name
    // begins with "IPA".
    EXPECT_EQ(shaped.family.rfind("IPA", 0), 0u) << shaped.family;
    SetBkMode(canvas.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutW(canvas.dc, 4, 4, text.c_str(), static_cast<int>(text.size())));
    const SIZE size = Extent(canvas.dc, text);
    const int ink = canvas.Ink(4, 4, 4 + size.cx, 4 + size.cy);
    EXPECT_GT(ink, 19 * 30);  // real strokes in every character, not a few box outlines
    // The whole canvas holds no more ink than the extent box, so no stroke falls outside the
    // measured size.
    EXPECT_EQ(canvas.Ink(0, 0, 400, 40), ink);
    // A narrow and a wide letter have equal widths only in a fixed-pitch face.
    EXPECT_EQ(Extent(canvas.dc, u"i").cx == Extent(canvas.dc, u"W").cx, c.fixedPitch);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch);
  }
}

TEST(GdiText, UnknownFaceFallsBackToTheProportionalJapaneseFace) {
  // The program's own font configuration is in force, not the machine's.
  EXPECT_TRUE(CFontSystem::Get().UsesOwnConfig());
  EXPECT_NE(std::string(CFontSystem::ConfigText()).find("/usr/share/fonts/opentype/ipafont-gothic"), std::string::npos);
  // Nothing is drawn here; the canvas only supplies a context to select the font into.
  SurfaceCanvas canvas(10, 10);
  Font font(canvas.dc, MakeFont(u"No Such Face At All", -16));
  const Shaped shaped = Shape(font.handle(), u"漢字かな");
  EXPECT_EQ(shaped.unknown, 0);
  EXPECT_EQ(shaped.family.rfind("IPA", 0), 0u) << shaped.family;
}

TEST(GdiText, ExtentGrowsWithTheString) {
  SurfaceCanvas canvas(10, 10);
  Font font(canvas.dc, MakeFont(u"ＭＳ Ｐゴシック", -16));
  TEXTMETRICW tm;
  GetTextMetricsW(canvas.dc, &tm);
  int previous = 0;
  // Each string extends the one before it, so the width must rise strictly. The height must stay
  // at the line height even when Japanese characters join the Latin ones.
  for (const std::u16string text : {u"a", u"ab", u"abc", u"abc日", u"abc日本", u"abc日本語の文字列"}) {
    const SIZE size = Extent(canvas.dc, text);
    EXPECT_GT(size.cx, previous) << Utf16ToUtf8(text);
    EXPECT_EQ(size.cy, tm.tmHeight);
    previous = size.cx;
  }
  // A length of zero is valid and measures as width 0, while a negative length is refused.
  SIZE empty;
  EXPECT_TRUE(GetTextExtentPoint32W(canvas.dc, u"", 0, &empty));
  EXPECT_EQ(empty.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc, u"abc", -1, &empty));
  // Widths of single characters add up to the extent of a string without kerning.
  INT widths[3];
  // The range includes both ends, so 'a' to 'c' fills all three entries.
  ASSERT_TRUE(GetCharWidth32W(canvas.dc, u'a', u'c', widths));
  EXPECT_EQ(widths[0] + widths[1] + widths[2], Extent(canvas.dc, u"abc").cx);
}

TEST(GdiText, FontHeightFollowsLogfontHeight) {
  SurfaceCanvas canvas(10, 10);
  struct Case {
    int lfHeight;
  } cases[] = {{-12}, {-16}, {-20}, {-33}, {12}, {20}, {40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lfHeight);
    Font font(canvas.dc, MakeFont(u"ＭＳ ゴシック", c.lfHeight));
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (c.lfHeight < 0) {
      // A negative height is the character height: the cell without its internal leading.
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.lfHeight);
    } else {
      // A positive height is the cell height with internal leading included. One pixel of rounding
      // is allowed, so 20 may give 19 to 21.
      EXPECT_NEAR(tm.tmHeight, c.lfHeight, 1);
    }
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  }
  // Zero and absurd heights still give a usable font.
  for (int height : {0, 1, -1, 1000000, -1000000, INT32_MIN}) {
    Font font(canvas.dc, MakeFont(u"ＭＳ ゴシック", height));
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_GT(tm.tmHeight, 0) << height;
  }
}

// Fonts made afresh for the same description report the same metrics (they are measured
// once per process), and a description differing in any one part gets its own.
TEST(GdiText, FontsOfOneDescriptionShareMetricsAndOthersKeepTheirOwn) {
  SurfaceCanvas canvas(10, 10);
  struct Case {
    const char16_t* face;
    int height;
    int weight;
    BOOL italic;
  } cases[] = {{u"ＭＳ ゴシック", -12, FW_NORMAL, FALSE}, {u"ＭＳ ゴシック", -24, FW_NORMAL, FALSE},
               {u"ＭＳ ゴシック", 40, FW_NORMAL, FALSE},  {u"Courier New", -24, FW_NORMAL, FALSE},
               {u"Times New Roman", -24, FW_NORMAL, FALSE}, {u"Times New Roman", -24, FW_BOLD, FALSE},
               {u"Times New Roman", -24, FW_NORMAL, TRUE}};
  // Creates, selects, measures and deletes a font on each call, so a second call for the same case
  // works with a fresh font.
  auto measure = [&](const Case& c) {
    Font font(canvas.dc, CreateFontW(c.height, 0, 0, 0, c.weight, c.italic, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                     0, c.face));
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    return tm;
  };
  std::vector<TEXTMETRICW> first;
  for (const Case& c : cases) first.push_back(measure(c));
  // The test decrements before the body runs, so i goes from 6 down to 0 without wrapping. Going
  // backwards means that every case but the last is measured again after other descriptions have
  // come in between.
  for (size_t i = std::size(cases); i-- > 0;) {
    SCOPED_TRACE(i);
    const TEXTMETRICW again = measure(cases[i]);
    EXPECT_EQ(again.tmHeight, first[i].tmHeight);
    EXPECT_EQ(again.tmAscent, first[i].tmAscent);
    EXPECT_EQ(again.tmAveCharWidth, first[i].tmAveCharWidth);
    EXPECT_EQ(again.tmMaxCharWidth, first[i].tmMaxCharWidth);
    EXPECT_EQ(again.tmPitchAndFamily, first[i].tmPitchAndFamily);
  }
  // Size (as character or cell height), face and weight each reach the metrics.
  EXPECT_LT(first[0].tmHeight, first[1].tmHeight);
  EXPECT_NEAR(first[2].tmHeight, 40, 1);
  EXPECT_EQ(first[3].tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit set means variable pitch
  EXPECT_NE(first[4].tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_GT(first[5].tmMaxCharWidth, first[4].tmMaxCharWidth);
}

TEST(GdiText, FontObjectReportsItsLogfontAndFace) {
  SurfaceCanvas canvas(10, 10);
  Font font(canvas.dc, MakeFont(u"メイリオ", -15, FW_BOLD));
  LOGFONTW log;
  // GetObject returns the number of bytes it wrote, so equality means the whole structure was
  // filled.
  ASSERT_EQ(GetObject(font.handle(), sizeof(log), &log), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(log.lfHeight, -15);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(log.lfFaceName), u"メイリオ");
  WCHAR face[LF_FACESIZE];
  // The returned count includes the terminator: four characters and a null make 5. With room for
  // 3, two characters and the null fit.
  EXPECT_EQ(GetTextFaceW(canvas.dc, LF_FACESIZE, face), 5);
  EXPECT_EQ(std::u16string(face), u"メイリオ");
  EXPECT_EQ(GetTextFaceW(canvas.dc, 3, face), 3);
  EXPECT_EQ(std::u16string(face), u"メイ");
  // A face longer than the field is cut, not overrun.
  HFONT longFace = MakeFont(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -12);
  GetObject(longFace, sizeof(log), &log);
  // The 52-letter name meets a field of 32 units, the last of which is kept for the terminator.
  EXPECT_EQ(std::u16string(log.lfFaceName).size(), 31u);
  // This font was never selected into a context, so it can be deleted directly.
  DeleteObject(longFace);
}

TEST(GdiText, GlyphMetricsGiveInkBoxesForLengthUnits) {
  SurfaceCanvas canvas(10, 10);
  Font font(canvas.dc, MakeFont(u"ＭＳ Ｐゴシック", -40));
  // A FIXED lists its fraction before its whole part, so {0, 1} is 1.0 and the matrix leaves the
  // glyph unscaled.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm;
  ASSERT_NE(GetGlyphOutlineW(canvas.dc, u'x', GGO_METRICS, &gm, 0, nullptr, &identity), GDI_ERROR);
  // The x-height of a 40-pixel font lies around half the em.
  EXPECT_GT(gm.gmBlackBoxY, 15u);
  EXPECT_LT(gm.gmBlackBoxY, 28u);
  EXPECT_GT(gm.gmBlackBoxX, 0u);
  // The origin's y is the height of the box's top above the baseline. It equals the box height
  // exactly when the bottom edge lies on the baseline.
  EXPECT_EQ(gm.gmptGlyphOrigin.y, static_cast<LONG>(gm.gmBlackBoxY));  // 'x' sits on the baseline
  INT advance;
  GetCharWidth32W(canvas.dc, u'x', u'x', &advance);
  EXPECT_EQ(gm.gmCellIncX, advance);

  // A scaling matrix, a missing matrix and a format other than GGO_METRICS must each be refused
  // with GDI_ERROR.
  const MAT2 doubled{{0, 2}, {0, 0}, {0, 0}, {0, 2}};
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc, u'x', GGO_METRICS, &gm, 0, nullptr, &doubled), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc, u'x', GGO_METRICS, &gm, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(canvas.dc, u'x', 1 /* a glyph bitmap */, &gm, 0, nullptr, &identity), GDI_ERROR);

  // The B width of '0' is its ink, narrower than its advance.
  ABCFLOAT abc;
  ASSERT_TRUE(GetCharABCWidthsFloatW(canvas.dc, u'0', u'0', &abc));
  INT zeroAdvance;
  GetCharWidth32W(canvas.dc, u'0', u'0', &zeroAdvance);
  EXPECT_GT(abc.abcfB, zeroAdvance * 0.4f);
  EXPECT_LT(abc.abcfB, static_cast<float>(zeroAdvance));
  // A and C are the spaces left and right of the ink, so the three parts add up to the advance.
  // The tolerance covers float rounding.
  EXPECT_NEAR(abc.abcfA + abc.abcfB + abc.abcfC, static_cast<float>(zeroAdvance), 0.01f);
  // '9' comes after '0', so this range runs backwards and must fail.
  EXPECT_FALSE(GetCharABCWidthsFloatW(canvas.dc, u'9', u'0', &abc));
}

TEST(GdiText, TextBackgroundFollowsTheBackgroundMode) {
  SurfaceCanvas canvas(100, 30);
  Font font(canvas.dc, MakeFont(u"ＭＳ ゴシック", -16));
  SetBkColor(canvas.dc, kBlue);
  SetTextColor(canvas.dc, kRed);
  // The background mode is not set on this canvas, so the default of a new context, opaque,
  // applies.
  TextOutW(canvas.dc, 0, 0, u"ab", 2);
  const SIZE size = Extent(canvas.dc, u"ab");
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  // The extent is exclusive: cx - 1 and cy - 1 are the last painted column and row, and the next
  // ones must still be white.
  EXPECT_EQ(canvas.At(size.cx - 1, size.cy - 1), kBlue);
  EXPECT_EQ(canvas.At(size.cx, 0), kWhite);
  EXPECT_EQ(canvas.At(0, size.cy), kWhite);

  SurfaceCanvas clear(100, 30);
  // A stock font is not owned by the test, so it needs no deletion.
  SelectObject(clear.dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(clear.dc, TRANSPARENT);
  SetBkColor(clear.dc, kBlue);
  TextOutW(clear.dc, 0, 0, u"ab", 2);
  EXPECT_EQ(clear.At(0, 0), kWhite);
  EXPECT_GT(clear.Ink(0, 0, 100, 30), 0);

  // An opaque option rectangle is painted even without text.
  const RECT box{50, 10, 60, 20};
  EXPECT_TRUE(ExtTextOutW(clear.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
  EXPECT_EQ(clear.At(55, 15), kBlue);
}

TEST(GdiText, ExtTextOutPlacesCharactersAtGivenAdvancesAndClips) {
  SurfaceCanvas canvas(200, 30);
  Font font(canvas.dc, MakeFont(u"ＭＳ ゴシック", -16));
  SetBkMode(canvas.dc, TRANSPARENT);
  // The first advance puts the second letter at x 60, far past its natural place, which leaves
  // columns 20 to 59 empty. The second advance has no letter after it to move.
  const INT dx[] = {60, 60};
  ExtTextOutW(canvas.dc, 0, 0, 0, nullptr, u"ll", 2, dx);
  EXPECT_GT(canvas.Ink(0, 0, 20, 30), 0);
  EXPECT_EQ(canvas.Ink(20, 0, 60, 30), 0);
  EXPECT_GT(canvas.Ink(60, 0, 80, 30), 0);

  SurfaceCanvas clipped(200, 30);
  SelectObject(clipped.dc, GetStockObject(DEFAULT_GUI_FONT));
  const RECT box{0, 0, 10, 30};
  // Six wide letters run well past x 10, so ink beyond that column would mean the clip rectangle
  // was ignored.
  ExtTextOutW(clipped.dc, 0, 0, ETO_CLIPPED, &box, u"WWWWWW", 6, nullptr);
  EXPECT_GT(clipped.Ink(0, 0, 10, 30), 0);
  EXPECT_EQ(clipped.Ink(10, 0, 200, 30), 0);
}

TEST(GdiText, DrawTextMeasuresAndAlignsWithinItsRectangle) {
  SurfaceCanvas canvas(200, 60);
  Font font(canvas.dc, MakeFont(u"ＭＳ Ｐゴシック", -16));
  SetBkMode(canvas.dc, TRANSPARENT);
  TEXTMETRICW tm;
  GetTextMetricsW(canvas.dc, &tm);
  const SIZE size = Extent(canvas.dc, u"表示テスト");

  // The rectangle starts as 1 by 1, so the sizes checked below can only come from DT_CALCRECT
  // rewriting right and bottom.
  RECT calc{10, 10, 11, 11};
  EXPECT_EQ(DrawTextW(canvas.dc, u"表示テスト", -1, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(calc.right - calc.left, size.cx);
  EXPECT_EQ(calc.bottom - calc.top, tm.tmHeight);
  EXPECT_EQ(canvas.Ink(0, 0, 200, 60), 0);  // measuring draws nothing

  // Centred both ways: the ink sits in the middle of the box.
  RECT box{0, 0, 200, 60};
  const int offset = DrawTextW(canvas.dc, u"表示テスト", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // With DT_VCENTER the result is the distance from the top of the box to the bottom of the text.
  // A 16-pixel line in the 60-pixel box gives 22 + 16 = 38.
  EXPECT_EQ(offset, (60 - tm.tmHeight) / 2 + tm.tmHeight);
  const int left = (200 - size.cx) / 2;
  EXPECT_EQ(canvas.Ink(0, 0, left, 60), 0);
  // The extra pixel allows for rounding when the space left over is odd.
  EXPECT_EQ(canvas.Ink(left + size.cx + 1, 0, 200, 60), 0);
  EXPECT_EQ(canvas.Ink(0, 0, 200, (60 - tm.tmHeight) / 2), 0);
  EXPECT_GT(canvas.Ink(left, 0, left + size.cx, 60), 100);

  SurfaceCanvas right(200, 30);
  SelectObject(right.dc, font.handle());
  RECT rightBox{0, 0, 200, 30};
  DrawTextW(right.dc, u"右", -1, &rightBox, DT_RIGHT | DT_SINGLELINE);
  EXPECT_EQ(right.Ink(0, 0, 200 - Extent(right.dc, u"右").cx, 30), 0);
  EXPECT_GT(right.Ink(180, 0, 200, 30), 0);
  // `font` restores only the context it was built with, so this second one has to let go of the
  // handle by itself.
  SelectObject(right.dc, GetStockObject(SYSTEM_FONT));
}

TEST(GdiText, DrawTextBreaksLinesAndCutsWithAnEllipsis) {
  SurfaceCanvas canvas(120, 200);
  Font font(canvas.dc, MakeFont(u"ＭＳ Ｐゴシック", -14));
  TEXTMETRICW tm;
  GetTextMetricsW(canvas.dc, &tm);

  RECT lines{0, 0, 200, 0};
  // "\r\n" counts as one break, so the text has three lines, not four. The width shrinks from 200
  // to that of the widest line.
  EXPECT_EQ(DrawTextW(canvas.dc, u"one\r\ntwo\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(lines.right, Extent(canvas.dc, u"three").cx);

  const std::u16string longText = u"これは折り返しの試験のための長い日本語の文章です";
  RECT wrapped{0, 0, 100, 0};
  // The text has no spaces, so the breaks have to fall between Japanese characters. At about 14
  // pixels each, its 24 characters need more than three times the 100 pixels given.
  const int height = DrawTextW(canvas.dc, longText.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(height, 3 * tm.tmHeight);
  EXPECT_EQ(height % tm.tmHeight, 0);
  EXPECT_LE(wrapped.right, 100);

  RECT cut{0, 0, 80, 0};
  DrawTextW(canvas.dc, longText.c_str(), -1, &cut, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(cut.right, 80);
  // The lower bound makes sure that the cut keeps a good part of the text instead of dropping
  // nearly all of it.
  EXPECT_GT(cut.right, 40);

  SetBkMode(canvas.dc, TRANSPARENT);
  RECT drawn{0, 100, 80, 130};
  DrawTextW(canvas.dc, longText.c_str(), -1, &drawn, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_GT(canvas.Ink(0, 100, 80, 130), 0);
  // Covers the full canvas height, so text running past the right edge is caught on whichever row
  // it lands.
  EXPECT_EQ(canvas.Ink(80, 0, 120, 200), 0);
}

TEST(GdiText, DrawTextUnderlinesPrefixedLettersUnlessToldNot) {
  SurfaceCanvas canvas(100, 30);
  Font font(canvas.dc, MakeFont(u"ＭＳ ゴシック", -16));
  RECT prefixed{0, 0, 100, 30};
  // A single '&' marks the next letter and takes no width, a doubled one measures as one '&', and
  // DT_NOPREFIX makes it an ordinary character.
  DrawTextW(canvas.dc, u"&File", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(prefixed.right, Extent(canvas.dc, u"File").cx);
  RECT doubled{0, 0, 100, 30};
  DrawTextW(canvas.dc, u"A&&B", -1, &doubled, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(doubled.right, Extent(canvas.dc, u"A&B").cx);
  RECT literal{0, 0, 100, 30};
  DrawTextW(canvas.dc, u"&File", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(literal.right, Extent(canvas.dc, u"&File").cx);

  // The underline adds ink below the prefixed letter only.
  SetBkMode(canvas.dc, TRANSPARENT);
  RECT box{0, 0, 100, 30};
  DrawTextW(canvas.dc, u"&ab", -1, &box, DT_SINGLELINE);
  // The same letters without a prefix serve as the reference. Both canvases use the same font,
  // mode and box, so the underline is the only difference to expect.
  SurfaceCanvas plain(100, 30);
  SelectObject(plain.dc, font.handle());
  SetBkMode(plain.dc, TRANSPARENT);
  DrawTextW(plain.dc, u"ab", -1, &box, DT_SINGLELINE);
  const int half = Extent(canvas.dc, u"a").cx;
  EXPECT_GT(canvas.Ink(0, 0, half, 30), plain.Ink(0, 0, half, 30));
  // Equal ink from the second letter onwards shows that the underline stops at the width of the
  // first.
  EXPECT_EQ(canvas.Ink(half, 0, 100, 30), plain.Ink(half, 0, 100, 30));
  SelectObject(plain.dc, GetStockObject(SYSTEM_FONT));
}

TEST(GdiText, MalformedTextIsDrawnWithoutHarm) {
  SurfaceCanvas canvas(200, 40);
  // Holds a high surrogate without its partner, an embedded null, a low surrogate on its own and
  // finally a valid pair. The null is why the calls pass the length 8 instead of -1.
  const char16_t broken[] = {u'a', 0xD800, u'b', 0, u'c', 0xDC00, 0xD83D, 0xDE00};
  EXPECT_TRUE(TextOutW(canvas.dc, 0, 0, broken, 8));
  SIZE size;
  EXPECT_TRUE(GetTextExtentPoint32W(canvas.dc, broken, 8, &size));
  EXPECT_GT(size.cx, 0);
  RECT box{0, 0, 200, 40};
  EXPECT_GT(DrawTextW(canvas.dc, broken, 8, &box, DT_WORDBREAK), 0);
  // Missing text or a missing rectangle gives 0, the failure result of DrawTextW.
  EXPECT_EQ(DrawTextW(canvas.dc, nullptr, 3, &box, 0), 0);
  EXPECT_EQ(DrawTextW(canvas.dc, u"x", 1, nullptr, 0), 0);
  RECT empty{5, 5, 50, 50};
  EXPECT_EQ(DrawTextW(canvas.dc, u"", -1, &empty, DT_CALCRECT), 0);
  // Measuring empty text collapses the rectangle to its left edge, 5, instead of leaving the old
  // right edge of 50.
  EXPECT_EQ(empty.right, 5);
  EXPECT_FALSE(TextOutW(canvas.dc, 0, 0, nullptr, 4));
  INT widths[2];
  EXPECT_TRUE(GetCharWidth32W(canvas.dc, 0xD800, 0xD801, widths));
  // Half of a surrogate pair is no character by itself: asking for its width succeeds, but the
  // width is 0.
  EXPECT_EQ(widths[0], 0);
}

// Runs that start outside the clip but reach into it show what falls inside; those
// wholly outside draw nothing and still succeed.
TEST(GdiText, RunsReachingIntoTheClipFromOutsideShowTheirPart) {
  const std::u16string wide(60, u'W');
  // Each step moves 40 pixels left. Starting at 400, the tenth letter stands at 400 - 9 * 40 = 40,
  // so only the later letters reach the 200-pixel canvas.
  std::vector<INT> leftward(10, -40);
  struct Case {
    const char* what;
    int x, y;
    bool explicitAdvances;
    bool inks;
  } cases[] = {
      {"top half above the clip", 0, 12, false, true},
      {"bottom half below the clip", 0, 32, false, true},
      {"starting far left of the clip", -400, 22, false, true},
      {"advancing leftwards from right of the clip", 400, 22, true, true},
      {"far below the clip", 0, 500, false, false},
      {"far right of the clip", 900, 22, false, false},
  };
  for (const Case& c : cases) {
    // The clip covers rows 20 to 39. A 16-pixel line at y 12 reaches into it from above, and one
    // at y 32 leaves it at the bottom.
    SurfaceCanvas canvas(200, 60, POINT{0, 0}, RECT{0, 20, 200, 40});
    Font font(canvas.dc, MakeFont(u"ＭＳ ゴシック", -16));
    SetBkMode(canvas.dc, TRANSPARENT);
    const BOOL drawn = c.explicitAdvances
                           ? ExtTextOutW(canvas.dc, c.x, c.y, 0, nullptr, wide.c_str(), 10, leftward.data())
                           : TextOutW(canvas.dc, c.x, c.y, wide.c_str(), static_cast<int>(wide.size()));
    EXPECT_TRUE(drawn) << c.what;
    EXPECT_EQ(canvas.Ink(0, 20, 200, 40) > 0, c.inks) << c.what;
    // The bands above and below the clip must stay empty in every case, including those that do
    // ink inside it.
    EXPECT_EQ(canvas.Ink(0, 0, 200, 20) + canvas.Ink(0, 40, 200, 60), 0) << c.what;
  }
}

}  // namespace

namespace {

TEST(GdiText, BoldAndItalicAreSynthesisedForSingleWeightFaces) {
  struct Ink {
    int total = 0;
    double lean = 0;  // mean x of the ink in the top rows minus that in the bottom rows
  };
  // Draws one "I" on a new canvas in the given style and returns its amount of ink and its slant.
  // The upright stroke makes both weight and slant easy to measure.
  auto inkOf = [](int weight, BOOL italic) {
    SurfaceCanvas canvas(100, 50);
    HFONT font = CreateFontW(-40, 0, 0, 0, weight, italic, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック");
    HGDIOBJ old = SelectObject(canvas.dc, font);
    TextOutW(canvas.dc, 20, 2, u"I", 1);
    TEXTMETRICW tm;
    GetTextMetricsW(canvas.dc, &tm);
    // The metrics have been read by now, so the font can be deselected and then deleted. The
    // measuring below needs only the pixels.
    SelectObject(canvas.dc, old);
    DeleteObject(font);
    // Averages the x of non-white pixels over rows top to bottom - 1. Rows without ink give 0.0
    // instead of a division by zero.
    auto meanX = [&](int top, int bottom) {
      double sum = 0;
      int count = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 100; ++x)
          if (canvas.At(x, y) != kWhite) sum += x, ++count;
      return count ? sum / count : 0.0;
    };
    const int baseline = 2 + tm.tmAscent;
    Ink ink;
    ink.total = canvas.Ink(0, 0, 100, 50);
    // The two bands are centred about 24 and 4 rows above the baseline, so they are 20 rows apart.
    // An upright stroke gives about 0, and one leaning right gives a positive value.
    ink.lean = meanX(baseline - 28, baseline - 20) - meanX(baseline - 8, baseline);
    return ink;
  };
  const Ink normal = inkOf(FW_NORMAL, FALSE);
  const Ink bold = inkOf(FW_BOLD, FALSE);
  const Ink italic = inkOf(FW_NORMAL, TRUE);
  // Bold must add more than a tenth: 200 pixels of normal ink require over 220.
  EXPECT_GT(bold.total, normal.total * 11 / 10);
  EXPECT_NEAR(normal.lean, 0.0, 0.5);
  // More than 2 pixels across 20 rows is a slope above 0.1, well clear of the half pixel allowed
  // for the upright letter.
  EXPECT_GT(italic.lean, 2.0);
}

}  // namespace
