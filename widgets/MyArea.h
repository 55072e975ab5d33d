#pragma once
// A node of a custom-drawn widget tree: a rectangle in the owner window's client coordinates,
// owned children in drawing and routing order, and an event object through which messages
// enter. The owner window keeps the roots, forwards its mouse messages to them, paints them
// and hears from its widgets through WM_APP_NOTIFY posts. Trees live on the UI thread only.
#include "foundation/AppNotify.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/win/Messages.h"
#include "widgets/AreaEvent.h"
#include "widgets/MyAreaA.h"
#include "widgets/MyAreaMsg.h"
#include "widgets/MyRect.h"

// A widget posts WM_APP_NOTIFY to its owner window: wParam is the widget's code, lParam its
// value.

class CMyArea : public CMyRect {
 public:
  CMyArea();
  virtual ~CMyArea();
  CMyArea(const CMyArea&) = delete;
  CMyArea& operator=(const CMyArea&) = delete;

  // Every move of an area moves its whole subtree.
  void MoveBy(int dx, int dy) override { OffsetBy(dx, dy); }
  void ShiftBy(int dx, int dy) override { OffsetBy(dx, dy); }
  // Normalises the rectangle, offsets it and then every child.
  void OffsetBy(int dx, int dy) override;

  // Paints the area clipped to its rectangle (unless `clip` is off), then its children over it.
  virtual void Draw(Gdiplus::Graphics* g);
  virtual void DrawSelf(Gdiplus::Graphics* g) {}
  // Outlines the area with a pen of the colour and width.
  void DrawFrame(Gdiplus::Graphics* g, Gdiplus::ARGB colour, float width) const;
  // With a parent, the edges are relative to the parent's top-left and the parent takes the
  // area as an owned child. Widgets create their own children after calling this.
  virtual void Create(int l, int t, int r, int b, CMyArea* parentArea);
  virtual void RouteMessage(int kind, int mode, CMyAreaMsg* msg);
  virtual void RouteMessageAt(int kind, int mode, CMyAreaMsg* msg, int x, int y);
  virtual void OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) {}
  virtual void RouteToChildren(int kind, int mode, CMyAreaMsg* msg);
  virtual void RouteToChildrenAt(int kind, int mode, CMyAreaMsg* msg, int x, int y);
  // OnClick for a left-button press that hits the area.
  virtual void CheckClick(int mode, CMyAreaMsg* msg);
  virtual void OnClick() {}

  // ---- tree and owner ----
  CMyArea* GetParent() const { return parent; }
  BOOL IsRoot() const { return parent == nullptr; }
  CMyArea* GetRoot();
  CMyArea& SetOwnerWnd(HWND wnd);
  HWND GetOwnerWnd();
  void PostToOwner(WPARAM code, LPARAM lParam);
  // Deletes the child; an area that is not a child is left alone.
  void RemoveChild(CMyArea* child);
  BOOL ChildHitTest(const POINT& p) const;

  // ---- input ----
  // The owner window's entry point, called on a root with the point in client coordinates:
  // the capturing area alone gets the record while there is one; otherwise every area that
  // contains the point gets it, parents before children, earlier siblings first.
  int DispatchMouse(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, int x, int y);
  void CaptureMouse();
  void ReleaseMouse();
  BOOL HasCapture() const { return captureArea != nullptr; }
  BOOL IsHit(int mode, const CMyAreaMsg* msg) const;
  BOOL IsHitAt(int x, int y) const { return IsInside(x, y); }
  static BOOL IsBroadcast(int mode) { return mode == 2; }
  // Client coordinates packed in lParam; they are signed, as they go negative left of and
  // above the window while a widget holds the capture.
  static void PointFromLParam(const CMyAreaMsg* msg, int& x, int& y);

  CAreaEvent* eventObject = nullptr;  // the object behind `event`, not counted
  CComPtr<IMyEvent> event;
  CMyArea* captureArea = nullptr;  // in a root only
  CMyAreaA children;
  CMyArea* parent = nullptr;
  HWND ownerWnd = nullptr;  // in a root only
  BOOL clip = TRUE;

 private:
  void AttachEvent();
};
