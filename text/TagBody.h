#pragma once
// The body of a STYLE or SCRIPT element read the way its language reads it, for the search
// of the element's end tag. Strings and comments are found from the body's first character,
// so that an apostrophe in a comment ("/* Don't */", "// don't") opens no string; and a
// string is closed only by its own quote on its own line, as CSS and script strings end at
// a line break, so that a quote never pairs with one in a later element. A string, a CSS
// comment and a "<!--" comment hide an end tag written in them; a script comment only keeps
// the quotes in it from opening strings. A comment without its end hides nothing.
#include <vector>

#include "text/HtmlStr.h"

class CTagBody {
 public:
  enum class Language { kCss, kScript };

  CTagBody(const CHtmlStr& text, int first, Language language)
      : m_text(text), m_next(first), m_language(language) {}

  // Whether an end tag written at the index stands in a string or comment that hides it.
  // The body is read only as far as the questions need.
  bool HidesEndTagAt(int index);
  // The last index read to decide the answers so far (-1 when none was needed beyond the
  // indexes asked about): an edit after it cannot change them.
  int LastIndexRead() const { return m_read; }

 private:
  struct Stretch {
    int start;
    int end;  // last index, inclusive
    bool hides;
  };

  // Reads the string or comment that starts at the index, if any; the index after it.
  int ReadAt(int index);
  int Add(int start, int end, bool hides);
  // The index after a quote's partner on its own line, or after the quote alone.
  int ReadString(int index);

  const CHtmlStr& m_text;
  int m_next;  // the first index not read yet
  Language m_language;
  int m_read = -1;
  std::vector<Stretch> m_stretches;  // ordered, without overlaps
};
