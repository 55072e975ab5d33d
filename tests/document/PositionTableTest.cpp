// The position and character-count table: its lookups over known checkpoints, and a table
// built on real pages whose every checkpoint agrees with a count walked from the BODY start.
#include <gtest/gtest.h>

#include "document/DPtr_CCnt.h"
#include "document/MarkupPtr.h"
#include "tests/document/MarkupPtrTestUtil.h"

using namespace toolkittest;

namespace {

// The bounds are set by hand because Add only supplies checkpoints here. They answer a lookup that
// has no checkpoint on the side it asks for: position 5 gets 2 and count 0 from before, and
// position 35 gets 40 and count 99 from after.
CDPtr_CCnt Table(std::initializer_list<p_c> checkpoints) {
  CDPtr_CCnt table;
  for (const p_c& c : checkpoints) table.Add(c);
  table.m_minPos = 2;
  table.m_maxPos = 40;
  table.m_maxChar = 99;
  return table;
}

TEST(PositionTable, LookupsOverCheckpoints) {
  // The last two checkpoints share the count 5, so a lookup by position can tell them apart while
  // a lookup by count has to choose one.
  const CDPtr_CCnt table = Table({{10, 1}, {20, 5}, {30, 5}});
  struct Case {
    int position, lastBefore, posBefore, charsBefore, posAfter, charsAfter;
  } cases[] = {
      {5, -1, 2, 0, 10, 1},   {10, -1, 2, 0, 10, 1}, {11, 0, 10, 1, 20, 5},
      {20, 0, 10, 1, 20, 5},  {30, 1, 20, 5, 30, 5}, {35, 2, 30, 5, 40, 99},
  };
  // "Before" is strict and "after" includes the position itself: 10 finds nothing before it and is
  // its own checkpoint after, while 11 already has checkpoint 0 before it.
  for (const Case& c : cases) {
    EXPECT_EQ(table.FindLastBeforePos(c.position), c.lastBefore) << c.position;
    EXPECT_EQ(table.PosBeforePos(c.position), c.posBefore) << c.position;
    EXPECT_EQ(table.CharsBeforePos(c.position), c.charsBefore) << c.position;
    EXPECT_EQ(table.PosAfterPos(c.position), c.posAfter) << c.position;
    EXPECT_EQ(table.CharsAfterPos(c.position), c.charsAfter) << c.position;
  }
  // Equal counts: the count lookups stop at the first of them.
  EXPECT_EQ(table.FindLastBeforeChars(5), 0);
  EXPECT_EQ(table.PosAfterChars(5), 20);
  // No checkpoint reaches 6 characters, so the last one, at 30, lies before, and the count after
  // falls back to m_maxChar.
  EXPECT_EQ(table.PosBeforeChars(6), 30);
  EXPECT_EQ(table.CharsAfterChars(6), 99);

  const CDPtr_CCnt fresh;
  EXPECT_EQ(fresh.FindLastBeforePos(3), -1);
  EXPECT_EQ(fresh.PosBeforeChars(3), 0);
  EXPECT_EQ(fresh.CharsAfterPos(3), 0);
  EXPECT_EQ(U8(table.Dump()), "[m_minPos=2]\n[m_maxPos=40]\n[m_maxChar=99]\n[size=3]\n(0p=10c=1)\n(1p=20c=5)\n(2p=30c=5)\n");
}

TEST(PositionTable, BuiltCheckpointsAgreeWithWalkedCounts) {
  struct Case {
    const char16_t* page;
    bool startsWithElement;
  } cases[] = {
      {u"<body><p>one <b>two</b></p><p>three&amp;four</p><ul><li>a<li>b</ul></body>", true},
      {u"<body>lead <i>x</i> tail<br>end</body>", false},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(c.page);
    CMarkupPtr walker;
    walker.Create(Doc(doc));
    CDPtr_CCnt table;
    table.Build(walker);
    ASSERT_GT(table.GetSize(), 1);
    // Only the first page opens with an element, which puts a checkpoint of count 0 right at
    // m_minPos. The second opens with the text "lead ", so its first checkpoint must differ.
    EXPECT_EQ(table[0].m_pos == table.m_minPos && table[0].m_chars == 0, c.startsWithElement);
    for (INT_PTR i = 0; i < table.GetSize(); ++i) {
      CMarkupPtr start, at;
      start.Create(Doc(doc));
      start.MoveToBodyStart();
      at.Create(Doc(doc));
      at.MoveToMarkupPosition(table[i].m_pos);
      // Both pointers are made afresh for each checkpoint, so every count is walked from the BODY
      // start and does not build on the one before.
      unsigned blanks = 0;
      EXPECT_EQ(start.CountCharsTo(at, blanks, 0), table[i].m_chars) << i << " " << Around(at);
      if (i > 0) {
        EXPECT_GT(table[i].m_pos, table[i - 1].m_pos);
      }
    }
    EXPECT_EQ(table.m_maxChar, table[table.GetSize() - 1].m_chars);

    // An empty walker leaves the table as it was.
    CMarkupPtr empty;
    const INT_PTR size = table.GetSize();
    table.Build(empty);
    EXPECT_EQ(table.GetSize(), size);
  }
}

}  // namespace
