// The design view makes its quick-style panel through the maker the program registers at
// start-up; the panels' tests register one before the first test, as the program does, whose
// panels edit the page of the main frame holding the view (none for a view made alone).
#include <gtest/gtest.h>

#include "design/DesignView.h"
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
    auto* frame = view ? dynamic_cast<IMainFrameHost*>(view->GetParentFrame()) : nullptr;
    return MakeQuickStylePanel(view, frame ? frame->Roles() : FrameRoles{});
  }
};

::testing::Environment* const g_quickStylePanel = ::testing::AddGlobalTestEnvironment(new QuickStylePanelEnvironment);

}  // namespace
