/*
 * Fills, copies and clears the text buffer. Both setters drop the recorded regions and queued
 * tasks along with the old text, because both hold indexes into it; a copy takes them over with
 * the text they refer to.
 */
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CHtmlStr, CObject)

CHtmlStr::CHtmlStr() : m_dic(this) {}

CHtmlStr::CHtmlStr(LPCWSTR text) : m_dic(this) { SetText(text); }

CHtmlStr::CHtmlStr(const CHtmlStr& other) : m_dic(this) { Copy(other); }

CHtmlStr& CHtmlStr::operator=(const CHtmlStr& other) {
  if (this != &other) Copy(other);
  return *this;
}

CHtmlStr::~CHtmlStr() = default;

// m_colors is not copied: the target keeps the colours it had.
void CHtmlStr::Copy(const CHtmlStr& other) {
  if (this == &other) return;
  m_text = other.m_text;
  m_dic.CopyFrom(other.m_dic);
  m_tasks.Copy(other.m_tasks);
}

void CHtmlStr::SetText(LPCWSTR text) {
  ClearAnalysis();
  m_text = text ? text : u"";
}

void CHtmlStr::AssignText(std::u16string_view text) {
  ClearAnalysis();
  m_text.str().assign(text);
}

void CHtmlStr::ClearAnalysis() {
  m_dic.RemoveAll();
  m_tasks.RemoveAll();
}

CString CHtmlStr::GetCharAt(int index) const {
  const WCHAR ch = At(index);
  return ch ? CString(ch) : CString();
}

BOOL CHtmlStr::EqualsNoCase(const CHtmlStr& other) const {
  return m_text.CompareNoCase(other.m_text.GetString()) == 0;
}
