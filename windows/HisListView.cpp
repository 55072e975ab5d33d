/*
 * Records row edits as list messages reach the window, and undoes or redoes them by making the
 * opposite or the same list calls. The history is one array with a position: records before it are
 * in effect, those from it on are undone. OnWndMsg hands a message to RecordMessage before the
 * control acts, while the old texts can still be read. Replay goes through the same window, so it
 * suspends recording meanwhile.
 */
#include "windows/HisListView.h"

#include <utility>

IMPLEMENT_DYNCREATE(CHisListView, CListView)

BEGIN_MESSAGE_MAP(CHisListView, CListView)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemChanging)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanging)
END_MESSAGE_MAP()

// ---- the history ------------------------------------------------------------------------------

void CEditHistory::Record(list_process record) {
  // With 5 records and position 3, records 3 and 4 are dropped, the new one becomes record 3 and
  // the position 4.
  if (m_position < Count()) m_records.RemoveAt(m_position, Count() - m_position);
  m_records.Add(std::move(record));
  m_position = Count();
}

void CEditHistory::Clear() {
  m_records.RemoveAll();
  m_position = 0;
}

// Marking the same record twice changes nothing, so an operation without edits adds no empty undo
// step.
void CEditHistory::MarkGroupEnd() {
  if (m_position > 0) m_records[m_position - 1].groupEnd = 1;
}

void CEditHistory::Undo(CHisListView& view) {
  const int start = m_position;
  while (m_position > 0) {
    const list_process& record = m_records[m_position - 1];
    // The mark on the newest record belongs to the group being undone and is passed over; the next
    // mark met ends the previous group. With records A, B(end), C, D(end) and position 4, D and C
    // are undone and the position stops at 2.
    if (record.groupEnd && m_position != start) break;
    Replay(view, record, true);
    --m_position;
  }
}

void CEditHistory::Redo(CHisListView& view) {
  while (m_position < Count()) {
    const list_process& record = m_records[m_position];
    Replay(view, record, false);
    ++m_position;
    // Tested after the step, so the marked record is still redone: from position 2 in that
    // example, C and D are replayed.
    if (record.groupEnd) break;
  }
}

void CEditHistory::Replay(CHisListView& view, const list_process& record, bool undo) {
  // The replay goes through the same list calls as any edit; it must not record itself.
  const int wasSuspended = view.m_suspended;
  view.m_suspended = 1;
  CListCtrl& list = view.GetListCtrl();
  const int kind = record.kind;
  if ((kind == list_process::kDeleted && undo) || (kind == list_process::kInserted && !undo)) {
    // A deleted row brings back all its columns. An inserted row has only its first text here; its
    // other cells return through their own change records.
    const CStrArray& texts = undo ? record.oldTexts : record.newTexts;
    if (list.InsertItem(record.row, texts.GetSize() > 0 ? texts[0].GetString() : u"") >= 0)
      for (INT_PTR c = 1; c < texts.GetSize(); ++c)
        list.SetItemText(record.row, static_cast<int>(c), texts[c]);
  } else if (kind == list_process::kDeleted || kind == list_process::kInserted) {
    list.DeleteItem(record.row);
  } else if (kind == list_process::kCellChanged) {
    const CStrArray& texts = undo ? record.oldTexts : record.newTexts;
    list.SetItemText(record.row, record.column, texts.GetSize() > 0 ? texts[0].GetString() : u"");
  }
  // The former value and not 0 is put back, so a view that was not recording stays that way.
  view.m_suspended = wasSuspended;
}

// ---- the view -------------------------------------------------------------------------------

int CHisListView::ColumnCount() const {
  CHeaderCtrl* header = GetListCtrl().GetHeaderCtrl();
  return header ? header->GetItemCount() : 0;
}

BOOL CHisListView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!m_suspended && m_hWnd) RecordMessage(message, wParam, lParam);
  return CListView::OnWndMsg(message, wParam, lParam, result);
}

namespace {

// The text a list message carries; a callback or missing text reads as empty.
CString ItemText(const LVITEMW* item) {
  if (!item || !item->pszText || item->pszText == LPSTR_TEXTCALLBACKW) return CString();
  return CString(item->pszText);
}

}  // namespace

void CHisListView::RecordMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  CListCtrl& list = GetListCtrl();
  const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
  auto deletion = [&](int row) {
    list_process record;
    record.kind = list_process::kDeleted;
    record.row = row;
    const int columns = ColumnCount();
    for (int c = 0; c < columns; ++c) record.oldTexts.Add(list.GetItemText(row, c));
    m_history.Record(std::move(record));
  };
  auto cellChange = [&](int row, int column, const CString& text) {
    list_process record;
    record.kind = list_process::kCellChanged;
    record.row = row;
    record.column = column;
    record.oldTexts.Add(list.GetItemText(row, column));
    record.newTexts.Add(text);
    m_history.Record(std::move(record));
  };
  switch (message) {
    case LVM_DELETEITEM: {
      const int row = static_cast<int>(wParam);
      // A row out of range deletes nothing, and a record of it would make undo insert a row that
      // never was.
      if (row >= 0 && row < list.GetItemCount()) deletion(row);
      break;
    }
    case LVM_DELETEALLITEMS:
      // Recorded from the last row up: for 3 rows the records are 2, 1, 0. Undo runs backwards and
      // inserts 0, 1, 2, so each index is valid when its turn comes.
      for (int row = list.GetItemCount() - 1; row >= 0; --row) deletion(row);
      break;
    case LVM_SETITEMW:
      // Changes of state or image alone carry no text and are not recorded.
      if (item && (item->mask & LVIF_TEXT)) cellChange(item->iItem, item->iSubItem, ItemText(item));
      break;
    case LVM_SETITEMTEXTW:
      // This message carries the row in wParam; the structure's iItem is not used.
      if (item) cellChange(static_cast<int>(wParam), item->iSubItem, ItemText(item));
      break;
    case LVM_INSERTITEMW:
      if (item && (item->mask & LVIF_TEXT)) {
        list_process record;
        record.kind = list_process::kInserted;
        // The control puts a row beyond the end at the end: the record keeps where it went.
        const int count = list.GetItemCount();
        record.row = item->iItem < 0 || item->iItem > count ? count : item->iItem;
        record.column = 0;
        record.newTexts.Add(ItemText(item));
        m_history.Record(std::move(record));
      }
      break;
    default: break;
  }
}

// A result of 0 lets a pending item change go ahead; non-zero would refuse it.
void CHisListView::OnItemChanging(NMHDR*, LRESULT* result) { *result = 0; }
