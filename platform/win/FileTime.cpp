/*
 * Converts file times between tick counts, calendar fields, local time and Unix time. The two
 * DWORD halves are joined into one 64-bit count by Ticks, the arithmetic is done on that, and
 * FromTicks splits a result again. Calendar conversions go through a day number relative to 1970,
 * which the civil-date helpers turn into year, month and day or back. Local conversions ask the C
 * library for the zone's offset at the moment concerned. A conversion that returns FALSE leaves
 * its output untouched.
 */
#include "platform/win/FileTime.h"

#include <ctime>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = 134774;

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
std::uint64_t Ticks(const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; }
FILETIME FromTicks(std::uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: year -1 falls in era -1, not
  // 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March. For 10 April the month index is 1, (153 + 2) / 5 gives 31, and adding 10 -
  // 1 gives 40.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The leap days are taken out before dividing: day 1460, the 29 February that ends the first
  // four years, gives 1459 / 365 = 3 and so stays in year 3.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The local zone's offset from UTC, in seconds, at a moment given in seconds since 1970.
long LocalOffset(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // A moment the C library cannot convert is treated as UTC.
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

std::int64_t UnixSeconds(std::uint64_t ticks) {
  return static_cast<std::int64_t>(ticks / kTicksPerSecond) - kDaysTo1970 * 86400;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* st) {
  if (!fileTime || !st) return FALSE;
  const std::uint64_t ticks = Ticks(*fileTime);
  if (ticks >= 0x8000000000000000ull) return FALSE;
  const std::int64_t days = static_cast<std::int64_t>(ticks / kTicksPerDay);
  const std::uint64_t inDay = ticks % kTicksPerDay;
  std::int64_t year;
  unsigned month, day;
  CivilFromDays(days - kDaysTo1970, year, month, day);
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(day);
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  st->wHour = static_cast<WORD>(inDay / (3600 * kTicksPerSecond));
  st->wMinute = static_cast<WORD>(inDay / (60 * kTicksPerSecond) % 60);
  st->wSecond = static_cast<WORD>(inDay / kTicksPerSecond % 60);
  st->wMilliseconds = static_cast<WORD>(inDay / 10'000 % 1000);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* fileTime) {
  if (!st || !fileTime) return FALSE;
  static const unsigned kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must pass here before it indexes kMonthDays. wDayOfWeek is not read, so its value
  // does not matter.
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1) return FALSE;
  const unsigned monthDays = kMonthDays[st->wMonth - 1] + (st->wMonth == 2 && IsLeap(st->wYear) ? 1 : 0);
  if (st->wDay > monthDays || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999)
    return FALSE;
  const std::int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kDaysTo1970;
  const std::uint64_t ticks = static_cast<std::uint64_t>(days) * kTicksPerDay +
                              (std::uint64_t{st->wHour} * 3600 + st->wMinute * 60u + st->wSecond) * kTicksPerSecond +
                              std::uint64_t{st->wMilliseconds} * 10'000;
  *fileTime = FromTicks(ticks);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
  if (!fileTime || !localFileTime) return FALSE;
  const std::uint64_t ticks = Ticks(*fileTime);
  const std::int64_t shift = static_cast<std::int64_t>(LocalOffset(UnixSeconds(ticks))) * kTicksPerSecond;
  // West of UTC the shift is negative and must not take the count below zero: at UTC-5, a time one
  // hour after the start of 1601 is refused.
  if (shift < 0 && ticks < static_cast<std::uint64_t>(-shift)) return FALSE;
  *localFileTime = FromTicks(ticks + static_cast<std::uint64_t>(shift));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime) {
  if (!localFileTime || !fileTime) return FALSE;
  const std::uint64_t ticks = Ticks(*localFileTime);
  // The offset in force at the local moment read as if it were UTC: exact except in the
  // hour a zone changes its offset, as on the platform.
  const std::int64_t shift = static_cast<std::int64_t>(LocalOffset(UnixSeconds(ticks))) * kTicksPerSecond;
  if (shift > 0 && ticks < static_cast<std::uint64_t>(shift)) return FALSE;
  *fileTime = FromTicks(ticks - static_cast<std::uint64_t>(shift));
  return TRUE;
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
  // Neither pointer is checked, so both must be valid.
  const std::uint64_t a = Ticks(*first), b = Ticks(*second);
  return a < b ? -1 : a > b ? 1 : 0;
}

FILETIME FileTimeFromUnix(std::int64_t seconds, long nanoseconds) {
  // Moments before 1601 become 0, and a remainder under 100 nanoseconds is dropped. Second 0 of
  // 1970 gives 116444736000000000 ticks.
  const std::int64_t ticks = (seconds + kDaysTo1970 * 86400) * kTicksPerSecond + nanoseconds / 100;
  return FromTicks(ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks));
}
