#pragma once
// CSpaceInfo: the map between a text and the same text without its spaces (U+0020 and
// U+00A0), for the markup-pointer services that count characters without blanks.
#include "platform/mfc/Object.h"
#include "text/HtmlEscInfo.h"
#include "text/HtmlStr.h"

class CSpaceInfo : public CObject {
 public:
  // Records every space of the text; answers -1.
  int SetText(LPCWSTR text);
  // The text index with that many non-space characters before it.
  int ToTextIndex(int index) const;
  // The index minus the spaces at or before it, never below 0.
  int FromTextIndex(int index) const;
  int NonSpaceCount() const;

  const r_array& Spaces() const { return m_spaces; }

 private:
  r_array m_spaces;
  CHtmlStr m_text;
};
