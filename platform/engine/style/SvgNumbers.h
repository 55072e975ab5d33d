#pragma once
// Numbers, lengths and opacities as pictures write them in their attributes and their
// properties, read by the svg style and by the picture's painting and geometry alike.
#include <string>
#include <utility>

namespace engine::svg {

// Coordinates past this are taken as errors: a picture never needs them, and cairo's
// fixed-point geometry would wrap them.
constexpr double kLargest = 1e7;

bool IsSpace(char16_t c);

// Reads numbers as SVG writes them: "1-2" is two numbers, ".5.5" too, one comma
// may stand between them. The reader stops at the first thing that is no number.
class NumberReader {
 public:
  explicit NumberReader(std::u16string s) : m_s(std::move(s)) {}

  void skipSpace() {
    while (m_i < m_s.size() && IsSpace(m_s[m_i])) ++m_i;
  }
  // Blanks, at most one comma, blanks.
  void skipSeparator() {
    skipSpace();
    if (m_i < m_s.size() && m_s[m_i] == u',') ++m_i;
    skipSpace();
  }
  bool atEnd() {
    skipSpace();
    return m_i >= m_s.size();
  }
  char16_t peek() const { return m_i < m_s.size() ? m_s[m_i] : 0; }
  void advance() { ++m_i; }

  // The next number, after blanks and at most one comma; false for anything else or a
  // number past kLargest (the blanks and the comma before it stay passed).
  bool number(double& out);
  // An arc's flag: one '0' or '1', which may touch what follows it.
  bool flag(bool& out);

 private:
  std::u16string m_s;
  size_t m_i = 0;
};

// A plain number (an opacity, a width): false for anything else.
bool Number(const std::u16string& v, double& out);
// An opacity, a number or a percentage, clamped to 0..1.
bool Opacity(const std::u16string& v, double& out);
// A number of user units, "px" allowed.
bool UserUnits(std::u16string v, double& out);

}  // namespace engine::svg
