#pragma once
// Case rules of the engine's names (tags, attributes, properties, selectors):
// locale-free, unit by unit.
#include <string>
#include <string_view>

namespace engine {

std::u16string Lower(std::u16string_view s);
// Lower, in the string itself.
void LowerInPlace(std::u16string& s);
// Whether s is ASCII without capitals, so that Lower(s) is s itself (checked without a copy).
bool IsLowerAscii(std::u16string_view s);
std::u16string Upper(std::u16string_view s);
// Equal after case folding, unit by unit.
bool EqualNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace engine
