#include "windows/ClassNameChangeDlg.h"

#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "windows/Css.h"

namespace {
constexpr int kOldCombo = 1012;
constexpr int kNewEdit = 1016;

bool IsListed(const CString& name, const CStrArray& names) {
  if (name.IsEmpty()) return false;
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    if (names[i] == name) return true;
  return false;
}

bool IsNameStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80; }
bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-'; }

// Whether the name can stand after "." in a selector as it is: an identifier, which starts
// with a letter, "_", a character beyond ASCII or "-" before one of those (or a second "-").
bool IsSelectorName(const CString& name) {
  int i = 0;
  const int n = name.GetLength();
  if (i < n && name[i] == u'-') ++i;
  if (i >= n || !(IsNameStart(name[i]) || (i == 1 && name[i] == u'-'))) return false;
  for (++i; i < n; ++i)
    if (!IsNameChar(name[i])) return false;
  return true;
}
}  // namespace

BOOL CClassNameChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_classNames.RemoveAll();
  if (CCss* css = dynamic_cast<CCss*>(GetParent())) css->CollectClassNames(m_classNames);
  FillClassCombo();
  return TRUE;
}

void CClassNameChangeDlg::FillClassCombo() {
  CWnd* combo = GetDlgItem(kOldCombo);
  if (!combo) return;
  combo->SendMessage(CB_RESETCONTENT);
  for (INT_PTR i = 0; i < m_classNames.GetSize(); ++i)
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_classNames[i].GetString()));
}

CString CClassNameChangeDlg::CheckNewName(const CString& name, const CStrArray& used) {
  if (name.IsEmpty()) return u"新しい名前を入力してください!";
  for (INT_PTR i = 0; i < used.GetSize(); ++i)
    if (used[i] == name) return u"名前が重複しています。別の名前にしてください!";
  // A class name is one word of the class attribute: a blank would make it two classes.
  for (int i = 0; i < name.GetLength(); ++i)
    if (name[i] == u' ' || name[i] == u'\t' || name[i] == u'\r' || name[i] == u'\n' || name[i] == u'\f')
      return u"クラス名に空白は使えません。別の名前にしてください!";
  // A name the sheets cannot select (".1st", ".a.b", '.x"y') would part the renamed elements
  // from their rules; a quote would end the class attribute.
  if (!IsSelectorName(name))
    return u"クラス名は英字、_、-、全角文字で始め、英数字、_、-、全角文字だけで書いてください!";
  return CString();
}

void CClassNameChangeDlg::OnOK() {
  CString name;
  GetDlgItemText(kNewEdit, name);
  name.Trim();
  const CString refusal = CheckNewName(name, m_classNames);
  if (!refusal.IsEmpty()) {
    MessageBox(refusal, nullptr, MB_ICONERROR);
    return;
  }
  // Only a class the page has can be renamed: with none chosen (or one typed that no element
  // or selector uses) the rename would change nothing but still write the whole source anew.
  CString oldName;
  GetDlgItemText(kOldCombo, oldName);
  oldName.Trim();
  if (!IsListed(oldName, m_classNames)) {
    MessageBox(u"変更元のクラス名をリストから選んでください!", nullptr, MB_ICONERROR);
    return;
  }
  m_newName = name;
  m_oldName = oldName;
  EndDialog(IDOK);
}
