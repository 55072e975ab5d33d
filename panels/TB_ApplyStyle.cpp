/*
 * Lists the engine's style properties with the selected element's inline and current values, and
 * writes a chosen one as inline style. The names are loaded once when the dialog is created; each
 * refresh reads just the values.
 */
#include "panels/TB_ApplyStyle.h"

#include "css/TypeLibRef.h"
#include "element/ElementPtr.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_ApplyStyle, CTB_ApplyList)

BEGIN_MESSAGE_MAP(CTB_ApplyStyle, CTB_ApplyList)
  ON_CONTROL(CBN_SELENDOK, CTB_ApplyStyle::IDC_LIST, OnChoose)
  ON_CONTROL(CBN_SELCHANGE, CTB_ApplyStyle::IDC_LIST, OnSelChange)
END_MESSAGE_MAP()

CTB_ApplyStyle::~CTB_ApplyStyle() = default;

// For color with no inline value and a current value of red this gives color: "" "red".
CString CTB_ApplyStyle::FormatEntry(const CString& name, const CString& inlineValue, const CString& currentValue) {
  return name + u": \"" + inlineValue + u"\" \"" + currentValue + u"\"";
}

BOOL CTB_ApplyStyle::OnInitDialog() {
  // The engine's own names of its style properties; none when it cannot tell them.
  CTypeLibRef library;
  // If the library cannot be loaded, m_names gets nothing here, the list has no rows and
  // ChooseEntry finds no index to act on.
  if (SUCCEEDED(library.LoadMshtmlTypeLib())) library.ListStylePropertyNames(m_names);
  return CTB_ApplyList::OnInitDialog();
}

void CTB_ApplyStyle::RefreshBeforeShow() {
  if (!m_list.GetSafeHwnd()) return;
  const CElementPtr element = SelectedElement();
  m_list.ResetContent();
  // Without a selected element every property is listed with empty values.
  for (int i = 0; i < m_names.GetSize(); ++i) {
    CString inlineValue, currentValue;
    if (!element.IsEmpty()) {
      element.GetInlineStyleValue2(m_names[i], inlineValue);
      element.GetCurrentStyleValue(m_names[i], currentValue);
    }
    m_list.AddString(FormatEntry(m_names[i], inlineValue, currentValue));
  }
  RepaintNow();
}

void CTB_ApplyStyle::WriteValue(const CElementPtr& element, const CString& name, const CString& value) {
  element.SetStyleValue(name, value);
}
