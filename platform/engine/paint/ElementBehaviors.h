#pragma once
// The behaviours attached to the elements of one page (addBehavior), in the order
// they were attached, and their painters: drawn into the page's painting at their
// z-order, asked for hit tests and cursors.
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/paint/BehaviorInterfaces.h"

namespace engine {

class Document;
class Element;
class LayoutView;
class BehaviorSite;

class ElementBehaviors {
 public:
  explicit ElementBehaviors(Document* document);
  // A page that goes away drops its behaviours without Detach: their sites stop
  // giving the element, since its document can no longer be handed out.
  ~ElementBehaviors();
  ElementBehaviors(const ElementBehaviors&) = delete;
  ElementBehaviors& operator=(const ElementBehaviors&) = delete;

  // addBehavior: factory is a VT_UNKNOWN or VT_DISPATCH variant (or a reference to
  // one) holding an IElementBehaviorFactory. The factory finds the behaviour, which is
  // initialised and told its content and document are ready; cookie receives a number
  // unique in the page. On failure cookie is left as it was.
  HRESULT add(Element* element, BSTR url, const VARIANT* factory, LONG* cookie);
  // removeBehavior: detaches the behaviour the element holds under cookie; false when it holds none.
  bool remove(Element* element, LONG cookie);

  bool empty() const { return m_attached.empty(); }
  // The elements whose behaviours paint, in attach order (an element may come twice).
  std::vector<Element*> paintingElements() const;
  // The z-orders (bit 1 << z) at which the element's painters draw.
  unsigned zOrdersOf(Element* element);
  // Draws the element's painters of one z-order, in attach order, onto dc in client
  // coordinates. update: the client area being repainted.
  void draw(Element* element, LONG zOrder, HDC dc, const RECT& update);
  // Draws every painter of one z-order (those whose element has a box).
  void drawAll(LONG zOrder, HDC dc, const RECT& update);

  // The painter that takes a client point: the latest attached of the highest
  // z-order whose painted bounds hold the point, that asks for hit tests and whose
  // HitTestPoint says hit. False when none does.
  struct Hit {
    CComPtr<Element> element;
    LONG partId = 0;
    CComPtr<IHTMLPainterEventInfo> eventInfo;  // null when the behaviour gives none
  };
  bool hitTest(POINT client, Hit& hit);
  // Lets the painter at a client point choose the cursor (HTMLPAINT_EVENT_SETCURSOR);
  // false when no painter takes the point or it leaves the cursor to the engine.
  bool setCursorAt(POINT client);

  // A drag with 2D-Position on would put the element's border box at rect (in the
  // coordinates of its offsetLeft and offsetTop): each of its behaviours that answers
  // IHTMLEditHost may move the rectangle, in attach order, each seeing the one before's.
  void snapRect(Element* element, RECT& rect);

  // The client rectangle an attached behaviour paints (empty without a box).
  RECT paintedBounds(const BehaviorSite* site);

 private:
  struct Attached {
    LONG cookie = 0;
    CComPtr<Element> element;
    CComPtr<IElementBehavior> behavior;
    CComPtr<BehaviorSite> site;
    CComPtr<IHTMLPainter> painter;  // null for a behaviour that paints nothing
    HTML_PAINTER_INFO info{};
    SIZE toldSize{-1, -1};
  };
  Attached* find(const BehaviorSite* site);
  void readInfo(Attached& a);
  // Whether the behaviour paints and its element has a box in this page's layout.
  bool hasBox(Attached& a);
  RECT bounds(Attached& a);
  void drawOne(Attached& a, HDC dc, const RECT& update);

  Document* m_document;
  LONG m_lastCookie = 0;
  std::vector<Attached> m_attached;
  friend class BehaviorSite;
};

}  // namespace engine
