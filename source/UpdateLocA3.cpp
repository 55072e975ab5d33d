// The recolour queue of the source view.
#include "source/UpdateLocA3.h"

int CUpdateLocA3::RemoveEqual(const CUpdateLoc3& entry) {
  const CUpdateLoc3 wanted = entry;  // the argument may be an entry of this queue
  int removed = 0;
  for (INT_PTR i = m_entries.GetSize() - 1; i >= 0; --i) {
    if (m_entries.GetAt(i) == wanted) {
      m_entries.RemoveAt(i);
      ++removed;
    }
  }
  return removed;
}
