// Dialogs from templates without the class library: a dialog procedure, keyboard navigation
// and ending, and an object layer taking the window over from its first message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace {

constexpr int kEdit = 100;

DialogTemplate TwoButtonsAndAnEdit() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 120;
  t.cy = 60;
  t.caption = u"検索";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.items = {
      {kEdit, u"Edit", u"", WS_TABSTOP | WS_VISIBLE | WS_BORDER, 0, 10, 10, 100, 12},
      {IDOK, u"Button", u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 10, 40, 40, 14},
      {IDCANCEL, u"Button", u"キャンセル", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 60, 40, 40, 14},
  };
  return t;
}

// What the dialog procedure saw; the test thread only.
struct Seen {
  LPARAM initParam = 0;
  std::vector<UINT> commands;
};
Seen g_seen;

INT_PTR Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_seen.initParam = lParam;
    return TRUE;
  }
  // Buttons' clicks only: the edit field's focus notifications come as commands too.
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
  g_seen.commands.push_back(LOWORD(wParam));
  if (LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, 7);
  return TRUE;
}

void DialogManagerKey(HWND target, UINT key) {
  MSG msg{target, WM_KEYDOWN, key, 0, 0, {0, 0}};
  ASSERT_TRUE(IsDialogMessageW(GetParent(target) ? GetParent(target) : target, &msg));
}

TEST(DialogManager, ProcedureSeesTheDialogAndTheKeyboardEndsIt) {
  g_seen = Seen{};
  const DialogTemplate t = TwoButtonsAndAnEdit();
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, &Proc, 42);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(g_seen.initParam, 42);
  char16_t name[16] = {};
  GetClassNameW(dialog, name, 16);
  EXPECT_EQ(std::u16string(name), kDialogClassName);

  HWND edit = GetDlgItem(dialog, kEdit), ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
  // Tab order is template order and wraps both ways.
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), edit);
  EXPECT_EQ(GetNextDlgTabItem(dialog, edit, FALSE), ok);
  EXPECT_EQ(GetNextDlgTabItem(dialog, cancel, FALSE), edit);
  EXPECT_EQ(GetNextDlgTabItem(dialog, edit, TRUE), cancel);
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));

  ShowWindow(dialog, SW_SHOWNORMAL);
  SetFocus(edit);
  DialogManagerKey(edit, VK_TAB);
  EXPECT_EQ(GetFocus(), ok);
  DialogManagerKey(GetFocus(), VK_RETURN);  // the focused push button
  SetFocus(edit);
  DialogManagerKey(edit, VK_RETURN);  // from the edit field: the default button
  EXPECT_EQ(g_seen.commands, (std::vector<UINT>{IDOK, IDOK}));
  DialogManagerKey(edit, VK_ESCAPE);
  EXPECT_EQ(g_seen.commands.back(), static_cast<UINT>(IDCANCEL));
  EXPECT_EQ(GetDialogResult(dialog), 7);
  EXPECT_FALSE(IsWindowVisible(dialog));
  DestroyWindow(dialog);
}

// A dialog with a labelled edit field, a group box of three radio buttons, a check box and
// three push buttons, each with a mnemonic.
constexpr int kName = 101, kSmall = 102, kMedium = 103, kLarge = 104, kBold = 105, kApply = 106;
DialogTemplate Options() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE;
  t.cx = 200;
  t.cy = 120;
  t.caption = u"書式";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.items = {
      {0xFFFF, u"Static", u"名前(&N):", SS_LEFT | WS_VISIBLE, 0, 5, 5, 40, 10},
      {kName, u"Edit", u"", WS_TABSTOP | WS_VISIBLE | WS_BORDER, 0, 50, 5, 100, 12},
      {0xFFFF, u"Button", u"寸法(&Z)", BS_GROUPBOX | WS_VISIBLE, 0, 2, 20, 70, 42},
      {kSmall, u"Button", u"&Small", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0, 5, 25, 60, 10},
      {kMedium, u"Button", u"&Medium", BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 5, 37, 60, 10},
      {kLarge, u"Button", u"&Large", BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 5, 49, 60, 10},
      {kBold, u"Button", u"&Bold", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0, 80, 25, 60, 10},
      {IDOK, u"Button", u"OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0, 40, 95, 40, 14},
      {kApply, u"Button", u"&Apply", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 90, 95, 40, 14},
      {IDCANCEL, u"Button", u"キャンセル", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 140, 95, 40, 14},
  };
  return t;
}

void Send(HWND dialog, UINT message, WPARAM wParam) {
  MSG msg{GetFocus(), message, wParam, 0, 0, {0, 0}};
  ASSERT_TRUE(IsDialogMessageW(dialog, &msg));
}

LRESULT Check(HWND dialog, int id) { return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0); }
DWORD Kind(HWND dialog, int id) { return static_cast<DWORD>(GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE)) & BS_TYPEMASK; }

TEST(DialogManager, ArrowsWalkARadioGroupCheckingAsTheyGo) {
  g_seen = Seen{};
  const DialogTemplate t = Options();
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, &Proc, 0);
  ASSERT_NE(dialog, nullptr);
  SetFocus(GetDlgItem(dialog, kSmall));
  Send(dialog, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kMedium));
  EXPECT_EQ(Check(dialog, kMedium), BST_CHECKED);
  Send(dialog, WM_KEYDOWN, VK_DOWN);
  Send(dialog, WM_KEYDOWN, VK_DOWN);  // wraps within the group, never to the check box
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSmall));
  EXPECT_EQ(Check(dialog, kSmall), BST_CHECKED);
  EXPECT_EQ(Check(dialog, kMedium), BST_UNCHECKED);
  Send(dialog, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kLarge));
  // Tab leaves the group for the next tab stop; the edit field keeps its arrows.
  Send(dialog, WM_KEYDOWN, VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kBold));
  SetFocus(GetDlgItem(dialog, kName));
  Send(dialog, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  DestroyWindow(dialog);
}

TEST(DialogManager, MnemonicsActOnTheControlWhoseCaptionUnderlinesTheLetter) {
  g_seen = Seen{};
  const DialogTemplate t = Options();
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, &Proc, 0);
  ASSERT_NE(dialog, nullptr);
  SetFocus(GetDlgItem(dialog, kName));
  Send(dialog, WM_SYSCHAR, u'l');  // a radio button: focused and checked
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kLarge));
  EXPECT_EQ(Check(dialog, kLarge), BST_CHECKED);
  Send(dialog, WM_CHAR, u'b');  // a button has the focus: the letter alone will do
  EXPECT_EQ(Check(dialog, kBold), BST_CHECKED);
  Send(dialog, WM_SYSCHAR, u'N');  // a label hands the focus to the field after it
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  Send(dialog, WM_SYSCHAR, u'z');  // and a group box to its first control
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSmall));
  SetFocus(GetDlgItem(dialog, kName));
  Send(dialog, WM_CHAR, u'a');  // typed into the field, not a mnemonic
  EXPECT_TRUE(g_seen.commands.empty() || g_seen.commands.back() != static_cast<UINT>(kApply));
  Send(dialog, WM_SYSCHAR, u'a');  // a push button is pressed
  ASSERT_FALSE(g_seen.commands.empty());
  EXPECT_EQ(g_seen.commands.back(), static_cast<UINT>(kApply));
  DestroyWindow(dialog);
}

TEST(DialogManager, TheFocusedPushButtonLooksDefaultAndDefIdMovesTheLook) {
  g_seen = Seen{};
  const DialogTemplate t = Options();
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, &Proc, 0);
  ASSERT_NE(dialog, nullptr);
  SetFocus(GetDlgItem(dialog, kBold));
  Send(dialog, WM_KEYDOWN, VK_TAB);  // to OK
  Send(dialog, WM_KEYDOWN, VK_TAB);  // to Apply
  EXPECT_EQ(Kind(dialog, kApply), BS_DEFPUSHBUTTON);
  EXPECT_EQ(Kind(dialog, IDOK), BS_PUSHBUTTON);
  Send(dialog, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(g_seen.commands.back(), static_cast<UINT>(kApply));
  Send(dialog, WM_KEYDOWN, VK_TAB);  // to Cancel
  EXPECT_EQ(Kind(dialog, kApply), BS_PUSHBUTTON);
  Send(dialog, WM_KEYDOWN, VK_TAB);  // to the edit field: the default button looks default again
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  EXPECT_EQ(Kind(dialog, IDOK), BS_DEFPUSHBUTTON);
  EXPECT_EQ(Kind(dialog, IDCANCEL), BS_PUSHBUTTON);

  // Moving the focus by message moves the look too.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  EXPECT_EQ(Kind(dialog, IDCANCEL), BS_DEFPUSHBUTTON);
  SendMessageW(dialog, WM_NEXTDLGCTL, 0, 0);  // the next stop: the edit field
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
  EXPECT_EQ(Kind(dialog, IDCANCEL), BS_PUSHBUTTON);
  EXPECT_EQ(Kind(dialog, IDOK), BS_DEFPUSHBUTTON);

  SendMessageW(dialog, DM_SETDEFID, kApply, 0);
  EXPECT_EQ(Kind(dialog, IDOK), BS_PUSHBUTTON);
  EXPECT_EQ(Kind(dialog, kApply), BS_DEFPUSHBUTTON);
  Send(dialog, WM_KEYDOWN, VK_RETURN);  // from the edit field: the new default
  EXPECT_EQ(g_seen.commands.back(), static_cast<UINT>(kApply));
  DestroyWindow(dialog);
}

TEST(DialogManager, WheelGoesToTheScrollingControlUnderThePointerElseToTheFocus) {
  DialogTemplate t = Options();
  t.items.push_back({107, u"ListBox", u"", WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0, 150, 20, 45, 60});
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, &Proc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND list = GetDlgItem(dialog, 107);
  for (int i = 0; i < 30; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"row"));
  SetFocus(GetDlgItem(dialog, kName));
  RECT r{};
  GetWindowRect(list, &r);
  MSG msg{GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
          MAKELPARAM(r.left + 5, r.top + 5), 0, {r.left + 5, r.top + 5}};
  ASSERT_TRUE(IsDialogMessageW(dialog, &msg));
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 3);
  // Over a button, the focused control takes it.
  SetFocus(list);
  RECT button{};
  GetWindowRect(GetDlgItem(dialog, IDOK), &button);
  msg = MSG{GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)),
            MAKELPARAM(button.left + 2, button.top + 2), 0, {button.left + 2, button.top + 2}};
  ASSERT_TRUE(IsDialogMessageW(dialog, &msg));
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  DestroyWindow(dialog);
}

// An object layer's procedure and the messages it received; the test thread only.
std::vector<UINT> g_taken;
LRESULT TakenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_taken.push_back(message);
  return DefDlgProcW(hwnd, message, wParam, lParam);
}
WNDPROC TakeOver(HWND hwnd, WNDPROC) {
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TakenProc));
  return &TakenProc;
}

TEST(DialogManager, TakeOverHookHandsTheWindowOverFromItsFirstMessage) {
  g_taken.clear();
  const DialogTemplate t = TwoButtonsAndAnEdit();
  SetDialogTakeOverHook(&TakeOver);
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, nullptr, 0);
  SetDialogTakeOverHook(nullptr);
  ASSERT_NE(dialog, nullptr);
  ASSERT_FALSE(g_taken.empty());
  EXPECT_EQ(g_taken.front(), static_cast<UINT>(WM_GETMINMAXINFO));  // the very first message
  EXPECT_NE(std::find(g_taken.begin(), g_taken.end(), static_cast<UINT>(WM_INITDIALOG)), g_taken.end());
  DestroyWindow(dialog);
}

// Modal runs of a registered template: what the procedure is asked to do once the dialog is
// made, and what it saw. The test thread only.
enum class Then { PressEscape, EndAtOnce, Quit, DestroyItself };
struct ModalSeen {
  Then then = Then::PressEscape;
  HWND owner = nullptr;
  HWND dialog = nullptr;
  bool ownerEnabledInside = true;
  bool shown = false;
};
ModalSeen g_modal;

INT_PTR ModalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SHOWWINDOW && wParam) g_modal.shown = true;
  if (message == WM_INITDIALOG) {
    g_modal.dialog = hwnd;
    g_modal.ownerEnabledInside = g_modal.owner && IsWindowEnabled(g_modal.owner);
    switch (g_modal.then) {
      case Then::PressEscape: PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0); break;
      case Then::EndAtOnce: EndDialog(hwnd, 5); break;
      case Then::Quit: PostQuitMessage(3); break;
      case Then::DestroyItself: PostMessageW(hwnd, WM_CLOSE + 0x7000, 0, 0); break;
    }
    return TRUE;
  }
  if (message == WM_CLOSE + 0x7000) {
    DestroyWindow(hwnd);
    return TRUE;
  }
  return Proc(hwnd, message, wParam, lParam);
}

TEST(DialogManager, ADialogBoxRunsModallyUntilItEndsAndGivesItsValue) {
  constexpr UINT kTemplate = 9301;
  AfxRegisterDialogResource(kTemplate, TwoButtonsAndAnEdit());
  HWND owner = CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  struct Case {
    Then then;
    INT_PTR result;
    bool shown;
  } cases[] = {
      {Then::PressEscape, 7, true},    // Esc presses Cancel, whose handler ends with 7
      {Then::EndAtOnce, 5, false},     // ended before it was ever shown
      {Then::Quit, -1, true},          // the thread is told to quit: the outer loop still is
      {Then::DestroyItself, -1, true}, // gone before it ended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.then));
    g_seen = Seen{};
    g_modal = ModalSeen{};
    g_modal.then = c.then;
    g_modal.owner = owner;
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kTemplate), owner, &ModalProc, 0), c.result);
    EXPECT_FALSE(g_modal.ownerEnabledInside);  // the owner waits while it runs
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(g_modal.shown, c.shown);
    EXPECT_FALSE(IsWindow(g_modal.dialog));
    MSG quit{};
    const bool quitting = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && quit.message == WM_QUIT;
    EXPECT_EQ(quitting, c.then == Then::Quit);
    if (quitting) {
      EXPECT_EQ(quit.wParam, 3u);
    }
  }
  // No such template: nothing runs and the owner is left as it was.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(9302), owner, &ModalProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

}  // namespace
