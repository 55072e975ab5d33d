// List boxes: sorted insertion and searching, the selection kinds under the mouse and the
// keyboard, owner-drawn items, scrolling and hit testing.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/win/Keys.h"

namespace {

// LB_GETTEXT is given no buffer size, so item texts must stay below 128 characters. The zeroed
// buffer reads as an empty string if the index is refused.
std::u16string ItemText(HWND list, int index) {
  char16_t buffer[128] = {};
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// LB_ADDSTRING obeys LBS_SORT, so in a sorted list the final order can differ from the order given
// here.
void Add(HWND list, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
}

// LB_GETSELITEMS returns the number of indices written, or a negative LB_ERR for a
// single-selection list. The latter is raised to 0 so that the range is empty instead of running
// backwards. At most 64 items are read.
std::vector<int> ListBoxSelected(HWND list) {
  int items[64];
  auto n = SendMessageW(list, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(items));
  return std::vector<int>(items, items + std::max<LRESULT>(n, 0));
}

// The height of item 0, which stands for every row in the lists whose items are not owner-drawn.
int ItemHeight(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)); }

TEST(ListBox, SortedListPlacesTextsIgnoringCaseAndFindsThem) {
  ControlHost host;
  HWND list = host.Make(u"ListBox", LBS_SORT | LBS_NOTIFY | WS_BORDER, 30, RECT{10, 10, 160, 200});
  Add(list, {u"div", u"Body", u"a", u"span", u"body"});
  // "Body" and "body" compare equal, so they keep the order in which they were added.
  const char16_t* order[] = {u"a", u"Body", u"body", u"div", u"span"};
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ItemText(list, i), order[i]);
  // Insertion at an index ignores the sorting.
  EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zz")), 0);

  // The list now holds zz, a, Body, body, div, span. The search begins after `start`, so -1 begins
  // at item 0, and starting from 3 it passes div and span, wraps to zz and a, and stops at Body,
  // 2.
  struct Case {
    UINT message;
    int start;
    const char16_t* text;
    LRESULT found;
  } cases[] = {
      {LB_FINDSTRING, -1, u"BO", 2},        // a prefix, from the first item on
      {LB_FINDSTRING, 2, u"bo", 3},         // after the start
      {LB_FINDSTRING, 3, u"bo", 2},         // wrapping round
      {LB_FINDSTRING, -1, u"x", LB_ERR},
      {LB_FINDSTRINGEXACT, -1, u"DIV", 4},  // whole text, any case
      {LB_FINDSTRINGEXACT, -1, u"di", LB_ERR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageW(list, c.message, c.start, reinterpret_cast<LPARAM>(c.text)), c.found) << "case " << (&c - cases);

  SendMessageW(list, LB_SETITEMDATA, 3, 77);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 3, 0), 77);
  // Deleting returns the count that remains: 6 - 1 = 5.
  EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), 5);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 2, 0), 77);  // the data moves with its item
  // The index is refused before the text pointer matters, so a null buffer does here.
  EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(nullptr)), LB_ERR);
}

TEST(ListBox, SingleSelectionFollowsClicksAndKeysAndNotifiesOnlyForTheUser) {
  ControlHost host;
  HWND list = host.Make(u"ListBox", LBS_NOTIFY | WS_BORDER, 31, RECT{10, 10, 160, 200});
  Add(list, {u"one", u"two", u"three", u"four"});
  host.Clear();
  // A selection set by message must not send LBN_SELCHANGE to the parent.
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  EXPECT_TRUE(host.Codes(31).empty());
  int h = ItemHeight(list);
  // The point is the middle of row 2. The press first brings the focus, so LBN_SETFOCUS comes
  // ahead of LBN_SELCHANGE.
  host.Click(list, 20, 2 * h + h / 2);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(host.Codes(31), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
  host.Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
  host.Key(VK_HOME);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  host.Key('T', u't');  // the next item starting with the letter
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  // The search goes on from the current item: from "one" the first T finds "two", the second
  // "three".
  host.Key('T', u't');
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  host.Clear();
  // The first press moves the selection from 2 to 0 and the second reports the double click. The
  // list already has the focus, so no LBN_SETFOCUS appears.
  host.DoubleClick(list, 20, h / 2);
  EXPECT_EQ(host.Codes(31), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
  // An index out of range fails and also removes the selection, as the next line shows.
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST(ListBox, ExtendedSelectionWithShiftAndControl) {
  ControlHost host;
  HWND list = host.Make(u"ListBox", LBS_EXTENDEDSEL | LBS_NOTIFY | WS_BORDER, 32, RECT{10, 10, 160, 200});
  Add(list, {u"a", u"b", u"c", u"d", u"e", u"f"});
  int h = ItemHeight(list);
  auto row = [&](int i) { return i * h + h / 2; };
  // A plain click sets the anchor at 1; the shift click then selects from there to 3.
  host.Click(list, 20, row(1));
  host.Hold(VK_SHIFT, true);
  host.Click(list, 20, row(3));
  host.Hold(VK_SHIFT, false);
  EXPECT_EQ(ListBoxSelected(list), (std::vector<int>{1, 2, 3}));
  host.Hold(VK_CONTROL, true);
  host.Click(list, 20, row(5));
  host.Click(list, 20, row(2));  // toggled off
  host.Hold(VK_CONTROL, false);
  EXPECT_EQ(ListBoxSelected(list), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 3);
  // A drag selects the range it passes over.
  host.Press(list, 20, row(0));
  host.Move(list, 20, row(2));
  host.Release(list, 20, row(2));
  EXPECT_EQ(ListBoxSelected(list), (std::vector<int>{0, 1, 2}));
  // The drag left its anchor at 0 and the caret at 2, so Shift+Down stretches the range to 3.
  host.Hold(VK_SHIFT, true);
  host.Key(VK_DOWN);
  host.Hold(VK_SHIFT, false);
  EXPECT_EQ(ListBoxSelected(list), (std::vector<int>{0, 1, 2, 3}));
  // Single-selection messages do not apply.
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 0, 0), LB_ERR);
  // A first index above the last means deselect, here for 4 and 5. LB_SETSEL with FALSE then
  // clears 0, which leaves 1 to 3.
  SendMessageW(list, LB_SELITEMRANGEEX, 5, 4);  // backwards: deselects
  SendMessageW(list, LB_SETSEL, FALSE, 0);
  EXPECT_EQ(ListBoxSelected(list), (std::vector<int>{1, 2, 3}));
}

TEST(ListBox, MultipleSelectionTogglesEachClickedItem) {
  ControlHost host;
  HWND list = host.Make(u"ListBox", LBS_MULTIPLESEL | WS_BORDER, 33, RECT{10, 10, 160, 200});
  Add(list, {u"a", u"b", u"c"});
  int h = ItemHeight(list);
  host.Click(list, 20, h / 2);
  host.Click(list, 20, 2 * h + h / 2);
  EXPECT_EQ(ListBoxSelected(list), (std::vector<int>{0, 2}));
  // This click toggles row 0 off and leaves the caret there. Down moves the caret to 1 without
  // selecting, and Space toggles that row on.
  host.Click(list, 20, h / 2);
  host.Key(VK_DOWN);
  host.Key(VK_SPACE, u' ');
  EXPECT_EQ(ListBoxSelected(list), (std::vector<int>{1, 2}));
}

TEST(ListBox, OwnerDrawnVariableItemsAreMeasuredAndDrawnByTheParent) {
  ControlHost host;
  std::vector<UINT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  // Installed before any item is added, because a variable-height list asks for an item's height
  // as it is added.
  host.windows.On(WM_MEASUREITEM, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measured.push_back(m->itemID);
    m->itemHeight = 10 + 10 * m->itemID;  // 10, 20, 30 ...
    result = TRUE;
    return true;
  });
  host.windows.On(WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    // The structure is copied, since the pointer is good just for the length of the message.
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
  });
  HWND list = host.Make(u"ListBox", LBS_OWNERDRAWVARIABLE | LBS_NOTIFY, 34, RECT{10, 10, 160, 200});
  // Without LBS_HASSTRINGS the list keeps the value itself as item data and does not read it as a
  // text pointer.
  for (ULONG_PTR data : {100u, 200u, 300u}) SendMessageW(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
  EXPECT_EQ(measured, (std::vector<UINT>{0, 1, 2}));
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 2, 0), 30);
  // Without texts an item is found by its data.
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, -1, 200), 1);
  // Rows: 0..10, 10..30, 30..60.
  EXPECT_EQ(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 25)), MAKELRESULT(1, 0));
  // Below the last row, which ends at 60, the nearest item is given and the high word is 1 for
  // "outside".
  EXPECT_EQ(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 100)), MAKELRESULT(2, 1));
  RECT r{};
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.bottom, 60);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  // Forgets earlier drawing, so that the count below covers this one repaint of the three rows.
  drawn.clear();
  UpdateWindow(list);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].CtlType, ODT_LISTBOX);
  EXPECT_EQ(drawn[1].itemData, 200u);
  EXPECT_EQ(drawn[1].rcItem.top, 10);
  EXPECT_TRUE(drawn[1].itemState & ODS_SELECTED);
  EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
}

TEST(ListBox, ScrollsByTopIndexWheelKeysAndItsBar) {
  ControlHost host;
  HWND list = host.Make(u"ListBox", WS_VSCROLL | LBS_NOTIFY, 35, RECT{10, 10, 160, 110});
  for (int i = 0; i < 50; ++i) {
    std::u16string text = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  int h = ItemHeight(list);
  // The list is 100 pixels tall and has no border, so this is the number of rows that fit whole.
  int visible = 100 / h;
  EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 10, 0), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 10);
  // h + 1 lies in the second row on screen, which is item 10 + 1.
  EXPECT_EQ(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, h + 1)), MAKELRESULT(11, 0));
  SetFocus(list);
  // One notch towards the user scrolls three rows, from 10 to 13.
  host.Wheel(list, 20, 20, -WHEEL_DELTA);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 13);
  SendMessageW(list, LB_SETTOPINDEX, 49, 0);  // no further than the last page
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 50 - visible);
  // Keys bring the selection into view.
  host.Click(list, 20, 2);
  host.Key(VK_HOME);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  // Page Down first goes to the last row that shows whole, without scrolling past it.
  host.Key(VK_NEXT);
  LRESULT selection = SendMessageW(list, LB_GETCURSEL, 0, 0);
  EXPECT_EQ(selection, visible - 1);
  host.Key(VK_END);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 49);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 50 - visible);
  // The bar inside the right edge: a click above the thumb pages up.
  host.Click(list, 145, 5);
  // The list stood at 50 - visible, and a page up takes off another `visible` rows.
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 50 - 2 * visible);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 49);  // the bar never selects
}

}  // namespace
