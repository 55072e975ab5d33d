#pragma once
// CSLog: the history of caret positions in the source view, stepped through by the
// commands "カーソル位置を前に移動" (back) and "カーソル位置を後に移動" (forward). The base
// array holds the recorded character indexes, oldest first; the index counts the positions
// behind the current place. Every length change of the source text shifts the positions
// after it, so they keep pointing at the same text.
//
// Threads: UI thread only (a member of the main frame).
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"

class CRichEditCtrl;

class CSLog : public CArray<int, int> {
 public:
  // The operations the history has seen since the last insertion, newest last.
  enum CSLog_type { kForward = 0, kBack = 1, kCaret = 2 };

  // The source edit control whose caret is recorded and moved; null until the source view
  // exists, and then every operation that reads or moves the caret does nothing.
  void SetControl(CRichEditCtrl* control) { m_control = control; }

  // Records a position unless it repeats a neighbour of the current place; the new index.
  int Record(int position);
  // Records the caret (the selection start).
  void RecordCaret();
  // Called for every left button press in the source view, before the caret moves.
  void RecordNow() { RecordCaret(); }
  // An arrow key moved the caret: the next RecordIfMoved records where it went.
  void MarkMoved() { m_moved = 1; }
  void SetMovedFlag() { m_moved = 1; }
  void RecordIfMoved();

  void Back();
  void Forward();
  // Caret at the position, clamped to the text's length.
  void SetCaret(int position);

  BOOL CanGoBack() const { return GetSize() > 0 && m_index > 0 ? TRUE : FALSE; }
  BOOL CanGoForward() const { return GetSize() > 0 && m_index < GetSize() ? TRUE : FALSE; }
  void Clear();
  // Adds delta to every recorded position at or after offset.
  void ShiftPositions(int offset, int delta);

  int GetIndex() const { return m_index; }
  const CArray<int, int>& GetKinds() const { return m_kinds; }

 private:
  // The selection start of the control; -1 without a control.
  int CaretPosition() const;
  // The last back or forward step before the operation in progress; -1 when none.
  int LastNavigation() const;

  CRichEditCtrl* m_control = nullptr;
  int m_index = 0;
  int m_moved = 0;
  CArray<int, int> m_kinds;
};
