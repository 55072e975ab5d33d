#pragma once
// An application with an HTML view standing where the design view stands, for the waits that
// poll its page.
#include "AppTestSupport.h"
#include "platform/mfc/HtmlView.h"

class DesignPageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    view = new CHtmlView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &main, 1));
  }
  // Starts loading the blank page; it completes as the queue runs.
  void LoadBlank() { view->OnInitialUpdate(); }

  CHtmlView* view = nullptr;
};
