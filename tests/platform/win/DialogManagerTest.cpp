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

void Key(HWND target, UINT key) {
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
  Key(edit, VK_TAB);
  EXPECT_EQ(GetFocus(), ok);
  Key(GetFocus(), VK_RETURN);  // the focused push button
  SetFocus(edit);
  Key(edit, VK_RETURN);  // from the edit field: the default button
  EXPECT_EQ(g_seen.commands, (std::vector<UINT>{IDOK, IDOK}));
  Key(edit, VK_ESCAPE);
  EXPECT_EQ(g_seen.commands.back(), static_cast<UINT>(IDCANCEL));
  EXPECT_EQ(GetDialogResult(dialog), 7);
  EXPECT_FALSE(IsWindowVisible(dialog));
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

}  // namespace
