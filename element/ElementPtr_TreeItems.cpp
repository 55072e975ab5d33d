// Trees drawn in HTML: items with the ids "e" + number and their "open", "close" and "cont"
// parts.
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "text/HtmlStr.h"

using engine_com::ParentElementOf;

namespace {

// Finds its way through a tree of items by their ids alone. GetItemNumber decides whether an
// element is an item, and GetNextItemSibling uses it to walk sideways, while GetParentItem climbs
// to the enclosing item. On top of these, IsInHeadItem looks at the opening part of each item on
// the way up, and GetTextUpToNextItem collects the loose text between one item and the next.
CString IdOf(IHTMLElement* element) {
  CComBSTR id;
  if (element) element->get_id(&id);
  return CString(id ? static_cast<BSTR>(id) : u"");
}

CComPtr<IHTMLDOMNode> TreeItemNodeOf(IHTMLElement* element) {
  CComPtr<IHTMLDOMNode> node;
  if (element) element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  return node;
}

// Decimal as a C conversion reads it: leading white space, one sign, digits up to the
// first other character; an overlong number saturates.
int LeadingDecimal(const CString& text) {
  int i = 0;
  while (i < text.GetLength() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.GetLength() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Limiting the value after each digit keeps the next multiplication well inside 64 bits,
    // however long the number is.
    if (value > 0x7fffffff) value = 0x7fffffff;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

// Returns -1 for anything that is not an item: no element, an id shorter than two characters, or
// one not starting with a small "e". The id "e12" gives 12.
int CElementPtr::GetItemNumber() const {
  if (!m_element) return -1;
  const CString id = IdOf(m_element);
  if (id.GetLength() < 2 || id[0] != u'e') return -1;
  const CString rest = id.Mid(1);
  // Only number characters may follow the "e".
  if (CHtmlStr(rest).FindNumberEnd(0) >= 0) return -1;
  return LeadingDecimal(rest);
}

void CElementPtr::GetParentItem(CElementPtr& item) const {
  // The result is emptied before m_element is read, so item must not be this same object.
  item = CElementPtr();
  if (!m_element) return;
  for (CComPtr<IHTMLElement> e = ParentElementOf(m_element); e; e = ParentElementOf(e)) {
    const CString id = IdOf(e);
    // Only the first letter of the id is compared here; GetItemNumber is not asked.
    if (!id.IsEmpty() && id[0] == u'e') {
      item = CElementPtr(e.p);
      return;
    }
  }
}

void CElementPtr::GetNextItemSibling(IHTMLElement** sibling) const {
  if (!sibling) return;
  *sibling = nullptr;
  CElementPtr next;
  GetNextSibling(next);
  while (!next.IsEmpty()) {
    // Siblings without an item number are passed over. The one found is detached from the smart
    // pointer, so its reference goes to the caller.
    if (next.GetItemNumber() >= 0) {
      *sibling = next.m_element.Detach();
      return;
    }
    CElementPtr after;
    next.GetNextSibling(after);
    next = after;
  }
}

int CElementPtr::IsInHeadItem() const {
  CElementPtr item(*this);
  // Each step goes to an ancestor, so the walk ends at the root.
  while (!item.IsEmpty()) {
    CComPtr<IHTMLElement> open;
    item.GetOpenChild(&open);
    if (open) {
      CString inner;
      CElementPtr(open.p).GetInnerText(inner);
      CHtmlStr text(inner);
      text.StripControlChars();
      // The shown text of the opening part is itself read as a tag, so an item displaying <head>
      // matches. The element's own item is tested before its ancestors.
      if (text.GetTagNameOfStartTag().CompareNoCase(u"head") == 0) return 1;
    }
    // A separate object is needed, since GetParentItem empties its argument first and would
    // otherwise lose the place to climb from.
    CElementPtr parent;
    item.GetParentItem(parent);
    item = parent;
  }
  return 0;
}

void CElementPtr::AppendFollowingNodeValues(IHTMLElement* element, CString& text) {
  AppendNodeValuesBetween(element, nullptr, text);
}

// Both ends are left out. With "a", a b element holding "x", and "c" between them, the text grows
// by "ac", as elements are skipped together with their content.
void CElementPtr::AppendNodeValuesBetween(IHTMLElement* element, IHTMLElement* stop, CString& text) {
  CComPtr<IHTMLDOMNode> node = TreeItemNodeOf(element);
  if (!node) return;
  CComPtr<IHTMLDOMNode> stopNode = TreeItemNodeOf(stop);
  // A stop element without a node could not be recognised, so nothing is added rather than
  // everything up to the last sibling.
  if (stop && !stopNode) return;
  CComPtr<IHTMLDOMNode> next;
  node->get_nextSibling(&next);
  while (next) {
    if (stopNode && next.IsEqualObject(stopNode)) return;
    LONG type = 0;
    next->get_nodeType(&type);
    if (type != 1) {
      VARIANT value;
      VariantInit(&value);
      next->get_nodeValue(&value);
      if (value.vt == VT_BSTR && value.bstrVal) text += CString(value.bstrVal);
      // Frees the string that get_nodeValue handed over.
      VariantClear(&value);
    }
    CComPtr<IHTMLDOMNode> after;
    next->get_nextSibling(&after);
    next = after;
  }
}

// Adds to the caller's text without clearing it. After the last item the text runs to the end of
// the siblings.
void CElementPtr::GetTextUpToNextItem(CString& text) const {
  if (!m_element) return;
  CComPtr<IHTMLElement> next;
  GetNextItemSibling(&next);
  if (next)
    AppendNodeValuesBetween(m_element, next, text);
  else
    AppendFollowingNodeValues(m_element, text);
}
