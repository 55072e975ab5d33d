// The current event, the drag of the design selection, insertion at the selection or the
// drop caret, and the elements at the selection's start or under a point.
#include <cstring>

#include "document/DesignDrag.h"
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/com/DataObject.h"
#include "platform/com/DragDrop.h"
#include "platform/engine/positions/MarkupServices.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "text/HtmlStr.h"
#include "text/TagAnal.h"

namespace {

// The selection's DOM range; null without a document or a design view hosting it.
CComPtr<IHTMLDOMRange> DesignSelectionRange(const CDocHelper& document) {
  CComPtr<IHTMLDOMRange> range;
  if (document.IsEmpty()) return range;
  document.CreateRange(&range);
  if (range) document.CopyDesignSelectionTo(range);
  return range;
}

}  // namespace

// Works on whatever event GetEvent reports at the moment of the call, so it has to run while that
// event is being handled; without one it does nothing.
void CDocHelper::SetEventReturnValue() const {
  CComPtr<IHTMLEventObj> event;
  GetEvent(&event);
  if (!event) return;
  VARIANT no;
  VariantInit(&no);
  // A VT_I2 variant owns no memory, so it needs no VariantClear after the call.
  no.vt = VT_I2;
  no.iVal = 0;
  event->put_returnValue(no);
}

// Without a current event the caller's point stays as it was, so the caller should fill it with a
// usable default first.
void CDocHelper::GetEventClientPos(POINT& point) const {
  CComPtr<IHTMLEventObj> event;
  GetEvent(&event);
  if (!event) return;
  // Starting from the caller's values means that a getter which fails without writing keeps the
  // old coordinate instead of an undefined one.
  LONG x = point.x, y = point.y;
  event->get_clientX(&x);
  event->get_clientY(&y);
  point = POINT{x, y};
}

// TRUE only says that the event had a data object. The format may still be absent, in which case
// bytes keeps its former content, so callers should pass an empty vector and test it afterwards.
BOOL CDocHelper::GetSelectionHtmlFormat(std::vector<BYTE>& bytes) const {
  const UINT format = RegisterClipboardFormatW(u"HTML Format");
  CComPtr<IDataObject> data;
  QueryEventDataObject(&data);
  if (!data) return FALSE;
  // Index -1 asks for the whole content, and only global memory is accepted because the copy below
  // reads a memory handle.
  FORMATETC wanted{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&wanted, &medium))) return TRUE;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    // GlobalSize gives the size of the allocated block, which can be larger than what was asked
    // for, so bytes may end with extra bytes after the real data.
    const SIZE_T size = GlobalSize(medium.hGlobal);
    if (const void* block = GlobalLock(medium.hGlobal)) {
      bytes.resize(size);
      if (size) std::memcpy(bytes.data(), block, size);
      GlobalUnlock(medium.hGlobal);
    }
  }
  // This gives up the memory behind the handle, so the copy and the unlock have to come first.
  ReleaseStgMedium(&medium);
  return TRUE;
}

// The text comes from the DOM range's toString, so it carries no markup. The result is the
// caller's own string, empty when there is no range.
CString& CDocHelper::GetDesignSelectionText(CString& text) const {
  text.Empty();
  if (CComPtr<IHTMLDOMRange> range = DesignSelectionRange(*this)) {
    CComBSTR value;
    range->toString(&value);
    text = CString(static_cast<BSTR>(value));
  }
  return text;
}

// Goes through a text range rather than DesignSelectionRange, because htmlText belongs to
// IHTMLTxtRange and a DOM range has no such property.
CString& CDocHelper::GetDesignSelectionHtml(CString& html) const {
  html.Empty();
  CElementPtr body;
  GetBody(body);
  CComQIPtr<IHTMLBodyElement> bodyElement(body.m_element.p);
  CComPtr<IHTMLTxtRange> range;
  if (bodyElement) bodyElement->createTextRange(&range);
  if (!range) return html;
  // A fresh BODY text range spans the whole BODY. Collapsed first, it yields no page content if
  // the next call leaves it unmoved; otherwise the whole page would pass for the selection.
  range->collapse(VARIANT_TRUE);
  DesignSelectionToTxtRange(range);
  CComBSTR value;
  range->get_htmlText(&value);
  html = CString(static_cast<BSTR>(value));
  return html;
}

void CDocHelper::DeleteDesignSelectionContents() const {
  if (CComPtr<IHTMLDOMRange> range = DesignSelectionRange(*this)) range->deleteContents();
}

// Both forms of the selection are gathered before the drag starts, while the current event and the
// selection are still at hand. The runner then carries out the drag and reports the effect.
void CDocHelper::DragSelection(HWND view) const {
  DesignDragData data;
  // The engine's bytes go on only when there are some (see DesignDragData).
  GetSelectionHtmlFormat(data.htmlFormat);
  GetDesignSelectionText(data.text);
  data.source = view;
  IDesignDragRunner* runner = g_designDragRunner.Get();
  if (!runner) return;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = runner->RunDrag(data, &effect);
  // A cancelled drag also ends with a success code, so the exact result is compared. A copy keeps
  // the source. The selection is read anew here, so what goes is the selection as it stands after
  // the drop.
  if (result == DRAGDROP_S_DROP && effect == DROPEFFECT_MOVE) DeleteDesignSelectionContents();
}

// A null string is passed on as an empty one; without a design view the call has no effect.
void CDocHelper::InsertHtmlAtSelection(LPCWSTR html) const {
  if (IMainDesignView* view = GetHtmlView()) view->InsertHtml(html ? html : u"");
}

void CDocHelper::InsertHtmlAtDropCaret(LPCWSTR html) const {
  if (IMainDesignView* view = GetHtmlView()) view->InsertHtmlAtDragCaret(html ? html : u"");
}

void CDocHelper::InsertTextAtDropCaret(LPCWSTR text) const {
  if (IMainDesignView* view = GetHtmlView()) view->InsertTextAtDragCaret(text ? text : u"");
}

// The caret element is asked for after the insertion, so it reflects the new caret. Without a view
// caretElement is not even cleared, unlike in GetSelectionScopeElement.
void CDocHelper::InsertTextAtSelection(LPCWSTR text, CElementPtr& caretElement) const {
  IMainDesignView* view = GetHtmlView();
  if (!view) return;
  view->InsertText(text ? text : u"");
  view->GetCaretElementPtr(caretElement);
}

// Takes clipboard text in the HTML Format layout, cuts out its fragment and inserts only that, so
// the header never reaches the page.
void CDocHelper::InsertClipboardFragment(LPCWSTR cfHtml) const {
  CHtmlStr text(cfHtml ? cfHtml : u"");
  CString fragment;
  text.GetClipboardFragment(fragment);
  InsertHtmlAtDropCaret(fragment);
}

void CDocHelper::InsertClipboardFragmentAtSelection(LPCWSTR cfHtml) const {
  CHtmlStr text(cfHtml ? cfHtml : u"");
  CString fragment;
  text.GetClipboardFragment(fragment);
  InsertHtmlAtSelection(fragment);
}

// Only the first top-level item of the HTML counts: more elements after it are ignored, and
// leading text yields null. The new element belongs to this document but is not placed in its
// tree; the caller owns the reference.
void CDocHelper::CreateElementFromHtml(LPCWSTR html, IHTMLElement** element) const {
  if (!element) return;
  *element = nullptr;
  if (!m_document) return;
  CHtmlStr text(html ? html : u"");
  text.StripControlChars();
  CTagAnal2 anal;
  anal.AnalyzeText(text.GetText().GetString(), 0);
  if (anal.Root().ChildCount() == 0) return;
  CTagAnal::CFinder* first = anal.Root().ChildAt(0);
  // Text without a tag makes no element.
  if (!first || first->name.IsEmpty()) return;
  CComPtr<IHTMLElement> created;
  m_document->createElement(CComBSTR(first->name), &created);
  if (!created) return;
  created->put_innerHTML(CComBSTR(first->GetInnerText()));
  first->attrs.ApplyToElement(created);
  *element = created.Detach();
}

// The element is cleared first, so a caller without a document or view gets an empty one and not a
// leftover from an earlier call.
void CDocHelper::GetSelectionScopeElement(CElementPtr& element) const {
  element = static_cast<IHTMLElement*>(nullptr);
  if (!m_document) return;
  if (IMainDesignView* view = GetHtmlView()) view->GetCaretElementPtr(element);
}

void CDocHelper::GetDropCaretElement(CElementPtr& element) const {
  element = static_cast<IHTMLElement*>(nullptr);
  if (!m_document) return;
  if (IMainDesignView* view = GetHtmlView()) view->GetDragCaretElementPtr(element);
}

void CDocHelper::GetElementAtSelectionStart(CElementPtr& element) const {
  element = static_cast<IHTMLElement*>(nullptr);
  CMarkupPtr start, end;
  start.Create(m_document);
  end.Create(m_document);
  // GetSelectedRangeEnds moves both pointers to the selection's ends; only start is used
  // afterwards.
  if (start.IsEmpty() || end.IsEmpty() || GetSelectedRangeEnds(start, end) == 0) return;
  CString description;
  const MARKUP_CONTEXT_TYPE context = start.DescribeRight(description);
  CComPtr<IHTMLElement> found;
  // If an element begins right of the start, that element is the answer; otherwise it is the one
  // around the start. Just before an IMG the result is the IMG, while between two letters of a P
  // it is the P.
  if (context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_NoScope)
    start.GetElementRight(&found);
  else
    start->CurrentScope(&found);
  element = found.p;
}

BOOL CDocHelper::IsControlSelection() const {
  if (!m_document) return FALSE;
  CComPtr<IHTMLSelectionObject> selection;
  m_document->get_selection(&selection);
  if (!selection) return FALSE;
  CComBSTR type;
  if (FAILED(selection->get_type(&type))) return FALSE;
  // The comparison is case-sensitive; a text selection or an empty one gives FALSE.
  return CString(static_cast<BSTR>(type)) == u"Control" ? TRUE : FALSE;
}

void CDocHelper::EmptyEngineSelection() const {
  if (!m_document) return;
  CComPtr<IHTMLSelectionObject> selection;
  m_document->get_selection(&selection);
  if (selection) selection->empty();
}

void CDocHelper::DeleteDesignSelection(CElementPtr* element) const {
  if (element) *element = static_cast<IHTMLElement*>(nullptr);
  IMainDesignView* view = GetHtmlView();
  if (!view) return;
  view->DeleteSelection();
  // Asked only after the deletion, which may have removed the element that held the start before.
  if (element) view->GetSelectionStartElementPtr(*element);
}

void CDocHelper::InsertLineBreakAtSelection() const {
  if (!m_document) return;
  CMarkupPtr pointer;
  pointer.Create(m_document);
  CElementPtr body;
  GetBody(body);
  CComQIPtr<IHTMLBodyElement> bodyElement(body.m_element.p);
  CComPtr<IHTMLTxtRange> range;
  if (bodyElement) bodyElement->createTextRange(&range);
  // Both helpers are checked before anything is deleted, so a failure here does not cost the user
  // the selected content.
  if (pointer.IsEmpty() || !range) return;
  range->collapse(VARIANT_TRUE);
  // Without a design view there is no selection to replace: a break at the BODY's start
  // would be a change nobody asked for.
  if (!GetHtmlView()) return;
  DeleteDesignSelection();
  // The range is set after the deletion, so that it marks the place that is left, and the pointer
  // then takes its start from it.
  DesignSelectionToTxtRange(range);
  pointer.MoveToTxtRangeStart(range);
  pointer.InsertHtml(u"<BR>");
}

// Both pointers are optional: without an element the call is a plain hit test. The document is
// asked first, and the BODY is searched again only when the document names nothing more precise.
BOOL CDocHelper::ElementAtPoint(const POINT* point, CElementPtr* element) const {
  if (element) *element = static_cast<IHTMLElement*>(nullptr);
  if (!point) return FALSE;
  CComPtr<IHTMLElement> hit;
  ElementFromPoint(&hit, *point);
  if (!hit) return FALSE;
  CElementPtr found(hit.p);
  if (found.GetTagName().CompareNoCase(u"body") != 0) {
    if (element) *element = found;
    return TRUE;
  }
  CElementPtr below;
  found.ElementFromPoint(*point, below);
  // The BODY itself is never the answer.
  if (below.IsEmpty() || below.m_element.IsEqualObject(found.m_element)) return FALSE;
  if (element) *element = below;
  return TRUE;
}
