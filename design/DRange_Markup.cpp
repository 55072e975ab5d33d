// DRange: exchanging the range's ends with markup pointers and text ranges, which the caret
// display and the engine's older selection objects use, and with the engine's selection.
#include "design/DRange.h"

#include "design/TxtRange.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/win/Input.h"

namespace {

// The length of the text a text range spans from one pointer to another.
int TextLengthBetween(IMarkupPointer* from, IMarkupPointer* to) {
  CTxtRange range;
  if (range.CreateForPointer(from) != 0 || range.MoveToPointers(from, to) != 0) return 0;
  CString text;
  range.GetText(text);
  return text.GetLength();
}

}  // namespace

void DRange::ToMarkupPointers(IMarkupPointer* start, IMarkupPointer* end) const {
  if (!m_range || (!start && !end)) return;
  CComPtr<IHTMLDOMNode> startContainer;
  GetStartContainer(&startContainer);
  if (!startContainer) return;
  if (start) {
    CMarkupPtr pointer;
    pointer.AttachQI(start);
    pointer.MoveToDomBoundary(startContainer, GetStartOffset());
  }
  CComPtr<IHTMLDOMNode> endContainer;
  GetEndContainer(&endContainer);
  if (end && endContainer) {
    CMarkupPtr pointer;
    pointer.AttachQI(end);
    pointer.MoveToDomBoundary(endContainer, GetEndOffset());
  }
}

// One end from a markup pointer: the pointer's scope, the last child element that ends
// before it, and the characters between that child (or the scope's start) and the pointer.
// byTextRange counts those characters with a text range instead of the text run. false
// when the pointer has no scope (the caller then stops).
static bool PlaceEndFromPointer(DRange& self, IMarkupPointer* pointer, bool start, bool byTextRange) {
  CComPtr<IHTMLElement> scope;
  pointer->CurrentScope(&scope);
  if (!scope) return false;
  if (self.IsEmpty()) self.CreateForPointer(pointer);
  CElementPtr scopeElement(scope.p);
  CElementPtr last;
  scopeElement.FindLastChildBefore(pointer, last);
  int n = 0;
  if (!byTextRange) {
    CMarkupPtr at;
    at.AttachQI(pointer);
    CString left;
    at.GetTextLeft(left);
    n = left.GetLength();
  } else {
    CMarkupPtr from;
    CComPtr<IHTMLDocument2> document;
    pointer->OwningDoc(&document);
    from.Create(document);
    if (!from.IsEmpty()) {
      if (last.IsEmpty())
        from->MoveAdjacentToElement(scope, ELEM_ADJ_AfterBegin);
      else
        from->MoveAdjacentToElement(last, ELEM_ADJ_AfterEnd);
      n = TextLengthBetween(from, pointer);
    }
  }
  CDOMNode scopeNode(static_cast<IUnknown*>(scope.p));
  CDOMNode lastNode(static_cast<IUnknown*>(last.m_element.p));
  const int which = start ? 1 : 2;
  const int startCount = start ? n : 0;
  const int endCount = start ? 0 : n;
  if (lastNode.IsEmpty())
    self.SetByCharOffsets(scopeNode, startCount, endCount, which);
  else
    self.SetByCharOffsetsAfter(lastNode, startCount, endCount, which);
  return true;
}

void DRange::FromMarkupPointers(IMarkupPointer* start, IMarkupPointer* end) {
  if (start && !PlaceEndFromPointer(*this, start, true, false)) return;
  if (end) PlaceEndFromPointer(*this, end, false, false);
}

void DRange::FromMarkupPointersByTextRange(IMarkupPointer* start, IMarkupPointer* end) {
  if (start && !PlaceEndFromPointer(*this, start, true, true)) return;
  if (end) PlaceEndFromPointer(*this, end, false, true);
}

void DRange::FromTxtRange(IHTMLTxtRange* range) {
  if (!range || !HasStartContainer()) return;
  CMarkupPtr start, end;
  start.CreateForRangeStart(m_range);
  end.CreateForRangeStart(m_range);
  if (start.IsEmpty() || end.IsEmpty()) return;
  start.MoveToTxtRangeStart(range);
  end.MoveToTxtRangeEnd(range);
  FromMarkupPointers(start, end);
}

void DRange::CopyToTxtRange(IHTMLTxtRange* range) const {
  if (!range || !m_range) return;
  CMarkupPtr start, end;
  start.CreateForRangeStart(m_range);
  end.CreateForRangeStart(m_range);
  if (start.IsEmpty() || end.IsEmpty()) return;
  ToMarkupPointers(start, end);
  CTxtRange holder;
  holder.Attach(range);
  holder.MoveToPointers(start, end);
}

void DRange::ShowCaretAtStart() const {
  if (!m_range) return;
  CMarkupPtr pointer;
  pointer.CreateForRangeStart(m_range);
  if (pointer.IsEmpty()) return;
  ToMarkupPointers(pointer, nullptr);
  pointer.ShowCaretAtPointer();
}

void DRange::DestroyCaret() { ::DestroyCaret(); }

void DRange::AddToDocumentSelection() const {
  if (!m_range) return;
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLSelection> selection;
  document->getSelection(&selection);
  if (selection) selection->addRange(m_range);
}

void DRange::MakeDocumentSelection() const {
  if (!m_range) return;
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLSelection> selection;
  document->getSelection(&selection);
  if (!selection) return;
  selection->removeAllRanges();
  selection->addRange(m_range);
}
