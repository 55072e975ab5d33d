// The finder nodes' pool: every cut is aligned, its own (no two live cuts share a byte) and
// keeps what was written into it while others are cut and given back, across chunks of
// every size the pool grows through and for sizes it hands to the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/FinderPool.h"

namespace {

struct Cut {
  unsigned char* at;
  std::size_t size;
  unsigned char fill;
};

void Write(Cut& cut) { std::memset(cut.at, cut.fill, cut.size); }

bool Intact(const Cut& cut) {
  for (std::size_t i = 0; i < cut.size; ++i)
    if (cut.at[i] != cut.fill) return false;
  return true;
}

TEST(FinderPool, LiveCutsAreAlignedApartAndKeepTheirBytesAcrossGrowingChunks) {
  CFinderPool pool;
  std::vector<Cut> cuts;
  // About 1.6 MB in all: the first small chunks, the doubling ones and several of the largest,
  // with sizes from one byte to beyond the largest pooled cut.
  auto cutOne = [&](std::size_t n) {
    const std::size_t size = 1 + (n * 37) % 1100;
    Cut cut{static_cast<unsigned char*>(pool.Allocate(size)), size, static_cast<unsigned char>(n * 11 + 1)};
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(cut.at) % 16, 0u) << "size " << size;
    Write(cut);
    cuts.push_back(cut);
  };
  for (std::size_t n = 0; n < 3000; ++n) cutOne(n);
  // Every third given back and cut again, so freed room is reused beside live cuts.
  for (std::size_t n = 0; n < cuts.size(); n += 3) CFinderPool::Free(cuts[n].at);
  std::vector<Cut> kept;
  for (std::size_t n = 0; n < cuts.size(); ++n)
    if (n % 3 != 0) kept.push_back(cuts[n]);
  cuts = kept;
  for (std::size_t n = 3000; n < 4000; ++n) cutOne(n);

  for (const Cut& cut : cuts) EXPECT_TRUE(Intact(cut)) << "a cut of " << cut.size << " bytes was overwritten";
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
  for (const Cut& cut : cuts) spans.emplace_back(reinterpret_cast<std::uintptr_t>(cut.at), reinterpret_cast<std::uintptr_t>(cut.at) + cut.size);
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first) << "two live cuts overlap";
  for (const Cut& cut : cuts) CFinderPool::Free(cut.at);
}

}  // namespace
