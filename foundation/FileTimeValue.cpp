/*
 * Converts between calendar and file time through the Win32 calls and prints the time of day
 * without padding, so 9:05:03.007 reads "9:5:3.7".
 */
#include "foundation/FileTimeValue.h"

CFileTimeValue::CFileTimeValue(const SYSTEMTIME& time) {
  if (!SystemTimeToFileTime(&time, &m_time)) m_time = FILETIME{0, 0};
}

SYSTEMTIME CFileTimeValue::GetSystemTime() const {
  SYSTEMTIME time{};
  FileTimeToSystemTime(&m_time, &time);
  return time;
}

CString CFileTimeValue::ToText() const {
  const SYSTEMTIME time = GetSystemTime();
  CString text;
  text.Format(u"%d:%d:%d.%d", time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
  return text;
}
