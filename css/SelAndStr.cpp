#include "css/SelAndStr.h"

void CSelAndStr::SetText(LPCWSTR text) {
  CString next(text ? text : u"");
  // A row whose text is unchanged keeps its parsed list, with any renaming done to it.
  if (next == m_str) return;
  m_str = next;
  m_sel.Clear();
  m_sel.Parse(m_str);
}

BOOL CSelAndStr::SetTextAndMatch(IHTMLElement* element, LPCWSTR text) {
  SetText(text);
  return m_sel.Matches(element);
}

void CSelAndStr::RegenerateText() { m_sel.Text(m_str); }
