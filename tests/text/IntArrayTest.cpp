/*
 * Checks CIntArray's sorting, sorted insertion, filling, searching and parsing, and the key
 * counter CIntCntA nested in it. IntArrayMake builds a list from a vector and IntArrayOf turns it
 * back, so that expected contents can be written as literals. Where a call must refuse its input,
 * the test checks afterwards that the old contents are still there.
 */
#include "text/IntArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/StrArray.h"

namespace {

CIntArray IntArrayMake(const std::vector<int>& values) {
  CIntArray list;
  for (int v : values) list.Add(v);
  return list;
}

std::vector<int> IntArrayOf(const CIntArray& list) { return std::vector<int>(list.begin(), list.end()); }

TEST(IntArray, SortingAndUniqueValues) {
  CIntArray list = IntArrayMake({3, -1, 3, 0, 2});
  list.SortUnique();
  EXPECT_EQ(IntArrayOf(list), (std::vector<int>{0, 2, 3}));  // negative values are dropped
  CIntArray sorted = IntArrayMake({2, 5, 1});
  // The argument picks the direction: 1 sorts ascending, while 0 and a negative number sort
  // descending.
  sorted.Sort(1);
  EXPECT_EQ(IntArrayOf(sorted), (std::vector<int>{1, 2, 5}));
  sorted.Sort(0);
  EXPECT_EQ(IntArrayOf(sorted), (std::vector<int>{5, 2, 1}));
  sorted.Sort(-3);
  EXPECT_EQ(IntArrayOf(sorted), (std::vector<int>{5, 2, 1}));
}

TEST(IntArray, SortedInsertion) {
  // One expected list for each way to insert: InsertSorted and InsertSortedInt keep duplicates,
  // InsertSortedUnique does not. For 6 in {1, 3, 5, 7, 9} all three must choose index 3.
  struct Case { std::vector<int> list; int value; std::vector<int> plain, unique, binary; };
  const Case cases[] = {
      {{}, 4, {4}, {4}, {4}},
      {{5}, 4, {4, 5}, {4, 5}, {4, 5}},
      {{5}, 5, {5, 5}, {5}, {5, 5}},
      {{1, 2, 3}, 2, {1, 2, 2, 3}, {1, 2, 3}, {1, 2, 2, 3}},
      {{1, 2, 3}, 0, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {{1, 2, 3}, 9, {1, 2, 3, 9}, {1, 2, 3, 9}, {1, 2, 3, 9}},
      {{1, 3, 5, 7, 9}, 6, {1, 3, 5, 6, 7, 9}, {1, 3, 5, 6, 7, 9}, {1, 3, 5, 6, 7, 9}},
      {{1, 3, 5, 7, 9}, 8, {1, 3, 5, 7, 8, 9}, {1, 3, 5, 7, 8, 9}, {1, 3, 5, 7, 8, 9}},
      {{1, 1, 1, 1}, 1, {1, 1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Each method changes its list, so each gets a copy of its own.
    CIntArray plain = IntArrayMake(c.list), unique = IntArrayMake(c.list), binary = IntArrayMake(c.list);
    plain.InsertSorted(c.value);
    unique.InsertSortedUnique(c.value);
    InsertSortedInt(binary, c.value);
    EXPECT_EQ(IntArrayOf(plain), c.plain) << c.value;
    EXPECT_EQ(IntArrayOf(unique), c.unique) << c.value;
    EXPECT_EQ(IntArrayOf(binary), c.binary) << c.value;
  }
  // The binary insertion keeps any sequence of insertions ascending.
  CIntArray grown;
  for (int v : {50, 3, 99, 3, 17, 0, 64, 18, 17, -5, 100, 2}) InsertSortedInt(grown, v);
  EXPECT_EQ(IntArrayOf(grown), (std::vector<int>{-5, 0, 2, 3, 3, 17, 17, 18, 50, 64, 99, 100}));
}

TEST(IntArray, FillFindAndCopy) {
  CIntArray list;
  list.Fill(7, 3);
  EXPECT_EQ(IntArrayOf(list), (std::vector<int>{7, 7, 7}));
  // The arguments are value, first index and count: 1 goes to the two elements from index 1.
  list.FillRange(1, 1, 2);
  EXPECT_EQ(IntArrayOf(list), (std::vector<int>{7, 1, 1}));
  // Index 2 with count 2 would end at 4 in a list of 3. The range is refused as a whole, not
  // clipped, or the last element would now be 9.
  list.FillRange(9, 2, 2);  // beyond the count: nothing changes
  list.FillRange(9, -1, 1);
  EXPECT_EQ(IntArrayOf(list), (std::vector<int>{7, 1, 1}));
  // The value stands at indexes 1 and 2, and the first is returned.
  EXPECT_EQ(list.Find(1), 1);
  EXPECT_EQ(list.Find(4), -1);
  CIntArray copy(list);
  // Self-assignment must not clear the list before reading from it.
  copy = copy;
  EXPECT_EQ(IntArrayOf(copy), IntArrayOf(list));
  // Fill sets the size as well as the values, so a count of 0 empties the list.
  list.Fill(0, 0);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(IntArray, ParsingTexts) {
  // A field without a leading number gives 0 instead of being skipped, so an empty text yields one
  // 0. Text after the digits is ignored, as in "7px", and numbers too large for an int stop at its
  // limits.
  struct Case { const char16_t* text; std::vector<int> expected; };
  const Case cases[] = {
      {u"10, -3,x,7px", {10, -3, 0, 7}},
      {u"", {0}},
      {u" +4,\t-0,--1", {4, 0, 0}},
      {u"99999999999,-99999999999", {2147483647, -2147483647 - 1}},
  };
  for (const Case& c : cases) {
    // The 42 must vanish, since parsing replaces the contents.
    CIntArray list = IntArrayMake({42});
    list.ParseList(c.text);
    EXPECT_EQ(IntArrayOf(list), c.expected);
  }
  CIntArray fromList;
  fromList.FromStrings(CStrArray(u"1", u" 2", u"3a"));
  EXPECT_EQ(IntArrayOf(fromList), (std::vector<int>{1, 2, 3}));
}

TEST(IntArray, ToRectNeedsExactlyFourValues) {
  CRect rect(9, 9, 9, 9);
  // With the wrong number of values the rectangle keeps its 9s.
  EXPECT_EQ(IntArrayMake({1, 2, 3}).ToRect(rect), 0);
  EXPECT_EQ(rect, CRect(9, 9, 9, 9));
  EXPECT_EQ(IntArrayMake({1, 2, 3, 4}).ToRect(rect), 1);
  EXPECT_EQ(rect, CRect(1, 2, 3, 4));
}

TEST(IntCntA, CountsByKey) {
  CIntArray::CIntCntA table;
  // An empty table counts as equal. A missing key gives -1, which keeps it apart from a key
  // counted 0 times.
  EXPECT_EQ(table.AllCountsEqual(), 1);
  EXPECT_EQ(table.GetCount(3), -1);
  // Adds the keys 3, 4 and 5, each with count 0.
  table.AddKeys(3, 3);
  EXPECT_EQ(table.IndexOfKey(5), 2);
  EXPECT_EQ(table.IndexOfKey(6), -1);
  EXPECT_EQ(table.AllCountsEqual(), 1);
  // The counts are now 0, 1, 0. The missing key 9 is answered with 0, and adding 1 to keys 3 and 5
  // makes the counts equal again.
  EXPECT_EQ(table.Increment(4), 1);
  EXPECT_EQ(table.Increment(9), 0);
  EXPECT_EQ(table.AllCountsEqual(), 0);
  EXPECT_EQ(table.AddToCount(3, 1), 1);
  EXPECT_EQ(table.AddToCount(5, 1), 1);
  EXPECT_EQ(table.AllCountsEqual(), 1);
  EXPECT_EQ(table.AddToCount(8, 5), 0);
  EXPECT_EQ(table.GetCount(4), 1);
}

}  // namespace
