#pragma once
// CGBtnBase: the window of the grid overlay's floating buttons: a small layered pop-up owned by
// the design view, black showing through (its colour key), with a drawn face. It turns mouse
// presses into a press, a drag that starts once the mouse leaves a 5-pixel box around the
// press point, drag moves and a release, which the buttons handle in their own ways.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "platform/mfc/Wnd.h"
#include "widgets/MyA_Image.h"
#include "widgets/MyPoint.h"
#include "widgets/MyRect.h"

class CGridOverlay;

class CGBtnBase : public CWnd {
 public:
  CGBtnBase() = default;
  ~CGBtnBase() override = default;

  // CreateAt with the face (0, 0, 16, 15).
  BOOL Create(CWnd* owner);
  // A hidden layered pop-up of the face grown by 2 pixels on every side, owned by the owner.
  BOOL CreateAt(const RECT& faceRect, CWnd* owner);

  // ---- what each button makes of its part ----
  virtual void CreateFace(const RECT& faceRect) {}
  // Non-zero when the button set its cursor.
  virtual int SetButtonCursor() { return 0; }
  virtual void OnPress(POINT screen) {}
  virtual void OnRelease(POINT screen) {}
  virtual void OnDragStart() {}
  virtual void OnDrag(POINT screen) {}
  // The cell marker over the cell under the mouse.
  virtual void ShowHoverCells();

  // The overlay's item becomes the button's own.
  void TakeItem();
  // The item's start row and column, zero-based, from its placement (0 when not a number).
  void ReadItemStart();
  void HitTestCell(POINT screen);
  BOOL IsOutsideDragBox(POINT screen) const;

  // Moves the window (and the rectangle kept of it) to the rectangle's top-left corner.
  void MoveTo(const CMyRect& place);
  CMyA_Image* GetFace() { return &m_face; }
  const CMyRect& GetWindowRectangle() const { return m_windowRect; }

  CGridOverlay* m_overlay = nullptr;
  int m_dragging = 0;
  int m_pressed = 0;
  MyPoint m_pressPoint;
  int m_dragHalfWidth = 5;
  int m_dragHalfHeight = 5;
  CElementPtr m_item;
  // The cell under the mouse while a handle is dragged, zero-based; -1 when none. A press
  // starts from none, so a click without a drag writes nothing.
  int m_hoverRow = -1;
  int m_hoverColumn = -1;
  int m_startRow = 0;
  int m_startColumn = 0;

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

  CMyA_Image m_face;
  CMyRect m_windowRect;

 private:
  POINT ToScreen(CPoint point) const;
};
