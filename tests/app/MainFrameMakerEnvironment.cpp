// The application object makes its main frame through the maker the program registers at
// start-up; the shell's tests register it once before the first test, as the program does.
#include <gtest/gtest.h>

#include "app/MainFrame.h"

namespace {

class MainFrameMakerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { g_mainFrameMaker.Set(&CMainFrame::Make); }
};

::testing::Environment* const g_mainFrameMakerEnvironment =
    ::testing::AddGlobalTestEnvironment(new MainFrameMakerEnvironment);

}  // namespace
