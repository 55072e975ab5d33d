#include "panels/Tips.h"

#include <string_view>

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// Reads "%d,%s": an optionally signed decimal after optional white space, a comma, then the
// text after optional white space up to the next white space.
bool ParseTip(std::u16string_view entry, CTip& tip) {
  size_t i = 0;
  while (i < entry.size() && IsSpace(entry[i])) ++i;
  bool negative = false;
  if (i < entry.size() && (entry[i] == u'-' || entry[i] == u'+')) negative = entry[i++] == u'-';
  const size_t digits = i;
  long long value = 0;
  while (i < entry.size() && entry[i] >= u'0' && entry[i] <= u'9') {
    if (value < 0x7FFFFFFF) value = value * 10 + (entry[i] - u'0');
    ++i;
  }
  if (i == digits || i >= entry.size() || entry[i] != u',') return false;
  ++i;
  while (i < entry.size() && IsSpace(entry[i])) ++i;
  const size_t start = i;
  while (i < entry.size() && !IsSpace(entry[i])) ++i;
  if (i == start) return false;
  if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  tip.id = static_cast<int>(negative ? -value : value);
  tip.text = CString(std::u16string(entry.substr(start, i - start)).c_str());
  return true;
}

}  // namespace

void CTips::LoadFromTable(const char16_t* const* table) {
  if (!table) return;
  for (; *table && **table; ++table) {
    CTip tip;
    if (ParseTip(*table, tip)) Add(tip);
  }
}
