#pragma once
// CDPtr_CCnt: checkpoints pairing a markup position in the page with the number of visible
// characters from the start of the BODY's content up to it, so that a walk between source
// counts and places can start from a nearby checkpoint. Built by one walk; both columns
// ascend, and every lookup relies on that order.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CMarkupPtr;

// One checkpoint.
class p_c {
 public:
  int m_pos = -1;
  int m_chars = -1;
};

class pcArray : public CArray<p_c> {
 public:
  int m_minPos = 0;   // markup position of the start of the BODY's content
  int m_maxPos = 0;   // markup position where the last walk ended
  int m_maxChar = 0;  // character count where the last walk ended
};

class CDPtr_CCnt : public pcArray {
 public:
  // Refills the table by walking the walker through the BODY; an empty walker leaves it
  // as it was. The walker ends where the walk ended.
  void Build(CMarkupPtr& walker);

  // The last checkpoint strictly below the argument; -1 when there is none.
  int FindLastBeforePos(int position) const;
  int FindLastBeforeChars(int count) const;
  // The last checkpoint below the argument, or the table's start (m_minPos, 0).
  int PosBeforePos(int position) const;
  int CharsBeforePos(int position) const;
  int PosBeforeChars(int count) const;
  int CharsBeforeChars(int count) const;
  // The first checkpoint at or above the argument, or the table's end (m_maxPos, m_maxChar).
  int PosAfterPos(int position) const;
  int CharsAfterPos(int position) const;
  int PosAfterChars(int count) const;
  int CharsAfterChars(int count) const;

  // The table as the trace lines of the debug window.
  CString Dump() const;

 private:
  int FindLastBefore(int value, int p_c::*column) const;
  const p_c* After(int index) const;
};
