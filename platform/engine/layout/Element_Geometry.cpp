// The geometry members of elements and the document, answered by the layout.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

namespace {

// A snapshot: it keeps its own copy of the numbers, so a later layout does not change a rectangle
// a caller already holds.
class HtmlRect final : public CRefCounted, public IHTMLRect {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  explicit HtmlRect(const RECT& r) : m_rect(r) {}
  HRESULT get_left(LONG* p) override { return Put(p, m_rect.left); }
  HRESULT get_top(LONG* p) override { return Put(p, m_rect.top); }
  HRESULT get_right(LONG* p) override { return Put(p, m_rect.right); }
  HRESULT get_bottom(LONG* p) override { return Put(p, m_rect.bottom); }

 private:
  static HRESULT Put(LONG* p, LONG v) {
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
  }
  // The three interfaces share one pointer, so comparing them for identity works. The cast is
  // needed because the class has two bases and the caller expects the interface's own address.
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLRect) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLRect*>(this);
    AddRef();
    return S_OK;
  }
  RECT m_rect;
};

// Holds the rectangles as they were when asked for; its length and contents stay fixed however the
// page changes.
class HtmlRectCollection final : public CRefCounted, public IHTMLRectCollection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  explicit HtmlRectCollection(std::vector<RECT> rects) : m_rects(std::move(rects)) {}
  HRESULT get_length(LONG* p) override {
    if (!p) return E_POINTER;
    *p = static_cast<LONG>(m_rects.size());
    return S_OK;
  }
  HRESULT item(VARIANT* index, VARIANT* result) override {
    if (!index || !result) return E_POINTER;
    // Leaves an empty variant behind when the index is refused below. What the variant held before
    // is not released.
    VariantInit(result);
    CComVariant i;
    // Converts whatever the caller passed, so the string "1" picks the second rectangle as the
    // number 1 does.
    if (FAILED(VariantChangeType(&i, index, 0, VT_I4))) return E_INVALIDARG;
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (i.lVal < 0 || static_cast<size_t>(i.lVal) >= m_rects.size()) return E_INVALIDARG;
    result->vt = VT_DISPATCH;
    // Each call makes a new object, so asking twice for the same index gives two distinct
    // rectangles with equal numbers. The caller owns the reference in the variant and gives it up
    // with VariantClear.
    result->pdispVal = new HtmlRect(m_rects[i.lVal]);
    result->pdispVal->AddRef();
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLRectCollection) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLRectCollection*>(this);
    AddRef();
    return S_OK;
  }
  std::vector<RECT> m_rects;
};

// The layout an element of a page answers from; null for an element outside a page.
LayoutView* LayoutFor(Element* e) {
  // An element that has a document but is not in its tree gets null too, as does a comment. The
  // getters below turn null into zeros, an empty list or no parent, and still return S_OK.
  Document* doc = e->ownerDocument();
  if (!doc || !doc->contains(e) || e->isComment()) return nullptr;
  return &doc->layout();
}

// The callers work out `v` first, so the layout has already been asked by the time a null `p` is
// refused.
HRESULT Put(LONG* p, LONG v) {
  if (!p) return E_POINTER;
  *p = v;
  return S_OK;
}

// The client rectangles of an element: its boxes', or for a shape, text or group
// inside an inline picture (which has no box of its own) its bounding box on the page.
std::vector<RECT> ClientRectsOf(Element* e) {
  LayoutView* v = LayoutFor(e);
  return v ? v->clientRects(e) : std::vector<RECT>();
}

}  // namespace

HRESULT Element::get_offsetLeft(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->offsetRect(this).left : 0);
}
HRESULT Element::get_offsetTop(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->offsetRect(this).top : 0);
}
HRESULT Element::get_offsetWidth(LONG* p) {
  LayoutView* v = LayoutFor(this);
  // offsetRect gives edges, so the size is a difference; the zero rectangle makes it 0 for an
  // element without a layout.
  RECT r = v ? v->offsetRect(this) : RECT{0, 0, 0, 0};
  return Put(p, r.right - r.left);
}
HRESULT Element::get_offsetHeight(LONG* p) {
  LayoutView* v = LayoutFor(this);
  RECT r = v ? v->offsetRect(this) : RECT{0, 0, 0, 0};
  return Put(p, r.bottom - r.top);
}
HRESULT Element::get_offsetParent(IHTMLElement** p) {
  // Checked and cleared before the layout is asked, so the caller never reads a stale pointer.
  if (!p) return E_POINTER;
  *p = nullptr;
  LayoutView* v = LayoutFor(this);
  return HandOutElement(v ? v->offsetParent(this) : nullptr, p);
}
HRESULT Element::get_clientLeft(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->clientBox(this).left : 0);
}
HRESULT Element::get_clientTop(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->clientBox(this).top : 0);
}
HRESULT Element::get_clientWidth(LONG* p) {
  LayoutView* v = LayoutFor(this);
  // Unlike offsetRect, clientBox carries the width in `right` and the height in `bottom`, so
  // nothing is subtracted here; `left` and `top` are answers of their own.
  return Put(p, v ? v->clientBox(this).right : 0);
}
HRESULT Element::get_clientHeight(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->clientBox(this).bottom : 0);
}
HRESULT Element::get_scrollLeft(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->scrollPosition(this).x : 0);
}
HRESULT Element::put_scrollLeft(LONG x) {
  // The two flags say which coordinate is meant: here x is, and the 0 for y is only a filler.
  // put_scrollTop passes the mirror image. Without a layout the call does nothing and still
  // succeeds.
  if (LayoutView* v = LayoutFor(this)) v->setScrollPosition(this, x, 0, true, false);
  return S_OK;
}
HRESULT Element::get_scrollTop(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->scrollPosition(this).y : 0);
}
HRESULT Element::put_scrollTop(LONG y) {
  if (LayoutView* v = LayoutFor(this)) v->setScrollPosition(this, 0, y, false, true);
  return S_OK;
}
HRESULT Element::get_scrollWidth(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->scrollSize(this).cx : 0);
}
HRESULT Element::get_scrollHeight(LONG* p) {
  LayoutView* v = LayoutFor(this);
  return Put(p, v ? v->scrollSize(this).cy : 0);
}
HRESULT Element::getBoundingClientRect(IHTMLRect** p) {
  if (!p) return E_POINTER;
  std::vector<RECT> rects = ClientRectsOf(this);
  // The union starts from the first rectangle, not from zeros, which would pull it to the origin.
  // {10,20,50,40} and {5,40,30,60} give {5,20,50,60}; from zeros, left and top would both be 0.
  // Zeros are the answer only when there are no rectangles.
  RECT r = rects.empty() ? RECT{0, 0, 0, 0} : rects[0];
  for (const RECT& q : rects) {
    r.left = std::min(r.left, q.left), r.top = std::min(r.top, q.top);
    r.right = std::max(r.right, q.right), r.bottom = std::max(r.bottom, q.bottom);
  }
  *p = new HtmlRect(r);
  (*p)->AddRef();
  return S_OK;
}
HRESULT Element::getClientRects(IHTMLRectCollection** p) {
  // An element without rectangles yields a collection of length 0, not a null pointer.
  if (!p) return E_POINTER;
  *p = new HtmlRectCollection(ClientRectsOf(this));
  (*p)->AddRef();
  return S_OK;
}

HRESULT Document::elementFromPoint(LONG x, LONG y, IHTMLElement** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  // The point goes to the layout unchanged, and the document asks its own layout directly, with no
  // need of LayoutFor's checks on an element.
  return HandOutElement(layout().elementFromPoint(x, y), p);
}

}  // namespace engine
