#pragma once
// The border-style keywords: the engine's one table of them, which borders, column rules,
// outlines and the splitting of the border shorthands read.
#include <cstdint>
#include <string_view>

namespace engine {

enum class BorderStyle : uint8_t;

// The style a keyword names, in any case; false for a word that is none.
bool ParseCssBorderStyle(std::u16string_view word, BorderStyle& out);

}  // namespace engine
