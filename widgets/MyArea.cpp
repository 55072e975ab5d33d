/*
 * Keeps a tree of rectangles and carries drawing, moves and mouse messages through it. Create
 * links an area to its parent and turns relative edges into client coordinates, so later code
 * compares points and draws without walking up the tree. The owner window and the capturing area
 * are stored in the root alone and are reached through GetRoot from any depth. DispatchMouse hands
 * a record either straight to the capturing area or to the event object for routing by position.
 */
#include "widgets/MyArea.h"

#include <optional>

#include "platform/win/Message.h"
#include "widgets/ClipContainer.h"

CMyArea::CMyArea() { AttachEvent(); }

CMyArea::~CMyArea() {
  // A capture must not outlive its area: the next mouse message would reach freed memory.
  CMyArea* root = GetRoot();
  if (root->captureArea == this) root->captureArea = nullptr;
  // Children go while this area is still whole, because their destructors climb through it to the
  // root to drop a capture.
  children.RemoveAll();
  eventObject = nullptr;
  event.Release();
}

void CMyArea::AttachEvent() {
  eventObject = new CAreaEvent(this);
  // The counted pointer keeps the object alive; eventObject is a plain second address and is
  // cleared before the reference is released.
  event = eventObject;
}

void CMyArea::OffsetBy(int dx, int dy) {
  NormalizeRect();
  OffsetRect(dx, dy);
  // Children hold client coordinates, not offsets from the parent, so each must be moved by the
  // same amount.
  for (CMyAreaPtr& child : children) child.area->OffsetBy(dx, dy);
}

void CMyArea::Draw(Gdiplus::Graphics* g) {
  // Lives until the function returns, so the children are drawn inside this area's clip as well.
  std::optional<CClipContainer> container;
  if (clip) container.emplace(*this, g);
  DrawSelf(g);
  for (CMyAreaPtr& child : children) child.area->Draw(g);
}

void CMyArea::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  parent = parentArea;
  if (!parent) {
    Assign(l, t, r, b);
    return;
  }
  // A left edge of 5 in a parent at 10 is stored as 15. The new entry is owned by default, so a
  // child must come from new and be created once; a second entry would delete it twice.
  Assign(l + parent->left, t + parent->top, r + parent->left, b + parent->top);
  CMyAreaPtr entry;
  entry.area = this;
  parent->children.Add(entry);
}

// A miss here does not stop the descent: children are tested by their own rectangles, even where
// they reach beyond the parent.
void CMyArea::RouteMessage(int kind, int mode, CMyAreaMsg* msg) {
  if (IsHit(mode, msg)) OnAreaMessage(kind, mode, msg);
  RouteToChildren(kind, mode, msg);
}

void CMyArea::RouteMessageAt(int kind, int mode, CMyAreaMsg* msg, int x, int y) {
  if (IsInside(x, y)) OnAreaMessage(kind, mode, msg);
  RouteToChildrenAt(kind, mode, msg, x, y);
}

void CMyArea::RouteToChildren(int kind, int mode, CMyAreaMsg* msg) {
  // The size is read again on each pass, so children added by a handler are reached too.
  for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].area->RouteMessage(kind, mode, msg);
}

void CMyArea::RouteToChildrenAt(int kind, int mode, CMyAreaMsg* msg, int x, int y) {
  for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].area->RouteMessageAt(kind, mode, msg, x, y);
}

void CMyArea::CheckClick(int mode, CMyAreaMsg* msg) {
  if (msg->message == WM_LBUTTONDOWN && IsHit(mode, msg)) OnClick();
}

CMyArea* CMyArea::GetRoot() {
  CMyArea* area = this;
  while (area->parent) area = area->parent;
  return area;
}

CMyArea& CMyArea::SetOwnerWnd(HWND wnd) {
  ownerWnd = wnd;
  return *this;
}

HWND CMyArea::GetOwnerWnd() { return GetRoot()->ownerWnd; }

void CMyArea::PostToOwner(WPARAM code, LPARAM lParam) { PostMessage(GetOwnerWnd(), WM_APP_NOTIFY, code, lParam); }

void CMyArea::RemoveChild(CMyArea* child) {
  for (INT_PTR i = 0; i < children.GetSize(); ++i) {
    if (children[i].area == child) {
      children.RemoveAt(i);
      return;
    }
  }
}

BOOL CMyArea::ChildHitTest(const POINT& p) const {
  for (const CMyAreaPtr& child : children)
    if (child.area->IsPointInside(p)) return TRUE;
  return FALSE;
}

// Routing tests x and y while handlers read the point from lParam, so both must describe the same
// point. When several handlers set the result, the last one counts.
int CMyArea::DispatchMouse(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, int x, int y) {
  CMyAreaMsg msg;
  msg.hwnd = owner;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  if (captureArea && IsRoot())
    captureArea->OnAreaMessage(1, 1, &msg);
  else
    event->OnMessageAt(1, 1, &msg, x, y);
  return msg.result;
}

// Sets the tree's own pointer only; the Win32 mouse capture of the window is a separate matter.
void CMyArea::CaptureMouse() { GetRoot()->captureArea = this; }

void CMyArea::ReleaseMouse() { GetRoot()->captureArea = nullptr; }

BOOL CMyArea::IsHit(int mode, const CMyAreaMsg* msg) const {
  if (IsBroadcast(mode)) return TRUE;
  int x = 0, y = 0;
  PointFromLParam(msg, x, y);
  return IsInside(x, y);
}

void CMyArea::PointFromLParam(const CMyAreaMsg* msg, int& x, int& y) {
  // The macro sign-extends: a low word of 0xFFFF gives -1, where LOWORD would give 65535.
  x = GET_X_LPARAM(msg->lParam);
  y = GET_Y_LPARAM(msg->lParam);
}

void CMyArea::DrawFrame(Gdiplus::Graphics* g, Gdiplus::ARGB colour, float width) const {
  const Gdiplus::Pen pen(Gdiplus::Color(colour), width);
  g->DrawRectangle(&pen, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                   static_cast<float>(bottom - top));
}
