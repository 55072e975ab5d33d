// The COM members of elements: thin wrappers of the plain methods.
#include <cstdlib>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Collections.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"

namespace engine {

namespace {

// The explicit length lets text with embedded nulls, or a view with no terminator, come through
// whole. Empty text gives an allocated empty BSTR, not null. The caller owns the result and frees
// it with SysFreeString.
BSTR AllocString(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
// A null BSTR is a valid empty string, so it becomes an empty view. The view only borrows the
// characters: copy them before the BSTR is freed.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }

// A whole decimal number (leading white space and sign allowed), or fallback.
LONG ParseLong(std::u16string_view s, LONG fallback) {
  // Parsing stops at the first character that is not a digit and ignores the rest, so " 12px"
  // gives 12.
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  // At least one digit must follow the optional sign: "", "-" and "abc" all give fallback.
  if (i >= s.size() || s[i] < u'0' || s[i] > u'9') return fallback;
  long long value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    // Checking after each digit keeps value small enough that the next multiplication cannot
    // overflow a long long. The limit applies before the sign, so 2147483647 is accepted, while
    // 2147483648 and -2147483648 both give fallback.
    if (value > 0x7fffffff) return fallback;
  }
  return static_cast<LONG>(negative ? -value : value);
}

// std::to_string yields only ASCII digits and a minus sign, so widening char by char is exact.
std::u16string LongText(LONG v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

HRESULT Element::getAttributeText(std::u16string_view name, BSTR* p) const {
  if (!p) return E_POINTER;
  *p = AllocString(attribute(name));
  return S_OK;
}

// Comments are Element objects too but take no attributes, hence the refusal. A null v stores an
// empty value; it does not remove the attribute.
HRESULT Element::putAttributeText(std::u16string_view name, BSTR v) {
  if (isComment()) return E_INVALIDARG;
  setAttribute(name, std::u16string(View(v)));
  return S_OK;
}

HRESULT Element::get_tagName(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(tagName());
  return S_OK;
}

HRESULT Element::get_scopeName(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(scopeName());
  return S_OK;
}

HRESULT Element::get_parentElement(IHTMLElement** p) {
  if (!p) return E_POINTER;
  return HandOutElement(parentElement(), p);
}

HRESULT Element::get_children(IDispatch** p) {
  if (!p) return E_POINTER;
  ElementFilter f;
  f.range = ElementFilter::Range::Children;
  *p = ElementCollection::Create(this, f);
  return S_OK;
}

HRESULT Element::get_all(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = ElementCollection::Create(this, ElementFilter{});
  return S_OK;
}

HRESULT Element::get_document(IDispatch** p) { return get_ownerDocument(p); }

// Counts the element-like nodes that precede this one in tree order, so the cost grows with the
// element's position. An element without a document, or outside its document's tree, reads -1 with
// S_OK.
HRESULT Element::get_sourceIndex(LONG* p) {
  if (!p) return E_POINTER;
  *p = -1;
  Document* doc = ownerDocument();
  if (!doc || !doc->contains(this)) return S_OK;
  LONG index = 0;
  for (Node* n = doc->firstChild(); n; n = n->nextInTree(doc)) {
    // The match is tested before counting, so an element does not count itself: the first one in
    // the document has index 0.
    if (n == this) {
      *p = index;
      break;
    }
    if (n->isElementLike()) ++index;
  }
  return S_OK;
}

// A null or empty name is no error; it yields an empty collection.
HRESULT Element::getElementsByTagName(BSTR name, IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  ElementFilter f;
  f.tag = std::u16string(View(name));
  if (f.tag.empty()) f.tag = u"\x1f";  // an empty name matches nothing
  *p = ElementCollection::Create(this, f);
  return S_OK;
}

HRESULT Element::getAttribute(BSTR name, LONG flags, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  // Set before the lookup so that a missing attribute returns VT_NULL with S_OK. One that is
  // present but empty returns an empty VT_BSTR, which lets callers tell the two apart.
  value->vt = VT_NULL;
  int i = findAttribute(View(name), (flags & 1) != 0);
  if (i < 0) return S_OK;
  value->vt = VT_BSTR;
  value->bstrVal = AllocString(m_attributes[static_cast<size_t>(i)].value);
  return S_OK;
}

// Only bit 1 of flags is used, to match the name with case. VT_EMPTY and VT_NULL write an empty
// value and do not remove the attribute.
HRESULT Element::setAttribute(BSTR name, VARIANT value, LONG flags) {
  if (View(name).empty() || isComment()) return E_INVALIDARG;
  std::u16string text;
  // Booleans are handled first because VariantChangeType by default turns them into the number
  // text "-1" or "0".
  if (value.vt == VT_BOOL) {
    text = value.boolVal == VARIANT_TRUE ? u"true" : u"false";
  } else if (value.vt != VT_EMPTY && value.vt != VT_NULL) {
    VARIANT converted;
    VariantInit(&converted);
    HRESULT hr = VariantChangeType(&converted, &value, 0, VT_BSTR);
    // A value with no string form leaves the attribute as it was.
    if (FAILED(hr)) return hr;
    // The text must be copied before VariantClear frees the converted string.
    text = std::u16string(View(converted.bstrVal));
    VariantClear(&converted);
  }
  // The string view argument selects the plain setAttribute overload, not this COM member again.
  setAttribute(View(name), std::move(text), (flags & 1) != 0);
  return S_OK;
}

// A missing attribute still returns S_OK; only removed tells whether something was taken away, and
// callers may pass null for it.
HRESULT Element::removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* removed) {
  bool done = removeAttribute(View(name), (flags & 1) != 0);
  if (removed) *removed = done ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Element::clearAttributes() {
  // The identity of an element (its id and name) stays, as the old object model did.
  for (size_t i = m_attributes.size(); i-- > 0;) {
    // Walking from the end keeps the indexes still to come valid, since a removal shifts only
    // later entries. With id, class, style: index 2 goes, then 1, and id at 0 stays.
    const auto& n = m_attributes[i].name;
    if (n != u"id" && n != u"name") Document::RemoveAttributeAt(this, i);
  }
  return S_OK;
}

HRESULT Element::hasAttributes(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_attributes.empty() ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

HRESULT Element::get_ie8_attributes(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = AttributeCollection::Create(this, true);
  return S_OK;
}

HRESULT Element::get_className(BSTR* p) { return getAttributeText(u"class", p); }
HRESULT Element::put_className(BSTR v) { return putAttributeText(u"class", v); }
HRESULT Element::get_id(BSTR* p) { return getAttributeText(u"id", p); }
HRESULT Element::put_id(BSTR v) { return putAttributeText(u"id", v); }

HRESULT Element::get_innerHTML(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(innerHtml());
  return S_OK;
}

// A null v is passed on as empty markup, and the result of setInnerHtml goes straight back to the
// caller.
HRESULT Element::put_innerHTML(BSTR v) { return setInnerHtml(View(v)); }

HRESULT Element::get_outerHTML(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(outerHtml());
  return S_OK;
}

HRESULT Element::put_outerHTML(BSTR v) { return setOuterHtml(View(v)); }

HRESULT Element::get_innerText(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(innerText());
  return S_OK;
}

HRESULT Element::put_innerText(BSTR v) { return setInnerText(View(v)); }

HRESULT Element::insertAdjacentHTML(BSTR where, BSTR html) { return insertAdjacentHtml(View(where), View(html)); }

HRESULT Element::get_readyState(VARIANT* p) {
  if (!p) return E_POINTER;
  VariantInit(p);
  Document* doc = ownerDocument();
  p->vt = VT_BSTR;
  // Both branches are made views so the conditional has one type. AllocString copies the text
  // within this statement, so a view of a temporary would not outlive its string.
  p->bstrVal = AllocString(doc ? std::u16string_view(doc->readyState()) : std::u16string_view(u"uninitialized"));
  return S_OK;
}

HRESULT Element::get_canHaveHTML(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = canHaveHTML() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Element::get_contentEditable(BSTR* p) {
  if (!p) return E_POINTER;
  // A present but empty attribute means "true". A missing or unknown value, such as "yes", reads
  // as "inherit".
  std::u16string v = attribute(u"contenteditable");
  if (EqualNoCase(v, u"true") || (hasAttribute(u"contenteditable") && v.empty()))
    *p = AllocString(u"true");
  else if (EqualNoCase(v, u"false"))
    *p = AllocString(u"false");
  else
    *p = AllocString(u"inherit");
  return S_OK;
}

// "inherit" is stored as the absence of the attribute. Other words keep the caller's spelling, so
// "TRUE" is written as given and get_contentEditable reports "true". Null or empty text is
// refused.
HRESULT Element::put_contentEditable(BSTR v) {
  std::u16string_view value = View(v);
  if (EqualNoCase(value, u"inherit")) {
    removeAttribute(u"contenteditable");
    return S_OK;
  }
  if (!EqualNoCase(value, u"true") && !EqualNoCase(value, u"false")) return E_INVALIDARG;
  return putAttributeText(u"contenteditable", v);
}

HRESULT Element::normalize() {
  normalizeText();
  return S_OK;
}

// Particular elements

HRESULT Element::get_href(BSTR* p) { return getAttributeText(u"href", p); }
HRESULT Element::get_name(BSTR* p) { return getAttributeText(u"name", p); }
HRESULT Element::get_rel(BSTR* p) { return getAttributeText(u"rel", p); }

HRESULT Element::get_type(BSTR* p) {
  if (!p) return E_POINTER;
  std::u16string type = attribute(u"type");
  if (is(u"input")) {
    // An input's type is one of its known kinds, lower case; "text" otherwise.
    std::u16string lower;
    // kKinds is compared exactly, so the value is lowered first: "CheckBox" gives "checkbox" and
    // "foo" gives "text". Elements other than INPUT return the attribute unchanged.
    for (char16_t c : type) lower.push_back(CharToLower16(c));
    static const char16_t* kKinds[] = {u"text",  u"password", u"checkbox", u"radio", u"submit", u"reset",
                                       u"file",  u"hidden",   u"image",    u"button", u"email", u"number",
                                       u"search", u"tel",     u"url",      u"date",  u"color", u"range"};
    type = u"text";
    for (const char16_t* k : kKinds)
      if (lower == k) type = k;
  }
  *p = AllocString(type);
  return S_OK;
}

HRESULT Element::put_type(BSTR v) { return putAttributeText(u"type", v); }

HRESULT Element::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(options().size());
  return S_OK;
}

// The position comes from name; index is not used. Anything that converts to VT_I4 will do, so the
// string "2" picks the third option.
HRESULT Element::item(VARIANT name, VARIANT index, IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, &name, 0, VT_I4))) return E_INVALIDARG;
  auto list = options();
  // A position outside the list is not an error: the caller gets S_OK and a null pointer, so it
  // must check p. A found option is returned with a reference the caller must release.
  if (number.lVal < 0 || static_cast<size_t>(number.lVal) >= list.size()) return S_OK;
  *p = static_cast<IHTMLElement*>(list[static_cast<size_t>(number.lVal)]);
  (*p)->AddRef();
  return S_OK;
}

HRESULT Element::get_text(BSTR* p) {
  if (!p) return E_POINTER;
  // An option's text: its text content with white space collapsed and trimmed.
  std::u16string text;
  bool space = false;
  for (Node* n = firstChild(); n; n = n->nextInTree(this)) {
    if (n->kind() != NodeKind::Text) continue;
    for (char16_t c : n->data()) {
      if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
        // A space is only noted here and written once the next visible character arrives. That
        // drops leading and trailing space and joins runs: "  a \n b " gives "a b". The flag
        // outlives each text node, so "a " followed by "b" also gives "a b".
        space = !text.empty();
      } else {
        if (space) text.push_back(u' ');
        space = false;
        text.push_back(c);
      }
    }
  }
  *p = AllocString(text);
  return S_OK;
}

// Cell spans: a value below least reads as 1 and cannot be written (a row span
// may be 0, a column span not).
static HRESULT GetSpan(const Element& cell, const char16_t* name, LONG least, LONG* p) {
  if (!p) return E_POINTER;
  // With least 1, "0" reads as 1; with least 0 it stays 0. "-3" and "abc" read as 1 in both cases.
  LONG v = ParseLong(cell.attribute(name), 1);
  *p = v < least ? 1 : v;
  return S_OK;
}

static HRESULT PutSpan(Element& cell, const char16_t* name, LONG least, LONG v) {
  // A refused value leaves the attribute untouched.
  if (v < least) return E_INVALIDARG;
  cell.setAttribute(name, LongText(v));
  return S_OK;
}

HRESULT Element::get_colSpan(LONG* p) { return GetSpan(*this, u"colspan", 1, p); }
HRESULT Element::put_colSpan(LONG v) { return PutSpan(*this, u"colspan", 1, v); }
HRESULT Element::get_rowSpan(LONG* p) { return GetSpan(*this, u"rowspan", 0, p); }
HRESULT Element::put_rowSpan(LONG v) { return PutSpan(*this, u"rowspan", 0, v); }

HRESULT Element::get_cellSpacing(VARIANT* p) {
  if (!p) return E_POINTER;
  VariantInit(p);
  p->vt = VT_BSTR;
  p->bstrVal = AllocString(attribute(u"cellspacing"));
  return S_OK;
}

HRESULT Element::put_cellSpacing(VARIANT v) {
  // Unlike setAttribute, an empty or null variant removes the attribute here.
  if (v.vt == VT_EMPTY || v.vt == VT_NULL) {
    removeAttribute(u"cellspacing");
    return S_OK;
  }
  VARIANT text;
  VariantInit(&text);
  HRESULT hr = VariantChangeType(&text, &v, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  // The string is copied before VariantClear releases it; a number such as 2 is stored as "2".
  setAttribute(u"cellspacing", std::u16string(View(text.bstrVal)));
  VariantClear(&text);
  return S_OK;
}

// The markup name has a hyphen, so it differs from the property name.
HRESULT Element::get_httpEquiv(BSTR* p) { return getAttributeText(u"http-equiv", p); }
HRESULT Element::put_httpEquiv(BSTR v) { return putAttributeText(u"http-equiv", v); }
HRESULT Element::get_content(BSTR* p) { return getAttributeText(u"content", p); }
HRESULT Element::put_content(BSTR v) { return putAttributeText(u"content", v); }
HRESULT Element::get_charset(BSTR* p) { return getAttributeText(u"charset", p); }

}  // namespace engine
