/*
 * Carries one style keyword between a dialog's combo box and an element's inline style, matching
 * by entry text in both directions, so the entries must be spelled as the style values themselves.
 */
#include "panels/SimpleCombo.h"

#include "element/ElementPtr.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"

namespace {

constexpr char16_t kComboClear[] = u"消去";

}  // namespace

void CSimpleCombo::ReadFromElement(CWnd* dialog, IHTMLElement* element) const {
  if (!dialog || !dialog->GetSafeHwnd()) return;
  CString value;
  if (element) CElementPtr(element).GetInlineStyleValue(m_attribute, value);
  value.Trim();
  LRESULT index = CB_ERR;
  // The search start of -1 covers the list from its first entry. An empty value skips the search
  // and leaves CB_ERR, which becomes the -1 that clears the selection.
  if (!value.IsEmpty())
    index = ::SendDlgItemMessageW(dialog->GetSafeHwnd(), m_id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(value)));
  ::SendDlgItemMessageW(dialog->GetSafeHwnd(), m_id, CB_SETCURSEL,
                        index == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
}

void CSimpleCombo::WriteToElement(CWnd* dialog, IHTMLElement* element) const {
  if (!dialog || !element) return;
  CString text;
  dialog->GetDlgItemText(m_id, text);
  // An empty list writes nothing rather than wiping the property.
  if (text.IsEmpty()) return;
  const CElementPtr target(element);
  if (text == kComboClear)
    target.RemoveInlineStyleProperty(m_attribute);
  else
    target.SetStyleValue(m_attribute, text);
}
