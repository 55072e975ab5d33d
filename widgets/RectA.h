#pragma once
// An array of rectangles, laid out together: chained side by side, bounded, moved as a whole.
#include "platform/mfc/Array.h"
#include "widgets/MyRect.h"

class CWnd;
struct IHTMLRectCollection;

class CRectA : public CArray<CMyRect> {
 public:
  // Places each rectangle beside its predecessor on `side` (as CMyRect::PlaceBeside), then
  // moves the row to the origin. Fewer than two rectangles are left alone.
  void Chain(int side);
  // The union of all rectangles; (0, 0, 0, 0) for an empty array.
  void GetBounds(RECT& out) const;
  void MoveToOrigin();
  void OffsetAll(const POINT& d);
  // Moves window i onto rectangle i; `windows` must be at least as long as this array.
  void MoveWindows(const CArray<CWnd*, CWnd*>& windows) const;
  // The first rectangle whose span (edges included) holds the coordinate; -1 when none.
  int IndexAtX(int x) const;
  int IndexAtY(int y) const;
  // Appends every item of the collection that is a rectangle; returns the count.
  int FromHTMLRects(IHTMLRectCollection* rects);
};
