#pragma once
// The colour keywords of CSS: the one table of their names and values, which the HTML engine
// draws, the editor's colour text reads and writes, and the colour dialog's page lists.
//
// Threads: any; the table is constant.
#include <cstdint>
#include <span>
#include <string_view>

struct CssColourName {
  const char16_t* name;  // lower case
  std::uint32_t rgb;     // 0xRRGGBB
};

// The 147 extended colour keywords, with both the "gray" and the "grey" spellings, in
// alphabetical order.
std::span<const CssColourName> CssColourNames();

// The value of a keyword given in lower case; false for a name that is none.
bool FindCssColourName(std::u16string_view lowerName, std::uint32_t& rgb);
