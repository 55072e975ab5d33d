/*
 * Gives script-style COM access to one block of CSS declarations, which may be an element's style
 * attribute, its separate runtime block or a stylesheet rule. Typed getters and setters funnel
 * into value, setValue and removeValue, which read a copy of the list through declarations() and
 * write a changed copy back through setDeclarations(). Those two are where the kind of block
 * decides how the list is stored. The element or rule holds a plain pointer to its wrapper, so
 * repeated requests share one object while it lives, and the destructor clears that pointer.
 */
#include "platform/engine/style/Style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/DeclaredValues.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleSheet.h"

namespace engine {

namespace {

// The caller owns the returned BSTR and must free it with SysFreeString.
BSTR AllocString(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
// A null BSTR counts as an empty string in COM, so it gives an empty view. The length comes from
// the BSTR's own prefix, not from a terminator. The view borrows the memory and must not outlive
// the BSTR.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }

// A property name a caller may pass: letters, digits, '-' and '_', not empty.
bool IsPropertyName(std::u16string_view name) {
  // Characters from 0x80 up pass as well, so non-ASCII custom names are accepted, while spaces,
  // ':' and ';' are refused.
  if (name.empty()) return false;
  for (char16_t c : name)
    if (!(c == u'-' || c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
          c >= 0x80))
      return false;
  return true;
}

// The text of a VARIANT; false when it does not convert.
bool VariantText(const VARIANT& v, std::u16string& out) {
  out.clear();
  // Both count as empty text, which setValue takes as a request to remove the property. VT_NULL
  // has to be caught here, because VariantChangeType cannot turn it into a string.
  if (v.vt == VT_EMPTY || v.vt == VT_NULL) return true;
  if (v.vt == VT_BSTR) {
    out = std::u16string(View(v.bstrVal));
    return true;
  }
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, &v, 0, VT_BSTR))) return false;
  // Copied before VariantClear, which frees the converted BSTR.
  out = std::u16string(View(converted.bstrVal));
  VariantClear(&converted);
  return true;
}

// Whole numbers below 1e15 are printed in full, since %g would turn 1000000 into "1e+06". A
// fraction such as 12.5 takes the %g branch and gives "12.5".
std::u16string NumberText(double v) {
  char buffer[64];
  if (v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  else
    std::snprintf(buffer, sizeof buffer, "%g", v);
  std::string s(buffer);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// Returns the parsed style attribute from a cache on the element. The cache is checked against the
// attribute text, so code that changes the attribute need not invalidate it. The reference points
// into that cache and its contents are replaced by a later call that finds different text, so copy
// the list before changing the attribute.
const CssDeclarations& InlineDeclarations(Element* element) {
  int i = element->findAttribute(u"style");
  // An element without a style attribute needs no style data of its own to say so.
  static const CssDeclarations kNone;  // never changed: any thread may read it
  if (i < 0 && !element->styleDataIfMade()) return kNone;
  ElementStyleData& data = element->styleData();
  const std::u16string empty;
  const std::u16string& text = i >= 0 ? element->attributes()[static_cast<size_t>(i)].value : empty;
  // The flag covers the first call, when no text has been parsed yet. After the attribute is
  // removed, the text compared is empty, so the old declarations are replaced as well.
  if (!data.parsed || data.parsedText != text) {
    data.parsedText = text;
    data.parsedInline = CssParser::ParseDeclarations(text);
    data.parsed = true;
  }
  return data.parsedInline;
}

// ForElement passes just an element and ForRule just a rule. The destructor dereferences whichever
// was given, so that owner must still exist when the wrapper goes.
Style::Style(Binding binding, Element* element, StyleRule* rule) : m_binding(binding), m_element(element), m_rule(rule) {
  if (element) m_ownerRef = element->identity();
  if (rule) m_ownerRef = static_cast<IHTMLStyleSheetRule*>(rule);
}

// Clears the owner's pointer to this wrapper, or the next ForElement or ForRule would hand out a
// deleted object. The comparison with this leaves a slot alone when it holds another wrapper.
Style::~Style() {
  if (m_element) {
    ElementStyleData& data = m_element->styleData();
    if (data.inlineStyle == this) data.inlineStyle = nullptr;
    if (data.runtimeStyle == this) data.runtimeStyle = nullptr;
  }
  if (m_rule && m_rule->m_style == this) m_rule->m_style = nullptr;
}

// Inline and runtime wrappers have separate slots, so one element can have both at once. Comments
// carry no style, and rule wrappers must come from ForRule; both cases give null here.
CComPtr<Style> Style::ForElement(Element* element, Binding binding) {
  if (!element || element->isComment() || binding == Binding::Rule) return nullptr;
  ElementStyleData& data = element->styleData();
  Style*& slot = binding == Binding::Inline ? data.inlineStyle : data.runtimeStyle;
  if (!slot) slot = new Style(binding, element, nullptr);
  return CComPtr<Style>(slot);
}

CComPtr<Style> Style::ForRule(StyleRule* rule) {
  if (!rule) return nullptr;
  if (!rule->m_style) rule->m_style = new Style(Binding::Rule, nullptr, rule);
  return CComPtr<Style>(rule->m_style);
}

HRESULT Style::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // IUnknown is answered through the IHTMLStyle base whichever interface is asked, as COM identity
  // needs the same pointer each time. IHTMLCSSStyleDeclaration is a separate base and needs its
  // own cast.
  if (riid == IID_IUnknown || riid == IID_IDispatch || IsStyleIid(riid) ||
      (riid == IID_IHTMLRuleStyle && m_binding == Binding::Rule))
    *ppv = static_cast<IHTMLStyle*>(this);
  else if (riid == IID_IHTMLCSSStyleDeclaration)
    *ppv = static_cast<IHTMLCSSStyleDeclaration*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

// Returns a copy, so callers can edit the list freely; nothing changes in the block until it goes
// back through setDeclarations.
CssDeclarations Style::declarations() const {
  switch (m_binding) {
    case Binding::Inline: return InlineDeclarations(m_element);
    case Binding::Runtime: return m_element->styleData().runtime;
    case Binding::Rule: return m_rule->declarations();
  }
  return {};
}

void Style::setDeclarations(CssDeclarations declarations) {
  switch (m_binding) {
    case Binding::Inline: {
      // The attribute text is the stored form here. InlineDeclarations notices the new text on its
      // next call and parses it again. An empty list removes the attribute instead of leaving an
      // empty one.
      std::u16string text = CssParser::FormatDeclarations(declarations);
      if (text.empty())
        m_element->removeAttribute(u"style");
      else
        m_element->setAttribute(u"style", std::move(text));
      break;
    }
    case Binding::Runtime:
      m_element->styleData().runtime = std::move(declarations);
      // Runtime declarations are not written to an attribute, so the cascade is told directly that
      // its results are out of date. An element without an owner document has no cascade to tell.
      if (Document* doc = m_element->ownerDocument()) doc->cascade().invalidate();
      break;
    case Binding::Rule: m_rule->setDeclarations(std::move(declarations)); break;
  }
}

// An empty result covers an invalid name, a property that is not set and a longhand still waiting
// on a custom property.
std::u16string Style::value(std::u16string_view name) const {
  if (!IsPropertyName(name)) return {};
  std::u16string v = DeclaredValues::OfBlock(declarations()).value(PropertyKey(name));
  // The longhands of a shorthand that refers to custom properties have no text of their own.
  std::u16string shorthand, written;
  if (ReadPendingSubstitution(v, shorthand, written)) return {};
  return v;
}

// Returns false when the name is invalid or the value does not parse, leaving the block as it was.
bool Style::setValue(std::u16string_view name, std::u16string_view value, bool important) {
  if (!IsPropertyName(name)) return false;
  std::u16string cssName = WrittenCssName(name);
  // Parsed as a declaration of its own, so that a ';' in the value cannot add others.
  if (CssParser::NormaliseText(value).empty()) {
    // Success is reported even if the property was not there to remove.
    removeValue(name);
    return true;
  }
  // Only the first declaration counts: text after a ';' adds nothing.
  CssDeclarations parsed = CssParser::ParseDeclarations(u"x:" + std::u16string(value));
  if (parsed.empty()) return false;
  // Importance can come from the argument or from the value text itself.
  CssDeclaration d{cssName, parsed.front().value, important || parsed.front().important};
  std::u16string key = PropertyKey(cssName);
  CssDeclarations list = declarations();
  // In place when nothing after it sets the property too; else at the end.
  int at = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (PropertyKey(list[i].name) == key) {
      at = static_cast<int>(i);
      break;
    }
  // In "margin-left:1px; margin:5px", setting margin-left to 2px finds it at index 0, but the
  // later margin would override an edit there. The old entry is therefore dropped and the new one
  // appended, giving "margin:5px; margin-left:2px". A later duplicate of the property counts as
  // covering too.
  bool coveredLater = false;
  if (at >= 0)
    for (size_t i = static_cast<size_t>(at) + 1; i < list.size() && !coveredLater; ++i) {
      std::u16string k = PropertyKey(list[i].name);
      if (k == key) coveredLater = true;
      for (const auto& l : ShorthandLonghands(k))
        if (PropertyKey(l) == key) coveredLater = true;
    }
  if (at >= 0 && !coveredLater) {
    // Keeps the name as the block already spells it.
    d.name = list[static_cast<size_t>(at)].name;
    list[static_cast<size_t>(at)] = std::move(d);
  } else {
    // Removes all duplicates, so that one declaration of the property is left after the append.
    std::erase_if(list, [&](const CssDeclaration& x) { return PropertyKey(x.name) == key; });
    list.push_back(std::move(d));
  }
  setDeclarations(std::move(list));
  return true;
}

// Removing a shorthand also removes its longhands, so removing margin takes a separate margin-left
// with it. Returns whether something was removed.
bool Style::removeValue(std::u16string_view name) {
  if (!IsPropertyName(name)) return false;
  std::u16string key = PropertyKey(name);
  std::vector<std::u16string> keys = {key};
  for (const auto& l : ShorthandLonghands(key)) keys.push_back(PropertyKey(l));
  CssDeclarations list = declarations();
  size_t before = list.size();
  std::erase_if(list, [&](const CssDeclaration& x) {
    std::u16string k = PropertyKey(x.name);
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  });
  // Returns before writing, so a style attribute is not reformatted when nothing matched.
  if (list.size() == before) return false;
  setDeclarations(std::move(list));
  return true;
}

// IHTMLStyle

HRESULT Style::getAttribute(BSTR name, LONG, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  value->vt = VT_NULL;
  std::u16string v = this->value(View(name));
  if (v.empty()) return S_OK;
  value->vt = VT_BSTR;
  value->bstrVal = AllocString(v);
  return S_OK;
}

// Numbers are used as they convert, without the "px" that putVariant can add. An empty or null
// VARIANT removes the property.
HRESULT Style::setAttribute(BSTR name, VARIANT value, LONG) {
  std::u16string text;
  if (!VariantText(value, text)) return DISP_E_TYPEMISMATCH;
  return setValue(View(name), text) ? S_OK : E_INVALIDARG;
}

// A property that was not there is no error; the caller learns of it through removed.
HRESULT Style::removeAttribute(BSTR name, LONG, VARIANT_BOOL* removed) {
  bool done = removeValue(View(name));
  if (removed) *removed = done ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Style::get_cssText(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(cssText());
  return S_OK;
}

// Replaces the whole block. An inline style attribute receives the list as formatted by
// setDeclarations, not the caller's own text.
HRESULT Style::put_cssText(BSTR v) {
  setDeclarations(CssParser::ParseDeclarations(View(v)));
  return S_OK;
}

HRESULT Style::getText(std::u16string_view name, BSTR* p) const {
  if (!p) return E_POINTER;
  *p = AllocString(value(name));
  return S_OK;
}

HRESULT Style::putText(std::u16string_view name, BSTR v) {
  return setValue(name, View(v)) ? S_OK : E_INVALIDARG;
}

HRESULT Style::getVariant(std::u16string_view name, VARIANT* p) const {
  if (!p) return E_POINTER;
  VariantInit(p);
  p->vt = VT_BSTR;
  p->bstrVal = AllocString(value(name));
  return S_OK;
}

HRESULT Style::putVariant(std::u16string_view name, const VARIANT& v, bool numberIsLength) {
  std::u16string text;
  if (!VariantText(v, text)) return DISP_E_TYPEMISMATCH;
  // The type is tested on the original VARIANT, because the text no longer shows it. With
  // numberIsLength, the integer 12 becomes "12px", while the string "12" stays as it is.
  bool number = v.vt == VT_I2 || v.vt == VT_I4 || v.vt == VT_R4 || v.vt == VT_R8 || v.vt == VT_INT || v.vt == VT_UI4;
  if (number && numberIsLength) text += u"px";
  return setValue(name, text) ? S_OK : E_INVALIDARG;
}

// Gives the number without its unit, so "12.5em" reads as 12.5. A value with no leading number,
// such as "auto", reads as 0.
HRESULT Style::getPos(std::u16string_view name, float* p) const {
  if (!p) return E_POINTER;
  double n = 0;
  size_t end = 0;
  *p = CssParser::LeadingNumber(value(name), n, end) ? static_cast<float>(n) : 0.0f;
  return S_OK;
}

// Keeps the unit in use: with "50%" set, putting 30 stores "30%". An unset value, a keyword or a
// bare number falls back to px. Infinity and NaN are refused, as they have no CSS number form.
HRESULT Style::putPos(std::u16string_view name, float v) {
  if (!std::isfinite(v)) return E_INVALIDARG;
  std::u16string current = value(name);
  double n = 0;
  size_t end = 0;
  std::u16string unit = CssParser::LeadingNumber(current, n, end) ? current.substr(end) : u"px";
  if (unit.empty()) unit = u"px";
  return setValue(name, NumberText(v) + unit) ? S_OK : E_INVALIDARG;
}

// The accessors below just bind a property name to the shared helpers. Font size, width and height
// pass true for numberIsLength, so a numeric 2 becomes "2px"; for zoom it stays "2".
HRESULT Style::get_fontFamily(BSTR* p) { return getText(u"font-family", p); }
HRESULT Style::put_fontFamily(BSTR v) { return putText(u"font-family", v); }
HRESULT Style::get_fontSize(VARIANT* p) { return getVariant(u"font-size", p); }
HRESULT Style::put_fontSize(VARIANT v) { return putVariant(u"font-size", v, true); }
HRESULT Style::get_fontWeight(BSTR* p) { return getText(u"font-weight", p); }
HRESULT Style::put_fontWeight(BSTR v) { return putText(u"font-weight", v); }
HRESULT Style::get_color(VARIANT* p) { return getVariant(u"color", p); }
HRESULT Style::put_color(VARIANT v) { return putVariant(u"color", v, false); }
HRESULT Style::get_backgroundColor(VARIANT* p) { return getVariant(u"background-color", p); }
HRESULT Style::put_backgroundColor(VARIANT v) { return putVariant(u"background-color", v, false); }
HRESULT Style::get_backgroundImage(BSTR* p) { return getText(u"background-image", p); }
HRESULT Style::put_backgroundImage(BSTR v) { return putText(u"background-image", v); }
HRESULT Style::get_listStyleImage(BSTR* p) { return getText(u"list-style-image", p); }
HRESULT Style::put_listStyleImage(BSTR v) { return putText(u"list-style-image", v); }
HRESULT Style::get_display(BSTR* p) { return getText(u"display", p); }
HRESULT Style::put_display(BSTR v) { return putText(u"display", v); }
HRESULT Style::get_visibility(BSTR* p) { return getText(u"visibility", p); }
HRESULT Style::put_visibility(BSTR v) { return putText(u"visibility", v); }
HRESULT Style::get_borderCollapse(BSTR* p) { return getText(u"border-collapse", p); }
HRESULT Style::put_borderCollapse(BSTR v) { return putText(u"border-collapse", v); }
HRESULT Style::get_width(VARIANT* p) { return getVariant(u"width", p); }
HRESULT Style::put_width(VARIANT v) { return putVariant(u"width", v, true); }
HRESULT Style::get_height(VARIANT* p) { return getVariant(u"height", p); }
HRESULT Style::put_height(VARIANT v) { return putVariant(u"height", v, true); }
HRESULT Style::get_zoom(VARIANT* p) { return getVariant(u"zoom", p); }
HRESULT Style::put_zoom(VARIANT v) { return putVariant(u"zoom", v, false); }
HRESULT Style::get_posWidth(float* p) { return getPos(u"width", p); }
HRESULT Style::put_posWidth(float v) { return putPos(u"width", v); }
HRESULT Style::get_posHeight(float* p) { return getPos(u"height", p); }
HRESULT Style::put_posHeight(float v) { return putPos(u"height", v); }

// IHTMLCSSStyleDeclaration

HRESULT Style::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(declarations().size());
  return S_OK;
}

// Indexes run from 0 to get_length minus 1, in the order of the block. The output is set to null
// first, so it is defined when the index is out of range.
HRESULT Style::item(LONG index, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  CssDeclarations list = declarations();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return E_INVALIDARG;
  *name = AllocString(list[static_cast<size_t>(index)].name);
  return S_OK;
}

HRESULT Style::getPropertyValue(BSTR name, BSTR* value) { return getText(View(name), value); }

// A null value pointer leaves the text empty, which removes the property. Priority text other than
// "important" is ignored, not refused.
HRESULT Style::setProperty(BSTR name, VARIANT* value, VARIANT* priority) {
  std::u16string text, prio;
  if (value && !VariantText(*value, text)) return DISP_E_TYPEMISMATCH;
  if (priority && !VariantText(*priority, prio)) return DISP_E_TYPEMISMATCH;
  bool important = CssParser::NormaliseText(prio) == u"important";
  return setValue(View(name), text, important) ? S_OK : E_INVALIDARG;
}

HRESULT Style::removeProperty(BSTR name, BSTR* oldValue) {
  // Read before the removal, since the value is gone afterwards.
  std::u16string old = value(View(name));
  removeValue(View(name));
  if (oldValue) *oldValue = AllocString(old);
  return S_OK;
}

}  // namespace engine
