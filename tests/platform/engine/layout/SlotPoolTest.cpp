// The pool the boxes are cut from: each live object has a slot of its own, a freed slot is
// given again, and the blocks go back to the heap as they empty, all but one to cut from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/engine/layout/SlotPool.h"

using namespace engine;

namespace {

TEST(SlotPoolTest, SlotsStayApartAndBlocksGoBackAsTheyEmpty) {
  constexpr size_t kSlot = 120;
  constexpr size_t kPerBlock = SlotPool::kBlockBytes / kSlot;  // about: the head takes a little
  // Freed in the order made, backwards, every other one first, and from the middle out.
  enum Order { Forward, Backward, Alternate, MiddleOut };
  for (Order order : {Forward, Backward, Alternate, MiddleOut}) {
    SlotPool pool(kSlot);
    std::vector<char*> made;
    for (size_t i = 0; i < 3 * kPerBlock + 7; ++i) {
      char* p = static_cast<char*>(pool.allocate());
      std::memset(p, static_cast<int>(i & 0x7f), kSlot);
      made.push_back(p);
    }
    EXPECT_EQ(pool.liveSlots(), made.size());
    EXPECT_GE(pool.heldBytes(), 4 * SlotPool::kBlockBytes);
    // No two slots overlap, and each still holds what was written in it.
    std::vector<char*> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], static_cast<ptrdiff_t>(kSlot));
    for (size_t i = 0; i < made.size(); ++i) ASSERT_EQ(made[i][kSlot - 1], static_cast<char>(i & 0x7f)) << order;

    std::vector<size_t> freeing(made.size());
    for (size_t i = 0; i < freeing.size(); ++i) freeing[i] = i;
    if (order == Backward) std::reverse(freeing.begin(), freeing.end());
    if (order == Alternate)
      std::stable_partition(freeing.begin(), freeing.end(), [](size_t i) { return i % 2 == 0; });
    if (order == MiddleOut)
      std::sort(freeing.begin(), freeing.end(), [&](size_t a, size_t b) {
        const auto far = [&](size_t i) { return i > made.size() / 2 ? i - made.size() / 2 : made.size() / 2 - i; };
        return far(a) < far(b);
      });
    // Half freed: a slot asked for then is one of those freed.
    const size_t half = freeing.size() / 2;
    std::set<char*> freed;
    for (size_t k = 0; k < half; ++k) pool.free(made[freeing[k]]), freed.insert(made[freeing[k]]);
    char* again = static_cast<char*>(pool.allocate());
    EXPECT_TRUE(freed.count(again)) << order;
    pool.free(again);
    for (size_t k = half; k < freeing.size(); ++k) pool.free(made[freeing[k]]);
    EXPECT_EQ(pool.liveSlots(), 0u) << order;
    EXPECT_EQ(pool.heldBytes(), SlotPool::kBlockBytes) << order;
  }
}

}  // namespace
