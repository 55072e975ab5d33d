/*
 * Helpers that dialogs share: an error code per thread, conversions between field text and
 * numbers, and a modal message loop. The loop disables the owner, pumps messages until `*done`
 * turns true or WM_QUIT arrives, then restores the owner. It leaves the dialog window undestroyed.
 */
#include "platform/win/CommonDialogs.h"

#include <algorithm>
#include <string>

#include "platform/win/CommonDialogsInternal.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {
// Each thread runs its own dialogs, so each has its own last error.
thread_local DWORD t_lastError = 0;
// WM_ENTERIDLE's wParam when a dialog box is idle.
constexpr WPARAM kIdleInDialog = 0;
}  // namespace

DWORD CommDlgExtendedError() { return t_lastError; }
void SetCommDlgError(DWORD error) { t_lastError = error; }

std::u16string WindowText(HWND hwnd) {
  // The extra character is room for the terminating 0, which the resize to the copied length
  // drops.
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::u16string Digits(int value) {
  std::u16string text;
  for (char c : std::to_string(value)) text.push_back(static_cast<char16_t>(c));
  return text;
}

int LeadingNumber(const std::u16string& text, int cap) {
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // Capping at each digit keeps long input from overflowing: with cap 99, "250" goes 2, 25, 99.
    value = std::min(cap, value * 10 + (c - u'0'));
  }
  return value;
}

BOOL RunCommonDialog(HWND dialog, HWND owner, const bool* done) {
  bool enableOwner = owner && IsWindowEnabled(owner);
  if (enableOwner) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOWNORMAL);
  UpdateWindow(dialog);
  BOOL quit = FALSE;
  MSG msg{};
  while (!*done) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (owner) SendMessageW(owner, WM_ENTERIDLE, kIdleInDialog, reinterpret_cast<LPARAM>(dialog));
      // The owner's idle handler may have finished the dialog or queued messages, so both are
      // checked before blocking.
      if (*done) break;
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // Reposted so that the outer loop ends too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      quit = TRUE;
      break;
    }
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Enabled before activation, since a disabled window can't take input; an owner that was already
  // disabled stays so.
  if (enableOwner) EnableWindow(owner, TRUE);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  return !quit;
}
