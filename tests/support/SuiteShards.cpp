/*
 * Splits suites among shard processes that never talk to each other: each one computes the whole
 * deal from the same counts and keeps the suites that fall to its own index.
 */
#include "tests/support/SuiteShards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

std::vector<int> SuiteShards::Deal(const std::vector<int>& costs, int total) {
  std::vector<size_t> order(costs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&costs](size_t a, size_t b) { return costs[a] > costs[b]; });
  // At least one load, so min_element has an element to point at when total is zero or negative.
  std::vector<long> load(static_cast<size_t>(std::max(total, 1)), 0);
  std::vector<int> shard(costs.size(), 0);
  // Costs 3, 5, 2, 4 over two shards are taken as 5, 4, 3, 2 and give shards 1, 0, 0, 1, with a
  // load of 7 each.
  for (size_t suite : order) {
    const auto least = std::min_element(load.begin(), load.end());
    *least += costs[suite];
    shard[suite] = static_cast<int>(least - load.begin());
  }
  return shard;
}

std::string SuiteShards::Filter(const testing::UnitTest& unit, int index, int total) {
  std::vector<int> costs;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) costs.push_back(unit.GetTestSuite(i)->total_test_count());
  const std::vector<int> shard = Deal(costs, total);
  std::string filter;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    if (shard[static_cast<size_t>(i)] != index) continue;
    if (!filter.empty()) filter += ':';
    filter += std::string(unit.GetTestSuite(i)->name()) + ".*";
  }
  // Everything but everything: no case.
  return filter.empty() ? "-*" : filter;
}
