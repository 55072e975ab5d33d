/*
 * Builds the description of the style object's types on the first call, in a function-local
 * static, and returns that same vector from then on.
 */
#include "platform/engine/style/StyleTypeLibrary.h"

#include "platform/engine/style/StylePropertyNames.h"

namespace engine {

const std::vector<TypeDescription>& StyleTypeLibrary() {
  static const std::vector<TypeDescription> types = [] {
    // The 1 is the dispatch interface's index in the vector returned below, so the two types must
    // keep their order.
    TypeDescription object{u"HTMLStyle", {}, {1}};
    TypeDescription dispatch{u"IHTMLStyle", {}, {}};
    for (const char16_t* method : {u"setAttribute", u"getAttribute", u"removeAttribute", u"toString"})
      dispatch.functions.push_back({method, kInvokeFunction});
    for (const std::u16string& name : StylePropertyScriptingNames()) {
      dispatch.functions.push_back({name, kInvokePropertyGet});
      dispatch.functions.push_back({name, kInvokePropertyPut});
    }
    return std::vector<TypeDescription>{std::move(object), std::move(dispatch)};
  }();
  return types;
}

}  // namespace engine
