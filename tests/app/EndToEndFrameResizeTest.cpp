// The main window resized by the person (or the window manager), larger and then smaller: both
// views stay laid out inside it and the design view keeps showing the page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/WindowCapture.h"
#include "platform/win/Window.h"

#include <cairo.h>

namespace {

// Dark pixels of a window as it shows now: the page's text.
int DarkPixels(HWND hwnd) {
  cairo_surface_t* picture = CaptureWindow(hwnd);
  // The -1 lies below the caller's limit of 100, so a failed capture fails the test like an empty
  // page.
  if (!picture) return -1;
  // Cairo requires a flush before the pixels are read directly from memory.
  cairo_surface_flush(picture);
  int n = 0;
  for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
    // Rows are stepped by the stride in bytes, since it may be larger than the width times four;
    // the cast comes after the addition.
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture));
    // A pixel counts only if red, green and blue are all below 80: 0x202020 does, pure red
    // 0xFF0000 does not.
    for (int x = 0; x < cairo_image_surface_get_width(picture); ++x)
      if (((row[x] >> 16) & 0xFF) < 80 && ((row[x] >> 8) & 0xFF) < 80 && (row[x] & 0xFF) < 80) ++n;
  }
  cairo_surface_destroy(picture);
  return n;
}

namespace fs = std::filesystem;

const char kFrameResizePage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きさ</title>\n</head>\n"
    "<body>\n<h1 id=\"a\">見出し</h1>\n<p>段落です。</p>\n</body>\n</html>\n";

TEST(EndToEndFrameResize, BothViewsFollowTheWindowLargerAndSmaller) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path home = fs::temp_directory_path() / ("qv-frame-resize-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const fs::path page = home / "page.html";
  // The temporary stream is closed at the end of the statement, so the page is complete on disk
  // before the editor opens it.
  std::ofstream(page, std::ios::binary) << kFrameResizePage;
  {
    // The driver lives in its own block and is destroyed before the folder is removed.
    auto driver = std::make_unique<CHeadlessDriver>(home.string());
    ASSERT_TRUE(driver->Start({Utf8ToUtf16(page.string())}, true));
    ASSERT_TRUE(driver->WaitReady());
    HWND frame = driver->Frame()->GetSafeHwnd();
    for (const SIZE size : {SIZE{1100, 800}, SIZE{960, 700}}) {
      ::SetWindowPos(frame, nullptr, 40, 40, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      driver->Pump();
      RECT client{};
      ::GetClientRect(frame, &client);
      for (HWND view : {driver->DesignWindow(), driver->SourceEdit()->GetSafeHwnd()}) {
        RECT r{};
        ::GetWindowRect(view, &r);
        // The right and bottom edges of a RECT are exclusive, so the last pixel inside is one less
        // on each axis.
        POINT corner{r.right - 1, r.bottom - 1};
        ::ScreenToClient(frame, &corner);
        EXPECT_TRUE(::IsWindowVisible(view)) << size.cx << " x " << size.cy;
        EXPECT_GT(r.right - r.left, 100);
        EXPECT_GT(r.bottom - r.top, 100);
        EXPECT_LE(corner.x, client.right);
        EXPECT_LE(corner.y, client.bottom);
      }
      EXPECT_GT(DarkPixels(driver->DesignWindow()), 100) << "the page shows at " << size.cx << " x " << size.cy;
    }
    driver->Close();
  }
  // With an error code, remove_all does not throw, so a failed clean-up does not fail the test.
  std::error_code ignored;
  fs::remove_all(home, ignored);
}

}  // namespace
