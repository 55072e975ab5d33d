/*
 * Does the integer arithmetic of rectangles: conversion from float and HTML rectangles, centres
 * and sizes, border tests, unions and placement against another rectangle. The placement methods
 * work out a distance from the current edges and pass it to a virtual move, so that a derived
 * class can take its contents along; MoveCenterTo is the exception. Float values are truncated
 * toward zero on the way to integers, so a centre can end up a fraction of a pixel off.
 */
#include "widgets/MyRect.h"

#include <algorithm>

#include "platform/engine/layout/LayoutInterfaces.h"

namespace {

CMyRect Normalised(const RECT& r) {
  return CMyRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}

}  // namespace

// Each edge is truncated by itself, not the width: X 1.6 with Width 2.6 gives left 1 and right 4.
CMyRect::CMyRect(const MyRectF& r) {
  SetRect(static_cast<int>(r.X), static_cast<int>(r.Y), static_cast<int>(r.X + r.Width),
          static_cast<int>(r.Y + r.Height));
}

CMyRect& CMyRect::Assign(int l, int t, int r, int b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
  return *this;
}

void CMyRect::SetSize(int width, int height) {
  right = left + width;
  bottom = top + height;
}

void CMyRect::ScaleWidth(float f) { right = left + static_cast<int>(static_cast<float>(right - left) * f); }

void CMyRect::ScaleHeight(float f) { bottom = top + static_cast<int>(static_cast<float>(bottom - top) * f); }

void CMyRect::FromHTMLRect(IHTMLRect* rect) {
  SetRect(0, 0, 0, 0);
  if (!rect) return;
  // An edge whose getter fails without writing stays 0, since the results are not checked.
  LONG l = 0, t = 0, r = 0, b = 0;
  rect->get_left(&l);
  rect->get_right(&r);
  rect->get_top(&t);
  rect->get_bottom(&b);
  Assign(l, t, r, b);
}

void CMyRect::SetFromHTMLRect(IHTMLRect* rect) {
  if (!rect) return;
  LONG l = 0, t = 0, r = 0, b = 0;
  rect->get_left(&l);
  rect->get_top(&t);
  rect->get_right(&r);
  rect->get_bottom(&b);
  SetRect(l, t, r, b);
}

MyPointF CMyRect::CenterF() const {
  // Dividing by 2.0f keeps the half: edges 0 and 15 give 7.5, where MyPoint::FromRectCenter gives
  // 7.
  return MyPointF(static_cast<float>((left + right) / 2.0f), static_cast<float>((top + bottom) / 2.0f));
}

void CMyRect::GetCenterF(float out[2]) const {
  const MyPointF c = CenterF();
  out[0] = c.x;
  out[1] = c.y;
}

MySizeF CMyRect::SizeF() const {
  return MySizeF(static_cast<float>(right - left), static_cast<float>(bottom - top));
}

void CMyRect::GetSizeF(float out[2]) const {
  const MySizeF s = SizeF();
  out[0] = s.width;
  out[1] = s.height;
}

BOOL CMyRect::IsOnBorder(const POINT& p, int width) const {
  if (!IsPointInside(p)) return FALSE;
  // With edges 0 and 20 and width 3 the inner rectangle runs from 3 to 17, so 0 to 2 and 18 to 20
  // count as border. If the rectangle is too small, the inner edges cross and every inside point
  // is on the border.
  CMyRect inner(*this);
  inner.InflateRect(-width, -width);
  return !inner.IsPointInside(p);
}

Gdiplus::RectF CMyRect::ToRectF() const {
  return Gdiplus::RectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                        static_cast<float>(bottom - top));
}

void CMyRect::ToLocal(RECT& r) const {
  r.left -= left;
  r.right -= left;
  r.top -= top;
  r.bottom -= top;
}

// Taking off more than the size flips the rectangle instead of emptying it: edges 0 and 10 reduced
// by 15 give -5 and 0.
CMyRect CMyRect::ReducedBy(int dx, int dy) const { return Normalised(CMyRect(left, top, right - dx, bottom - dy)); }

CMyRect CMyRect::OffsetCopy(const MyPointF& p) const {
  CMyRect copy(*this);
  copy.OffsetRect(static_cast<int>(p.x), static_cast<int>(p.y));
  return copy;
}

void CMyRect::GetUnion(const RECT& other, RECT& out) const {
  // The union is built in a copy and written last, so `out` may be the same rectangle as `other`.
  CMyRect copy(*this);
  copy.UnionWith(other);
  out = copy;
}

void CMyRect::UnionWith(const RECT& other) {
  const CMyRect o = Normalised(other);
  left = std::min(left, o.left);
  top = std::min(top, o.top);
  right = std::max(right, o.right);
  bottom = std::max(bottom, o.bottom);
}

void CMyRect::MoveToOrigin() {
  // With reversed edges, left would be the larger one and the shift would bring the wrong corner
  // to the origin.
  NormalizeRect();
  ShiftBy(-left, -top);
}

void CMyRect::PlaceBeside(const RECT& other, int side) {
  switch (side) {
    case 1:  // top-right corner onto (other.left - 1, other.top)
      ShiftBy(other.left - 1 - right, other.top - top);
      break;
    case 2:  // top-left corner onto (other.right + 1, other.top)
      ShiftBy(other.right + 1 - left, other.top - top);
      break;
    case 3:  // bottom-left corner onto (other.left, other.top - 1)
      ShiftBy(other.left - left, other.top - 1 - bottom);
      break;
    case 4:  // top-left corner onto (other.left, other.bottom + 1)
      ShiftBy(other.left - left, other.bottom + 1 - top);
      break;
    default:
      break;
  }
}

// Moves by its own size plus one pixel: edges 10 and 20 with side 2 become 21 and 31.
void CMyRect::StepBeside(int side) {
  const RECT own = *this;
  PlaceBeside(own, side);
}

void CMyRect::AlignTo(const RECT& other, int flags) {
  // Centring comes first so that an edge flag can then override it on its own axis: 0x10 with 0x01
  // aligns the left edges and stays centred vertically. Nothing is resized, so of two opposite
  // flags the later one, bottom or right, wins.
  if (flags & 0x10) {
    const MyPoint target = MyPoint().FromRectCenter(other);
    const MyPoint own = MyPoint().FromRectCenter(*this);
    ShiftBy(target.x - own.x, target.y - own.y);
  }
  if (flags & 0x02) ShiftBy(0, other.top - top);
  if (flags & 0x08) ShiftBy(0, other.bottom - bottom);
  if (flags & 0x01) ShiftBy(other.left - left, 0);
  if (flags & 0x04) ShiftBy(other.right - right, 0);
}

void CMyRect::KeepInside(const RECT& bounds) {
  if (bounds.left > left) OffsetBy(bounds.left - left, 0);
  if (bounds.top > top) OffsetBy(0, bounds.top - top);
  // Checked after left and top, so a rectangle larger than the bounds ends flush right and bottom
  // and sticks out at the other side: 0 to 15 in bounds 0 to 10 becomes -5 to 10.
  if (right > bounds.right) OffsetBy(bounds.right - right, 0);
  if (bottom > bounds.bottom) OffsetBy(0, bounds.bottom - bottom);
}

void CMyRect::MoveCenterOnto(const RECT& other) {
  const MyPointF c1 = CenterF();
  const MyPointF c2 = CMyRect(other).CenterF();
  // The distance loses its fraction, so centres 7.5 apart move by 7 and stay half a pixel apart.
  OffsetBy(static_cast<int>(c2.x - c1.x), static_cast<int>(c2.y - c1.y));
}

void CMyRect::MoveCenterTo(int x, int y) {
  // The edges are set directly: an area's children stay where they are.
  const MyPointF c = CenterF();
  CRect::OffsetRect(static_cast<int>(static_cast<float>(x) - c.x), static_cast<int>(static_cast<float>(y) - c.y));
}

void CMyRect::SetCenterOf(CMyRect other) {
  const MyPointF c = other.CenterF();
  MoveCenterTo(static_cast<int>(c.x), static_cast<int>(c.y));
}
