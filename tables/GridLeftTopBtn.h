#pragma once
// CGridLeftTopBtn: the handle at the left-top corner of a selected grid item; dragged, it moves
// the item to the cell under the mouse (its spans stay).
//
// Threads: UI thread only.
#include "tables/GBtnBase.h"

class CGridLeftTopBtn : public CGBtnBase {
 public:
  void CreateFace(const RECT& faceRect) override;
  int SetButtonCursor() override;
  void OnPress(POINT screen) override;
  void OnRelease(POINT screen) override;
  void OnDragStart() override;
  void OnDrag(POINT screen) override;

  // The item's placement becomes that cell (zero-based row and column); nothing for a negative
  // one or without an item.
  static void MoveItem(int row, int column, const CElementPtr& item);
};
