// One picture with a bit of everything, written to gdi_picture.png in the build folder so that a
// person can look at it; the assertions check only that each part left ink where it belongs.
#include "GdiTestSupport.h"

namespace {

// Objects stay selected from one step to the next, so the order of the calls decides which pen,
// brush and font each shape gets.
TEST(GdiPicture, EverythingTogetherMakesAPicture) {
  SurfaceCanvas canvas(420, 260);
  HDC dc = canvas.dc;

  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  const RECT band{0, 0, 420, 30};
  FillRect(dc, &band, face);
  HFONT title = CreateFontW(20, 0, 0, 0, 900, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック");
  HGDIOBJ oldFont = SelectObject(dc, title);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 8, 5, u"ＨＴＭＬ分析・編集 Quorvane", 18);

  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH yellow = CreateSolidBrush(RGB(255, 230, 0));
  HGDIOBJ oldPen = SelectObject(dc, blue);
  HGDIOBJ oldBrush = SelectObject(dc, yellow);
  Rectangle(dc, 10, 40, 110, 100);
  Ellipse(dc, 120, 40, 220, 100);
  RoundRect(dc, 230, 40, 330, 100, 20, 20);
  // The five edges cross each other. WINDING fills the middle of the star too, where the alternate
  // mode would leave a hole.
  const POINT star[] = {{375, 40}, {390, 100}, {345, 62}, {405, 62}, {360, 100}};
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  HPEN thick = CreatePen(PS_SOLID, 4, RGB(200, 0, 0));
  // The return value is dropped on purpose: oldPen already holds the DC's first pen, the one to
  // put back at the end.
  SelectObject(dc, thick);
  MoveToEx(dc, 10, 110, nullptr);
  LineTo(dc, 410, 110);
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 128, 0));
  SelectObject(dc, dotted);
  MoveToEx(dc, 10, 118, nullptr);
  LineTo(dc, 410, 118);

  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
  const RECT hatched{10, 125, 110, 175};
  FillRect(dc, &hatched, hatch);

  HDC memory = CreateCompatibleDC(dc);
  HBITMAP picture = CreateCompatibleBitmap(dc, 60, 40);
  HGDIOBJ oldBitmap = SelectObject(memory, picture);
  const RECT whole{0, 0, 60, 40};
  // The new bitmap is painted white first, so that the area round the ellipse is known when it is
  // copied.
  FillRect(memory, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(memory, GetStockObject(NULL_PEN));
  HBRUSH green = CreateSolidBrush(RGB(0, 170, 80));
  SelectObject(memory, green);
  Ellipse(memory, 5, 5, 55, 35);
  BitBlt(dc, 120, 130, 60, 40, memory, 0, 0, SRCCOPY);
  // Twice as wide and 1.25 times as high: target (250, 150) comes from ((250 - 190) / 2, (150 -
  // 125) / 1.25) = (30, 20), the centre of the ellipse.
  StretchBlt(dc, 190, 125, 120, 50, memory, 0, 0, 60, 40, SRCCOPY);

  HFONT body = CreateFontW(-16, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_OUTLINE_PRECIS,
                           CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, VARIABLE_PITCH, u"メイリオ");
  SelectObject(dc, body);
  SetTextColor(dc, RGB(40, 40, 40));
  RECT centred{10, 185, 410, 215};
  HBRUSH frame = CreateSolidBrush(RGB(128, 128, 128));
  FrameRect(dc, &centred, frame);
  // Without DT_NOPREFIX the & is not drawn but marks the next character as a mnemonic.
  DrawTextW(dc, u"中央に置いた&日本語の文字列 (DrawText)", -1, &centred, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT cut{10, 220, 200, 250};
  FrameRect(dc, &cut, frame);
  DrawTextW(dc, u"長すぎる文字列は末尾が省略記号になります", -1, &cut,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  TextOutW(dc, 220, 226, u"選択された文字", 7);

  // Written before the checks, so the picture is there to look at when one of them fails.
  canvas.WritePng("gdi_picture.png");

  EXPECT_GT(canvas.Ink(8, 5, 300, 28), 300);     // title
  EXPECT_EQ(canvas.At(60, 70), RGB(255, 230, 0));  // rectangle inside
  EXPECT_EQ(canvas.At(170, 70), RGB(255, 230, 0));  // ellipse centre
  // Source pixel (30, 30), inside the ellipse, which spans rows 5 to 34 of the bitmap.
  EXPECT_EQ(canvas.At(150, 160), RGB(0, 170, 80));  // blitted bitmap
  EXPECT_EQ(canvas.At(250, 150), RGB(0, 170, 80));  // stretched copy
  // The box lies inside the grey frame, so only the text can leave ink in it.
  EXPECT_GT(canvas.Ink(100, 190, 320, 212), 200);   // centred text

  // A selected object cannot be deleted, so both DCs get other objects back before the loop below
  // expects each deletion to succeed. The button face brush is not in that list: it belongs to the
  // system.
  SelectObject(memory, oldBitmap);
  SelectObject(memory, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldFont);
  for (HGDIOBJ o : {HGDIOBJ(title), HGDIOBJ(blue), HGDIOBJ(yellow), HGDIOBJ(thick), HGDIOBJ(dotted), HGDIOBJ(hatch),
                    HGDIOBJ(picture), HGDIOBJ(green), HGDIOBJ(body), HGDIOBJ(frame)})
    EXPECT_TRUE(DeleteObject(o));
  DeleteDC(memory);
}

}  // namespace
