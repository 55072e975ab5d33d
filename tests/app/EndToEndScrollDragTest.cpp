// A scroll-bar drag in the design view ends with the left button's release wherever the release
// lands: on the view, or outside it where the view never hears of it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndPage.h"

namespace {

std::string LongPage() {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>長い頁</title>\n</head>\n<body>\n";
  for (int i = 0; i < 120; ++i) html += "<p>行 " + std::to_string(i) + "</p>\n";
  return html + "</body>\n</html>\n";
}

class EndToEndScrollDrag : public EndToEndPageTest {
 protected:
  void SetUp() override { OpenPage("qv-scroll-drag-e2e", LongPage()); }
  CProcessSelectDrag& Drag() const { return *View()->GetSelectDrag(); }
  void StartDrag() {
    RECT page{};
    ::GetWindowRect(View()->GetDocumentView()->window(), &page);
    Drag().StartScrollBarDrag(POINT{page.right - 5, page.top + 40}, 0);
    ASSERT_EQ(Drag().scrollBarDrag, 1);
    ASSERT_EQ(::GetCapture(), View()->GetSafeHwnd());
  }
};

TEST_F(EndToEndScrollDrag, AReleaseOutsideTheViewEndsTheDrag) {
  struct Case {
    const char* name;
    HWND (*target)(CHeadlessDriver&);
    bool captureLost;
  } cases[] = {
      {"on the source view, the capture lost", [](CHeadlessDriver& d) { return d.SourceWindow(); }, true},
      {"on the main window", [](CHeadlessDriver& d) { return d.Frame()->GetSafeHwnd(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartDrag();
    if (c.captureLost) ::ReleaseCapture();
    // Straight to the other window: the view's own handlers never see it.
    ::PostMessageW(c.target(*driver), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    driver->Pump();
    EXPECT_EQ(Drag().scrollBarDrag, 0);
    EXPECT_NE(::GetCapture(), View()->GetSafeHwnd());
  }
  // Once ended, a later release has nothing to end and changes nothing.
  ::PostMessageW(driver->SourceWindow(), WM_LBUTTONUP, 0, 0);
  driver->Pump();
  EXPECT_EQ(Drag().scrollBarDrag, 0);
}

}  // namespace
