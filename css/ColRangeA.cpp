#include "css/ColRangeA.h"

#include <algorithm>

using ColRangeA = CMildCss::CAreaDic::ColRangeA;

void ColRangeA::AddRangeInOrder(int first, int last, int code) {
  const c_range start{first, last, 1, code};
  InsertSorted(start);
  InsertSorted(start.Opposite());
}

void ColRangeA::InsertAll(const ColRangeA& other) {
  if (&other == this) {
    const ColRangeA copy(other);
    InsertAll(copy);
    return;
  }
  for (const c_range& mark : other) InsertSorted(mark);
}

void ColRangeA::Shift(int delta) {
  for (c_range& mark : m_data) {
    mark.loc += delta;
    mark.loc2 += delta;
  }
}

bool ColRangeA::BeginCollecting() {
  if (m_collectedFrom >= 0) return false;
  m_collectedFrom = GetSize();
  m_disorders = 0;
  return true;
}

void ColRangeA::EndCollecting() {
  if (m_collectedFrom < 0) return;
  // Inserting each mark after every mark at or before its location keeps marks at one
  // location in the order they came. The parser gives marks nearly in text order (a
  // region's own marks follow its children's), so the marks that came are put in order by
  // moving each back past the few later ones before it, in place; then they are merged
  // after the marks that were there before.
  const auto from = static_cast<std::size_t>(m_collectedFrom);
  for (std::size_t i = from + 1; m_disorders > 0 && i < m_data.size(); ++i) {
    if (m_data[i - 1].loc <= m_data[i].loc) continue;
    const c_range mark = m_data[i];
    std::size_t j = i;
    for (; j > from && m_data[j - 1].loc > mark.loc; --j) m_data[j] = m_data[j - 1];
    m_data[j] = mark;
  }
  if (from > 0 && from < m_data.size() && m_data[from - 1].loc > m_data[from].loc) {
    const auto byLocation = [](const c_range& a, const c_range& b) { return a.loc < b.loc; };
    std::inplace_merge(m_data.begin(), m_data.begin() + m_collectedFrom, m_data.end(), byLocation);
  }
  m_collectedFrom = -1;
}

void ColRangeA::InsertSorted(const c_range& mark) {
  if (m_collectedFrom >= 0) {
    Append(mark);
    return;
  }
  // Walking from the back finds the place at once when marks come in text order, which is
  // how the parser produces most of them.
  INT_PTR i = GetSize();
  while (i > 0 && m_data[static_cast<std::size_t>(i - 1)].loc > mark.loc) --i;
  m_data.insert(m_data.begin() + i, mark);
}

LPCWSTR ColourCodeToClassName(int code) {
  switch (code) {
    case kCssPropertyName: return u"sattr_name";
    case kCssValue: return u"sattr_val";
    case kCssClassSelector: return u"selector_text_class";
    case kCssIdSelector: return u"selector_text_id";
    case kCssTypeSelector: return u"selector_text_tag";
    case kCssPseudoClass: return u"pseudo_class";
    case kCssAttributeSelector: return u"sel_text_in_bracket";
    case kCssCombinator: return u"sel_text_selector";
    case kCssComment: return u"css_comment";
    case kCssAtMark: return u"at_mark";
    case kCssUrl: return u"url";
    case kCssPageSelector: return u"page_selector";
    case kCssCharset: return u"css_charset";
    case kCssMediaQuery: return u"media_selector";
    case kCssMiscBrace: return u"misc_brace";
    case kCssUncategorized: return u"non_categorized";
    case kCssColourFunction: return u"rgb_brace";
    case kCssHashColour: return u"rgb_sharp";
    case kCssNamespacePrefix: return u"namespace_prefix";
    case kCssPseudoElement: return u"selector_text_pseudoelement";
    case kCssAnimationName: return u"animation_name";
    case kCssKeyframeSelector: return u"animation_key";
    default: return u"";
  }
}
