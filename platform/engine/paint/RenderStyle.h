#pragma once
// A render style (IHTMLDocument4::createRenderStyle): how a highlight segment shows.
#include <string>

#include "platform/com/RefCounted.h"
#include "platform/engine/paint/HighlightInterfaces.h"

namespace engine {

class RenderStyle final : public CRefCounted, public IHTMLRenderStyle {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  static CComPtr<RenderStyle> Create() { return CComPtr<RenderStyle>(new RenderStyle()); }
  // Our style behind an interface, or null.
  static RenderStyle* FromUnknown(IUnknown* unknown);

  // The colours to paint with: false for "transparent" (the text's own one stays).
  // A segment showing as the default selection takes the system's selection colours.
  bool textColor(COLORREF& out) const;
  bool backgroundColor(COLORREF& out) const;
  LONG priority() const { return m_priority; }

  HRESULT put_textColor(VARIANT v) override { return putColor(v, m_textColor); }
  HRESULT get_textColor(VARIANT* p) override { return getColor(m_textColor, p); }
  HRESULT put_textBackgroundColor(VARIANT v) override { return putColor(v, m_backgroundColor); }
  HRESULT get_textBackgroundColor(VARIANT* p) override { return getColor(m_backgroundColor, p); }
  HRESULT put_defaultTextSelection(BSTR v) override;
  HRESULT get_defaultTextSelection(BSTR* p) override;
  HRESULT put_renderingPriority(LONG v) override {
    m_priority = v;
    return S_OK;
  }
  HRESULT get_renderingPriority(LONG* p) override {
    if (!p) return E_POINTER;
    *p = m_priority;
    return S_OK;
  }

 private:
  RenderStyle() = default;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  static HRESULT putColor(const VARIANT& v, std::u16string& field);
  static HRESULT getColor(const std::u16string& field, VARIANT* p);
  static bool Resolve(const std::u16string& text, COLORREF& out);

  std::u16string m_textColor = u"transparent";
  std::u16string m_backgroundColor = u"transparent";
  bool m_defaultSelection = false;
  LONG m_priority = 0;
};

}  // namespace engine
