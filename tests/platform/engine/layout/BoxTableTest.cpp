// The layout's table from nodes to their boxes, keyed by the boxes' own nodes, against a
// standard map through random insertions, replacements and removals that fill, empty and wrap
// around the table (with many nodes whose hashes share their tag bits).
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "platform/engine/layout/BoxTable.h"

using engine::BoxTable;
using engine::LayoutBox;
using engine::Node;

TEST(BoxTable, AnswersAsAMapThroughRandomPutsReplacementsAndRemovals) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    // Few nodes for long runs of removals and reinsertions in a small table, many for growth.
    const size_t nodeCount = seed % 2 ? 40 : 3000;
    // Only their addresses are read: the nodes stand 16 bytes apart, as a page's do at least.
    std::vector<char> nodeBytes(nodeCount * 16);
    auto nodeAt = [&](size_t i) { return reinterpret_cast<const Node*>(&nodeBytes[i * 16]); };
    // Two boxes for each node, so that a node's entry can be given its other box.
    std::vector<LayoutBox> boxes(nodeCount * 2);
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i].node = const_cast<Node*>(nodeAt(i / 2));
    BoxTable table;
    std::unordered_map<const Node*, LayoutBox*> expected;
    for (int step = 0; step < 20000; ++step) {
      LayoutBox* box = &boxes[random() % boxes.size()];
      switch (random() % 3) {
        case 0:
        case 1: table.put(box), expected[box->node] = box; break;
        default: table.erase(box->node), expected.erase(box->node); break;
      }
      if (step % 1000 == 999) table.fit();
      if (step % 97 == 0 || nodeCount < 100) {
        ASSERT_EQ(table.size(), expected.size()) << "seed " << seed << " step " << step;
        for (size_t i = 0; i < nodeCount; ++i) {
          auto it = expected.find(nodeAt(i));
          ASSERT_EQ(table.find(nodeAt(i)), it == expected.end() ? nullptr : it->second)
              << "seed " << seed << " step " << step;
        }
      }
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(table.contains(nodeAt(0)));
    EXPECT_EQ(table.find(nullptr), nullptr);
    table.erase(nodeAt(0));  // nothing to take out of an empty table
  }
}
