#include "widgets/ColorPick.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CColorPick, CColorDialog)
  ON_BN_CLICKED(CColorPick::kPickButton, OnPickFromScreen)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CColorPick::CColorPick(COLORREF initial, DWORD flags, CWnd* parent) : CColorDialog(initial, flags, parent) {
  crossCursor = LoadCursorW(nullptr, IDC_CROSS);
  m_cc.lStructSize = sizeof(CHOOSECOLORW);
  // Always fully open on the caller's colour, with the eyedropper's template; the caller's
  // flags are not used.
  m_cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_ENABLETEMPLATE | CC_ANYCOLOR;
  m_cc.rgbResult = initial;
  m_cc.hInstance = reinterpret_cast<HWND>(AfxGetResourceHandle());
  m_cc.lpTemplateName = MAKEINTRESOURCEW(kTemplateId);
}

BOOL CColorPick::OnInitDialog() {
  CColorDialog::OnInitDialog();
  if (!caption.IsEmpty()) SetWindowText(caption);
  return TRUE;
}

void CColorPick::OnPickFromScreen() {
  picking = TRUE;
  ::SetCapture(GetSafeHwnd());
  savedCursor = ::SetCursor(crossCursor);
}

void CColorPick::OnLButtonDown(UINT, CPoint point) {
  if (picking) {
    picking = FALSE;
    ::ReleaseCapture();
    // A point with no pixel (off every screen) leaves the current colour as it was.
    const COLORREF color = GetScreenPixel(POINT{point.x, point.y});
    if (color != CLR_INVALID) SetCurrentColor(color);
    ::SetCursor(savedCursor);
  }
  Default();
}

COLORREF CColorPick::GetScreenPixel(POINT point) {
  ::ClientToScreen(GetSafeHwnd(), &point);
  HDC screen = ::GetDC(nullptr);
  const COLORREF color = GetPixel(screen, point.x, point.y);
  ::ReleaseDC(nullptr, screen);
  return color;
}
