#pragma once
// CSimpleCombo: one keyword list of the 2-D Edit window bound to one style property of an
// element, named as the page's style object names it ("fontFamily", "styleFloat"). Reading
// selects the entry equal to the inline value; writing sets the selected keyword, and the entry
// "消去" removes the property.
//
// Threads: UI thread only.
#include "platform/mfc/String.h"

struct IHTMLElement;
class CWnd;

class CSimpleCombo {
 public:
  CSimpleCombo() = default;
  CSimpleCombo(int id, LPCWSTR attribute) : m_id(id), m_attribute(attribute) {}

  // The list of `dialog` loses its selection for an empty inline value and selects the entry
  // equal to it (letter case aside) otherwise; a value it does not offer selects nothing.
  void ReadFromElement(CWnd* dialog, IHTMLElement* element) const;
  // The list's selected entry into the element's inline style; nothing without an element.
  void WriteToElement(CWnd* dialog, IHTMLElement* element) const;

  int GetId() const { return m_id; }
  const CString& GetAttribute() const { return m_attribute; }

 private:
  int m_id = -1;
  CString m_attribute;
};
