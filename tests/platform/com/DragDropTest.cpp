/*
 * Runs complete drags through DoDragDrop with injected mouse and key input and checks what the
 * source, the target and the caller get to see. The fixture builds the windows, registers the
 * target on the child and presses the left button. Each drag test then hands the source a script
 * of input steps and starts the drag, which plays them until a drop or a cancel ends it. Input
 * state and registration outlast a drag, so tests that drag repeatedly reset the keys and button
 * between runs, and TearDown clears up after the last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TransferObjects.h"
#include "platform/com/ComPtr.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Two top-level windows side by side, the right one with a child that takes drops; the drag
// starts with the left button pressed over the left window.
class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs for every test, but a window class can be registered only once under its name;
    // the static initialiser runs the registration a single time.
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = PlainProc;
      wc.lpszClassName = u"QvDragTestWindow";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    m_left = Make(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, nullptr);
    m_right = Make(300, 0, 200, 100, WS_POPUP | WS_VISIBLE, nullptr);
    // Child positions are relative to the parent, so on screen the target covers x 350 to 450 and
    // y 10 to 90. The point (310, 50) is thus in the right window but beside the target, and (360,
    // 50) is inside it.
    m_child = Make(50, 10, 100, 80, WS_CHILD | WS_VISIBLE, m_right);
    m_data = new TestDataObject;
    m_data->Put(CF_UNICODETEXT, "dragged");
    m_source = new TestDropSource;
    m_target = new TestDropTarget;
    m_target->textFormat = CF_UNICODETEXT;
    ASSERT_EQ(RegisterDragDrop(m_child, m_target), S_OK);
    InjectMouseMove({20, 20});
    // The button must be down, and its message pumped, before DoDragDrop starts, since the drag
    // ends when the button is released.
    InjectMouseButton(MouseButton::Left, true, {20, 20});
    Pump();
  }

  // Control and the button are let go because a test may end with them held, which would disturb
  // the next one. The target is revoked while its window still exists; destroying m_right takes
  // the child along.
  void TearDown() override {
    RevokeDragDrop(m_child);
    InjectKey(VK_CONTROL, false);
    InjectMouseButton(MouseButton::Left, false, {20, 20});
    Pump();
    DestroyWindow(m_right);
    DestroyWindow(m_left);
    Pump();
  }

  static HWND Make(int x, int y, int w, int h, DWORD style, HWND parent) {
    return CreateWindowExW(0, u"QvDragTestWindow", u"", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  // DoDragDrop does not return until the drag is over, so the input has to come from within it.
  // The steps go to the source, which the drag consults as it runs.
  void Script(std::vector<std::function<void()>> steps) { m_source->script = std::move(steps); }

  HWND m_left = nullptr, m_right = nullptr, m_child = nullptr;
  CComPtr<TestDataObject> m_data;
  CComPtr<TestDropSource> m_source;
  CComPtr<TestDropTarget> m_target;
};

TEST_F(DragDrop, ReleasingOverAnotherWindowsTargetDropsTheDataObjectWithTheEffect) {
  Script({[] { InjectMouseMove({200, 50}); },   // over no window
          [] { InjectMouseMove({310, 50}); },   // over the right window, beside the target
          [] { InjectMouseMove({360, 50}); },   // into the target child
          [] { InjectMouseMove({370, 60}); },
          [] { InjectMouseButton(MouseButton::Left, false, {370, 60}); }});
  // A value that is no valid result shows that the call writes the effect itself.
  DWORD effect = 0xFF;
  EXPECT_EQ(DoDragDrop(m_data, m_source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  // Arriving at (360, 50) gives the enter, the move to (370, 60) the over, and the release the
  // drop.
  EXPECT_EQ(m_target->calls, (std::vector<std::string>{"enter", "over", "drop"}));
  EXPECT_EQ(m_target->entered, static_cast<IDataObject*>(m_data));
  EXPECT_EQ(m_target->droppedText, "dragged");
  // The target receives screen coordinates; relative to the child the same point would be (20,
  // 50).
  EXPECT_EQ(m_target->dropPoint.x, 370);
  EXPECT_EQ(m_target->dropPoint.y, 60);
  // The source heard "no drop here" until the pointer reached the target: at the start, over
  // no window and beside the target.
  EXPECT_EQ(m_source->feedback, (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_NONE, DROPEFFECT_NONE,
                                                    DROPEFFECT_MOVE, DROPEFFECT_MOVE}));
  // The drag gave the capture back.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragDrop, ControlHeldTurnsTheMoveIntoACopyAndOnlyAllowedEffectsComeBack) {
  Script({[] { InjectMouseMove({360, 50}); },
          [] { InjectKey(VK_CONTROL, true); },
          [] { InjectMouseButton(MouseButton::Left, false, {360, 50}); }});
  DWORD effect = 0;
  EXPECT_EQ(DoDragDrop(m_data, m_source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  // The pointer does not move after the enter: the over comes from pressing Control, which lets
  // the target change its effect at once.
  EXPECT_EQ(m_target->calls, (std::vector<std::string>{"enter", "over", "drop"}));

  // A source that allows only moving never gets a copy, and a target that then has nothing
  // to offer gets no drop. This drag starts over the target, which is entered at once.
  m_target->calls.clear();
  // A fresh source starts without the steps and feedback of the first drag.
  m_source = new TestDropSource;
  InjectMouseButton(MouseButton::Left, true, {360, 50});
  Pump();
  Script({[] { InjectMouseMove({365, 50}); }, [] { InjectMouseButton(MouseButton::Left, false, {365, 50}); }});
  // Control is still down from the first drag, so the target wants a copy while the source allows
  // only a move. Nothing is left in common, and the release becomes a leave and a cancel.
  EXPECT_EQ(DoDragDrop(m_data, m_source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(m_target->calls, (std::vector<std::string>{"enter", "over", "leave"}));
}

TEST_F(DragDrop, EscapeLeavingOrANonTargetCancelsWithoutDropping) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> script;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"escape over the target",
       {[] { InjectMouseMove({360, 50}); }, [] { InjectKey(VK_ESCAPE, true); }},
       {"enter", "leave"}},
      {"released after leaving the target",
       {[] { InjectMouseMove({360, 50}); }, [] { InjectMouseMove({310, 50}); },
        [] { InjectMouseButton(MouseButton::Left, false, {310, 50}); }},
       {"enter", "leave"}},
      {"released over a window without a target",
       {[] { InjectMouseMove({50, 50}); }, [] { InjectMouseButton(MouseButton::Left, false, {50, 50}); }},
       {}},
  };
  for (const Case& c : cases) {
    m_target->calls.clear();
    m_source = new TestDropSource;
    // The first case leaves Escape down, which would cancel the following drags, so it is released
    // before each run.
    InjectKey(VK_ESCAPE, false);
    InjectMouseButton(MouseButton::Left, true, {20, 20});
    Pump();
    Script(c.script);
    DWORD effect = 0xFF;
    EXPECT_EQ(DoDragDrop(m_data, m_source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL) << c.name;
    EXPECT_EQ(effect, DROPEFFECT_NONE) << c.name;
    EXPECT_EQ(m_target->calls, c.calls) << c.name;
    // A reference kept by a cancelled drag would show up here as a third one.
    EXPECT_EQ(m_target->RefCount(), 2u) << c.name;  // ours and the registration's
  }
}

TEST_F(DragDrop, RegistrationIsOncePerLivingWindow) {
  EXPECT_EQ(RegisterDragDrop(m_child, m_target), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RevokeDragDrop(m_left), DRAGDROP_E_NOTREGISTERED);
  // The handle is used after its window is destroyed, to show that a dead window is refused.
  HWND gone = Make(0, 0, 10, 10, WS_POPUP, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(RegisterDragDrop(gone, m_target), DRAGDROP_E_INVALIDHWND);
  // Counting before and after the revoke shows that the registration held exactly one reference
  // and gave it back.
  const ULONG held = m_target->RefCount();
  EXPECT_EQ(RevokeDragDrop(m_child), S_OK);
  EXPECT_EQ(m_target->RefCount(), held - 1);
  // Once revoked, the window can take a target again; TearDown revokes this second registration.
  EXPECT_EQ(RegisterDragDrop(m_child, m_target), S_OK);
}

}  // namespace
