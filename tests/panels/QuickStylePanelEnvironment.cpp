// The design view makes its quick-style panel through the maker the program registers at
// start-up; the panels' tests register it once before the first test, as the program does.
#include <gtest/gtest.h>

#include "panels/BillWnd.h"

namespace {

class QuickStylePanelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RegisterQuickStylePanel(); }
};

::testing::Environment* const g_quickStylePanel = ::testing::AddGlobalTestEnvironment(new QuickStylePanelEnvironment);

}  // namespace
