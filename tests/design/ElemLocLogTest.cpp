// The design view's location history: recording, steps, and the skipped selection change.
#include <gtest/gtest.h>

#include <vector>

#include "design/ElemLocLog.h"

namespace {

CElemLoc Loc(int visible) {
  CElemLoc loc;
  loc.visible = visible;
  loc.node = visible;
  return loc;
}

// Stands for the design view: a step moves its caret, and the main frame records the
// selection change that follows.
class DesignSide : public CElemLocLog::CTarget {
 public:
  explicit DesignSide(CElemLocLog& log) : m_log(log) {}
  void RestoreLocRange(const CElemLoc& start, const CElemLoc& end) override {
    visited.push_back(start.visible);
    EXPECT_EQ(end.visible, start.visible);
    m_log.Record(start);
  }
  std::vector<int> visited;

 private:
  CElemLocLog& m_log;
};

std::vector<int> Visible(const CElemLocLog& log) {
  std::vector<int> out;
  for (const CElemLoc& loc : log) out.push_back(loc.visible);
  return out;
}

TEST(ElemLocLogTest, StepsMoveTheDesignCaretWithoutRecordingThemselves) {
  CElemLocLog log;
  DesignSide design(log);
  log.SetTarget(&design);
  for (int v : {1, 2, 3}) log.Record(Loc(v));
  EXPECT_EQ(log.GetIndex(), 3);
  EXPECT_FALSE(log.CanGoForward());

  struct Step {
    char op;  // 'b' back, 'f' forward, 'r' record
    int value;
    std::vector<int> entries;
    int index;
    int visited;  // last location visited, -1 for none new
  } steps[] = {
      {'b', 0, {1, 2, 3}, 2, 3},
      {'b', 0, {1, 2, 3}, 1, 2},
      {'r', 9, {1, 9, 2, 3}, 2, -1},  // a new place is inserted at the current place
      {'f', 0, {1, 9, 2, 3}, 3, 2},
      {'f', 0, {1, 9, 2, 3}, 4, 3},
      {'f', 0, {1, 9, 2, 3}, 4, -1},  // at the end: nothing moves
      {'r', 7, {1, 9, 2, 3, 7}, 5, -1},  // and the next selection change is still recorded
      {'b', 0, {1, 9, 2, 3, 7}, 4, 7},
      {'b', 0, {1, 9, 2, 3, 7}, 3, 3},
      {'b', 0, {1, 9, 2, 3, 7}, 2, 2},
      {'b', 0, {1, 9, 2, 3, 7}, 1, 9},
      {'b', 0, {1, 9, 2, 3, 7}, 0, 1},
      {'b', 0, {1, 9, 2, 3, 7}, 0, -1},  // at the start: nothing
  };
  int n = 0;
  for (const Step& s : steps) {
    const size_t before = design.visited.size();
    if (s.op == 'b') log.Back();
    if (s.op == 'f') log.Forward();
    if (s.op == 'r') log.Record(Loc(s.value));
    EXPECT_EQ(Visible(log), s.entries) << "step " << n;
    EXPECT_EQ(log.GetIndex(), s.index) << "step " << n;
    if (s.visited < 0)
      EXPECT_EQ(design.visited.size(), before) << "step " << n;
    else
      EXPECT_EQ(design.visited.back(), s.visited) << "step " << n;
    ++n;
  }
  EXPECT_FALSE(log.CanGoBack());
  EXPECT_TRUE(log.CanGoForward());
  log.Clear();
  EXPECT_EQ(log.GetSize(), 0);
  EXPECT_FALSE(log.CanGoForward());
}

}  // namespace
