// The design view makes its quick-style panel through the maker the program registers at
// start-up; the panels' tests register one before the first test, as the program does, whose
// panels edit the page of the frame in the slot (a test's fake, or none).
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "foundation/IMainFrameHost.h"
#include "panels/BillWnd.h"

namespace {

class QuickStylePanelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!g_quickStylePanelMaker.Get()) g_quickStylePanelMaker.Set(&MakeForFrame);
  }

 private:
  static std::unique_ptr<IQuickStylePanel> MakeForFrame(CDesignView* view) {
    IMainFrameHost* frame = g_mainFrameHost.Get();
    return MakeQuickStylePanel(view, frame ? frame->Roles() : FrameRoles{});
  }
};

::testing::Environment* const g_quickStylePanel = ::testing::AddGlobalTestEnvironment(new QuickStylePanelEnvironment);

}  // namespace
