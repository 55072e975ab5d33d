// A picture of coloured Japanese source text with indents, back colours, underlines and a
// selection, saved as richedit.png beside the test binary and checked by its pixels.
#include <cairo.h>

#include "RichEditFixture.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Paint.h"

namespace {

struct Piece {
  std::u16string text;
  COLORREF color;
  COLORREF back;  // CLR_INVALID: none
  BYTE underline;
  bool bold;
};

constexpr COLORREF kNone = 0xFFFFFFFF;
constexpr COLORREF kTag = RGB(0, 0, 192), kAttr = RGB(192, 0, 0), kValue = RGB(128, 0, 128),
                   kText = RGB(0, 0, 0), kComment = RGB(0, 128, 0), kCommentBack = RGB(255, 255, 200);

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4) & 0xFFFFFF;
}

uint32_t Rgb(COLORREF c) { return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c); }

TEST_F(RichEditTest, PictureOfColouredJapaneseSourceWithIndents) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 560, 250));
  Send(EM_SETEVENTMASK, 0, 0x04080095);
  Send(EM_SETOPTIONS, ECOOP_OR, ECO_SAVESEL | ECO_NOHIDESEL);
  CHARFORMAT2 base{};
  base.cbSize = sizeof base;
  base.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
  base.yHeight = 11 * 20;
  std::u16string face = u"ＭＳ ゴシック";
  std::copy(face.begin(), face.end(), base.szFaceName);
  Send(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&base));

  // Paragraphs as the element tree writes them: pieces in colours, then the indent.
  const std::vector<std::pair<int, std::vector<Piece>>> paragraphs = {
      {0, {{u"<html", kTag, kNone, 0, false}, {u" lang", kAttr, kNone, 0, false}, {u"=\"ja\"", kValue, kNone, 0, false}, {u">", kTag, kNone, 0, false}}},
      {1, {{u"<!-- 見出しと本文 -->", kComment, kCommentBack, 0, false}}},
      {1, {{u"<h1>", kTag, kNone, 0, false}, {u"ようこそ、日本語のページへ", kText, kNone, 0, true}, {u"</h1>", kTag, kNone, 0, false}}},
      {1, {{u"<ul", kTag, kNone, 0, false}, {u" class", kAttr, kNone, 0, false}, {u"=\"menu\"", kValue, kNone, 0, false}, {u">", kTag, kNone, 0, false}}},
      {2, {{u"<li>", kTag, kNone, 0, false}, {u"実線の下線", kText, kNone, CFU_UNDERLINE, false}, {u"</li>", kTag, kNone, 0, false}}},
      {2, {{u"<li>", kTag, kNone, 0, false}, {u"二重の下線", kText, kNone, CFU_UNDERLINEDOUBLE, false}, {u"</li>", kTag, kNone, 0, false}}},
      {2, {{u"<li>", kTag, kNone, 0, false}, {u"点線", kText, kNone, CFU_UNDERLINEDOTTED, false}, {u"・", kText, kNone, 0, false}, {u"破線", kText, kNone, CFU_UNDERLINEDASH, false}, {u"・", kText, kNone, 0, false}, {u"波線", kAttr, kNone, CFU_UNDERLINEWAVE, false}, {u"</li>", kTag, kNone, 0, false}}},
      {1, {{u"</ul>", kTag, kNone, 0, false}}},
      {0, {{u"</html>", kTag, kNone, 0, false}}},
  };
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    Select(-1, -1);
    LONG paragraphStart = Selection().cpMin;
    for (const Piece& piece : paragraphs[i].second) {
      Select(-1, -1);
      CHARFORMAT2 cf{};
      cf.cbSize = sizeof cf;
      cf.dwMask = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_UNDERLINETYPE;
      cf.crTextColor = piece.color;
      cf.crBackColor = piece.back == kNone ? 0 : piece.back;
      cf.dwEffects = (piece.back == kNone ? CFE_AUTOBACKCOLOR : 0) | (piece.bold ? CFE_BOLD : 0);
      cf.bUnderlineType = piece.underline;
      Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
      Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.text.c_str()));
    }
    if (i + 1 < paragraphs.size()) Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"\r\n"));
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_STARTINDENT | PFM_LINESPACING;
    pf.dxStartIndent = paragraphs[i].first * 24 * 20;  // 24 points a level
    pf.bLineSpacingRule = 4;
    pf.dyLineSpacing = 17 * 20;
    Select(paragraphStart, paragraphStart);
    Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  }
  // "ようこそ" selected, as after a double-click.
  std::u16string all = WindowText();
  LONG welcome = static_cast<LONG>(Range(0, 400).find(u"ようこそ"));
  Select(welcome, welcome + 4);
  UpdateWindow(parent);

  std::string path = std::string(QV_OUTPUT_DIR) + "/richedit.png";
  ASSERT_TRUE(CaptureWindowToPng(edit, path.c_str()));
  cairo_surface_t* picture = CaptureWindow(edit);
  ASSERT_NE(picture, nullptr);

  // The comment's back colour fills behind it.
  LONG comment = static_cast<LONG>(Range(0, 400).find(u"<!--"));
  POINT c = PosFromChar(comment + 2);
  EXPECT_EQ(Pixel(picture, c.x, c.y + 1), Rgb(kCommentBack));
  // The selection shows in the highlight colour (kept without focus).
  POINT s = PosFromChar(welcome + 1);
  EXPECT_EQ(Pixel(picture, s.x, s.y + 1), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  // Indents: each level starts 32 pixels further right.
  LONG li = static_cast<LONG>(Range(0, 400).find(u"<li>"));
  LONG ul = static_cast<LONG>(Range(0, 400).find(u"<ul"));
  EXPECT_EQ(PosFromChar(ul).x - PosFromChar(0).x, 32);
  EXPECT_EQ(PosFromChar(li).x - PosFromChar(ul).x, 32);
  // Exact spacing: every line 17 points (23 pixels) below the last.
  EXPECT_EQ(PosFromChar(ul).y - PosFromChar(comment).y, 2 * 23);
  // Tag colour is drawn: some pixels of the first line are the tag's blue or near it.
  int tagInk = 0;
  POINT first = PosFromChar(0);
  for (int y = first.y; y < first.y + 20; ++y)
    for (int x = first.x; x < PosFromChar(5).x; ++x) {
      uint32_t p = Pixel(picture, x, y);
      if ((p & 0xFF) > 0x60 && ((p >> 16) & 0xFF) < 0x40) ++tagInk;
    }
  EXPECT_GT(tagInk, 20);
  // The underline kinds leave ink below the baseline of the list items.
  LONG wave = static_cast<LONG>(Range(0, 400).find(u"波線"));
  POINT w = PosFromChar(wave);
  int red = 0;
  for (int y = w.y + 14; y < w.y + 23; ++y)
    for (int x = w.x; x < PosFromChar(wave + 2).x; ++x)
      if (((Pixel(picture, x, y) >> 16) & 0xFF) > 0x80 && (Pixel(picture, x, y) & 0xFF) < 0x60) ++red;
  EXPECT_GT(red, 8);
  cairo_surface_destroy(picture);
}

}  // namespace

namespace {

int Ink(cairo_surface_t* s, uint32_t background) {
  int ink = 0;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
      if (Pixel(s, x, y) != background) ++ink;
  return ink;
}

TEST_F(RichEditTest, FrozenRedrawBackgroundColourAndHiddenSelectionShowInThePicture) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | ES_MULTILINE, 200, 60));
  Send(EM_SETOPTIONS, ECOOP_OR, ECO_NOHIDESEL);
  UpdateWindow(parent);
  const uint32_t window = Rgb(GetSysColor(COLOR_WINDOW));
  // While redraw is off, text set is not painted.
  Send(WM_SETREDRAW, FALSE);
  SetText(u"凍結中の描画");
  cairo_surface_t* frozen = CaptureWindow(edit);
  ASSERT_NE(frozen, nullptr);
  EXPECT_EQ(Ink(frozen, window), 0);
  cairo_surface_destroy(frozen);
  Send(WM_SETREDRAW, TRUE);
  RedrawWindow(edit, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  cairo_surface_t* shown = CaptureWindow(edit);
  EXPECT_GT(Ink(shown, window), 50);
  cairo_surface_destroy(shown);

  // A background colour of its own, then the system's again; the old one is answered.
  EXPECT_EQ(static_cast<COLORREF>(Send(EM_SETBKGNDCOLOR, FALSE, RGB(240, 240, 255))), GetSysColor(COLOR_WINDOW));
  cairo_surface_t* tinted = CaptureWindow(edit);
  EXPECT_EQ(Pixel(tinted, 190, 50), Rgb(RGB(240, 240, 255)));
  cairo_surface_destroy(tinted);
  EXPECT_EQ(static_cast<COLORREF>(Send(EM_SETBKGNDCOLOR, TRUE, 0)), RGB(240, 240, 255));

  // The selection shows while kept, and not once hidden.
  Select(0, 3);
  POINT p = PosFromChar(1);
  cairo_surface_t* selected = CaptureWindow(edit);
  EXPECT_EQ(Pixel(selected, p.x, p.y + 1), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  cairo_surface_destroy(selected);
  Send(EM_HIDESELECTION, TRUE);
  cairo_surface_t* hidden = CaptureWindow(edit);
  EXPECT_NE(Pixel(hidden, p.x, p.y + 1), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  cairo_surface_destroy(hidden);
}

}  // namespace
