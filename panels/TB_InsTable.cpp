/*
 * Builds table markup from two counts and two check boxes. InitControls ties each up-down to its
 * edit field; BuildTable reads both fields through GetCount, which brings any text into range, and
 * joins header, body and footer with the same number of columns. Without a window the result is a
 * single body cell.
 */
#include "panels/TB_InsTable.h"

#include <string>

#include "platform/base/Utf.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_InsTable, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_InsTable, CTB_Base)
  ON_BN_CLICKED(CTB_InsTable::IDC_HEADER, OnToggleHeader)
  ON_BN_CLICKED(CTB_InsTable::IDC_FOOTER, OnToggleFooter)
END_MESSAGE_MAP()

CTB_InsTable::~CTB_InsTable() = default;

BOOL CTB_InsTable::OnInitDialog() {
  CTB_Base::OnInitDialog();
  InitControls();
  return TRUE;
}

void CTB_InsTable::InitControls() {
  for (const auto& [spin, edit] : {std::pair{IDC_ROWS_SPIN, IDC_ROWS}, std::pair{IDC_COLUMNS_SPIN, IDC_COLUMNS}}) {
    // The range is set before the position, since an up-down keeps its position within its range.
    // The edit also gets its "1" directly, so it is filled whether or not the up-down writes to
    // its buddy.
    const HWND updown = ::GetDlgItem(m_hWnd, spin);
    ::SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, edit)), 0);
    ::SendMessageW(updown, UDM_SETRANGE32, 1, kMaxCells);
    ::SendMessageW(updown, UDM_SETPOS32, 0, 1);
    SetDlgItemText(edit, u"1");
  }
}

// The handler does the flipping, so the box must not change itself on a click.
void CTB_InsTable::OnToggleHeader() {
  CheckDlgButton(IDC_HEADER, IsDlgButtonChecked(IDC_HEADER) ? BST_UNCHECKED : BST_CHECKED);
}

void CTB_InsTable::OnToggleFooter() {
  CheckDlgButton(IDC_FOOTER, IsDlgButtonChecked(IDC_FOOTER) ? BST_UNCHECKED : BST_CHECKED);
}

int CTB_InsTable::GetCount(int editId) const {
  if (!m_hWnd) return 1;
  CString text;
  GetDlgItemText(editId, text);
  text.Trim();
  long long value = 0;
  int i = 0;
  const bool negative = i < text.GetLength() && text[i] == u'-';
  if (negative || (i < text.GetLength() && text[i] == u'+')) ++i;
  const int digitsFrom = i;
  // Once the value is above the limit, further digits are passed over without being added, so a
  // long number cannot overflow. "99999" stops growing at 9999 and is returned as 1000.
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (value <= kMaxCells) value = value * 10 + (text[i] - u'0');
  // Reading stops at the first character that is not a digit, so "12 rows" gives 12; "abc", "-5"
  // and "0" give 1.
  if (i == digitsFrom || negative || value < 1) return 1;
  return value > kMaxCells ? kMaxCells : static_cast<int>(value);
}

CString CTB_InsTable::BuildHeader(int columns) const {
  CString header = u"<thead><tr>";
  for (int c = 0; c < columns; ++c) header += u"<th> -cell- </th>";
  return header + u"</tr></thead>";
}

CString CTB_InsTable::BuildFooter(int columns) const {
  CString footer = u"<tfoot><tr>";
  for (int c = 0; c < columns; ++c) footer += u"<th> -cell- </th>";
  return footer + u"</tr></tfoot>";
}

CString CTB_InsTable::BuildTable() const {
  const int rows = GetCount(IDC_ROWS);
  const int columns = GetCount(IDC_COLUMNS);
  std::u16string body;
  // The cells are numbered from zero: with 2 rows and 3 columns the last one reads "(1,2)".
  for (int r = 0; r < rows; ++r) {
    body += u"<tr>";
    for (int c = 0; c < columns; ++c)
      body += u"<td> (" + Utf8ToUtf16(std::to_string(r)) + u"," + Utf8ToUtf16(std::to_string(c)) + u") </td>";
    body += u"</tr>";
  }
  CString table = u"<table>";
  if (m_hWnd && IsDlgButtonChecked(IDC_HEADER)) table += BuildHeader(columns);
  table += CString(u"<tbody>") + CString(body.c_str()) + u"</tbody>";
  if (m_hWnd && IsDlgButtonChecked(IDC_FOOTER)) table += BuildFooter(columns);
  return table + u"</table>";
}
