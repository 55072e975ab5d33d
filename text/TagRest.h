#pragma once
// The regions of "the rest": the analysed text from one construct's '<' to its end, divided
// by the region dictionary's rules as if that '<' were the start of a text of its own, so
// that quotes, comments, scripts and style blocks are judged from there on. Working on the
// analyser's own text, it costs only as far as the questions reach, not a copy of the rest.
#include <vector>

#include "text/HtmlStr.h"

class CTagRest {
 public:
  CTagRest(CHtmlStr& text, int base) : m_text(text), m_base(base), m_proxy(&text) {}

  // Kind of the region holding the index, extending the division in the given mode; the
  // first mode to cover an index decides its division, as in the region dictionary.
  int KindAt(int index, bool quoteOnly, int* start = nullptr);

  bool IsInQuoteOnly(int index) { return KindAt(index, true) == Kind::kQuote; }
  bool IsInQuote(int index) { return KindAt(index, false) == Kind::kQuote; }
  bool IsInRegion(int index) { return KindAt(index, false) != Kind::kOther; }
  // The first '>' outside quoted values (quote-only mode); the last index of the text when
  // there is none; -1 when the rest is empty.
  int FindLeadingTagEnd();
  // The first '>' at or after from that is not in a quoted region (full mode); -1 if none.
  int FindUnquotedGt(int from);

 private:
  using Kind = CHtmlStr::CParseCom::Kind;
  using Entry = CHtmlStr::CParseCom::dic_element;

  CHtmlStr& m_text;
  int m_base;
  CHtmlStr::CParseCom::dic m_proxy;  // gives the scanners the text
  std::vector<Entry> m_regions;
};
