// What lies next to a markup pointer, and the small steps over characters and tags that
// the design view's arrow keys and the counting of source characters are built on.
#include <vector>

#include "document/MarkupPtr.h"
#include "document/ElementAnalyzer.h"
#include "text/SpaceInfo.h"
#include "element/ElementPtr.h"
#include "text/Blanks.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

bool IsBlank(WCHAR ch) { return IsBlankFor(ch, kBlankOfPage); }

// The whole text run on one side: the run's length first, then its characters.
CString TextRun(IMarkupPointer* pointer, bool right) {
  CString text;
  if (!pointer) return text;
  LONG length = -1;
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  if (right)
    pointer->Right(FALSE, &context, nullptr, &length, nullptr);
  else
    pointer->Left(FALSE, &context, nullptr, &length, nullptr);
  if (length < 1) return text;
  std::vector<OLECHAR> buffer(static_cast<size_t>(length) + 1, 0);
  LONG count = length;
  if (right)
    pointer->Right(FALSE, &context, nullptr, &count, buffer.data());
  else
    pointer->Left(FALSE, &context, nullptr, &count, buffer.data());
  return CString(buffer.data());
}

LONG RunLength(IMarkupPointer* pointer, bool right) {
  if (!pointer) return 0;
  LONG length = -1;
  if (right)
    pointer->Right(FALSE, nullptr, nullptr, &length, nullptr);
  else
    pointer->Left(FALSE, nullptr, nullptr, &length, nullptr);
  return length < 0 ? 0 : length;
}

}  // namespace

// ---- Looking at the neighbours ---------------------------------------------------------------

MARKUP_CONTEXT_TYPE CMarkupPtr::GetContextRight() const { return PeekRight(); }

void CMarkupPtr::GetTagNameRight(CString& name) const {
  CComPtr<IHTMLElement> element = ElementRight();
  if (element) name = CElementPtr(element.p).GetTagName();
}

BOOL CMarkupPtr::IsTagLeft() const {
  if (!m_pointer) return FALSE;
  const MARKUP_CONTEXT_TYPE context = PeekLeft();
  return context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_ExitScope ? TRUE : FALSE;
}

BOOL CMarkupPtr::IsTagRight() const {
  if (!m_pointer) return FALSE;
  const MARKUP_CONTEXT_TYPE context = PeekRight();
  return context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_ExitScope ? TRUE : FALSE;
}

void CMarkupPtr::GetScopeTagName(CString& name) const {
  CComPtr<IHTMLElement> scope = Scope();
  if (scope) name = CElementPtr(scope.p).GetTagName();
}

void CMarkupPtr::GetScopeTagPath(CStrArray& path) const {
  CComPtr<IHTMLElement> scope = Scope();
  if (scope) CElementPtr(scope.p).GetAncestorTagNames(path);
}

void CMarkupPtr::GetTextRight(CString& text) const { text = TextRun(m_pointer, true); }

CString CMarkupPtr::GetTextRightValue() const { return TextRun(m_pointer, true); }

void CMarkupPtr::GetTextLeft(CString& text) const { text = TextRun(m_pointer, false); }

CString CMarkupPtr::GetCharRight() const {
  if (!m_pointer || RunLength(m_pointer, true) < 1) return CString();
  OLECHAR buffer[2] = {0, 0};
  LONG count = 1;
  m_pointer->Right(FALSE, nullptr, nullptr, &count, buffer);
  return CString(buffer);
}

LONG CMarkupPtr::GetTextLengthRight() const { return RunLength(m_pointer, true); }
LONG CMarkupPtr::GetTextLengthLeft() const { return RunLength(m_pointer, false); }

BOOL CMarkupPtr::IsElementStartRight() const {
  const MARKUP_CONTEXT_TYPE context = PeekRight();
  return context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_NoScope ? TRUE : FALSE;
}

BOOL CMarkupPtr::IsElementEndLeft() const {
  const MARKUP_CONTEXT_TYPE context = PeekLeft();
  return context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_NoScope ? TRUE : FALSE;
}

BOOL CMarkupPtr::IsAtScopeBegin() const { return PeekLeft() == CONTEXT_TYPE_ExitScope ? TRUE : FALSE; }
BOOL CMarkupPtr::IsAtScopeEnd() const { return PeekRight() == CONTEXT_TYPE_ExitScope ? TRUE : FALSE; }
BOOL CMarkupPtr::IsBetweenTags() const { return IsTagLeft() && IsTagRight() ? TRUE : FALSE; }

// ---- Moving over text characters ---------------------------------------------------------------

int CMarkupPtr::MoveRight(LONG count) {
  if (!m_pointer) return 1;
  LONG n = count;
  return m_pointer->Right(TRUE, nullptr, nullptr, &n, nullptr);
}

int CMarkupPtr::MoveRightCounted(LONG count, LONG& passed) {
  passed = 0;
  if (!m_pointer) return 1;
  LONG n = count;
  const HRESULT hr = m_pointer->Right(TRUE, nullptr, nullptr, &n, nullptr);
  passed = n;
  return hr;
}

int CMarkupPtr::MoveRightNonBlank(LONG count) {
  if (count < 1) return 0;
  // Line breaks and other control characters are no more visible than blanks: the counts
  // this move serves leave them out, and taking them for visible characters would stop
  // the move short inside runs that hold them. They are recorded as blanks (a space in
  // their place keeps every index).
  CString run = GetTextRightValue();
  for (int i = 0; i < run.GetLength(); ++i)
    if (run[i] < 0x20) run.SetAt(i, u' ');
  CSpaceInfo spaces;
  spaces.SetText(run.GetString());
  const int index = spaces.ToTextIndex(count);
  if (index > run.GetLength()) return 1;
  return MoveRight(index);
}

int CMarkupPtr::CountSpacesAhead(int maximum) {
  const CString run = GetTextRightValue();
  int blanks = 0;
  int passed = 0;
  for (int i = 0; i < run.GetLength(); ++i) {
    const WCHAR ch = run[i];
    if (IsBlank(ch)) {
      if (blanks >= maximum) break;
      ++blanks;
      ++passed;
    } else if (ch < 0x20) {
      ++passed;
    } else {
      break;
    }
  }
  // Nothing to pass: a move of no characters would carry the pointer over the tag to the right.
  if (passed > 0) MoveRight(passed);
  return blanks;
}

// ---- Stepping over tags and characters ----------------------------------------------------------

namespace {

// Moves over the next item on one side until text or the document's end lies there.
int StepToText(IMarkupPointer* pointer, bool right) {
  if (!pointer) return 1;
  for (;;) {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    const HRESULT hr = right ? pointer->Right(FALSE, &context, nullptr, nullptr, nullptr)
                             : pointer->Left(FALSE, &context, nullptr, nullptr, nullptr);
    if (FAILED(hr) || context == CONTEXT_TYPE_Text || context == CONTEXT_TYPE_None) return hr;
    // A move the engine refuses would repeat forever: stop there.
    const HRESULT moved = right ? pointer->Right(TRUE, nullptr, nullptr, nullptr, nullptr)
                                : pointer->Left(TRUE, nullptr, nullptr, nullptr, nullptr);
    if (FAILED(moved)) return moved;
  }
}

}  // namespace

int CMarkupPtr::StepLeft() { return StepToText(m_pointer, false); }
int CMarkupPtr::StepRight() { return StepToText(m_pointer, true); }

namespace {

// Passes the tags and elements without content on one side until text lies there: out of
// the scope through its start or end tag, into an element through its tag, over an element
// without content. false at the document's end or when the engine gives no element to pass.
bool PassTagsToText(CMarkupPtr& self, bool right) {
  for (;;) {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    CComPtr<IHTMLElement> element;
    const HRESULT hr = right ? self.m_pointer->Right(FALSE, &context, &element, nullptr, nullptr)
                             : self.m_pointer->Left(FALSE, &context, &element, nullptr, nullptr);
    if (FAILED(hr)) context = CONTEXT_TYPE_None;
    switch (context) {
      case CONTEXT_TYPE_Text:
        return true;
      case CONTEXT_TYPE_None:
        return false;
      case CONTEXT_TYPE_ExitScope: {
        CComPtr<IHTMLElement> passed;
        if (right)
          self.m_pointer->Right(TRUE, nullptr, &passed, nullptr, nullptr);
        else
          self.m_pointer->Left(TRUE, nullptr, &passed, nullptr, nullptr);
        if (!passed) return false;
        self.m_pointer->MoveAdjacentToElement(passed, right ? ELEM_ADJ_AfterEnd : ELEM_ADJ_BeforeBegin);
        break;
      }
      case CONTEXT_TYPE_EnterScope:
        if (!element) return false;
        self.m_pointer->MoveAdjacentToElement(element, right ? ELEM_ADJ_AfterBegin : ELEM_ADJ_BeforeEnd);
        break;
      default:
        if (!element) return false;
        if (right)
          self.StepOverElementRight();
        else
          self.StepOverElementLeft();
        break;
    }
  }
}

}  // namespace

void CMarkupPtr::StepCharLeft() {
  if (!m_pointer || !PassTagsToText(*this, false)) return;
  m_pointer->MoveUnit(MOVEUNIT_PREVCHAR);
}

void CMarkupPtr::StepCharRight() {
  if (!m_pointer || !PassTagsToText(*this, true)) return;
  CHtmlStr run(GetTextRightValue().GetString());
  run.StripControlChars();
  if (run.GetLength() > 0) {
    m_pointer->MoveUnit(MOVEUNIT_NEXTCHAR);
    return;
  }
  // Only line breaks and the like between blocks: go into the next child of the scope that
  // starts at or after the pointer, else out of the scope.
  CElementPtr scope(Scope().p);
  if (!scope.m_element) return;
  CElementPtr child;
  scope.FindFirstChildAfter(*this, child);
  if (child.m_element)
    m_pointer->MoveAdjacentToElement(child.m_element, ELEM_ADJ_AfterBegin);
  else
    m_pointer->MoveAdjacentToElement(scope.m_element, ELEM_ADJ_AfterEnd);
}

void CMarkupPtr::StepCharsRight(int count) {
  for (int i = 0; i < count; ++i) StepCharRight();
}

void CMarkupPtr::StepCharRightSimple() {
  if (!m_pointer) return;
  // Control characters are passed until a visible one has been passed.
  while (PassTagsToText(*this, true)) {
    const CString first = GetCharRight();
    if (FAILED(m_pointer->MoveUnit(MOVEUNIT_NEXTCHAR))) return;
    if (first.IsEmpty() || first[0] >= 0x20) return;
  }
}

void CMarkupPtr::StepCharsRightSimple(int count) {
  for (int i = 0; i < count; ++i) StepCharRightSimple();
}

namespace {

int LeaveTags(CMarkupPtr& self, bool right) {
  if (!self.m_pointer) return 0;
  int moved = 0;
  for (;;) {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    CComPtr<IHTMLElement> element;
    if (right)
      self.m_pointer->Right(FALSE, &context, &element, nullptr, nullptr);
    else
      self.m_pointer->Left(FALSE, &context, &element, nullptr, nullptr);
    const bool comment = context == CONTEXT_TYPE_NoScope && CElementPtr(element.p).GetTagName() == u"!";
    if (context != CONTEXT_TYPE_ExitScope && !comment) return moved;
    const HRESULT hr = right ? self.m_pointer->Right(TRUE, nullptr, nullptr, nullptr, nullptr)
                             : self.m_pointer->Left(TRUE, nullptr, nullptr, nullptr, nullptr);
    if (FAILED(hr)) return moved;
    moved = 1;
  }
}

}  // namespace

int CMarkupPtr::LeaveTagsLeft() { return LeaveTags(*this, false); }
int CMarkupPtr::LeaveTagsRight() { return LeaveTags(*this, true); }

// ---- Descriptions for traces ------------------------------------------------------------------------

MARKUP_CONTEXT_TYPE CMarkupPtr::DescribeRight(CString& text) const {
  const MARKUP_CONTEXT_TYPE context = PeekRight();
  text.Format(u"{(%d)", static_cast<int>(context));
  if (context == CONTEXT_TYPE_Text) {
    text += GetTextRightValue() + u"}";
  } else {
    CString tag;
    GetTagNameRight(tag);
    text += u"<" + tag + u">}";
  }
  return context;
}

MARKUP_CONTEXT_TYPE CMarkupPtr::DumpRight(int count, CString& text, int maximum) const {
  text = u"【";
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  CMarkupPtr walker(*this);
  auto cut = [maximum](CString s) {
    if (maximum >= 0 && s.GetLength() > maximum) s = s.Left(maximum) + u"...";
    return s;
  };
  for (int i = 0; i < count && walker.m_pointer; ++i) {
    CComPtr<IHTMLElement> element;
    context = walker.PeekRight(&element);
    CString item;
    item.Format(u"{(%d)", static_cast<int>(context));
    if (context == CONTEXT_TYPE_Text) {
      item += cut(walker.GetTextRightValue()) + u"}";
    } else {
      CString outer;
      CElementPtr(element.p).GetOuterHtml(outer);
      item += u"tag:" + CElementPtr(element.p).GetTagName() + u"->" + cut(outer) + u"}";
    }
    text += item;
    if (context == CONTEXT_TYPE_None) break;
    walker.m_pointer->Right(TRUE, nullptr, nullptr, nullptr, nullptr);
  }
  text += u"】";
  return context;
}

MARKUP_CONTEXT_TYPE CMarkupPtr::DumpLeft(CString& text) const {
  CComPtr<IHTMLElement> element;
  const MARKUP_CONTEXT_TYPE context = PeekLeft(&element);
  text.Format(u"Left: len=%d, type=%d   ", static_cast<int>(GetTextLengthLeft()), static_cast<int>(context));
  if (context == CONTEXT_TYPE_Text) {
    CString run;
    GetTextLeft(run);
    text += run;
  } else if (element) {
    CElementAnalyzer analyzer;
    analyzer.FillFromElement(element);
    text += u" + outer_HTML: " + analyzer.m_texts[6];
  }
  return context;
}
