#pragma once
// CCssNesting: where a character of a CSS text stands as the text is read one character at a
// time: inside a string, inside parentheses or brackets, or outside them, where a ';', a '{' or
// a '}' ends a declaration, a statement or a block. A backslash escapes the character after it,
// in a string or not.
//
// Threads: any; each reading has its own.
#include "platform/mfc/String.h"

class CCssNesting {
 public:
  // Takes the character at `i`, and the one a backslash escapes (`i` then moves onto it);
  // true when it stands outside strings and brackets and is none of their own characters.
  bool Outside(const CString& text, int& i) {
    const char16_t c = text[i];
    if (c == u'\\') {
      ++i;
      return false;
    }
    if (m_quote) {
      if (c == m_quote) m_quote = 0;
      return false;
    }
    if (c == u'"' || c == u'\'') {
      m_quote = c;
      return false;
    }
    if (c == u'(' || c == u'[') {
      ++m_depth;
      return false;
    }
    if ((c == u')' || c == u']') && m_depth > 0) {
      --m_depth;
      return false;
    }
    return m_depth == 0;
  }

 private:
  char16_t m_quote = 0;
  int m_depth = 0;
};
