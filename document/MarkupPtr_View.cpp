// The pointer against DOM ranges, text ranges, comment markers and the design view that
// hosts its page.
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/positions/MarkupServices.h"
#include "platform/mfc/HtmlView.h"

namespace {

// Does nothing when the object is null or is not a DOM range, so the pointer keeps its old place
// and the caller is not told.
void MoveToRangeBoundary(CMarkupPtr& pointer, IUnknown* object, bool start) {
  CComQIPtr<IHTMLDOMRange> range(object);
  if (!range) return;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  if (start) {
    range->get_startContainer(&container);
    range->get_startOffset(&offset);
  } else {
    range->get_endContainer(&container);
    range->get_endOffset(&offset);
  }
  // Container and offset belong together: in a text node the offset counts characters, in an
  // element it counts child nodes, so both must come from the same end.
  pointer.MoveToDomBoundary(container, static_cast<int>(offset));
}

}  // namespace

void CMarkupPtr::MoveToDomRangeStart(IUnknown* range) { MoveToRangeBoundary(*this, range, true); }

void CMarkupPtr::MoveToDomRangeEnd(IUnknown* range) { MoveToRangeBoundary(*this, range, false); }

// Measures the plain text between the two pointers, in UTF-16 units and without tags, by laying a
// text range over them. A result of 0 can mean adjacent pointers, but also a missing pointer, body
// or service, or a range that could not be moved.
int CMarkupPtr::CountTextTo(IMarkupPointer* other) const {
  if (!m_pointer || !other) return 0;
  CDocHelper document;
  GetDocument(document);
  CElementPtr body;
  document.GetBody(body);
  // A body object without this interface, as in a frameset page, leaves the range null, and the
  // count ends as 0.
  CComQIPtr<IHTMLBodyElement> bodyElement(body.m_element.p);
  CComPtr<IHTMLTxtRange> range;
  // The range starts out over the whole body, but that extent does not matter: MoveRangeToPointers
  // resets both of its ends.
  if (bodyElement) bodyElement->createTextRange(&range);
  CComPtr<IMarkupServices> services;
  GetMarkupServices(services, m_pointer);
  if (!range || !services) return 0;
  // The text range runs forward whichever pointer comes first.
  BOOL left = TRUE;
  // The preset TRUE stands if this call fails, so the pointers are then taken in the order given.
  m_pointer->IsLeftOfOrEqualTo(other, &left);
  if (FAILED(left ? services->MoveRangeToPointers(m_pointer, other, range)
                  : services->MoveRangeToPointers(other, m_pointer, range)))
    return 0;
  CComBSTR text;
  range->get_text(&text);
  return static_cast<int>(text.Length());
}

IMainDesignView* CMarkupPtr::GetDesignViewIfHeld() const { return m_pointer ? GetMainDesignView() : nullptr; }

// Writes the rectangle only when pointer, page and view are all there; otherwise the caller's
// values stay, so it must be initialised beforehand.
void CMarkupPtr::GetViewClientRect(RECT& rect) const {
  if (!m_pointer) return;
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty() || !document.GetHtmlView()) return;
  SIZE size{0, 0};
  document.GetViewClientSize(size);
  rect = RECT{0, 0, size.cx, size.cy};
}

// Edges count as inside: in a client area of 800 by 600 the point (800, 600) passes and (801, 600)
// does not. Without a page or view the rectangle stays all zero.
BOOL CMarkupPtr::IsInViewClientArea() const {
  RECT client{0, 0, 0, 0};
  GetViewClientRect(client);
  LONG x = 0, y = 0;
  GetPixelPos(x, y, nullptr);
  return x >= client.left && x <= client.right && y >= client.top && y <= client.bottom ? TRUE : FALSE;
}

namespace {

// A COMMENT element carrying the id, in the pointer's page, at the pointer.
CComPtr<IHTMLElement> InsertCommentMarker(const CMarkupPtr& pointer, LPCWSTR id) {
  CDocHelper document;
  pointer.GetDocument(document);
  CComPtr<IHTMLElement> marker;
  if (document.IsEmpty()) return marker;
  document->createElement(CComBSTR(u"comment"), &marker);
  if (!marker) return marker;
  // The id is set before the insertion, so the marker is never in the page without it. A null id
  // becomes an empty one.
  marker->put_id(CComBSTR(id ? id : u""));
  pointer.InsertElementAt(marker);
  return marker;
}

}  // namespace

// Steps over the new marker to just after its end, so that the marker lies left of the pointer
// wherever the insertion left it. Without a marker the pointer stays put.
void CMarkupPtr::InsertMarkerLeft(LPCWSTR id) {
  if (!m_pointer) return;
  if (CComPtr<IHTMLElement> marker = InsertCommentMarker(*this, id))
    m_pointer->MoveAdjacentToElement(marker, ELEM_ADJ_AfterEnd);
}

// Mirror of InsertMarkerLeft: the pointer goes just before the marker's start, which leaves the
// marker on its right.
void CMarkupPtr::InsertMarkerRight(LPCWSTR id) {
  if (!m_pointer) return;
  if (CComPtr<IHTMLElement> marker = InsertCommentMarker(*this, id))
    m_pointer->MoveAdjacentToElement(marker, ELEM_ADJ_BeforeBegin);
}

BOOL GetViewCaret(CComPtr<IHTMLCaret>& caret, IMainDesignView* view) {
  if (!view) return FALSE;
  CComPtr<IHTMLDocument2> document;
  view->GetShownDocument(&document);
  return document ? GetDocumentCaret(caret, document) : FALSE;
}

// ---- The page of an HTML view --------------------------------------------------------------------

namespace {

// The view's page in a document helper; empty without a view or a page.
void AttachViewDocument(CDocHelper& helper, CHtmlView* view) {
  if (view) helper.Attach(view->GetHtmlDocument());
}

}  // namespace

int GetMarkupServicesOfView(CComPtr<IMarkupServices>& services, CHtmlView* view) {
  CDocHelper document;
  AttachViewDocument(document, view);
  if (document.IsEmpty()) return 1;
  // Dropped first, so that services of an earlier page cannot be used by mistake if the next call
  // fails.
  services.Release();
  return GetMarkupServicesOf(services, document);
}

int GetMarkupContainerOfView(CComPtr<IMarkupContainer>& container, CHtmlView* view) {
  CDocHelper document;
  AttachViewDocument(document, view);
  if (document.IsEmpty()) return 1;
  return GetMarkupContainerOf(container, document);
}

int CMarkupPtr::CreateForView(CHtmlView* view) {
  CDocHelper document;
  AttachViewDocument(document, view);
  if (document.IsEmpty()) return 1;
  return Create(document);
}

// Does the steps by itself instead of going through Create. Zero means success, 1 means a missing
// page or interface, and a COM failure comes back as its negative HRESULT, so callers must test
// for nonzero and not just for a negative value.
int CMarkupPtr::CreateForViewDirect(CHtmlView* view) {
  CComPtr<IMarkupServices> services;
  if (const int failed = GetMarkupServicesOfView(services, view)) return failed;
  CComPtr<IMarkupContainer> container;
  if (const int failed = GetMarkupContainerOfView(container, view)) return failed;
  if (!services || !container) return 1;
  // A pointer already held is reused and only moved; a new one is made just for an empty wrapper.
  // That also means the raw write into m_pointer.p below overwrites no reference.
  if (!m_pointer) {
    CComPtr<IMarkupPointer> created;
    const HRESULT hr = services->CreateMarkupPointer(&created);
    if (FAILED(hr)) return hr;
    if (!created) return E_FAIL;
    const HRESULT asked = created->QueryInterface(IID_IMarkupPointer2, reinterpret_cast<void**>(&m_pointer.p));
    if (FAILED(asked)) return asked;
  }
  // TRUE asks for the start of the container, so the pointer begins before the page's content.
  return m_pointer->MoveToContainer(container, TRUE);
}

int CMarkupPtr::MoveToSelectionEndInView(CHtmlView* view) {
  CDocHelper document;
  AttachViewDocument(document, view);
  if (document.IsEmpty()) return 1;
  return MoveToSelectionEnd(document);
}
