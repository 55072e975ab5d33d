#pragma once
// The clipboard of this process: formats by number, each holding a global memory block that
// the clipboard owns once set. The display backend maps it to the desktop's selection; inside
// the process it is the only clipboard.
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;
constexpr UINT CF_LOCALE = 16;

// Registered formats take numbers from here on; the same name (compared without regard to
// ASCII case) always answers the same number.
constexpr UINT QV_FIRST_REGISTERED_FORMAT = 0xC000;

// Opens the clipboard for the calling thread; FALSE while another thread has it open. The
// window is not kept: inside the process nobody asks who owns the clipboard.
BOOL OpenClipboard(HWND newOwner);
BOOL CloseClipboard();
// Frees every format. Needs the clipboard open.
BOOL EmptyClipboard();
// Puts a block under a format, replacing (and freeing) what the format held; the clipboard
// owns the block from then on. Needs the clipboard open and emptied by this opener. Delayed
// rendering (a null block) is not offered: it answers null.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The block of a format, still owned by the clipboard; null when absent or not open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` in the order they were set (0 starts); 0 at the end.
UINT EnumClipboardFormats(UINT format);
UINT RegisterClipboardFormatW(LPCWSTR name);
inline UINT RegisterClipboardFormat(LPCWSTR name) { return RegisterClipboardFormatW(name); }
// The name of a registered format into a buffer of `size` characters; its length, 0 for
// standard or unknown formats.
int GetClipboardFormatNameW(UINT format, LPWSTR name, int size);
// Counts every change of the clipboard's contents.
DWORD GetClipboardSequenceNumber();
