/*
 * Carries a colour from the element to the dialog's edit and swatch, and from the shared panel
 * back to all three. OnButton makes this object the panel's owner and remembers the element. The
 * panel's answer arrives later as an APN_COLOR_CHOSEN message, and OnColorChosen then uses the
 * remembered element. CreateForMessages must therefore have run before a choice can arrive.
 */
#include "panels/ColorCpx.h"

#include "foundation/AppNotify.h"
#include "panels/2DEdit.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Color.h"
#include "platform/win/Controls.h"
#include "platform/win/Styles.h"
#include "dialogs/ColorDlg.h"

BEGIN_MESSAGE_MAP(CColorCpx, CWnd)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

CColorCpx::CColorCpx(int buttonId, int editId, int swatchId, C2DEdit* dialog, LPCWSTR attribute, CTB_Color* panel)
    : m_buttonId(buttonId), m_editId(editId), m_swatchId(swatchId), m_dialog(dialog), m_attribute(attribute),
      m_panel(panel) {}

CColorCpx::~CColorCpx() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CColorCpx::CreateForMessages() {
  const RECT empty{};
  return Create(AfxRegisterWndClass(0), u"for-message", WS_CHILD, empty, m_dialog, 0);
}

void CColorCpx::RedrawSwatch() const {
  if (CWnd* swatch = m_dialog ? m_dialog->GetDlgItem(m_swatchId) : nullptr)
    swatch->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CColorCpx::ReadFromElement(IHTMLElement* element) {
  if (!m_dialog || !m_dialog->GetSafeHwnd()) return;
  CString value;
  if (element) CElementPtr(element).GetInlineStyleValue(m_attribute, value);
  m_dialog->SetDlgItemText(m_editId, value);
  RedrawSwatch();
}

void CColorCpx::OnButton(IHTMLElement* element) {
  if (!m_dialog || !m_panel || !m_panel->GetSafeHwnd()) return;
  CWnd* button = m_dialog->GetDlgItem(m_buttonId);
  // A click that unchecks the button stops here, so only the checking click opens the panel.
  if (!button || m_dialog->IsDlgButtonChecked(m_buttonId) != BST_CHECKED) return;
  CString text;
  m_dialog->GetDlgItemText(m_editId, text);
  RECT anchor{};
  button->GetWindowRect(&anchor);
  m_panel->SetOwnerAndText(this, text);
  // Kept until the choice arrives, because the message handler gets no element of its own.
  m_element = element;
  m_panel->ShowAt(&anchor);
}

void CColorCpx::OnColorChosen() {
  if (!m_dialog || !m_panel) return;
  const CString text = m_panel->GetText();
  m_dialog->SetDlgItemText(m_editId, text);
  RedrawSwatch();
  IHTMLElement* element = m_element;
  // With a null element the edit and swatch still change, but no style is written.
  m_dialog->WriteTracked(element, [&] {
    if (element) CElementPtr(element).SetStyleValue(m_attribute, text);
  });
  // Hiding the panel that chose the colour records the undo step of this change.
  m_panel->HidePanel();
  m_dialog->EditRecordedByPanel();
}

bool CColorCpx::GetSwatchColor(COLORREF& colour) const {
  if (!m_dialog) return false;
  CString text;
  m_dialog->GetDlgItemText(m_editId, text);
  // The swatch colour is parsed from the edit's current text, so typed colours count as well as
  // chosen ones.
  return CColorDlg::ParseColour(text, colour) != FALSE;
}

LRESULT CColorCpx::OnAppNotify(WPARAM wParam, LPARAM) {
  if (AppNotifyCode(wParam) == APN_COLOR_CHOSEN) OnColorChosen();
  return 0;
}
