#include "dialogs/CharsetSelector.h"

#include <climits>

#include "foundation/HtmlFile.h"
#include "platform/mfc/WinApp.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MessageBox.h"
#include "text/MLangConv.h"

namespace {

// The code column's text as a number: its leading decimal digits (none gives 0).
long CodeOf(const CString& text) {
  long value = 0;
  for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    if (value > (LONG_MAX - 9) / 10) break;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCharsetSelector, CDialog)
  ON_NOTIFY(HDN_ITEMCLICKW, 0, OnHeaderClick)
END_MESSAGE_MAP()

BOOL CCharsetSelector::Choose(CWnd* parent, CString& charset, UINT& codePage) {
  CCharsetSelector dialog(parent);
  if (dialog.DoModal() != IDOK) return FALSE;
  charset = dialog.m_charsetName;
  codePage = static_cast<UINT>(dialog.m_codePage);
  return TRUE;
}

BOOL CCharsetSelector::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_list.SubclassDlgItem(kList, this)) return TRUE;
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT |
                          LVS_EX_LABELTIP);
  m_list.SendMessage(LVM_SETHOVERTIME, 0, 0);
  m_list.InsertColumn(kNameColumn, u"文字セット名", LVCFMT_LEFT, 100);
  m_list.InsertColumn(kDescriptionColumn, u"説明", LVCFMT_LEFT, 300);
  m_list.InsertColumn(kCodeColumn, u"コード", LVCFMT_LEFT, 100);
  FillCharsetList();
  return TRUE;
}

void CCharsetSelector::FillCharsetList() {
  m_list.DeleteAllItems();
  // The main frame's service when there is a frame; its table was read when it was made.
  CMLangConv& service = HtmlFileCharsetService();
  if (service.GetCodePageInfos() == nullptr) service.CreateMLang();
  const MIMECPINFO* infos = service.GetCodePageInfos();
  if (infos == nullptr) return;
  for (UINT i = 0; i < service.GetCodePageCount(); ++i) AddCharsetRow(infos[i]);
}

void CCharsetSelector::AddCharsetRow(const MIMECPINFO& info) {
  const int row = m_list.InsertItem(m_list.GetItemCount(), info.wszWebCharset);
  if (row < 0) return;
  m_list.SetItemText(row, kDescriptionColumn, info.wszDescription);
  CString code;
  code.Format(u"%d", static_cast<int>(info.uiCodePage));
  m_list.SetItemText(row, kCodeColumn, code);
  m_list.SetItemData(row, static_cast<DWORD_PTR>(row));
}

void CCharsetSelector::OnHeaderClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<const NMHEADERW*>(header);
  if (click->iItem >= kNameColumn && click->iItem <= kCodeColumn) {
    m_sortColumn = click->iItem;
    SortRows();
  }
  *result = 0;
}

void CCharsetSelector::SortRows() {
  // The comparison reads the texts as they were when the sort began: the list moves its rows
  // while it sorts, so reading it by index meanwhile would compare rows that have moved.
  m_sortTexts.clear();
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_sortTexts.push_back(m_list.GetItemText(row, m_sortColumn));
  m_list.SortItems(&CCharsetSelector::CompareRows, reinterpret_cast<DWORD_PTR>(this));
  m_sortTexts.clear();
  RenumberRows();
}

int CCharsetSelector::CompareRows(LPARAM first, LPARAM second, LPARAM self) {
  const auto* dialog = reinterpret_cast<const CCharsetSelector*>(self);
  const auto& texts = dialog->m_sortTexts;
  if (first < 0 || second < 0 || static_cast<size_t>(first) >= texts.size() ||
      static_cast<size_t>(second) >= texts.size())
    return 0;
  const CString& a = texts[static_cast<size_t>(first)];
  const CString& b = texts[static_cast<size_t>(second)];
  if (dialog->m_sortColumn == kCodeColumn) {
    // Code pages are numbers: 874 comes before 1252, not after 65001.
    const long x = CodeOf(a);
    const long y = CodeOf(b);
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  const int order = a.Compare(b);
  return order < 0 ? -1 : (order == 0 ? 0 : 1);
}

void CCharsetSelector::RenumberRows() {
  // The comparison reads rows by their data, so the next sort must start from indexes again.
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetItemData(row, static_cast<DWORD_PTR>(row));
}

void CCharsetSelector::OnOK() {
  const int row = m_list.GetSafeHwnd() ? m_list.GetSelectionMark() : -1;
  if (row < 0 || row >= m_list.GetItemCount()) {
    AfxMessageBox(u"リストの中から文字セットを選択してください", MB_ICONEXCLAMATION);
    return;
  }
  m_codePage = static_cast<int>(CodeOf(m_list.GetItemText(row, kCodeColumn)));
  m_charsetName = m_list.GetItemText(row, kNameColumn);
  CDialog::OnOK();
}

void CCharsetSelector::OnCancel() { EndDialog(IDCANCEL); }
