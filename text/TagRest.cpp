/*
 * Cuts the text from m_base on into adjoining regions, only as far as a question reaches. KindAt
 * looks the index up among the regions already cut and otherwise cuts more from the last end. Both
 * '>' searches put their candidates to it, so they share m_regions and the order of calls can
 * matter.
 */
#include "text/TagRest.h"

#include <algorithm>

int CTagRest::KindAt(int index, bool quoteOnly, int* start) {
  if (index < m_base || index >= m_text.GetLength()) return Kind::kNone;
  auto it = std::upper_bound(m_regions.begin(), m_regions.end(), index,
                             [](int i, const Entry& e) { return i < e.start; });
  // Regions are sorted and adjoin, so only the last one starting at or before the index can hold
  // it.
  if (it != m_regions.begin()) {
    const Entry& e = *(it - 1);
    if (e.end >= index) {
      if (start) *start = e.start;
      return e.kind;
    }
  }
  const int length = m_text.GetLength();
  int p = m_regions.empty() ? m_base : m_regions.back().end + 1;
  using P = CHtmlStr::CParseCom;
  for (;;) {
    int kind = P::Classify(m_text, p);
    if (kind == Kind::kNone) return Kind::kNone;
    int e;
    // Quote-only mode recognises no comment, script or style: whatever precedes the next quote
    // becomes one kOther region.
    if (quoteOnly && kind != Kind::kQuote) {
      kind = Kind::kOther;
      e = P::CSkipOther(m_proxy).FindEndBeforeQuote(p);
    } else {
      switch (kind) {
        case Kind::kComment: e = P::CSkipComment(m_proxy).FindEnd(p); break;
        case Kind::kCommentElement: e = P::CSkipComment2(m_proxy).FindEnd(p); break;
        case Kind::kScript: e = P::CSkipScript(m_proxy).FindEnd(p); break;
        case Kind::kQuote: e = P::CSkipQuote(m_proxy).FindEnd(p); break;
        case Kind::kStyle: e = P::CSkipStyle(m_proxy).FindEnd(p); break;
        default: e = P::CSkipOther(m_proxy).FindEnd(p); break;
      }
    }
    // A negative end means the region runs to the end of the text.
    if (e < 0) e = length - 1;
    // Each region takes at least one character, so the loop advances: p 10 with e 9 gives 10..10,
    // then p 11.
    if (e < p) e = p;
    m_regions.push_back(Entry{p, e, kind});
    if (e >= index) {
      if (start) *start = p;
      return kind;
    }
    p = e + 1;
  }
}

int CTagRest::FindLeadingTagEnd() {
  const int length = m_text.GetLength();
  if (m_base >= length) return -1;
  const std::u16string& s = m_text.GetText().str();
  for (std::size_t i = s.find(u'>', static_cast<std::size_t>(m_base)); i != std::u16string::npos;
       i = s.find(u'>', i + 1))
    if (!IsInQuoteOnly(static_cast<int>(i))) return static_cast<int>(i);
  return length - 1;
}

int CTagRest::FindUnquotedGt(int from) {
  const std::u16string& s = m_text.GetText().str();
  for (std::size_t i = s.find(u'>', static_cast<std::size_t>(from)); i != std::u16string::npos;
       i = s.find(u'>', i + 1))
    if (!IsInQuote(static_cast<int>(i))) return static_cast<int>(i);
  return -1;
}
