#include "widgets/BitDialog.h"

#include <functional>

#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

namespace {

// The dialog's own WM_PSEUDOSYS code (the strip posts 2 and 3): show the strip now.
constexpr WPARAM kShowStrip = 4;

// The strip follows its dialog's visibility; the keep-visible toggle only serves modeless runs.
// WM_SHOWWINDOW comes before the dialog is on the screen, so the strip is shown by a posted
// code: shown first, the strip would lie under the dialog the display puts on top after it.
void FollowShow(CWnd& dialog, CPseudoSys& strip, BOOL modal, BOOL show, const std::function<void()>& refresh) {
  if (!strip.GetSafeHwnd()) {
    if (show) refresh();
    return;
  }
  strip.EnablePin(modal);
  if (!show) {
    strip.ShowWindow(SW_HIDE);
    return;
  }
  refresh();
  dialog.PostMessage(WM_PSEUDOSYS, kShowStrip, 0);
}

// The posted show, unless the dialog was hidden again meanwhile; at the dialog's corner, as the
// dialog may have been placed since the strip was (centred over its owner as it opened).
void ShowStripOfShownDialog(CWnd& dialog, CPseudoSys& strip) {
  if (!strip.GetSafeHwnd() || !dialog.IsWindowVisible()) return;
  strip.Reposition();
  strip.ShowWindow(SW_SHOWNA);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBitDialog, CSizeDialog)
  ON_WM_MOVING()
  ON_WM_SIZING()
  ON_MESSAGE(WM_PSEUDOSYS, OnPseudoSys)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

INT_PTR CBitDialog::DoModal() {
  modal = TRUE;
  return CSizeDialog::DoModal();
}

BOOL CBitDialog::OnInitDialog() {
  CSizeDialog::OnInitDialog();
  if (strip.Create(167, this)) strip.PostReposition();
  return TRUE;
}

void CBitDialog::OnOK() {
  if (modal)
    CSizeDialog::OnOK();
  else if (!keepVisible)
    ShowWindow(SW_HIDE);
}

void CBitDialog::OnCancel() {
  if (modal)
    EndDialog(IDCANCEL);
  else if (!keepVisible)
    ShowWindow(SW_HIDE);
}

void CBitDialog::OnMoving(UINT side, LPRECT rect) {
  CSizeDialog::OnMoving(side, rect);
  if (strip.GetSafeHwnd()) strip.Reposition();
}

void CBitDialog::OnSizing(UINT side, LPRECT rect) {
  CSizeDialog::OnSizing(side, rect);
  if (strip.GetSafeHwnd()) strip.Reposition();
}

LRESULT CBitDialog::OnPseudoSys(WPARAM code, LPARAM lParam) {
  if (code == kShowStrip) ShowStripOfShownDialog(*this, strip);
  if (code == 2) Refresh();
  if (code == 3) keepVisible = (lParam == 0);
  return 0;
}

void CBitDialog::OnShowWindow(BOOL show, UINT status) {
  CSizeDialog::OnShowWindow(show, status);
  FollowShow(*this, strip, modal, show, [this] { Refresh(); });
}

BEGIN_MESSAGE_MAP(CBitDHtmlDialog, CDHtmlDialog)
  ON_WM_MOVING()
  ON_WM_SIZING()
  ON_MESSAGE(WM_PSEUDOSYS, OnPseudoSys)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

INT_PTR CBitDHtmlDialog::DoModal() {
  modal = TRUE;
  return CDHtmlDialog::DoModal();
}

BOOL CBitDHtmlDialog::OnInitDialog() {
  CDHtmlDialog::OnInitDialog();
  if (strip.Create(167, this)) strip.PostReposition();
  return TRUE;
}

void CBitDHtmlDialog::OnOK() {
  if (modal)
    CDHtmlDialog::OnOK();
  else if (!keepVisible)
    ShowWindow(SW_HIDE);
}

void CBitDHtmlDialog::OnCancel() {
  if (modal)
    EndDialog(IDCANCEL);
  else if (!keepVisible)
    ShowWindow(SW_HIDE);
}

void CBitDHtmlDialog::OnMoving(UINT side, LPRECT rect) {
  CDHtmlDialog::OnMoving(side, rect);
  if (strip.GetSafeHwnd()) strip.Reposition();
}

void CBitDHtmlDialog::OnSizing(UINT side, LPRECT rect) {
  CDHtmlDialog::OnSizing(side, rect);
  if (strip.GetSafeHwnd()) strip.Reposition();
}

LRESULT CBitDHtmlDialog::OnPseudoSys(WPARAM code, LPARAM lParam) {
  if (code == kShowStrip) ShowStripOfShownDialog(*this, strip);
  if (code == 2) Refresh();
  if (code == 3) keepVisible = (lParam == 0);
  return 0;
}

void CBitDHtmlDialog::OnShowWindow(BOOL show, UINT status) {
  CDHtmlDialog::OnShowWindow(show, status);
  FollowShow(*this, strip, modal, show, [this] { Refresh(); });
}
