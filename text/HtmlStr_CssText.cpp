// CSS text of a style attribute, a value or a style sheet reshaped in the buffer:
// declarations one per line and back, empty declarations removed, splitting outside
// brackets, and the listings that go through the CSS toolkit.
#include <algorithm>

#include "text/ICssTextServices.h"
#include "text/HtmlStr.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

namespace {

// Only the space and the no-break space count here, so a tab or line break stops the blank scans
// below.
bool IsSpace(WCHAR ch) { return ch == 0x20 || ch == 0xA0; }

}  // namespace

// Looks at no context: a semicolon inside quotes or brackets gets a break too, a final one leaves
// the text ending in a line break, and a second call doubles the breaks.
void CHtmlStr::BreakAfterSemicolons() { m_text.Replace(u";", u";\r\n"); }

// Each control character ends a line, and every line that is not empty is normalized and given its
// own semicolon. "color : red" and "margin: 0" on two lines become "color:red;margin:0".
void CHtmlStr::JoinDeclarationLines() {
  m_text.Trim();
  if (m_text.IsEmpty()) return;
  CString joined;
  CString line;
  for (const char16_t ch : m_text.str()) {
    if (IsControlChar(ch)) {
      joined += NormalizeDeclaration(line.GetString());
      line.Empty();
    } else {
      line += ch;
    }
  }
  // The last line has no control character after it, so it is added here. The semicolon it
  // receives is then cut, since it separates nothing.
  joined += NormalizeDeclaration(line.GetString());
  if (!joined.IsEmpty() && joined[joined.GetLength() - 1] == u';') joined.Truncate(joined.GetLength() - 1);
  m_text = joined;
}

// Works on a copy and splits at the first colon only, so later colons belong to the value: "a :
// b:c" gives "a:b:c;".
CString CHtmlStr::NormalizeDeclaration(LPCWSTR line) {
  CHtmlStr text(line);
  text.StripControlChars();
  // Tested after stripping, so a line of nothing but control characters yields an empty string
  // rather than a lone semicolon.
  if (text.GetLength() == 0) return CString();
  const int colon = text.m_text.Find(u':');
  // Without a colon this removes the leading spaces (those after index -1).
  text.DeleteBlanksAfter(colon);
  // The blanks after the colon go first because that leaves its index valid. In "color : red" the
  // colon is at 6: index 7 is deleted, then index 5.
  if (colon >= 0) text.DeleteBlanksBefore(colon);
  text.m_text += u';';
  return text.m_text;
}

int CHtmlStr::DeleteBlanksAfter(int index) {
  const int from = std::max(index + 1, 0);
  int end = from;
  while (end < GetLength() && IsSpace(At(end))) ++end;
  if (end > from) m_text.Delete(from, end - from);
  return end - from;
}

// Returns how far the character at index has moved to the left, which a caller needs to keep its
// own positions right.
int CHtmlStr::DeleteBlanksBefore(int index) {
  const int to = std::min(index, GetLength());
  int begin = to;
  while (begin > 0 && IsSpace(At(begin - 1))) --begin;
  if (to > begin) m_text.Delete(begin, to - begin);
  return to - begin;
}

// Sets colon only when it returns TRUE; blanks between index and the colon are allowed.
BOOL CHtmlStr::IsColonAt(int index, int& colon) const {
  int i = std::max(index, 0);
  while (i < GetLength() && IsSpace(At(i))) ++i;
  if (i >= GetLength() || At(i) != u':') return FALSE;
  colon = i;
  return TRUE;
}

// The result is the last index of the declaration, not the semicolon: "a:b;c" from 0 gives 2. A
// semicolon right at start gives start - 1, an empty range.
int CHtmlStr::FindDeclarationEnd(int start) const {
  const int semicolon = m_text.Find(u';', std::max(start, 0));
  return semicolon < 0 ? GetLength() - 1 : semicolon - 1;
}

// Goes from the end to the front so that deletions never move text still to be examined; n is the
// last index of the stretch in hand. In "a:b; ;c" the scan passes "c", finds only a blank before
// the next semicolon, deletes indexes 3 to 4 and leaves "a:b;c".
void CHtmlStr::RemoveEmptyDeclarations() {
  int n = GetLength() - 1;
  while (n >= 0) {
    int i = n;
    while (i >= 0 && IsBlankChar(At(i))) --i;
    if (i < 0) {
      // Everything up to n is blank, so the semicolon at n + 1 goes with it: " ;a:b" becomes
      // "a:b". The minimum covers a blank stretch that reaches the end of the text.
      DeleteRange(0, std::min(n + 1, GetLength() - 1));
      return;
    }
    if (At(i) == u';') {
      DeleteRange(i, n);
      n = i - 1;
      continue;
    }
    const int semicolon = ReverseFindChar(i, u';');
    if (semicolon < 0) return;
    n = semicolon - 1;
  }
}

void CHtmlStr::SplitStyleDeclarations(CStrArray& declarations) const {
  ICssTextServices* css = g_cssTextServices.Require();
  if (!css) return;
  CStrArray names, values;
  css->ParseDeclarations(m_text.GetString(), names, values);
  for (INT_PTR i = 0; i < names.GetSize() && i < values.GetSize(); ++i)
    declarations.AddUnique((names[i] + u":" + values[i]).GetString());
}

// Returns the start of the name, not of the bracket, and passes over a "(" with no identifier
// before it. Without the toolkit the call is still found, but close is set to -1; if no call is
// found, close is left as it was.
int CHtmlStr::FindFunctionCall(int start, int* close) const {
  ICssTextServices* css = g_cssTextServices.Require();
  for (int open = m_text.Find(u'(', std::max(start, 0)); open >= 0; open = m_text.Find(u'(', open + 1)) {
    const int name = IdentifierStartBefore(open);
    if (name < 0) continue;
    if (close) *close = css ? css->ParseBracketsFrom(m_text.GetString(), open) : -1;
    return name;
  }
  return -1;
}

void CHtmlStr::SplitOutsideBrackets(LPCWSTR separators, CStrArray& pieces) const {
  // Without the bracket tokenizer every cut could fall inside a bracket or quote: no pieces
  // rather than wrong ones.
  ICssTextServices* css = g_cssTextServices.Require();
  if (!css) return;
  CIntArray firsts, lasts;
  css->ListBracketRanges(m_text.GetString(), firsts, lasts);
  auto inside = [&](int index) {
    for (INT_PTR k = 0; k < firsts.GetSize() && k < lasts.GetSize(); ++k)
      if (firsts[k] <= index && index <= lasts[k]) return true;
    return false;
  };
  int pieceStart = 0;
  // Kept apart from pieceStart: a separator inside a bracket moves only the scan, so the piece
  // being collected still begins where it did.
  int scan = 0;
  for (;;) {
    const int a = FindAnyOf(separators, scan);
    if (a < 0) {
      pieces.AddStr(m_text.Mid(pieceStart).GetString());
      return;
    }
    if (inside(a)) {
      scan = a + 1;
      continue;
    }
    pieces.AddStr(m_text.Mid(pieceStart, a - pieceStart).GetString());
    // A run of separators makes one cut, so with ";" the text "a;;b" gives "a" and "b". A run at
    // the very end adds one empty piece.
    const int d = FindNotAnyOf(separators, a);
    if (d < 0) {
      pieces.AddStr(u"");
      return;
    }
    pieceStart = scan = d;
  }
}

void CHtmlStr::ListCssStatements(CStrArray& rows) const {
  if (ICssTextServices* css = g_cssTextServices.Require()) css->ListRules(m_text.GetString(), FALSE, rows);
}

void CHtmlStr::ListCssStatements2(CStrArray& rows) const {
  if (ICssTextServices* css = g_cssTextServices.Require()) css->ListRules(m_text.GetString(), TRUE, rows);
}

void CHtmlStr::ListCssRulesAndComments(CStrArray& comments, CIntArray& ruleNumbers) const {
  if (ICssTextServices* css = g_cssTextServices.Require())
    css->CollectComments(m_text.GetString(), comments, ruleNumbers);
}
