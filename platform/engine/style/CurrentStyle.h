#pragma once
// An element's current (cascaded) style and the computed style at a place of the page.
#include "platform/com/RefCounted.h"
#include <memory>

#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/style/StyleInterfaces.h"

namespace engine {

class Element;

class CurrentStyle final : public CRefCounted, public IHTMLCurrentStyle {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  // One object per element while someone holds it.
  static CComPtr<CurrentStyle> ForElement(Element* element);
  std::u16string value(std::u16string_view name) const;

  HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) override;
  HRESULT get_fontFamily(BSTR* p) override;
  HRESULT get_fontSize(VARIANT* p) override;
  HRESULT get_fontWeight(VARIANT* p) override;
  HRESULT get_color(VARIANT* p) override;
  HRESULT get_display(BSTR* p) override;
  HRESULT get_visibility(BSTR* p) override;

 private:
  explicit CurrentStyle(Element* element);
  ~CurrentStyle() override;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  HRESULT text(std::u16string_view name, BSTR* p) const;
  HRESULT variant(std::u16string_view name, VARIANT* p) const;

  CComPtr<IUnknown> m_ref;
  Element* m_element;
};

// The font and colours in force at an element, taken when made: its computed style,
// the one the layout draws it with.
class ComputedStyle final : public CRefCounted, public IHTMLComputedStyle {
 public:
  QV_IUNKNOWN_MEMBERS
  // The computed style of the element that holds a place of the page (the display
  // services pass a markup pointer's current scope). Null without an element.
  static CComPtr<ComputedStyle> ForElement(Element* element);

  HRESULT get_bold(VARIANT_BOOL* p) override;
  HRESULT get_italic(VARIANT_BOOL* p) override;
  HRESULT get_underline(VARIANT_BOOL* p) override;
  HRESULT get_fontWeight(LONG* p) override;
  HRESULT get_fontSize(LONG* p) override;
  HRESULT get_fontName(OLECHAR* buffer) override;
  HRESULT get_textColor(DWORD* p) override;
  HRESULT get_backgroundColor(DWORD* p) override;
  HRESULT get_hasBgColor(VARIANT_BOOL* p) override;

 private:
  ComputedStyle() = default;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  std::shared_ptr<const BoxStyle> m_style;
};

}  // namespace engine
