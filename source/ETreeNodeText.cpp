#include "source/ETreeNodeText.h"

#include <utility>

void CETreeNodeText::SetText(LPCWSTR text, LPCWSTR tag) {
  m_text = text;
  m_tag = tag;
  m_ranges.clear();
}

void CETreeNodeText::AddWholeText(LPCWSTR text, LPCWSTR tag) {
  SetText(text, tag);
  AddEntry(0, m_text.GetLength(), u"cont");
}

void CETreeNodeText::Reset() {
  m_text.Empty();
  m_tag.Empty();
  m_ranges.clear();
}

void CETreeNodeText::TakeFrom(CETreeNodeText& source) {
  m_text = source.m_text;
  m_tag = source.m_tag;
  m_ranges = std::move(source.m_ranges);
  source.m_ranges.clear();
}

void CETreeNodeText::AddEntry(int start, int end, LPCWSTR className) {
  if (start < 0) start = 0;
  if (end > m_text.GetLength()) end = m_text.GetLength();
  if (end <= start) return;
  m_ranges.push_back(CRange{start, end, CString(className)});
}
