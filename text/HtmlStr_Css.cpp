// Small helpers shared by the CSS panels, the parsers and the settings store: time and angle
// values, keywords, quoting and trimming, identifiers, counting and case conversion.
#include <algorithm>

#include "platform/base/CharClass.h"
#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"
#include "text/StrArray.h"

using htmlstr_detail::Len;

namespace {
bool IsCssQuote(WCHAR c) { return c == u'"' || c == u'\''; }
bool IsNonBlank(WCHAR c) { return c > 0x20 && c != 0xA0; }
// Compares the whole unit without trimming, so a trailing blank prevents a match.
bool UnitIs(const CString& unit, LPCWSTR name) { return unit.CompareNoCase(name) == 0; }
}  // namespace

// ---- Values and units --------------------------------------------------------------------------

BOOL CHtmlStr::HasNumber() const {
  CString number = GetNumberPart();
  // Blanks count as number characters, so " px" has a number part that is empty only after
  // trimming.
  return number.Trim().IsEmpty() ? FALSE : TRUE;
}

BOOL CHtmlStr::IsTimeValue() const {
  if (!HasNumber()) return FALSE;
  const CString unit = GetUnitPart();
  return (UnitIs(unit, u"s") || UnitIs(unit, u"ms")) ? TRUE : FALSE;
}

BOOL CHtmlStr::IsAngleValue() const {
  if (!HasNumber()) return FALSE;
  const CString unit = GetUnitPart();
  return (UnitIs(unit, u"deg") || UnitIs(unit, u"grad") || UnitIs(unit, u"rad") ||
          UnitIs(unit, u"turn"))
             ? TRUE
             : FALSE;
}

float CHtmlStr::GetAngleDegrees() const {
  // A value without an angle unit, even a plain 0, gives 0, which cannot be told from a real zero
  // angle.
  if (!IsAngleValue()) return 0;
  const float value = static_cast<float>(GetNumberValue());
  const CString unit = GetUnitPart();
  if (UnitIs(unit, u"rad")) {
    const float product = value * 180.0f;
    return static_cast<float>(product / 3.141592653589793);
  }
  // A full circle is 400 grad, so 100grad gives 90 degrees.
  if (UnitIs(unit, u"grad")) return value * 9 / 10;
  if (UnitIs(unit, u"turn")) return value * 360;
  return value;
}

void CHtmlStr::BorderWidthKeywordToPx() {
  if (UnitIs(m_text, u"thin"))
    m_text = u"1px";
  else if (UnitIs(m_text, u"medium"))
    m_text = u"3px";
  else if (UnitIs(m_text, u"thick"))
    m_text = u"6px";
}

CString CHtmlStr::GetDeclarationName() const {
  const int colon = m_text.Find(u':', 0);
  CString name = colon < 0 ? m_text : m_text.Left(colon);
  return name.Trim();
}

CString CHtmlStr::GetField(LPCWSTR separators, int index) const {
  CStrArray pieces;
  SplitAtEachOf(separators, pieces);
  // An index out of range gives an empty string, the same as a field that is really empty.
  if (index < 0 || index >= pieces.GetSize()) return CString();
  return pieces[index];
}

CString CHtmlStr::BeforeSlash() const {
  const int slash = m_text.Find(u'/', 0);
  // Without a slash both this and AfterSlash return the whole text, so a single value serves for
  // both halves.
  return slash < 0 ? m_text : m_text.Left(slash);
}

CString CHtmlStr::AfterSlash() const {
  const int slash = m_text.Find(u'/', 0);
  return slash < 0 ? m_text : m_text.Mid(slash + 1);
}

// ---- Quoting and trimming ---------------------------------------------------------------------

void CHtmlStr::EnsureQuoted() {
  TrimAllBlanks();
  const int n = GetLength();
  if (n > 0 && IsCssQuote(At(0)) && IsCssQuote(At(n - 1))) return;
  const int firstQuote = m_text.FindOneOf(u"\"'");
  // Takes the kind of quote that does not come first inside the text: say "hi" is wrapped in
  // single quotes, anything else in double ones. An empty text becomes a pair of double quotes.
  const char16_t quote = (firstQuote >= 0 && At(firstQuote) == u'"') ? u'\'' : u'"';
  m_text = CString(quote) + m_text + quote;
}

void CHtmlStr::TrimAllBlanks() {
  m_text.Trim();
  m_text.Trim(static_cast<char16_t>(0xA0));
}

void CHtmlStr::TrimBlanksAndNbsp() {
  std::u16string& s = m_text.str();
  while (!s.empty() && IsBlankChar(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && IsBlankChar(s[i])) ++i;
  s.erase(0, i);
}

void CHtmlStr::TrimLineBreakChars() { m_text.Trim(u"\r\n"); }

void CHtmlStr::TrimEdgeControlChars() {
  if (GetLength() == 0) return;
  // Read before the end is cut, because a text of one control character is empty afterwards. At
  // most one character goes from each side.
  const bool firstIsControl = IsControlChar(At(0));
  if (IsControlChar(At(GetLength() - 1))) m_text.Truncate(GetLength() - 1);
  if (firstIsControl && GetLength() > 0) m_text.Delete(0, 1);
}

int CHtmlStr::AdjustIndexForEdgeControls(int index) const {
  if (GetLength() == 0) return 0;
  int adjusted = index;
  if (IsControlChar(At(0))) ++adjusted;
  if (IsControlChar(At(GetLength() - 1)) && index == GetLength()) ++adjusted;
  return adjusted;
}

// ---- Searching and testing --------------------------------------------------------------------

BOOL CHtmlStr::EqualsAt(LPCWSTR text, int index) const { return StartsWithAt(index, text); }

// The roles are reversed here: the buffer is the pattern and the argument is the text searched. An
// empty buffer matches at every index from 0 to the length of the argument.
BOOL CHtmlStr::OccursInAt(LPCWSTR text, int index) const {
  const int n = Len(text);
  if (index < 0 || index + GetLength() > n) return FALSE;
  for (int k = 0; k < GetLength(); ++k)
    if (CharFoldCase(text[index + k]) != CharFoldCase(At(k))) return FALSE;
  return TRUE;
}

int CHtmlStr::FindDigit(int start) const {
  if (start < 0) start = 0;
  for (int i = start; i < GetLength(); ++i)
    if (At(i) >= u'0' && At(i) <= u'9') return i;
  return -1;
}

int CHtmlStr::FindDelimitedWord(int start, LPCWSTR word, WCHAR separator) const {
  const int n = Len(word);
  if (n == 0) return -1;
  for (int m = FindFrom(start, word); m >= 0; m = FindFrom(m + 1, word)) {
    // An edge of the text counts as a separator. Looking for b in "ab,b" rejects index 1, because
    // an a stands before it, and accepts 3.
    const bool before = m == 0 || At(m - 1) == separator;
    const bool after = m + n >= GetLength() || At(m + n) == separator;
    if (before && after) return m;
  }
  return -1;
}

BOOL CHtmlStr::IsIdentCharAt(int index) const {
  return index >= 0 && index < GetLength() && IsIdentChar(At(index));
}

BOOL CHtmlStr::IsIdentStartAt(int index) const {
  return index >= 0 && index < GetLength() && IsIdentStartChar(At(index));
}

BOOL CHtmlStr::IsFunctionCallAt(int index, int limit) const {
  if (!IsIdentStartAt(index)) return FALSE;
  const int paren = m_text.Find(u'(', index);
  if (paren < 0 || paren > limit) return FALSE;
  // Every character up to the first '(' must belong to the identifier, so other text in between
  // rules out a call. The limit itself is still an allowed place for the '('.
  for (int i = index; i < paren; ++i)
    if (!IsIdentChar(At(i))) return FALSE;
  return TRUE;
}

// The index points just behind the identifier. The result is -1 when no identifier character
// stands directly before it.
int CHtmlStr::IdentifierStartBefore(int index) const {
  if (index <= 0 || index > GetLength() || !IsIdentChar(At(index - 1))) return -1;
  int i = index - 1;
  while (i > 0 && IsIdentChar(At(i - 1))) --i;
  return i;
}

BOOL CHtmlStr::IsEscapedAt(WCHAR escape, int index) const {
  if (index <= 0 || index >= GetLength()) return FALSE;
  // Escape characters pair up from the left, so only an odd run leaves one over for this
  // character: after two backslashes a quote is not escaped.
  return CountRunBefore(escape, index - 1) % 2 == 1 ? TRUE : FALSE;
}

int CHtmlStr::CountRunBefore(WCHAR ch, int index) const {
  if (index >= GetLength()) return 0;
  int n = 0;
  for (int i = index; i >= 0 && At(i) == ch; --i) ++n;
  return n;
}

// ---- Counting ------------------------------------------------------------------------------------

int CHtmlStr::CountNonControlChars() const {
  if (GetLength() == 0) return 0;
  return GetLength() - CountControlChars(0, GetLength() - 1);
}

int CHtmlStr::IndexOfNthNonControlChar(int n) const {
  int seen = 0;
  for (int i = 0; i < GetLength(); ++i) {
    if (IsControlChar(At(i))) continue;
    // Counts from zero, and control characters are stepped over before this test. With a control
    // character between a and b, n = 1 gives index 2; too large an n gives the length.
    if (seen >= n) return i;
    ++seen;
  }
  return GetLength();
}

int CHtmlStr::IndexOfNthVisibleChar(int n) const {
  int seen = 0;
  for (int i = 0; i < GetLength(); ++i) {
    const WCHAR c = At(i);
    if (IsControlChar(c)) continue;
    // Tested before the blank check, so the result may be a blank: for "a b" and n = 1 it is 1,
    // right behind the first visible character.
    if (seen >= n) return i;
    if (IsNonBlank(c)) ++seen;
  }
  return GetLength();
}

int CHtmlStr::CountNonBlankChars() const {
  return static_cast<int>(std::count_if(m_text.str().begin(), m_text.str().end(), IsNonBlank));
}

int CHtmlStr::FindFirstNonBlank() const {
  for (int i = 0; i < GetLength(); ++i)
    if (IsNonBlank(At(i))) return i;
  return GetLength();
}

int CHtmlStr::SkipLeadingBlanks(int limit) const {
  for (int i = 0; i < GetLength(); ++i)
    if (IsNonBlank(At(i)) || i == limit) return i;
  return GetLength();
}

// ---- Conversions ---------------------------------------------------------------------------------

void CHtmlStr::MakeLowerRange(int index, int count) {
  const int length = GetLength();
  if (length == 0 || index < 0 || index >= length) return;
  // A negative count means up to the end of the text.
  const int end = count < 0 ? length : std::min(length, index + count);
  std::u16string& s = m_text.str();
  for (int i = index; i < end; ++i) s[static_cast<std::size_t>(i)] = CharToLower16(s[static_cast<std::size_t>(i)]);
}

void CHtmlStr::MakeUpperText() {
  for (char16_t& c : m_text.str()) c = CharToUpper16(c);
}

void CHtmlStr::ToHexCodes() {
  CString out;
  // Each UTF-16 unit becomes four lower-case digits, high byte first: A gives 0041.
  for (char16_t c : m_text.str()) out.AppendFormat(u"%02x%02x", (c >> 8) & 0xFF, c & 0xFF);
  m_text = out;
}

void CHtmlStr::DoubleBackslashes() { m_text.Replace(u"\\", u"\\\\"); }

void CHtmlStr::GetCharsetFromContent(CString& out) {
  out.Empty();
  // Strips the quotes from this object's own buffer, so the call changes the text it reads.
  m_text.Trim(u"\"'");
  const int at = FindFrom(0, u"charset");
  if (at < 0) return;
  // Seven is the length of "charset". Blanks are skipped on both sides of the '=', and everything
  // after it is taken as the value.
  const int equals = SkipBlanks(at + 7);
  if (At(equals) != u'=') return;
  CHtmlStr value(m_text.Mid(SkipBlanks(equals + 1)).GetString());
  value.TrimAllBlanks();
  // Quotes can be reached only once the blanks around them are gone, and blanks inside the quotes
  // only after that, hence the trim on either side of this line.
  value.m_text.Trim(u"\"'");
  value.TrimBlanksAndNbsp();
  out = value.m_text;
}
