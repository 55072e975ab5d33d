#pragma once
// The engine's document-object interfaces, with the members the program calls.
// Each numbered version of an interface (IHTMLElement2 …) is the same C++
// interface as the first: one object answers all of them, and QueryInterface
// succeeds by the kind of node (see Node::QueryInterfaceImpl).
#include "platform/base/Dispatch.h"
#include "platform/com/ComGuids.h"
#include "platform/com/ComPtr.h"
#include "platform/win/WinTypes.h"

struct IHTMLWindow2;

// An event-handler property holds an IDispatch whose Invoke(DISPID_VALUE) runs the handler.
#define QV_HANDLER_PROPERTY(name)            \
  virtual HRESULT put_##name(VARIANT v) = 0; \
  virtual HRESULT get_##name(VARIANT* p) = 0;
#define QV_ELEMENT_HANDLER_PROPERTIES                                                                         \
  QV_HANDLER_PROPERTY(onclick)                                                                                \
  QV_HANDLER_PROPERTY(onmousedown) QV_HANDLER_PROPERTY(onmouseup) QV_HANDLER_PROPERTY(onmousemove)           \
  QV_HANDLER_PROPERTY(onmouseout) QV_HANDLER_PROPERTY(ondragstart) QV_HANDLER_PROPERTY(ondrag)               \
  QV_HANDLER_PROPERTY(onkeydown)
#define QV_DOCUMENT_HANDLER_PROPERTIES QV_ELEMENT_HANDLER_PROPERTIES QV_HANDLER_PROPERTY(onselectionchange)
// The same properties declared by an implementing class.
#define QV_HANDLER_PROPERTY_OVERRIDE(name)  \
  HRESULT put_##name(VARIANT v) override;   \
  HRESULT get_##name(VARIANT* p) override;

struct IHTMLElement;
struct IHTMLDOMNode;
struct IHTMLDOMAttribute;
struct IHTMLElementCollection;
struct IHTMLStyle;
struct IHTMLCurrentStyle;
struct IHTMLStyleSheet;
struct IHTMLStyleSheetsCollection;
struct IHTMLSelectionObject;
struct IHTMLSelection;
struct IHTMLRect;
struct IHTMLRectCollection;
struct IHTMLRenderStyle;

// nodeType values.
constexpr LONG NODE_ELEMENT = 1;
constexpr LONG NODE_TEXT = 3;
constexpr LONG NODE_COMMENT = 8;
constexpr LONG NODE_DOCUMENT = 9;
constexpr LONG NODE_DOCUMENT_TYPE = 10;
constexpr LONG NODE_DOCUMENT_FRAGMENT = 11;

struct IHTMLDOMNode : IDispatch {
  virtual HRESULT get_nodeType(LONG* p) = 0;
  virtual HRESULT get_nodeName(BSTR* p) = 0;
  // Text of a text node or comment; VT_NULL for other nodes.
  virtual HRESULT get_nodeValue(VARIANT* p) = 0;
  virtual HRESULT put_nodeValue(VARIANT v) = 0;
  virtual HRESULT get_parentNode(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_childNodes(IDispatch** p) = 0;
  virtual HRESULT get_firstChild(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_lastChild(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_previousSibling(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_nextSibling(IHTMLDOMNode** p) = 0;
  virtual HRESULT hasChildNodes(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_attributes(IDispatch** p) = 0;
  virtual HRESULT appendChild(IHTMLDOMNode* newChild, IHTMLDOMNode** node) = 0;
  // refChild: VT_DISPATCH (or VT_UNKNOWN) node, or empty/null to append.
  virtual HRESULT insertBefore(IHTMLDOMNode* newChild, VARIANT refChild, IHTMLDOMNode** node) = 0;
  virtual HRESULT removeChild(IHTMLDOMNode* oldChild, IHTMLDOMNode** node) = 0;
  virtual HRESULT replaceChild(IHTMLDOMNode* newChild, IHTMLDOMNode* oldChild, IHTMLDOMNode** node) = 0;
  // deep TRUE: the node leaves with its subtree; FALSE: its children take its place.
  virtual HRESULT removeNode(VARIANT_BOOL deep, IHTMLDOMNode** removed) = 0;
  virtual HRESULT replaceNode(IHTMLDOMNode* replacement, IHTMLDOMNode** replaced) = 0;
  virtual HRESULT cloneNode(VARIANT_BOOL deep, IHTMLDOMNode** clone) = 0;
  virtual HRESULT get_ownerDocument(IDispatch** p) = 0;

 protected:
  ~IHTMLDOMNode() = default;
};
using IHTMLDOMNode2 = IHTMLDOMNode;
using IHTMLDOMNode3 = IHTMLDOMNode;

struct IHTMLDOMTextNode : IDispatch {
  virtual HRESULT get_data(BSTR* p) = 0;
  virtual HRESULT put_data(BSTR v) = 0;
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT toString(BSTR* p) = 0;
  virtual HRESULT appendData(BSTR text) = 0;
  virtual HRESULT insertData(LONG offset, BSTR text) = 0;
  virtual HRESULT deleteData(LONG offset, LONG count) = 0;
  virtual HRESULT replaceData(LONG offset, LONG count, BSTR text) = 0;
  // Replaces this node and the text nodes logically adjacent to it by one node with the text.
  virtual HRESULT replaceWholeText(BSTR text, IHTMLDOMNode** node) = 0;

 protected:
  ~IHTMLDOMTextNode() = default;
};
using IHTMLDOMTextNode2 = IHTMLDOMTextNode;
using IHTMLDOMTextNode3 = IHTMLDOMTextNode;

struct IHTMLDOMAttribute : IDispatch {
  // The name as the engine reports it in the attribute collection (legacy spellings:
  // "className", "htmlFor", "cellSpacing").
  virtual HRESULT get_nodeName(BSTR* p) = 0;
  // VT_BSTR for a specified attribute, VT_NULL otherwise.
  virtual HRESULT get_nodeValue(VARIANT* p) = 0;
  virtual HRESULT get_specified(VARIANT_BOOL* p) = 0;
  // The name as written in the markup.
  virtual HRESULT get_name(BSTR* p) = 0;
  virtual HRESULT get_value(BSTR* p) = 0;
  // Every attribute written in the markup counts as expando.
  virtual HRESULT get_expando(VARIANT_BOOL* p) = 0;

 protected:
  ~IHTMLDOMAttribute() = default;
};
using IHTMLDOMAttribute2 = IHTMLDOMAttribute;

// The attributes of an element: the specified ones in source order, then the ones its
// tag offers but does not carry. The ie8_attributes view lists specified ones only.
struct IHTMLAttributeCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  // VT_I4 index or VT_BSTR name.
  virtual HRESULT item(VARIANT* name, IDispatch** p) = 0;
  virtual HRESULT item(LONG index, IHTMLDOMAttribute2** p) = 0;

 protected:
  ~IHTMLAttributeCollection() = default;
};
using IHTMLAttributeCollection2 = IHTMLAttributeCollection;
using IHTMLAttributeCollection3 = IHTMLAttributeCollection;

struct IHTMLDOMChildrenCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT item(LONG index, IDispatch** p) = 0;

 protected:
  ~IHTMLDOMChildrenCollection() = default;
};

struct IHTMLElementCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  // name VT_I4: the index-th element; VT_BSTR: the elements with that id or name,
  // one element when one matches (or the index-th match when index is VT_I4),
  // else a collection of them.
  virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** p) = 0;
  virtual HRESULT tags(VARIANT tagName, IDispatch** p) = 0;
  virtual HRESULT namedItem(BSTR name, IDispatch** p) = 0;

 protected:
  ~IHTMLElementCollection() = default;
};
using IHTMLElementCollection2 = IHTMLElementCollection;
using IHTMLElementCollection3 = IHTMLElementCollection;

struct IHTMLElement : IDispatch {
  virtual HRESULT get_tagName(BSTR* p) = 0;
  virtual HRESULT get_scopeName(BSTR* p) = 0;
  virtual HRESULT get_parentElement(IHTMLElement** p) = 0;
  virtual HRESULT get_children(IDispatch** p) = 0;
  virtual HRESULT get_all(IDispatch** p) = 0;
  virtual HRESULT get_document(IDispatch** p) = 0;
  virtual HRESULT get_sourceIndex(LONG* p) = 0;
  virtual HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) = 0;
  // flags 1: the name is compared with case; 2: the value comes back as a string.
  virtual HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) = 0;
  virtual HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) = 0;
  virtual HRESULT removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* removed) = 0;
  virtual HRESULT clearAttributes() = 0;
  virtual HRESULT hasAttributes(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_ie8_attributes(IDispatch** p) = 0;
  virtual HRESULT get_className(BSTR* p) = 0;
  virtual HRESULT put_className(BSTR v) = 0;
  virtual HRESULT get_id(BSTR* p) = 0;
  virtual HRESULT put_id(BSTR v) = 0;
  virtual HRESULT get_innerHTML(BSTR* p) = 0;
  virtual HRESULT put_innerHTML(BSTR v) = 0;
  virtual HRESULT get_outerHTML(BSTR* p) = 0;
  virtual HRESULT put_outerHTML(BSTR v) = 0;
  virtual HRESULT get_innerText(BSTR* p) = 0;
  virtual HRESULT put_innerText(BSTR v) = 0;
  // where: "beforeBegin", "afterBegin", "beforeEnd" or "afterEnd", without case.
  virtual HRESULT insertAdjacentHTML(BSTR where, BSTR html) = 0;
  virtual HRESULT get_readyState(VARIANT* p) = 0;
  virtual HRESULT get_canHaveHTML(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_contentEditable(BSTR* p) = 0;
  virtual HRESULT put_contentEditable(BSTR v) = 0;
  virtual HRESULT normalize() = 0;
  // Element behaviours (BehaviorInterfaces.h): factory is a variant holding the
  // behaviour's IElementBehaviorFactory; the cookie removes it again.
  virtual HRESULT addBehavior(BSTR url, VARIANT* factory, LONG* cookie) = 0;
  virtual HRESULT removeBehavior(LONG cookie, VARIANT_BOOL* removed) = 0;
  // Style (StyleInterfaces.h): the inline style, the runtime style, the cascaded style.
  virtual HRESULT get_style(IHTMLStyle** p) = 0;
  virtual HRESULT get_runtimeStyle(IHTMLStyle** p) = 0;
  virtual HRESULT get_currentStyle(IHTMLCurrentStyle** p) = 0;
  // One selector list; E_INVALIDARG (and VARIANT_FALSE) for text that is none.
  virtual HRESULT msMatchesSelector(BSTR selectors, VARIANT_BOOL* matches) = 0;
  // Geometry (LayoutInterfaces.h), as CSSOM View defines it; 0 for an element without a box.
  virtual HRESULT get_offsetLeft(LONG* p) = 0;
  virtual HRESULT get_offsetTop(LONG* p) = 0;
  virtual HRESULT get_offsetWidth(LONG* p) = 0;
  virtual HRESULT get_offsetHeight(LONG* p) = 0;
  virtual HRESULT get_offsetParent(IHTMLElement** p) = 0;
  virtual HRESULT get_clientLeft(LONG* p) = 0;
  virtual HRESULT get_clientTop(LONG* p) = 0;
  virtual HRESULT get_clientWidth(LONG* p) = 0;
  virtual HRESULT get_clientHeight(LONG* p) = 0;
  virtual HRESULT get_scrollLeft(LONG* p) = 0;
  virtual HRESULT put_scrollLeft(LONG v) = 0;
  virtual HRESULT get_scrollTop(LONG* p) = 0;
  virtual HRESULT put_scrollTop(LONG v) = 0;
  virtual HRESULT get_scrollWidth(LONG* p) = 0;
  virtual HRESULT get_scrollHeight(LONG* p) = 0;
  virtual HRESULT getBoundingClientRect(IHTMLRect** p) = 0;
  virtual HRESULT getClientRects(IHTMLRectCollection** p) = 0;
  // Events (PageHost.h): the handler properties, and the mouse capture, which sends
  // every mouse event of the view to this element until released.
  QV_ELEMENT_HANDLER_PROPERTIES
  virtual HRESULT setCapture(VARIANT_BOOL containerCapture) = 0;
  virtual HRESULT releaseCapture() = 0;

 protected:
  ~IHTMLElement() = default;
};
using IHTMLElement2 = IHTMLElement;
using IHTMLElement3 = IHTMLElement;
using IHTMLElement4 = IHTMLElement;
using IHTMLElement5 = IHTMLElement;
using IHTMLElement6 = IHTMLElement;
using IHTMLElement7 = IHTMLElement;

struct IHTMLDocument2 : IDispatch {
  virtual HRESULT get_all(IHTMLElementCollection** p) = 0;
  virtual HRESULT get_body(IHTMLElement** p) = 0;
  virtual HRESULT get_documentElement(IHTMLElement** p) = 0;
  virtual HRESULT get_URL(BSTR* p) = 0;
  virtual HRESULT get_readyState(BSTR* p) = 0;
  virtual HRESULT createElement(BSTR tag, IHTMLElement** p) = 0;
  virtual HRESULT createTextNode(BSTR text, IHTMLDOMNode** p) = 0;
  virtual HRESULT createComment(BSTR data, IHTMLDOMNode** p) = 0;
  virtual HRESULT getElementById(BSTR id, IHTMLElement** p) = 0;
  virtual HRESULT getElementsByName(BSTR name, IHTMLElementCollection** p) = 0;
  virtual HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) = 0;
  virtual HRESULT normalize() = 0;
  // The document's one selection object (MarkupInterfaces.h).
  virtual HRESULT get_selection(IHTMLSelectionObject** p) = 0;
  // The same selection through the W3C selection API (MarkupInterfaces.h).
  virtual HRESULT getSelection(IHTMLSelection** p) = 0;
  // The page's style sheets in document order.
  virtual HRESULT get_styleSheets(IHTMLStyleSheetsCollection** p) = 0;
  // A new sheet: a LINK element for an href, else an empty STYLE element, put into
  // HEAD before the index-th sheet owner of HEAD (at its end for -1).
  virtual HRESULT createStyleSheet(BSTR href, LONG index, IHTMLStyleSheet** p) = 0;
  // The element topmost at a point of the view's client area; null outside the page.
  virtual HRESULT elementFromPoint(LONG x, LONG y, IHTMLElement** p) = 0;
  // A new render style for highlight segments (HighlightInterfaces.h); the name is not used.
  virtual HRESULT createRenderStyle(BSTR name, IHTMLRenderStyle** p) = 0;
  // Hosting (PageHost.h): the window object, the handler properties, the capture.
  virtual HRESULT get_parentWindow(IHTMLWindow2** p) = 0;
  QV_DOCUMENT_HANDLER_PROPERTIES
  virtual HRESULT releaseCapture() = 0;
  // Brings the layout up to date at once instead of at the next question that needs it.
  // Lays out what changed; forced, the whole page is styled and laid out again.
  virtual HRESULT recalc(VARIANT_BOOL force) = 0;
  // Commands: "2D-Position" (VT_BOOL: absolutely positioned elements are dragged
  // about with the mouse), "LiveResize" (VT_BOOL), "Print" (the page as shown, at once, on
  // the printer's defaults: PagePrinter.h; E_FAIL when it could not be printed). Others:
  // OLECMDERR_E_NOTSUPPORTED.
  virtual HRESULT execCommand(BSTR command, VARIANT_BOOL showUI, VARIANT value, VARIANT_BOOL* done) = 0;
  virtual HRESULT queryCommandState(BSTR command, VARIANT_BOOL* state) = 0;

 protected:
  ~IHTMLDocument2() = default;
};
using IHTMLDocument = IHTMLDocument2;
using IHTMLDocument3 = IHTMLDocument2;
using IHTMLDocument4 = IHTMLDocument2;
using IHTMLDocument5 = IHTMLDocument2;
using IHTMLDocument6 = IHTMLDocument2;
using IHTMLDocument7 = IHTMLDocument2;

// Interfaces of particular elements: an element answers one only when its tag fits.
struct IHTMLAnchorElement : IDispatch {  // A
  virtual HRESULT get_href(BSTR* p) = 0;   // the attribute as written
  virtual HRESULT get_name(BSTR* p) = 0;

 protected:
  ~IHTMLAnchorElement() = default;
};

// value and checked are the control's live state; defaultValue and defaultChecked are
// its value and checked attributes. Setting the live state leaves the attributes alone;
// setting an attribute moves the live state with it until the user or a caller changed it.
struct IHTMLInputElement : IDispatch {  // INPUT
  virtual HRESULT get_type(BSTR* p) = 0;
  virtual HRESULT get_value(BSTR* p) = 0;
  virtual HRESULT put_value(BSTR v) = 0;
  virtual HRESULT get_checked(VARIANT_BOOL* p) = 0;
  // Checking a radio button unchecks the others of its group.
  virtual HRESULT put_checked(VARIANT_BOOL v) = 0;
  virtual HRESULT get_defaultChecked(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_defaultChecked(VARIANT_BOOL v) = 0;
  // The same as checked, under its older name.
  virtual HRESULT get_status(VARIANT_BOOL* p) = 0;
  virtual HRESULT put_status(VARIANT_BOOL v) = 0;
  virtual HRESULT get_defaultValue(BSTR* p) = 0;
  virtual HRESULT put_defaultValue(BSTR v) = 0;

 protected:
  ~IHTMLInputElement() = default;
};
using IHTMLInputTextElement = IHTMLInputElement;

struct IHTMLSelectElement : IDispatch {  // SELECT
  virtual HRESULT get_selectedIndex(LONG* p) = 0;
  // Selects the index-th option alone; -1 (or an index past the list) selects none.
  virtual HRESULT put_selectedIndex(LONG v) = 0;
  virtual HRESULT get_length(LONG* p) = 0;
  // The index-th OPTION of the list.
  virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** p) = 0;

 protected:
  ~IHTMLSelectElement() = default;
};

struct IHTMLOptionElement : IDispatch {  // OPTION
  virtual HRESULT get_text(BSTR* p) = 0;
  virtual HRESULT get_value(BSTR* p) = 0;

 protected:
  ~IHTMLOptionElement() = default;
};

struct IHTMLTableCell : IDispatch {  // TD, TH
  virtual HRESULT get_colSpan(LONG* p) = 0;
  virtual HRESULT put_colSpan(LONG v) = 0;
  virtual HRESULT get_rowSpan(LONG* p) = 0;
  virtual HRESULT put_rowSpan(LONG v) = 0;

 protected:
  ~IHTMLTableCell() = default;
};

struct IHTMLTable : IDispatch {  // TABLE
  virtual HRESULT get_cellSpacing(VARIANT* p) = 0;
  virtual HRESULT put_cellSpacing(VARIANT v) = 0;

 protected:
  ~IHTMLTable() = default;
};

struct IHTMLLinkElement : IDispatch {  // LINK
  virtual HRESULT get_href(BSTR* p) = 0;
  virtual HRESULT get_rel(BSTR* p) = 0;
  virtual HRESULT get_type(BSTR* p) = 0;
  virtual HRESULT get_styleSheet(IHTMLStyleSheet** p) = 0;

 protected:
  ~IHTMLLinkElement() = default;
};

struct IHTMLStyleElement : IDispatch {  // STYLE
  virtual HRESULT get_type(BSTR* p) = 0;
  virtual HRESULT put_type(BSTR v) = 0;
  virtual HRESULT get_styleSheet(IHTMLStyleSheet** p) = 0;

 protected:
  ~IHTMLStyleElement() = default;
};

struct IHTMLMetaElement : IDispatch {  // META
  virtual HRESULT get_httpEquiv(BSTR* p) = 0;
  virtual HRESULT put_httpEquiv(BSTR v) = 0;
  virtual HRESULT get_content(BSTR* p) = 0;
  virtual HRESULT put_content(BSTR v) = 0;
  virtual HRESULT get_charset(BSTR* p) = 0;

 protected:
  ~IHTMLMetaElement() = default;
};

extern const IID IID_IHTMLDOMNode;
extern const IID IID_IHTMLDOMNode2;
extern const IID IID_IHTMLDOMNode3;
extern const IID IID_IHTMLDOMTextNode;
extern const IID IID_IHTMLDOMTextNode2;
extern const IID IID_IHTMLDOMTextNode3;
extern const IID IID_IHTMLDOMAttribute;
extern const IID IID_IHTMLDOMAttribute2;
extern const IID IID_IHTMLAttributeCollection;
extern const IID IID_IHTMLAttributeCollection2;
extern const IID IID_IHTMLAttributeCollection3;
extern const IID IID_IHTMLDOMChildrenCollection;
extern const IID IID_IHTMLElementCollection;
extern const IID IID_IHTMLElementCollection2;
extern const IID IID_IHTMLElementCollection3;
extern const IID IID_IHTMLElement;
extern const IID IID_IHTMLElement2;
extern const IID IID_IHTMLElement3;
extern const IID IID_IHTMLElement4;
extern const IID IID_IHTMLElement5;
extern const IID IID_IHTMLElement6;
extern const IID IID_IHTMLElement7;
extern const IID IID_IHTMLDocument;
extern const IID IID_IHTMLDocument2;
extern const IID IID_IHTMLDocument3;
extern const IID IID_IHTMLDocument4;
extern const IID IID_IHTMLDocument5;
extern const IID IID_IHTMLDocument6;
extern const IID IID_IHTMLDocument7;
extern const IID IID_IHTMLAnchorElement;
extern const IID IID_IHTMLInputElement;
extern const IID IID_IHTMLInputTextElement;
extern const IID IID_IHTMLSelectElement;
extern const IID IID_IHTMLOptionElement;
extern const IID IID_IHTMLTableCell;
extern const IID IID_IHTMLTable;
extern const IID IID_IHTMLLinkElement;
extern const IID IID_IHTMLStyleElement;
extern const IID IID_IHTMLMetaElement;

// True when riid names any numbered version of the interface.
bool IsDomNodeIid(REFIID riid);
bool IsTextNodeIid(REFIID riid);
bool IsElementIid(REFIID riid);
bool IsDocumentIid(REFIID riid);
bool IsAttributeIid(REFIID riid);
bool IsAttributeCollectionIid(REFIID riid);
bool IsElementCollectionIid(REFIID riid);

// A document shown in a view answers the view's window; one shown nowhere answers E_FAIL.
struct IOleWindow : IUnknown {
  virtual HRESULT GetWindow(HWND* window) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;

 protected:
  ~IOleWindow() = default;
};

QV_INTERFACE_ID(IOleWindow, IID_IOleWindow);
QV_INTERFACE_ID(IHTMLDOMNode, IID_IHTMLDOMNode);
QV_INTERFACE_ID(IHTMLDOMTextNode, IID_IHTMLDOMTextNode);
QV_INTERFACE_ID(IHTMLDOMAttribute, IID_IHTMLDOMAttribute);
QV_INTERFACE_ID(IHTMLAttributeCollection, IID_IHTMLAttributeCollection);
QV_INTERFACE_ID(IHTMLDOMChildrenCollection, IID_IHTMLDOMChildrenCollection);
QV_INTERFACE_ID(IHTMLElementCollection, IID_IHTMLElementCollection);
QV_INTERFACE_ID(IHTMLElement, IID_IHTMLElement);
QV_INTERFACE_ID(IHTMLDocument2, IID_IHTMLDocument2);
QV_INTERFACE_ID(IHTMLAnchorElement, IID_IHTMLAnchorElement);
QV_INTERFACE_ID(IHTMLInputElement, IID_IHTMLInputElement);
QV_INTERFACE_ID(IHTMLSelectElement, IID_IHTMLSelectElement);
QV_INTERFACE_ID(IHTMLOptionElement, IID_IHTMLOptionElement);
QV_INTERFACE_ID(IHTMLTableCell, IID_IHTMLTableCell);
QV_INTERFACE_ID(IHTMLTable, IID_IHTMLTable);
QV_INTERFACE_ID(IHTMLLinkElement, IID_IHTMLLinkElement);
QV_INTERFACE_ID(IHTMLStyleElement, IID_IHTMLStyleElement);
QV_INTERFACE_ID(IHTMLMetaElement, IID_IHTMLMetaElement);
