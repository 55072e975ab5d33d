#pragma once
// IStyleEditors: the modal editors of declaration and attribute text that the analysis window,
// its property list and the CSS rule list run: the style definition dialog and the attribute
// definition dialog. The dialogs implement this interface and start-up registers it; a window
// whose slot is empty opens no editor and changes nothing, and tests put a fake here instead of
// running a modal page.
//
// Threads: registration and every call run on the UI thread.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CWnd;
class IBarsAndPanels;

class IStyleEditors {
 public:
  virtual ~IStyleEditors() = default;
  // The style definition dialogs take their colour button's dialog from bars (none when null).
  // The style definition dialog owned by owner, its penetration choice hidden, its text area
  // starting with initial (one declaration per line, no semicolons). Answers the dialog's end
  // (IDOK when adopted) and on IDOK the declarations joined by ";" in result.
  virtual INT_PTR EditStyleText(CWnd* owner, IBarsAndPanels* bars, const CString& initial, CString& result) = 0;
  // The style definition dialog for one property given by its DOM style name; on IDOK value
  // holds the value alone (empty: the property is to be removed).
  virtual INT_PTR EditStyleProperty(CWnd* owner, IBarsAndPanels* bars, const CString& domName, CString& value) = 0;
  // The attribute definition dialog for an element: the names offered in its list, and the
  // element's given attributes as parallel names and values. On IDOK result holds the
  // name=value pairs the element is to have.
  virtual INT_PTR EditAttributes(CWnd* owner, const CStringArray& offered,
                                 const CStringArray& names, const CStringArray& values,
                                 CString& result) = 0;
  // The attribute definition dialog for one attribute; on IDOK value holds the value alone
  // (empty: the attribute is to be removed).
  virtual INT_PTR EditAttributeValue(CWnd* owner, const CString& name, CString& value) = 0;
};

inline constinit ServiceSlot<IStyleEditors*> g_styleEditors{"style and attribute editors"};
