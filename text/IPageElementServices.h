#pragma once
// What the text and CSS toolkits ask of page elements: sizes, fonts, family, tag names and
// attribute changes. The element toolkit, which is built on top of them, registers its
// implementation at start-up; without one there is nothing to ask and every question
// answers its empty result.
//
// Elements are the engine's element objects, passed and held as their IUnknown; elements
// given back carry one reference, which the caller releases.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

struct IUnknown;

class IPageElementServices {
 public:
  virtual ~IPageElementServices() = default;

  // Family
  virtual IUnknown* GetParentElement(IUnknown* element) = 0;
  // The root ("html") element of the element's document; null when detached.
  virtual IUnknown* GetRootElement(IUnknown* element) = 0;

  // Sizes in pixels
  // offsetLeft, offsetTop, offsetLeft + offsetWidth - 1, offsetTop + offsetHeight - 1.
  virtual void GetOffsetRect(IUnknown* element, RECT& rect) = 0;
  // The inline style's posWidth and posHeight in pixels (0 when not set); FALSE when the
  // element has no style object.
  virtual BOOL GetStylePixelSize(IUnknown* element, float& width, float& height) = 0;
  // The pixel size of one fr of the element's grid columns and rows (the grid analysis of
  // the element as a grid container); FALSE when it cannot be analysed.
  virtual BOOL GetGridFrSizes(IUnknown* element, float& column, float& row) = 0;

  // The computed font: face name, size in points, bold and italic; FALSE when the computed
  // style cannot be obtained.
  virtual BOOL GetComputedFont(IUnknown* element, CString& face, float& points, BOOL& bold,
                               BOOL& italic) = 0;
  // The window that shows the element's document; null without a document.
  virtual HWND GetDocumentWindow(IUnknown* element) = 0;

  // Tag name, with the scope name and ':' before it outside the html scope.
  virtual CString GetTagName(IUnknown* element) = 0;
  // The attribute stays, with an empty value.
  virtual void SetEmptyAttribute(IUnknown* element, LPCWSTR name) = 0;
  virtual void RemoveAttribute(IUnknown* element, LPCWSTR name) = 0;
};

// Filled by RegisterElementServices. The services ask the engine's elements, which belong to
// the UI thread: UI thread only.
inline constinit ServiceSlot<IPageElementServices*> g_pageElementServices{"page element services"};
