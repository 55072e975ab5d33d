// Page elements as the text and CSS toolkits see them: opaque objects held as their
// IUnknown, answered through the element wrapper. Elements handed back carry one
// reference, which the caller releases.
#include "element/PageElementServices.h"

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/engine/layout/LayoutView.h"
#include "text/IPageElementServices.h"

namespace {

// The element as the caller holds it: its IUnknown with one reference, or null.
IUnknown* GiveIdentity(IHTMLElement* element) {
  IUnknown* identity = nullptr;
  if (element) element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  return identity;
}

class CPageElementServices final : public IPageElementServices {
 public:
  IUnknown* GetParentElement(IUnknown* element) override {
    return GiveIdentity(engine_com::ParentElementOf(CElementPtr(element).m_element));
  }

  IUnknown* GetRootElement(IUnknown* element) override {
    CElementPtr e(element);
    if (!e.m_element) return nullptr;
    // The top of the element's own chain of parents is its document's root only while
    // the element is in the page.
    CComPtr<IHTMLElement> top = e.m_element;
    while (CComPtr<IHTMLElement> parent = engine_com::ParentElementOf(top)) top = parent;
    CComPtr<IDispatch> dispatch;
    e->get_document(&dispatch);
    CComQIPtr<IHTMLDocument2> document(dispatch.p);
    CComPtr<IHTMLElement> root;
    if (document) document->get_documentElement(&root);
    if (!root || !engine_com::SameObject(root, top)) return nullptr;
    return GiveIdentity(root);
  }

  void GetOffsetRect(IUnknown* element, RECT& rect) override {
    CElementPtr e(element);
    rect = RECT{0, 0, 0, 0};
    if (!e.m_element) return;
    LONG left = 0, top = 0, width = 0, height = 0;
    e->get_offsetLeft(&left);
    e->get_offsetTop(&top);
    e->get_offsetWidth(&width);
    e->get_offsetHeight(&height);
    rect = RECT{left, top, left + width - 1, top + height - 1};
  }

  BOOL GetStylePixelSize(IUnknown* element, float& width, float& height) override {
    CElementPtr e(element);
    if (!e.m_element) return FALSE;
    CComPtr<IHTMLStyle> style;
    e->get_style(&style);
    if (!style) return FALSE;
    float w = 0, h = 0;
    style->get_posWidth(&w);
    style->get_posHeight(&h);
    width = w;
    height = h;
    return TRUE;
  }

  // The engine's grid layout knows what one fr came to; no platform interface carries
  // it, so the element's own engine node is asked.
  BOOL GetGridFrSizes(IUnknown* element, float& column, float& row) override {
    engine::Node* node = engine::Node::FromUnknown(element);
    engine::Element* e = node ? node->asElement() : nullptr;
    if (!e || !e->ownerDocument()) return FALSE;
    return e->ownerDocument()->layout().gridFrSizes(e, column, row) ? TRUE : FALSE;
  }

  BOOL GetComputedFont(IUnknown* element, CString& face, float& points, BOOL& bold, BOOL& italic) override {
    CElementPtr e(element);
    CComPtr<IHTMLComputedStyle> computed;
    e.GetComputedStyle(&computed);
    if (!computed) return FALSE;
    e.GetComputedFontName(face);
    LONG twips = 0;
    computed->get_fontSize(&twips);
    points = static_cast<float>(twips) / 20.0f;
    VARIANT_BOOL isBold = VARIANT_FALSE, isItalic = VARIANT_FALSE;
    computed->get_bold(&isBold);
    computed->get_italic(&isItalic);
    bold = isBold == VARIANT_TRUE ? TRUE : FALSE;
    italic = isItalic == VARIANT_TRUE ? TRUE : FALSE;
    return TRUE;
  }

  // The window of the view showing the element's page; null while no view shows it.
  HWND GetDocumentWindow(IUnknown* element) override {
    CElementPtr e(element);
    if (!e.m_element) return nullptr;
    CComPtr<IDispatch> document;
    e->get_document(&document);
    CComQIPtr<IOleWindow> window(document.p);
    HWND hwnd = nullptr;
    if (!window || window->GetWindow(&hwnd) != S_OK) return nullptr;
    return hwnd;
  }

  CString GetTagName(IUnknown* element) override { return CElementPtr(element).GetTagName(); }

  void SetEmptyAttribute(IUnknown* element, LPCWSTR name) override { CElementPtr(element).SetEmptyAttribute(name); }

  void RemoveAttribute(IUnknown* element, LPCWSTR name) override { CElementPtr(element).RemoveAttribute(name); }
};

}  // namespace

void RegisterElementServices() {
  static CPageElementServices services;
  g_pageElementServices.Set(&services);
}
