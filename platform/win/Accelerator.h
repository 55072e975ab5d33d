#pragma once
// Accelerator tables: keys that stand for commands.
#include "platform/win/Resource.h"
#include "platform/win/WinTypes.h"

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// From the accelerator resource `name` (a numeric id); null when there is none.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// Copies up to `count` entries (all when `entries` is null, answering the count).
int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count);
// For a key-down (or a character, for entries without FVIRTKEY) that matches an entry with
// the modifier keys as GetKeyState reports them, sends WM_COMMAND with the entry's command and
// 1 in the high word of wParam to `hwnd`, and answers TRUE: the caller then neither
// translates nor dispatches the message.
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);

inline HACCEL CreateAcceleratorTable(LPACCEL e, int n) { return CreateAcceleratorTableW(e, n); }
inline HACCEL LoadAccelerators(HINSTANCE i, LPCWSTR n) { return LoadAcceleratorsW(i, n); }
inline int TranslateAccelerator(HWND h, HACCEL t, LPMSG m) { return TranslateAcceleratorW(h, t, m); }
