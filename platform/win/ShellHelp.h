#pragma once
// The help command. The help pages are HTML files shipped beside the program: a help file
// "<folder>/<name>.chm" stands for the page "<folder>/<name>/index.html", which the desktop's
// browser shows. When the pages are missing the user is told so in a message.
#include "platform/win/WinTypes.h"

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;

// Shows the help's first page for the display commands above. Answers `caller` (HWND_MESSAGE
// when there is none) once the browser was started; null when the pages are missing, the
// browser could not be started, or the command is another.
HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
inline HWND HtmlHelp(HWND c, LPCWSTR f, UINT cmd, DWORD_PTR d) { return HtmlHelpW(c, f, cmd, d); }
