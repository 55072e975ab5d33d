/*
 * Climbs from a window to the design view around it, and computes a pop-up's place from the anchor
 * and the primary screen's size.
 */
#include "foundation/QuorvaneAppWindows.h"

#include "document/IMainDesignView.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/HtmlView.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Window.h"

IMainDesignView* FindDesignViewParent(HWND hwnd) {
  // Only permanent window objects are looked up, so no temporary wrapper is made for a foreign
  // handle.
  for (HWND w = hwnd; w; w = ::GetParent(w))
    if (auto* view = dynamic_cast<IMainDesignView*>(CWnd::FromHandlePermanent(w))) return view;
  return nullptr;
}

bool IsDesignPageWindow(HWND hwnd) {
  auto* view = dynamic_cast<CHtmlView*>(FindDesignViewParent(hwnd));
  if (!view) return false;
  engine::DocumentView* page = view->GetDocumentView();
  return hwnd == view->GetSafeHwnd() || (page && hwnd == page->window());
}

RECT CalcPopupRect(const RECT& anchor, const RECT& popup) {
  // One more than the rectangle's width and height, as the pop-ups have always been measured.
  const LONG w = popup.right - popup.left + 1;
  const LONG h = popup.bottom - popup.top + 1;
  const bool tooWide = anchor.left + w > ::GetSystemMetrics(SM_CXSCREEN);
  const bool tooHigh = anchor.bottom + h > ::GetSystemMetrics(SM_CYSCREEN);
  RECT r{};
  if (tooWide) {
    r.left = anchor.right - w;
    r.right = anchor.right;
  } else {
    r.left = anchor.left;
    r.right = anchor.left + w;
  }
  // With a screen height of 1080, an anchor bottom of 1000 and a pop-up from 0 to 200, h is 201
  // and 1201 exceeds 1080, so the pop-up ends at the anchor's top.
  if (tooHigh) {
    r.top = anchor.top - h;
    r.bottom = anchor.top;
  } else {
    r.top = anchor.bottom;
    r.bottom = anchor.bottom + h;
  }
  return r;
}
