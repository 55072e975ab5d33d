/*
 * Turns drawing roles into colours of the current system palette and paints the shared parts of a
 * control with them: fills, outlines, arrows and check marks. Color is where a role becomes a
 * colour, and the painters call it while drawing, so nothing is remembered between calls. The
 * painters that select a pen or brush put the caller's own back before deleting theirs, because a
 * GDI object must not be deleted while a DC still holds it.
 */
#include "platform/win/ControlLook.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"

namespace look {

namespace {

// `amount` (0..256) of `over` laid on `base`.
COLORREF Mix(COLORREF base, COLORREF over, int amount) {
  // A weighted average, rounded down: at an amount of 28, a base of 240 under 0 gives 240 * 228 /
  // 256 = 213. An amount within 0..256 keeps the result between `a` and `b`, so the cast to BYTE
  // loses nothing.
  auto channel = [&](int a, int b) { return static_cast<BYTE>((a * (256 - amount) + b * amount) / 256); };
  return RGB(channel(GetRValue(base), GetRValue(over)), channel(GetGValue(base), GetGValue(over)),
             channel(GetBValue(base), GetBValue(over)));
}

}  // namespace

COLORREF Color(Role role) {
  switch (role) {
    case Role::Face: return GetSysColor(COLOR_BTNFACE);
    case Role::Field: return GetSysColor(COLOR_WINDOW);
    case Role::Border: return GetSysColor(COLOR_BTNSHADOW);
    // The hot and pressed faces are the face tinted with the accent, lightly and more.
    case Role::Hot: return Mix(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT), 28);
    case Role::HotBorder: return GetSysColor(COLOR_HIGHLIGHT);
    // 64 of 256 is a quarter of accent, against about a ninth for Hot.
    case Role::Pressed: return Mix(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT), 64);
    case Role::Focus: return GetSysColor(COLOR_HIGHLIGHT);
    case Role::Selection: return GetSysColor(COLOR_HIGHLIGHT);
    case Role::SelectionText: return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case Role::Text: return GetSysColor(COLOR_BTNTEXT);
    case Role::FieldText: return GetSysColor(COLOR_WINDOWTEXT);
    case Role::DisabledText: return GetSysColor(COLOR_GRAYTEXT);
    case Role::Mark: return GetSysColor(COLOR_BTNTEXT);
  }
  // The switch names every role, so only a value outside the enumeration gets here, and it draws
  // black.
  return 0;
}

// A stock object belongs to the system; a control selects it but has no duty to delete it.
HFONT UiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void Fill(HDC dc, const RECT& rect, Role role) {
  HBRUSH brush = CreateSolidBrush(Color(role));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, Role role) {
  HBRUSH brush = CreateSolidBrush(Color(role));
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

void FocusRect(HDC dc, const RECT& rect) {
  HPEN pen = CreatePen(PS_DOT, 1, Color(Role::Focus));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The null brush leaves what is already painted inside the outline untouched.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // Rectangle leaves out its right and bottom edge: for a rect of 0,0,20,10 the dots run over x 1
  // to 18 and y 1 to 8.
  Rectangle(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& rect, Arrow arrow, Role role) {
  int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  // A quarter of the shorter side, but at least 2 so that the arrow stays visible: 16 by 20 gives
  // 4, 6 by 6 gives 2 instead of 1.
  int half = std::max(2, std::min(rect.right - rect.left, rect.bottom - rect.top) / 4);
  POINT p[3];
  switch (arrow) {
    // In a 16 by 16 rect at the origin the corners are (4,6), (12,6) and the tip (8,11).
    case Arrow::Down: p[0] = {cx - half, cy - half / 2}; p[1] = {cx + half, cy - half / 2}; p[2] = {cx, cy + half / 2 + 1}; break;
    case Arrow::Up: p[0] = {cx - half, cy + half / 2}; p[1] = {cx + half, cy + half / 2}; p[2] = {cx, cy - half / 2 - 1}; break;
    case Arrow::Left: p[0] = {cx + half / 2, cy - half}; p[1] = {cx + half / 2, cy + half}; p[2] = {cx - half / 2 - 1, cy}; break;
    case Arrow::Right: p[0] = {cx - half / 2, cy - half}; p[1] = {cx - half / 2, cy + half}; p[2] = {cx + half / 2 + 1, cy}; break;
  }
  HBRUSH brush = CreateSolidBrush(Color(role));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // With no pen the triangle is the brush fill alone, without a border in some other colour.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, p, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

void DrawCheck(HDC dc, POINT at, int size, bool radio, int check, bool enabled, bool hot) {
  RECT box{at.x, at.y, at.x + size, at.y + size};
  // A checked box is filled with the accent and marked in the field colour; an empty one is
  // the field colour in an outline that turns to the accent under the pointer.
  bool filled = check != 0 && enabled;
  HBRUSH inside = CreateSolidBrush(Color(filled && !radio ? Role::Selection : enabled ? Role::Field : Role::Face));
  HPEN outline = CreatePen(PS_SOLID, 1, Color(filled || hot ? Role::HotBorder : Role::Border));
  HGDIOBJ oldBrush = SelectObject(dc, inside);
  HGDIOBJ oldPen = SelectObject(dc, outline);
  if (radio)
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
  else
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(inside);
  DeleteObject(outline);
  if (!check) return;
  // The mark has to stand out from the inside chosen above: the tick and bar lie on the accent,
  // the radio dot on the field colour, and a disabled mark on the plain face.
  Role markRole = !enabled ? Role::DisabledText : radio ? Role::Selection : Role::SelectionText;
  if (radio) {
    HBRUSH dot = CreateSolidBrush(Color(markRole));
    oldBrush = SelectObject(dc, dot);
    oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // A size of 13 gives an inset of 4 and a dot from 4 to 10; the added pixel on the right and
    // bottom makes up for the edge a null pen leaves undrawn.
    int inset = size / 4 + 1;
    Ellipse(dc, box.left + inset, box.top + inset, box.right - inset + 1, box.bottom - inset + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(dot);
  } else if (check == 2) {
    // For a size of 13 the bar spans x 3 to 10 and y 5 to 7, two pixels thick.
    RECT bar{box.left + 3, box.top + size / 2 - 1, box.right - 3, box.top + size / 2 + 1};
    Fill(dc, bar, markRole);
  } else {
    HPEN tick = CreatePen(PS_SOLID, 2, Color(markRole));
    oldPen = SelectObject(dc, tick);
    // For a size of 13 the tick runs from (3,6) down to (5,8) and up to (10,4). Any check value
    // other than 0 and 2 ends up here.
    MoveToEx(dc, box.left + size / 4, box.top + size / 2, nullptr);
    LineTo(dc, box.left + size * 5 / 12, box.top + size * 3 / 4 - 1);
    LineTo(dc, box.right - size / 4, box.top + size / 4 + 1);
    SelectObject(dc, oldPen);
    DeleteObject(tick);
  }
}

}  // namespace look
