/*
 * Finds the bracketed and quoted stretches of a text as a tree of ranges. Parsing starts at the
 * root field; FindNext makes a child at an opening bracket or quote and parses it at once, so
 * nesting follows the recursion. Positions are indexes into the owner's text, so setting a new
 * text drops the old tree before parsing again.
 */
#include "css/AnalBrace.h"

#include <mutex>

namespace {

struct BracketSets {
  CHtmlStr opening;
  CHtmlStr closing;
  CHtmlStr quotes;
};

BracketSets& Sets() {
  static BracketSets sets;
  return sets;
}

// Filled by the first tokenizer of the process, whichever thread makes it.
std::once_flag g_setsFilled;

bool InText(const CHtmlStr& set, WCHAR ch) { return set.GetText().Find(ch) >= 0; }

}  // namespace

const CHtmlStr& CAnalBrace::OpeningBracketSet() { return Sets().opening; }
const CHtmlStr& CAnalBrace::ClosingBracketSet() { return Sets().closing; }
const CHtmlStr& CAnalBrace::QuoteCharSet() { return Sets().quotes; }

bool IsSingleChar(const CString& text, WCHAR ch) {
  return text.GetLength() == 1 && text.GetAt(0) == ch;
}

CAnalBrace::CAnalBrace() : m_field(this) {
  std::call_once(g_setsFilled, [] {
    Sets().opening.SetText(u"(");
    Sets().closing.SetText(u")");
    Sets().quotes.SetText(u"\"'");
  });
}

CAnalBrace::~CAnalBrace() = default;

void CAnalBrace::SetTextAndParse(LPCWSTR text) { SetTextAndParseFrom(text, 0); }

// Returns the end of the first top-level range, or -1 if there is none.
int CAnalBrace::SetTextAndParseFrom(LPCWSTR text, int index) {
  SetText(text);
  m_field.children.RemoveAll();
  m_field.start = -1;
  m_field.end = -1;
  m_field.Parse(index < 0 ? 0 : index);
  return m_field.children.IsEmpty() ? -1 : m_field.children[0]->end;
}

// Checking the top level is enough, as nested ranges lie within their parents.
BOOL CAnalBrace::IsInsideRange(int index) const {
  for (const CMyPtr<range>& child : m_field.children)
    if (child->Contains(index)) return TRUE;
  return FALSE;
}

int CAnalBrace::range::FindChildAt(int index) const {
  for (INT_PTR i = 0; i < children.GetSize(); ++i)
    if (children[i]->Contains(index)) return static_cast<int>(i);
  return -1;
}

// Returns the position of the next bracket or quote, or -1, and sets next to where that construct
// ends. A closing bracket makes no child: the caller decides whether it ends there. In "a(b')')"
// the bracket runs from 1 to 6, since the quote from 3 to 5 swallows the one at 4.
int CAnalBrace::range::FindNext(int index, int& next) {
  const CString& text = m_owner->GetText();
  const int length = text.GetLength();
  const CHtmlStr& opening = OpeningBracketSet();
  const CHtmlStr& closing = ClosingBracketSet();
  const CHtmlStr& quotes = QuoteCharSet();
  int b = -1;
  for (int i = index < 0 ? 0 : index; i < length; ++i) {
    const WCHAR c = text.GetAt(i);
    if (InText(opening, c) || InText(closing, c) || InText(quotes, c)) {
      b = i;
      break;
    }
  }
  if (b < 0) return -1;
  const WCHAR c = text.GetAt(b);
  range* child = nullptr;
  if (InText(quotes, c)) {
    child = new CQuot(m_owner, c);
  } else if (InText(closing, c)) {
    next = b;
    return b;
  } else {
    child = new CBrace(m_owner, u"(", u")");
  }
  child->start = b;
  child->Parse(b + 1);
  children.Add(CMyPtr<range>(child));
  next = child->end;
  return b;
}

void CAnalBrace::range::GetText(CString& out) const {
  out = m_owner->GetText().Mid(start < 0 ? 0 : start, end - (start < 0 ? 0 : start) + 1);
}

// A closing bracket without an opener is stepped over, and the search goes on behind it.
void CAnalBrace::CField::Parse(int index) {
  int i = index;
  int next = -1;
  while (FindNext(i, next) >= 0) i = next + 1;
  end = m_owner->GetLength();
}

void CAnalBrace::CBrace::Parse(int index) {
  const CString& text = m_owner->GetText();
  int i = index;
  int next = -1;
  for (;;) {
    const int b = FindNext(i, next);
    if (b < 0) {
      // An unclosed bracket ends at the text length, one past the last character; the parent then
      // resumes beyond the text and finds nothing more.
      end = m_owner->GetLength();
      return;
    }
    if (IsSingleChar(m_closing, text.GetAt(b))) {
      end = b;
      return;
    }
    i = next + 1;
  }
}

void CAnalBrace::CQuot::Parse(int index) {
  int i = index;
  for (;;) {
    const int b = m_owner->GetText().Find(m_quote.GetString(), i);
    if (b < 0) {
      end = m_owner->GetLength();
      return;
    }
    // An escaped quote doesn't close the range, so the search resumes after it.
    if (m_owner->IsEscapedAt(u'\\', b)) {
      i = b + 1;
      continue;
    }
    end = b;
    return;
  }
}
