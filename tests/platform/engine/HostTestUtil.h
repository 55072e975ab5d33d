#pragma once
// A page shown in the engine's view inside a top-level window, for the host tests:
// navigation driven through the message queue, handlers that record what they saw.
#include <cairo.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/host/PageHost.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace hosttest {

// Retrieves and dispatches what the queue holds now, at most limit messages; answers how many.
inline int Pump(int limit = 100) {
  int count = 0;
  MSG msg{};
  while (count < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageW(&msg);
    ++count;
  }
  return count;
}

// Runs one message of the queue; false when it was empty.
inline bool PumpOne() { return Pump(1) == 1; }

inline std::u16string FileUrl(const std::string& path) { return u"file://" + Utf8ToUtf16(path); }

// Writes a page into the test's temporary folder and answers its path.
inline std::string WritePage(const std::string& name, const std::string& html) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path) << html;
  return path;
}

// An event-handler property's value: each call runs the function.
class Handler final : public CRefCounted, public IDispatch {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  explicit Handler(std::function<void()> run) : m_run(std::move(run)) {}
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
    m_run();
    return S_OK;
  }
  static CComVariant Of(std::function<void()> run) {
    CComPtr<Handler> h(new Handler(std::move(run)));
    return CComVariant(static_cast<IDispatch*>(h.p));
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  std::function<void()> m_run;
};

// The site's record of a navigation's notifications, as "interactive url" / "complete url".
class SiteLog final : public engine::DocumentViewSite {
 public:
  void OnPageInteractive(const std::u16string& url) override { log.push_back("interactive " + Utf16ToUtf8(url)); }
  void OnPageComplete(const std::u16string& url) override { log.push_back("complete " + Utf16ToUtf8(url)); }
  IUnknown* ControlSite() override { return controlSite; }
  std::vector<std::string> log;
  IUnknown* controlSite = nullptr;  // not owned
};

// A visible top-level window holding the engine's view over its whole client area.
class ShownPage {
 public:
  explicit ShownPage(int width = 400, int height = 300) {
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"QvHostTestFrame";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    top = CreateWindowExW(0, u"QvHostTestFrame", u"page", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                          nullptr, nullptr);
    view = engine::DocumentView::Create(top, RECT{0, 0, width, height}, &site);
  }
  ~ShownPage() {
    DestroyWindow(top);
    Pump();
  }

  // Navigates and runs the queue until the page reads complete.
  engine::Document* Open(const std::u16string& url) {
    if (view->navigate(url) != S_OK) return nullptr;
    for (int i = 0; i < 20 && !(view->document()->readyState() == u"complete" && view->document()->url() == url); ++i) PumpOne();
    return view->document();
  }

  // Presses, optionally moves through points, and releases the left button.
  void Press(POINT at) { SendMessageW(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
  void Move(POINT at, bool pressed) { SendMessageW(view->window(), WM_MOUSEMOVE, pressed ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y)); }
  void Release(POINT at) { SendMessageW(view->window(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }

  // The window's picture after the view painted.
  cairo_surface_t* Picture() {
    UpdateWindow(view->window());
    cairo_surface_t* surface = GetWindowSurface(top);
    cairo_surface_flush(surface);
    return surface;
  }
  COLORREF Pixel(int x, int y) {
    cairo_surface_t* s = Picture();
    auto px = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4);
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  }

  SiteLog site;
  HWND top = nullptr;
  engine::DocumentView* view = nullptr;
};

}  // namespace hosttest
