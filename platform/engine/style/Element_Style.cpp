// The style members of elements: inline, runtime and current style, selector
// matching and the sheets of STYLE and LINK elements.
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CurrentStyle.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Selector.h"
#include "platform/engine/style/Style.h"
#include "platform/engine/style/StyleSheet.h"

namespace engine {

// Made on first use, so an element that is never asked for its style data carries only the empty
// pointer.
ElementStyleData& Element::styleData() {
  if (!m_styleData) m_styleData.reset(new ElementStyleData());
  return *m_styleData;
}

// Defined where ElementStyleData is a complete type, which delete needs in order to run its
// destructor.
void Element::StyleDataDeleter::operator()(ElementStyleData* data) const { delete data; }

// Detach moves the reference to the caller; a null result from ForElement turns into
// E_NOINTERFACE. The two getters below follow the same pattern.
HRESULT Element::get_style(IHTMLStyle** p) {
  if (!p) return E_POINTER;
  *p = Style::ForElement(this, Style::Binding::Inline).Detach();
  return *p ? S_OK : E_NOINTERFACE;
}

HRESULT Element::get_runtimeStyle(IHTMLStyle** p) {
  if (!p) return E_POINTER;
  *p = Style::ForElement(this, Style::Binding::Runtime).Detach();
  return *p ? S_OK : E_NOINTERFACE;
}

HRESULT Element::get_currentStyle(IHTMLCurrentStyle** p) {
  if (!p) return E_POINTER;
  *p = CurrentStyle::ForElement(this).Detach();
  return *p ? S_OK : E_NOINTERFACE;
}

HRESULT Element::msMatchesSelector(BSTR selectors, VARIANT_BOOL* matches) {
  if (!matches) return E_POINTER;
  *matches = VARIANT_FALSE;
  // A null BSTR is read as empty text. Text that does not parse ends in E_INVALIDARG, with the
  // result already set to false.
  std::optional<Selector> selector =
      Selector::Parse(CssParser::NormaliseText(std::u16string_view(selectors ? selectors : u"", SysStringLen(selectors))));
  if (!selector) return E_INVALIDARG;
  *matches = selector->matches(this) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Element::get_styleSheet(IHTMLStyleSheet** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  Document* doc = ownerDocument();
  StyleSheet* sheet = doc ? doc->cascade().sheetOf(this) : nullptr;
  // An element without a sheet is no error: the caller gets S_OK and a null pointer.
  if (!sheet) return S_OK;
  *p = sheet;
  sheet->AddRef();
  return S_OK;
}

}  // namespace engine
