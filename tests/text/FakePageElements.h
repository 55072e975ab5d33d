#pragma once
// Page elements for tests of the text and CSS toolkits: plain objects with a parent, an
// inline style size, a laid-out box, a computed font and a document window, answered
// through page element services that the test registers for its lifetime.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Unknown.h"
#include "text/IPageElementServices.h"

class FakeElement : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  int references = 0;
  FakeElement* parent = nullptr;
  FakeElement* root = nullptr;
  CString tag = u"DIV";
  bool hasStyle = true;
  float styleWidth = 0, styleHeight = 0;
  RECT offset{0, 0, 0, 0};
  bool hasFont = true;
  CString face = u"IPAPGothic";
  float points = 12;
  BOOL bold = FALSE, italic = FALSE;
  HWND window = nullptr;
  bool isGrid = false;
  float columnFr = 0, rowFr = 0;
  std::map<std::u16string, std::u16string> attributes;

  // A laid-out box of the size at the origin.
  void SetOffsetSize(int width, int height) { offset = RECT{0, 0, width - 1, height - 1}; }
};

class FakePageElementServices : public IPageElementServices {
 public:
  static FakeElement* Of(IUnknown* element) { return static_cast<FakeElement*>(element); }
  static IUnknown* Give(FakeElement* element) {
    if (element) element->AddRef();
    return element;
  }

  IUnknown* GetParentElement(IUnknown* element) override { return Give(Of(element)->parent); }
  IUnknown* GetRootElement(IUnknown* element) override { return Give(Of(element)->root); }
  void GetOffsetRect(IUnknown* element, RECT& rect) override { rect = Of(element)->offset; }
  BOOL GetStylePixelSize(IUnknown* element, float& width, float& height) override {
    if (!Of(element)->hasStyle) return FALSE;
    width = Of(element)->styleWidth;
    height = Of(element)->styleHeight;
    return TRUE;
  }
  BOOL GetGridFrSizes(IUnknown* element, float& column, float& row) override {
    if (!Of(element)->isGrid) return FALSE;
    column = Of(element)->columnFr;
    row = Of(element)->rowFr;
    return TRUE;
  }
  BOOL GetComputedFont(IUnknown* element, CString& face, float& points, BOOL& bold, BOOL& italic) override {
    const FakeElement* e = Of(element);
    if (!e->hasFont) return FALSE;
    face = e->face;
    points = e->points;
    bold = e->bold;
    italic = e->italic;
    return TRUE;
  }
  HWND GetDocumentWindow(IUnknown* element) override { return Of(element)->window; }
  CString GetTagName(IUnknown* element) override { return Of(element)->tag; }
  void SetEmptyAttribute(IUnknown* element, LPCWSTR name) override { Of(element)->attributes[name] = u""; }
  void RemoveAttribute(IUnknown* element, LPCWSTR name) override { Of(element)->attributes.erase(name); }

 private:
  // Answers for the life of the fake.
  ScopedServiceOverride<IPageElementServices*> m_registered{g_pageElementServices, this};
};
