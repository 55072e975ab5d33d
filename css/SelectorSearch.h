#pragma once
// SelectorSearch: the searches a selector's parse makes to the end of its stretch of text,
// for the ')' that closes a functional pseudo-class and for the '=' and ']' of an attribute
// selector outside quotes. Every pseudo-class and attribute selector asks from its own
// position, so in a long stretch with no answer (text without '{' read as one selector)
// each one searched the whole rest: the parse grew with the square of the stretch. While a
// Scope lives, the answers for every position are worked out once, in one pass backwards
// over the stretch, and each search is a look-up. Outside a Scope the searches scan.
#include "text/HtmlStr.h"

class SelectorSearch {
 public:
  // The text searched must not change while the outermost Scope lives: the answers found
  // are kept until then. Scopes nest; the outermost one drops what the searches kept.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // The first ')' in [from, last]; -1 when none.
  static int NextClose(const CHtmlStr* text, int from, int last);
  // The first sought character ('=' or ']') in [from, last] outside quotes; -1 when none.
  // Quotes pair up within [from, last] alone, an unclosed one running to last: the text's
  // own region dictionary pairs them over the whole text, so a quote typed far behind a
  // selector, or an apostrophe in an earlier comment, changed where an attribute ended.
  static int NextPlain(const CHtmlStr* text, WCHAR sought, int from, int last);
};
