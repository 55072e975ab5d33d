// Counting positions in source characters. The design view and the source view show
// the same page, and the source text is the page as the engine writes it (outer HTML),
// so a position crosses between the views as a number of visible characters: the
// characters of text and tags without control characters, spaces, U+00A0 and "&nbsp;",
// each entity reference counting as one.
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "text/HtmlStr.h"

namespace {

// Stands for a length that could not be measured (no element, scope or start-tag end).
constexpr int kMissing = -1;
// What a walk answers when a length it needs is missing: adding a missing length
// would shift every later position silently.
constexpr int kWalkFailed = -2;

CString CleanOuterHtml(IHTMLElement* element) {
  CString outer;
  CElementPtr(element).GetOuterHtml(outer);
  CHtmlStr text(outer.GetString());
  text.StripControlChars();
  return text.GetText();
}

CString VisibleForm(IHTMLElement* element) {
  CHtmlStr text(CleanOuterHtml(element).GetString());
  CString visible = text.GetText();
  visible.Remove(u' ');
  visible.Remove(static_cast<char16_t>(0xA0));
  text.SetText(visible.GetString());
  text.RemoveNbspEntities();
  return text.GetText();
}

int StartTagLength(const CString& html) {
  const int end = FindStartTagEnd(html);
  if (end < 0) return kMissing;
  return CHtmlStr(html.GetString()).CountCharsEntityAsOne(0, end);
}

int EndTagLength(const CString& html) {
  const int start = FindEndTagStart(html);
  if (start < 0) return 0;
  return CHtmlStr(html.GetString()).CountCharsEntityAsOne(start, html.GetLength() - 1);
}

}  // namespace

// A ">" inside a quoted attribute value does not end the tag: the serialiser writes it
// there as it stands, and taking it for the tag's end would shift every count made
// inside the element.
int FindStartTagEnd(const CString& html) {
  char16_t quote = 0;
  for (int i = 1; i < html.GetLength(); ++i) {
    const char16_t ch = html[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == u'"' || ch == u'\'') {
      quote = ch;
    } else if (ch == u'>') {
      return i;
    }
  }
  return -1;
}

int FindEndTagStart(const CString& html) {
  const int lastClose = html.ReverseFind(u'>');
  if (lastClose < 0 || lastClose != html.GetLength() - 1) return -1;
  return html.ReverseFind(u'<');
}

int GetStartTagLengthOf(IHTMLElement* element) {
  if (!element) return kMissing;
  return StartTagLength(CleanOuterHtml(element));
}

int GetEndTagLengthOf(IHTMLElement* element) {
  if (!element) return 0;
  return EndTagLength(CleanOuterHtml(element));
}

// ---- Lengths ------------------------------------------------------------------------------------

int CMarkupPtr::GetVisibleLengthRight() const {
  CComPtr<IHTMLElement> element = ElementRight();
  if (!element) return kMissing;
  CHtmlStr text(CleanOuterHtml(element).GetString());
  return text.CountVisibleChars();
}

int CMarkupPtr::GetStartTagVisibleLengthRight() const {
  CComPtr<IHTMLElement> element = ElementRight();
  if (!element) return kMissing;
  return StartTagLength(VisibleForm(element));
}

int CMarkupPtr::GetEndTagVisibleLengthOfScope() const {
  CComPtr<IHTMLElement> scope = Scope();
  if (!scope) return kMissing;
  return EndTagLength(VisibleForm(scope));
}

int CMarkupPtr::GetOuterLengthRight() const {
  CComPtr<IHTMLElement> element = ElementRight();
  if (!element) return kMissing;
  CHtmlStr text(CleanOuterHtml(element).GetString());
  return text.CountCharsNoControls();
}

int CMarkupPtr::GetStartTagLengthRight() const {
  CComPtr<IHTMLElement> element = ElementRight();
  if (!element) return kMissing;
  return StartTagLength(CleanOuterHtml(element));
}

int CMarkupPtr::GetEndTagLengthOfScope() const {
  CComPtr<IHTMLElement> scope = Scope();
  if (!scope) return kMissing;
  return EndTagLength(CleanOuterHtml(scope));
}

int CMarkupPtr::GetHtmlStartTagLength() const {
  CDocHelper document;
  document.m_document = OwningDocument().p;
  CElementPtr html;
  document.GetHtmlElement(html);
  if (!html.m_element) return kMissing;
  return StartTagLength(CleanOuterHtml(html.m_element));
}

int CMarkupPtr::GetBodyStartTagLength() const {
  CComPtr<IHTMLDocument2> document = OwningDocument();
  if (!document) return kMissing;
  CComPtr<IHTMLElement> body;
  document->get_body(&body);
  if (!body) return kMissing;
  return GetStartTagLengthOf(body);
}

int CMarkupPtr::GetHeadLength() const {
  CDocHelper document;
  document.m_document = OwningDocument().p;
  if (!document.m_document) return kMissing;
  return document.GetHeadCharCount();
}

int CMarkupPtr::CountNonBlankRight() const { return CountNonBlank(GetTextRightValue().GetString()); }

int CMarkupPtr::CountNonBlank(LPCWSTR text) {
  if (!text) return 0;
  return CHtmlStr(text).CountNonBlankChars();
}

CString CMarkupPtr::GetCleanOuterHtmlRight() const {
  CComPtr<IHTMLElement> element = ElementRight();
  return element ? VisibleForm(element) : CString();
}

int CMarkupPtr::LocateVisibleCountRight(int count) const {
  CComPtr<IHTMLElement> element = ElementRight();
  if (!element) return kMissing;
  const CString visible = VisibleForm(element);
  const int s = FindStartTagEnd(visible);
  const int t = FindEndTagStart(visible);
  if (s < 0 || t < 0) return kMissing;
  if (count <= s) return 1;
  if (count <= t) return 2;
  CHtmlStr text(visible.GetString());
  return text.CountCharsNoControls() < count ? 4 : 3;
}

int CMarkupPtr::LocateCountRight(int count) const {
  CComPtr<IHTMLElement> element = ElementRight();
  if (!element) return kMissing;
  const CString clean = CleanOuterHtml(element);
  const int s = FindStartTagEnd(clean);
  const int t = FindEndTagStart(clean);
  if (s < 0 || t < 0) return kMissing;
  if (count <= s) return 1;
  return count > t ? 4 : 2;
}

// ---- Counting and moving ------------------------------------------------------------------------

namespace {

// What a walk counts: the visible characters (the currency of positions between the
// views) or every character but the control characters in tags. Text runs count their
// visible characters or all of theirs.
struct MeasureCounting {
  bool visibleOnly;
  int (CMarkupPtr::*elementRight)() const;
  int (CMarkupPtr::*startTagRight)() const;
  int (CMarkupPtr::*endTagOfScope)() const;
  // 1 the count ends in the start tag, 2 in the content, 3 in the end tag, 4 beyond.
  int (CMarkupPtr::*locateRight)(int) const;
  // Over as many counted characters of the text run to the right.
  int (CMarkupPtr::*moveOverText)(LONG);
};

constexpr MeasureCounting kVisible{true,
                           &CMarkupPtr::GetVisibleLengthRight,
                           &CMarkupPtr::GetStartTagVisibleLengthRight,
                           &CMarkupPtr::GetEndTagVisibleLengthOfScope,
                           &CMarkupPtr::LocateVisibleCountRight,
                           &CMarkupPtr::MoveRightNonBlank};
constexpr MeasureCounting kAll{false,
                       &CMarkupPtr::GetOuterLengthRight,
                       &CMarkupPtr::GetStartTagLengthRight,
                       &CMarkupPtr::GetEndTagLengthOfScope,
                       &CMarkupPtr::LocateCountRight,
                       &CMarkupPtr::MoveRight};

int TextCountRight(const CMarkupPtr& p, const MeasureCounting& m) {
  return m.visibleOnly ? p.CountNonBlankRight() : static_cast<int>(p.GetTextLengthRight());
}

// Counts from the pointer up to the target, moving the pointer there; blanks is the number
// of blanks passed since the last counted character of the run the target lies in.
int CountTo(CMarkupPtr& p, const CMarkupPtr& target, unsigned& blanks, int acc, const MeasureCounting& m) {
  for (;;) {
    blanks = 0;
    if (!p.IsLeftOf(target)) return acc;
    switch (p.GetContextRight()) {
      case CONTEXT_TYPE_None:
        return acc;
      case CONTEXT_TYPE_Text: {
        const int k = TextCountRight(p, m);
        int left = k;
        LONG length = p.GetTextLengthRight();
        for (;;) {
          if (!p.IsLeftOf(target)) return acc + k - left;
          if (length == 0) break;
          if (!m.visibleOnly) {
            --left;
          } else {
            const CString next = p.GetCharRight();
            const WCHAR ch = next.IsEmpty() ? 0 : next[0];
            if (ch == 0x20 || ch == 0xA0) {
              ++blanks;
            } else if (ch >= 0x20) {
              blanks = 0;
              --left;
            }
          }
          --length;
          if (FAILED(p.MoveRight(1))) return kWalkFailed;
        }
        acc += k;
        break;
      }
      case CONTEXT_TYPE_EnterScope: {
        const bool whole = p.IsElementRightBefore(target);
        const int length = whole ? (p.*m.elementRight)() : (p.*m.startTagRight)();
        if (length < 0) return kWalkFailed;
        acc += length;
        if (FAILED(whole ? p.SkipElementRight() : p.EnterElementRight())) return kWalkFailed;
        break;
      }
      case CONTEXT_TYPE_ExitScope: {
        const int length = (p.*m.endTagOfScope)();
        if (length < 0) return kWalkFailed;
        acc += length;
        if (FAILED(p.ExitScope())) return kWalkFailed;
        break;
      }
      case CONTEXT_TYPE_NoScope: {
        const int length = (p.*m.elementRight)();
        if (length < 0) return kWalkFailed;
        acc += length;
        if (FAILED(p.SkipElementRight())) return kWalkFailed;
        break;
      }
      default:
        return kWalkFailed;
    }
  }
}

// Moves the pointer over count characters: 0 done, -1 end of document, -2 failure.
int MoveForward(CMarkupPtr& p, int count, const MeasureCounting& m) {
  int n = count;
  for (;;) {
    if (n < 1) return 0;
    switch (p.GetContextRight()) {
      case CONTEXT_TYPE_None:
        return -1;
      case CONTEXT_TYPE_Text: {
        const int k = TextCountRight(p, m);
        const LONG length = p.GetTextLengthRight();
        if (k >= n) return (p.*m.moveOverText)(n) == S_OK ? 0 : -2;
        if (FAILED(p.MoveRight(length))) return -2;
        n -= k;
        break;
      }
      case CONTEXT_TYPE_EnterScope:
        switch ((p.*m.locateRight)(n)) {
          case 1:
            return p.EnterElementRight() == S_OK ? 0 : -2;
          case 2: {
            const int s = (p.*m.startTagRight)();
            if (s < 1 || FAILED(p.EnterElementRight())) return -2;
            n -= s;
            break;
          }
          case 3:
            return p.MoveBeforeEndOfElementRight() == S_OK ? 0 : -2;
          case 4: {
            const int w = (p.*m.elementRight)();
            if (w < 1 || FAILED(p.SkipElementRight())) return -2;
            n -= w;
            break;
          }
          default:
            return -2;
        }
        break;
      case CONTEXT_TYPE_ExitScope: {
        const int e = (p.*m.endTagOfScope)();
        if (e < 1) return -2;
        if (n < e) return 0;  // the count ends inside the end tag
        if (FAILED(p.ExitScope())) return -2;
        n -= e;
        break;
      }
      case CONTEXT_TYPE_NoScope: {
        const int w = (p.*m.elementRight)();
        if (w < 1) return -2;
        if (n < w) return 0;
        if (FAILED(p.SkipElementRight())) return -2;
        n -= w;
        break;
      }
      default:
        return -2;
    }
  }
}

}  // namespace

int CMarkupPtr::CountCharsTo(const CMarkupPtr& target, unsigned& blanks, int acc) {
  return CountTo(*this, target, blanks, acc, kVisible);
}

int CMarkupPtr::MoveForwardChars(int count) { return MoveForward(*this, count, kVisible); }

int CMarkupPtr::CountToNextElement(int acc) {
  for (;;) {
    switch (GetContextRight()) {
      case CONTEXT_TYPE_Text:
        acc += CountNonBlankRight();
        if (FAILED(MoveRight(GetTextLengthRight()))) return kWalkFailed;
        break;
      case CONTEXT_TYPE_ExitScope: {
        const int length = GetEndTagVisibleLengthOfScope();
        if (length < 0) return kWalkFailed;
        acc += length;
        if (FAILED(ExitScope())) return kWalkFailed;
        break;
      }
      default:
        return acc;
    }
  }
}

int CMarkupPtr::AdvanceToNextElement(int& count) {
  const MARKUP_CONTEXT_TYPE context = GetContextRight();
  if (context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_NoScope) {
    // Into an element with content after its start tag; over an element without content.
    const bool enter = context == CONTEXT_TYPE_EnterScope;
    const int passed = enter ? GetStartTagVisibleLengthRight() : GetVisibleLengthRight();
    if (passed < 0 || FAILED(enter ? EnterElementRight() : SkipElementRight())) return 1;
    const int c = CountToNextElement(count + passed);
    if (c < 0) return 1;
    count = c;
    return 0;
  }
  const int c = CountToNextElement(count);
  if (c < 0 || c == count) return 1;
  count = c;
  return 0;
}

int CMarkupPtr::CountAllCharsTo(const CMarkupPtr& target, int acc) {
  unsigned blanks = 0;
  return CountTo(*this, target, blanks, acc, kAll);
}

int CMarkupPtr::MoveForwardAllChars(int count) { return MoveForward(*this, count, kAll); }

void CMarkupPtr::MoveToSourceOffset(int offset) {
  const int head = GetHeadLength();
  const int start = GetHtmlStartTagLength();
  if (offset < head + start) {
    MoveToContainerStart();
    return;
  }
  MoveBeforeBody();
  MoveForwardAllChars(offset - head - start);
}
