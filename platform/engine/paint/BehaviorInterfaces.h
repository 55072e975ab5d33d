#pragma once
// Element behaviours: objects a program attaches to an element with addBehavior,
// which the engine finds through their factory and which may paint over, under or
// instead of the element (IHTMLPainter). Only the members the program calls are
// declared.
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/gdi/GdiTypes.h"

struct IElementBehavior;
struct IElementBehaviorSite;

struct IElementBehaviorFactory : IUnknown {
  // name: the part after the last '#' of a "#namespace#name" URL, else the URL;
  // url: the URL given to addBehavior. A factory that does not serve it answers a
  // failure (and a null behaviour).
  virtual HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) = 0;

 protected:
  ~IElementBehaviorFactory() = default;
};

// Notifications a behaviour receives.
constexpr LONG BEHAVIOREVENT_CONTENTREADY = 0;
constexpr LONG BEHAVIOREVENT_DOCUMENTREADY = 1;

struct IElementBehavior : IUnknown {
  virtual HRESULT Init(IElementBehaviorSite* site) = 0;
  virtual HRESULT Notify(LONG event, VARIANT* argument) = 0;
  virtual HRESULT Detach() = 0;

 protected:
  ~IElementBehavior() = default;
};

// The engine's side of one attached behaviour; it also answers IHTMLPaintSite.
struct IElementBehaviorSite : IUnknown {
  // E_UNEXPECTED once the behaviour has been removed.
  virtual HRESULT GetElement(IHTMLElement** element) = 0;
  // Content-ready and document-ready reach every behaviour; other events are not raised here.
  virtual HRESULT RegisterNotification(LONG event) = 0;

 protected:
  ~IElementBehaviorSite() = default;
};

// HTML_PAINTER_INFO flags.
constexpr LONG HTMLPAINTER_TRANSPARENT = 0x2;
constexpr LONG HTMLPAINTER_HITTEST = 0x20;

// Where a painter draws in the element's painting, lowest first (0: nowhere).
constexpr LONG HTMLPAINT_ZORDER_REPLACE_ALL = 1;         // instead of all the element paints
constexpr LONG HTMLPAINT_ZORDER_REPLACE_CONTENT = 2;     // instead of its content, over its background and borders
constexpr LONG HTMLPAINT_ZORDER_REPLACE_BACKGROUND = 3;  // instead of its background
constexpr LONG HTMLPAINT_ZORDER_BELOW_CONTENT = 4;       // over its background and borders, under its content
constexpr LONG HTMLPAINT_ZORDER_BELOW_FLOW = 5;          // likewise: under its content in flow
constexpr LONG HTMLPAINT_ZORDER_ABOVE_FLOW = 6;          // over its content in flow, under positioned descendants
constexpr LONG HTMLPAINT_ZORDER_ABOVE_CONTENT = 7;       // over all its content and the page's positioned boxes
constexpr LONG HTMLPAINT_ZORDER_WINDOW_TOP = 8;          // over everything of the page

struct HTML_PAINTER_INFO {
  LONG lFlags;
  LONG lZOrder;
  IID iidDrawObject;
  RECT rcExpand;  // how far the painter draws beyond each side of the element's border box
};

// IHTMLPainterEventInfo flags.
constexpr LONG HTMLPAINT_EVENT_SETCURSOR = 0x2;

struct IHTMLPainter : IUnknown {
  // bounds: the element's border box grown by rcExpand, in the coordinates of dc
  // (the view's client area); update: the part of it being repainted.
  virtual HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) = 0;
  // The painted size (bounds) when it changes, before the Draw that first uses it.
  virtual HRESULT OnResize(SIZE size) = 0;
  virtual HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) = 0;
  // point: relative to the top left of the painted bounds.
  virtual HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) = 0;

 protected:
  ~IHTMLPainter() = default;
};

struct IHTMLPainterEventInfo : IUnknown {
  virtual HRESULT GetEventInfoFlags(LONG* flags) = 0;
  virtual HRESULT GetEventTarget(IHTMLElement** target) = 0;
  virtual HRESULT SetCursor(LONG partId) = 0;
  virtual HRESULT StringFromPartID(LONG partId, BSTR* name) = 0;

 protected:
  ~IHTMLPainterEventInfo() = default;
};

struct IHTMLPaintSite : IUnknown {
  // The painter's info is read again.
  virtual HRESULT InvalidatePainterInfo() = 0;
  // rect: in the painter's coordinates (relative to the painted bounds); null: all of them.
  virtual HRESULT InvalidateRect(RECT* rect) = 0;

 protected:
  ~IHTMLPaintSite() = default;
};

// Which handle of an element a drag pulls; the engine only moves whole elements.
using ELEMENT_CORNER = LONG;
constexpr ELEMENT_CORNER ELEMENT_CORNER_NONE = 0;

// A behaviour that also answers IHTMLEditHost decides where a drag of its element with
// 2D-Position on puts it.
struct IHTMLEditHost : IUnknown {
  // element: the element being dragged. rect, in and out: its border box where the drag
  // would put it, in the coordinates of its offsetLeft and offsetTop. The engine places the
  // border box at the left and top the rectangle has on return (its size stays); a failure
  // leaves the proposal as it was.
  virtual HRESULT SnapRect(IHTMLElement* element, RECT* rect, ELEMENT_CORNER handle) = 0;

 protected:
  ~IHTMLEditHost() = default;
};

extern const IID IID_IElementBehaviorFactory;
extern const IID IID_IElementBehavior;
extern const IID IID_IElementBehaviorSite;
extern const IID IID_IHTMLPainter;
extern const IID IID_IHTMLPainterEventInfo;
extern const IID IID_IHTMLPaintSite;
extern const IID IID_IHTMLEditHost;

QV_INTERFACE_ID(IElementBehaviorFactory, IID_IElementBehaviorFactory);
QV_INTERFACE_ID(IElementBehavior, IID_IElementBehavior);
QV_INTERFACE_ID(IElementBehaviorSite, IID_IElementBehaviorSite);
QV_INTERFACE_ID(IHTMLPainter, IID_IHTMLPainter);
QV_INTERFACE_ID(IHTMLPainterEventInfo, IID_IHTMLPainterEventInfo);
QV_INTERFACE_ID(IHTMLPaintSite, IID_IHTMLPaintSite);
QV_INTERFACE_ID(IHTMLEditHost, IID_IHTMLEditHost);
