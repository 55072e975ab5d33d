// The design view's location history.
#include "design/ElemLocLog.h"

int CElemLocLog::Record(const CElemLoc& location) {
  if (m_skip) {
    // The selection change that a step back or forward caused.
    m_skip = 0;
    return m_index;
  }
  if (m_index < GetSize()) {
    InsertAt(m_index, location);
    ++m_index;
  } else {
    Add(location);
    m_index = static_cast<int>(GetSize());
  }
  return m_index;
}

void CElemLocLog::Back() {
  if (m_index <= 0) return;
  if (m_index > GetSize()) m_index = static_cast<int>(GetSize());
  m_skip = 1;
  --m_index;
  GoTo(GetAt(m_index));
}

void CElemLocLog::Forward() {
  // Only a step moves the design caret; a forward at the end must not swallow the next
  // genuine selection change.
  if (m_index >= GetSize()) return;
  if (m_index < 0) m_index = 0;
  m_skip = 1;
  GoTo(GetAt(m_index));
  ++m_index;
}

void CElemLocLog::GoTo(const CElemLoc& location) {
  if (!m_target) return;
  const CElemLoc copy(location);
  m_target->RestoreLocRange(location, copy);
}

void CElemLocLog::Clear() {
  RemoveAll();
  m_index = 0;
  m_skip = 0;
}
