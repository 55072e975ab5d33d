// Attributes set on a node from a name and a value as they stand in source text.
#include "document/DOMNode.h"
#include "element/ElementPtr.h"

namespace {

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

// The text without the quote character (double quote or apostrophe) that encloses it: one
// at the right end, then one at the left end. Only one goes at each end, so a value in
// double quotes that itself ends with an apostrophe ("say 'hi'") keeps it.
CString TrimQuotes(LPCWSTR text) {
  const std::u16string_view view(text ? text : u"");
  size_t last = view.size();
  if (last > 0 && IsQuote(view[last - 1])) --last;
  size_t first = 0;
  if (first < last && IsQuote(view[first])) ++first;
  return CString(std::u16string(view.substr(first, last - first)).c_str());
}

}  // namespace

void CDOMNode::SetAttributeOrStyle(LPCWSTR name, LPCWSTR value) const {
  if (!IsElement()) return;
  CElementPtr element(static_cast<IUnknown*>(m_node.p));
  if (!element.m_element) return;
  const CString key = TrimQuotes(name);
  const CString text = TrimQuotes(value);
  if (key.CompareNoCase(u"style") == 0)
    element.ApplyStyleText(text.GetString());
  else
    element.SetAttribute(key.GetString(), text.GetString());
}
