// Inline declaration lists moved, merged, compared and trimmed between elements through
// the program's declaration list.
#include "css/Cascade.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "text/StrArray.h"

// The result goes to the other element and this one keeps its style. This element's list is the
// base and the other's is merged into it.
void CElementPtr::MergeStyleText(IHTMLElement* other) const {
  if (!m_element || !other) return;
  CCascade::css mine;
  mine.ReadInlineStyle(m_element);
  CCascade::css theirs;
  theirs.ReadInlineStyle(other);
  mine.Merge(theirs);
  mine.WriteInlineStyle(other);
}

// Merges the opposite way round from MergeStyleText: the other element's declarations are the base
// and this element's are merged into them. It works on style text and writes through
// ApplyStyleText.
void CElementPtr::MergeStyleInto(IHTMLElement* other) const {
  if (!m_element || !other) return;
  CString theirText;
  CElementPtr(other).GetStyleText(theirText);
  CString myText;
  GetStyleText(myText);
  CCascade::css list;
  list.Parse(theirText.GetString());
  list.MergeText(myText.GetString());
  CString merged;
  list.Format(merged);
  CElementPtr(other).ApplyStyleText(merged.GetString());
}

BOOL CElementPtr::IsSameStyleText(IHTMLElement* other) const {
  if (!m_element || !other) return FALSE;
  CCascade::css mine;
  mine.ReadInlineStyle(m_element);
  CCascade::css theirs;
  theirs.ReadInlineStyle(other);
  return mine.EqualsAsSet(theirs) ? TRUE : FALSE;
}

// The entries are property names. The list is read once and written once, after the last removal.
void CElementPtr::RemoveDeclarations(const CStrArray& declarations) const {
  if (!m_element) return;
  CCascade::css list;
  list.ReadInlineStyle(m_element);
  for (INT_PTR i = 0; i < declarations.GetSize(); ++i) list.RemoveProperty(declarations[i].GetString());
  list.WriteInlineStyle(m_element);
}

void CElementPtr::CollectInlineStyleValue(LPCWSTR name, CStrArray& values) const {
  if (!m_element) return;
  CCascade::css list;
  list.ReadInlineStyle(m_element);
  const int at = list.FindProperty(name);
  // A property that is not set gives -1 and leaves values as it was.
  if (at >= 0) values.AddUnique(list[at].value.GetString());
}

void CElementPtr::CollectInlineStyleValueByDomName(LPCWSTR domName, CStrArray& values) const {
  if (!m_element) return;
  CCascade::css list;
  list.ReadInlineStyle(m_element);
  // Looks up the script spelling, such as backgroundColor, where CollectInlineStyleValue takes
  // background-color.
  const int at = list.FindDomName(domName);
  if (at >= 0) values.AddUnique(list[at].value.GetString());
}

void CElementPtr::SetStyleValueByMerge(LPCWSTR name, LPCWSTR value) const {
  // Builds a one-declaration text, such as color:red, and lets the merge place it.
  MergeInlineStyleText((CString(name) + u":" + CString(value)).GetString());
}

void CElementPtr::MergeInlineStyleText(LPCWSTR text) const {
  CComPtr<IHTMLStyle> style = InlineStyle();
  if (!style) return;
  CCascade::css list;
  // Writing cssText replaces the whole inline style, so the present declarations must be in the
  // list first or they would be lost.
  list.ReadInlineStyle(m_element);
  CCascade::css added;
  added.Parse(text);
  list.Merge(added);
  CString merged;
  list.Format(merged);
  CComBSTR css(merged);
  style->put_cssText(css);
}

BOOL CElementPtr::SetBorderShorthandPart(LPCWSTR domName, LPCWSTR value) const {
  if (!m_element) return FALSE;
  CString cssName;
  CCascade::css::DomNameToCssName(domName, cssName);
  CCascade::css list;
  list.ReadInlineStyle(m_element);
  // FALSE means that nothing was written because the inline style has no border side shorthand, so
  // the caller has to set the value another way.
  if (!list.HasBorderSideShorthand()) return FALSE;
  list.SetBorderPart(cssName.GetString(), value);
  list.ApplyToElementStyle(m_element);
  return TRUE;
}

void CElementPtr::RemoveStyleProperty(LPCWSTR name) const {
  CString domName;
  // The removal works by DOM name, so a CSS name is converted first.
  CCascade::css::CssNameToDomName(name, domName);
  RemoveInlineStyleProperty(domName.GetString());
}
