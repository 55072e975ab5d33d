#pragma once
// Messages registered by name: the same name gives the same number (0xC000 to 0xFFFF) in the
// whole process.
#include "platform/win/WinTypes.h"

// 0 for a null or empty name, or when the numbers are used up.
UINT RegisterWindowMessageW(LPCWSTR name);
inline UINT RegisterWindowMessage(LPCWSTR name) { return RegisterWindowMessageW(name); }
