// The source view's caret history: recording, stepping back and forward, shifting by edits.
#include "source/SLog.h"

#include <algorithm>

#include "platform/mfc/RichEditCtrl.h"

int CSLog::CaretPosition() const {
  if (!m_control) return -1;
  LONG start = 0, end = 0;
  m_control->GetSel(start, end);
  return static_cast<int>(start);
}

int CSLog::LastNavigation() const {
  // The newest kind belongs to the operation in progress.
  for (INT_PTR i = m_kinds.GetSize() - 2; i >= 0; --i)
    if (m_kinds[i] != kCaret) return m_kinds[i];
  return -1;
}

int CSLog::Record(int p) {
  const int n = static_cast<int>(GetSize());
  if (n == 0) {
    Add(p);
    m_index = 1;
    return m_index;
  }
  if (m_index >= n) {
    m_index = n;
    if (GetAt(n - 1) != p) {
      Add(p);
      m_index = n + 1;
    }
    return m_index;
  }
  if (m_index <= 0) {
    // The place is before the oldest position: keep it right after that one.
    if (GetAt(0) != p && (n < 2 || GetAt(1) != p)) {
      InsertAt(1, p);
      m_index = 2;
    }
    return m_index;
  }
  if (LastNavigation() == kBack) {
    if (m_index == n - 1) {
      if (GetAt(m_index) != p) {
        Add(p);
        m_index = n + 1;
        m_kinds.RemoveAll();
      }
    } else if (GetAt(m_index) != p && GetAt(m_index + 1) != p) {
      InsertAt(m_index + 1, p);
      m_index += 2;
      m_kinds.RemoveAll();
    }
    return m_index;
  }
  if (GetAt(m_index) != p && GetAt(m_index - 1) != p) {
    InsertAt(m_index, p);
    ++m_index;
  }
  return m_index;
}

void CSLog::RecordCaret() {
  if (!m_control) return;
  m_kinds.Add(kCaret);
  Record(CaretPosition());
}

void CSLog::RecordIfMoved() {
  if (!m_moved) return;
  m_moved = 0;
  RecordCaret();
}

void CSLog::Back() {
  m_kinds.Add(kBack);
  if (GetSize() == 0 || m_index <= 0) {
    m_index = 0;
    return;
  }
  if (!m_control) return;
  const int a = CaretPosition();
  const int old = m_index;
  Record(a);
  m_index = std::min(old - 1, static_cast<int>(GetSize()) - 1);
  int c = GetAt(m_index);
  if (c == a) {
    // The caret already stands there: go one further.
    --m_index;
    if (m_index < 0) {
      m_index = 0;
      return;
    }
    c = GetAt(m_index);
  }
  SetCaret(c);
}

void CSLog::Forward() {
  m_kinds.Add(kForward);
  if (GetSize() == 0) {
    m_index = 0;
    return;
  }
  if (m_index >= GetSize()) {
    m_index = static_cast<int>(GetSize());
    return;
  }
  if (!m_control) return;
  const int a = CaretPosition();
  Record(a);
  if (m_index >= GetSize()) return;
  int c = GetAt(m_index);
  if (c == a) {
    ++m_index;
    if (m_index >= GetSize()) return;
    c = GetAt(m_index);
  }
  SetCaret(c);
  ++m_index;
}

void CSLog::SetCaret(int position) {
  if (!m_control) return;
  const LONG at = std::clamp<LONG>(position, 0, m_control->GetTextLength());
  m_control->SetSel(at, at);
}

void CSLog::Clear() {
  RemoveAll();
  m_kinds.RemoveAll();
  m_index = 0;
  m_moved = 0;
}

void CSLog::ShiftPositions(int offset, int delta) {
  // A position inside deleted text may fall before the edit; never before the text.
  for (int& position : *this)
    if (position >= offset) position = std::max(position + delta, 0);
}
