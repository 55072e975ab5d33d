// Escaping between plain text and HTML text, entity references, line breaks and <br>, and
// the collapsing of runs. Most of it queues tasks so that positions found on the text as it
// stands stay valid until the one pass that applies them.
#include <algorithm>
#include <string>

#include "platform/base/CharClass.h"
#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"
#include "text/IntArray.h"
#include "text/NamedChar.h"
#include "text/StrArray.h"

using htmlstr_detail::InSet;
using htmlstr_detail::Len;

namespace {

const char16_t kNbsp[] = u"&nbsp;";

CString Repeated(LPCWSTR text, int count) {
  CString out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// UTF-16 form of a code point. Code points that name no character (0, a surrogate, or beyond
// U+10FFFF) give the replacement character.
bool IsReferenceNameChar(char16_t c) {
  // Accepts "#" at any place; DecodeEntityAt checks afterwards that it comes first in a number.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'#';
}

CString FromCodePoint(unsigned long code) {
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return CString(u'\uFFFD');
  if (code < 0x10000) return CString(static_cast<char16_t>(code));
  // The remaining 20 bits are split into two halves of ten for a surrogate pair: U+1F600 leaves
  // 0xF600, which gives 0xD83D and 0xDE00.
  code -= 0x10000;
  CString out(static_cast<char16_t>(0xD800 + (code >> 10)));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  return out;
}

}  // namespace

// ---- Queueing --------------------------------------------------------------------------------

void CHtmlStr::QueueEscapeEntities() {
  // All three searches see the unchanged text, so the "&" brought in by "&lt;" is not escaped
  // again. A reference already in the text is escaped like any other: "&lt;" becomes "&amp;lt;".
  QueueReplaceAll(u"&", u"&amp;", 0);
  QueueReplaceAll(u"<", u"&lt;", 0);
  QueueReplaceAll(u">", u"&gt;", 0);
}

void CHtmlStr::QueueRemoveControlChars() {
  const int length = GetLength();
  for (int i = 0; i < length;) {
    if (!IsControlChar(At(i))) {
      ++i;
      continue;
    }
    int j = i;
    while (j < length && IsControlChar(At(j))) ++j;
    QueueReplace(u"", i, j - i);
    i = j;
  }
}

// A single space stays a space. For three in a row, wholeRun gives three "&nbsp;"; otherwise the
// first space stays and two follow it.
void CHtmlStr::QueueSpacesToNbsp(BOOL wholeRun) {
  const int length = GetLength();
  for (int i = 0; i < length;) {
    if (!(IsSpaceChar(At(i)) && i + 1 < length && IsSpaceChar(At(i + 1)))) {
      ++i;
      continue;
    }
    int j = i;
    while (j < length && IsSpaceChar(At(j))) ++j;
    const int first = wholeRun ? i : i + 1;
    QueueReplace(Repeated(kNbsp, j - first).GetString(), first, j - first);
    i = j;
  }
}

void CHtmlStr::QueueEscapeTextAndSpaces() {
  QueueEscapeEntities();
  QueueSpacesToNbsp(TRUE);
}

void CHtmlStr::QueueLineBreaksToBr() {
  const int length = GetLength();
  for (int i = 0; i < length; ++i) {
    if (At(i) == u'\r' && At(i + 1) == u'\n' && i + 1 < length) {
      QueueReplace(u"<br>", i, 2);
      // Steps over the line feed of the pair, which would otherwise queue a second "<br>".
      ++i;
    } else if (At(i) == u'\r' || At(i) == u'\n') {
      QueueReplace(u"<br>", i, 1);
    }
  }
}

// Matches the bare tag in either case, but not forms such as "<br/>" or one with attributes.
void CHtmlStr::QueueBrToLineBreaks() { QueueReplaceAllNoCase(u"<br>", u"\r\n", 0); }

// A run of line feeds gives a single "<br>". Carriage returns are not touched and end a run, so
// "\r\n\r\n" still gives two.
void CHtmlStr::QueueLineFeedRunsToBr() {
  const int length = GetLength();
  for (int i = 0; i < length;) {
    if (At(i) != u'\n') {
      ++i;
      continue;
    }
    int j = i;
    while (j < length && At(j) == u'\n') ++j;
    QueueReplace(u"<br>", i, 1);
    if (j - i > 1) QueueReplace(u"", i + 1, j - i - 1);
    i = j;
  }
}

void CHtmlStr::QueueRemoveChar(WCHAR ch) {
  const int length = GetLength();
  for (int i = 0; i < length;) {
    if (At(i) != ch) {
      ++i;
      continue;
    }
    int j = i;
    while (j < length && At(j) == ch) ++j;
    QueueReplace(u"", i, j - i);
    i = j;
  }
}

void CHtmlStr::QueueDecodeEntities() {
  for (int i = m_text.Find(u'&', 0); i >= 0;) {
    CString chars;
    int length = 0;
    if (DecodeEntityAt(i, &chars, &length)) {
      QueueReplace(chars.GetString(), i, length);
      // Goes on behind the whole reference, so "&amp;lt;" is decoded once, to "&lt;", and not on
      // to "<".
      i = m_text.Find(u'&', i + length);
    } else {
      i = m_text.Find(u'&', i + 1);
    }
  }
}

// ---- Entity references ------------------------------------------------------------------------

BOOL CHtmlStr::DecodeEntityAt(int index, CString* chars, int* length) const {
  // Both outputs are optional and are reset first, so after FALSE they hold an empty string and 0.
  if (chars) chars->Empty();
  if (length) *length = 0;
  if (index < 0 || index >= GetLength()) return FALSE;
  // Names and numbers are letters, digits and '#' only, so the reference ends at the first
  // other character, which must be ';'. Looking no further keeps a text of many '&' and no ';'
  // from being read to its end once for each of them.
  const std::u16string& text = m_text.str();
  std::size_t end = static_cast<std::size_t>(index) + 1;
  while (end < text.size() && IsReferenceNameChar(text[end])) ++end;
  if (end >= text.size() || text[end] != u';') return FALSE;
  const int semicolon = static_cast<int>(end);
  const CString name = m_text.Mid(index + 1, semicolon - index - 1);
  CString result;
  // Names are tried first; what the table does not know must be a number, "#" with decimal digits
  // or "#x" with hexadecimal ones. "&#;" and "&#x;" are refused for lack of digits.
  if (!CNamedChar::GetTable().Lookup(name.GetString(), &result)) {
    const std::u16string& s = name.str();
    if (s.size() < 2 || s[0] != u'#') return FALSE;
    const bool hex = s[1] == u'x' || s[1] == u'X';
    if (hex && s.size() < 3) return FALSE;
    // Large numbers saturate: anything beyond U+10FFFF is no character.
    unsigned long code = 0;
    for (std::size_t k = hex ? 2 : 1; k < s.size(); ++k) {
      const char16_t c = s[k];
      int digit;
      if (c >= u'0' && c <= u'9')
        digit = c - u'0';
      else if (hex && c >= u'a' && c <= u'f')
        digit = c - u'a' + 10;
      else if (hex && c >= u'A' && c <= u'F')
        digit = c - u'A' + 10;
      else
        return FALSE;
      // The cap also keeps the next step from overflowing, as 0x110000 times 16 still fits in 32
      // bits. For "&#65;" the code goes 6, then 65.
      code = std::min<unsigned long>(code * (hex ? 16 : 10) + digit, 0x110000);
    }
    result = FromCodePoint(code);
  }
  if (chars) *chars = result;
  // Counts the "&" and the ";" as well, so "&#65;" gives 5 and index plus length is the first
  // position behind it.
  if (length) *length = semicolon - index + 1;
  return TRUE;
}

// The queue and the edits belong to a copy, so this buffer and its own tasks stay as they are.
CString CHtmlStr::DecodeEntities(LPCWSTR text) const {
  CHtmlStr work(text);
  work.QueueDecodeEntities();
  work.ApplyTasks();
  return work.GetText();
}

void CHtmlStr::ListNamedCharacters(CStrArray& list) const {
  CNamedChar::GetTable().CollectDisplayTexts(list);
}

// Returns the number of "&" escaped; those that begin a reference DecodeEntityAt accepts are left.
// "a & b &lt; c" becomes "a &amp; b &lt; c" and gives 1.
int CHtmlStr::EscapeBareAmpersands() {
  // Built anew in one pass: replacing each '&' in place would move the rest of the text once
  // for each of them.
  const std::u16string& text = m_text.str();
  std::u16string out;
  int count = 0;
  std::size_t copied = 0;
  for (int i = m_text.Find(u'&', 0); i >= 0; i = m_text.Find(u'&', i + 1)) {
    if (DecodeEntityAt(i)) continue;
    // Copies up to and including the "&", so adding "amp;" completes the reference.
    out.append(text, copied, static_cast<std::size_t>(i) + 1 - copied);
    out += u"amp;";
    copied = static_cast<std::size_t>(i) + 1;
    ++count;
  }
  if (count == 0) return 0;
  out.append(text, copied, std::u16string::npos);
  m_text = std::move(out);
  return count;
}

// The two replacements may run in either order, since neither puts in a character the other looks
// for. "&" is not escaped here.
int CHtmlStr::EscapeAngleBrackets() {
  return m_text.Replace(u"<", u"&lt;") + m_text.Replace(u">", u"&gt;");
}

// ---- Whole operations ---------------------------------------------------------------------------

CString CHtmlStr::TextToHtml(LPCWSTR text) {
  m_text = text ? text : u"";
  // Runs of spaces are judged on the text before the control characters go. Two spaces with U+0001
  // between them are not a run here and both stay plain, while TextToHtmlDirect strips first and
  // turns the second into "&nbsp;".
  QueueRemoveControlChars();
  QueueEscapeEntities();
  QueueSpacesToNbsp(FALSE);
  ApplyTasks();
  return m_text;
}

// Control characters are not removed, and without lineBreaks the line breaks stay in the result as
// they are.
CString CHtmlStr::PlainTextToHtml(LPCWSTR text, BOOL lineBreaks) const {
  CHtmlStr work(text);
  work.QueueEscapeTextAndSpaces();
  if (lineBreaks) work.QueueLineBreaksToBr();
  work.ApplyTasks();
  return work.GetText();
}

CString CHtmlStr::EscapeHtml(LPCWSTR text) {
  m_text = text ? text : u"";
  EscapeHtmlInPlace();
  return m_text;
}

void CHtmlStr::EscapeHtmlInPlace() {
  QueueEscapeEntities();
  ApplyTasks();
}

void CHtmlStr::EscapeHtmlAndSpaces() {
  // These edits act at once, so the order matters: "&" must come before the brackets and the
  // spaces, or the "&" of "&lt;" and "&nbsp;" would be escaped as well.
  m_text.Replace(u"&", u"&amp;");
  m_text.Replace(u"<", u"&lt;");
  m_text.Replace(u">", u"&gt;");
  SpaceRunsToNbsp();
}

// The first character of a run is copied as it is and only the rest become "&nbsp;", so a single
// space never changes.
void CHtmlStr::SpaceRunsToNbsp() {
  std::u16string out;
  const std::u16string& s = m_text.str();
  for (std::size_t i = 0; i < s.size();) {
    if (!IsSpaceChar(s[i])) {
      out += s[i++];
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && IsSpaceChar(s[j])) ++j;
    out += s[i];
    for (std::size_t k = i + 1; k < j; ++k) out += kNbsp;
    i = j;
  }
  m_text = std::move(out);
}

CString CHtmlStr::TextToHtmlDirect(LPCWSTR text) {
  m_text = text ? text : u"";
  StripControlChars();
  EscapeHtmlAndSpaces();
  return m_text;
}

// ---- Line breaks ---------------------------------------------------------------------------------

BOOL CHtmlStr::FindLineBreakWithBlanks(int start, int& blankStart, int& blankEnd) const {
  // The range found is inclusive and takes in the blanks on both sides: in "ab \r\n  c" it runs
  // from 2 to 6. It does not reach back before start, which keeps NormalizeLineBreaks from cutting
  // into text it has already copied.
  const int r = m_text.Find(u"\r\n", std::max(start, 0));
  if (r < 0) return FALSE;
  int b = r;
  while (b > std::max(start, 0) && IsSpaceChar(At(b - 1))) --b;
  int e = r + 1;
  while (e + 1 < GetLength() && IsSpaceChar(At(e + 1))) ++e;
  blankStart = b;
  blankEnd = e;
  return TRUE;
}

void CHtmlStr::NormalizeLineBreaks() {
  m_text.Trim();
  if (m_text.IsEmpty()) return;
  CString out;
  int p = 0;
  int blankStart = 0, blankEnd = 0;
  for (;;) {
    if (!FindLineBreakWithBlanks(p, blankStart, blankEnd)) {
      out += m_text.Mid(p);
      break;
    }
    out += m_text.Mid(p, blankStart - p);
    out += u"\r\n";
    // Nothing follows the blanks of this break, so there is no further piece to copy.
    if (blankEnd == GetLength() - 1) break;
    p = blankEnd + 1;
  }
  m_text = out;
}

void CHtmlStr::RemoveLeadingBr() {
  if (FindFrom(0, u"<br>") == 0) m_text.Delete(0, 4);
}

void CHtmlStr::AppendUnlessEndsWith(LPCWSTR text) {
  const int n = Len(text);
  if (n == 0) return;
  if (ReverseFindExact(text, 0) >= GetLength() - n) return;
  m_text += text;
}

// Only the line feeds go; a carriage return before one remains.
void CHtmlStr::RemoveLineFeeds() {
  QueueRemoveChar(u'\n');
  ApplyTasks();
}

void CHtmlStr::NormalizeRtfIndents() {
  // Only the sign and digits after "\li" are the indent: the blank that may follow them ends
  // the control word and must stay, or "\li360 x" would turn into the unknown word "\lix".
  TaskA numbers;
  CIntArray values;
  // This pass only records where each number stands and its value; the shift can be worked out
  // only once the smallest of them all is known.
  for (int hit = FindFrom(0, u"\\li"); hit >= 0; hit = FindFrom(hit + 1, u"\\li")) {
    const int first = hit + 3;
    int end = first;
    if (At(end) == u'-' || At(end) == u'+') ++end;
    while (end < GetLength() && At(end) >= u'0' && At(end) <= u'9') ++end;
    const CString number = m_text.Mid(first, end - first);
    numbers.Add(first, end - first, number.GetString());
    int value = 0;
    const std::u16string& s = number.str();
    const bool negative = !s.empty() && s[0] == u'-';
    for (char16_t c : s)
      if (c >= u'0' && c <= u'9') value = std::min(value * 10 + (c - u'0'), 100000000);
    InsertSortedInt(values, negative ? -value : value);
  }
  if (values.GetSize() == 0 || values[0] == 0) return;
  const int smallest = values[0];
  for (Task& t : numbers) {
    int value = 0;
    const std::u16string& s = t.text.str();
    const bool negative = !s.empty() && s[0] == u'-';
    for (char16_t c : s)
      if (c >= u'0' && c <= u'9') value = std::min(value * 10 + (c - u'0'), 100000000);
    // Every indent moves by the same amount, so their differences stay: 360 and 720 become an
    // empty number and 360. With a negative smallest the others grow, so -360 and 0 also become an
    // empty number and 360.
    const int shifted = (negative ? -value : value) - smallest;
    t.text = shifted > 0 ? FormatString(u"%d", shifted) : CString();
  }
  ApplyTaskList(numbers);
}

void CHtmlStr::SetRepeated(LPCWSTR text, int count) {
  // The whole text is replaced, so regions and tasks found on the old one would point at the wrong
  // places.
  ClearAnalysis();
  m_text = Repeated(text ? text : u"", count);
}

// ---- Collapsing runs ------------------------------------------------------------------------------

void CHtmlStr::CollapseBlanks() { CollapseRunsOf(u" \u00A0"); }

// The first character of each run stays, whichever member of the set it is, and the rest is
// deleted. The deletions are queued so that the positions and length stay valid while the scan
// goes on.
void CHtmlStr::CollapseRunsOf(LPCWSTR set) {
  const int length = GetLength();
  for (int b = 0;;) {
    const int c = b < length ? FindAnyOf(set, b, -1) : -1;
    if (c < 0) break;
    b = FindNotAnyOf(set, c);
    if (b < 0) {
      // The run reaches the end of the text, and one character of it still stays: "a" with three
      // spaces has length 4 and c at 1, so two are deleted.
      QueueReplace(u"", c + 1, length - c - 1);
      break;
    }
    QueueReplace(u"", c + 1, b - c - 1);
  }
  ApplyTasks();
}
