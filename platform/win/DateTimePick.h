#pragma once
// The date and time picker ("SysDateTimePick32"): one moment (a SYSTEMTIME) shown as the
// fields of a format picture, one field at a time selected. Left and Right (and a click)
// choose a field; Up and Down, the up-down buttons and the wheel step it, wrapping within its
// range; digits typed replace it. A day is always one its month has: a change of month or year
// brings the day down to the month's last when it must. Every change the user makes is told
// to the parent with DTN_DATETIMECHANGE. The picker has no drop-down calendar: it is always
// drawn with its up-down buttons (DTS_UPDOWN).
#include "platform/win/CommCtrl.h"
#include "platform/win/FileTime.h"

constexpr char16_t DATETIMEPICK_CLASSW[] = u"SysDateTimePick32";

constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;  // yyyy/MM/dd
constexpr DWORD DTS_UPDOWN = 0x0001;
constexpr DWORD DTS_TIMEFORMAT = 0x0009;  // H:mm:ss

constexpr UINT DTM_FIRST = 0x1000;
// lParam: the SYSTEMTIME to fill; answers GDT_VALID.
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
// wParam GDT_VALID, lParam the SYSTEMTIME; FALSE (nothing changed) for a moment the calendar
// does not have. No notification follows: only the user's changes are told.
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
// lParam: the format picture, null for the style's own. yyyy and yy the year, M and MM the
// month, d and dd the day, H and HH the hour (0 to 23), m and mm the minute, s and ss the
// second (the doubled letter keeps a leading zero); text in single quotes, and any other
// character, shows as it is.
constexpr UINT DTM_SETFORMATW = DTM_FIRST + 50;

constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
constexpr DWORD GDT_VALID = 0;

constexpr UINT DTN_FIRST2 = 0U - 753U;
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID
  SYSTEMTIME st;
};
