#include "panels/TB_BmpULine.h"

#include <vector>

#include "foundation/AppNotify.h"
#include "panels/DlgCombo.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CTB_BmpULine, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnImageNotify)
  ON_CONTROL(CBN_SELCHANGE, CTB_BmpULine::IDC_POSITION, OnChoiceChanged)
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

BOOL CollectWindow(HWND hwnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
  return TRUE;
}

}  // namespace

BOOL CTB_BmpULine::OnInitDialog() {
  CTB_Base::OnInitDialog();
  if (CDlgCombo positions(*this, IDC_POSITION); positions) {
    for (const char16_t* text : {u"下付き", u"中央", u"上付き"}) positions->AddString(text);
    positions->SetCurSel(0);
  }
  m_imageButton.SubclassButton(IDC_IMAGE, this);
  m_preview.GiveRoles(m_roles);
  if (m_preview.CreateBox(this)) {
    if (CWnd* frame = GetDlgItem(IDC_PREVIEW_FRAME)) {
      RECT r{};
      frame->GetWindowRect(&r);
      ScreenToClient(&r);
      m_preview.MoveWindow(&r);
    }
    m_preview.ShowWindow(SW_SHOW);
  }
  return TRUE;
}

CString& CTB_BmpULine::GetParameter(CString& out) {
  out = QuoteUrl(ChosenImage()) + u" repeat-x " + GetPositionText() + u" left";
  return out;
}

CString CTB_BmpULine::QuoteUrl(const CString& path) {
  // Blanks, brackets, quotes and backslashes in a path would end the url() early or break the
  // declaration when it is written back; percent-encoded they name the same file and stay
  // inside it whatever quoting the style text is later given.
  CString out = u"url('";
  for (int i = 0; i < path.GetLength(); ++i) {
    const char16_t c = path[i];
    if (c < 0x20 || c == u' ' || c == u'\'' || c == u'"' || c == u'(' || c == u')' || c == u'\\' || c == u'%')
      out += FormatString(u"%%%02X", static_cast<unsigned>(c));
    else
      out += c;
  }
  out += u"')";
  return out;
}

BOOL CTB_BmpULine::OwnsWindow(HWND hwnd) {
  return CTB_Base::OwnsWindow(hwnd) || (m_imageButton.GetSafeHwnd() && m_imageButton.ForwardToPanel(hwnd));
}

CString CTB_BmpULine::GetPositionText() {
  CDlgCombo positions(*this, IDC_POSITION);
  switch (positions ? positions->GetCurSel() : CB_ERR) {
    case 1:
      return u"center";
    case 2:
      return u"top";
    default:
      return u"bottom";
  }
}

void CTB_BmpULine::UpdatePreview() {
  m_preview.ClearBody();
  m_preview.ShowBackground(ChosenImage(), GetPositionText(), u"repeat-x");
}

void CTB_BmpULine::OnChoiceChanged() {
  UpdatePreview();
  CString value;
  ReportChoice(GetParameter(value));
}

LRESULT CTB_BmpULine::OnImageNotify(WPARAM wParam, LPARAM) {
  if (wParam == APN_IMAGE_CLICKED) OnChoiceChanged();
  return 0;
}

void CTB_BmpULine::RefreshDescendants() {
  // Taken first: a descendant may hide or make windows while it handles the code.
  std::vector<HWND> windows;
  ::EnumChildWindows(GetSafeHwnd(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND hwnd : windows)
    if (::IsWindow(hwnd)) ::SendMessageW(hwnd, WM_APP_NOTIFY, MakeAppNotify(APN_REFRESH_CHILDREN), 0);
}

void CTB_BmpULine::OnLButtonDown(UINT flags, CPoint point) {
  RefreshDescendants();
  CTB_Base::OnLButtonDown(flags, point);
}

void CTB_BmpULine::OnSize(UINT type, int cx, int cy) {
  CTB_Base::OnSize(type, cx, cy);
  CWnd* frame = GetDlgItem(IDC_PREVIEW_FRAME);
  if (frame == nullptr || m_preview.GetSafeHwnd() == nullptr) return;
  RECT place{}, panel{};
  frame->GetWindowRect(&place);
  GetWindowRect(&panel);
  ScreenToClient(&place);
  ScreenToClient(&panel);
  // From the frame's top-left corner to 5 pixels inside the panel's lower right corner.
  m_preview.MoveWindow(place.left, place.top, panel.right - 5 - place.left, panel.bottom - 5 - place.top);
  RefreshDescendants();
}
