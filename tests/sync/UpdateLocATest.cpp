#include <gtest/gtest.h>

#include "foundation/EditKeys.h"
#include "sync/UpdateLocA.h"
#include "source/UpdateLocA3.h"

namespace {

TEST(UpdateLocA, EditKeysAreTheTextKeysOnly) {
  struct Range {
    UINT first;
    UINT last;
  } editing[] = {{48, 90}, {8, 9}, {13, 13}, {32, 32}, {46, 46}, {96, 111}, {186, 192}, {219, 226}};
  auto listed = [&](UINT key) {
    for (const Range& r : editing)
      if (key >= r.first && key <= r.last) return 1;
    return 0;
  };
  for (UINT key = 0; key < 256; ++key) EXPECT_EQ(IsEditKey(key), listed(key)) << key;
  // The edges that matter: arrows, Home/End, F5, Shift, Ctrl and Alt never edit.
  for (UINT key : {37u, 38u, 39u, 40u, 35u, 36u, 116u, 16u, 17u, 18u, 47u, 91u, 112u, 193u, 218u, 227u})
    EXPECT_EQ(IsEditKey(key), 0) << key;
}

TEST(UpdateLocA3, EqualEntriesAreRemovedTogetherAndOthersStay) {
  CUpdateLocA3 queue;
  const CUpdateLoc3 a{3, -1, 4};
  const CUpdateLoc3 b{3, -1, -2};  // same run, inside the start tag: a different place
  const CUpdateLoc3 c{3, 0, 4};    // after the first child: a different run
  for (const CUpdateLoc3& e : {a, b, a, c, a}) queue.Add(e);
  EXPECT_EQ(queue.RemoveEqual(queue.GetAt(0)), 3) << "removing by an entry of the queue itself";
  ASSERT_EQ(queue.GetSize(), 2);
  EXPECT_EQ(queue.GetAt(0), b);
  EXPECT_EQ(queue.GetAt(1), c);
  EXPECT_EQ(queue.RemoveEqual(CUpdateLoc3{-1, -1, 0}), 0);
}

}  // namespace
