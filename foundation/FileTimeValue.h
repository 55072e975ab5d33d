#pragma once
// CFileTimeValue: one file time (100-ns ticks since 1601, UTC) that compares as an unsigned
// 64-bit number and tells its time of day.
#include "platform/mfc/String.h"
#include "platform/win/FileTime.h"

class CFileTimeValue {
 public:
  CFileTimeValue() = default;
  explicit CFileTimeValue(const FILETIME& time) : m_time(time) {}
  // A calendar time that SystemTimeToFileTime refuses gives the time 0.
  explicit CFileTimeValue(const SYSTEMTIME& time);

  const FILETIME& Get() const { return m_time; }
  ULONGLONG Ticks() const { return (static_cast<ULONGLONG>(m_time.dwHighDateTime) << 32) | m_time.dwLowDateTime; }

  bool operator<(const CFileTimeValue& other) const { return Ticks() < other.Ticks(); }
  bool operator>(const CFileTimeValue& other) const { return Ticks() > other.Ticks(); }
  bool operator<=(const CFileTimeValue& other) const { return Ticks() <= other.Ticks(); }
  bool operator>=(const CFileTimeValue& other) const { return Ticks() >= other.Ticks(); }
  bool operator==(const CFileTimeValue& other) const { return Ticks() == other.Ticks(); }

  // No time-zone conversion.
  SYSTEMTIME GetSystemTime() const;
  int GetHour() const { return GetSystemTime().wHour; }
  int GetMinute() const { return GetSystemTime().wMinute; }
  int GetSecond() const { return GetSystemTime().wSecond; }
  int GetMilliseconds() const { return GetSystemTime().wMilliseconds; }
  // "%d:%d:%d.%d" of hour, minute, second and millisecond.
  CString ToText() const;

 private:
  FILETIME m_time{0, 0};
};
