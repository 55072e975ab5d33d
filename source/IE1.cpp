/*
 * Moves CSS between the settings' colouring classes and the page's text areas. The two are tied
 * together by element ids: the class name without its dot is the tail of each id, and SelectorOf
 * turns that tail back into the settings' key. Fill and the buttons change the page alone; Apply
 * carries the texts to the settings.
 */
#include "source/IE1.h"

#include "foundation/Settings.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"

namespace {

// The settings name a class by its selector: "BODY" as it is, the others with a dot.
std::u16string SelectorOf(std::u16string_view className) {
  if (engine::EqualNoCase(className, u"BODY")) return std::u16string(className);
  return u"." + std::u16string(className);
}

}  // namespace

void CIE1::Fill() {
  const A_settings::CColStyles& styles = GetSettings().colStyles;
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) {
    std::u16string_view selector = styles[i].className.GetString();
    // A class stored as ".X" must lose its dot to find TEXTAREA_X; a class without a text area is
    // passed over.
    if (!selector.empty() && selector.front() == u'.') selector.remove_prefix(1);
    if (engine::Element* area = ById(u"TEXTAREA_" + std::u16string(selector)))
      SetValue(area, styles[i].css.GetString());
  }
}

void CIE1::OnButton(engine::Element* button) {
  const std::u16string id = button->attribute(u"id");
  std::u16string className, css;
  // RESET starts at offset 7, so the class name starts at 7 + 5 + 1 = 13; DEFAULT is two
  // characters longer, hence 15 below. An id that ends there names no class.
  if (id.size() > 13 && id.compare(7, 5, u"RESET") == 0) {
    className = id.substr(13);
    CString stored;
    GetSettings().colStyles.GetStyle(SelectorOf(className).c_str(), stored);
    css = stored.GetString();
  } else if (id.size() > 15 && id.compare(7, 7, u"DEFAULT") == 0) {
    className = id.substr(15);
    css = A_settings::GetDefaultClassStyle(SelectorOf(className).c_str()).GetString();
  } else {
    return;
  }
  if (engine::Element* area = ById(u"TEXTAREA_" + className)) SetValue(area, css);
}

void CIE1::Apply() {
  engine::Document* page = Page();
  if (!page) return;
  for (engine::Element* area : ByTag(page, u"textarea")) {
    const std::u16string id = area->attribute(u"id");
    // TEXTAREA_ has nine characters; an id no longer than that carries no class.
    if (id.size() <= 9) continue;
    GetSettings().colStyles.SetStyle(SelectorOf(id.substr(9)).c_str(), Value(area).c_str());
  }
}
