#pragma once
// CGridRightBottomBtn: the handle at the right-bottom corner of a selected grid item; dragged,
// it makes the item span from its start cell to the cell under the mouse, which may lie above
// or left of the start and then becomes the new start.
//
// Threads: UI thread only.
#include "tables/GBtnBase.h"

class CGridRightBottomBtn : public CGBtnBase {
 public:
  void CreateFace(const RECT& faceRect) override;
  int SetButtonCursor() override;
  void OnPress(POINT screen) override;
  void OnRelease(POINT screen) override;
  void OnDragStart() override;
  void OnDrag(POINT screen) override;
  void ShowHoverCells() override;

  // Placement and spans of the item over the cells a (row) b (column) to c, d, zero-based;
  // nothing when the upper-left one is outside or without an item.
  static void SpanItem(int rowA, int columnB, int startRowC, int startColumnD, const CElementPtr& item);
};
