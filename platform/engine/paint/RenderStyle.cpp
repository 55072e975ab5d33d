/*
 * Keeps a highlight's colours as text and turns them into COLORREFs when they are asked for. The
 * setters check text with the parser that Resolve uses later, so unreadable text is never stored.
 * While the default selection flag is set, the system colours win over both texts, which stay
 * stored and count again once it is cleared.
 */
#include "platform/engine/paint/RenderStyle.h"

#include "platform/base/CharClass.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/CssValues.h"
#include "platform/gdi/Gdi.h"

namespace engine {

namespace {

const IID& IID_RenderStyleImpl() {
  static const IID iid = {0x51a703ff, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};
  return iid;
}

// A null BSTR has length 0 and so becomes empty text.
std::u16string Text(BSTR s) { return std::u16string(s ? s : u"", SysStringLen(s)); }

bool SameWithoutCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (CharToLower16(a[i]) != CharToLower16(b[i])) return false;
  return true;
}

}  // namespace

RenderStyle* RenderStyle::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  RenderStyle* ours = nullptr;
  if (FAILED(unknown->QueryInterface(IID_RenderStyleImpl(), reinterpret_cast<void**>(&ours)))) return nullptr;
  // The query's reference is given up at once: the result is borrowed and lasts only as long as
  // the caller's own hold on the object.
  ours->Release();
  return ours;
}

HRESULT RenderStyle::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // This identifier yields the RenderStyle pointer itself, not an interface base, because
  // FromUnknown reads the result as exactly that type.
  if (riid == IID_RenderStyleImpl()) {
    *ppv = this;
  } else if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLRenderStyle) {
    *ppv = static_cast<IHTMLRenderStyle*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// On false `out` is left as it was, so callers must check the result before using the colour.
bool RenderStyle::Resolve(const std::u16string& text, COLORREF& out) {
  if (SameWithoutCase(text, u"transparent")) return false;
  uint32_t c = 0;
  if (!ParseCssColor(text, c)) return false;
  out = c;
  return true;
}

bool RenderStyle::textColor(COLORREF& out) const {
  if (m_defaultSelection) {
    out = GetSysColor(COLOR_HIGHLIGHTTEXT);
    return true;
  }
  return Resolve(m_textColor, out);
}

bool RenderStyle::backgroundColor(COLORREF& out) const {
  if (m_defaultSelection) {
    out = GetSysColor(COLOR_HIGHLIGHT);
    return true;
  }
  return Resolve(m_backgroundColor, out);
}

HRESULT RenderStyle::putColor(const VARIANT& v, std::u16string& field) {
  if (v.vt != VT_BSTR) return E_INVALIDARG;
  std::u16string text = Text(v.bstrVal);
  uint32_t c = 0;
  // Checked before the assignment, so a refused value leaves the earlier colour in place.
  if (!SameWithoutCase(text, u"transparent") && !ParseCssColor(text, c)) return E_INVALIDARG;
  field = std::move(text);
  return S_OK;
}

HRESULT RenderStyle::getColor(const std::u16string& field, VARIANT* p) {
  if (!p) return E_POINTER;
  VariantInit(p);
  p->vt = VT_BSTR;
  p->bstrVal = SysAllocStringLen(field.data(), static_cast<UINT>(field.size()));
  return S_OK;
}

HRESULT RenderStyle::put_defaultTextSelection(BSTR v) {
  std::u16string text = Text(v);
  // Letter case is ignored; null reads as empty text, matches neither word and is refused with the
  // flag unchanged.
  if (SameWithoutCase(text, u"true")) m_defaultSelection = true;
  else if (SameWithoutCase(text, u"false")) m_defaultSelection = false;
  else return E_INVALIDARG;
  return S_OK;
}

HRESULT RenderStyle::get_defaultTextSelection(BSTR* p) {
  if (!p) return E_POINTER;
  *p = SysAllocString(m_defaultSelection ? u"true" : u"false");
  return S_OK;
}

// The document's member making render styles, which only painting reads.
HRESULT Document::createRenderStyle(BSTR, IHTMLRenderStyle** p) {
  // The string argument is ignored, and the caller receives the new style's reference.
  if (!p) return E_POINTER;
  *p = RenderStyle::Create().Detach();
  return S_OK;
}

}  // namespace engine
