#pragma once
// Custom properties ("--name: value") and their references (var()): an element's
// custom properties inherit from its parent's; references are replaced when the
// element's style is computed, so that a value refers to what is in force there.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names in lower case with their "--", to values with every reference replaced.
using CustomPropertyMap = std::map<std::u16string, std::u16string, std::less<>>;

// Whether the text holds a var() reference.
bool HasVariableReference(std::u16string_view text);

// The custom properties of an element from its own declarations (name, value as
// written; the winners of its cascade) and its parent's. A reference to an unknown
// property without fallback, and every property of a reference cycle, is invalid: the
// property then has no value (as if never set). Shares the parent's map when the
// element declares none.
std::shared_ptr<const CustomPropertyMap> ComputeCustomProperties(
    const std::vector<std::pair<std::u16string, std::u16string>>& own,
    const std::shared_ptr<const CustomPropertyMap>& parent);

// Replaces every var() in text from the map (null for none); false when a reference
// has no value and no fallback, or the result would be unreasonably long: the
// declaration is then invalid where the style is computed.
bool SubstituteVariables(std::u16string_view text, const CustomPropertyMap* map, std::u16string& out);

// A shorthand or logical property whose value refers to custom properties can only
// be split into its longhands where the style is computed: each longhand then holds
// this pending form, naming the property and its value as written.
std::u16string PendingSubstitution(std::u16string_view cssName, std::u16string_view value);
bool ReadPendingSubstitution(std::u16string_view longhandValue, std::u16string& cssName, std::u16string& value);

}  // namespace engine
