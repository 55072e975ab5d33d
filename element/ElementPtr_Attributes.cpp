// Attributes of an element: values read through the DOM view of its attribute
// collection, writes through setAttribute and removeAttribute, the start tag as text
// and the expando view used to tell whether an element carries anything but style.
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

using engine_com::VariantToText;

namespace {

// The DOM view of the attributes of an element (any interface of it).
CComPtr<IHTMLAttributeCollection> AttributesOf(IUnknown* element) {
  // A null element, or one that does not offer IHTMLDOMNode, gives a null collection; the
  // functions below test for that before they read an entry.
  if (!element) return nullptr;
  CComQIPtr<IHTMLDOMNode> node(element);
  if (!node) return nullptr;
  CComPtr<IDispatch> dispatch;
  node->get_attributes(&dispatch);
  CComQIPtr<IHTMLAttributeCollection> attributes(dispatch.p);
  return attributes;
}

// The DOM view's entry at an index (VT_I4) or of a name (VT_BSTR), as IHTMLDOMAttribute.
CComPtr<IDispatch> AttributeItem(IHTMLAttributeCollection* attributes, const CComVariant& key) {
  CComPtr<IDispatch> item;
  // item takes a pointer to a VARIANT that is not const, so the key is copied before its address
  // is passed.
  CComVariant copy(key);
  attributes->item(&copy, &item);
  return item;
}

// The engine's collection can list attributes that were never set on the element, and this flag
// tells them from the ones that were. It starts as false, so a failed read counts as not
// specified.
bool IsSpecified(IHTMLDOMAttribute* attribute) {
  VARIANT_BOOL specified = VARIANT_FALSE;
  attribute->get_specified(&specified);
  return specified == VARIANT_TRUE;
}

CString NodeName(IHTMLDOMAttribute* attribute) {
  CComBSTR name;
  attribute->get_nodeName(&name);
  return CString(name);
}

// Walks the specified attributes other than "style", in collection order, passing
// over entries that cannot be read.
template <class F>
void ForEachSpecifiedNotStyle(IUnknown* element, F&& visit) {
  CComPtr<IHTMLAttributeCollection> attributes = AttributesOf(element);
  if (!attributes) return;
  LONG length = 0;
  attributes->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    // The index goes in as VT_I4 so that item looks it up by position; a BSTR key would be looked
    // up as a name. The query for IHTMLDOMAttribute gives null for an entry of another kind, and
    // the next line passes over it.
    CComQIPtr<IHTMLDOMAttribute> attribute(AttributeItem(attributes, CComVariant(i, VT_I4)).p);
    if (!attribute || !IsSpecified(attribute)) continue;
    const CString name = NodeName(attribute);
    // The inline style is left to separate steps: the clear and remove methods empty it through
    // SetStyleText.
    if (name.CompareNoCase(u"style") == 0) continue;
    visit(attribute.p, name);
  }
}

}  // namespace

// ---- Attribute values -------------------------------------------------------------------------

void CElementPtr::SetAttribute(LPCWSTR name, LPCWSTR value) const {
  if (!m_element) return;
  CComBSTR key(name ? name : u"");
  // Flag 1 makes the engine match the name with its case, so the spelling of name counts here.
  // SetEmptyAttribute and CopyAttributesFrom pass 0, which overwrites an attribute whatever the
  // case of its name.
  m_element->setAttribute(key, CComVariant(value ? value : u""), 1);
}

// The attribute stays on the element with empty text, whereas RemoveAttribute takes it away. A
// null name is passed on as an empty string.
void CElementPtr::SetEmptyAttribute(LPCWSTR name) const {
  if (!m_element) return;
  CComBSTR key(name ? name : u"");
  m_element->setAttribute(key, CComVariant(u""), 0);
}

void CElementPtr::RemoveAttribute(LPCWSTR name) const {
  if (!m_element) return;
  CComBSTR key(name ? name : u"");
  // The call needs somewhere to put its answer, but the answer is not handed on: a caller cannot
  // tell a removed attribute from one that was not there.
  VARIANT_BOOL removed = VARIANT_FALSE;
  m_element->removeAttribute(key, 0, &removed);
}

// Returns 1 only for an attribute that is present and specified. On 0 the caller's value keeps
// what it held, so set it beforehand if it is read regardless. A null value pointer turns the call
// into a plain test of presence.
int CElementPtr::GetSpecifiedAttribute(LPCWSTR name, CString* value) const {
  CComPtr<IHTMLAttributeCollection> attributes = AttributesOf(m_element);
  if (!attributes) return 0;
  CComQIPtr<IHTMLDOMAttribute> attribute(AttributeItem(attributes, CComVariant(name ? name : u"")).p);
  if (!attribute || !IsSpecified(attribute)) return 0;
  if (value) {
    CComVariant v;
    attribute->get_nodeValue(&v);
    *value = VariantToText(v);
  }
  return 1;
}

// Unlike GetSpecifiedAttribute, this does not ask whether the attribute is specified, so a value
// the engine supplies by default can come back. Empty text stands both for a missing attribute and
// for an empty one.
CString CElementPtr::GetAttributeNodeValue(LPCWSTR name) const {
  CComPtr<IHTMLAttributeCollection> attributes = AttributesOf(m_element);
  if (!attributes) return CString();
  CComQIPtr<IHTMLDOMAttribute> attribute(AttributeItem(attributes, CComVariant(name ? name : u"")).p);
  if (!attribute) return CString();
  CComVariant v;
  attribute->get_nodeValue(&v);
  return VariantToText(v);
}

// Looks for the value under whatever name it stands. The whole value must be equal, case included;
// part of a value is no match.
int CElementPtr::HasAttributeValue(LPCWSTR value) const {
  CComPtr<IHTMLAttributeCollection> attributes = AttributesOf(m_element);
  if (!attributes) return 0;
  const CString wanted(value);
  LONG length = 0;
  attributes->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item = AttributeItem(attributes, CComVariant(i, VT_I4));
    // An index that yields no item ends the search with 0, while an item that is merely not an
    // IHTMLDOMAttribute is passed over on the next lines.
    if (!item) return 0;
    CComQIPtr<IHTMLDOMAttribute> attribute(item.p);
    if (!attribute || !IsSpecified(attribute)) continue;
    CComVariant v;
    attribute->get_nodeValue(&v);
    // Nulls are passed over before the conversion, so that a search for empty text does not take
    // an attribute without a value for a match.
    if (v.vt == VT_NULL) continue;
    // A value that does not convert reads as empty text rather than ending the program.
    if (VariantToText(v).Compare(wanted) == 0) return 1;
  }
  return 0;
}

// Lists unspecified attributes and style as well, unlike GetSpecifiedAttributeNames. The names are
// added to what the list already holds; it is not emptied first.
void CElementPtr::GetAttributeNames(CStrArray& names, BOOL sorted) const {
  CComPtr<IHTMLAttributeCollection> attributes = AttributesOf(m_element);
  if (!attributes) return;
  LONG length = 0;
  attributes->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item = AttributeItem(attributes, CComVariant(i, VT_I4));
    // The walk stops at the first missing item, and the names gathered up to there stay in the
    // list.
    if (!item) return;
    CComQIPtr<IHTMLDOMAttribute> attribute(item.p);
    if (!attribute) continue;
    const CString name = NodeName(attribute);
    if (sorted)
      names.InsertSortedDup(name.GetString());
    else
      names.AddStr(name.GetString());
  }
}

// Uses the same walk as GetSpecifiedAttributeValues, so entry i of one belongs to entry i of the
// other, provided both lists started empty and the element did not change between the two calls.
void CElementPtr::GetSpecifiedAttributeNames(CStrArray& names) const {
  ForEachSpecifiedNotStyle(m_element, [&](IHTMLDOMAttribute*, const CString& name) { names.AddStr(name.GetString()); });
}

void CElementPtr::GetSpecifiedAttributeValues(CStrArray& values) const {
  ForEachSpecifiedNotStyle(m_element, [&](IHTMLDOMAttribute* attribute, const CString&) {
    CComVariant v;
    attribute->get_nodeValue(&v);
    // A null value and a value that does not convert both give an empty entry, so that
    // the entries stay in step with the names.
    values.AddStr(VariantToText(v).GetString());
  });
}

void CElementPtr::ClearAttributeValues() const {
  if (!m_element) return;
  CStrArray names;
  // The names are gathered before the first change, because writing to attributes during an index
  // walk over their collection could shift the entries still to come.
  GetSpecifiedAttributeNames(names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) SetEmptyAttribute(names[i].GetString());
  // The walk leaves style out, so the inline declarations are emptied here on their own.
  SetStyleText(u"");
}

void CElementPtr::RemoveAllAttributes() const {
  if (!m_element) return;
  CStrArray names;
  GetSpecifiedAttributeNames(names);
  // Works from the gathered names rather than the live collection: if removing entry 0 moved entry
  // 1 into its place, an index walk would step over it.
  for (INT_PTR i = 0; i < names.GetSize(); ++i) RemoveAttribute(names[i].GetString());
  SetStyleText(u"");
}

// Replaces the whole inline style rather than adding to it, and a null text clears it. To keep the
// present declarations, use MergeInlineStyleText.
void CElementPtr::SetStyleText(LPCWSTR text) const {
  CComPtr<IHTMLStyle> style = InlineStyle();
  if (!style) return;
  CComBSTR value(text ? text : u"");
  style->put_cssText(value);
}

void CElementPtr::CopyAttributesFrom(IUnknown* source) const {
  if (!m_element || !source) return;
  // The caller copies the inline style.
  ForEachSpecifiedNotStyle(source, [&](IHTMLDOMAttribute* attribute, const CString& name) {
    // cellSpacing is carried over through the table interface, not setAttribute, and only when
    // both elements are tables. The returns in this block leave just the visitor, so the walk goes
    // on with the next attribute.
    if (name.CompareNoCase(u"cellSpacing") == 0) {
      CComQIPtr<IHTMLTable> from(source);
      CComQIPtr<IHTMLTable> to(m_element.p);
      if (!from || !to) return;
      CComVariant spacing;
      from->get_cellSpacing(&spacing);
      to->put_cellSpacing(spacing);
      return;
    }
    CComVariant v;
    attribute->get_nodeValue(&v);
    // A null value is not copied, so the target keeps whatever it has under that name. Attributes
    // of the target that the source lacks also stay.
    if (v.vt == VT_NULL) return;
    CComBSTR key(name);
    // The variant is passed on as read, without turning it into text, so a number or a boolean
    // keeps its type.
    m_element->setAttribute(key, v, 0);
  });
}

// Starts from the full list of names, specified or not, so the result can include events for which
// the element has no handler.
void CElementPtr::GetEventAttributeNames(CStrArray& names) const {
  CStrArray all;
  GetAttributeNames(all, FALSE);
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    CHtmlStr name(all[i].GetString());
    // The name has to begin with "on": "onclick" is found at 0 and taken, while "content" has it
    // at 1 and is left out.
    if (name.FindFrom(0, u"on") == 0) names.AddStr(all[i].GetString());
  }
}

void CElementPtr::SetContentEditable(int editable) const {
  CComQIPtr<IHTMLElement3> element3(m_element.p);
  if (!element3) return;
  // Zero writes an explicit "false" rather than "inherit", so the element stops following the
  // editable state of its parent.
  CComBSTR value(editable ? u"true" : u"false");
  element3->put_contentEditable(value);
}

// An element without IHTMLElement3 and a failed read both answer 0, the same as an element that
// cannot hold markup.
int CElementPtr::CanHaveHtml() const {
  CComQIPtr<IHTMLElement3> element3(m_element.p);
  if (!element3) return 0;
  VARIANT_BOOL can = VARIANT_FALSE;
  element3->get_canHaveHTML(&can);
  return can == VARIANT_TRUE ? 1 : 0;
}

// ---- Start tag ------------------------------------------------------------------------------------

CString CElementPtr::GetStartTag() const {
  // The tag is cut from the outer HTML. In <p id="a>b">hi</p> the ">" at 8 is inside quotes, so
  // the one at 11 ends the tag and the first 12 characters are returned.
  if (!m_element) return CString();
  CString outer;
  GetOuterHtml(outer);
  CHtmlStr text(outer.GetString());
  text.StripControlChars();
  // The tag ends at the first ">" that is not inside a quoted attribute value.
  for (int at = text.FindFrom(0, u">"); at >= 0; at = text.FindFrom(at + 1, u">"))
    if (!text.IsInQuote(at)) return text.GetText().Left(at + 1);
  // With no ">" outside quotes the whole text is returned, so the result need not end in ">".
  return text.GetText();
}

CString CElementPtr::GetStartTagInner() const {
  CHtmlStr tag(GetStartTag().GetString());
  const int blank = tag.FindSpace(0);
  if (blank < 0) return CString();
  const int length = tag.GetLength();
  if (length - blank - 2 <= 0) return CString();
  // Takes what lies between the first blank and the closing ">". For <p id=a> the length is 8 and
  // the blank is at 2, so 4 characters from 3 give id=a. The test above stops <p >, where 4 - 2 -
  // 2 leaves nothing.
  return tag.GetText().Mid(blank + 1, length - blank - 2);
}

int CElementPtr::HasUndefinedAttribute() const {
  if (!m_element) return 1;
  CString inner = GetStartTagInner();
  inner.Trim();
  // An element without any attribute text answers 1, as does a null element, so 1 does not prove
  // that the word was found.
  if (inner.IsEmpty()) return 1;
  CHtmlStr text(inner.GetString());
  for (const char16_t* pattern : {u" =\"undefined\"", u" ='undefined'", u" =undefined"})
    if (text.FindFrom(0, pattern) >= 0) return 1;
  return 0;
}

// ---- Attribute presence (expando view) -----------------------------------------------------------

void CElementPtr::GetAttributesCollection(IHTMLAttributeCollection3** collection) const {
  if (!collection) return;
  *collection = nullptr;
  CComQIPtr<IHTMLElement5> element5(m_element.p);
  if (!element5) return;
  VARIANT_BOOL has = VARIANT_FALSE;
  element5->hasAttributes(&has);
  // Without attributes the output stays null, so callers must test the pointer even when the
  // element itself is valid.
  if (!has) return;
  CComPtr<IDispatch> dispatch;
  element5->get_ie8_attributes(&dispatch);
  // A successful QueryInterface adds a reference that the caller owns and must release;
  // GetExpandoAttributeNames does so by receiving it in a CComPtr.
  if (dispatch) dispatch->QueryInterface(IID_IHTMLAttributeCollection3, reinterpret_cast<void**>(collection));
}

void CElementPtr::GetExpandoAttributeNames(CStrArray& names) const {
  CComPtr<IHTMLAttributeCollection3> attributes;
  GetAttributesCollection(&attributes);
  if (!attributes) return;
  LONG length = 0;
  attributes->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMAttribute2> attribute;
    attributes->item(i, &attribute);
    if (!attribute) continue;
    VARIANT_BOOL expando = VARIANT_FALSE;
    attribute->get_expando(&expando);
    // Only entries the engine marks as expando are named; the presence tests below rest on this
    // list and not on the specified flag.
    if (!expando) continue;
    CComBSTR name;
    attribute->get_name(&name);
    names.AddStr(CString(name).GetString());
  }
}

// The return value is a yes or no, not the number found. others may be null when the names are not
// wanted. With "style" excluded, the names "style" and "data-x" give 1 and add only "data-x" to
// others.
int CElementPtr::CollectOtherAttributes(const CStrArray& excluded, CStrArray* others) const {
  CStrArray names;
  GetExpandoAttributeNames(names);
  int count = 0;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (excluded.FindNoCase(names[i].GetString()) >= 0) continue;
    ++count;
    if (others) others->AddStr(names[i].GetString());
  }
  return count > 0 ? 1 : 0;
}

int CElementPtr::HasAttributesBesidesStyle() const { return CollectOtherAttributes(CStrArray(u"style"), nullptr); }

int CElementPtr::HasAttributesBesidesStyleClass() const {
  return CollectOtherAttributes(CStrArray(u"style", u"class"), nullptr);
}

int CElementPtr::HasAttributesBesidesStyleIdClass() const {
  return CollectOtherAttributes(CStrArray(u"style", u"id", u"class"), nullptr);
}
