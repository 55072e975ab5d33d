#pragma once
// The calendar under the date and time picker: a format picture read into pieces, the text of
// each piece for a moment, and the changes a field allows (set, step) that always leave a
// moment the calendar has. Private to the picker (Controls_DateTime.cpp).
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/FileTime.h"

namespace controls::datetime {

enum class Part { Literal, Year, Month, Day, Hour, Minute, Second };

struct Piece {
  Part part = Part::Literal;
  int width = 0;      // digits shown: 4 or 2 for the year, 2 with a leading zero, 1 without
  std::u16string text;  // a literal's text
};

// The pieces of a picture, literals joined; quotes ('') around literal text, '' a quote.
std::vector<Piece> ReadFormat(std::u16string_view picture);

int DaysInMonth(int year, int month);
// A moment the picker can hold: years 1601 to 9999, a day its month has, a time of day.
bool IsValidMoment(const SYSTEMTIME& moment);
// The moment with its day of the week worked out again.
SYSTEMTIME WithWeekday(SYSTEMTIME moment);

int FieldValue(const SYSTEMTIME& moment, Part part);
int FieldMinimum(Part part);
// The largest value of the field: for the day, the last of the moment's month.
int FieldMaximum(const SYSTEMTIME& moment, Part part);
// The moment with the field set to `value` (clamped to its range), the day brought down to the
// last of its month when a month or year change asks it.
SYSTEMTIME WithField(SYSTEMTIME moment, Part part, int value);
// The field stepped by `delta`, wrapping past either end of its range (the year stops at its
// ends).
SYSTEMTIME Stepped(const SYSTEMTIME& moment, Part part, int delta);

std::u16string PieceText(const Piece& piece, const SYSTEMTIME& moment);

}  // namespace controls::datetime
