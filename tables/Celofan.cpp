/*
 * Creates an invisible, zero-sized layered pop-up and paints its whole client area green; the
 * owner must size and show it.
 */
#include "tables/Celofan.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/LayeredWindow.h"

BEGIN_MESSAGE_MAP(CCelofan, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CCelofan::Create(CWnd* owner) {
  // The redraw styles repaint the whole marker whenever its size changes.
  LPCWSTR windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  if (!CreateEx(WS_EX_LAYERED, windowClass, u"", WS_POPUP, 0, 0, 0, 0, owner ? owner->GetSafeHwnd() : nullptr,
                nullptr))
    return FALSE;
  ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, 100, LWA_ALPHA);
  return TRUE;
}

void CCelofan::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Created for each paint, so it must be deleted here too.
  HBRUSH green = ::CreateSolidBrush(RGB(0, 255, 0));
  ::FillRect(dc.GetSafeHdc(), &client, green);
  ::DeleteObject(green);
}
