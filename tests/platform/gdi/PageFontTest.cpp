// Page text mixing Japanese and Latin: each character, spaces included, takes the first face
// of the page's list that holds it (then a face for the text's language), so a space beside
// Japanese text in a Latin face is the Latin face's space, measured and drawn alike.
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/base/Utf.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/PageFont.h"

namespace {

HFONT PageFont(const char16_t* families, const char* lang, double size = 20) {
  PageFontRequest request;
  request.families = families;
  request.sizePx = size;
  request.lang = lang;
  return CreatePageFont(request);
}

// The rightmost column of the row band [top, bottom) holding ink; -1 for none.
int RightmostInk(const SurfaceCanvas& canvas, int width, int top, int bottom) {
  for (int x = width - 1; x >= 0; --x)
    if (canvas.Ink(x, top, x + 1, bottom) > 0) return x;
  return -1;
}

// The family of the face drawing the last character of the text.
std::string FaceOfLast(HFONT handle, const std::string& text) {
  auto font = CGdiHandleTable::Get().FindAs<CGdiFont>(handle, GdiKind::Font);
  std::string family;
  if (!font) return family;
  PangoLayout* layout = font->CreateLayout(text, false);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  for (GSList* run = line ? line->runs : nullptr; run; run = run->next) {
    PangoFontDescription* d = pango_font_describe(static_cast<PangoGlyphItem*>(run->data)->item->analysis.font);
    family = pango_font_description_get_family(d);
    pango_font_description_free(d);
  }
  g_object_unref(layout);
  return family;
}

}  // namespace

TEST(PageFont, CharactersTheFirstFaceLacksTakeTheListsNextFaceThatHasThem) {
  const struct {
    const char16_t* families;
    const char* japanese;  // the face of a Japanese character after a Latin one
  } cases[] = {
      {u"Arial, IPAMincho, sans-serif", "IPAMincho"},
      {u"'Times New Roman', IPAPGothic", "IPAPGothic"},
      {u"NoSuchFace, Arial, 'IPAMincho'", "IPAMincho"},
      {u"Arial, NoSuchFace", "IPAGothic"},  // none listed has it: the language's own face
  };
  for (const auto& c : cases) {
    HFONT font = PageFont(c.families, "ja");
    EXPECT_EQ(FaceOfLast(font, "A\xE6\xB0\xB8" /* A永 */), c.japanese) << Utf16ToUtf8(c.families);
    DeleteObject(font);
  }
}

TEST(PageFont, SpacesBesideJapaneseAreTheLatinFacesOwn) {
  struct Case {
    const char16_t* families;
    const char* lang;
    std::u16string text;
    std::vector<std::u16string> pieces;  // runs each drawn in one face
  };
  const Case cases[] = {
      {u"sans-serif", "ja", u"日本語 日本語", {u"日本語", u" ", u"日本語"}},
      {u"sans-serif", "ja", u" 日本語", {u" ", u"日本語"}},
      {u"sans-serif", "ja", u"日本語 ", {u"日本語", u" "}},
      {u"sans-serif", "ja", u"日本語  text", {u"日本語", u"  ", u"text"}},
      {u"sans-serif", "ja", u"「テスト」 と", {u"「テスト」", u" ", u"と"}},
      {u"sans-serif", "ja", u"日本語\u00A0日本語", {u"日本語", u"\u00A0", u"日本語"}},
      {u"serif", "ja", u"日本語 日本語", {u"日本語", u" ", u"日本語"}},
      {u"sans-serif", "", u"日本語 text 日本語", {u"日本語", u" ", u"text", u" ", u"日本語"}},
  };
  for (const Case& c : cases) {
    HFONT font = PageFont(c.families, c.lang);
    double sum = 0;
    for (const std::u16string& piece : c.pieces) sum += PageTextWidth(font, piece);
    EXPECT_NEAR(PageTextWidth(font, c.text), sum, 0.01) << Utf16ToUtf8(c.families) << " |" << Utf16ToUtf8(c.text) << "|";
    DeleteObject(font);
  }
}

TEST(PageFont, DrawnMixedTextIsAsWideAsMeasured) {
  constexpr int kWidth = 240;
  SurfaceCanvas canvas(kWidth, 60);
  HFONT font = PageFont(u"sans-serif", "ja");
  HGDIOBJ old = SelectObject(canvas.dc, font);
  // The whole text on the first row, its last word alone on the second where a line of words
  // measured one by one puts it.
  const std::u16string text = u"日本語 日本語 日本語";
  const std::u16string last = u"日本語";
  TextOutW(canvas.dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  const int at = static_cast<int>(std::lround(2 * PageTextWidth(font, last) + 2 * PageTextWidth(font, u" ")));
  TextOutW(canvas.dc, at, 30, last.c_str(), static_cast<int>(last.size()));
  SelectObject(canvas.dc, old);
  DeleteObject(font);
  const int whole = RightmostInk(canvas, kWidth, 0, 30);
  const int alone = RightmostInk(canvas, kWidth, 30, 60);
  ASSERT_GT(alone, 0);
  EXPECT_NEAR(whole, alone, 1);
}

TEST(PageFont, LatinAfterJapaneseStandsOnTheSameBaseline) {
  SurfaceCanvas canvas(200, 60);
  HFONT font = PageFont(u"sans-serif", "ja", 32);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  const std::u16string alone = u"Q", after = u"よQ";  // よ is 32 px wide: its Q starts at 132
  TextOutW(canvas.dc, 0, 10, alone.c_str(), static_cast<int>(alone.size()));
  TextOutW(canvas.dc, 100, 10, after.c_str(), static_cast<int>(after.size()));
  SelectObject(canvas.dc, old);
  DeleteObject(font);
  auto rows = [&](int left, int right) {
    std::pair<int, int> inked{-1, -1};
    for (int y = 0; y < 60; ++y)
      if (canvas.Ink(left, y, right, y + 1) > 0) {
        if (inked.first < 0) inked.first = y;
        inked.second = y;
      }
    return inked;
  };
  const auto q = rows(0, 30), qAfter = rows(132, 162);
  ASSERT_GE(q.first, 0);
  EXPECT_EQ(qAfter, q) << "the Q's top and bottom rows";
}
