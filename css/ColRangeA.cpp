#include "css/ColRangeA.h"

using ColRangeA = CMildCss::CAreaDic::ColRangeA;

void ColRangeA::AddRange(int first, int last, int code) {
  if (last < first) return;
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

void ColRangeA::InsertSorted(const c_range& mark) {
  // Walking from the back finds the place at once when marks come in text order, which is
  // how the parser produces most of them.
  INT_PTR i = GetSize();
  while (i > 0 && m_data[static_cast<std::size_t>(i - 1)].loc > mark.loc) --i;
  m_data.insert(m_data.begin() + i, mark);
}

LPCWSTR ColourCodeToClassName(int code) {
  switch (code) {
    case 111: return u"sattr_name";
    case 112: return u"sattr_val";
    case 113: return u"selector_text_class";
    case 114: return u"selector_text_id";
    case 115: return u"selector_text_tag";
    case 116: return u"pseudo_class";
    case 117: return u"sel_text_in_bracket";
    case 118: return u"sel_text_selector";
    case 119: return u"css_comment";
    case 120: return u"at_mark";
    case 121: return u"url";
    case 122: return u"page_selector";
    case 124: return u"css_charset";
    case 125: return u"media_selector";
    case 126: return u"misc_brace";
    case 127: return u"non_categorized";
    case 128: return u"rgb_brace";
    case 132: return u"rgb_sharp";
    case 133: return u"namespace_prefix";
    case 134: return u"selector_text_pseudoelement";
    case 135: return u"animation_name";
    case 136: return u"animation_key";
    default: return u"";
  }
}
