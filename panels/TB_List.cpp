/*
 * Builds list markup from a selected item count and marker. The marker table fills the combo box,
 * decides the tag and supplies the style word, so a selection index is used directly as a table
 * index and the box must keep the table's order.
 */
#include "panels/TB_List.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_List, CTB_Base)

namespace {

// Two rules hold for each entry: the word after its last space is the style written to the markup,
// and the unordered markers occupy the first four places.
const char16_t* const kMarkers[] = {u"● 黒丸 disc",
                                    u"○ 白丸 circle",
                                    u"■ 四角 square",
                                    u"   なし none",
                                    u"1  数字 decimal",
                                    u"i  ローマ数字(小) lower-roman",
                                    u"I  ローマ数字(大) upper-roman",
                                    u"a  小文字 lower-alpha",
                                    u"A  大文字 upper-alpha"};

}  // namespace

CTB_List::~CTB_List() = default;

BOOL CTB_List::OnInitDialog() {
  CTB_Base::OnInitDialog();
  FillCounts();
  FillStyles();
  return TRUE;
}

void CTB_List::FillCounts() {
  const HWND combo = ::GetDlgItem(m_hWnd, IDC_COUNT);
  for (int n = 1; n <= 10; ++n) {
    // For 7 the second place is zero and the text is "7"; for 10 the places hold "1" and "0".
    const char16_t digits[3] = {n < 10 ? static_cast<char16_t>(u'0' + n) : u'1', n < 10 ? u'\0' : u'0', 0};
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(digits));
  }
  ::SendMessageW(combo, CB_SETCURSEL, 2, 0);
}

void CTB_List::FillStyles() {
  const HWND list = ::GetDlgItem(m_hWnd, IDC_MARKER);
  for (const char16_t* marker : kMarkers) ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(marker));
  ::SendMessageW(list, CB_SETCURSEL, 0, 0);
}

int CTB_List::GetItemCount() const {
  // Three is also what a new panel gives, since FillCounts selects index 2.
  if (!m_hWnd) return 3;
  const LRESULT selected = ::SendMessageW(::GetDlgItem(m_hWnd, IDC_COUNT), CB_GETCURSEL, 0, 0);
  return selected < 0 ? 0 : static_cast<int>(selected) + 1;
}

int CTB_List::GetMarkerIndex() const {
  if (!m_hWnd) return 0;
  const LRESULT selected = ::SendMessageW(::GetDlgItem(m_hWnd, IDC_MARKER), CB_GETCURSEL, 0, 0);
  // No selection, or an index outside the table, falls back to the first marker, so callers can
  // index the table without a test.
  return selected >= 0 && selected < static_cast<LRESULT>(std::size(kMarkers)) ? static_cast<int>(selected) : 0;
}

// Index 3, "none", is the last unordered marker; 4, "decimal", is the first ordered one.
CString CTB_List::GetListTag() const { return GetMarkerIndex() > 3 ? u"ol" : u"ul"; }

CString CTB_List::GetListStyleType() const {
  const CString marker = kMarkers[GetMarkerIndex()];
  return marker.Mid(marker.ReverseFind(u' ') + 1);
}

CString CTB_List::BuildList() const {
  const CString tag = GetListTag();
  CString list = CString(u"<") + tag + u" style=\"list-style-type:" + GetListStyleType() + u"\" >";
  // A count of 0 skips the loop and leaves an empty list element.
  for (int i = GetItemCount(); i > 0; --i) list += u"<li>ここを編集します</li>";
  return list + u"</" + tag + u">";
}
