#pragma once
// The add-on offer (129): the add-on's description, Yes and No, and the two buttons that open
// the partner's pages.
#include "platform/win/WinTypes.h"

// The dialog procedure. WM_INITDIALOG fills the description; Yes (1) and No (2) end the
// dialog with their id; 1005 and 1006 open the terms and the service details in the desktop's
// browser, and the dialog stays open.
INT_PTR OfferDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
