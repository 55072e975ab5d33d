#pragma once
// A set of characters below U+0100 made once, when the program is compiled, for the scans that
// look for any of a few markup or sheet characters again and again: a character is tested by
// one bit instead of against each member, and no set is built for each search.
//
// Threads: a set is read-only once made; any thread may read one.
#include <cstdint>
#include <string_view>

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

  // The first index at or after start (0 when negative) of a member in the text; -1 when none.
  int FindIn(std::u16string_view text, int start) const {
    for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start); i < text.size(); ++i)
      if (Has(text[i])) return static_cast<int>(i);
    return -1;
  }

 private:
  std::uint64_t m_bits[4] = {0, 0, 0, 0};
};
