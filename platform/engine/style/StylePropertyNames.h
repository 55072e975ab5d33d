#pragma once
// The names of style properties: CSS names ("background-color") and the scripting
// names of the style object ("backgroundColor"), the one list of those scripting
// names, and the facts about properties the cascade needs (inheritance, shorthands).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// CSS name to scripting name: the exception table first, else lower case, one
// leading '-' dropped, and each '-' + character turned into the upper-case character.
std::u16string CssNameToDomName(std::u16string_view cssName);
// Scripting name to CSS name: the exception table first, else a leading "ms" becomes
// "-ms" and each upper-case letter becomes '-' + its lower case.
std::u16string DomNameToCssName(std::u16string_view domName);
// The partner of a name in the exception table; false when it is not there.
bool MapCssNameByTable(std::u16string_view cssName, std::u16string& domName);
bool MapDomNameByTable(std::u16string_view domName, std::u16string& cssName);

// One key per property whichever way it is named ("font-size", "fontSize",
// "FONT-SIZE", "float"/"styleFloat", "zoom"/"-ms-zoom"): the scripting name folded
// to lower case.
std::u16string PropertyKey(std::u16string_view name);
// The CSS name to write for a name a caller passed: a name with '-' or without
// capitals is already a CSS name (lower-cased); any other is a scripting name.
std::u16string WrittenCssName(std::u16string_view name);

// The scripting names of the style object's readable properties, sorted by code
// unit and each once.
const std::vector<std::u16string>& StylePropertyScriptingNames();

// By property key.
bool IsInheritedProperty(std::u16string_view key);
// The longhand CSS names a shorthand sets, in order; empty for a longhand.
const std::vector<std::u16string>& ShorthandLonghands(std::u16string_view key);
// The keys (PropertyKey) of every shorthand ShorthandLonghands knows.
const std::vector<std::u16string>& ShorthandKeys();
// The same longhands as property keys (PropertyKey), in the same order.
const std::vector<std::u16string>& ShorthandLonghandKeys(std::u16string_view key);

struct LonghandValue {
  std::u16string name;  // CSS name of the longhand
  std::u16string value;
};
// The longhands a shorthand declaration sets, each omitted part at its initial value
// ("border: 1px solid" sets the border colours to "currentColor"); empty when the
// name is no shorthand or the value does not parse as one. "inherit" passes to all.
std::vector<LonghandValue> ExpandShorthand(std::u16string_view key, std::u16string_view value);
// The shorthand's value put together from its longhands' values (in
// ShorthandLonghands order); "" when it cannot be written as one value.
std::u16string ComposeShorthand(std::u16string_view key, const std::vector<std::u16string>& longhandValues);

}  // namespace engine
