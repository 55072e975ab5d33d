// The element tree's tests run with the program's start-up registrations (tag dictionary,
// CSS parsers, page services); calling StartUp again elsewhere changes nothing.
#include <gtest/gtest.h>

#include "document/StartUp.h"

namespace {

class ETreeTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartUp(); }
};

::testing::Environment* const g_etreeStartUp = ::testing::AddGlobalTestEnvironment(new ETreeTestEnvironment);

}  // namespace
