// The panels' value and drag buttons: a value button tells its panel its value on every mouse
// move over it, through the message loop; a drag button reports one drag start per press once
// the mouse went more than three pixels from the press point, and none after the mouse left
// its hot state or for a mere click.
#include <gtest/gtest.h>

#include <vector>

#include "panels/DlgBn.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/ControlsCommon.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

// Tests two button classes against a real child window whose parent records the notifications it
// receives. The fixture creates that parent and one plain push button; a test attaches its own
// object to the button, drives it with window messages, then counts what the parent recorded.
// Reports are read only after the pending messages have been pumped. The object is detached before
// it goes out of scope, so the window outlives it and can be taken over again.
constexpr int kButtonId = 1011;

class DlgBnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    InitCommonControls();
    ASSERT_TRUE(m_parent.CreateTopLevel());
    m_parent.MoveWindow(0, 0, 200, 100, FALSE);
    // Both Attach and SubclassDlgItem find this child by its control id. At 40 by 30 pixels it
    // contains every client point the tests use.
    HWND button = ::CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 40, 30,
                                    m_parent.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)),
                                    nullptr, nullptr);
    ASSERT_NE(button, nullptr);
  }
  void TearDown() override { m_parent.DestroyWindow(); }
  // Moves carry no MK_LBUTTON, so a drag has to rest on the press the button remembers from
  // WM_LBUTTONDOWN, not on the flags of the move.
  void Mouse(HWND target, UINT message, int x, int y) {
    ::SendMessageW(target, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }
  // The notification goes to the parent, as a common control sends it, so a button sees it only if
  // the parent hands it back.
  void HotChange(HWND button, DWORD flags) {
    NMBCHOTITEM change{};
    change.hdr.hwndFrom = button;
    change.hdr.idFrom = kButtonId;
    change.hdr.code = BCN_HOTITEMCHANGE;
    change.dwFlags = flags;
    ::SendMessageW(m_parent.GetSafeHwnd(), WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&change));
  }

  CWinApp m_app{u"Quorvane"};
  CNotifyRecorder m_parent;
};

TEST_F(DlgBnTest, EveryMouseMoveOverAValueButtonPostsItsValueToThePanel) {
  CDlgBn button;
  ASSERT_TRUE(button.Attach(kButtonId, 7, u"top", &m_parent));
  EXPECT_EQ(button.GetValue(), 7);
  EXPECT_EQ(button.GetText(), CString(u"top"));
  // Three moves through the loop: three reports, none collapsed; a click reports nothing.
  for (int i = 0; i < 3; ++i) ::PostMessageW(button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5 + i, 5));
  ::PostMessageW(button.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpPending();
  ASSERT_EQ(m_parent.Count(APN_BUTTON_HOVER), 3);
  for (const RecordedNotify& r : m_parent.received) {
    EXPECT_EQ(r.lParam, 7);
    EXPECT_EQ(r.high, 0u);
  }
  button.UnsubclassWindow();
}

TEST_F(DlgBnTest, AButtonArrayFindsItsButtonsByValueAndDeletesThem) {
  CBtnA buttons;
  auto* button = new CDlgBn;
  ASSERT_TRUE(button->Attach(kButtonId, 4, u"", &m_parent));
  buttons.Add(button);
  EXPECT_EQ(buttons.FindValue(4), button);
  EXPECT_EQ(buttons.FindValue(5), nullptr);
  button->UnsubclassWindow();
}

TEST_F(DlgBnTest, ADragStartsOnlyBeyondThreePixelsOncePerPressAndNotAfterLeaving) {
  struct Step {
    // Leave and Enter ignore x and y.
    enum Kind { Down, Move, Up, Leave, Enter } kind;
    int x, y;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int drags;
  };
  // The limit holds for each axis alone: from (20, 15) a move to (23, 18) is 3 and 3 away and
  // starts nothing, though the diagonal is over 4 pixels. (24, 15) is 4 away on one axis and does.
  const Case cases[] = {
      {"a click within three pixels", {{Step::Down, 20, 15}, {Step::Move, 23, 18}, {Step::Move, 17, 12}, {Step::Up, 23, 18}}, 0},
      {"four pixels right", {{Step::Down, 20, 15}, {Step::Move, 24, 15}}, 1},
      {"keeps moving: still one", {{Step::Down, 20, 15}, {Step::Move, 20, 19}, {Step::Move, 30, 25}, {Step::Move, 2, 2}}, 1},
      {"moves without a press", {{Step::Move, 20, 15}, {Step::Move, 35, 25}}, 0},
      {"after release", {{Step::Down, 20, 15}, {Step::Up, 20, 15}, {Step::Move, 35, 25}}, 0},
      {"left the hot state first", {{Step::Down, 20, 15}, {Step::Leave, 0, 0}, {Step::Move, 35, 25}}, 0},
      {"entering keeps it armed", {{Step::Down, 20, 15}, {Step::Enter, 0, 0}, {Step::Move, 35, 25}}, 1},
      {"a second press re-arms", {{Step::Down, 20, 15}, {Step::Move, 30, 15}, {Step::Up, 30, 15}, {Step::Down, 5, 5}, {Step::Move, 5, 9}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDSButton button;
    // A new object for each case, so no press or finished drag carries over.
    ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &m_parent));
    HWND hwnd = button.GetSafeHwnd();
    m_parent.received.clear();
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::Down: Mouse(hwnd, WM_LBUTTONDOWN, step.x, step.y); break;
        case Step::Move: Mouse(hwnd, WM_MOUSEMOVE, step.x, step.y); break;
        case Step::Up: Mouse(hwnd, WM_LBUTTONUP, step.x, step.y); break;
        case Step::Leave: HotChange(hwnd, HICF_LEAVING); break;
        case Step::Enter: HotChange(hwnd, HICF_ENTERING); break;
      }
    }
    ::ReleaseCapture();
    // Several cases end without a release, hence the capture is dropped before the reports are
    // collected.
    PumpPending();
    EXPECT_EQ(m_parent.Count(APN_BUTTON_DRAG_START), c.drags);
    // A drag start carries the control id, whereas a hover carries the button's value.
    for (const RecordedNotify& r : m_parent.received)
      if (r.code == APN_BUTTON_DRAG_START) EXPECT_EQ(r.lParam, kButtonId);
    button.UnsubclassWindow();
  }
}

}  // namespace
