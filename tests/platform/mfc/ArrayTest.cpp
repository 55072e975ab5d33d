/*
 * Exercises the array classes and CRect with small values worked out by hand. The growth test
 * carries one array through successive edits, so each expected size rests on the steps before it.
 * The bounds test passes lambdas to ThrowsInvalidArg, which turns a thrown CInvalidArgException
 * into a bool.
 */
#include <gtest/gtest.h>

#include "platform/mfc/Array.h"
#include "platform/mfc/Rect.h"

namespace {

template <typename F>
bool ThrowsInvalidArg(F f) {
  try {
    f();
  } catch (CInvalidArgException* e) {
    // The exception arrives as a pointer, so the handler that ends its journey releases it through
    // Delete.
    e->Delete();
    return true;
  }
  return false;
}

TEST(CArray, GrowsAndInserts) {
  CArray<int, int> a;
  EXPECT_EQ(a.Add(1), 0);
  a.Add(3);
  a.InsertAt(1, 2);
  a.InsertAt(5, 9);  // beyond the end: the gap is value-initialised
  ASSERT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(a[3], 0);
  EXPECT_EQ(a[5], 9);
  a.RemoveAt(3, 2);
  EXPECT_EQ(a.GetSize(), 4);
  a.SetAtGrow(6, 7);
  EXPECT_EQ(a.GetUpperBound(), 6);
  a.InsertAt(0, a[2]);  // an element of the array itself
  EXPECT_EQ(a[0], 3);
}

TEST(CArray, BoundsThrowInvalidArg) {
  CArray<int, int> a;
  a.Add(1);
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a.GetAt(1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)a[-1]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(0, 2); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(3, 1); }));
  EXPECT_FALSE(ThrowsInvalidArg([&] { a.SetAt(0, 5); }));
}

TEST(CArray, StringArrayTakesPointers) {
  CStringArray a;
  a.Add(u"x");
  a.Add(CString(u"y"));
  CStringArray b;
  b.Copy(a);
  // Both of a's strings go in front, giving x, y, x, y; b[2] is the first of the copied ones.
  b.InsertAt(0, &a);
  ASSERT_EQ(b.GetSize(), 4);
  EXPECT_EQ(b[2], u"x");
}

TEST(CObject, RuntimeClassChain) {
  CArray<int, int> a;
  EXPECT_TRUE(a.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(CRect, IntersectAndUnion) {
  CRect r;
  EXPECT_TRUE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
  EXPECT_EQ(r, CRect(5, 5, 10, 10));
  // Right and bottom edges are exclusive, so rectangles meeting at 5,5 share no area.
  EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 5, 5), CRect(5, 5, 9, 9)));
  EXPECT_TRUE(r.IsRectNull());
  EXPECT_TRUE(r.UnionRect(CRect(0, 0, 0, 0), CRect(1, 1, 2, 2)));
  EXPECT_EQ(r, CRect(1, 1, 2, 2));
  EXPECT_TRUE(r.PtInRect(CPoint(1, 1)));
  EXPECT_FALSE(r.PtInRect(CPoint(2, 1)));
}

}  // namespace
