/*
 * Locates the blanks of a text once per SetText, so that index conversions only walk recorded
 * positions; also captures an element's tag and HTML.
 */
#include "document/SpaceInfo.h"

#include "element/ElementPtr.h"

void CSpaceInfo::SetText(LPCWSTR text) {
  m_text.SetText(text);
  m_runs.RemoveAll();
  for (int at = m_text.FindSpace(0); at >= 0; at = m_text.FindSpace(at + 1)) m_runs.Add(txt_r{at, 1});
}

// In "a b c" the blanks are at 1 and 3. For n = 2 the first is passed (1 < 2), the second is not
// (3 < 3), giving 3.
int CSpaceInfo::ToTextIndex(int n) const {
  int i = 0;
  while (i < m_runs.GetSize() && m_runs[i].pos < n + i) ++i;
  return n + i;
}

void CElementAnalyzer::FillFromElement(IHTMLElement* element) {
  if (!element) return;
  CElementPtr wrapper(element);
  m_texts[0] = wrapper.GetTagName();
  CString outer;
  wrapper.GetOuterHtml(outer);
  CHtmlStr text(outer.GetString());
  text.StripControlChars();
  m_texts[6] = text.GetText();
}
