#pragma once
// CButtonArray: the push buttons of a button panel in creation order, and which of them is
// the current one when the panel shows one of several alternative buttons.
//
// Threads: UI thread only.
#include "platform/mfc/Array.h"
#include "platform/win/WinTypes.h"

class CButton;

class CButtonArray : public CArray<CButton*, CButton*> {
 public:
  CButtonArray() = default;
  // A copy shares the buttons but never owns them, so each button is deleted exactly once.
  CButtonArray(const CButtonArray& other);
  CButtonArray& operator=(const CButtonArray& other);
  ~CButtonArray() override;

  // Shows the current button on top (no move, no resize) and hides every other one.
  void ShowCurrent();
  // Four buttons: the current index becomes type - 1; otherwise types 1 and 2 pick index 0,
  // 3 and 4 index 1, other types keep it. Then ShowCurrent; answers the current button.
  CButton* SelectForType(UINT type);
  CButton* Current() const;
  // The union of the buttons' window rectangles (screen).
  RECT BoundingRect() const;

  int m_owns = 1;     // destruction deletes the buttons
  int m_current = 0;  // the button ShowCurrent shows
};
