#pragma once
// A set of ASCII characters tested with one lookup: the parser's scans pass most characters
// of a sheet by asking whether each is one of a few that matter.
#include <cstdint>

class AsciiSet {
 public:
  constexpr explicit AsciiSet(const char* chars) {
    for (; *chars; ++chars) Add(static_cast<char16_t>(*chars));
  }
  // Adds the character when it is ASCII; answers whether it was.
  constexpr bool Add(char16_t c) {
    if (c >= 0x80) return false;
    m_bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    return true;
  }
  constexpr bool Has(char16_t c) const { return c < 0x80 && ((m_bits[c >> 6] >> (c & 63)) & 1) != 0; }

 private:
  std::uint64_t m_bits[2] = {0, 0};
};
