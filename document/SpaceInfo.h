#pragma once
// CSpaceInfo: the blanks (U+0020, U+00A0) of one text run, recorded as runs of length 1
// in text order, so that a count of non-blank characters can be turned into a text index.
#include "platform/engine/HtmlInterfaces.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "text/HtmlStr.h"

class CSpaceInfo : public CObject {
 public:
  struct txt_r {
    int pos = 0;
    int len = 0;
  };
  class r_array : public CArray<txt_r> {};

  // Stores the text and records the position of every blank.
  void SetText(LPCWSTR text);
  // The text index just after the n-th character that is not a recorded blank, without
  // the blanks that follow it.
  int ToTextIndex(int n) const;

  r_array m_runs;
  CHtmlStr m_text;
};

// CElementAnalyzer: seven texts that the pointer's trace dumps fill; the first receives
// an element's tag name and the seventh its outer HTML without control characters.
class CElementAnalyzer : public CObject {
 public:
  void FillFromElement(IHTMLElement* element);

  CString m_texts[7];
};
