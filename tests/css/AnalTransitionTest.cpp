/*
 * Checks how a CSS transition value is split into comma-separated items of four fields, and how
 * those items are read, edited and written back. Text goes in through SetValue, is read by item
 * index or changed by property name, and comes out of Build in a string the caller supplies. Each
 * test makes its own objects, so no state passes between them. The last test applies the same
 * splitting to a general list whose items have no fixed fields.
 */
#include <gtest/gtest.h>

#include "css/AnalTransition.h"

namespace {

struct ItemCase {
  const char16_t* value;
  int index;
  const char16_t* property;
  const char16_t* duration;
  const char16_t* timing;
  const char16_t* delay;
};

TEST(AnalTransition, ReadsPropertyDurationTimingAndDelayPerItem) {
  const ItemCase cases[] = {
      {u"opacity 1s ease-in 2s", 0, u"opacity", u"1s", u"ease-in", u"2s"},
      {u"1s linear", 0, u"", u"1s", u"linear", u""},
      {u"2s", 0, u"", u"2s", u"", u""},
      {u"all 1s cubic-bezier(0.1, 0.7, 1.0, 0.1)", 0, u"all", u"1s", u"cubic-bezier(0.1, 0.7, 1.0, 0.1)", u""},
      {u"opacity 1s, color 2s ease 0.5s", 1, u"color", u"2s", u"ease", u"0.5s"},
      // From real style sheets: milliseconds, steps, a timing function before the duration.
      {u"background-color .15s ease-in-out,border-color .15s ease-in-out", 1, u"border-color", u".15s",
       u"ease-in-out", u""},
      {u"transform 300ms steps(4, end) 100ms", 0, u"transform", u"300ms", u"steps(4, end)", u"100ms"},
      {u"width ease 250ms", 0, u"width", u"250ms", u"ease", u""},
  };
  for (const ItemCase& c : cases) {
    CAnalTransition transition;
    transition.SetValue(c.value);
    // The starting text has to be overwritten: in "1s linear" item 0 exists but names no property,
    // so GetProperty must store an empty string.
    CString property = u"unchanged";
    transition.GetProperty(c.index, property);
    EXPECT_EQ(property, c.property) << CString(c.value).ToUtf8();
    EXPECT_EQ(transition.GetDuration(c.index), c.duration) << CString(c.value).ToUtf8();
    EXPECT_EQ(transition.GetTimingFunction(c.index), c.timing) << CString(c.value).ToUtf8();
    EXPECT_EQ(transition.GetDelay(c.index), c.delay) << CString(c.value).ToUtf8();
  }
}

// Build puts a space between the four fields even where they are empty, and " , " between items.
// "opacity 1s" therefore ends in two spaces of its own before the separator, and the empty item
// after a final comma is three spaces.
TEST(AnalTransition, BuildsEveryItemAsItsFourFields) {
  const struct {
    const char16_t* value;
    int count;
    const char16_t* built;
  } cases[] = {
      {u"opacity 1s, color 2s ease 0.5s", 2, u"opacity 1s   , color 2s ease 0.5s"},
      {u"", 0, u""},
      {u"  \u00a0", 0, u""},
      {u"opacity 1s,", 2, u"opacity 1s   ,    "},
  };
  for (const auto& c : cases) {
    CAnalTransition transition;
    transition.SetValue(c.value);
    EXPECT_EQ(transition.GetItemCount(), c.count) << CString(c.value).ToUtf8();
    CString built = u"x";
    transition.Build(built);
    EXPECT_EQ(built, c.built) << CString(c.value).ToUtf8();
  }
}

TEST(AnalTransition, SetItemChangesTheMatchingItemOrAppendsOne) {
  CAnalTransition transition;
  transition.SetValue(u"opacity 1s");
  transition.SetItem(u"OPACITY", u"3s", u"linear", u"1s");
  CString built;
  transition.Build(built);
  EXPECT_EQ(built, u"opacity 3s linear 1s");

  // The name is trimmed and matches no item, so one is appended; its empty delay leaves the
  // trailing space in the built text.
  transition.SetItem(u" width ", u"2s", u"ease", u"");
  transition.Build(built);
  EXPECT_EQ(built, u"opacity 3s linear 1s , width 2s ease ");
  EXPECT_EQ(transition.FindItem(u"WIDTH"), 1);
  EXPECT_EQ(transition.FindItem(u"height"), -1);

  // A name that is blank once spaces and no-break spaces are trimmed adds no item.
  transition.SetItem(u" \u00a0", u"9s", u"", u"");
  EXPECT_EQ(transition.GetItemCount(), 2);
}

TEST(AnalTransition, GettersOutOfRangeAnswerEmptyAndLeaveTheOutputAlone) {
  CAnalTransition transition;
  transition.SetValue(u"opacity 1s");
  CString property = u"kept";
  transition.GetProperty(1, property);
  EXPECT_EQ(property, u"kept");
  EXPECT_EQ(transition.GetDuration(-1), u"");
  EXPECT_EQ(transition.GetDelay(5), u"");
}

// Commas and spaces inside brackets or quotes do not split. Runs of spaces between parts shrink to
// one, and items are not padded to four fields.
TEST(AnalAttr, PlainItemsKeepTheirPartsAsWritten) {
  CAnalAttr list;
  list.SetValue(u" a  b ,c(d, e)  'f, g' ");
  EXPECT_EQ(list.GetItemCount(), 2);
  CString built;
  list.Build(built);
  EXPECT_EQ(built, u"a b , c(d, e) 'f, g'");
}

}  // namespace
