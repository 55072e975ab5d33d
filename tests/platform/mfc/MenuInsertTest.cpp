/*
 * Runs InsertMenuW and InsertMenuItemW through one sequence of insertions and expects the same
 * item order from both. Each call is wrapped in a lambda of the same signature, so the loop can
 * build a fresh bar and pop-up for either one. The order is then read back from both menus as
 * lists of command ids.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/mfc/MenuHandle.h"

namespace {

std::vector<UINT> Ids(HMENU menu) {
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

// Both ways of inserting put an item in the same place.
TEST(MenuInsert, ByPositionByCommandOrAtTheEnd) {
  using Insert = std::function<BOOL(HMENU, UINT position, bool byPosition, UINT id)>;
  const Insert plain = [](HMENU menu, UINT position, bool byPosition, UINT id) {
    return InsertMenuW(menu, position, (byPosition ? MF_BYPOSITION : MF_BYCOMMAND) | MF_STRING, id, u"item");
  };
  const Insert withInfo = [](HMENU menu, UINT position, bool byPosition, UINT id) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING;
    info.wID = id;
    info.dwTypeData = const_cast<LPWSTR>(u"item");
    return InsertMenuItemW(menu, position, byPosition ? TRUE : FALSE, &info);
  };
  for (const Insert& insert : {plain, withInfo}) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 10, u"ten");
    AppendMenuW(popup, MF_STRING, 20, u"twenty");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"file");
    AppendMenuW(bar, MF_STRING, 30, u"thirty");

    EXPECT_TRUE(insert(bar, 1, true, 1));     // before the second item
    EXPECT_TRUE(insert(bar, 99, true, 2));    // a position beyond the end appends
    EXPECT_TRUE(insert(bar, 20, false, 3));   // before command 20, inside the pop-up
    EXPECT_TRUE(insert(bar, 777, false, 4));  // an unknown command appends
    // An item that opens a pop-up has no command id, so GetMenuItemID answers -1 for it, and that
    // value marks the place of "file".
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{static_cast<UINT>(-1), 1, 30, 2, 4}));
    EXPECT_EQ(Ids(popup), (std::vector<UINT>{10, 3, 20}));
    EXPECT_FALSE(insert(nullptr, 0, true, 5));
    // The pop-up is attached to the bar and is destroyed with it, so it needs no call of its own.
    DestroyMenu(bar);
  }
}

}  // namespace
