#pragma once
// What the common dialogs share: the modal loop and the calling thread's last error.
#include <string>

#include "platform/win/WinTypes.h"

// Shows `dialog` over its owner (disabled meanwhile) and runs its messages until `*done`;
// whenever the queue is empty the owner is told with WM_ENTERIDLE, as a modal dialog's owner
// is. FALSE when WM_QUIT arrived first (it is posted again for the outer loop).
BOOL RunCommonDialog(HWND dialog, HWND owner, const bool* done);
void SetCommDlgError(DWORD error);

// A window's text.
std::u16string WindowText(HWND hwnd);
// A number as the decimal digits a field shows.
std::u16string Digits(int value);
// The digits a field begins with as a number held to `cap`; 0 when it begins with none.
int LeadingNumber(const std::u16string& text, int cap);
