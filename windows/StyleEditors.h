#pragma once
// CStyleEditors: the style and attribute editors that the analysis window, its property list
// and the CSS rule list open, run as the style definition dialog and the attribute definition
// dialog, modally over the owner. Start-up registers one instance in g_styleEditors. UI thread
// only.
#include "windows/IStyleEditors.h"

class CStyleEditors : public IStyleEditors {
 public:
  INT_PTR EditStyleText(CWnd* owner, IBarsAndPanels* bars, const CString& initial, CString& result) override;
  INT_PTR EditStyleProperty(CWnd* owner, IBarsAndPanels* bars, const CString& domName, CString& value) override;
  INT_PTR EditAttributes(CWnd* owner, const CStringArray& offered, const CStringArray& names,
                         const CStringArray& values, CString& result) override;
  INT_PTR EditAttributeValue(CWnd* owner, const CString& name, CString& value) override;
};
