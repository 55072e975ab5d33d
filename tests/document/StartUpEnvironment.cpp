// The toolkit test programs start as the editor does: StartUp runs once before the first
// test, so every test sees the program's registrations and replaces them only through
// scoped overrides.
#include <gtest/gtest.h>

#include "document/StartUp.h"

namespace {

class StartUpEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartUp(); }
};

::testing::Environment* const g_startUp = ::testing::AddGlobalTestEnvironment(new StartUpEnvironment);

}  // namespace
