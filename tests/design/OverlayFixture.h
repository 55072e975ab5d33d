#pragma once
// A design view showing the overlay page with the edit behaviour attached to its BODY, as the
// selection controller attaches it, and the captured pixels of the page's window.
#include <cairo.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "design/EditBehave.h"
#include "platform/com/ComVariant.h"
#include "platform/display/WindowCapture.h"
#include "platform/win/Paint.h"
#include "tests/design/DesignInputFixture.h"

namespace designtest {

// Captured pixels as 0xRRGGBB.
struct OverlayPixels {
  explicit OverlayPixels(HWND window) : surface((PumpPending(), CaptureWindow(window))) {
    if (surface) cairo_surface_flush(surface);
  }
  ~OverlayPixels() {
    if (surface) cairo_surface_destroy(surface);
  }
  OverlayPixels(const OverlayPixels&) = delete;
  OverlayPixels& operator=(const OverlayPixels&) = delete;
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0xFFFFFF;
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  y * cairo_image_surface_get_stride(surface));
    return row[x] & 0xFFFFFF;
  }
  // Pixels of exactly the colour inside the rectangle (edges included).
  int Count(uint32_t colour, RECT r) const {
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x) n += At(x, y) == colour;
    return n;
  }
  int CountAll(uint32_t colour) const { return Count(colour, RECT{0, 0, Width() - 1, Height() - 1}); }
  cairo_surface_t* surface;
};

inline constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

class OverlayPage : public DesignViewPage {
 protected:
  void SetUp() override {
    DesignViewPage::SetUp();
    std::ifstream in(std::string(QV_FIXTURES) + "/design/overlay-page.html", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Show(bytes.str());
    behave = CEditBehave::Create();
  }
  void TearDown() override {
    Detach();
    behave.Release();
    DesignViewPage::TearDown();
  }
  IHTMLElement* Body() const {
    CComPtr<IHTMLElement> body;
    Page()->get_body(&body);
    return body;  // the page keeps its own reference
  }
  // addBehavior on BODY with the behaviour as its factory, the target set, the overlay painted.
  void Attach(IHTMLElement* target) {
    CComQIPtr<IHTMLElement2> body2(Body());
    CComVariant factory(static_cast<IUnknown*>(static_cast<IElementBehaviorFactory*>(behave.p)));
    ASSERT_EQ(body2->addBehavior(CComBSTR(kEditBehaveName), &factory, &cookie), S_OK);
    behave->AttachToBody(Body());
    Retarget(target);
  }
  void Retarget(IHTMLElement* target) {
    behave->SetTarget(target);
    behave->InvalidateOverlay();
    PumpPending();
  }
  void Detach() {
    if (!cookie) return;
    CComQIPtr<IHTMLElement2> body2(Body());
    VARIANT_BOOL removed = VARIANT_FALSE;
    body2->removeBehavior(cookie, &removed);
    behave->DetachFromBody();
    cookie = 0;
  }
  RECT RectOf(IHTMLElement* element) const {
    RECT r{};
    CElementPtr(element).GetRect(r);
    return r;
  }
  // Keeps a picture for a person to look at when QV_TEST_PICTURES names a folder.
  void Keep(const char* name) {
    if (const char* dir = std::getenv("QV_TEST_PICTURES")) CaptureWindowToPng(PageWindow(), (std::string(dir) + "/" + name).c_str());
  }

  CComPtr<CEditBehave> behave;
  LONG cookie = 0;
};

}  // namespace designtest
