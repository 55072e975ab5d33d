#pragma once
// CSearchRes: one element listed by the find dialog's element search: the element (with a
// reference), the start of its outer HTML and its source index.
#include "element/ElementPtr.h"
#include "platform/mfc/String.h"

class CSearchRes {
 public:
  // How much of the outer HTML a record keeps.
  static constexpr int kHtmlLength = 200;

  CSearchRes() = default;
  // Sets all three fields from the element.
  void Fill(IHTMLElement* element);

  CElementPtr element;
  CString outerHtml;
  int sourceIndex = -1;
};
