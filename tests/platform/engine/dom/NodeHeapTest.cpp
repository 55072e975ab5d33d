// The node heap cuts blocks that never overlap, keep what is written in them until they are
// freed, and go back to the general heap with the last block cut from them (the address
// sanitizer, on in the test build, reports a block freed twice or never).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "platform/engine/dom/NodeHeap.h"

using namespace engine;

namespace {

struct Cut {
  unsigned char* p;
  std::size_t size;
  unsigned char mark;
};

Cut Take(std::size_t size, unsigned char mark) {
  auto* p = static_cast<unsigned char*>(nodeheap::Allocate(size));
  std::fill(p, p + size, mark);
  return {p, size, mark};
}

bool Intact(const Cut& c) {
  return std::all_of(c.p, c.p + c.size, [&](unsigned char b) { return b == c.mark; });
}

// Cuts of every size up to past the largest cut, over many heap blocks, freed in a random
// order while more are cut.
void Churn(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Cut> live;
  for (int round = 0; round < 6000; ++round) {
    const std::size_t size = 1 + random() % (nodeheap::kLargestCut + 64);
    live.push_back(Take(size, static_cast<unsigned char>(random())));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(live.back().p) % nodeheap::kAlignment, 0u) << size;
    if (random() % 3 == 0) {
      const std::size_t at = random() % live.size();
      ASSERT_TRUE(Intact(live[at])) << round;
      nodeheap::Free(live[at].p, live[at].size);
      live[at] = live.back();
      live.pop_back();
    }
  }
  for (const Cut& c : live) {
    ASSERT_TRUE(Intact(c));
    nodeheap::Free(c.p, c.size);
  }
}

TEST(NodeHeap, CutsKeepTheirContentUntilFreed) {
  Churn(37);
  nodeheap::Free(nullptr, 16);  // as delete of a null pointer
}

TEST(NodeHeap, ThreadsCutFromBlocksOfTheirOwn) {
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t) threads.emplace_back([t] { Churn(100 + t); });
  for (auto& t : threads) t.join();
}

TEST(NodeHeap, ACutOutlivesTheThreadThatMadeIt) {
  Cut kept{};
  std::thread([&] { kept = Take(200, 0x5A); }).join();
  EXPECT_TRUE(Intact(kept));
  nodeheap::Free(kept.p, kept.size);  // the thread's last block goes with it
}

}  // namespace
