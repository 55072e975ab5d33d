/*
 * Wraps one engine text range and translates between it, markup pointers and the design view's DOM
 * range. A range is created collapsed at the start of BODY and then placed by the markup services
 * between two pointers. Reading goes the other way: pointers are set at the range's ends, and
 * positions, spans and enclosing elements are worked out from those. Most methods need a held
 * range first; MoveToPointers makes one itself when the wrapper is empty.
 */
#include "design/TxtRange.h"

#include <algorithm>
#include <vector>

#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "design/DRange.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/mfc/HtmlView.h"
#include "text/StrArray.h"

namespace {

// Markup pointers at the range's two ends, made in the document; false when either is missing.
bool PointersAtEnds(IHTMLTxtRange* range, IHTMLDocument2* document, CMarkupPtr& start, CMarkupPtr& end) {
  if (!range || !document) return false;
  start.Create(document);
  end.Create(document);
  if (start.IsEmpty() || end.IsEmpty()) return false;
  start.MoveToTxtRangeStart(range);
  end.MoveToTxtRangeEnd(range);
  return true;
}

CComPtr<IHTMLDocument2> OwningDocument(IMarkupPointer* pointer) {
  CComPtr<IHTMLDocument2> document;
  if (pointer) pointer->OwningDoc(&document);
  return document;
}

// The identities of the pointer's scope element and of all its ancestors, innermost first.
std::vector<CComPtr<IUnknown>> ScopePath(const CMarkupPtr& pointer) {
  // Goes up by parent until there is none, so the outermost element is the last entry;
  // GetHtmlAndContext counts from that end.
  std::vector<CComPtr<IUnknown>> path;
  CComPtr<IHTMLElement> element;
  pointer->CurrentScope(&element);
  while (element) {
    CComPtr<IUnknown> identity;
    // COM guarantees a stable pointer per object only for IUnknown, so two paths can be compared
    // by address only through this identity.
    element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
    path.push_back(identity);
    CComPtr<IHTMLElement> parent;
    element->get_parentElement(&parent);
    element = parent;
  }
  return path;
}

}  // namespace

void CTxtRange::Attach(IHTMLTxtRange* other) { range = other; }

// Every failure after the release leaves the wrapper empty; the new range is stored only once the
// engine has delivered it. The result is that of the collapse, 0 on success.
int CTxtRange::CreateForDocument(IHTMLDocument2* document) {
  range.Release();
  if (!document) return 1;
  CDocHelper helper;
  document->AddRef();  // the helper takes a reference over; the caller keeps its own
  helper.Attach(document);
  CElementPtr body;
  if (FAILED(helper.GetBody(body)) || body.IsEmpty()) return 1;
  CComQIPtr<IHTMLBodyElement> bodyElement(body.m_element.p);
  if (!bodyElement) return 1;
  CComPtr<IHTMLTxtRange> created;
  if (FAILED(bodyElement->createTextRange(&created)) || !created) return 1;
  range = created;
  return range->collapse(VARIANT_TRUE);
}

int CTxtRange::CreateForPointer(IMarkupPointer* pointer) {
  CComPtr<IHTMLDocument2> document = OwningDocument(pointer);
  if (!document) return 1;
  return CreateForDocument(document);
}

int CTxtRange::CreateForView(CHtmlView* view) {
  if (!view) return 1;
  CComPtr<IDispatch> dispatch;
  // GetHtmlDocument hands over a reference, so Attach takes it without adding another.
  dispatch.Attach(view->GetHtmlDocument());
  CComQIPtr<IHTMLDocument2> document(dispatch.p);
  CreateForDocument(document);
  return 0;
}

int CTxtRange::CreateForElement(IHTMLElement* element) {
  if (!element) return 1;
  CComPtr<IDispatch> dispatch;
  element->get_document(&dispatch);
  CComQIPtr<IHTMLDocument2> document(dispatch.p);
  // The result is dropped: 0 says only that an element was given. Callers that need the range
  // check IsEmpty, since a failed creation has also let go of the range held before.
  CreateForDocument(document);
  return 0;
}

int CTxtRange::MoveToPointers(IMarkupPointer* start, IMarkupPointer* end) {
  if (!start || !end) return 1;
  // The result is not needed here, because the check on the range below catches a failed creation.
  if (!range) CreateForPointer(start);
  CComPtr<IMarkupServices> services;
  CMarkupPtr::GetMarkupServices(services, start);
  // Without a range the services would have nothing to move.
  if (!services || !range) return 1;
  return services->MoveRangeToPointers(start, end, range);
}

// Both ends go to the same position. Unlike MoveToPointers this makes no range on an empty wrapper
// but answers 1.
int CTxtRange::CollapseToPointer(IMarkupPointer* pointer) {
  CComPtr<IMarkupServices> services;
  CMarkupPtr::GetMarkupServices(services, pointer);
  if (!services || !range) return 1;
  return services->MoveRangeToPointers(pointer, pointer, range);
}

// After the first check the answer is 0 even when there is no view or no pointers could be made,
// so 0 does not prove that the range moved.
int CTxtRange::MoveToDesignSelection(IHTMLDocument2* document) {
  if (!range || !document) return 1;
  IMainDesignView* view = g_mainDesignView.Get();
  if (!view) return 0;
  // The view's own selection as a DOM range of this document, then its ends as markup pointers.
  DRange selection;
  selection.CreateForDocument(document);
  if (selection.IsEmpty()) return 0;
  view->CopySelectionTo(selection);
  CMarkupPtr start, end;
  start.Create(document);
  end.Create(document);
  if (start.IsEmpty() || end.IsEmpty()) return 0;
  selection.ToMarkupPointers(start, end);
  MoveToPointers(start, end);
  return 0;
}

int CTxtRange::MoveToElementContent(IHTMLElement* element) {
  if (!element) return 1;
  CMarkupPtr start, end;
  start.CreateForElement(element);
  end.CreateForElement(element);
  if (start.IsEmpty() || end.IsEmpty()) return 1;
  // For <p>abc</p> the ends land just inside the tags, around "abc", so replacing the range's text
  // keeps the paragraph itself.
  start->MoveAdjacentToElement(element, ELEM_ADJ_AfterBegin);
  end->MoveAdjacentToElement(element, ELEM_ADJ_BeforeEnd);
  return MoveToPointers(start, end);
}

// The engine collapses the range before moving it, and a negative count goes backward. The 1 for
// an empty wrapper passes SUCCEEDED, so compare the result with 0; the distance really moved is
// not reported.
HRESULT CTxtRange::MoveByCharacters(LONG count) {
  if (!range) return 1;
  LONG moved = 0;
  return range->move(CComBSTR(u"character"), count, &moved);
}

void CTxtRange::ExtendToText() {
  if (!range) return;
  const CComBSTR unit(u"character");
  for (;;) {
    CString text;
    GetText(text);
    if (!text.IsEmpty()) return;
    LONG moved = 0;
    // At the end of the page the engine moves by 0 characters; without this test an empty tail
    // would loop forever.
    if (FAILED(range->moveEnd(unit, 1, &moved)) || moved == 0) return;
  }
}

void CTxtRange::GetText(CString& text) const {
  text.Empty();
  if (!range) return;
  CComBSTR received;
  try {
    range->get_text(&received);
  } catch (...) {
    // The engine's failure leaves what was received so far.
  }
  if (received.m_str) text = CString(received.m_str);
}

int CTxtRange::IsNotCollapsed() const {
  if (!range) return 0;
  LONG result = 0;
  // The range's start is compared with its own end: equal gives 0, a start before the end gives
  // -1. A failed call leaves 0 and so reads as collapsed.
  range->compareEndPoints(CComBSTR(u"StartToEnd"), range, &result);
  return result != 0 ? 1 : 0;
}

int CTxtRange::ContainsPointer(IUnknown* pointer) const {
  if (!range || !pointer) return 0;
  CMarkupPtr given;
  if (!given.AttachQI(pointer)) return 0;
  CMarkupPtr start, end;
  start.CreateInSameDocument(given);
  end.CreateInSameDocument(given);
  if (start.IsEmpty() || end.IsEmpty()) return 0;
  start.MoveToTxtRangeStart(range);
  end.MoveToTxtRangeEnd(range);
  // Both start as FALSE, so a failed comparison counts as outside. A pointer exactly on either end
  // counts as inside.
  BOOL startBefore = FALSE, endAfter = FALSE;
  start->IsLeftOfOrEqualTo(given, &startBefore);
  end->IsRightOfOrEqualTo(given, &endAfter);
  return startBefore && endAfter ? 1 : 0;
}

int CTxtRange::GetSpanText(IHTMLDocument2* document, CString* text) const {
  if (text) text->Empty();
  CMarkupPtr start, end;
  if (!PointersAtEnds(range, document, start, end)) return 0;
  // TRUE beforehand makes a failed comparison read as no span. Ends that differ only by a tag
  // between them still answer 1, with empty text.
  BOOL equal = TRUE;
  start->IsEqualTo(end, &equal);
  if (equal) return 0;
  if (text) {
    // A separate range, so that this one stays where it is.
    CTxtRange span;
    span.CreateForDocument(document);
    span.MoveToPointers(start, end);
    span.GetText(*text);
  }
  return 1;
}

// The path b, p, body, html gives "</b></p>"; the loop stops at body, so html is not reached.
CString CTxtRange::MakeEndTags(const CStrArray& path) {
  CString tags;
  for (INT_PTR i = 0; i < path.GetSize(); ++i) {
    const CString& name = path[i];
    if (name.CompareNoCase(u"body") == 0) break;
    tags += u"</";
    tags += name;
    tags += u">";
  }
  return tags;
}

void CTxtRange::GetHtmlAndContext(IHTMLDocument2* document, CString& html, CString& startTags,
                                  CString& endTags) const {
  html.Empty();
  startTags.Empty();
  endTags.Empty();
  CMarkupPtr start, end;
  if (!PointersAtEnds(range, document, start, end)) return;
  CComBSTR text;
  range->get_htmlText(&text);
  if (text.m_str) html = CString(text.m_str);
  // The enclosing elements are compared as elements, not by tag name: ends in two sibling
  // paragraphs share the paths' names "p", yet no paragraph encloses both.
  const std::vector<CComPtr<IUnknown>> startPath = ScopePath(start), endPath = ScopePath(end);
  CStrArray common;  // innermost first
  const size_t n = std::min(startPath.size(), endPath.size());
  // Walks from the outermost element inward and stops at the first difference. With html, body, p,
  // b at the start and html, body, p, i at the end, three levels match: startTags becomes "<p>"
  // and endTags "</p>".
  for (size_t k = 1; k <= n && startPath[startPath.size() - k].p == endPath[endPath.size() - k].p; ++k) {
    CComQIPtr<IHTMLElement> element(startPath[startPath.size() - k].p);
    const CElementPtr enclosing(element.p);
    const CString name = enclosing.GetTagName();
    // Inserting in front turns the outside-in walk into the innermost-first order that MakeEndTags
    // expects. BODY and HTML go in too, before the skip below, because BODY is where MakeEndTags
    // stops.
    common.InsertAt(0, name);
    if (name.CompareNoCase(u"body") == 0 || name.CompareNoCase(u"html") == 0) continue;
    // The element's own start tag, attributes and all, so that a paste elsewhere keeps the
    // classes and styles the copied text stood in.
    CComBSTR outer;
    if (element) element->get_outerHTML(&outer);
    const CString outerHtml(outer);
    const int close = FindStartTagEnd(outerHtml);
    // Only the start tag is cut out of the outer HTML, up to and including its closing bracket;
    // when none is found, a bare tag is built from the name.
    startTags += close > 0 ? outerHtml.Left(close + 1) : u"<" + name + u">";
  }
  endTags = MakeEndTags(common);
}

int CTxtRange::FindText(LPCWSTR text) {
  if (!range || !text) return 0;
  VARIANT_BOOL found = VARIANT_FALSE;
  // On a hit the engine moves this range onto the match; the positive count searches forward.
  range->findText(CComBSTR(text), 100000, 0, &found);
  return found ? 1 : 0;
}

int CTxtRange::IsEqual(IHTMLTxtRange* other) const {
  if (!range || !other) return 0;
  VARIANT_BOOL equal = VARIANT_FALSE;
  range->isEqual(other, &equal);
  return equal ? 1 : 0;
}

void CTxtRange::SelectInDesignView(IHTMLDocument2* document) const {
  if (!range || !document) return;
  IMainDesignView* view = g_mainDesignView.Get();
  CMarkupPtr start, end;
  if (!view || !PointersAtEnds(range, document, start, end)) return;
  DRange selection;
  selection.CreateForDocument(document);
  selection.FromMarkupPointers(start, end);
  // The 1 is the notify argument, which has the selection sync told.
  if (!selection.IsEmpty()) view->SetSelectionRange(selection, 1);
}

void CTxtRange::ClearText() {
  if (!range) return;
  // The parent is fetched while the range still spans its text, before the deletion can change
  // what the range encloses.
  CComPtr<IHTMLElement> parent;
  range->parentElement(&parent);
  range->put_text(CComBSTR(u""));
  if (parent) CElementPtr(parent.p).Normalize();
}
