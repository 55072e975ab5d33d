// The gap vector holds what a plain vector given the same edits holds, wherever the edits fall
// and however often it grows, and frees what it takes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/richedit/GapVector.h"

namespace {

void ExpectSame(const CGapVector<std::string>& got, const std::vector<std::string>& want, int step) {
  ASSERT_EQ(got.size(), want.size()) << "after step " << step;
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "index " << i << " after step " << step;
}

// Random insertions and erasures, at the place of the last edit, next to it, far from it and at
// the end, now and then after room was reserved (which moves the gap to the end whatever its
// place), from an empty vector and from one made with room at its end: the elements are
// strings longer than a short string's inline room, so an element moved from and read shows
// as empty.
TEST(GapVector, HoldsWhatAVectorHoldsAfterRandomEdits) {
  std::mt19937 random(7);
  auto next = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  int made = 0;
  auto element = [&] { return "element number " + std::to_string(made++) + " of the test"; };
  for (size_t room : {size_t{0}, size_t{1}, size_t{100}}) {
    std::vector<std::string> plain{element(), element()};
    std::vector<std::string> given = plain;
    given.resize(plain.size() + room);
    CGapVector<std::string> gap(std::move(given), plain.size());
    size_t last = 0;
    for (int step = 0; step < 1000; ++step) {
      // Mostly at the last edit's place, as typing does; now and then anywhere.
      size_t at = next(4) == 0 ? next(plain.size() + 1) : std::min(last + next(3), plain.size());
      if (next(16) == 0) gap.reserve(gap.size() + next(200));
      switch (next(4)) {
        case 0:
        case 1: {
          std::vector<std::string> added(1 + next(next(8) == 0 ? 60 : 3));
          for (std::string& s : added) s = element();
          plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
          gap.insert(at, added.begin(), added.end());
          break;
        }
        case 2: {
          const size_t to = std::min(plain.size(), at + next(next(8) == 0 ? 60 : 3));
          plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at), plain.begin() + static_cast<std::ptrdiff_t>(to));
          gap.erase(at, to);
          break;
        }
        default: {
          std::vector<std::string> added{element()};
          plain.push_back(added.back());
          gap.insert(gap.size(), added.begin(), added.end());
          at = plain.size();
          break;
        }
      }
      last = at;
      ExpectSame(gap, plain, step);
      if (HasFatalFailure()) return;
    }
  }
}

// An element taken out is released at once, not kept alive in the gap's slots.
TEST(GapVector, ErasedElementsAreReleased) {
  CGapVector<std::shared_ptr<int>> gap;
  auto held = std::make_shared<int>(1);
  std::vector<std::shared_ptr<int>> added{held, held, held};
  gap.insert(0, added.begin(), added.end());
  added.clear();
  EXPECT_EQ(held.use_count(), 4);
  gap.erase(0, 2);
  EXPECT_EQ(held.use_count(), 2);
  ASSERT_EQ(gap.size(), 1u);
  EXPECT_EQ(gap[0], held);
}

}  // namespace
