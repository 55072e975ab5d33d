// The style commands whose value comes from the decorative line, image line, background image
// and font name panels, and the columns button that only opens its panel. A choice in one of
// these panels runs its command at once; the command reads the panel's value, lets the design
// view apply it to the selection and updates the source of the element that changed.
#include "app/DlgWrap.h"
#include "app/MainFrame.h"
#include "panels/TB_BillConf.h"
#include "panels/TB_Fontname.h"
#include "panels/TB_Preview.h"
#include "platform/com/ComPtr.h"
#include "resources/CommandIds.h"

void CMainFrame::OnDecoratedUnderline() {
  // One declaration: the property before the first colon, the value after it.
  const CString declaration = GetPanelParameter(command::kDecoratedUnderline);
  const int colon = declaration.Find(u':');
  if (colon <= 0) return;
  CString property = declaration.Left(colon);
  CString value = declaration.Mid(colon + 1);
  property.Trim();
  value.Trim();
  CComPtr<IHTMLElement> changed;
  ApplyInlineStyle(property, value, &changed);
  SetModifiedAndRefresh(changed);
}

BOOL CMainFrame::OnImageBackgroundCommand(UINT id) {
  // The background panel has no value until its preview showed a choice; an empty value
  // would wipe the selection's own background.
  const CString value = GetPanelParameter(static_cast<int>(id));
  if (value.IsEmpty()) return TRUE;
  CComPtr<IHTMLElement> changed;
  ApplyInlineStyle(u"background", value, &changed);
  SetModifiedAndRefresh(changed);
  return TRUE;
}

void CMainFrame::OnFontName() {
  CString name;
  if (GetLastCommandLParam() != 0) {
    name = GetPanelParameter(command::kFontName);
  } else {
    // From a menu or a key: the same list in a small dialog. Cancelling it changes nothing,
    // the document's mark included.
    CDlgWrap<CTB_Fontname> dialog;
    if (dialog.DoModal() != IDOK) return;
    dialog.Panel().GetParameter(name);
  }
  if (name.IsEmpty()) return;
  CComPtr<IHTMLElement> changed;
  ApplyInlineStyle(u"font-family", name, &changed);
  SetModifiedAndRefresh(changed);
}

bool CMainFrame::GetCaptionOptions(int& selected, int& parent, int& siblings) const {
  auto* panel = dynamic_cast<CTB_BillConf*>(GetAssistPanel(command::kElementCaptions));
  if (!panel || !panel->GetSafeHwnd()) return false;
  selected = panel->IsSwitchOn(CTB_BillConf::IDC_SELECTED);
  parent = panel->IsSwitchOn(CTB_BillConf::IDC_PARENT);
  siblings = panel->IsSwitchOn(CTB_BillConf::IDC_SIBLINGS);
  return true;
}

void CMainFrame::OnPreview() {
  if (auto* panel = dynamic_cast<CTB_Preview*>(GetAssistPanel(command::kPreview))) panel->ReloadActivePreview();
}
