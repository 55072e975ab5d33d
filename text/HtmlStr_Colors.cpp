// Colour values and names: the one reading and writing of colour text in the editor (#rgb,
// #rrggbb, rgb(), rgba(), hsl(), hsla() and colour names), the recognition of colours in CSS
// text, and the buffer's colour array.
#include <charconv>
#include <cmath>
#include <string>

#include "platform/base/CharClass.h"
#include "platform/base/CssColourNames.h"
#include "platform/win/ColorHls.h"
#include "text/ICssTextServices.h"
#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"
#include "text/StrArray.h"

using htmlstr_detail::Len;

namespace {

// Tried in this order; the first word found anywhere wins, wherever it stands.
const char16_t* const kColorPropertyWords[] = {u"color", u"back",   u"border", u"outline",
                                               u"stroke", u"shadow", u"fill"};
// A text that starts with rgba is already matched by the shorter rgb entry, and hsla by hsl, so
// the index that comes back does not tell these pairs apart; IsColorFunction uses only the
// position.
const char16_t* const kColorFunctionWords[] = {u"rgb", u"rgba", u"hsl", u"hsla"};

// Swaps the lowest and third bytes and keeps green and the top byte: 0x00112233 becomes
// 0x00332211. It is its own inverse, so the same call turns 0xRRGGBB into COLORREF order and back.
DWORD ExchangeRedBlue(DWORD value) {
  return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

// The first word of the list, in list order, that occurs in the text at or after the start
// (ignoring case), with its position; -1 when none does.
int FindFirstListedWord(const std::u16string& text, int start, const char16_t* const* words,
                        int count, int* position) {
  const int length = static_cast<int>(text.size());
  if (start < 0) start = 0;
  for (int w = 0; w < count; ++w) {
    const CNoCaseNeedle needle(words[w]);
    // The last argument is the highest index at which the whole word still fits, negative when the
    // text is shorter than the word. A start past the end is answered here without a search.
    const int at = start <= length ? needle.FindForward(text, start, length - needle.Length()) : -1;
    if (at >= 0) {
      if (position) *position = at;
      return w;
    }
  }
  return -1;
}

// Reads the arguments of a functional notation with a scanf-like format: a number may have
// white space before it; ',' and '%' must follow the preceding number directly. Reading
// stops at the first mismatch; numbers not read stay 0.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::u16string_view text) : m_text(text) {}

  // On failure the output keeps its old value, which is how unread channels stay 0. Neither this
  // nor Float looks at m_failed; the callers chain the reads with &&, so nothing is read after a
  // failure.
  bool Int(long long& out) {
    SkipSpace();
    std::size_t i = m_pos;
    bool negative = false;
    if (i < m_text.size() && (m_text[i] == u'+' || m_text[i] == u'-')) negative = m_text[i++] == u'-';
    const std::size_t digits = i;
    unsigned long long value = 0;
    while (i < m_text.size() && m_text[i] >= u'0' && m_text[i] <= u'9') {
      // Keeps the low 32 bits, as an overflowing conversion into an int would.
      value = (value * 10 + (m_text[i] - u'0')) & 0xFFFFFFFFull;
      ++i;
    }
    if (i == digits) return Fail();
    m_pos = i;
    // Two's complement by hand: "-1" gives 0x100000000 - 1 = 0xFFFFFFFF, which the signed cast
    // below reads as -1.
    const auto low = static_cast<std::uint32_t>(negative ? (0x100000000ull - value) : value);
    out = static_cast<std::int32_t>(low);
    return true;
  }

  // Collects the characters of the number as plain ASCII first, because from_chars works on char
  // and not on UTF-16.
  bool Float(float& out) {
    SkipSpace();
    std::size_t i = m_pos;
    std::string ascii;
    auto take = [&](auto pred) {
      const std::size_t from = i;
      while (i < m_text.size() && pred(m_text[i])) ascii += static_cast<char>(m_text[i++]);
      return i - from;
    };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (i < m_text.size() && (m_text[i] == u'+' || m_text[i] == u'-'))
      ascii += static_cast<char>(m_text[i++]);
    std::size_t mantissa = take(isDigit);
    if (i < m_text.size() && m_text[i] == u'.') {
      ascii += '.';
      ++i;
      mantissa += take(isDigit);
    }
    // One digit on either side of the point is enough: "5." and ".5" are read, a lone "." or sign
    // fails.
    if (mantissa == 0) return Fail();
    if (i < m_text.size() && (m_text[i] == u'e' || m_text[i] == u'E')) {
      // Looks ahead before taking the exponent, so an e without digits behind it stays unread and
      // the number ends in front of it.
      std::size_t j = i + 1;
      if (j < m_text.size() && (m_text[j] == u'+' || m_text[j] == u'-')) ++j;
      if (j < m_text.size() && isDigit(m_text[j])) {
        while (i < j) ascii += static_cast<char>(m_text[i++]);
        take(isDigit);
      }
    }
    // from_chars accepts a leading minus but no leading plus.
    if (!ascii.empty() && ascii[0] == '+') ascii.erase(0, 1);
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    m_pos = i;
    out = static_cast<float>(value);
    return true;
  }

  bool Char(char16_t ch) {
    if (m_failed || m_pos >= m_text.size() || m_text[m_pos] != ch) return Fail();
    ++m_pos;
    return true;
  }

 private:
  void SkipSpace() {
    while (m_pos < m_text.size() && CharIsWideSpace(m_text[m_pos])) ++m_pos;
  }
  bool Fail() {
    m_failed = true;
    return false;
  }

  std::u16string_view m_text;
  std::size_t m_pos = 0;
  bool m_failed = false;
};

// The text between the first '(' and the last ')'; false when either is missing.
bool FunctionArguments(const CString& text, std::u16string_view& args) {
  const std::u16string& s = text.str();
  const std::size_t open = s.find(u'(');
  const std::size_t close = s.rfind(u')');
  if (open == std::u16string::npos || close == std::u16string::npos) return false;
  // A ')' in front of the '(' encloses nothing. Without this case close - open - 1 would wrap
  // round as an unsigned size.
  if (close <= open) {
    args = {};
    return true;
  }
  // The view points into the string's own buffer, so it is valid only while that string lives
  // unchanged.
  args = std::u16string_view(s).substr(open + 1, close - open - 1);
  return true;
}

// The numbers as written, in degrees and percent. The zero defaults matter, because a reading that
// stops early is still converted.
struct Hsl {
  long long hue = 0, saturation = 0, lightness = 0;
};

// "%d,%d%%,%d%%"
bool ReadHsl(ArgumentReader& reader, Hsl& hsl) {
  // The percent signs are required: "120,50,50" stops after the 50 of the saturation, leaves the
  // lightness at 0 and so gives black.
  return reader.Int(hsl.hue) && reader.Char(u',') && reader.Int(hsl.saturation) &&
         reader.Char(u'%') && reader.Char(u',') && reader.Int(hsl.lightness) && reader.Char(u'%');
}

COLORREF HslToColor(const Hsl& hsl) {
  // Degrees and percentages to the 0-240 scale, truncating toward zero, kept to 16 bits.
  const auto hue = static_cast<WORD>(hsl.hue * 240 / 360);
  const auto sat = static_cast<WORD>(hsl.saturation * 240 / 100);
  const auto lum = static_cast<WORD>(hsl.lightness * 240 / 100);
  // The Windows function takes luminance before saturation, the reverse of the CSS order. For
  // hsl(120,50%,50%) the arguments are 80, 120, 120.
  return ColorHLSToRGB(hue, lum, sat);
}

bool IsAsciiLetter(WCHAR ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }

}  // namespace

// ---- col_name and CColAr -------------------------------------------------------------------

BOOL CHtmlStr::col_name::MatchesRgb(DWORD rgb) const {
  // Entries hold COLORREF order while the argument is 0xRRGGBB, hence the exchange. The top byte
  // takes part in the comparison, so an argument carrying an alpha value does not match an entry
  // whose top byte is 0.
  return value == ExchangeRedBlue(rgb) ? TRUE : FALSE;
}

// Expects an array already in ascending order. It inserts before the first larger value, so
// entries of equal value, such as aqua and cyan, keep the order in which they came.
void CHtmlStr::CColAr::InsertSortedByValue(const col_name& entry) {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).value > entry.value) {
      InsertAt(i, entry);
      return;
    }
  Add(entry);
}

// Mode 2 orders by value, every other mode by name with case respected. The exchange sort compares
// each pair once, n(n-1)/2 in all, or 23220 for the 216 web-safe colours, and does not keep equal
// entries in their old order.
void CHtmlStr::CColAr::Sort(int mode) {
  auto less = [mode](const col_name& a, const col_name& b) {
    if (mode == 2) return a.value < b.value;
    return a.name.Compare(b.name.GetString()) < 0;
  };
  const INT_PTR n = GetSize();
  for (INT_PTR i = 0; i + 1 < n; ++i)
    for (INT_PTR j = i + 1; j < n; ++j)
      if (less(ElementAt(j), ElementAt(i))) std::swap(ElementAt(i), ElementAt(j));
}

void CHtmlStr::CColAr::FillWebSafe() {
  static const int kSteps[] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
  RemoveAll();
  for (int red : kSteps)
    for (int green : kSteps)
      for (int blue : kSteps) {
        col_name entry;
        // Red goes into the low byte here but comes first in the name: steps FF, 33, 00 give the
        // value 0x000033FF and the name #ff3300.
        entry.value = static_cast<COLORREF>(red | green << 8 | blue << 16);
        entry.name.Format(u"#%02x%02x%02x", red, green, blue);
        Add(entry);
      }
}

BOOL CHtmlStr::CColAr::ContainsName(LPCWSTR name) const {
  for (const col_name& entry : *this)
    if (entry.name.CompareNoCase(name ? name : u"") == 0) return TRUE;
  return FALSE;
}

int CHtmlStr::CColAr::FindColor(DWORD rgb) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).MatchesRgb(rgb)) return static_cast<int>(i);
  return -1;
}

// Gives the nearest value at or above the one asked for only if the array is sorted by value;
// otherwise it is just the first that qualifies. When there is none, both the result and the index
// are -1.
int CHtmlStr::CColAr::FindValueAtLeast(COLORREF value, int& index) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).value >= value) {
      index = static_cast<int>(i);
      return static_cast<int>(GetAt(i).value);
    }
  index = -1;
  return -1;
}

// ---- Parsing ---------------------------------------------------------------------------------

COLORREF CHtmlStr::ParseColor(float* alpha) {
  // Forms without an alpha part, and names, report full opacity.
  float read = 1.0f;
  COLORREF color = 0;
  // The tests look at index 0 without trimming, so a blank before '#' or "rgb(" sends the text to
  // the name lookup. Each function test includes the '(', so "rgb(" cannot claim an rgba() text
  // and the order of the branches is free.
  if (IsHexColorText()) {
    color = ParseHexColor();
  } else if (StartsWithRgb()) {
    color = ParseRgbFunction();
  } else if (StartsWithRgba()) {
    color = ParseRgbaFunction(read);
  } else if (StartsWithHsl()) {
    color = ParseHslFunction();
  } else if (StartsWithHsla()) {
    color = ParseHslaFunction(read);
  } else {
    // Needs m_colors to be filled beforehand; this method does not do it, and an empty list gives
    // 0.
    color = ColorFromName();
  }
  if (alpha) *alpha = read;
  return color;
}

void CHtmlStr::ParseColorArgb(DWORD& value) {
  EnsureColorNames();
  float alpha = 1.0f;
  const COLORREF color = ParseColor(&alpha);
  // The integer part of 255 × alpha + 0.5, kept to its low 8 bits; alpha is not clamped.
  const double scaled = std::trunc(255.0 * static_cast<double>(alpha) + 0.5);
  // The remainder is taken before the cast because converting a double beyond the int range is
  // undefined. Alpha 0.5 gives 128, alpha 2 gives 510 and then 254, and an infinite or NaN alpha
  // gives 0.
  const double low = std::isfinite(scaled) ? std::fmod(scaled, 256.0) : 0.0;
  const DWORD alphaByte = static_cast<DWORD>(static_cast<int>(low)) & 0xFFu;
  // The result is 0xAARRGGBB: rgba(255,0,0,0.5) arrives as 0x000000FF with alpha byte 0x80 and
  // leaves as 0x80FF0000.
  value = alphaByte << 24 | ExchangeRedBlue(color);
}

COLORREF CHtmlStr::ToColorRef() {
  EnsureColorNames();
  return ParseColor();
}

// Looks names up in whatever m_colors holds at the moment, without building the list.
// FillColorsFromStrings prepares its parser once and then uses this for each text.
COLORREF CHtmlStr::ToColorRefNoNames() { return ParseColor(); }

COLORREF CHtmlStr::ParseHexColor() const {
  const int hash = m_text.Find(u'#');
  const int n = GetLength();
  // Both forms need at least three characters after the '#'; with fewer the colour is 0.
  if (hash < 0 || n - hash < 4) return 0;
  int channel[3] = {0, 0, 0};
  // Six characters after the '#' select the long form, unless the fourth is a space or a no-break
  // space: in "#fff solid" the code ends there and the short form applies.
  if (n - hash >= 7 && At(hash + 4) != 0x20 && At(hash + 4) != 0xA0) {
    // Two digits a channel; a field that does not start with a digit ends the reading.
    int pos = hash + 1;
    for (int& c : channel) {
      int digits = 0;
      while (digits < 2 && IsHexDigit(At(pos))) {
        c = c * 16 + HexDigitValue(At(pos));
        ++pos;
        ++digits;
      }
      if (digits == 0) break;
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      const WCHAR ch = At(hash + 1 + k);
      if (!IsHexDigit(ch)) break;
      // Multiplies by 17, which equals writing the digit twice: a is 10 and becomes 170, or 0xAA.
      // A character that is no hex digit leaves this channel and the later ones at 0.
      channel[k] = HexDigitValue(ch) * 255 / 15;
    }
  }
  return RGB(channel[0], channel[1], channel[2]);
}

COLORREF CHtmlStr::ParseRgbFunction() const {
  std::u16string_view args;
  if (!FunctionArguments(m_text, args)) return 0;
  long long r = 0, g = 0, b = 0;
  // The result of the chain below is dropped on purpose, since a partial reading counts: "rgb(10
  // ,20,30)" stops at the blank before the comma and gives 10, 0, 0.
  ArgumentReader reader(args);
  (void)(reader.Int(r) && reader.Char(u',') && reader.Int(g) && reader.Char(u',') && reader.Int(b));
  // Values outside a byte wrap rather than clamp: 300 becomes 44 and -1 becomes 255.
  return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

COLORREF CHtmlStr::ParseRgbaFunction(float& alpha) const {
  std::u16string_view args;
  // Leaving here keeps the caller's alpha, which is 1 when ParseColor calls.
  if (!FunctionArguments(m_text, args)) return 0;
  long long r = 0, g = 0, b = 0;
  // From here on an alpha that is missing or cannot be read means fully transparent, so
  // rgba(1,2,3) ends with alpha 0.
  alpha = 0.0f;
  ArgumentReader reader(args);
  (void)(reader.Int(r) && reader.Char(u',') && reader.Int(g) && reader.Char(u',') &&
         reader.Int(b) && reader.Char(u',') && reader.Float(alpha));
  return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

COLORREF CHtmlStr::ParseHslFunction() const {
  std::u16string_view args;
  if (!FunctionArguments(m_text, args)) return 0;
  Hsl hsl;
  ArgumentReader reader(args);
  ReadHsl(reader, hsl);
  return HslToColor(hsl);
}

COLORREF CHtmlStr::ParseHslaFunction(float& alpha) const {
  std::u16string_view args;
  if (!FunctionArguments(m_text, args)) return 0;
  Hsl hsl;
  alpha = 0.0f;
  ArgumentReader reader(args);
  (void)(ReadHsl(reader, hsl) && reader.Char(u',') && reader.Float(alpha));
  return HslToColor(hsl);
}

COLORREF CHtmlStr::ColorFromName() const {
  // Trims a copy, so the lookup leaves the buffer as it is.
  CHtmlStr name(m_text.GetString());
  name.TrimAllBlanks();
  for (const col_name& entry : m_colors)
    if (entry.name.CompareNoCase(name.m_text.GetString()) == 0) return entry.value;
  // The same value as black, so a caller cannot tell an unknown name from that colour.
  return 0;
}

COLORREF CHtmlStr::LookupColorName() {
  EnsureColorNames();
  return ColorFromName();
}

BOOL CHtmlStr::IsHexColorText() const { return GetLength() > 0 && At(0) == u'#'; }
BOOL CHtmlStr::StartsWithRgb() const { return EqualsAt(u"rgb(", 0); }
BOOL CHtmlStr::StartsWithRgba() const { return EqualsAt(u"rgba(", 0); }
BOOL CHtmlStr::StartsWithHsl() const { return EqualsAt(u"hsl(", 0); }
BOOL CHtmlStr::StartsWithHsla() const { return EqualsAt(u"hsla(", 0); }

// ---- Formatting ------------------------------------------------------------------------------

CString CHtmlStr::FormatHexColor(COLORREF color) {
  return FormatString(u"#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
}

CString CHtmlStr::FormatRgbColor(COLORREF color) {
  return FormatString(u"rgb(%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color));
}

CString CHtmlStr::FormatRgbaColor(COLORREF color) {
  // A COLORREF carries no opacity, so the alpha is written as a constant.
  return FormatString(u"rgba(%d,%d,%d,1.0)", GetRValue(color), GetGValue(color),
                      GetBValue(color));
}

CString CHtmlStr::FormatHslColor(COLORREF color) {
  WORD hue = 0, lum = 0, sat = 0;
  ColorRGBToHLS(color, &hue, &lum, &sat);
  // Converts the 0-240 scale back to degrees and percent, cutting off fractions. Reading the text
  // again can therefore give a slightly different colour: luminance 127 is written as 52%, which
  // reads back as 124.
  return FormatString(u"hsl(%d,%d%%,%d%%)", hue * 360 / 240, sat * 100 / 240, lum * 100 / 240);
}

CString CHtmlStr::FormatHslaColor(COLORREF color) {
  WORD hue = 0, lum = 0, sat = 0;
  ColorRGBToHLS(color, &hue, &lum, &sat);
  return FormatString(u"hsla(%d,%d%%,%d%%,1.0)", hue * 360 / 240, sat * 100 / 240,
                      lum * 100 / 240);
}

// ---- Recognising colours in text -------------------------------------------------------------

BOOL CHtmlStr::IsColorValue(LPCWSTR value) const {
  CString text(value);
  text.Trim();
  if (text.IsEmpty()) return FALSE;
  // A leading '#' is enough; the digits after it are not checked.
  if (text[0] == u'#') return TRUE;
  if (IsColorFunction(text.GetString())) return TRUE;
  // The letter test spares values such as 1px the walk through the list. Names are recognised only
  // if m_colors has been filled, which this const method does not do.
  return IsAsciiLetter(text[0]) && m_colors.ContainsName(text.GetString()) ? TRUE : FALSE;
}

BOOL CHtmlStr::IsColorFunction(LPCWSTR text) {
  const std::u16string s = text ? text : u"";
  int position = -1;
  if (FindFirstListedWord(s, 0, kColorFunctionWords, 4, &position) < 0) return FALSE;
  // The word must open the text, but no '(' is asked for, so this test is looser than the ones
  // ParseColor uses.
  return position == 0 ? TRUE : FALSE;
}

BOOL CHtmlStr::FindColorInDeclarations(LPCWSTR value, CString& color) const {
  ICssTextServices* css = g_cssTextServices.Require();
  if (!css) return FALSE;
  CStrArray tokens;
  css->SplitValueTokens(value ? value : u"", tokens);
  // The first token that passes as a colour wins; for the tokens 1px, solid, red that is red,
  // provided the names are loaded. The output is left alone when nothing is found.
  for (const CString& token : tokens)
    if (IsColorValue(token.GetString())) {
      color = token;
      return TRUE;
    }
  return FALSE;
}

BOOL CHtmlStr::GetHexColorCode(CString& code) const {
  const int hash = m_text.Find(u'#');
  if (hash < 0) return FALSE;
  const int digits = SkipHexDigits(hash + 1) - (hash + 1);
  if (digits < 3) return FALSE;
  // Three to five digits yield the short code and six or more the long one: #abcd gives #abc,
  // #11223344 gives #112233.
  code = m_text.Mid(hash, digits >= 6 ? 7 : 4);
  return TRUE;
}

int CHtmlStr::SkipHexDigits(int index) const {
  if (index < 0) index = 0;
  while (index < GetLength() && IsHexDigit(At(index))) ++index;
  return index < GetLength() ? index : GetLength();
}

BOOL CHtmlStr::IsHexDigit(WCHAR ch) {
  return ((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F'))
             ? TRUE
             : FALSE;
}

// The position belongs to the earliest word of the list, not the nearest in the text: for
// "border:0;color:red" and start 0 it is 9.
int CHtmlStr::FindColorPropertyWord(int start) const {
  int position = -1;
  if (FindFirstListedWord(m_text.str(), start, kColorPropertyWords, 7, &position) < 0) return -1;
  return position;
}

int CHtmlStr::FindColorPropertyColon(int start, int& colon) const {
  const int word = FindColorPropertyWord(start);
  if (word < 0) return -1;
  const int found = m_text.Find(u':', word + 1);
  if (found < 0) return -1;
  colon = found;
  return word;
}

void CHtmlStr::CollectColorValues(CStrArray& colors) const {
  // Works through one declaration a round. In "color:red;fill:#fff" the first round has its colon
  // at 5 and semicolon at 9 and tests red; the second starts at 10, finds no semicolon and takes
  // the rest, #fff.
  int position = 0;
  for (;;) {
    int colon = -1;
    if (FindColorPropertyColon(position, colon) < 0) return;
    const int semicolon = m_text.Find(u';', colon);
    CString value = semicolon < 0 ? m_text.Mid(colon + 1) : m_text.Mid(colon + 1, semicolon - colon - 1);
    value.Trim();
    CString color;
    if (FindColorInDeclarations(value.GetString(), color)) colors.AddUnique(color.GetString());
    if (semicolon < 0) return;
    position = semicolon + 1;
  }
}

// ---- The colour array ------------------------------------------------------------------------

void CHtmlStr::EnsureColorNames() {
  // The flag decides, not the content of the array, so a list changed after it was built is not
  // filled again by this method.
  if (!m_colorNamesBuilt) BuildColorNames();
}

// The named colours sorted by value are the same for every string that parses a colour, and
// panels parse one at every change: they are sorted once per process and copied. Built on first
// use under the language's guard for local statics; read only afterwards, by any thread.
const CHtmlStr::CColAr& CHtmlStr::ColorNamesByValue() {
  static const CColAr sorted = [] {
    CColAr colors;
    for (const CssColourName& named : CssColourNames()) {
      col_name entry;
      entry.name = named.name;
      entry.value = named.rgb;
      // Must come before the insertion, because the exchanged value is the sort key.
      SwapRedBlue(entry);
      colors.InsertSortedByValue(entry);
    }
    return colors;
  }();
  return sorted;
}

void CHtmlStr::BuildColorNames() {
  m_colorNamesBuilt = 1;
  m_colors.Copy(ColorNamesByValue());
}

void CHtmlStr::SwapRedBlue(col_name& entry) { entry.value = ExchangeRedBlue(entry.value); }

// Replaces the names in m_colors, so later lookups on this object see only the #rrggbb entries.
// The sort is needed because the colours are generated with red varying slowest, while blue weighs
// most in a COLORREF.
void CHtmlStr::MakeWebSafePalette() {
  m_colors.FillWebSafe();
  m_colors.Sort(2);
}

void CHtmlStr::SortColorsByValue() { m_colors.Sort(2); }

void CHtmlStr::FillColorsFromStrings(const CStrArray& texts, CColAr& colors) {
  colors.RemoveAll();
  // One parser serves all texts, so the list of names is copied once and not for every text.
  CHtmlStr parser;
  parser.EnsureColorNames();
  for (const CString& text : texts) {
    parser.m_text = text;
    col_name entry;
    entry.name = text;
    // A text that cannot be read still gets an entry, with value 0, so the result matches the
    // input index for index.
    entry.value = parser.ToColorRefNoNames();
    colors.Add(entry);
  }
}
