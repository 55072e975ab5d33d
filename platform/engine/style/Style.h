#pragma once
// Style objects: an element's inline style (its style attribute, read and written
// through the mutation core, so that the page's markup always shows it), its runtime
// style (declarations the page's markup never shows, above the whole cascade), and
// the style of a sheet's rule. One object per element and kind, or per rule.
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/RefCounted.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/StyleInterfaces.h"

namespace engine {

class Element;
class StyleRule;
class Style;
class CurrentStyle;

// What an element keeps of style beyond its attributes.
struct ElementStyleData {
  CssDeclarations runtime;
  // The element's style objects while someone holds them; each clears its entry when it goes.
  Style* inlineStyle = nullptr;
  Style* runtimeStyle = nullptr;
  CurrentStyle* currentStyle = nullptr;
  // The style attribute's text last parsed, and its declarations.
  bool parsed = false;
  std::u16string parsedText;
  CssDeclarations parsedInline;
};

// The declarations of an element's style attribute.
const CssDeclarations& InlineDeclarations(Element* element);

class Style final : public CRefCounted, public IHTMLStyle, public IHTMLCSSStyleDeclaration {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  enum class Binding { Inline, Runtime, Rule };
  static CComPtr<Style> ForElement(Element* element, Binding binding);
  static CComPtr<Style> ForRule(StyleRule* rule);

  CssDeclarations declarations() const;
  void setDeclarations(CssDeclarations declarations);
  // "" when the property is not set.
  std::u16string value(std::u16string_view name) const;
  // An empty value removes the property; false for a name that is no property name.
  bool setValue(std::u16string_view name, std::u16string_view value, bool important = false);
  bool removeValue(std::u16string_view name);
  std::u16string cssText() const { return CssParser::FormatDeclarations(declarations()); }

  // IHTMLStyle
  HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) override;
  HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) override;
  HRESULT removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* removed) override;
  HRESULT get_cssText(BSTR* p) override;
  HRESULT put_cssText(BSTR v) override;
  HRESULT get_fontFamily(BSTR* p) override;
  HRESULT put_fontFamily(BSTR v) override;
  HRESULT get_fontSize(VARIANT* p) override;
  HRESULT put_fontSize(VARIANT v) override;
  HRESULT get_fontWeight(BSTR* p) override;
  HRESULT put_fontWeight(BSTR v) override;
  HRESULT get_color(VARIANT* p) override;
  HRESULT put_color(VARIANT v) override;
  HRESULT get_backgroundColor(VARIANT* p) override;
  HRESULT put_backgroundColor(VARIANT v) override;
  HRESULT get_backgroundImage(BSTR* p) override;
  HRESULT put_backgroundImage(BSTR v) override;
  HRESULT get_listStyleImage(BSTR* p) override;
  HRESULT put_listStyleImage(BSTR v) override;
  HRESULT get_display(BSTR* p) override;
  HRESULT put_display(BSTR v) override;
  HRESULT get_visibility(BSTR* p) override;
  HRESULT put_visibility(BSTR v) override;
  HRESULT get_borderCollapse(BSTR* p) override;
  HRESULT put_borderCollapse(BSTR v) override;
  HRESULT get_width(VARIANT* p) override;
  HRESULT put_width(VARIANT v) override;
  HRESULT get_height(VARIANT* p) override;
  HRESULT put_height(VARIANT v) override;
  HRESULT get_zoom(VARIANT* p) override;
  HRESULT put_zoom(VARIANT v) override;
  HRESULT get_posWidth(float* p) override;
  HRESULT put_posWidth(float v) override;
  HRESULT get_posHeight(float* p) override;
  HRESULT put_posHeight(float v) override;

  // IHTMLCSSStyleDeclaration
  HRESULT get_length(LONG* p) override;
  HRESULT item(LONG index, BSTR* name) override;
  HRESULT getPropertyValue(BSTR name, BSTR* value) override;
  HRESULT setProperty(BSTR name, VARIANT* value, VARIANT* priority) override;
  HRESULT removeProperty(BSTR name, BSTR* oldValue) override;

 private:
  Style(Binding binding, Element* element, StyleRule* rule);
  ~Style() override;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  HRESULT getText(std::u16string_view name, BSTR* p) const;
  HRESULT putText(std::u16string_view name, BSTR v);
  HRESULT getVariant(std::u16string_view name, VARIANT* p) const;
  // Numbers are lengths in pixels; text is taken as written.
  HRESULT putVariant(std::u16string_view name, const VARIANT& v, bool numberIsLength);
  HRESULT getPos(std::u16string_view name, float* p) const;
  HRESULT putPos(std::u16string_view name, float v);

  Binding m_binding;
  CComPtr<IUnknown> m_ownerRef;  // keeps the element or rule alive
  Element* m_element = nullptr;
  StyleRule* m_rule = nullptr;
};

}  // namespace engine
