// The editor left alone does no work: once the caret has rested, a stretch of idle time paints
// nothing, neither the page nor anything else of the main window, whatever the design view's
// selection; the next key brings the blinking caret back.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/HighlightCaret.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/paint/CaretBlink.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndPage.h"

namespace {

const char kIdlePage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>静かな頁</title>\n"
    "<style>body{font:16px monospace}</style>\n</head>\n<body>\n"
    "<p id=\"a\">alpha beta gamma</p>\n<div id=\"box\" style=\"width:120px;height:40px;border:1px solid\">箱</div>\n"
    "</body>\n</html>\n";

// Paints of the page's window, counted by a window procedure put in front of the engine's.
// UI thread only, as the window it watches.
struct PaintCounter {
  HWND window = nullptr;
  WNDPROC original = nullptr;
  int paints = 0;
};
PaintCounter g_counter;

LRESULT CountPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && hwnd == g_counter.window) ++g_counter.paints;
  return ::CallWindowProcW(g_counter.original, hwnd, message, wParam, lParam);
}

class EndToEndIdle : public EndToEndPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-idle-e2e", kIdlePage);
    g_counter = PaintCounter{};
    g_counter.window = PageWindow();
    g_counter.original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(g_counter.window, GWLP_WNDPROC));
    ::SetWindowLongPtrW(g_counter.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountPaints));
  }
  void TearDown() override {
    if (::IsWindow(g_counter.window))
      ::SetWindowLongPtrW(g_counter.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_counter.original));
    g_counter = PaintCounter{};
    EndToEndPageTest::TearDown();
  }
  HWND Top() const { return ::GetAncestor(PageWindow(), GA_ROOT); }
  void Focus() {
    ::SetFocus(PageWindow());
    driver->Pump();
  }
  // Paints of the page and damage anywhere in the main window over ms of the clock.
  struct Work {
    int paints;
    int damage;
  };
  Work Over(DWORD ms) {
    const int paints = g_counter.paints, damage = driver->Display()->DamageCount(Top());
    driver->Advance(ms);
    return Work{g_counter.paints - paints, driver->Display()->DamageCount(Top()) - damage};
  }
  // Long enough for the design caret to rest and then the engine's bar it may leave lit.
  static constexpr DWORD kSettle = 2 * kCaretBlinkTimeout + 1000;
};

TEST_F(EndToEndIdle, NothingIsPaintedWhileTheEditorIsLeftAloneWhateverIsSelected) {
  struct Case {
    const char* name;
    LONG from, to;  // in the text of #a; -1: the box selected as an element
    bool caret;     // a blinking caret that a key moves
  };
  const Case cases[] = {
      {"caret inside a word", 3, 3, true},
      {"caret at the paragraph's end", 16, 16, true},
      {"a span of text", 2, 9, false},
      {"an element", -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.from < 0)
      View()->SelectElement(static_cast<IHTMLElement*>(Page()->elementById(u"box")));
    else
      SelectInDesign(u"a", c.from, c.to);
    Focus();
    // Blinking at first: the caret is seen to be there.
    if (c.caret) EXPECT_GE(Over(2000).paints, 2);
    driver->Advance(kSettle);
    const Work idle = Over(5000);
    EXPECT_EQ(idle.paints, 0);
    EXPECT_EQ(idle.damage, 0);
    if (!c.caret) continue;
    // A key moves the caret: it shows at its new place and blinks again, then rests again.
    InjectKey(VK_LEFT, true);
    InjectKey(VK_LEFT, false);
    driver->Pump();
    EXPECT_GE(Over(2000).paints, 3);
    driver->Advance(kSettle);
    EXPECT_EQ(Over(5000).paints, 0);
  }
}

}  // namespace
