// The box tree's small vector, edited as the box tree edits its children (runs put in and
// taken out, the lines after an edit cut off) and compared after each edit with a std::vector
// edited alike: its elements are move-only, as the boxes are, so that an element moved twice
// or left behind shows as a null or a leak.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "platform/engine/layout/CompactVector.h"

using namespace engine;

namespace {

using Item = std::unique_ptr<int>;

std::vector<int> Values(const CompactVector<Item>& v) {
  std::vector<int> out;
  for (const Item& i : v) out.push_back(i ? *i : -1);
  return out;
}

std::vector<int> Values(const std::vector<Item>& v) {
  std::vector<int> out;
  for (const Item& i : v) out.push_back(i ? *i : -1);
  return out;
}

std::vector<Item> Made(int from, int count) {
  std::vector<Item> out;
  for (int i = 0; i < count; ++i) out.push_back(std::make_unique<int>(from + i));
  return out;
}

struct VectorEdit {
  enum Kind { PushBack, InsertOne, InsertRun, Erase, Resize, Adopt, Shrink, Swap } kind;
  int at, count;
};

TEST(CompactVectorTest, EditsLeaveWhatAStdVectorLeaves) {
  const std::vector<std::vector<VectorEdit>> cases = {
      // A run put in at the front, the middle and the end, past the capacity each time.
      {{VectorEdit::PushBack, 0, 3}, {VectorEdit::InsertRun, 0, 5}, {VectorEdit::InsertRun, 4, 9}, {VectorEdit::InsertRun, 17, 2}},
      // A run taken out and another put in its place, as a partial rebuild does.
      {{VectorEdit::PushBack, 0, 10}, {VectorEdit::Erase, 3, 4}, {VectorEdit::InsertRun, 3, 6}, {VectorEdit::Erase, 0, 1}},
      // One put in at each end and in the middle of a list at its capacity.
      {{VectorEdit::PushBack, 0, 4}, {VectorEdit::InsertOne, 0, 1}, {VectorEdit::InsertOne, 5, 1}, {VectorEdit::InsertOne, 3, 1}},
      // Cut off, emptied, grown with empty elements and filled again.
      {{VectorEdit::PushBack, 0, 7}, {VectorEdit::Resize, 2, 0}, {VectorEdit::Erase, 0, 2}, {VectorEdit::Resize, 3, 0}, {VectorEdit::PushBack, 0, 2}},
      // A list built elsewhere taken over, then a run put into it from none.
      {{VectorEdit::PushBack, 0, 2}, {VectorEdit::Adopt, 0, 5}, {VectorEdit::InsertRun, 5, 0}, {VectorEdit::InsertRun, 2, 3}},
      // One element, which stands in the vector itself: another put before it, the list cut
      // down to one again and fitted to it, swapped with a list of many and back.
      {{VectorEdit::PushBack, 0, 1}, {VectorEdit::InsertOne, 0, 1}, {VectorEdit::Erase, 1, 1}, {VectorEdit::Shrink, 0, 0},
       {VectorEdit::Swap, 0, 0}, {VectorEdit::Swap, 0, 0}, {VectorEdit::InsertRun, 1, 2}},
      // A list of one taken over, emptied and fitted to none, then filled from none.
      {{VectorEdit::Adopt, 0, 1}, {VectorEdit::Swap, 0, 0}, {VectorEdit::Erase, 0, 1}, {VectorEdit::Shrink, 0, 0},
       {VectorEdit::Swap, 0, 0}, {VectorEdit::InsertOne, 0, 1}, {VectorEdit::PushBack, 0, 1}},
  };
  int next = 100;
  for (size_t k = 0; k < cases.size(); ++k) {
    CompactVector<Item> v;
    std::vector<Item> want;
    for (const VectorEdit& e : cases[k]) {
      switch (e.kind) {
        case VectorEdit::PushBack:
          for (int i = 0; i < e.count; ++i, ++next) v.push_back(std::make_unique<int>(next)), want.push_back(std::make_unique<int>(next));
          break;
        case VectorEdit::InsertOne: {
          Item* at = v.insert(v.begin() + e.at, std::make_unique<int>(next));
          EXPECT_EQ(at, v.begin() + e.at) << "case " << k;
          want.insert(want.begin() + e.at, std::make_unique<int>(next++));
          break;
        }
        case VectorEdit::InsertRun: {
          std::vector<Item> run = Made(next, e.count), same = Made(next, e.count);
          next += e.count;
          v.insert(v.begin() + e.at, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
          want.insert(want.begin() + e.at, std::make_move_iterator(same.begin()), std::make_move_iterator(same.end()));
          break;
        }
        case VectorEdit::Erase:
          v.erase(v.begin() + e.at, v.begin() + e.at + e.count);
          want.erase(want.begin() + e.at, want.begin() + e.at + e.count);
          break;
        case VectorEdit::Resize:
          v.resize(static_cast<size_t>(e.at));
          want.resize(static_cast<size_t>(e.at));
          break;
        case VectorEdit::Adopt:
          v = Made(next, e.count);
          want = Made(next, e.count);
          next += e.count;
          break;
        case VectorEdit::Shrink:
          v.shrink_to_fit();
          EXPECT_EQ(v.capacity(), v.size()) << "case " << k;
          break;
        case VectorEdit::Swap: {
          // Swapped with a list of three and back: each ends with what it had.
          CompactVector<Item> other;
          for (int i = 0; i < 3; ++i) other.push_back(std::make_unique<int>(-10 - i));
          v.swap(other);
          ASSERT_EQ(Values(v), (std::vector<int>{-10, -11, -12})) << "case " << k;
          other.swap(v);
          break;
        }
      }
      ASSERT_EQ(Values(v), Values(want)) << "case " << k;
      EXPECT_GE(v.capacity(), v.size());
    }
    // Moved away whole, it leaves none behind.
    CompactVector<Item> moved = std::move(v);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(Values(moved), Values(want)) << "case " << k;
  }
}

}  // namespace
