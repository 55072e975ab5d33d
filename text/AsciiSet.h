#pragma once
// A set of ASCII characters made once, when the program is compiled, for the scans that look
// for any of a few markup characters again and again: a character is tested by one bit
// instead of against each member, and no set is built for each search.
//
// Threads: a set is read-only; any thread may read one.
#include <cstdint>
#include <string>

class CAsciiSet {
 public:
  consteval explicit CAsciiSet(const char16_t* members) {
    for (; *members; ++members) {
      if (*members >= 128) throw "a set holds ASCII characters only";
      if (*members < 64)
        m_low |= std::uint64_t{1} << *members;
      else
        m_high |= std::uint64_t{1} << (*members - 64);
    }
  }

  bool Holds(char16_t c) const {
    if (c < 64) return (m_low >> c) & 1;
    return c < 128 && ((m_high >> (c - 64)) & 1);
  }

  // The first index at or after start (0 when negative) of a member in the text; -1 when none.
  int FindIn(const std::u16string& text, int start) const {
    for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start); i < text.size(); ++i)
      if (Holds(text[i])) return static_cast<int>(i);
    return -1;
  }

 private:
  std::uint64_t m_low = 0;
  std::uint64_t m_high = 0;
};
