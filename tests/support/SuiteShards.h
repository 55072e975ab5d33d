#pragma once
// SuiteShards: deals a test program's suites, not its single cases, to the shards CTest runs.
// GoogleTest's own sharding deals cases round-robin, so a suite that starts one editor for all
// its cases would start it again in nearly every shard; keeping a suite's cases in one shard
// starts it once.
#include <string>
#include <vector>

namespace testing {
class UnitTest;
}  // namespace testing

class SuiteShards {
 public:
  // The shard (0 … total-1) of each suite, given each suite's cost: the costliest suite first
  // to the shard with the least cost so far (the lowest such shard on a tie, the earlier suite
  // on a tie of costs), so that the shards end close to one another and every shard of the
  // program deals alike.
  static std::vector<int> Deal(const std::vector<int>& costs, int total);
  // The GoogleTest filter that runs the suites Deal gives shard `index`, each suite costing its
  // number of cases; one that runs nothing when the shard has none.
  static std::string Filter(const testing::UnitTest& unit, int index, int total);
};
