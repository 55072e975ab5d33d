/*
 * Attaches behaviours supplied by the caller to elements and lets them paint, take hits, snap
 * rectangles and set the cursor. Adding one asks the caller's factory for it, gives it a
 * BehaviorSite and lists both in m_attached, which the painting and hit-testing calls search. A
 * behaviour reaches back through its site, which finds its entry by its own address. Behaviours
 * may add or remove others while they are called, so drawing, hit testing and snapping gather
 * cookies or references first. Removal, or the end of the list's owner, disconnects the site,
 * which may live on.
 */
#include "platform/engine/paint/ElementBehaviors.h"

#include <algorithm>

#include "platform/com/ComBSTR.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/gdi/Gdi.h"

namespace engine {

// The engine's side of one attached behaviour. It knows its element until the
// behaviour is removed or its page goes away; the behaviour may keep it longer.
class BehaviorSite final : public CRefCounted, public IElementBehaviorSite, public IHTMLPaintSite {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // IUnknown is answered through the same base whichever interface is asked, so the site has one
    // COM identity.
    if (riid == IID_IUnknown || riid == IID_IElementBehaviorSite) {
      *ppv = static_cast<IElementBehaviorSite*>(this);
    } else if (riid == IID_IHTMLPaintSite) {
      *ppv = static_cast<IHTMLPaintSite*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return AddRefImpl(); }
  ULONG Release() override { return ReleaseImpl(); }

  BehaviorSite(ElementBehaviors* owner, Element* element) : m_owner(owner), m_element(element) {}
  // The owner is a plain pointer and must be cleared before the owner goes. From then on, calls
  // that need the owner or the element answer E_UNEXPECTED.
  void disconnect() {
    m_owner = nullptr;
    m_element.Release();
  }

  HRESULT GetElement(IHTMLElement** element) override {
    if (!element) return E_POINTER;
    *element = nullptr;
    if (!m_element) return E_UNEXPECTED;
    return HandOutElement(m_element, element);
  }
  HRESULT RegisterNotification(LONG event) override {
    // Nothing is recorded, because add sends both of these notifications to each behaviour it has
    // initialised.
    if (event == BEHAVIOREVENT_CONTENTREADY || event == BEHAVIOREVENT_DOCUMENTREADY) return S_OK;
    return E_NOTIMPL;
  }

  HRESULT InvalidatePainterInfo() override {
    if (!m_owner) return E_UNEXPECTED;
    if (ElementBehaviors::Attached* a = m_owner->find(this)) {
      // The new information can change the expansion and so the bounds. The old area is measured
      // before it is read, and both areas are repainted, so that nothing stays behind when the
      // bounds shrink.
      RECT before = m_owner->bounds(*a);
      m_owner->readInfo(*a);
      invalidate(&before);
      RECT after = m_owner->bounds(*a);
      invalidate(&after);
    }
    return S_OK;
  }
  HRESULT InvalidateRect(RECT* rect) override {
    if (!m_owner) return E_UNEXPECTED;
    ElementBehaviors::Attached* a = m_owner->find(this);
    if (!a) return E_UNEXPECTED;
    // The whole of a window-top painter is the whole window, which it may mark anywhere.
    if (!rect && a->info.lZOrder == HTMLPAINT_ZORDER_WINDOW_TOP) {
      if (m_element && m_element->ownerDocument()) PaintStateOf(m_element->ownerDocument()).invalidate(nullptr);
      return S_OK;
    }
    RECT b = m_owner->bounds(*a);
    // The rectangle counts from the top left of the bounds, expansion included: with the bounds
    // starting at x 90, a left of 5 means client x 95. Without a rectangle the whole bounds are
    // repainted.
    if (rect) b = {b.left + rect->left, b.top + rect->top, b.left + rect->right, b.top + rect->bottom};
    invalidate(&b);
    return S_OK;
  }

 private:
  void invalidate(const RECT* r) {
    if (r->right > r->left && r->bottom > r->top && m_element && m_element->ownerDocument())
      PaintStateOf(m_element->ownerDocument()).invalidate(r);
  }

  ElementBehaviors* m_owner;
  CComPtr<Element> m_element;
};

namespace {

// The factory held by addBehavior's variant, through one level of reference.
IUnknown* FactoryUnknown(const VARIANT* v) {
  if (!v) return nullptr;
  // The interface pointer found here is borrowed from the variant; no reference is added.
  if (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  if (!v) return nullptr;
  if (v->vt == VT_UNKNOWN) return v->punkVal;
  if (v->vt == VT_DISPATCH) return v->pdispVal;
  return nullptr;
}

// "#namespace#name" names name; any other URL names itself.
std::u16string BehaviorName(std::u16string_view url) {
  // The part after the last # counts: "#first#second" gives "second", and "#only" gives "only".
  // The search cannot fail, as the first character is a #.
  if (!url.empty() && url[0] == u'#') return std::u16string(url.substr(url.rfind(u'#') + 1));
  return std::u16string(url);
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give one turned inside out, which Empty counts as empty: spans 0 to
// 10 and 20 to 30 give left 20 and right 10.
RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

ElementBehaviors::ElementBehaviors(Document* document) : m_document(document) {}

// Behaviours may still hold their sites, so each site loses its pointer to this object. Detach is
// not called here.
ElementBehaviors::~ElementBehaviors() {
  for (auto& a : m_attached) a.site->disconnect();
}

HRESULT ElementBehaviors::add(Element* element, BSTR url, const VARIANT* factory, LONG* cookie) {
  if (!element || !cookie) return E_POINTER;
  IUnknown* unknown = FactoryUnknown(factory);
  // Behaviours are served by the caller's factory only: none is read from a URL.
  if (!unknown) return E_INVALIDARG;
  CComPtr<IElementBehaviorFactory> found;
  if (FAILED(unknown->QueryInterface(IID_IElementBehaviorFactory, reinterpret_cast<void**>(&found))) || !found)
    return E_NOINTERFACE;
  std::u16string_view urlText(url ? url : u"", SysStringLen(url));
  std::u16string nameText = BehaviorName(urlText);
  CComBSTR name(static_cast<int>(nameText.size()), nameText.data());
  CComPtr<BehaviorSite> site(new BehaviorSite(this, element));
  CComPtr<IElementBehavior> behavior;
  HRESULT hr = found->FindBehavior(name, url, site, &behavior);
  // The factory may have kept the site, so it is disconnected even though nothing was attached.
  // Success without a behaviour is turned into E_FAIL.
  if (FAILED(hr) || !behavior) {
    site->disconnect();
    return FAILED(hr) ? hr : E_FAIL;
  }
  // Cookies only count up, so the number of a removed or failed behaviour is not handed out again
  // to the next one.
  LONG newCookie = ++m_lastCookie;
  // Listed before Init, so that the behaviour can use its site from there.
  Attached a;
  a.cookie = newCookie;
  a.element = element;
  a.behavior = behavior;
  a.site = site;
  m_attached.push_back(std::move(a));
  hr = behavior->Init(site);
  if (FAILED(hr)) {
    // Never initialised, so not detached: just forgotten.
    std::erase_if(m_attached, [&](const Attached& x) { return x.cookie == newCookie; });
    site->disconnect();
    return hr;
  }
  // Looked up again, because Init may have removed this behaviour or attached others, which can
  // move the entries of the vector. The painter stays null for a behaviour that does not paint.
  if (Attached* attached = find(site)) {
    behavior->QueryInterface(IID_IHTMLPainter, reinterpret_cast<void**>(&attached->painter));
    readInfo(*attached);
  }
  behavior->Notify(BEHAVIOREVENT_CONTENTREADY, nullptr);
  behavior->Notify(BEHAVIOREVENT_DOCUMENTREADY, nullptr);
  *cookie = newCookie;
  // The notifications also run the behaviour's code, so the entry is looked up once more before
  // its area is repainted.
  if (Attached* attached = find(site)) {
    RECT b = bounds(*attached);
    if (!Empty(b)) PaintStateOf(m_document).invalidate(&b);
  }
  return S_OK;
}

// Cookie and element must both match: a cookie given with another element removes nothing.
bool ElementBehaviors::remove(Element* element, LONG cookie) {
  auto it = std::find_if(m_attached.begin(), m_attached.end(),
                         [&](const Attached& a) { return a.cookie == cookie && a.element == element; });
  if (it == m_attached.end()) return false;
  // Measured while the entry still exists, since its painter and expansion go with it.
  RECT painted = it->painter ? bounds(*it) : RECT{};
  CComPtr<IElementBehavior> behavior = it->behavior;
  CComPtr<BehaviorSite> site = it->site;
  // Erased before Detach runs, so a nested call to remove with the same cookie finds nothing and
  // returns false. The local references keep the behaviour and its site alive until the end.
  m_attached.erase(it);
  // The behaviour still reaches its element while it detaches.
  behavior->Detach();
  site->disconnect();
  if (!Empty(painted)) PaintStateOf(m_document).invalidate(&painted);
  return true;
}

// The result points into the vector and holds only until an entry is added or erased.
ElementBehaviors::Attached* ElementBehaviors::find(const BehaviorSite* site) {
  for (auto& a : m_attached)
    if (a.site == site) return &a;
  return nullptr;
}

void ElementBehaviors::readInfo(Attached& a) {
  a.info = HTML_PAINTER_INFO{};
  // A failing painter may have filled in part of the structure, so it is cleared again. The entry
  // then has no expansion and z-order 0, which zOrdersOf leaves out.
  if (a.painter && FAILED(a.painter->GetPainterInfo(&a.info))) a.info = HTML_PAINTER_INFO{};
}

bool ElementBehaviors::hasBox(Attached& a) {
  // An element that has moved to another document has no box here, though its behaviour stays
  // listed.
  if (!a.painter || a.element->ownerDocument() != m_document) return false;
  return !m_document->layout().clientRects(a.element).empty();
}

// The element's box grown on each side by what the painter asked for: a box from 100 to 200 with
// 10 on the left and 5 on the right gives 90 to 205. Empty when the element has no box.
RECT ElementBehaviors::bounds(Attached& a) {
  if (!hasBox(a)) return {};
  LayoutView& view = m_document->layout();
  RECT r = view.boundingClientRect(a.element);
  const RECT& e = a.info.rcExpand;
  return {r.left - e.left, r.top - e.top, r.right + e.right, r.bottom + e.bottom};
}

RECT ElementBehaviors::paintedBounds(const BehaviorSite* site) {
  Attached* a = find(site);
  return a ? bounds(*a) : RECT{};
}

// An element appears once for each painter attached to it, so it can be in the list twice.
std::vector<Element*> ElementBehaviors::paintingElements() const {
  std::vector<Element*> elements;
  for (const Attached& a : m_attached)
    if (a.painter && a.element) elements.push_back(a.element);
  return elements;
}

// One bit for each z-order in use: a painter at z-order 4 sets 0x10. The limits of 1 to 31 keep
// the shift within the 32 bits of the set.
unsigned ElementBehaviors::zOrdersOf(Element* element) {
  unsigned set = 0;
  for (const auto& a : m_attached)
    if (a.element == element && a.painter && a.info.lZOrder > 0 && a.info.lZOrder < 32) set |= 1u << a.info.lZOrder;
  return set;
}

void ElementBehaviors::drawOne(Attached& a, HDC dc, const RECT& update) {
  RECT b = bounds(a);
  const bool windowTop = a.info.lZOrder == HTMLPAINT_ZORDER_WINDOW_TOP;
  // The topmost layer belongs to the whole window: its painter draws while its element has
  // a box at all, even one without height (a body whose content is all positioned).
  if (windowTop ? !hasBox(a) : Empty(b)) return;
  // Painters in the page stay inside what they paint; the topmost layer's overlay may mark
  // things around its element.
  RECT clip = windowTop ? update : Intersect(b, update);
  if (Empty(clip)) return;
  CComPtr<IHTMLPainter> painter = a.painter;  // the behaviour may be removed while it paints
  SIZE size{b.right - b.left, b.bottom - b.top};
  bool resized = size.cx != a.toldSize.cx || size.cy != a.toldSize.cy;
  // Stored before the call, and the entry is not read after it: the painter may remove its own
  // behaviour from OnResize or Draw, and the reference to the entry would then dangle.
  a.toldSize = size;
  if (resized) painter->OnResize(size);
  // Saving and restoring takes back both the narrowed clip and whatever the painter selects into
  // the device context.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  painter->Draw(b, clip, 0, dc, nullptr);
  RestoreDC(dc, saved);
}

// Paints an element's behaviours of one z-order in the order they were attached. The cookies are
// gathered first, so a behaviour removed by an earlier painter is skipped and one added meanwhile
// waits for the next painting. The inner loop must stop right after drawOne, which may have
// changed the vector it walks.
void ElementBehaviors::draw(Element* element, LONG zOrder, HDC dc, const RECT& update) {
  std::vector<LONG> cookies;
  for (const auto& a : m_attached)
    if (a.element == element && a.painter && a.info.lZOrder == zOrder) cookies.push_back(a.cookie);
  for (LONG cookie : cookies)
    for (auto& a : m_attached)
      if (a.cookie == cookie) {
        drawOne(a, dc, update);
        break;
      }
}

// The same walk as draw, over the painters of all elements at this z-order.
void ElementBehaviors::drawAll(LONG zOrder, HDC dc, const RECT& update) {
  std::vector<LONG> cookies;
  for (const auto& a : m_attached)
    if (a.painter && a.info.lZOrder == zOrder) cookies.push_back(a.cookie);
  for (LONG cookie : cookies)
    for (auto& a : m_attached)
      if (a.cookie == cookie) {
        drawOne(a, dc, update);
        break;
      }
}

bool ElementBehaviors::hitTest(POINT client, Hit& hit) {
  std::vector<Attached*> order;
  for (auto& a : m_attached)
    if (a.painter && (a.info.lFlags & HTMLPAINTER_HITTEST)) order.push_back(&a);
  // The sort has to be stable: the reversal below relies on equal z-orders still standing in the
  // order they were attached. With A at 4, B at 6 and C at 4, the sort gives B, A, C and the
  // reversal B, C, A.
  std::stable_sort(order.begin(), order.end(), [](const Attached* x, const Attached* y) { return x->info.lZOrder > y->info.lZOrder; });
  // Of equal z-order the latest attached paints on top.
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j < order.size() && order[j]->info.lZOrder == order[i]->info.lZOrder) ++j;
    std::reverse(order.begin() + i, order.begin() + j);
    i = j;
  }
  std::vector<std::pair<LONG, RECT>> candidates;
  // All bounds are taken before the first painter is asked, because the pointers in order may not
  // survive a call that changes the list.
  for (Attached* a : order) candidates.push_back({a->cookie, bounds(*a)});
  for (const auto& candidate : candidates) {
    const LONG cookie = candidate.first;
    const RECT& b = candidate.second;
    if (Empty(b) || client.x < b.left || client.x >= b.right || client.y < b.top || client.y >= b.bottom) continue;
    // An earlier painter may have removed this one, so the entry is found again by its cookie.
    auto it = std::find_if(m_attached.begin(), m_attached.end(), [&](const Attached& a) { return a.cookie == cookie; });
    if (it == m_attached.end()) continue;
    CComPtr<IHTMLPainter> painter = it->painter;
    CComPtr<Element> element = it->element;
    CComPtr<IElementBehavior> behavior = it->behavior;
    BOOL hitIt = FALSE;
    LONG part = 0;
    // The painter gets the point relative to its expanded bounds: client x 95 with bounds from 90
    // becomes 5. A failed call counts as a miss, and the next painter below is tried.
    if (FAILED(painter->HitTestPoint(POINT{client.x - b.left, client.y - b.top}, &hitIt, &part)) || !hitIt) continue;
    hit.element = element;
    hit.partId = part;
    // Emptied first, since the caller may pass in a Hit that is already filled. It stays null when
    // the behaviour offers no event information.
    hit.eventInfo.Release();
    behavior->QueryInterface(IID_IHTMLPainterEventInfo, reinterpret_cast<void**>(&hit.eventInfo));
    return true;
  }
  return false;
}

void ElementBehaviors::snapRect(Element* element, RECT& rect) {
  // Gathered first: a behaviour may remove itself or another while it is asked.
  std::vector<CComPtr<IHTMLEditHost>> hosts;
  for (const auto& a : m_attached) {
    CComPtr<IHTMLEditHost> host;
    if (a.element == element && SUCCEEDED(a.behavior->QueryInterface(IID_IHTMLEditHost, reinterpret_cast<void**>(&host))) && host)
      hosts.push_back(host);
  }
  // Keeps the element alive while the hosts run their own code.
  CComPtr<Element> kept = element;
  for (const auto& host : hosts) {
    // Each host starts from what the one before it settled on. It works on a copy, so the changes
    // of a host that fails are dropped.
    RECT proposal = rect;
    if (SUCCEEDED(host->SnapRect(static_cast<IHTMLElement*>(kept.p), &proposal, ELEMENT_CORNER_NONE))) rect = proposal;
  }
}

// True only when the topmost painter hit there asked to set the cursor and did so. Painters below
// it are not tried.
bool ElementBehaviors::setCursorAt(POINT client) {
  Hit hit;
  if (!hitTest(client, hit) || !hit.eventInfo) return false;
  LONG flags = 0;
  // The flags count even when the call answers a failure along with them.
  hit.eventInfo->GetEventInfoFlags(&flags);
  if (!(flags & HTMLPAINT_EVENT_SETCURSOR)) return false;
  return SUCCEEDED(hit.eventInfo->SetCursor(hit.partId));
}

}  // namespace engine
