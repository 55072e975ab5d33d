#pragma once
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

// CElementAnalyzer: seven texts that the pointer's trace dumps fill; the first receives
// an element's tag name and the seventh its outer HTML without control characters.
class CElementAnalyzer : public CObject {
 public:
  void FillFromElement(IHTMLElement* element);

  CString m_texts[7];
};
