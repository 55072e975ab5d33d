#pragma once
// Dialog boxes built from templates: the dialog class, control creation in dialog units of
// the template's font, keyboard navigation (IsDialogMessage) and the default dialog handling.
#include "platform/win/Resource.h"
#include "platform/win/WinTypes.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT DM_GETDEFID = 0x0400;  // WM_USER
constexpr UINT DM_SETDEFID = 0x0401;
constexpr WORD DC_HASDEFID = 0x534B;
// Moves a dialog's focus as the keyboard does (the default-button look follows): with lParam's
// low word set, to the control wParam; otherwise to the next (wParam 0) or previous tab stop.
constexpr UINT WM_NEXTDLGCTL = 0x0028;

// The dialog class's name.
constexpr char16_t kDialogClassName[] = u"#32770";

// Lets the class library attach its object to a dialog window from the window's first message
// (before WM_INITDIALOG): the dialog class's procedure offers each message to the hook, which
// answers the procedure that now handles the window, or null to leave the window to the dialog
// manager.
using DialogTakeOverHook = WNDPROC (*)(HWND hwnd, WNDPROC classProc);
void SetDialogTakeOverHook(DialogTakeOverHook hook);

// Creates the dialog and its controls (hidden unless the template has WS_VISIBLE), sends
// WM_SETFONT and then WM_INITDIALOG with `initParam`; `proc` (optional) sees every message
// first. Null when the dialog or a control cannot be made (unless DS_NOFAILCREATE).
HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate* dialog, HWND parent,
                                DLGPROC proc, LPARAM initParam);
// The same from the dialog resource `name` (a numeric id).
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc,
                        LPARAM initParam);
// Runs the dialog resource `name` (a numeric id) modally, owned by `owner` (disabled meanwhile):
// the dialog is shown (with or without WS_VISIBLE in its template, brought to the foreground
// with DS_SETFOREGROUND) and the calling thread's messages are pumped, with the dialog's
// keyboard handling, until EndDialog; the dialog is then destroyed. Answers the value given
// to EndDialog; -1 when there is no such template or the dialog cannot be made, or when it
// is destroyed or the thread is told to quit (WM_QUIT is posted again) before it ended.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM initParam);
inline INT_PTR DialogBoxParam(HINSTANCE i, LPCWSTR n, HWND o, DLGPROC p, LPARAM l) {
  return DialogBoxParamW(i, n, o, p, l);
}
// Keyboard handling for a dialog: Tab moves the focus in tab order (WS_TABSTOP), arrows within
// the group (WS_GROUP, checking automatic radio buttons), Enter presses the focused or default
// button, Esc cancels, Alt and a letter (or the letter alone on a control that takes no
// characters) acts on the control whose caption underlines it with '&'. A wheel turn goes to
// the scrolling control under the pointer, else to the focused control. Every message for the
// dialog or its controls is processed here (TRUE); FALSE for other windows' messages.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
inline BOOL IsDialogMessage(HWND d, LPMSG m) { return IsDialogMessageW(d, m); }
// Messages and texts to a dialog's control by its id (0, or FALSE, when there is no such control).
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
// Records the result and hides the dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The result EndDialog recorded (0 before).
INT_PTR GetDialogResult(HWND dialog);
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of a template's font: the average character width and the height.
SIZE GetDialogTemplateBaseUnits(const DialogTemplate& dialog);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) enabled, visible control of `control`'s group, wrapping round.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
