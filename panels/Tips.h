#pragma once
// CTips: the tool-tip texts of a button panel by control id, loaded from tables of
// "id,text" entries.
//
// Threads: UI thread only.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

struct CTip {
  CString text;
  int id = 0;
};

class CTips : public CArray<CTip, const CTip&> {
 public:
  // `table` ends with an empty string (or a null pointer). Each entry is the control id, a
  // comma and the text, which ends at its first white space. An entry without a number, a
  // comma or a text is left out.
  void LoadFromTable(const char16_t* const* table);
};
