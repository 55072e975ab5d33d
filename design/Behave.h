#pragma once
// CBehave: the base of the design view's element behaviours. It is its own factory (the engine
// asks it for a behaviour by name and it answers with itself), keeps the engine's behaviour
// site, connects itself to the element's events, offers a painter that draws nothing (so that
// the engine hit-tests it and derived behaviours can take the mouse) and carries what the
// derived behaviours share: the current mouse event, the mouse capture, and dragging the page's
// scroll bars while the behaviour holds the capture (the engine does not scroll then).
//
// The design view owns one, the 2-D edit behaviour "Quorvane_2DEdit_Behavior"; derived
// behaviours answer their own names by overriding FindBehavior with FindBehaviorNamed. The 2-D
// edit behaviour also hands the drags of its element with 2-D positioning on to the 2-D Edit
// window, which shows the place and may adjust it.
//
// Threads: UI thread only, like the engine that calls it.
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/engine/paint/BehaviorInterfaces.h"
#include "platform/win/Input.h"

class CDesignView;
class CDocHelper;

// The name the 2-D edit panel attaches the design view's behaviour with.
inline constexpr const char16_t* kBehave2DEditName = u"Quorvane_2DEdit_Behavior";

class CBehave : public CRefCounted,
                public IDispatch,
                public IElementBehaviorFactory,
                public IElementBehavior,
                public IHTMLPainter,
                public IHTMLPainterEventInfo,
                public IHTMLEditHost {
 public:
  // The object with its first reference held by the caller (the engine takes its own ones).
  // The design view's own object is made with the view, whose bars snap a 2-D drag's
  // rectangle; a behaviour made without one leaves the rectangle as the engine gave it.
  static CComPtr<CBehave> Create(const CDesignView* view = nullptr);

  // ---- IUnknown: IDispatch is the object's identity ----
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return AddRefImpl(); }
  ULONG Release() override { return ReleaseImpl(); }

  // ---- IDispatch: the event entry of the element's events ----
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  // E_POINTER without parameters, DISP_E_NONAMEDARGS with named ones, else
  // DISP_E_MEMBERNOTFOUND: the base handles no event. Derived behaviours keep the two checks.
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;
  // clientX and clientY of the current event; (0, 0) without one.
  virtual void GetEventClientPos(POINT& point);

  // ---- IElementBehaviorFactory ----
  // Serves the URL "Quorvane_2DEdit_Behavior" exactly; any other (other letter case included)
  // is refused with E_NOINTERFACE so that the engine looks elsewhere.
  HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) override;

  // ---- IElementBehavior ----
  // Keeps the site and connects to the element's events; S_FALSE without site or element.
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG event, VARIANT* argument) override;
  // Disconnects from the element's events; never fails. The site stays until destruction.
  HRESULT Detach() override;

  // ---- IHTMLPainter: transparent, hit-tested, at the top of the window, drawing nothing ----
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE size) override;
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;

  // ---- IHTMLPainterEventInfo: not offered by the base ----
  HRESULT GetEventInfoFlags(LONG* flags) override;
  HRESULT GetEventTarget(IHTMLElement** target) override;
  HRESULT SetCursor(LONG partId) override;
  HRESULT StringFromPartID(LONG partId, BSTR* name) override;

  // ---- IHTMLEditHost: a drag of the element with 2-D positioning on ----
  // The design view's 2-D edit behaviour lets the main frame's 2-D Edit window adjust the
  // rectangle; any other behaviour leaves it. E_POINTER without a rectangle.
  HRESULT SnapRect(IHTMLElement* element, RECT* rect, ELEMENT_CORNER handle) override;

  // ---- For the derived behaviours: each does nothing and answers 0 or an empty result when
  // the site, the element, the document or the event is missing ----
  void GetEventObject(IHTMLEventObj** event);
  void GetEventOffset(POINT& point);
  int IsShiftDown();
  int IsCtrlDown();
  // A helper on the document of the behaviour's element (left empty without one).
  void GetDocument(CDocHelper& document);
  // 1 when the client point lies on the page's vertical (axis 0) or horizontal (axis 1) scroll
  // bar; axis is written only then.
  int IsPointOnScrollBar(POINT point, int* axis);
  int IsOnScrollBar(int* axis);
  void CaptureMouse();
  void ReleaseMouse();
  // Starts dragging a scroll bar under the capture: hand cursor, capture, axis, the event's
  // point and the page's scroll position as the start.
  void BeginScrollBarDrag(int axis);
  // Moves the page as far as the mouse moved from the start, scaled from the client size to
  // the scroll size, as dragging the bar's thumb does.
  void DragScrollBar();

  int IsScrollDragActive() const { return m_scrollDragActive; }
  void EndScrollDrag() { m_scrollDragActive = 0; }
  DWORD GetEventCookie() const { return m_eventCookie; }

 protected:
  CBehave() = default;
  ~CBehave() override = default;

  // The press, move and release every behaviour of the design page answers alike: a press on
  // the page's scroll bar drags the bar, otherwise the behaviour's own OnMouseDown, OnMouseMove
  // and OnMouseUp run. False for any other event.
  template <class Behaviour>
  static bool DispatchMouseEvent(Behaviour& self, DISPID id) {
    switch (id) {
      case DISPID_EVMETH_ONMOUSEDOWN: {
        int axis = 0;
        if (self.IsOnScrollBar(&axis))
          self.BeginScrollBarDrag(axis);
        else
          self.OnMouseDown();
        return true;
      }
      case DISPID_EVMETH_ONMOUSEMOVE:
        if (self.IsScrollDragActive())
          self.DragScrollBar();
        else
          self.OnMouseMove();
        return true;
      case DISPID_EVMETH_ONMOUSEUP:
        self.OnMouseUp();
        return true;
      default:
        return false;
    }
  }
  // FindBehavior for a behaviour served under the URL `expected` (compared case-sensitively).
  HRESULT FindBehaviorNamed(LPCWSTR expected, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior);
  // The behaviour's element with one reference, or null.
  void GetElement(IHTMLElement** element);

  CComPtr<IElementBehaviorSite> m_site;
  const CDesignView* m_view = nullptr;
  DWORD m_eventCookie = 0;
  int m_scrollDragActive = 0;
  POINT m_dragStartMouse{0, 0};
  POINT m_dragStartScroll{0, 0};
  int m_dragAxis = 0;  // 0 the vertical bar, any other value the horizontal one
};

// Cursors a derived behaviour made for itself: each is destroyed with the array.
class CCursorArray {
 public:
  CCursorArray() = default;
  CCursorArray(const CCursorArray&) = delete;
  CCursorArray& operator=(const CCursorArray&) = delete;
  ~CCursorArray();

  void Add(HCURSOR cursor) { m_cursors.push_back(cursor); }
  HCURSOR GetAt(size_t i) const { return i < m_cursors.size() ? m_cursors[i] : nullptr; }
  size_t GetSize() const { return m_cursors.size(); }

 private:
  std::vector<HCURSOR> m_cursors;
};

// The new scroll position of a scroll-bar drag: the mouse's move (current minus start) along the
// axis, scaled from the client size to the scroll size and truncated toward zero, added to the
// start position and kept within 0 and the scroll size. An empty client size moves nothing.
POINT ScrollBarDragPosition(int axis, POINT startMouse, POINT currentMouse, POINT startScroll, SIZE scrollSize,
                            SIZE clientSize);
