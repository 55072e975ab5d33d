/*
 * Two COM views of an element's style that draw on different sources. CurrentStyle asks the
 * document's cascade at each call and hands out the text it gives at that moment; ForElement
 * reuses one object per element through a slot in the element's style data. ComputedStyle has the
 * box style computed once, when it is made, and its getters read typed values from that kept
 * result. The getters refuse a null out pointer with E_POINTER before they write anything.
 */
#include "platform/engine/style/CurrentStyle.h"

#include <cmath>

#include "platform/engine/style/Cascade.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/Style.h"

namespace engine {

namespace {
BSTR AllocString(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
// A null BSTR reads as empty text: SysStringLen gives 0 for it, and the literal gives the view a
// real pointer.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }
}  // namespace

// m_ref keeps a COM reference on the element's identity for as long as this object lives;
// m_element is a plain pointer that relies on it.
CurrentStyle::CurrentStyle(Element* element) : m_ref(element->identity()), m_element(element) {}

// The slot in the element's style data must not outlive the object it points to, or ForElement
// would hand out a dead one. m_element is still usable here because members, m_ref among them, are
// released only after this body has run.
CurrentStyle::~CurrentStyle() {
  ElementStyleData& data = m_element->styleData();
  if (data.currentStyle == this) data.currentStyle = nullptr;
}

CComPtr<CurrentStyle> CurrentStyle::ForElement(Element* element) {
  if (!element || element->isComment()) return nullptr;
  ElementStyleData& data = element->styleData();
  if (!data.currentStyle) data.currentStyle = new CurrentStyle(element);
  return CComPtr<CurrentStyle>(data.currentStyle);
}

HRESULT CurrentStyle::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && !IsCurrentStyleIid(riid)) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLCurrentStyle*>(this);
  AddRef();
  return S_OK;
}

std::u16string CurrentStyle::value(std::u16string_view name) const {
  Document* doc = m_element->ownerDocument();
  if (!doc) return {};
  return doc->cascade().currentValue(m_element, name);
}

// The flags are ignored, and the answer is a string variant even when the value is empty.
HRESULT CurrentStyle::getAttribute(BSTR name, LONG, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  value->vt = VT_BSTR;
  value->bstrVal = AllocString(this->value(View(name)));
  return S_OK;
}

HRESULT CurrentStyle::text(std::u16string_view name, BSTR* p) const {
  if (!p) return E_POINTER;
  *p = AllocString(value(name));
  return S_OK;
}

HRESULT CurrentStyle::variant(std::u16string_view name, VARIANT* p) const {
  if (!p) return E_POINTER;
  VariantInit(p);
  p->vt = VT_BSTR;
  p->bstrVal = AllocString(value(name));
  return S_OK;
}

HRESULT CurrentStyle::get_fontFamily(BSTR* p) { return text(u"font-family", p); }
HRESULT CurrentStyle::get_fontSize(VARIANT* p) { return variant(u"font-size", p); }
HRESULT CurrentStyle::get_fontWeight(VARIANT* p) { return variant(u"font-weight", p); }
HRESULT CurrentStyle::get_color(VARIANT* p) { return variant(u"color", p); }
HRESULT CurrentStyle::get_display(BSTR* p) { return text(u"display", p); }
HRESULT CurrentStyle::get_visibility(BSTR* p) { return text(u"visibility", p); }

// ComputedStyle

CComPtr<ComputedStyle> ComputedStyle::ForElement(Element* element) {
  if (!element) return nullptr;
  CComPtr<ComputedStyle> style(new ComputedStyle());
  Document* doc = element->ownerDocument();
  // Without a document there is no cascade to ask; the initial style takes its place so that the
  // getters still have one to read.
  style->m_style = doc ? ComputeElementStyle(doc->cascade(), element) : InitialBoxStyle();
  return style;
}

HRESULT ComputedStyle::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IHTMLComputedStyle) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLComputedStyle*>(this);
  AddRef();
  return S_OK;
}

// Weights from 600 up count as bold: 500 gives false, 600 and 700 give true.
HRESULT ComputedStyle::get_bold(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_style->font.weight >= 600 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ComputedStyle::get_italic(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_style->font.italic ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ComputedStyle::get_underline(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_style->underline ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ComputedStyle::get_fontWeight(LONG* p) {
  if (!p) return E_POINTER;
  *p = m_style->font.weight;
  return S_OK;
}

HRESULT ComputedStyle::get_fontSize(LONG* p) {
  if (!p) return E_POINTER;
  // Twips, 15 to the pixel, of the unrounded size: 12.5pt stays 250 twips though drawn at 17 pixels.
  *p = static_cast<LONG>(std::lround(m_style->fontSizePx * 15.0));
  return S_OK;
}

// No size comes with the buffer, so the caller must provide room for 32 units. A family of 40
// units is cut to its first 31, with the zero at index 31.
HRESULT ComputedStyle::get_fontName(OLECHAR* buffer) {
  if (!buffer) return E_POINTER;
  // A face name fills at most 32 units with its terminating zero, as font names do.
  constexpr size_t kFaceSize = 32;
  std::u16string_view family = m_style->font.family;
  if (family.empty()) family = kDefaultFontFamily;
  size_t n = std::min(family.size(), kFaceSize - 1);
  for (size_t i = 0; i < n; ++i) buffer[i] = family[i];
  buffer[n] = 0;
  return S_OK;
}

HRESULT ComputedStyle::get_textColor(DWORD* p) {
  if (!p) return E_POINTER;
  *p = m_style->color;
  return S_OK;
}

HRESULT ComputedStyle::get_backgroundColor(DWORD* p) {
  if (!p) return E_POINTER;
  // The background is the element's own, not inherited; white where it sets none.
  *p = m_style->hasBackground ? m_style->backgroundColor : 0x00FFFFFF;
  return S_OK;
}

HRESULT ComputedStyle::get_hasBgColor(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_style->hasBackground ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

}  // namespace engine
