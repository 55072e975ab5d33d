/*
 * Lets the user edit a style text and name the class it will move to. OnInitDialog fills the
 * controls from the members, OnOK checks the name and writes both texts back, and
 * CStyleSuctionRunner wraps the whole as one call. The setters must therefore run before DoModal.
 */
#include "windows/StyleSuctionDlg.h"

#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNAMIC(CStyleSuctionDlg, CDialog)

namespace {

constexpr int kStyleText = 1016;
constexpr int kClassCombo = 1012;

}  // namespace

BOOL CStyleSuctionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_proposedName = m_strClassName;
  if (CWnd* combo = GetDlgItem(kClassCombo)) {
    // Inserted at their places, the names keep the order of the array.
    for (INT_PTR i = 0; i < m_classNames.GetSize(); ++i)
      combo->SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(m_classNames[i].GetString()));
    combo->SetWindowText(m_strClassName);
  }
  SetDlgItemText(kStyleText, m_strStyle);
  return TRUE;
}

// "a:1;", an empty line, "b:2" and "c:3" on lines of their own give "a:1;b:2;c:3". A CR LF pair
// ends the line twice, but the second, empty line is dropped.
CString CStyleSuctionDlg::JoinStyleLines(const CString& text) {
  CString joined;
  CString line;
  auto endLine = [&]() {
    CString trimmed = line;
    trimmed.Trim();
    line.Empty();
    if (trimmed.IsEmpty()) return;
    if (!joined.IsEmpty() && joined[joined.GetLength() - 1] != u';') joined += u';';
    joined += trimmed;
  };
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      endLine();
    } else if (c >= 0x20) {
      line += c;
    }
  }
  // The last line has no break after it to end it.
  endLine();
  return joined;
}

// No-break and ideographic spaces count as blanks too. Digits are refused only at the start or
// after a leading hyphen: "1a" and "-1a" fail, "a1" passes.
CString CStyleSuctionDlg::CheckClassName(const CString& name) {
  if (name.IsEmpty()) return u"付与するクラス名を入力してください。";
  for (int i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name[i];
    if (c <= 0x20 || c == 0xA0 || c == 0x3000)
      return u"クラス名「" + name + u"」には空白を入れられません。";
    if (CString(u".#:;,{}[]()<>\"'\\/*+~=!@$%^&|`?").Find(c) >= 0)
      return u"クラス名「" + name + u"」には記号「" + CString(c) + u"」を使えません。";
  }
  if ((name[0] >= u'0' && name[0] <= u'9') ||
      (name[0] == u'-' && name.GetLength() > 1 && name[1] >= u'0' && name[1] <= u'9'))
    return u"クラス名「" + name + u"」は数字で始められません。";
  return CString();
}

BOOL CStyleSuctionDlg::IsNameInUse(const CString& name) const {
  for (INT_PTR i = 0; i < m_classNames.GetSize(); ++i)
    if (m_classNames[i] == name) return TRUE;
  return FALSE;
}

void CStyleSuctionDlg::OnOK() {
  CString name;
  if (CWnd* combo = GetDlgItem(kClassCombo)) combo->GetWindowText(name);
  // A name the rule cannot be written under would lose the element's look: the user picks
  // another. A name in use is allowed only after the warning, since the rules already written
  // for it would style the element too.
  const CString problem = CheckClassName(name);
  if (!problem.IsEmpty()) {
    AfxMessageBox(problem, MB_ICONEXCLAMATION);
    if (CWnd* combo = GetDlgItem(kClassCombo)) combo->SetFocus();
    return;
  }
  // "No" is the default button, and any answer but "Yes" leads back to the name box.
  if (name != m_proposedName && IsNameInUse(name) &&
      AfxMessageBox(u"クラス名「" + name + u"」はもう使われています。このクラス名を付けますか？\n（少し変えた名前にするなら「いいえ」）",
                    MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) {
    if (CWnd* combo = GetDlgItem(kClassCombo)) combo->SetFocus();
    return;
  }
  CString style;
  GetDlgItemText(kStyleText, style);
  // The members change only once the name has passed, so a refused one leaves them as they were.
  m_strClassName = name;
  m_strStyle = JoinStyleLines(style);
  CDialog::OnOK();
}

// Both texts go in as proposals and come out as confirmed; after another answer they keep the
// caller's values.
INT_PTR CStyleSuctionRunner::Run(CWnd* owner, const CStrArray& classNames, CString& className, CString& styleText) {
  CStyleSuctionDlg dialog(owner);
  dialog.SetClassNames(classNames);
  dialog.SetClassName(className);
  dialog.SetStyleText(styleText);
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDOK) {
    dialog.GetClassName(className);
    dialog.GetStyleText(styleText);
  }
  return answer;
}
