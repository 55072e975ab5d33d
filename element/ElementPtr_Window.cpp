// The element's link to the view that shows it: the view's window and the mouse capture.
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "platform/engine/host/HostInterfaces.h"

// Reaches the window and the mouse capture through the element's document, giving null or doing
// nothing when there is none.
HWND CElementPtr::GetDocumentHwnd() const {
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  if (!document) return nullptr;
  CComPtr<IOleWindow> window;
  document->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window));
  HWND hwnd = nullptr;
  // A failed call must not leave a stray handle behind.
  if (window && FAILED(window->GetWindow(&hwnd))) hwnd = nullptr;
  return hwnd;
}

void CElementPtr::SetCapture() const {
  if (m_element) m_element->setCapture(VARIANT_TRUE);
}

void CElementPtr::ReleaseCapture() const {
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  // Released on the document, so it need not be this element that holds the capture.
  if (document) document->releaseCapture();
}

HWND CElementPtrA::GetFirstDocumentHwnd() const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    // The first non-empty element decides, even if its handle is null.
    if (!GetAt(i).IsEmpty()) return GetAt(i).GetDocumentHwnd();
  }
  return nullptr;
}
