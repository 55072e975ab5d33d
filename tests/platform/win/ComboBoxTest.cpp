// Combo boxes: the list's items through CB_ messages, the drop-down list under the mouse and
// the keyboard, the edit field, and the notifications in their order.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Keys.h"

namespace {

std::u16string ComboBoxText(HWND hwnd) {
  char16_t buffer[128] = {};
  GetWindowTextW(hwnd, buffer, 128);
  return buffer;
}

// With CBS_SORT the combo box places each text itself, so an item's index can differ from its
// position in `texts`.
void Fill(HWND combo, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
}

// The drop-down list window of a combo box: the visible pop-up once dropped.
HWND DroppedList(HWND combo) {
  RECT r{};
  SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  RECT field{};
  GetWindowRect(combo, &field);
  // Three pixels under the field and five in from its left edge falls on the list while it is
  // dropped. With the list closed the same point finds whatever window lies there, so call this
  // only after checking the dropped state.
  POINT below{field.left + 5, field.bottom + 3};
  return WindowFromPoint(below);
}

TEST(ComboBox, SortedItemsAndSearches) {
  ControlHost host;
  HWND combo = host.Make(u"ComboBox", CBS_DROPDOWNLIST | CBS_SORT, 40, RECT{10, 10, 160, 200});
  // The order ignores case: border, Color, color-scheme, margin. The indexes below count in that
  // order, so 2 is "color-scheme" with its 12 characters.
  Fill(combo, {u"margin", u"Color", u"border", u"color-scheme"});
  char16_t buffer[32] = {};
  SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(std::u16string(buffer), u"border");
  EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 2, 0), 12);
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(u"color")), 1);
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(u"colo")), CB_ERR);
  // The search matches beginnings and starts after the given index: "Color" at 1 also begins with
  // "colo", but the answer is 2. The exact searches above pass -1 to start from the top.
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRING, 1, reinterpret_cast<LPARAM>(u"colo")), 2);
  // The window keeps the field's height; the rest is the list's when dropped.
  RECT window{};
  GetWindowRect(combo, &window);
  EXPECT_LT(window.bottom - window.top, 40);
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(ComboBoxText(combo), u"margin");
  // An index of -1 clears the selection, and CB_ERR is the normal answer to that, not a failure.
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
  EXPECT_EQ(ComboBoxText(combo), u"");
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST(ComboBox, DropDownListChosenWithTheMouse) {
  ControlHost host;
  HWND combo = host.Make(u"ComboBox", CBS_DROPDOWNLIST, 41, RECT{10, 10, 160, 200});
  Fill(combo, {u"left", u"center", u"right"});
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  // Drops what setting up the control logged, so that the codes compared below come from the
  // clicks alone.
  host.Clear();
  host.Click(combo, 20, 5);
  ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  HWND list = DroppedList(combo);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list, combo);
  int h = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  // Rows are h high, so 2 * h + h / 2 aims at the middle of the third row, index 2.
  host.Move(list, 20, 2 * h + h / 2);  // the selection follows the pointer
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  host.Click(list, 20, 2 * h + h / 2);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(ComboBoxText(combo), u"right");
  // CBN_SELCHANGE comes last, after the list has closed, although CB_GETCURSEL already gave the
  // new index while the pointer was only hovering.
  EXPECT_EQ(host.Codes(41), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

  // Dropped again and dismissed by a click elsewhere: the choice stays.
  host.Clear();
  host.Click(combo, 20, 5);
  list = DroppedList(combo);
  // Hovering moves the selection to row 0, so finding 2 after the dismissal shows that the earlier
  // choice was put back.
  host.Move(list, 20, h / 2);
  // This point is inside the 400 by 300 host window but clear of both the field and its list.
  host.Click(host.top, 380, 280);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(host.Codes(41), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST(ComboBox, DropDownListUnderTheKeyboard) {
  ControlHost host;
  HWND combo = host.Make(u"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, 42, RECT{10, 10, 160, 200});
  Fill(combo, {u"auto", u"block", u"inline", u"none"});
  SetFocus(combo);
  // SetFocus has already logged a CBN_SETFOCUS, which would otherwise head the codes compared
  // below.
  host.Clear();
  // Nothing is selected yet, so the first press goes to index 0 and the second to 1, each with its
  // own CBN_SELCHANGE.
  host.Key(VK_DOWN);  // closed: the selection moves at once
  host.Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(host.Codes(42), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
  host.Key('N', u'n');
  EXPECT_EQ(ComboBoxText(combo), u"none");
  host.Key(VK_F4);
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  // Up moves the selection from 3 to 2 in the open list, which gives Escape something to undo.
  host.Key(VK_UP);
  host.Key(VK_ESCAPE);  // cancelled: back to what was chosen before dropping
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
  host.Key(VK_F4);
  host.Key(VK_HOME);
  // Clears away the codes from dropping the list and moving in it, leaving only those that Return
  // causes.
  host.Clear();
  host.Key(VK_RETURN);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(host.Codes(42), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST(ComboBox, EditFieldTypesFreelyAndTakesTheChosenItem) {
  ControlHost host;
  HWND combo = host.Make(u"ComboBox", CBS_DROPDOWN | CBS_SORT, 43, RECT{10, 10, 160, 200});
  Fill(combo, {u"sans-serif", u"serif", u"monospace"});
  SetFocus(combo);
  // A CBS_DROPDOWN combo box hands the focus on to its child edit field, so GetFocus gives that
  // child and not the combo box.
  HWND edit = GetFocus();
  ASSERT_NE(edit, combo);
  EXPECT_EQ(GetParent(edit), combo);
  host.Clear();
  host.Type(u"ser");
  EXPECT_EQ(ComboBoxText(combo), u"ser");
  // Each typed character gives its own pair, the update before the change, so three letters give
  // six codes.
  EXPECT_EQ(host.Codes(43), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE,
                                               CBN_EDITUPDATE, CBN_EDITCHANGE}));
  host.Clear();
  // Sorted, the items are monospace, sans-serif, serif: index 1 is "sans-serif", and the Down key
  // below goes on to "serif".
  SendMessageW(combo, CB_SETCURSEL, 1, 0);  // by message: no edit notifications
  EXPECT_EQ(ComboBoxText(combo), u"sans-serif");
  EXPECT_TRUE(host.Codes(43).empty());
  host.Key(VK_DOWN);  // the arrows in the edit field walk the list
  EXPECT_EQ(ComboBoxText(combo), u"serif");
  EXPECT_EQ(host.Codes(43), std::vector<WORD>{CBN_SELCHANGE});
  SetWindowTextW(combo, u"free text");
  EXPECT_EQ(ComboBoxText(edit), u"free text");
  EXPECT_EQ(SendMessageW(combo, CB_LIMITTEXT, 4, 0), TRUE);
}

TEST(ComboBox, SimpleComboShowsItsListBelowTheField) {
  ControlHost host;
  HWND combo = host.Make(u"ComboBox", CBS_SIMPLE, 44, RECT{10, 10, 160, 150});
  Fill(combo, {u"one", u"two"});
  RECT window{};
  GetWindowRect(combo, &window);
  // 150 - 10: a simple combo box keeps the whole height it was given, because its list is always
  // showing.
  EXPECT_EQ(window.bottom - window.top, 140);
  HWND list = ChildWindowFromPoint(combo, POINT{20, 100});
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list, combo);
  host.Clear();
  int fieldHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  int h = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  // The rows start right under the field, so this aims at the middle of the second row, index 1.
  // The coordinates are those of the combo box, but the click is injected at a screen point and so
  // can reach the list child lying there.
  host.Click(combo, 20, fieldHeight + h + h / 2);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(ComboBoxText(combo), u"two");
  std::vector<WORD> codes = host.Codes(44);
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);  // nothing to drop
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST(ComboBox, OwnerDrawnComboAsksItsParentForItemsAndTheField) {
  ControlHost host;
  std::vector<DRAWITEMSTRUCT> drawn;
  UINT measuredType = 0;
  // Both handlers must be in place before Make, because a fixed-height owner-drawn combo box asks
  // for its item height while it is being created.
  host.windows.On(WM_MEASUREITEM, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measuredType = m->CtlType;
    m->itemHeight = 22;
    result = TRUE;
    return true;
  });
  host.windows.On(WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    // The structure is copied because the pointer is good only while the message is being handled.
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
  });
  HWND combo = host.Make(u"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 45,
                         RECT{10, 10, 160, 200});
  EXPECT_EQ(measuredType, ODT_COMBOBOX);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 22);
  Fill(combo, {u"#ff0000", u"#00ff00"});
  SendMessageW(combo, CB_SETITEMDATA, 1, 0x00FF00);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  // Forgets earlier drawing; UpdateWindow then paints what is still pending before it returns, so
  // the last entry shows the field after the selection was set.
  drawn.clear();
  UpdateWindow(combo);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().CtlType, ODT_COMBOBOX);
  EXPECT_EQ(drawn.back().CtlID, 45u);
  EXPECT_EQ(drawn.back().itemID, 1u);
  EXPECT_EQ(drawn.back().itemData, 0x00FF00u);
  // This state bit marks a request to draw the field itself and not a row of the list.
  EXPECT_TRUE(drawn.back().itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(u"#00FF00")), 1);
}

TEST(ComboBox, ANewFontRefitsTheField) {
  ControlHost host;
  HWND combo = host.Make(u"ComboBox", CBS_DROPDOWN, 46, RECT{10, 10, 160, 200});
  int before = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  LOGFONTW big{};
  // A negative height asks for characters 24 units high, without the font's internal leading.
  big.lfHeight = -24;
  HFONT font = CreateFontIndirectW(&big);
  SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  int after = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  EXPECT_GT(after, before + 8);
  RECT window{};
  GetWindowRect(combo, &window);
  // Closed, the window is exactly as high as the field, so a larger font must resize the window
  // and the edit child inside it.
  EXPECT_EQ(window.bottom - window.top, after);
  HWND edit = GetWindow(combo, GW_CHILD);
  RECT field{};
  GetClientRect(edit, &field);
  EXPECT_EQ(field.bottom, after - 2);
  RECT dropped{};
  SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // 200 - 10, the height passed to Make.
  EXPECT_EQ(dropped.bottom - dropped.top, 190);  // the whole height asked for stays
  // The combo box only borrows the font given by WM_SETFONT, so it must be gone before the font is
  // deleted.
  DestroyWindow(combo);
  DeleteObject(font);
}

}  // namespace
