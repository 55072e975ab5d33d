/*
 * Puts an IHTMLCaret face on the CaretBlink that the page's PaintState owns. A caret object holds
 * only a reference to its document, so two of them on one page report the same place and
 * visibility. Moves turn a display pointer into a boundary and pass it to the blink. Queries ask
 * the blink for its CaretPlace, which the layout converts to client coordinates.
 */
#include "platform/engine/paint/Caret.h"

#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/positions/MarkupPointer.h"

namespace engine {

namespace {

class Caret final : public CRefCounted, public IHTMLCaret {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit Caret(Document* doc) : m_doc(doc) {}

  HRESULT MoveCaretToPointer(IDisplayPointer* pointer, BOOL scrollIntoView, CARET_DIRECTION direction) override {
    return MoveCaretToPointerEx(pointer, blink().visible(), scrollIntoView, direction);
  }
  HRESULT MoveCaretToPointerEx(IDisplayPointer* pointer, BOOL visible, BOOL scrollIntoView, CARET_DIRECTION) override {
    // The display pointer's place, read through a markup pointer of this page.
    CComPtr<MarkupPointer> at = MarkupPointer::Create(m_doc);
    // A pointer that stands nowhere or belongs to another page is refused before the blink is
    // touched, so a failed move leaves the caret as it was.
    if (!pointer || FAILED(pointer->PositionMarkupPointer(at)) || !at->positioned() || at->document() != m_doc)
      return E_INVALIDARG;
    // Moved before it is shown: a hidden caret then first lights up at the new place, and nothing
    // is painted at the old one.
    blink().moveTo(at->position());
    blink().setVisible(visible != FALSE);
    if (scrollIntoView) this->scrollIntoView();
    return S_OK;
  }
  HRESULT Show(BOOL scroll) override {
    blink().setVisible(true);
    if (scroll) scrollIntoView();
    return S_OK;
  }
  HRESULT Hide() override {
    blink().setVisible(false);
    return S_OK;
  }
  HRESULT IsVisible(BOOL* visible) override {
    if (!visible) return E_POINTER;
    *visible = blink().visible() ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT GetLocation(POINT* point, BOOL) override {
    if (!point) return E_POINTER;
    CaretPlace place;
    // Fails while the caret stands nowhere laid out, even if it is set visible.
    if (!blink().place(place)) return E_FAIL;
    *point = m_doc->layout().clientPositionOfPlace(place);
    return S_OK;
  }
  HRESULT GetHeight(LONG* height) override {
    if (!height) return E_POINTER;
    CaretPlace place;
    if (!blink().place(place)) return E_FAIL;
    *height = place.height;
    return S_OK;
  }

 private:
  CaretBlink& blink() { return PaintStateOf(m_doc).caret; }
  // Scrolls by the least amount that brings the caret into the viewport, and not at all when it is
  // already there. With a viewport 600 high, a caret 20 high at y 590 ends at 610, so the page
  // scrolls down by 10. The + 1 further down allows for the caret's width of one pixel: at x 800
  // in a viewport 800 wide it scrolls by 1.
  void scrollIntoView() {
    CaretPlace place;
    if (!blink().place(place)) return;
    LayoutView& view = m_doc->layout();
    POINT at = view.clientPositionOfPlace(place);
    SIZE vp = view.viewportSize();
    POINT scroll = view.documentScroll();
    int x = scroll.x, y = scroll.y;
    if (at.y < 0) y += at.y;
    else if (at.y + place.height > vp.cy) y += at.y + place.height - vp.cy;
    if (at.x < 0) x += at.x;
    else if (at.x >= vp.cx) x += at.x - vp.cx + 1;
    view.scrollDocumentTo(x, y);
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IHTMLCaret) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLCaret*>(this);
    AddRef();
    return S_OK;
  }
  CComPtr<Document> m_doc;
};

}  // namespace

HRESULT HandOutCaret(Document* document, IHTMLCaret** caret) {
  if (!caret) return E_POINTER;
  *caret = new Caret(document);
  (*caret)->AddRef();
  return S_OK;
}

}  // namespace engine
