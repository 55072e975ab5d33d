// The position and character-count table: filled by one walk over the BODY, read by
// linear scans.
#include "document/DPtr_CCnt.h"

#include "document/MarkupPtr.h"

void CDPtr_CCnt::Build(CMarkupPtr& walker) {
  if (walker.IsEmpty()) return;
  RemoveAll();
  walker.MoveToBodyStart();
  m_minPos = walker.GetMarkupPosition();
  int count = 0;
  // The start itself becomes a checkpoint only when an element opens right there; no characters
  // precede it.
  if (walker.GetContextRight() == CONTEXT_TYPE_EnterScope) Add(p_c{m_minPos, 0});
  while (walker.AdvanceToNextElement(count) == 0) Add(p_c{walker.GetMarkupPosition(), count});
  // Read after the step that ended the walk, so the end values can lie beyond the last checkpoint.
  m_maxPos = walker.GetMarkupPosition();
  m_maxChar = count;
}

// One scan serves both columns, chosen by the member pointer. With values 3, 8, 15 the argument 8
// gives index 0, 20 gives 2 and 3 gives -1.
int CDPtr_CCnt::FindLastBefore(int value, int p_c::*column) const {
  const INT_PTR size = GetSize();
  for (INT_PTR i = 0; i < size; ++i)
    if (GetAt(i).*column >= value) return static_cast<int>(i) - 1;
  return static_cast<int>(size) - 1;
}

// Accepts -1, which leads to entry 0. Null means that the index was the last one or the table is
// empty. The pointer refers into the array, so it must not be kept across a Build.
const p_c* CDPtr_CCnt::After(int index) const { return index + 1 < GetSize() ? &GetAt(index + 1) : nullptr; }

int CDPtr_CCnt::FindLastBeforePos(int position) const { return FindLastBefore(position, &p_c::m_pos); }
int CDPtr_CCnt::FindLastBeforeChars(int count) const { return FindLastBefore(count, &p_c::m_chars); }

int CDPtr_CCnt::PosBeforePos(int position) const {
  const int i = FindLastBeforePos(position);
  return i < 0 ? m_minPos : GetAt(i).m_pos;
}

int CDPtr_CCnt::CharsBeforePos(int position) const {
  // Searches by position but answers from the other column of the same entry.
  const int i = FindLastBeforePos(position);
  return i < 0 ? 0 : GetAt(i).m_chars;
}

int CDPtr_CCnt::PosBeforeChars(int count) const {
  const int i = FindLastBeforeChars(count);
  return i < 0 ? m_minPos : GetAt(i).m_pos;
}

int CDPtr_CCnt::CharsBeforeChars(int count) const {
  const int i = FindLastBeforeChars(count);
  return i < 0 ? 0 : GetAt(i).m_chars;
}

int CDPtr_CCnt::PosAfterPos(int position) const {
  // The entry after the last one below the argument is the first at or above it, so an exact match
  // returns itself.
  const p_c* next = After(FindLastBeforePos(position));
  return next ? next->m_pos : m_maxPos;
}

int CDPtr_CCnt::CharsAfterPos(int position) const {
  const p_c* next = After(FindLastBeforePos(position));
  return next ? next->m_chars : m_maxChar;
}

int CDPtr_CCnt::PosAfterChars(int count) const {
  // Where several checkpoints share a count, this picks the first of them.
  const p_c* next = After(FindLastBeforeChars(count));
  return next ? next->m_pos : m_maxPos;
}

int CDPtr_CCnt::CharsAfterChars(int count) const {
  const p_c* next = After(FindLastBeforeChars(count));
  return next ? next->m_chars : m_maxChar;
}

CString CDPtr_CCnt::Dump() const {
  CString text, line;
  line.Format(u"[m_minPos=%d]\n[m_maxPos=%d]\n[m_maxChar=%d]\n[size=%d]\n", m_minPos, m_maxPos, m_maxChar,
              static_cast<int>(GetSize()));
  text += line;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    line.Format(u"(%dp=%dc=%d)\n", static_cast<int>(i), GetAt(i).m_pos, GetAt(i).m_chars);
    text += line;
  }
  return text;
}
