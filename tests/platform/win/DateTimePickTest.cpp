// The date and time picker: its moment set and read, the format picture, fields chosen by keys
// and clicks and stepped within their ranges, months of every length, digits typed, and the
// parent told of each change the user makes (and only those).
#include <gtest/gtest.h>

#include <string>

#include "CommonHost.h"
#include "platform/win/DateTimePick.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

namespace {

// Nothing is checked here, so a test can build dates the calendar lacks. The day of the week stays
// 0, and a right one read back must come from the picker.
SYSTEMTIME Moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  SYSTEMTIME m{};
  m.wYear = static_cast<WORD>(year);
  m.wMonth = static_cast<WORD>(month);
  m.wDay = static_cast<WORD>(day);
  m.wHour = static_cast<WORD>(hour);
  m.wMinute = static_cast<WORD>(minute);
  m.wSecond = static_cast<WORD>(second);
  return m;
}

// Pickers made in one test share the host window and the id 80, so Changes counts the
// notifications of all of them together.
class DateTimePick : public ::testing::Test {
 protected:
  HWND Make(DWORD style, const char16_t* format = nullptr) {
    HWND picker = host.Make(DATETIMEPICK_CLASSW, WS_BORDER | DTS_UPDOWN | style, 80, RECT{10, 10, 210, 34});
    if (format) SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format));
    // Keys go to the focus, so with several pickers the one made last receives them.
    SetFocus(picker);
    return picker;
  }
  static bool Set(HWND picker, const SYSTEMTIME& m) {
    return SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m)) != FALSE;
  }
  static SYSTEMTIME Get(HWND picker) {
    SYSTEMTIME m{};
    // A picker that answers anything but GDT_VALID fails the test here, though the moment is still
    // returned.
    EXPECT_EQ(static_cast<DWORD>(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&m))), GDT_VALID);
    return m;
  }
  static std::u16string Shown(HWND picker) {
    char16_t text[64] = {};
    GetWindowTextW(picker, text, 64);
    return text;
  }
  // Selects the field `steps` to the right of the first.
  void Field(int steps) {
    // Eight presses are more than the six fields of the longest format used here, so this ends on
    // the first field from anywhere. It relies on Left stopping there and not wrapping round.
    for (int i = 0; i < 8; ++i) host.Key(VK_LEFT);
    for (int i = 0; i < steps; ++i) host.Key(VK_RIGHT);
  }
  size_t Changes() const { return host.Only({DTN_DATETIMECHANGE}).size(); }
  CommonHost host;
};

TEST_F(DateTimePick, ShowsAndAnswersTheMomentSetAndRefusesOnesTheCalendarLacks) {
  HWND date = Make(DTS_SHORTDATEFORMAT);
  HWND time = Make(DTS_TIMEFORMAT);
  ASSERT_TRUE(Set(date, Moment(2024, 1, 5, 10, 20, 30)));
  ASSERT_TRUE(Set(time, Moment(2024, 1, 5, 9, 5, 7)));
  EXPECT_EQ(Shown(date), u"2024/01/05");
  EXPECT_EQ(Shown(time), u"9:05:07");
  const SYSTEMTIME read = Get(date);
  EXPECT_EQ(read.wYear, 2024);
  EXPECT_EQ(read.wDay, 5);
  EXPECT_EQ(read.wHour, 10);
  EXPECT_EQ(read.wSecond, 30);
  // Days count from Sunday as 0, so 5 is Friday. Moment left this field 0, so the picker worked it
  // out.
  EXPECT_EQ(read.wDayOfWeek, 5) << "a Friday";
  // The last of these is the day before 1601, the first year a SYSTEMTIME covers. A refused moment
  // must leave the one shown before untouched.
  for (const SYSTEMTIME& wrong : {Moment(2023, 2, 29), Moment(2024, 4, 31), Moment(2024, 13, 1), Moment(2024, 1, 1, 24),
                                  Moment(1600, 12, 31)})
    EXPECT_FALSE(Set(date, wrong)) << wrong.wYear << "/" << wrong.wMonth << "/" << wrong.wDay << " " << wrong.wHour;
  EXPECT_EQ(Shown(date), u"2024/01/05");
  EXPECT_EQ(Changes(), 0u) << "only the user's changes are told";

  // Text between single quotes is shown as it stands. Single M and d are not padded and yy keeps
  // two digits, so 2024/01/05 gives 24, 1 and 5.
  SendMessageW(date, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"yy'年'M'月'd'日' HH'時'"));
  EXPECT_EQ(Shown(date), u"24年1月5日 10時");
}

TEST_F(DateTimePick, UpAndDownStepTheSelectedFieldWithinItsRangeAndTheMonthsLength) {
  HWND picker = Make(0, u"yyyy/MM/dd HH:mm:ss");
  struct Case {
    const char* what;
    SYSTEMTIME from;
    int field;  // 0 year … 5 second
    UINT key;
    const char16_t* shown;
  } cases[] = {
      {"a day on", Moment(2024, 1, 5), 2, VK_UP, u"2024/01/06 00:00:00"},
      {"the month's last day wraps to its first", Moment(2024, 4, 30), 2, VK_UP, u"2024/04/01 00:00:00"},
      {"the first day wraps to a leap February's last", Moment(2024, 2, 1), 2, VK_DOWN, u"2024/02/29 00:00:00"},
      {"the first day wraps to a common February's last", Moment(2023, 2, 1), 2, VK_DOWN, u"2023/02/28 00:00:00"},
      {"31 January a month on is the last of February", Moment(2024, 1, 31), 1, VK_UP, u"2024/02/29 00:00:00"},
      {"31 May a month back is 30 April", Moment(2024, 5, 31), 1, VK_DOWN, u"2024/04/30 00:00:00"},
      {"December wraps to January of the same year", Moment(2024, 12, 10), 1, VK_UP, u"2024/01/10 00:00:00"},
      {"29 February a year on is the 28th", Moment(2024, 2, 29), 0, VK_UP, u"2025/02/28 00:00:00"},
      {"the year stops at its last", Moment(9999, 3, 1), 0, VK_UP, u"9999/03/01 00:00:00"},
      {"the hour wraps below midnight", Moment(2024, 1, 5, 0), 3, VK_DOWN, u"2024/01/05 23:00:00"},
      {"the minute wraps past 59", Moment(2024, 1, 5, 8, 59), 4, VK_UP, u"2024/01/05 08:00:00"},
      {"the second steps alone", Moment(2024, 1, 5, 8, 0, 9), 5, VK_UP, u"2024/01/05 08:00:10"},
  };
  for (const Case& c : cases) {
    // Setting the moment by message tells the parent nothing, so only the key press can raise the
    // count taken below.
    ASSERT_TRUE(Set(picker, c.from)) << c.what;
    Field(c.field);
    const size_t before = Changes();
    host.Key(c.key);
    EXPECT_EQ(Shown(picker), c.shown) << c.what;
    // The year already at its limit is the one case where the key changes nothing. It is known by
    // its expected text, and no notification may follow.
    const bool moved = std::u16string(c.shown) != u"9999/03/01 00:00:00";
    EXPECT_EQ(Changes(), before + (moved ? 1 : 0)) << c.what << ": told once, when it moved";
  }
  // The told moment is the one shown, with its day of the week.
  ASSERT_TRUE(Set(picker, Moment(2024, 1, 5)));
  Field(2);
  // The day of the week is checked inside the callback because the notification's structure can be
  // read only during the call. It must be installed before the key press that steps the 5th to the
  // 6th.
  host.answer = [](NMHDR* header) {
    if (header->code == DTN_DATETIMECHANGE) EXPECT_EQ(reinterpret_cast<NMDATETIMECHANGE*>(header)->st.wDayOfWeek, 6);
    return LRESULT{0};
  };
  host.Key(VK_UP);
  EXPECT_EQ(Get(picker).wDayOfWeek, 6) << "6 January 2024 was a Saturday";
}

TEST_F(DateTimePick, TypedDigitsFillTheFieldAndClicksChooseFieldsAndStepThem) {
  HWND picker = Make(0, u"yyyy/MM/dd HH:mm");
  struct Case {
    const char* what;
    int field;
    const char16_t* typed;
    const char16_t* shown;
  } cases[] = {
      {"two digits of the day", 2, u"17", u"2024/01/17 10:20"},
      {"a month digit that can have no second", 1, u"4", u"2024/04/05 10:20"},
      {"a leading zero waits for its digit", 1, u"09", u"2024/09/05 10:20"},
      {"a day past the month's last starts afresh", 2, u"35", u"2024/01/05 10:20"},
      {"four digits of the year", 0, u"2031", u"2031/01/05 10:20"},
      {"the minute, in full-width digits", 4, u"４５", u"2024/01/05 10:45"},
  };
  for (const Case& c : cases) {
    // Each case starts again from the same moment, so digits typed in one do not show in the next.
    ASSERT_TRUE(Set(picker, Moment(2024, 1, 5, 10, 20)));
    Field(c.field);
    // In the day field, 3 could still become 30 or 31, but 35 is past January's end, so the 5
    // starts a new entry and the day is 05. In the month field a 4 is complete at once, as no
    // month begins with it. Full-width digits arrive with a key code they share with other
    // characters, so the picker has to go by the character.
    host.Type(c.typed);
    EXPECT_EQ(Shown(picker), c.shown) << c.what;
  }
  // A year left half typed keeps its value.
  ASSERT_TRUE(Set(picker, Moment(2024, 1, 5, 10, 20)));
  Field(0);
  host.Type(u"19");
  // Leaves the year with two of its four digits typed; 2024 must still stand.
  host.Key(VK_RIGHT);
  EXPECT_EQ(Shown(picker), u"2024/01/05 10:20");

  // A click at the text's left end chooses the first field, one past its right end the last;
  // the up-down buttons step the chosen one.
  ASSERT_TRUE(Set(picker, Moment(2024, 1, 5, 10, 20)));
  RECT client{};
  GetClientRect(picker, &client);
  const int middle = client.bottom / 2;
  // The buttons are aimed at 6 pixels in from the right edge, the upper one 4 pixels below the top
  // and the lower one 4 above the bottom.
  const int up = client.top + 4, down = client.bottom - 4, buttons = client.right - 6;
  struct Click {
    int x, y;
    const char16_t* shown;
  } clicks[] = {
      {4, middle, u"2024/01/05 10:20"},          {buttons, up, u"2025/01/05 10:20"},
      {buttons, down, u"2024/01/05 10:20"},      {buttons, down, u"2023/01/05 10:20"},
      {buttons - 20, middle, u"2023/01/05 10:20"}, {buttons, up, u"2023/01/05 10:21"},
  };
  // The clicks build on one another, so their order matters. The year goes from 2024 to 2025, back
  // to 2024 and on to 2023; then a click right of the text chooses the minute, and the upper
  // button takes it from 20 to 21.
  for (const Click& click : clicks) {
    host.Click(picker, click.x, click.y);
    EXPECT_EQ(Shown(picker), click.shown) << click.x << "," << click.y;
  }
}

}  // namespace
