#pragma once
// A set of characters below U+0100 tested with one lookup: the parser's scans pass most
// characters of a sheet by asking whether each is one of a few that matter.
#include <cstdint>

class SmallCharSet {
 public:
  // Every character of the text must lie below U+0100 (a set made at compile time that
  // holds another does not compile).
  constexpr explicit SmallCharSet(const char16_t* chars) {
    for (; *chars; ++chars)
      if (!Add(*chars)) throw "a character beyond the set's reach";
  }
  // Adds the character when it lies below U+0100; answers whether it did.
  constexpr bool Add(char16_t c) {
    if (c >= 0x100) return false;
    m_bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    return true;
  }
  constexpr bool Has(char16_t c) const { return c < 0x100 && ((m_bits[c >> 6] >> (c & 63)) & 1) != 0; }

 private:
  std::uint64_t m_bits[4] = {0, 0, 0, 0};
};
