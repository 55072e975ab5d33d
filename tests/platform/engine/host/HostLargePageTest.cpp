// A very large page file is read and parsed away from the view's thread and its nodes made
// in pieces: the view still reaches complete through the same three states, tells its site
// the same two things, and shows the tree a load at once makes; a later navigation or the
// window's end while the file is read leaves nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/HostTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace hosttest;

namespace {

// Some 1.5 MB: past the size the view reads away from its thread.
std::string LargePage() {
  std::string body;
  for (int i = 0; body.size() < 1500u * 1024u; ++i)
    body += "<h2>見出し " + std::to_string(i) + "</h2><p title=\"説明\">本文 <b>太字</b> と <i>斜体</i>。</p>\n";
  return "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>大</title></head><body>" + body +
         "<p id=\"last\">最後</p></body></html>";
}

// Runs the queue, waiting a little whenever it is empty (the worker posts when it is done),
// until done holds or five minutes passed: a sanitizer build on a machine busy with other
// tests takes most of a minute for this page, and the limit is only there to end a hang.
template <class Done>
bool RunUntil(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    if (!PumpOne()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The state of the page shown when another window of the thread was painted. Test thread only.
std::string g_stateAtPaint;
engine::DocumentView* g_paintedBeside = nullptr;

LRESULT WitnessProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
  if (g_paintedBeside) g_stateAtPaint = Utf16ToUtf8(g_paintedBeside->document()->readyState());
  return 0;
}

// Between the pieces the window answers: a paint waiting goes first (made a piece at a time
// by posted messages, the page held every paint and key until its last piece), and a key
// finds the whole page made.
TEST(HostLargePage, ReachesCompleteInTheSameStepsWithTheSameTreeAnsweringOnTheWay) {
  const std::string path = WritePage("host-large-page.htm", LargePage());
  const std::u16string url = FileUrl(path);
  ShownPage page;
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WitnessProcedure;
    wc.lpszClassName = u"QvHostTestWitness";
    return RegisterClassW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  const HWND witness = CreateWindowExW(0, u"QvHostTestWitness", u"witness", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                       nullptr, nullptr, nullptr, nullptr);
  Pump();
  g_paintedBeside = page.view;
  g_stateAtPaint.clear();
  ASSERT_EQ(page.view->navigate(url), S_OK);
  std::vector<std::string> states;
  bool invalidated = false;
  std::string stateAfterKey;
  ASSERT_TRUE(RunUntil([&] {
    engine::Document* shown = page.view->document();
    std::string state = Utf16ToUtf8(shown->readyState());
    if (states.empty() || states.back() != state) states.push_back(state);
    // Its nodes are being made (the body has some of its children): a paint is asked for,
    // and once it came, a key is pressed.
    if (state == "loading" && shown->body() && shown->body()->firstChild()) {
      if (!invalidated) {
        InvalidateRect(witness, nullptr, FALSE);
        invalidated = true;
      } else if (!g_stateAtPaint.empty() && stateAfterKey.empty()) {
        SendMessageW(page.view->window(), WM_KEYDOWN, VK_DOWN, 0);
        stateAfterKey = Utf16ToUtf8(shown->readyState());
        if (states.back() != stateAfterKey) states.push_back(stateAfterKey);
      }
    }
    return state == "complete" && page.view->document()->url() == url;
  }));
  g_paintedBeside = nullptr;
  DestroyWindow(witness);
  EXPECT_EQ(g_stateAtPaint, "loading");
  EXPECT_EQ(stateAfterKey, "interactive");
  EXPECT_EQ(states, (std::vector<std::string>{"uninitialized", "loading", "interactive", "complete"}));
  EXPECT_EQ(page.site.log, (std::vector<std::string>{"interactive " + Utf16ToUtf8(url), "complete " + Utf16ToUtf8(url)}));
  CComPtr<engine::Document> atOnce = engine::Document::Create();
  ASSERT_EQ(atOnce->loadFromFile(path), S_OK);
  engine::Document* shown = page.view->document();
  EXPECT_EQ(shown->charset(), "utf-8");
  EXPECT_TRUE(engine::OuterHtml(shown->documentElement()) == engine::OuterHtml(atOnce->documentElement()));
  ASSERT_NE(shown->elementById(u"last"), nullptr);
}

// The view paints the empty page it shows while the file is read; the large page's boxes and
// first layout are still made in pieces before it reads interactive, so the paint after makes
// no box again, and shows what a layout at once shows.
TEST(HostLargePage, ItsFirstLayoutIsPreparedBeforeItReadsInteractiveThoughTheLoadingPageWasPainted) {
  const std::string path = WritePage("host-large-page3.htm", LargePage());
  ShownPage page;
  ASSERT_EQ(page.view->navigate(FileUrl(path)), S_OK);
  PumpOne();  // loading: the empty page is shown
  ASSERT_EQ(page.view->document()->readyState(), u"loading");
  UpdateWindow(page.view->window());
  ASSERT_GT(page.view->document()->layout().layoutCount(), 0u);
  ASSERT_TRUE(RunUntil([&] { return !page.site.log.empty(); }));
  ASSERT_EQ(page.site.log.front(), "interactive " + Utf16ToUtf8(FileUrl(path)));
  engine::LayoutView& layout = page.view->document()->layout();
  const uint64_t boxesMade = layout.fullLayoutCount();
  UpdateWindow(page.view->window());
  EXPECT_EQ(layout.fullLayoutCount(), boxesMade);
  // Its picture is that of the page loaded and laid out at once.
  CComPtr<engine::Document> atOnce = engine::Document::Create();
  ASSERT_EQ(atOnce->loadFromFile(path), S_OK);
  const SIZE size = layout.viewportSize();
  atOnce->layout().setViewportSize(size.cx, size.cy);
  painttest::Picture shown(page.view->document(), size.cx, size.cy), fresh(atOnce, size.cx, size.cy);
  const auto bytes = static_cast<size_t>(cairo_image_surface_get_stride(shown.surface)) * static_cast<size_t>(size.cy);
  EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(shown.surface), cairo_image_surface_get_data(fresh.surface), bytes), 0);
}

TEST(HostLargePage, ALaterNavigationOrTheWindowsEndWhileItIsReadLeavesNothingBehind) {
  const std::string large = WritePage("host-large-page2.htm", LargePage());
  const std::string small = WritePage("host-small-page.htm", "<p id=small>小</p>");
  {
    ShownPage page;
    ASSERT_EQ(page.view->navigate(FileUrl(large)), S_OK);
    // Loading, then interactive, which hands the file to the worker.
    PumpOne();
    PumpOne();
    ASSERT_EQ(page.view->navigate(FileUrl(small)), S_OK);
    ASSERT_TRUE(RunUntil([&] { return page.view->document()->readyState() == u"complete" && page.view->document()->url() == FileUrl(small); }));
    EXPECT_NE(page.view->document()->elementById(u"small"), nullptr);
    // The large page's late result changes nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (PumpOne()) {
    }
    EXPECT_EQ(page.view->document()->url(), FileUrl(small));
    EXPECT_NE(page.view->document()->elementById(u"small"), nullptr);
    EXPECT_EQ(page.site.log, (std::vector<std::string>{"interactive " + Utf16ToUtf8(FileUrl(small)),
                                                       "complete " + Utf16ToUtf8(FileUrl(small))}));
  }
  {
    // The window goes while its worker reads: the worker is waited for, its message finds no window.
    ShownPage page;
    ASSERT_EQ(page.view->navigate(FileUrl(large)), S_OK);
    PumpOne();
    PumpOne();
  }
  while (PumpOne()) {
  }
}

}  // namespace
