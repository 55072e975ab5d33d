/*
 * Builds a table of named characters from text rows and answers exact name lookups from it. Build
 * splits each row at its first comma, turns the listed code points into UTF-16 and then has
 * MakeDisplayText compose the display text, which needs the name and characters already filled in.
 * GetTable makes the one shared table on its first call.
 */
#include "text/NamedChar.h"

#include "text/StrArray.h"

namespace {

void AppendCodePoint(CString& out, char32_t cp) {
  if (cp <= 0xFFFF) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    // The 20 bits left are split into two tens: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// "U+" and a hexadecimal number, after trimming; anything else reads nothing.
bool ReadCodePoint(CString piece, char32_t& cp) {
  piece.Trim();
  if (piece.GetLength() < 3 || piece[0] != u'U' || piece[1] != u'+') return false;
  char32_t value = 0;
  for (int i = 2; i < piece.GetLength(); ++i) {
    const char16_t c = piece[i];
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else
      return false;
    value = value * 16 + digit;
    // Checked at each digit, so a long run of digits is refused before the 32-bit value can wrap.
    if (value > 0x10FFFF) return false;
  }
  cp = value;
  return true;
}

}  // namespace

void CNamedChar::ncA::Build() {
  RemoveAll();
  for (const char16_t* const* row = builtin_rows; **row; ++row) {
    const CString text(*row);
    const int comma = text.Find(u',');
    if (comma < 0) continue;
    name_code entry;
    entry.name = text.Left(comma);
    const CString rest = text.Mid(comma + 1);
    // Code points are separated by runs of spaces.
    int start = 0;
    while (start < rest.GetLength()) {
      while (start < rest.GetLength() && rest[start] == u' ') ++start;
      if (start >= rest.GetLength()) break;
      int end = rest.Find(u' ', start);
      if (end < 0) end = rest.GetLength();
      char32_t cp;
      // A piece that does not read as a code point is skipped, while the entry keeps its others.
      if (ReadCodePoint(rest.Mid(start, end - start), cp)) AppendCodePoint(entry.chars, cp);
      start = end;
    }
    MakeDisplayText(entry);
    Add(entry);
  }
}

int CNamedChar::ncA::Lookup(LPCWSTR name, CString* chars) const {
  if (chars) chars->Empty();
  if (!name) return 0;
  for (const name_code& entry : *this) {
    if (entry.name.Compare(name) == 0) {
      if (chars) *chars = entry.chars;
      return 1;
    }
  }
  return 0;
}

int CNamedChar::ncA::CollectDisplayTexts(CStrArray& list) const {
  // The return value is the size of this table, not of the list, which may have held texts before.
  for (const name_code& entry : *this) list.AddStr(entry.disp);
  return static_cast<int>(GetSize());
}

void CNamedChar::ncA::MakeDisplayText(name_code& entry) {
  CString codes;
  const std::u16string& s = entry.chars.str();
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // A surrogate pair is shown as one code point; an unpaired surrogate is listed under its own
    // value.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (!codes.IsEmpty()) codes += u' ';
    // Padded to at least five digits, so U+00C1 is shown as U+000C1.
    codes.AppendFormat(u"U+%05X", static_cast<unsigned>(cp));
  }
  entry.disp.Format(u"%s;⇒【%s:%s】", entry.name.GetString(), entry.chars.GetString(),
                    codes.GetString());
}

// Built whole when first made (at start-up) and never changed: any thread may read it.
const CNamedChar::ncA& CNamedChar::GetTable() {
  static const ncA table;
  return table;
}
