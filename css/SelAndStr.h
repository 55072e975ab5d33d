#pragma once
// One row of the CSS window's rule list: the row's selector text as shown and its parsed
// selector list, re-parsed only when the text changes.
#include "css/Cascade.h"
#include "platform/mfc/String.h"

struct IHTMLElement;

class CSelAndStr {
 public:
  // Keeps `text` and parses it, unless it equals (case-sensitively) the text kept.
  void SetText(LPCWSTR text);
  // SetText, then whether the selector list matches the element.
  BOOL SetTextAndMatch(IHTMLElement* element, LPCWSTR text);
  // The kept text becomes the text the (possibly renamed) selector list writes.
  void RegenerateText();

  CCascade::sel m_sel;
  CString m_str;
};
