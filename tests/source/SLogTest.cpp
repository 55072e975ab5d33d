// The source view's caret history: recording, back and forward, shifting by edits.
#include <functional>
#include <string>
#include <vector>

#include "StateTestControl.h"
#include "source/SLog.h"

namespace {

class SLogTest : public StateTestControl {
 protected:
  void SetUp() override {
    StateTestControl::SetUp();
    SetText(std::u16string(100, u'x'));
    log.SetControl(&control);
  }
  std::vector<int> Positions() const { return std::vector<int>(log.begin(), log.end()); }

  CSLog log;
};

enum Op { kClick, kPut, kBack, kForward, kShift, kClear };

struct Step {
  Op op;
  int a, b;  // caret position; or shift offset and delta
  std::vector<int> positions;
  int index;
  int caret;  // -1: not checked
};

void RunSteps(CSLog& log, CRichEditCtrl& control, const std::vector<Step>& steps,
         const std::function<std::vector<int>()>& positions) {
  int n = 0;
  for (const Step& s : steps) {
    switch (s.op) {
      case kClick:  // a press records where the caret stood, then the caret moves
        control.SetSel(s.a, s.a);
        log.RecordNow();
        break;
      case kPut:
        control.SetSel(s.a, s.a);
        break;
      case kBack:
        log.Back();
        break;
      case kForward:
        log.Forward();
        break;
      case kShift:
        log.ShiftPositions(s.a, s.b);
        break;
      case kClear:
        log.Clear();
        break;
    }
    EXPECT_EQ(positions(), s.positions) << "step " << n;
    EXPECT_EQ(log.GetIndex(), s.index) << "step " << n;
    if (s.caret >= 0) {
      LONG start = 0, end = 0;
      control.GetSel(start, end);
      EXPECT_EQ(start, s.caret) << "step " << n;
    }
    ++n;
  }
}

TEST_F(SLogTest, BackForwardAndShiftsFollowTheHistory) {
  const std::vector<Step> steps = {
      {kClick, 10, 0, {10}, 1, 10},
      {kClick, 10, 0, {10}, 1, 10},  // the same place twice is one position
      {kClick, 20, 0, {10, 20}, 2, 20},
      {kClick, 30, 0, {10, 20, 30}, 3, 30},
      {kPut, 35, 0, {10, 20, 30}, 3, 35},
      {kBack, 0, 0, {10, 20, 30, 35}, 2, 30},  // the place left is kept for forward
      {kBack, 0, 0, {10, 20, 30, 35}, 1, 20},
      {kForward, 0, 0, {10, 20, 30, 35}, 3, 30},
      {kForward, 0, 0, {10, 20, 30, 35}, 4, 35},
      {kForward, 0, 0, {10, 20, 30, 35}, 4, 35},  // at the end: nothing
      {kShift, 25, 5, {10, 20, 35, 40}, 4, -1},   // five characters inserted at 25
      {kShift, 15, -3, {10, 17, 32, 37}, 4, -1},  // three deleted at 15
      {kShift, 0, -50, {0, 0, 0, 0}, 4, -1},      // never before the text
      {kClear, 0, 0, {}, 0, -1},
      {kBack, 0, 0, {}, 0, 35},  // back on an empty history does nothing
  };
  RunSteps(log, control, steps, [this] { return Positions(); });
}

TEST_F(SLogTest, BackSkipsThePlaceTheCaretStandsOn) {
  const std::vector<Step> steps = {
      {kClick, 10, 0, {10}, 1, 10},
      {kClick, 20, 0, {10, 20}, 2, 20},
      {kClick, 30, 0, {10, 20, 30}, 3, 30},
      {kBack, 0, 0, {10, 20, 30}, 1, 20},  // the caret is on 30 already
      {kBack, 0, 0, {10, 20, 30}, 0, 10},
      {kBack, 0, 0, {10, 20, 30}, 0, 10},  // at the oldest: nothing
      {kForward, 0, 0, {10, 20, 30}, 2, 20},
      {kPut, 50, 0, {10, 20, 30}, 2, 50},
      {kClick, 50, 0, {10, 20, 50, 30}, 3, 50},  // a click between steps is inserted after the place
  };
  RunSteps(log, control, steps, [this] { return Positions(); });
  EXPECT_TRUE(log.CanGoBack());
  EXPECT_TRUE(log.CanGoForward());
}

TEST_F(SLogTest, ArrowMovesAreRecordedOnceAndTheCaretIsClamped) {
  control.SetSel(40, 40);
  log.RecordIfMoved();
  EXPECT_EQ(log.GetSize(), 0);
  log.MarkMoved();
  log.RecordIfMoved();
  log.RecordIfMoved();
  EXPECT_EQ(Positions(), (std::vector<int>{40}));

  log.SetCaret(1000);
  EXPECT_EQ(Caret(), 100);
  log.SetCaret(-4);
  EXPECT_EQ(Caret(), 0);

  CSLog detached;  // before the source view exists
  detached.RecordNow();
  detached.Back();
  detached.Forward();
  EXPECT_EQ(detached.GetSize(), 0);
}

}  // namespace
