// Page text mixing Japanese and Latin: each character, spaces included, takes the first face
// of the page's list that holds it, so a space beside Japanese text in a Latin face is the
// Latin face's space, measured and drawn alike.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/base/Utf.h"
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

}  // namespace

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
