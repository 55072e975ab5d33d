#pragma once
// The engine's registered type library of its style object, as a scripting host reads it: the
// object's type "HTMLStyle" and the dispatch interface it implements first, whose members are
// the style object's methods and, for every scripting name, a property get and a property put.
#include <string>
#include <vector>

namespace engine {

// Invoke kinds of a member, with the platform's numbers.
constexpr int kInvokeFunction = 1;
constexpr int kInvokePropertyGet = 2;
constexpr int kInvokePropertyPut = 4;

struct TypeMember {
  std::u16string name;
  int invokeKind = kInvokeFunction;
};

struct TypeDescription {
  std::u16string name;
  std::vector<TypeMember> functions;
  // The interfaces the type implements, as indexes into the library's types; the first is
  // the default one.
  std::vector<int> implemented;
};

// The library's types in its own order; built once, read-only afterwards (any thread).
const std::vector<TypeDescription>& StyleTypeLibrary();

}  // namespace engine
