/*
 * Lays out an array of rectangles and moves windows onto the result. Chain ends in MoveToOrigin,
 * which shifts all rectangles by one amount taken from GetBounds, so their sizes and relative
 * places are kept.
 */
#include "widgets/RectA.h"

#include "platform/base/Variant.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/mfc/Wnd.h"

void CRectA::Chain(int side) {
  if (GetSize() < 2) return;
  ElementAt(0).MoveToOrigin();
  for (INT_PTR i = 1; i < GetSize(); ++i) {
    const RECT previous = GetAt(i - 1);
    ElementAt(i).PlaceBeside(previous, side);
  }
  MoveToOrigin();
}

void CRectA::GetBounds(RECT& out) const {
  if (IsEmpty()) {
    out = RECT{0, 0, 0, 0};
    return;
  }
  // Starting from the first rectangle keeps the point (0, 0) from stretching the bounds.
  CMyRect bounds(GetAt(0));
  for (INT_PTR i = 1; i < GetSize(); ++i) bounds.UnionWith(GetAt(i));
  out = bounds;
}

void CRectA::MoveToOrigin() {
  RECT bounds;
  GetBounds(bounds);
  // Bounds starting at (30, -5) shift everything by (-30, 5).
  OffsetAll(POINT{-bounds.left, -bounds.top});
}

void CRectA::OffsetAll(const POINT& d) {
  for (CMyRect& r : *this) r.ShiftBy(d.x, d.y);
}

void CRectA::MoveWindows(const CArray<CWnd*, CWnd*>& windows) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CMyRect& r = GetAt(i);
    windows.GetAt(i)->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
  }
}

int CRectA::IndexAtX(int x) const {
  // An edge shared by two rectangles goes to the earlier one: spans 0 to 10 and 10 to 20 give
  // index 0 for x 10.
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).left <= x && x <= GetAt(i).right) return static_cast<int>(i);
  return -1;
}

int CRectA::IndexAtY(int y) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).top <= y && y <= GetAt(i).bottom) return static_cast<int>(i);
  return -1;
}

int CRectA::FromHTMLRects(IHTMLRectCollection* rects) {
  LONG length = 0;
  if (rects) rects->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    VARIANT item;
    VariantInit(&item);
    if (SUCCEEDED(rects->item(&index, &item)) && item.vt == VT_DISPATCH && item.pdispVal) {
      IHTMLRect* rect = nullptr;
      if (SUCCEEDED(item.pdispVal->QueryInterface(IID_IHTMLRect, reinterpret_cast<void**>(&rect))) && rect) {
        CMyRect r;
        r.SetFromHTMLRect(rect);
        Add(r);
        // QueryInterface added this reference; VariantClear below drops only the one held in item.
        rect->Release();
      }
    }
    VariantClear(&item);
  }
  // Rectangles already in the array before the call are counted too.
  return static_cast<int>(GetSize());
}
