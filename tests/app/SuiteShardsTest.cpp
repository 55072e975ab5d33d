// The shards of this program run whole suites: every suite falls into exactly one shard, and the
// shards' costs stay close.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/SuiteShards.h"

namespace {

// One deal: costs holds a cost per suite, and shards holds, at the same index, the shard that
// suite must land in.
struct SuiteShardsDealCase {
  const char* what;
  std::vector<int> costs;
  int total;
  std::vector<int> shards;
};

}  // namespace

TEST(SuiteShards, DealsTheCostliestSuitesFirstToTheLeastLoadedShard) {
  // In the first case 5 goes to shard 0, then both 3s to shard 1 (loads 0 and 3 against 5), and
  // the 1 to shard 0, since 5 is less than 6.
  const SuiteShardsDealCase cases[] = {
      {"costliest first, each next to the lightest", {5, 3, 3, 1}, 2, {0, 1, 1, 0}},
      {"one costly suite has a shard to itself", {10, 1, 1, 1}, 2, {0, 1, 1, 1}},
      {"equal costs go in order, lowest shard on a tie", {1, 1, 1}, 2, {0, 1, 0}},
      {"a late costly suite is dealt before the cheap ones", {1, 1, 9, 1}, 3, {1, 2, 0, 1}},
      {"more shards than suites leaves shards empty", {2, 2}, 4, {0, 1}},
      {"one shard takes everything", {4, 1, 7}, 1, {0, 0, 0}},
      {"no suites", {}, 3, {}},
  };
  for (const SuiteShardsDealCase& c : cases) EXPECT_EQ(SuiteShards::Deal(c.costs, c.total), c.shards) << c.what;
}

TEST(SuiteShards, EverySuiteOfThisProgramRunsInExactlyOneShard) {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int total : {1, 5, 32}) {
    std::map<std::string, int> named;
    for (int index = 0; index < total; ++index) {
      const std::string filter = SuiteShards::Filter(unit, index, total);
      // Excludes all tests: the filter of a shard left without suites.
      if (filter == "-*") continue;
      size_t begin = 0;
      while (begin <= filter.size()) {
        // After the last colon find gives npos; min turns that into the end of the text, and begin
        // then passes it and ends the loop.
        const size_t end = std::min(filter.find(':', begin), filter.size());
        ++named[filter.substr(begin, end - begin)];
        begin = end + 1;
      }
    }
    // Comes before the loop, because looking up a missing name with [] adds it to the map.
    ASSERT_EQ(named.size(), static_cast<size_t>(unit.total_test_suite_count())) << total << " shards";
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
      EXPECT_EQ(named[std::string(unit.GetTestSuite(i)->name()) + ".*"], 1) << unit.GetTestSuite(i)->name() << " in " << total << " shards";
  }
}
