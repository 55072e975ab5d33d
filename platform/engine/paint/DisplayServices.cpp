// Display services: display pointers (places as shown, on lines), their lines, the
// engine's caret and the computed style at a markup pointer.
#include "platform/engine/paint/DisplayServices.h"

#include "platform/engine/style/CurrentStyle.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/paint/Caret.h"
#include "platform/engine/paint/HighlightSegments.h"

// The IIDs differ only in their first field: 4 gives 0x51a70204. The numbers must stay distinct,
// and clear of the 0xff that DisplayPointer takes for its private IID.
#define QV_LAYOUT_IID(name, n) const IID IID_##name = {0x51a70200 + (n), 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}}
QV_LAYOUT_IID(IHTMLRect, 1);
QV_LAYOUT_IID(IHTMLRectCollection, 2);
QV_LAYOUT_IID(IDisplayServices, 3);
QV_LAYOUT_IID(IDisplayPointer, 4);
QV_LAYOUT_IID(ILineInfo, 5);
QV_LAYOUT_IID(IHTMLCaret, 6);

namespace engine {

namespace {

// A snapshot of one line's measures, taken when GetLineInfo runs. It keeps no link to the layout,
// so later edits or scrolling do not change its answers.
class LineInfo final : public CRefCounted, public ILineInfo {
 public:
  QV_IUNKNOWN_MEMBERS
  LineInfo(LONG x, LONG baseline, LONG descent, LONG height) : m_x(x), m_baseline(baseline), m_descent(descent), m_height(height) {}
  HRESULT get_x(LONG* p) override { return Put(p, m_x); }
  HRESULT get_baseLine(LONG* p) override { return Put(p, m_baseline); }
  HRESULT get_textDescent(LONG* p) override { return Put(p, m_descent); }
  HRESULT get_textHeight(LONG* p) override { return Put(p, m_height); }
  HRESULT get_lineDirection(LONG* p) override { return Put(p, 1); }

 private:
  static HRESULT Put(LONG* p, LONG v) {
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_ILineInfo) return E_NOINTERFACE;
    *ppv = static_cast<ILineInfo*>(this);
    AddRef();
    return S_OK;
  }
  LONG m_x, m_baseline, m_descent, m_height;
};

}  // namespace

// A place in the page, kept as a markup pointer and not as a line or coordinates. Whatever
// concerns lines is asked of the layout on each call, so the answers follow the layout as it
// stands then.
class DisplayPointer final : public CRefCounted, public IDisplayPointer {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit DisplayPointer(Document* doc) : m_doc(doc), m_pointer(MarkupPointer::Create(doc)) {}

  // Recognises this class behind an interface pointer by asking for an IID that only it answers;
  // another implementation gives null. The reference gained by the query is dropped at once, so
  // the result is borrowed and lives only as long as the caller's own pointer.
  static DisplayPointer* From(IDisplayPointer* p) {
    if (!p) return nullptr;
    DisplayPointer* ours = nullptr;
    if (FAILED(p->QueryInterface(IID_DisplayPointerImpl(), reinterpret_cast<void**>(&ours)))) return nullptr;
    ours->Release();
    return ours;
  }
  static const IID& IID_DisplayPointerImpl() {
    static const IID iid = {0x51a702ff, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};
    return iid;
  }

  MarkupPointer* pointer() { return m_pointer; }
  // False when the pointer is unpositioned or when its position is not laid out; callers need both
  // for a line.
  bool placeOf(CaretPlace& out) {
    if (!m_pointer->positioned()) return false;
    return m_doc->layout().placeOf(m_pointer->position(), out);
  }

  // The pointer moves only after all the checks have passed, so a failure leaves it where it was.
  // Both coordinate systems are taken as client coordinates, and the element argument plays no
  // part.
  HRESULT MoveToPoint(POINT point, COORD_SYSTEM system, IHTMLElement*, DWORD options, DWORD* results) override {
    if (results) *results = 0;
    if (system != COORD_SYSTEM_GLOBAL && system != COORD_SYSTEM_CLIENT) return E_INVALIDARG;
    Boundary b;
    CaretPlace place;
    LayoutView& view = m_doc->layout();
    if (!view.positionFromPoint(point.x, point.y, b, &place)) return E_FAIL;
    // Without after-end-of-line a point beyond the line's end is no hit.
    POINT at = view.clientPositionOfPlace(place);
    // The point must lie beyond the found place, and that place must be the line's end. If the
    // last fragment starts at 40 and is 60 wide, the line ends at 100: a point far to the right
    // that resolves to place.x 100 fails, while one that resolves to 70 is still a hit.
    if (!(options & HT_OPT_AllowAfterEOL) && point.x > at.x + 1 && place.line >= 0) {
      const LineBox& line = place.block->lines()[place.line];
      int lineRight = line.fragments.empty() ? 0 : line.fragments.back().x + line.fragments.back().width;
      if (place.x >= lineRight) return E_FAIL;
    }
    m_pointer->boundary().set(b);
    // A point above or below the line still moves the pointer, but results then stays 0.
    if (results && point.y >= at.y && point.y < at.y + place.height) *results = HT_RESULTS_Glyph;
    return S_OK;
  }

  // Supports only the steps to the previous and the next line. The place is looked up first, so an
  // unplaced pointer answers E_FAIL whatever the unit.
  HRESULT MoveUnit(DISPLAY_MOVEUNIT unit, LONG x) override {
    CaretPlace place;
    if (!placeOf(place)) return E_FAIL;
    LayoutView& view = m_doc->layout();
    if (unit == DISPLAY_MOVEUNIT_PreviousLine || unit == DISPLAY_MOVEUNIT_NextLine) {
      // x is measured as the line information measures it: from the flow box's padding
      // edge, unscrolled. Turn it into the client coordinate the layout works in.
      LONG clientX = x;
      // The caret's client x and its x from the padding edge name the same spot, so their
      // difference converts one measure to the other. With the caret at client x 130, place.x 30
      // and a left border of 2, its own x is 28; a wanted x of 50 becomes 130 + 50 - 28 = 152. A
      // negative x goes to the layout unchanged.
      if (x >= 0) clientX = view.clientPositionOfPlace(place).x + x - (place.x - place.block->border().left);
      Boundary b;
      if (!view.positionOnAdjacentLine(place, unit == DISPLAY_MOVEUNIT_NextLine, clientX, b, nullptr)) return E_FAIL;
      m_pointer->boundary().set(b);
      return S_OK;
    }
    return E_NOTIMPL;
  }

  HRESULT PositionMarkupPointer(IMarkupPointer* target) override {
    MarkupPointer* t = MarkupPointer::FromUnknown(target);
    if (!t) return E_INVALIDARG;
    // An unpositioned display pointer leaves the target where it was.
    if (!m_pointer->positioned()) return E_UNEXPECTED;
    t->boundary().set(m_pointer->position());
    return S_OK;
  }

  HRESULT MoveToMarkupPointer(IMarkupPointer* source, IDisplayPointer*) override {
    MarkupPointer* s = MarkupPointer::FromUnknown(source);
    if (!s || !s->positioned()) return E_INVALIDARG;
    // The pointer stays within its own page, since placeOf looks the position up in the layout of
    // m_doc.
    if (s->document() != m_doc) return E_INVALIDARG;
    m_pointer->boundary().set(s->position());
    return S_OK;
  }

  HRESULT MoveToPointer(IDisplayPointer* other) override {
    DisplayPointer* o = From(other);
    if (!o || !o->m_pointer->positioned() || o->m_doc != m_doc) return E_INVALIDARG;
    m_pointer->boundary().set(o->m_pointer->position());
    return S_OK;
  }

  HRESULT IsPositioned(BOOL* positioned) override {
    if (!positioned) return E_POINTER;
    *positioned = m_pointer->positioned() ? TRUE : FALSE;
    return S_OK;
  }

  HRESULT Unposition() override {
    m_pointer->boundary().unposition();
    return S_OK;
  }

  HRESULT GetLineInfo(ILineInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    CaretPlace place;
    if (!placeOf(place)) return E_FAIL;
    LayoutBox* b = place.block;
    // from the flow element's padding box, unscrolled
    LONG x = place.x - b->border().left;
    // With place.x 30, a baseline at 45 and borders of 2, the line information gives x 28 and
    // baseline 43. The x can go straight back into MoveUnit to keep the column from line to line.
    // The descent needs no border taken off, being a distance within the line: top 30 and height
    // 20 give 30 + 20 - 45 = 5.
    LONG baseline = place.baseline - b->border().top;
    LONG descent = place.top + place.height - place.baseline;
    *info = new LineInfo(x, baseline, descent, place.height);
    (*info)->AddRef();
    return S_OK;
  }

  HRESULT GetFlowElement(IHTMLElement** element) override {
    if (!element) return E_POINTER;
    *element = nullptr;
    CaretPlace place;
    if (!placeOf(place)) return E_FAIL;
    return HandOutElement(m_doc->layout().flowElement(place.block), element);
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    // The private IID hands out the class pointer itself, not the interface, because From casts
    // the result straight to DisplayPointer.
    if (riid == IID_DisplayPointerImpl()) {
      *ppv = this;
    } else if (riid == IID_IUnknown || riid == IID_IDisplayPointer) {
      *ppv = static_cast<IDisplayPointer*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  CComPtr<Document> m_doc;
  CComPtr<MarkupPointer> m_pointer;
};

namespace {

// A separate object that serves the display interface for a document and keeps that document
// alive. It has no state of its own.
class DisplayServices final : public CRefCounted, public IDisplayServices {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit DisplayServices(Document* doc) : m_doc(doc) {}

  HRESULT CreateDisplayPointer(IDisplayPointer** pointer) override {
    if (!pointer) return E_POINTER;
    *pointer = new DisplayPointer(m_doc);
    (*pointer)->AddRef();
    return S_OK;
  }
  HRESULT GetCaret(IHTMLCaret** caret) override {
    return HandOutCaret(m_doc, caret);
  }
  HRESULT GetComputedStyle(IMarkupPointer* pointer, IHTMLComputedStyle** style) override {
    if (!style) return E_POINTER;
    *style = nullptr;
    MarkupPointer* p = MarkupPointer::FromUnknown(pointer);
    if (!p || !p->positioned()) return E_INVALIDARG;
    // The style is that of the element whose scope holds the pointer's position. Detach passes the
    // reference on to the caller.
    CComPtr<ComputedStyle> computed = ComputedStyle::ForElement(ScopeOf(p->position()));
    if (!computed) return E_FAIL;
    *style = computed.Detach();
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IDisplayServices) {
      *ppv = static_cast<IDisplayServices*>(this);
      AddRef();
      return S_OK;
    }
    return m_doc->QueryInterface(riid, ppv);  // the document's identity
  }
  CComPtr<Document> m_doc;
};

}  // namespace

// Only document nodes get past the first check, which is what makes the casts to Document below
// valid.
HRESULT QueryLayoutInterface(Node* node, REFIID riid, void** ppv) {
  if (node->kind() != NodeKind::Document) return E_NOINTERFACE;
  if (riid == IID_IHighlightRenderingServices) return QueryHighlightServices(static_cast<Document*>(node), ppv);
  if (riid != IID_IDisplayServices) return E_NOINTERFACE;
  CComPtr<DisplayServices> services(new DisplayServices(static_cast<Document*>(node)));
  // The caller's reference comes from this query; the local one goes when the function returns.
  return services->QueryInterface(riid, ppv);
}

}  // namespace engine
