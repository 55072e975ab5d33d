// The design view makes its quick-style panel through the maker the program registers at
// start-up, with the roles the view is handed; the panels' tests register it before the first
// test, as the program does.
#include <gtest/gtest.h>

#include "design/DesignView.h"
#include "panels/BillWnd.h"

namespace {

class QuickStylePanelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!g_quickStylePanelMaker.Get()) g_quickStylePanelMaker.Set(&MakeQuickStylePanel);
  }
};

::testing::Environment* const g_quickStylePanel = ::testing::AddGlobalTestEnvironment(new QuickStylePanelEnvironment);

}  // namespace
