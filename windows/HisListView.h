#pragma once
// CHisListView: a report list view that keeps an undo and redo history of the edits made to
// its rows. It watches the list messages that insert, delete and change rows as they reach the
// window and records each change before the control carries it out, so whoever edits the rows
// (the view, the CSS window, its dialogs) gets undo by using the ordinary list calls. An
// operation is made one undo step by a CHisGroup around it.
//
// Threads: the view, its history and every caller run on the UI thread.
#include "platform/mfc/Array.h"
#include "platform/mfc/CtrlView.h"
#include "text/StrArray.h"

class CHisListView;

// One recorded change of the rows.
struct list_process {
  enum { kDeleted = 1, kInserted = 2, kCellChanged = 3 };
  int kind = -1;
  CStrArray oldTexts;  // deleted: every column of the row; cell: the text before the change
  CStrArray newTexts;  // inserted: the column-0 text; cell: the new text
  int row = -1;        // as the message gave it
  int groupEnd = 0;    // non-zero on the last record of an undo group
  int column = -1;     // cell: its column; inserted: 0; deleted: -1 (the whole row)
};

class CEditHistory {
 public:
  // The records from the position on are undone edits; a new record replaces them, as a redo
  // of them would replay their row indices onto rows the new edit has changed.
  void Record(list_process record);
  void Clear();
  // One group back; nothing at position 0.
  void Undo(CHisListView& view);
  // One group forward; nothing at the end.
  void Redo(CHisListView& view);
  int Position() const { return m_position; }
  int Count() const { return static_cast<int>(m_records.GetSize()); }
  const list_process& At(int index) const { return m_records[index]; }
  void MarkGroupEnd();

 private:
  static void Replay(CHisListView& view, const list_process& record, bool undo);
  int m_position = 0;
  CArray<list_process> m_records;
};

class CHisListView : public CListView {
  DECLARE_DYNCREATE(CHisListView)

 public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // A fresh view records nothing until its owner has filled it and starts recording.
  void StartRecording() { m_suspended = 0; }
  void ClearHistory() { m_history.Clear(); }
  // The record just before the position ends an undo group; nothing at position 0.
  void MarkGroupEnd() { m_history.MarkGroupEnd(); }
  BOOL CanUndo() const { return m_history.Position() > 0; }
  BOOL CanRedo() const { return m_history.Position() < m_history.Count(); }
  void Undo() { m_history.Undo(*this); }
  void Redo() { m_history.Redo(*this); }
  CEditHistory& History() { return m_history; }
  BOOL IsRecording() const { return m_suspended == 0; }
  // The number of columns: the items of the list's header.
  int ColumnCount() const;

 protected:
  friend class CEditHistory;
  void RecordMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnItemChanging(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  int m_suspended = 1;
  CEditHistory m_history;
};

// Makes one user operation one undo step: marks a group end when made and again when it goes,
// also when the operation is left by an exception.
class CHisGroup {
 public:
  explicit CHisGroup(CHisListView& view) : m_view(view) { m_view.MarkGroupEnd(); }
  ~CHisGroup() { m_view.MarkGroupEnd(); }
  CHisGroup(const CHisGroup&) = delete;
  CHisGroup& operator=(const CHisGroup&) = delete;

 private:
  CHisListView& m_view;
};
