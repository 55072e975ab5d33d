/*
 * Runs the list of border kinds for five panels: the base class fills the list, reads it and
 * reports choices, while the derived classes only replace the heading after the base has set
 * itself up. Each entry carries its parameter in brackets, so changing an entry's text can change
 * what the command receives.
 */
#include "panels/TB_LeftBorderType.h"

#include "panels/DlgCombo.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_LeftBorderType, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_LeftBorderType, CTB_Base)
  ON_CONTROL(CBN_SELENDOK, CTB_LeftBorderType::IDC_KINDS, OnStyleChosen)
END_MESSAGE_MAP()

CTB_LeftBorderType::~CTB_LeftBorderType() = default;

void CTB_LeftBorderType::FillStyles() {
  CDlgCombo list(*this, IDC_KINDS);
  if (!list) return;
  for (const char16_t* entry : {u"なし [none]", u"点線 [dotted]", u"破線 [dashed]", u"実線 [solid]", u"二重線 [double]"})
    list->AddString(entry);
  // Index 3 is the solid entry as long as the list keeps the order above.
  list->SetCurSel(3);
  list->SetFocus();
}

BOOL CTB_LeftBorderType::OnInitDialog() {
  CTB_Base::OnInitDialog();
  FillStyles();
  // The list took the focus itself.
  return FALSE;
}

CString& CTB_LeftBorderType::GetParameter(CString& out) {
  out = u"";
  CDlgCombo list(*this, IDC_KINDS);
  if (!list) return out;
  const int chosen = list->GetCurSel();
  if (chosen < 0) return out;
  CString entry;
  list->GetLBText(chosen, entry);
  // In "破線 [dashed]" the brackets are at 3 and 10, so the 6 characters from 4 are taken: "dashed".
  const int open = entry.Find(u'[');
  const int close = entry.Find(u']');
  if (open >= 0 && close > open) out = entry.Mid(open + 1, close - open - 1);
  return out;
}

// HandStyleChange gets the choice first; NotifyDirty is called only when it returns FALSE.
void CTB_LeftBorderType::OnStyleChosen() {
  CString kind;
  if (!HandStyleChange(GetParameter(kind))) NotifyDirty();
}

namespace {

// FALSE keeps the focus on the list, where FillStyles has put it.
BOOL InitWithHeading(CTB_LeftBorderType& panel, const char16_t* heading) {
  panel.SetDlgItemText(CTB_LeftBorderType::IDC_HEADING, heading);
  return FALSE;
}

}  // namespace

BOOL CTB_RightBorderType::OnInitDialog() {
  CTB_LeftBorderType::OnInitDialog();
  return InitWithHeading(*this, u"右境界線の種類:");
}

BOOL CTB_TopBorderType::OnInitDialog() {
  CTB_LeftBorderType::OnInitDialog();
  return InitWithHeading(*this, u"上境界線の種類:");
}

BOOL CTB_BottomBorderType::OnInitDialog() {
  CTB_LeftBorderType::OnInitDialog();
  return InitWithHeading(*this, u"下境界線の種類:");
}

BOOL CTB_BorderType::OnInitDialog() {
  CTB_LeftBorderType::OnInitDialog();
  return InitWithHeading(*this, u"境界線の種類:");
}
