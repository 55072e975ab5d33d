// The packed list keeps its items as a vector would through every kind of edit (the address
// sanitizer, on in the test build, reports an item lost, freed twice or read after its room went).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/dom/PackedList.h"

using namespace engine;

namespace {

std::vector<std::u16string> Items(const PackedList<std::u16string>& list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(PackedList, EditsKeepTheItemsAVectorWouldKeep) {
  // Items too long to stay inside a string's own room, so that a lost or doubled one shows.
  std::mt19937 random(7);
  PackedList<std::u16string> list;
  std::vector<std::u16string> expected;
  for (int step = 0; step < 2000; ++step) {
    const std::u16string item = u"item number " + std::u16string(1 + step % 5, u'x') + static_cast<char16_t>(u'a' + step % 26);
    switch (random() % 6) {
      case 0:
      case 1:
      case 2: {
        const size_t at = random() % (expected.size() + 1);
        list.insert(at, item);
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), item);
        break;
      }
      case 3:
        if (!expected.empty()) {
          const size_t at = random() % expected.size();
          list.erase(at);
          expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
      case 4: {
        PackedList<std::u16string> copy(list);
        list = copy;  // a copy's items are the list's own again
        list.reserve(list.size() + random() % 4);
        break;
      }
      case 5:
        if (random() % 8 == 0) {
          std::vector<std::u16string> out{u"before"};
          list.moveInto(out);
          ASSERT_TRUE(list.empty());
          ASSERT_EQ(list.capacity(), 0u);
          out.erase(out.begin());
          list.assign(std::move(out));
        }
        break;
    }
    ASSERT_EQ(Items(list), expected) << "step " << step;
    ASSERT_GE(list.capacity(), list.size());
  }
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}
