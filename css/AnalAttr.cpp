/*
 * Splits a CSS value on two levels: SetValue cuts the trimmed text at commas, then each item's
 * Parse cuts its stretch at blanks. Both ask the same bracket map, parsed once per value, so
 * separators inside brackets or quotes don't cut. Build goes back from parts to items to one
 * string.
 */
#include "css/AnalAttr.h"

void CAnalAttr::subvalues::Parse(const CString& text, int first, int last, const CAnalBrace& brackets) {
  m_parts.RemoveAll();
  int start = first;
  // Runs one step past last to flush the final part; end is tested first, so text isn't read
  // there.
  for (int i = first; i <= last + 1; ++i) {
    const bool end = i > last;
    if (end || ((text[i] == u' ' || text[i] == 0xA0) && !brackets.IsInsideRange(i))) {
      CString part = text.Mid(start, i - start);
      part.Trim();
      if (!part.IsEmpty()) m_parts.Add(part);
      start = i + 1;
    }
  }
  Interpret(m_parts);
}

void CAnalAttr::subvalues::Interpret(const CStrArray&) {}

void CAnalAttr::subvalues::PrepareParts(CStrArray&) const {}

void CAnalAttr::subvalues::CopyFrom(const subvalues& other) { m_parts.Copy(other.m_parts); }

void CAnalAttr::subvalues::Build(CString& out) const {
  CStrArray parts(m_parts);
  PrepareParts(parts);
  out = parts.Join(u" ");
}

CAnalAttr::subvalues* CAnalAttr::CreateItem() { return new subvalues(this); }

void CAnalAttr::SetValue(LPCWSTR value) {
  m_items.RemoveAll();
  m_text.SetText(value);
  m_text.TrimAllBlanks();
  if (m_text.GetLength() == 0) return;
  const CString& text = m_text.GetText();
  m_brackets.SetTextAndParse(text.GetString());
  const int length = text.GetLength();
  int first = 0;
  // The pass at i == length closes the last item. In "a, f(b,c)" the comma at 1 cuts, the one at 6
  // doesn't.
  for (int i = 0; i <= length; ++i) {
    if (i < length && (text[i] != u',' || m_brackets.IsInsideRange(i))) continue;
    CMyPtr<subvalues> item(CreateItem());
    item->Parse(text, first, i - 1, m_brackets);
    m_items.Add(item);
    first = i + 1;
  }
}

void CAnalAttr::Build(CString& out) const {
  out.Empty();
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    CString item;
    m_items[i]->Build(item);
    if (i > 0) out += u" , ";
    out += item;
  }
}
