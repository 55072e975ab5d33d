#pragma once
// A sought string for case-blind searches of the page text, mapped once: a text character
// matches a sought character when it equals the sought character's lower-case or upper-case
// form, so the sought string is kept mapped both ways. A search repeated with one pattern
// (a tag of many values searched for each colour function) holds the needle and maps it once.
//
// Threads: a needle is read-only once made; a shared one may be read by any thread.
#include <algorithm>
#include <string>

#include "platform/base/CharClass.h"
#include "platform/base/Types.h"

class CNoCaseNeedle {
 public:
  explicit CNoCaseNeedle(LPCWSTR sought) {
    for (const char16_t* p = sought; p && *p; ++p) {
      m_lower += CharToLower16(*p);
      m_upper += CharToUpper16(*p);
    }
  }
  int Length() const { return static_cast<int>(m_lower.size()); }
  bool MatchesAt(const std::u16string& text, int pos) const {
    const int n = Length();
    if (pos < 0 || pos + n > static_cast<int>(text.size())) return false;
    for (int k = 0; k < n; ++k) {
      const char16_t c = text[pos + k];
      if (c != m_lower[k] && c != m_upper[k]) return false;
    }
    return true;
  }
  // First match with its start in first..lastStart; -1 when none.
  int FindForward(const std::u16string& text, int first, int lastStart) const {
    const int n = Length();
    if (n == 0) return first <= lastStart ? first : -1;
    const char16_t lo = m_lower[0], up = m_upper[0];
    if (lo == up) {
      // One form of the first character (markup, digits, most of Japanese): the library's
      // character search finds the candidates much faster than a loop.
      for (std::size_t s = text.find(lo, static_cast<std::size_t>(std::max(first, 0)));
           s != std::u16string::npos && static_cast<int>(s) <= lastStart; s = text.find(lo, s + 1))
        if (MatchesAt(text, static_cast<int>(s))) return static_cast<int>(s);
      return -1;
    }
    for (int s = first; s <= lastStart; ++s) {
      const char16_t c = text[s];
      if ((c == lo || c == up) && MatchesAt(text, s)) return s;
    }
    return -1;
  }

 private:
  std::u16string m_lower;
  std::u16string m_upper;
};
