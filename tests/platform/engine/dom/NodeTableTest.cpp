// The layout's table from nodes to boxes and styles, against a standard map through random
// insertions and removals that fill, empty and wrap around the table.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/engine/dom/NodeTable.h"

using engine::NodeTable;

namespace {
struct Key {
  char bytes[16];
};
}  // namespace

TEST(NodeTable, AnswersAsAMapThroughRandomInsertionsAndRemovals) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    // Few keys for long runs of removals and reinsertions in a small table, many for growth.
    const size_t keyCount = seed % 2 ? 40 : 3000;
    std::vector<Key> keys(keyCount);
    NodeTable<Key, int> table;
    std::unordered_map<const Key*, int> expected;
    for (int step = 0; step < 20000; ++step) {
      const Key* k = &keys[random() % keyCount];
      switch (random() % 3) {
        case 0:
        case 1: table[k] = step, expected[k] = step; break;
        default: table.erase(k), expected.erase(k); break;
      }
      // Fitted to what it holds, the table has a size no growth gives it, and it wraps there.
      if (step % 1000 == 999) table.fit();
      if (step % 97 == 0 || keyCount < 100) {
        ASSERT_EQ(table.size(), expected.size()) << "seed " << seed << " step " << step;
        for (const Key& key : keys) {
          auto it = expected.find(&key);
          const int* got = table.find(&key);
          ASSERT_EQ(got != nullptr, it != expected.end()) << "seed " << seed << " step " << step;
          if (got) ASSERT_EQ(*got, it->second);
        }
      }
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(table.contains(&keys[0]));
    EXPECT_EQ(table.find(nullptr), nullptr);
  }
}

// Values that own what they hold are moved, never copied or leaked, as entries move back
// after a removal and the table grows.
TEST(NodeTable, MovesOwnedValuesWhenEntriesMove) {
  std::vector<Key> keys(500);
  NodeTable<Key, std::shared_ptr<int>> table;
  auto kept = std::make_shared<int>(7);
  for (size_t i = 0; i < keys.size(); ++i) table[&keys[i]] = kept;
  EXPECT_EQ(kept.use_count(), 501);
  for (size_t i = 0; i < keys.size(); i += 2) table.erase(&keys[i]);
  EXPECT_EQ(kept.use_count(), 251);
  for (size_t i = 1; i < keys.size(); i += 2) ASSERT_EQ(table.find(&keys[i])->get(), kept.get());
  table.clear();
  EXPECT_EQ(kept.use_count(), 1);
}
