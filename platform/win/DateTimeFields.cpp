/*
 * Splits a date and time picture into literal and field pieces, and shows or changes a SYSTEMTIME
 * one field at a time. ReadFormat makes the pieces and PieceText turns a piece into text for a
 * given moment. Stepped works out the wrapped value and hands it to WithField, which clamps it,
 * fits the day to the month and works out the weekday. No state is kept between calls; a change
 * comes back as a new moment. The month passed in must be from 1 to 12, as IsValidMoment checks.
 */
#include "platform/win/DateTimeFields.h"

#include <algorithm>

namespace controls::datetime {

namespace {

constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

// Case matters: M is the month and m the minute.
Part PartOf(char16_t letter) {
  switch (letter) {
    case u'y': return Part::Year;
    case u'M': return Part::Month;
    case u'd': return Part::Day;
    case u'H': return Part::Hour;
    case u'm': return Part::Minute;
    case u's': return Part::Second;
    default: return Part::Literal;
  }
}

// Text that follows a literal is joined to it, so a run of separators makes one piece; empty text
// makes none.
void AddLiteral(std::vector<Piece>& pieces, std::u16string_view text) {
  if (text.empty()) return;
  if (pieces.empty() || pieces.back().part != Part::Literal) pieces.push_back(Piece{Part::Literal, 0, {}});
  pieces.back().text += text;
}

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - static_cast<int>(era * 400);
  // (153 * m + 2) / 5 is the number of days before month m counted from March: April, m = 1, gives
  // 155 / 5 = 31.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970.
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::vector<Piece> ReadFormat(std::u16string_view picture) {
  std::vector<Piece> pieces;
  size_t i = 0;
  while (i < picture.size()) {
    const char16_t ch = picture[i];
    if (ch == u'\'') {
      const size_t close = picture.find(u'\'', i + 1);
      if (close == i + 1) {
        AddLiteral(pieces, u"'");
        i += 2;
        continue;
      }
      // A quote that is not closed takes the rest of the picture as literal text.
      const size_t end = close == std::u16string_view::npos ? picture.size() : close;
      AddLiteral(pieces, picture.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    const Part part = PartOf(ch);
    if (part == Part::Literal) {
      AddLiteral(pieces, picture.substr(i, 1));
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == ch) ++run;
    // One or two y show two digits, three or more show four. Other fields stop at two, however
    // long the run.
    const int width = part == Part::Year ? (run >= 3 ? 4 : 2) : (run >= 2 ? 2 : 1);
    pieces.push_back(Piece{part, width, {}});
    i += run;
  }
  return pieces;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // No day is valid in a month that does not exist, hence 0.
  if (month < 1 || month > 12) return 0;
  // 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsValidMoment(const SYSTEMTIME& m) {
  // The month is tested before the day, whose limit depends on it.
  return m.wYear >= kFirstYear && m.wYear <= kLastYear && m.wMonth >= 1 && m.wMonth <= 12 && m.wDay >= 1 &&
         m.wDay <= DaysInMonth(m.wYear, m.wMonth) && m.wHour <= 23 && m.wMinute <= 59 && m.wSecond <= 59 &&
         m.wMilliseconds <= 999;
}

SYSTEMTIME WithWeekday(SYSTEMTIME moment) {
  // Sunday is 0. Day 0 gives (0 + 7 + 4) % 7 = 4; adding 7 keeps days before 1970 from going
  // negative, so day -1 gives 3.
  const long long days = DaysFromCivil(moment.wYear, moment.wMonth, moment.wDay);
  // 1970-01-01 was a Thursday.
  moment.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
  return moment;
}

int FieldValue(const SYSTEMTIME& m, Part part) {
  switch (part) {
    case Part::Year: return m.wYear;
    case Part::Month: return m.wMonth;
    case Part::Day: return m.wDay;
    case Part::Hour: return m.wHour;
    case Part::Minute: return m.wMinute;
    case Part::Second: return m.wSecond;
    case Part::Literal: break;
  }
  return 0;
}

int FieldMinimum(Part part) {
  switch (part) {
    case Part::Year: return kFirstYear;
    case Part::Month:
    case Part::Day: return 1;
    default: return 0;
  }
}

int FieldMaximum(const SYSTEMTIME& m, Part part) {
  switch (part) {
    case Part::Year: return kLastYear;
    case Part::Month: return 12;
    case Part::Day: return DaysInMonth(m.wYear, m.wMonth);
    case Part::Hour: return 23;
    case Part::Minute:
    case Part::Second: return 59;
    case Part::Literal: break;
  }
  return 0;
}

SYSTEMTIME WithField(SYSTEMTIME m, Part part, int value) {
  if (part == Part::Literal) return m;
  // A day is clamped against the month the moment already has.
  const WORD v = static_cast<WORD>(std::clamp(value, FieldMinimum(part), FieldMaximum(m, part)));
  switch (part) {
    case Part::Year: m.wYear = v; break;
    case Part::Month: m.wMonth = v; break;
    case Part::Day: m.wDay = v; break;
    case Part::Hour: m.wHour = v; break;
    case Part::Minute: m.wMinute = v; break;
    case Part::Second: m.wSecond = v; break;
    case Part::Literal: break;
  }
  // 31 January a month on is the last of February, not a day February lacks.
  m.wDay = static_cast<WORD>(std::min<int>(m.wDay, DaysInMonth(m.wYear, m.wMonth)));
  return WithWeekday(m);
}

SYSTEMTIME Stepped(const SYSTEMTIME& m, Part part, int delta) {
  if (part == Part::Literal) return m;
  const int low = FieldMinimum(part);
  const int high = FieldMaximum(m, part);
  const int value = FieldValue(m, part) + delta;
  if (part == Part::Year) return WithField(m, part, std::clamp(value, low, high));
  // The remainder is taken twice because it can be negative in C++. Month 1 stepped by -1 gives
  // (-1 % 12 + 12) % 12 = 11, plus 1 is 12.
  const int span = high - low + 1;
  return WithField(m, part, low + ((value - low) % span + span) % span);
}

std::u16string PieceText(const Piece& piece, const SYSTEMTIME& m) {
  if (piece.part == Part::Literal) return piece.text;
  int value = FieldValue(m, piece.part);
  // 2005 leaves 5, which the padding below turns into "05".
  if (piece.part == Part::Year && piece.width == 2) value %= 100;
  std::u16string digits;
  for (const char c : std::to_string(value)) digits += static_cast<char16_t>(c);
  while (static_cast<int>(digits.size()) < piece.width) digits.insert(digits.begin(), u'0');
  return digits;
}

}  // namespace controls::datetime
