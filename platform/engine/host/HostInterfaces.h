#pragma once
// The interfaces of hosting a page: its window object, the current event object and
// the window a document is shown in.
#include "platform/base/Dispatch.h"
#include "platform/com/ComGuids.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

struct IHTMLDocument2;
struct IHTMLElement;

// The data of a drag or drop as the event object hands it out. Its only use is as a
// way to the drag's data object: IServiceProvider::QueryService(IID_IDataObject).
struct IHTMLDataTransfer : IDispatch {
 protected:
  ~IHTMLDataTransfer() = default;
};

// What one event tells while its handlers run. returnValue set to false (VT_BOOL
// false, or a number 0) cancels the engine's own action that follows the event.
struct IHTMLEventObj : IDispatch {
  virtual HRESULT get_type(BSTR* p) = 0;
  virtual HRESULT get_srcElement(IHTMLElement** p) = 0;
  virtual HRESULT get_clientX(LONG* p) = 0;
  virtual HRESULT get_clientY(LONG* p) = 0;
  // The point relative to the padding box of the element the event is for.
  virtual HRESULT get_offsetX(LONG* p) = 0;
  virtual HRESULT get_offsetY(LONG* p) = 0;
  // 1 left, 2 right, 4 middle; 0 for events without a button.
  virtual HRESULT get_button(LONG* p) = 0;
  virtual HRESULT get_keyCode(LONG* p) = 0;
  virtual HRESULT get_shiftKey(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_ctrlKey(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_returnValue(VARIANT* p) = 0;
  virtual HRESULT put_returnValue(VARIANT v) = 0;
  virtual HRESULT get_cancelBubble(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_cancelBubble(VARIANT_BOOL v) = 0;
  // The drag's data during ondragstart and ondrag; null for other events.
  virtual HRESULT get_dataTransfer(IHTMLDataTransfer** p) = 0;

 protected:
  ~IHTMLEventObj() = default;
};
using IHTMLEventObj2 = IHTMLEventObj;

// The window object of a page shown in a view.
struct IHTMLWindow2 : IDispatch {
  // The event whose handlers run now; null between events.
  virtual HRESULT get_event(IHTMLEventObj** p) = 0;
  virtual HRESULT get_document(IHTMLDocument2** p) = 0;
  // Scrolls the page's view to a point of the page (scrollTo) or by a distance.
  virtual HRESULT scrollTo(LONG x, LONG y) = 0;
  virtual HRESULT scrollBy(LONG x, LONG y) = 0;

 protected:
  ~IHTMLWindow2() = default;
};

// What a host tells the view of itself (IDocHostUIHandler::GetHostInfo).
struct DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;        // DOCHOSTUIFLAG_ bits
  DWORD dwDoubleClick;  // DOCHOSTUIDBLCLK_
  OLECHAR* pchHostCss;
  OLECHAR* pchHostNS;
};

constexpr DWORD DOCHOSTUIFLAG_DIALOG = 0x00000001;
constexpr DWORD DOCHOSTUIFLAG_DISABLE_HELP_MENU = 0x00000002;
constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x00000004;
constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x00000008;
constexpr DWORD DOCHOSTUIFLAG_OPENNEWWIN = 0x00000020;
constexpr DWORD DOCHOSTUIFLAG_THEME = 0x00040000;
constexpr DWORD DOCHOSTUIDBLCLK_DEFAULT = 0;

// The kinds of context menu the view asks its host about.
constexpr DWORD CONTEXT_MENU_DEFAULT = 0;
constexpr DWORD CONTEXT_MENU_IMAGE = 1;
constexpr DWORD CONTEXT_MENU_CONTROL = 2;
constexpr DWORD CONTEXT_MENU_TABLE = 3;
constexpr DWORD CONTEXT_MENU_TEXTSELECT = 4;
constexpr DWORD CONTEXT_MENU_ANCHOR = 5;

struct IDropTarget;
struct IDataObject;
struct IOleInPlaceActiveObject;
struct IOleCommandTarget;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;

// The host's say in the view's user interface. The view asks it for the host flags as
// each page starts loading, before its own context menu (S_OK: the host showed its own,
// or none) and before handling a key (S_OK: the host took the key).
struct IDocHostUIHandler : IUnknown {
  virtual HRESULT ShowContextMenu(DWORD id, POINT* screenPoint, IUnknown* commandTarget, IDispatch* object) = 0;
  virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
  virtual HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target, IOleInPlaceFrame* frame,
                         IOleInPlaceUIWindow* document) = 0;
  virtual HRESULT HideUI() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
  virtual HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) = 0;
  virtual HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD command) = 0;
  virtual HRESULT GetOptionKeyPath(LPOLESTR* key, DWORD reserved) = 0;
  virtual HRESULT GetDropTarget(IDropTarget* engineTarget, IDropTarget** target) = 0;
  virtual HRESULT GetExternal(IDispatch** external) = 0;
  virtual HRESULT TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* translated) = 0;
  virtual HRESULT FilterDataObject(IDataObject* data, IDataObject** filtered) = 0;

 protected:
  ~IDocHostUIHandler() = default;
};

extern const IID IID_IHTMLEventObj;
extern const IID IID_IHTMLWindow2;
extern const IID IID_IHTMLDataTransfer;
QV_INTERFACE_ID(IHTMLEventObj, IID_IHTMLEventObj);
QV_INTERFACE_ID(IHTMLWindow2, IID_IHTMLWindow2);
QV_INTERFACE_ID(IHTMLDataTransfer, IID_IHTMLDataTransfer);
QV_INTERFACE_ID(IDocHostUIHandler, IID_IDocHostUIHandler);

// The numbers edit designers are told events by.
constexpr DISPID DISPID_EVMETH_ONCLICK = -600;
constexpr DISPID DISPID_EVMETH_ONKEYDOWN = -602;
constexpr DISPID DISPID_EVMETH_ONKEYPRESS = -603;
constexpr DISPID DISPID_EVMETH_ONKEYUP = -604;
constexpr DISPID DISPID_EVMETH_ONMOUSEDOWN = -605;
constexpr DISPID DISPID_EVMETH_ONMOUSEMOVE = -606;
constexpr DISPID DISPID_EVMETH_ONMOUSEUP = -607;
constexpr DISPID DISPID_EVMETH_ONMOUSEOUT = 1009;
constexpr DISPID DISPID_EVMETH_ONDRAGSTART = 1023;
constexpr DISPID DISPID_EVMETH_ONDRAG = 1024;
constexpr DISPID DISPID_EVMETH_ONSELECTIONCHANGE = 1037;
constexpr DISPID DISPID_EVMETH_ONCHANGE = 1001;
constexpr DISPID DISPID_EVMETH_ONFOCUSIN = 1048;
constexpr DISPID DISPID_EVMETH_ONFOCUSOUT = 1049;
// The number the element's and the document's event interfaces tell a drag start by (the
// event's property number): their connected sinks hear it under this one, not the designers'.
constexpr DISPID DISPID_EVPROP_ONDRAGSTART = static_cast<DISPID>(0x8001000B);

// A command the document does not know.
constexpr HRESULT OLECMDERR_E_NOTSUPPORTED = static_cast<HRESULT>(0x80040100);
