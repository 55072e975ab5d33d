#pragma once
// The engine's geometry interfaces: rectangles of elements, the display services
// with display pointers and their lines, and the engine's caret. Only the members
// the program calls are declared.
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"

struct IDisplayPointer;
struct ILineInfo;
struct IHTMLCaret;

// A rectangle of an element's box in the view's client coordinates; right and
// bottom are exclusive.
struct IHTMLRect : IDispatch {
  virtual HRESULT get_left(LONG* p) = 0;
  virtual HRESULT get_top(LONG* p) = 0;
  virtual HRESULT get_right(LONG* p) = 0;
  virtual HRESULT get_bottom(LONG* p) = 0;

 protected:
  ~IHTMLRect() = default;
};

struct IHTMLRectCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  // VT_I4 index; the item comes back as VT_DISPATCH holding an IHTMLRect.
  virtual HRESULT item(VARIANT* index, VARIANT* result) = 0;

 protected:
  ~IHTMLRectCollection() = default;
};

enum COORD_SYSTEM {
  COORD_SYSTEM_GLOBAL = 0,   // the view's client coordinates
  COORD_SYSTEM_PARENT = 1,
  COORD_SYSTEM_CONTAINER = 2,
  COORD_SYSTEM_CONTENT = 3,
  COORD_SYSTEM_FRAME = 4,
  COORD_SYSTEM_CLIENT = 5,
};

enum DISPLAY_MOVEUNIT {
  DISPLAY_MOVEUNIT_PreviousLine = 1,
  DISPLAY_MOVEUNIT_NextLine = 2,
  DISPLAY_MOVEUNIT_CurrentLineStart = 3,
  DISPLAY_MOVEUNIT_CurrentLineEnd = 4,
  DISPLAY_MOVEUNIT_TopOfWindow = 5,
  DISPLAY_MOVEUNIT_BottomOfWindow = 6,
};

enum CARET_DIRECTION {
  CARET_DIRECTION_INDETERMINATE = 0,
  CARET_DIRECTION_SAME = 1,
  CARET_DIRECTION_BACKWARD = 2,
  CARET_DIRECTION_FORWARD = 3,
};

// Hit-test options and results of IDisplayPointer::MoveToPoint.
constexpr DWORD HT_OPT_AllowAfterEOL = 0x4;
constexpr DWORD HT_RESULTS_Glyph = 0x1;

struct IDisplayServices : IUnknown {
  virtual HRESULT CreateDisplayPointer(IDisplayPointer** pointer) = 0;
  virtual HRESULT GetCaret(IHTMLCaret** caret) = 0;
  // The font in force at a markup pointer's place.
  virtual HRESULT GetComputedStyle(IMarkupPointer* pointer, IHTMLComputedStyle** style) = 0;

 protected:
  ~IDisplayServices() = default;
};

// A place of the page as it is shown: on a line, at an x.
struct IDisplayPointer : IUnknown {
  virtual HRESULT MoveToPoint(POINT point, COORD_SYSTEM system, IHTMLElement* context, DWORD options, DWORD* results) = 0;
  // To the line before or after, at client x (-1: at the pointer's own x).
  virtual HRESULT MoveUnit(DISPLAY_MOVEUNIT unit, LONG x) = 0;
  virtual HRESULT PositionMarkupPointer(IMarkupPointer* pointer) = 0;
  virtual HRESULT MoveToMarkupPointer(IMarkupPointer* pointer, IDisplayPointer* lineContext) = 0;
  virtual HRESULT MoveToPointer(IDisplayPointer* other) = 0;
  virtual HRESULT IsPositioned(BOOL* positioned) = 0;
  virtual HRESULT Unposition() = 0;
  virtual HRESULT GetLineInfo(ILineInfo** info) = 0;
  // The element whose layout holds the pointer's line.
  virtual HRESULT GetFlowElement(IHTMLElement** element) = 0;

 protected:
  ~IDisplayPointer() = default;
};

// The line of a display pointer: x and baseline from the flow element's padding box, unscrolled.
struct ILineInfo : IUnknown {
  virtual HRESULT get_x(LONG* p) = 0;
  virtual HRESULT get_baseLine(LONG* p) = 0;
  virtual HRESULT get_textDescent(LONG* p) = 0;
  virtual HRESULT get_textHeight(LONG* p) = 0;
  virtual HRESULT get_lineDirection(LONG* p) = 0;  // 1: left to right

 protected:
  ~ILineInfo() = default;
};

struct IHTMLCaret : IUnknown {
  virtual HRESULT MoveCaretToPointer(IDisplayPointer* pointer, BOOL scrollIntoView, CARET_DIRECTION direction) = 0;
  virtual HRESULT MoveCaretToPointerEx(IDisplayPointer* pointer, BOOL visible, BOOL scrollIntoView,
                                       CARET_DIRECTION direction) = 0;
  virtual HRESULT Show(BOOL scrollIntoView) = 0;
  virtual HRESULT Hide() = 0;
  virtual HRESULT IsVisible(BOOL* visible) = 0;
  // The caret's top left in client coordinates.
  virtual HRESULT GetLocation(POINT* point, BOOL translate) = 0;
  virtual HRESULT GetHeight(LONG* height) = 0;

 protected:
  ~IHTMLCaret() = default;
};

extern const IID IID_IHTMLRect;
extern const IID IID_IHTMLRectCollection;
extern const IID IID_IDisplayServices;
extern const IID IID_IDisplayPointer;
extern const IID IID_ILineInfo;
extern const IID IID_IHTMLCaret;

QV_INTERFACE_ID(IHTMLRect, IID_IHTMLRect);
QV_INTERFACE_ID(IHTMLRectCollection, IID_IHTMLRectCollection);
QV_INTERFACE_ID(IDisplayServices, IID_IDisplayServices);
QV_INTERFACE_ID(IDisplayPointer, IID_IDisplayPointer);
QV_INTERFACE_ID(ILineInfo, IID_ILineInfo);
QV_INTERFACE_ID(IHTMLCaret, IID_IHTMLCaret);
