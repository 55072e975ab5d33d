// The main of test programs whose shards keep each suite's cases together (see SuiteShards).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/SuiteShards.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* total = std::getenv("GTEST_TOTAL_SHARDS");
  const char* index = std::getenv("GTEST_SHARD_INDEX");
  // A filter given by hand is run as GoogleTest deals it; CTest gives none.
  if (total && index && GTEST_FLAG_GET(filter) == "*") {
    GTEST_FLAG_SET(filter, SuiteShards::Filter(*::testing::UnitTest::GetInstance(), std::atoi(index), std::atoi(total)));
    // GoogleTest would deal the suites' cases among the shards once more.
    ::unsetenv("GTEST_TOTAL_SHARDS");
    ::unsetenv("GTEST_SHARD_INDEX");
  }
  return RUN_ALL_TESTS();
}
