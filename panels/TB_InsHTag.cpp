/*
 * Offers six heading levels in a combo box and turns the selected or typed one into heading
 * markup.
 */
#include "panels/TB_InsHTag.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_InsHTag, CTB_Base)

CTB_InsHTag::~CTB_InsHTag() = default;

BOOL CTB_InsHTag::OnInitDialog() {
  CTB_Base::OnInitDialog();
  const HWND combo = ::GetDlgItem(m_hWnd, IDC_LEVEL);
  for (const char16_t* level : {u"H1", u"H2", u"H3", u"H4", u"H5", u"H6"})
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level));
  ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
  return TRUE;
}

int CTB_InsHTag::GetLevel() const {
  if (!m_hWnd) return 1;
  const HWND combo = ::GetDlgItem(m_hWnd, IDC_LEVEL);
  const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  // Entry 0 is "H1", so index 2 gives level 3. A negative index means that no entry is selected,
  // and the typed text is read instead.
  if (selected >= 0 && selected < 6) return static_cast<int>(selected) + 1;
  CString typed;
  GetDlgItemText(IDC_LEVEL, typed);
  typed.Trim();
  // "h3" is cut to "3" and gives 3; "H7" and "33" fail the next test and give 1.
  if (typed.GetLength() == 2 && (typed[0] == u'H' || typed[0] == u'h')) typed = typed.Mid(1);
  if (typed.GetLength() == 1 && typed[0] >= u'1' && typed[0] <= u'6') return typed[0] - u'0';
  return 1;
}

CString CTB_InsHTag::BuildHeading() const {
  const char16_t digit[2] = {static_cast<char16_t>(u'0' + GetLevel()), 0};
  return CString(u"<h") + digit + u">ここを編集</h" + digit + u">";
}
