/*
 * Turns the text of picture attributes and properties into bounded doubles. NumberReader walks a
 * string and moves past a number only once it has been accepted, while the helpers after it run
 * one reader over a whole value and also demand that nothing but blanks follows.
 */
#include "platform/engine/style/SvgNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/dom/CaseFold.h"

namespace engine::svg {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool NumberReader::number(double& out) {
  skipSeparator();
  size_t i = m_i;
  std::string digits;
  auto take = [&](auto pred) {
    size_t n = 0;
    while (i < m_s.size() && pred(m_s[i])) digits += static_cast<char>(m_s[i++]), ++n;
    return n;
  };
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (i < m_s.size() && (m_s[i] == u'+' || m_s[i] == u'-')) digits += static_cast<char>(m_s[i++]);
  size_t whole = take(isDigit), fraction = 0;
  if (i < m_s.size() && m_s[i] == u'.') {
    digits += '.';
    ++i;
    fraction = take(isDigit);
  }
  if (whole + fraction == 0) return false;
  if (i < m_s.size() && (m_s[i] == u'e' || m_s[i] == u'E')) {
    size_t j = i + 1;
    if (j < m_s.size() && (m_s[j] == u'+' || m_s[j] == u'-')) ++j;
    // An e counts as an exponent only when a digit follows, with or without a sign, so "2em" reads
    // as 2 and leaves the reader at the e.
    if (j < m_s.size() && isDigit(m_s[j])) {
      digits += 'e';
      for (++i; i < m_s.size() && (m_s[i] == u'+' || m_s[i] == u'-' || isDigit(m_s[i])); ++i)
        digits += static_cast<char>(m_s[i]);
    }
  }
  double v = std::strtod(digits.c_str(), nullptr);
  // strtod gives infinity for an overflow such as 1e999. m_i has not moved past the digits yet, so
  // a refused number stays unread.
  if (!std::isfinite(v) || std::abs(v) > kLargest) return false;
  out = v;
  m_i = i;
  return true;
}

bool NumberReader::flag(bool& out) {
  skipSeparator();
  if (m_i >= m_s.size() || (m_s[m_i] != u'0' && m_s[m_i] != u'1')) return false;
  out = m_s[m_i++] == u'1';
  return true;
}

bool Number(const std::u16string& v, double& out) {
  NumberReader r(v);
  return r.number(out) && r.atEnd();
}

bool Opacity(const std::u16string& v, double& out) {
  if (!Number(v, out)) {
    // CSS Color 4 opacities may be percentages.
    if (v.size() < 2 || v.back() != u'%' || !Number(v.substr(0, v.size() - 1), out)) return false;
    // "50%" fails as a plain number, then reads as 50 and becomes 0.5.
    out /= 100;
  }
  out = std::clamp(out, 0.0, 1.0);
  return true;
}

bool UserUnits(std::u16string v, double& out) {
  if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == u"px") v.resize(v.size() - 2);
  return Number(v, out);
}

}  // namespace engine::svg
