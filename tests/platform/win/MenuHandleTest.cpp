/*
 * Checks the Win32 menu-handle functions on menus that are built in memory and never shown, so no
 * window or message loop is involved. Items are addressed by position within one menu or by
 * command id, and the id form is expected to reach into sub-menus. MakeBar supplies a two-menu bar
 * to the later tests, while the first builds its own. Each test destroys its bar at the end, which
 * takes the attached pop-ups with it; a menu detached earlier has to be destroyed separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/MenuHandle.h"

namespace {

// Reads one level only: an item that opens a sub-menu has no id and appears as UINT(-1). An
// invalid handle counts -1 items, so the loop is skipped and the result is empty.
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
    // The mask selects which fields are read; without MIIM_ID the value in wID would be ignored.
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
    // The bar starts as pop-up, 30. Item 1 goes in at position 1, 2 is appended, 3 lands in the
    // pop-up and 4 is appended, giving -1, 1, 30, 2, 4.
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{static_cast<UINT>(-1), 1, 30, 2, 4}));
    EXPECT_EQ(Ids(popup), (std::vector<UINT>{10, 3, 20}));
    EXPECT_FALSE(insert(nullptr, 0, true, 5));
    DestroyMenu(bar);
  }
}

// The caller owns the returned bar. The handle stored through `insert` stays attached to that bar,
// so it must not be destroyed on its own.
HMENU MakeBar(HMENU* insert) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 100, u"開く(&O)...");
  // A separator takes up a position, which puts command 101 at position 2.
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 101, u"保存(&S)");
  *insert = CreatePopupMenu();
  AppendMenuW(*insert, MF_STRING, 200, u"表");
  AppendMenuW(*insert, MF_STRING, 201, u"画像");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"ファイル(&F)");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(*insert), u"挿入(&I)");
  return bar;
}

TEST(MenuTest, ItemsAreFoundByCommandThroughSubMenus) {
  HMENU insert = nullptr;
  HMENU bar = MakeBar(&insert);
  // Insertion by command goes before the item, in the sub-menu that holds it.
  EXPECT_TRUE(InsertMenuW(bar, 201, MF_BYCOMMAND | MF_STRING, 202, u"リンク"));
  EXPECT_EQ(GetMenuItemID(insert, 1), 202u);
  // ModifyMenu by command turns an item of a sub-menu into a pop-up.
  HMENU more = CreatePopupMenu();
  AppendMenuW(more, MF_STRING, 300, u"その他");
  // With MF_POPUP the fourth argument is a menu handle instead of an id, so afterwards the item
  // reads back as -1.
  EXPECT_TRUE(ModifyMenuW(bar, 202, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"詳細"));
  EXPECT_EQ(GetSubMenu(insert, 1), more);
  EXPECT_EQ(GetMenuItemID(insert, 1), static_cast<UINT>(-1));
  // Removing by position keeps the sub-menu alive; deleting destroys it.
  EXPECT_TRUE(RemoveMenu(insert, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(more));
  EXPECT_EQ(GetMenuItemCount(insert), 2);
  EXPECT_TRUE(DestroyMenu(more));
  EXPECT_FALSE(IsMenu(more));
  // Stale handles and missing items fail.
  EXPECT_EQ(GetMenuItemCount(more), -1);
  EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(CheckMenuItem(bar, 999, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(insert));  // sub-menus go with their menu
}

TEST(MenuTest, ItemInformationWithStringsBitmapsAndChecks) {
  HMENU insert = nullptr;
  HMENU bar = MakeBar(&insert);
  HMENU file = GetSubMenu(bar, 0);
  struct Case {
    UINT position;
    UINT type;
    UINT id;
    const char16_t* text;
  } cases[] = {{0, MFT_STRING, 100, u"開く(&O)..."}, {1, MFT_SEPARATOR, 0, u""}, {2, MFT_STRING, 101, u"保存(&S)"}};
  for (const Case& c : cases) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(file, c.position, TRUE, &info));
    EXPECT_EQ(info.fType, c.type) << c.position;
    EXPECT_EQ(info.wID, c.id) << c.position;
    EXPECT_EQ(info.cch, std::u16string(c.text).size()) << c.position;  // length asked without a buffer
    // On return cch is the length without the terminator, but on input it is the buffer's capacity
    // including it: 9 characters for the first item need 10.
    std::u16string buffer(info.cch + 1, u'\0');
    info.dwTypeData = buffer.data();
    info.cch += 1;
    ASSERT_TRUE(GetMenuItemInfoW(file, c.position, TRUE, &info));
    EXPECT_EQ(std::u16string(buffer.c_str()), c.text);
  }
  // A short buffer gets a cut, terminated string.
  char16_t small[3] = {u'x', u'x', u'x'};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = small;
  // Room for three units means two characters and the terminator.
  info.cch = 3;
  ASSERT_TRUE(GetMenuItemInfoW(file, 0, TRUE, &info));
  EXPECT_EQ(std::u16string(small), u"開く");

  HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(0x1234));
  MENUITEMINFOW set{};
  set.cbSize = sizeof set;
  // Only the bitmap is named in the mask, so the item's string must survive the call.
  set.fMask = MIIM_BITMAP;
  set.hbmpItem = bitmap;
  ASSERT_TRUE(SetMenuItemInfoW(file, 2, TRUE, &set));
  MENUITEMINFOW get{};
  get.cbSize = sizeof get;
  get.fMask = MIIM_BITMAP | MIIM_STRING;
  ASSERT_TRUE(GetMenuItemInfoW(file, 2, TRUE, &get));
  EXPECT_EQ(get.hbmpItem, bitmap);
  EXPECT_EQ(get.cch, 6u);  // the text stays

  // The return value is the state before the call, so each line checks what the previous one left
  // behind.
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  MENUINFO style{};
  style.cbSize = sizeof style;
  style.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  style.dwStyle = MNS_CHECKORBMP;
  ASSERT_TRUE(SetMenuInfo(bar, &style));
  MENUINFO read{};
  read.cbSize = sizeof read;
  read.fMask = MIM_STYLE;
  // The style was set on the bar; reading it from a sub-menu shows that MIM_APPLYTOSUBMENUS
  // carried it down.
  ASSERT_TRUE(GetMenuInfo(insert, &read));
  EXPECT_EQ(read.dwStyle, MNS_CHECKORBMP);
  DestroyMenu(bar);
}

}  // namespace
