#pragma once
// The engine's position and editing interfaces: markup services, containers and
// pointers, text ranges, DOM ranges, the document's selection and its edit services.
// Only the members the program calls are declared. The numbered versions
// (IMarkupPointer2 …) are the same C++ interface as the first.
#include "platform/com/ComGuids.h"
#include "platform/engine/dom/HtmlInterfaces.h"

struct IHTMLTxtRange;
struct IHTMLDOMRange;
struct IMarkupContainer;
struct IHTMLEventObj;  // the event object of the interaction layer

// What lies next to a markup pointer in the direction asked.
enum MARKUP_CONTEXT_TYPE {
  CONTEXT_TYPE_None = 0,        // the start or the end of the document
  CONTEXT_TYPE_Text = 1,        // a run of characters up to the next tag
  CONTEXT_TYPE_EnterScope = 2,  // right: a start tag; left: an end tag
  CONTEXT_TYPE_ExitScope = 3,   // right: the end tag of the scope; left: its start tag
  CONTEXT_TYPE_NoScope = 4,     // an element without content: BR, IMG, a comment …
};

enum ELEMENT_ADJACENCY {
  ELEM_ADJ_BeforeBegin = 0,
  ELEM_ADJ_AfterBegin = 1,
  ELEM_ADJ_BeforeEnd = 2,
  ELEM_ADJ_AfterEnd = 3,
};

// Where a pointer standing exactly at an insertion goes: before what is inserted
// (left, the default) or behind it (right).
enum POINTER_GRAVITY {
  POINTER_GRAVITY_Left = 0,
  POINTER_GRAVITY_Right = 1,
};

enum MOVEUNIT_ACTION {
  MOVEUNIT_PREVCHAR = 0,  // back over tags until one character has been passed
  MOVEUNIT_NEXTCHAR = 1,  // on over tags until one character has been passed
};

enum ELEMENT_TAG_ID {
  TAGID_NULL = 0,
  TAGID_SPAN = 86,
};

enum SELECTION_TYPE {
  SELECTION_TYPE_None = 0,
  SELECTION_TYPE_Caret = 1,
  SELECTION_TYPE_Text = 2,
  SELECTION_TYPE_Control = 3,
};

// compareBoundaryPoints: which ends are compared (this range's end first named).
constexpr short START_TO_START = 0;
constexpr short START_TO_END = 1;
constexpr short END_TO_END = 2;
constexpr short END_TO_START = 3;

// findText flags.
constexpr LONG FINDTEXT_WHOLEWORD = 2;
constexpr LONG FINDTEXT_MATCHCASE = 4;

struct IServiceProvider : IUnknown {
  virtual HRESULT QueryService(REFGUID service, REFIID riid, void** ppv) = 0;

 protected:
  ~IServiceProvider() = default;
};

// The markup of one document: obtained by querying the document.
struct IMarkupContainer : IUnknown {
  virtual HRESULT OwningDoc(IHTMLDocument2** doc) = 0;

 protected:
  ~IMarkupContainer() = default;
};
using IMarkupContainer2 = IMarkupContainer;

// A live position between two items of a document's markup. A new pointer is
// unpositioned until it is placed; every change of the page moves it with the markup.
struct IMarkupPointer : IUnknown {
  virtual HRESULT OwningDoc(IHTMLDocument2** doc) = 0;
  virtual HRESULT Gravity(POINTER_GRAVITY* gravity) = 0;
  virtual HRESULT SetGravity(POINTER_GRAVITY gravity) = 0;
  virtual HRESULT IsPositioned(BOOL* positioned) = 0;
  virtual HRESULT Unposition() = 0;
  // Comparisons of two positioned pointers of one document, by markup position.
  virtual HRESULT IsEqualTo(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsLeftOf(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsLeftOfOrEqualTo(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsRightOf(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsRightOfOrEqualTo(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT MoveAdjacentToElement(IHTMLElement* element, ELEMENT_ADJACENCY adjacency) = 0;
  virtual HRESULT MoveToPointer(IMarkupPointer* other) = 0;
  virtual HRESULT MoveToContainer(IMarkupContainer* container, BOOL atStart) = 0;
  // Reports (and with move passes) the item to the left or right. For text, cch
  // is in: the most characters wanted (-1 or a null cch: the whole run), out: the
  // characters passed or available; text, when given, receives them in document order.
  virtual HRESULT Left(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* cch,
                       OLECHAR* text) = 0;
  virtual HRESULT Right(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* cch,
                        OLECHAR* text) = 0;
  // The element whose content holds the position; null outside every element.
  virtual HRESULT CurrentScope(IHTMLElement** scope) = 0;
  virtual HRESULT GetContainer(IMarkupContainer** container) = 0;
  virtual HRESULT MoveUnit(MOVEUNIT_ACTION unit) = 0;
  // The index of the position in the stream of start tags, end tags and characters
  // of the container (see MarkupPosition.h).
  virtual HRESULT GetMarkupPosition(LONG* position) = 0;
  virtual HRESULT MoveToMarkupPosition(IMarkupContainer* container, LONG position) = 0;

 protected:
  ~IMarkupPointer() = default;
};
using IMarkupPointer2 = IMarkupPointer;

struct IMarkupServices : IUnknown {
  virtual HRESULT CreateMarkupPointer(IMarkupPointer** pointer) = 0;
  // A new element, not in the page, with attributes parsed from text such as "id='x'".
  virtual HRESULT CreateElement(ELEMENT_TAG_ID tag, OLECHAR* attributes, IHTMLElement** element) = 0;
  // Puts an element (not yet in the page) into it, holding what lies between start
  // and finish; empty when they are at one place.
  virtual HRESULT InsertElement(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* finish) = 0;
  // Takes out the element's tags; its content stays where it was.
  virtual HRESULT RemoveElement(IHTMLElement* element) = 0;
  // Takes out everything between the two pointers.
  virtual HRESULT Remove(IMarkupPointer* start, IMarkupPointer* finish) = 0;
  // Inserts literal text (cch -1: up to the first NUL).
  virtual HRESULT InsertText(OLECHAR* text, LONG cch, IMarkupPointer* position) = 0;
  virtual HRESULT MovePointersToRange(IHTMLTxtRange* range, IMarkupPointer* start, IMarkupPointer* finish) = 0;
  virtual HRESULT MoveRangeToPointers(IMarkupPointer* start, IMarkupPointer* finish, IHTMLTxtRange* range) = 0;
  // Parses a whole page into a new container of its own (no flags are known);
  // start and finish, when given, go to that container's start and end.
  virtual HRESULT ParseString(OLECHAR* html, DWORD flags, IMarkupContainer** container, IMarkupPointer* start,
                              IMarkupPointer* finish) = 0;
  // Puts a copy of what lies between start and finish (of any container) at target.
  virtual HRESULT Copy(IMarkupPointer* start, IMarkupPointer* finish, IMarkupPointer* target) = 0;

 protected:
  ~IMarkupServices() = default;
};
using IMarkupServices2 = IMarkupServices;

// A range of the page between two markup pointers, with the text-range operations.
// Units of move, moveStart and moveEnd: "character" (one character of text, tags
// passed freely) and "word".
struct IHTMLTxtRange : IDispatch {
  // The HTML of the range, with the tags of elements it cuts through, so that it
  // stands on its own.
  virtual HRESULT get_htmlText(BSTR* p) = 0;
  virtual HRESULT put_text(BSTR v) = 0;
  // The text as the page renders it (the innerText rule).
  virtual HRESULT get_text(BSTR* p) = 0;
  virtual HRESULT parentElement(IHTMLElement** p) = 0;
  virtual HRESULT duplicate(IHTMLTxtRange** p) = 0;
  virtual HRESULT inRange(IHTMLTxtRange* other, VARIANT_BOOL* p) = 0;
  virtual HRESULT isEqual(IHTMLTxtRange* other, VARIANT_BOOL* p) = 0;
  virtual HRESULT collapse(VARIANT_BOOL toStart) = 0;
  virtual HRESULT move(BSTR unit, LONG count, LONG* actual) = 0;
  virtual HRESULT moveStart(BSTR unit, LONG count, LONG* actual) = 0;
  virtual HRESULT moveEnd(BSTR unit, LONG count, LONG* actual) = 0;
  // Makes this range the document's selection.
  virtual HRESULT select() = 0;
  // Replaces the range by the HTML, parsed as content of the element around it;
  // the range ends collapsed after what was inserted.
  virtual HRESULT pasteHTML(BSTR html) = 0;
  virtual HRESULT moveToElementText(IHTMLElement* element) = 0;
  // how: "StartToStart", "StartToEnd", "EndToStart" or "EndToEnd": this range's end
  // first named goes to the other range's end second named.
  virtual HRESULT setEndPoint(BSTR how, IHTMLTxtRange* other) = 0;
  virtual HRESULT compareEndPoints(BSTR how, IHTMLTxtRange* other, LONG* result) = 0;
  // Searches forward (count > 0) or backward within count characters; without
  // FINDTEXT_MATCHCASE case is ignored.
  virtual HRESULT findText(BSTR text, LONG count, LONG flags, VARIANT_BOOL* found) = 0;

 protected:
  ~IHTMLTxtRange() = default;
};

// A range of the DOM with the standard's live-range behaviour. Node arguments are
// any interface of a node (IHTMLDOMNode, IHTMLElement …).
struct IHTMLDOMRange : IDispatch {
  virtual HRESULT get_startContainer(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_startOffset(LONG* p) = 0;
  virtual HRESULT get_endContainer(IHTMLDOMNode** p) = 0;
  virtual HRESULT get_endOffset(LONG* p) = 0;
  virtual HRESULT get_collapsed(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_commonAncestorContainer(IHTMLDOMNode** p) = 0;
  virtual HRESULT setStart(IDispatch* node, LONG offset) = 0;
  virtual HRESULT setEnd(IDispatch* node, LONG offset) = 0;
  virtual HRESULT setStartBefore(IDispatch* node) = 0;
  virtual HRESULT setStartAfter(IDispatch* node) = 0;
  virtual HRESULT setEndBefore(IDispatch* node) = 0;
  virtual HRESULT setEndAfter(IDispatch* node) = 0;
  virtual HRESULT collapse(VARIANT_BOOL toStart) = 0;
  virtual HRESULT selectNode(IDispatch* node) = 0;
  virtual HRESULT selectNodeContents(IDispatch* node) = 0;
  // -1, 0 or 1: how this range's end compares with the source range's end.
  virtual HRESULT compareBoundaryPoints(short how, IDispatch* sourceRange, LONG* result) = 0;
  virtual HRESULT deleteContents() = 0;
  // The content moved out of the page (extract) or copied (clone) into a new
  // document fragment; elements cut by an end come along as copies holding their part.
  virtual HRESULT extractContents(IHTMLDOMNode** fragment) = 0;
  virtual HRESULT cloneContents(IHTMLDOMNode** fragment) = 0;
  // A document fragment inserts its children.
  virtual HRESULT insertNode(IDispatch* node) = 0;
  virtual HRESULT surroundContents(IDispatch* newParent) = 0;
  virtual HRESULT cloneRange(IHTMLDOMRange** p) = 0;
  virtual HRESULT toString(BSTR* p) = 0;
  virtual HRESULT detach() = 0;

 protected:
  ~IHTMLDOMRange() = default;
};

struct IDocumentRange : IUnknown {
  // A new range collapsed at the start of the document element.
  virtual HRESULT createRange(IHTMLDOMRange** p) = 0;

 protected:
  ~IDocumentRange() = default;
};

// The document's selection: "None", "Text" or "Control".
struct IHTMLSelectionObject : IDispatch {
  // The selected range: a text range (for a control selection, around the element).
  virtual HRESULT createRange(IDispatch** p) = 0;
  virtual HRESULT empty() = 0;
  virtual HRESULT get_type(BSTR* p) = 0;

 protected:
  ~IHTMLSelectionObject() = default;
};

// The document's selection as the W3C selection API sees it: the same selection
// that IHTMLSelectionObject reports. It holds one range at most.
struct IHTMLSelection : IDispatch {
  // Makes a DOM range of this document the selection when there is none yet.
  virtual HRESULT addRange(IDispatch* range) = 0;
  virtual HRESULT removeAllRanges() = 0;

 protected:
  ~IHTMLSelection() = default;
};

// A control selection: the selected elements (the engine selects one at a time).
struct IHTMLControlRange : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT item(LONG index, IHTMLElement** p) = 0;

 protected:
  ~IHTMLControlRange() = default;
};

// A piece of a selection between two places of the markup.
struct ISegment : IUnknown {
  virtual HRESULT GetPointers(IMarkupPointer* start, IMarkupPointer* end) = 0;

 protected:
  ~ISegment() = default;
};

// The segment of a selected element.
struct IElementSegment : ISegment {
  virtual HRESULT GetElement(IHTMLElement** element) = 0;

 protected:
  ~IElementSegment() = default;
};

// Walks the segments of a selection, from the first.
struct ISegmentListIterator : IUnknown {
  virtual HRESULT Current(ISegment** segment) = 0;  // E_FAIL past the last
  virtual HRESULT First() = 0;
  virtual HRESULT IsDone() = 0;  // S_OK past the last, else S_FALSE
  virtual HRESULT Advance() = 0;

 protected:
  ~ISegmentListIterator() = default;
};

// The segments of a selection: a control range answers it.
struct ISegmentList : IUnknown {
  virtual HRESULT CreateIterator(ISegmentListIterator** iterator) = 0;

 protected:
  ~ISegmentList() = default;
};

// A hook of the editing chain: designers see each event before the engine's
// default handling, the latest added first.
struct IHTMLEditDesigner : IUnknown {
  // S_OK: the event is handled and goes no further; S_FALSE: let it pass on.
  virtual HRESULT PreHandleEvent(DISPID event, IHTMLEventObj* object) = 0;
  virtual HRESULT PostHandleEvent(DISPID event, IHTMLEventObj* object) = 0;
  virtual HRESULT TranslateAccelerator(DISPID event, IHTMLEventObj* object) = 0;
  virtual HRESULT PostEditorEventNotify(DISPID event, IHTMLEventObj* object) = 0;

 protected:
  ~IHTMLEditDesigner() = default;
};

struct IHTMLEditServices : IUnknown {
  virtual HRESULT AddDesigner(IHTMLEditDesigner* designer) = 0;
  virtual HRESULT RemoveDesigner(IHTMLEditDesigner* designer) = 0;
  // Makes the range between two pointers the document's selection.
  virtual HRESULT SelectRange(IMarkupPointer* start, IMarkupPointer* end, SELECTION_TYPE type) = 0;

 protected:
  ~IHTMLEditServices() = default;
};
using IHTMLEditServices2 = IHTMLEditServices;

// BODY answers it.
struct IHTMLBodyElement : IDispatch {
  // A text range over the body's content.
  virtual HRESULT createTextRange(IHTMLTxtRange** range) = 0;

 protected:
  ~IHTMLBodyElement() = default;
};

extern const IID IID_IMarkupContainer;
extern const IID IID_IMarkupContainer2;
extern const IID IID_IMarkupPointer;
extern const IID IID_IMarkupPointer2;
extern const IID IID_IMarkupServices;
extern const IID IID_IMarkupServices2;
extern const IID IID_IHTMLTxtRange;
extern const IID IID_IHTMLDOMRange;
extern const IID IID_IDocumentRange;
extern const IID IID_IHTMLSelectionObject;
extern const IID IID_IHTMLEditDesigner;
extern const IID IID_IHTMLEditServices;
extern const IID IID_IHTMLEditServices2;
extern const IID IID_IHTMLBodyElement;
extern const IID IID_IHTMLSelection;
extern const IID IID_IHTMLControlRange;
extern const IID IID_ISegment;
extern const IID IID_IElementSegment;
extern const IID IID_ISegmentListIterator;
extern const IID IID_ISegmentList;
// The service through which a document hands out its edit services.
extern const GUID SID_SHTMLEditServices;

QV_INTERFACE_ID(IServiceProvider, IID_IServiceProvider);
QV_INTERFACE_ID(IMarkupContainer, IID_IMarkupContainer);
QV_INTERFACE_ID(IMarkupPointer, IID_IMarkupPointer);
QV_INTERFACE_ID(IMarkupServices, IID_IMarkupServices);
QV_INTERFACE_ID(IHTMLTxtRange, IID_IHTMLTxtRange);
QV_INTERFACE_ID(IHTMLDOMRange, IID_IHTMLDOMRange);
QV_INTERFACE_ID(IDocumentRange, IID_IDocumentRange);
QV_INTERFACE_ID(IHTMLSelectionObject, IID_IHTMLSelectionObject);
QV_INTERFACE_ID(IHTMLEditDesigner, IID_IHTMLEditDesigner);
QV_INTERFACE_ID(IHTMLEditServices, IID_IHTMLEditServices);
QV_INTERFACE_ID(IHTMLBodyElement, IID_IHTMLBodyElement);
QV_INTERFACE_ID(IHTMLSelection, IID_IHTMLSelection);
QV_INTERFACE_ID(IHTMLControlRange, IID_IHTMLControlRange);
QV_INTERFACE_ID(ISegment, IID_ISegment);
QV_INTERFACE_ID(IElementSegment, IID_IElementSegment);
QV_INTERFACE_ID(ISegmentListIterator, IID_ISegmentListIterator);
QV_INTERFACE_ID(ISegmentList, IID_ISegmentList);
