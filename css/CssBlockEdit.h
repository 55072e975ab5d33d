#pragma once
// CCssBlockEdit: the inside of a sheet's block after its rule cell was edited, changed only
// where its declarations changed. The declarations the cell keeps stay as they were written
// (blanks, line breaks, comments between and after them, a final semicolon or none); a
// changed one is replaced where it stood, a removed one goes with its own line or separator,
// and an added one follows the one before it, separated as the block separates its own.
//
// Threads: any; it keeps no state.
#include "platform/mfc/String.h"

class CCssBlockEdit {
 public:
  // The block's new inside, or false when the declarations cannot be matched one by one (the
  // block or the cell has none, or the cell holds line breaks, which are the user's own
  // layout).
  static bool Edit(const CString& old, const CString& rule, const CString& lineEnd, CString& out);
};
