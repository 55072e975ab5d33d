// Context menus: where a menu opens beside a rectangle, depending on the screen quarter its
// centre lies in, and the grafting of the shared sub-menus into a view's pop-up.
#include <gtest/gtest.h>

#include "foundation/ContextMenu.h"
#include "foundation/PulldownMenu.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"

namespace {

// Checks where a context menu opens beside a rectangle and how the shared sub-menus are grafted
// into a view's pop-up. Item and Popup build templates, which RegisterTestMenus registers under
// the editor's own two menu ids before each test. The tests load a pop-up from them, run the
// grafting functions and read the items back through ItemText and FindText. The editor's real
// menus are registered again after each test, because the ids are shared with later tests.
MenuItemTemplate Item(UINT id, std::u16string text) { return MenuItemTemplate{id, std::move(text), 0, {}}; }
MenuItemTemplate Popup(std::u16string text, std::vector<MenuItemTemplate> items) {
  return MenuItemTemplate{0, std::move(text), MF_POPUP, std::move(items)};
}

// The parts of the two menu resources the context menus use.
void RegisterTestMenus() {
  // The order of these pop-ups matters: the tests fetch no_select as sub-menu 2 and text_select as
  // sub-menu 3, counting the placeholder as 0. A pop-up added in front of them would shift both.
  MenuTemplate popups;
  popups.items = {
      Popup(u"", {Item(1, u"placeholder")}),
      Popup(u"control_select", {Item(33334, u"style"), Item(33370, u"ins")}),
      Popup(u"no_select", {Item(57637, u"すべて選択")}),
      Popup(u"text_select", {Item(57634, u"コピー"), Item(33334, u"style"), Item(33370, u"ins"),
                             Item(33345, u"decoration")}),
      Popup(u"wiz", {Item(33400, u"wizard")}),
      Popup(u"style", {Item(33240, u"太字"), Item(33241, u"斜体")}),
      Popup(u"ins", {Item(33353, u"見出し"), Item(33354, u"段落"), Item(33345, u"文字修飾")}),
  };
  AfxRegisterMenuResource(IDR_CONTEXT_MENUS, popups);
  // Supplies the pop-ups to be grafted: the headings one starts with 33199 and the decoration one
  // with 33500. Neither id occurs in the context menus above, so finding one there proves where
  // the items came from.
  MenuTemplate main;
  main.items = {
      Popup(u"ファイル(&F)", {Item(57600, u"新規")}),
      Popup(u"挿入(&I)", {Popup(u"見出し<h1>～<h6>", {Item(33199, u"h1"), Item(33204, u"h6")}),
                          Popup(u"文字修飾<b>、<em>、<font>", {Item(33500, u"<b>"), Item(33501, u"<em>")})}),
  };
  AfxRegisterMenuResource(IDR_MAIN_MENU, main);
}

// Reads by position, because pop-up items carry no command id of their own here. The zeroed buffer
// gives an empty string if nothing is written, and a text is limited to 127 characters plus its
// terminator.
CString ItemText(HMENU menu, int position) {
  WCHAR text[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
  return CString(text);
}

// The position of the item with that text in the menu, -1 when there is none.
int FindText(HMENU menu, LPCWSTR text) {
  // The first match wins when a text occurs more than once.
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (ItemText(menu, i) == CString(text)) return i;
  return -1;
}

class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display comes first because the screen size is read from it. The menus are registered
    // anew for each test, since one test replaces the main menu with an empty one.
    InstallHeadlessDisplay();
    RegisterTestMenus();
  }
  // Puts back the editor's own menus for the tests that follow.
  void TearDown() override {
    // The tracking test's hook holds references to that test's local variables, so it must be gone
    // before another menu is tracked.
    SetMenuChoiceHook(nullptr);
    RegisterResources();
  }
  // As a member it exists before SetUp runs and until after TearDown, so windows and menus have an
  // application object throughout.
  CWinApp m_app{u"Quorvane"};
};

TEST_F(ContextMenuTest, MenuOpensTowardsTheMiddleOfTheScreen) {
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    RECT rect;
    UINT flags;
    POINT at;
  };
  // The corner used is the one facing the middle: right-aligned menus start at the right edge,
  // bottom-aligned ones at the top edge. On a 1920 wide screen the fifth rectangle spans 910 to
  // 1010, centre 960, and counts as right; the last spans 909 to 1010, centre 959.5, and counts as
  // left.
  const Case cases[] = {
      {{10, 20, 110, 60}, TPM_LEFTALIGN | TPM_TOPALIGN, {10, 60}},                          // upper left
      {{w - 110, 20, w - 10, 60}, TPM_RIGHTALIGN | TPM_TOPALIGN, {w - 10, 60}},             // upper right
      {{10, h - 60, 110, h - 20}, TPM_LEFTALIGN | TPM_BOTTOMALIGN, {10, h - 60}},           // lower left
      {{w - 110, h - 60, w - 10, h - 20}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {w - 10, h - 60}},  // lower right
      {{w / 2 - 50, 0, w / 2 + 50, 10}, TPM_RIGHTALIGN | TPM_TOPALIGN, {w / 2 + 50, 10}},   // centred: right half
      {{0, h / 2 - 10, 10, h / 2 + 10}, TPM_LEFTALIGN | TPM_BOTTOMALIGN, {0, h / 2 - 10}},  // centred: lower half
      {{w / 2 - 51, 0, w / 2 + 50, 10}, TPM_LEFTALIGN | TPM_TOPALIGN, {w / 2 - 51, 10}},    // just left of the middle
  };
  for (const Case& c : cases) {
    // No case expects -1, so a position that was never written fails the checks.
    POINT at{-1, -1};
    EXPECT_EQ(GetPopupPlacement(&c.rect, &at), c.flags) << c.rect.left << "," << c.rect.top;
    EXPECT_EQ(at.x, c.at.x);
    EXPECT_EQ(at.y, c.at.y);
  }
}

TEST_F(ContextMenuTest, TrackingShowsTheMenuAtThePlacementForItsOwner) {
  auto* owner = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(owner->Create(nullptr, u"owner"));
  UINT seenFlags = 0xFFFF;
  POINT seenAt{};
  HWND seenOwner = nullptr;
  // Stands in for the user: it notes what the tracking call passed on and answers 0, no command
  // chosen.
  SetMenuChoiceHook([&](HMENU, UINT flags, POINT at, HWND hwnd) {
    seenFlags = flags;
    seenAt = at;
    seenOwner = hwnd;
    return 0u;
  });
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 100, u"項目");
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  // On 1920 x 1080 the centre is (1770, 1005), in the lower right quarter, so the menu belongs at
  // the rectangle's right edge and top: (1820, 980).
  const RECT lowerRight{w - 200, h - 100, w - 100, h - 50};
  TrackPopupMenuNearRect(menu, &lowerRight, owner);
  // Masked, so that other tracking flags may be set too. Left and top alignment are both 0 and
  // could not be tested this way.
  EXPECT_EQ(seenFlags & (TPM_RIGHTALIGN | TPM_BOTTOMALIGN), TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
  EXPECT_EQ(seenAt.x, w - 100);
  EXPECT_EQ(seenAt.y, h - 100);
  EXPECT_EQ(seenOwner, owner->m_hWnd);
  // Comes last, because the frame object is gone afterwards and its m_hWnd is still read above.
  owner->DestroyWindow();
}

TEST_F(ContextMenuTest, EditSubMenusAreGraftedIntoTheViewsPopup) {
  CPulldownMenu menus;
  ASSERT_TRUE(menus.LoadWithImages(IDR_CONTEXT_MENUS, nullptr));
  CMenu* textSelect = menus.GetSubMenu(3);
  ASSERT_NE(textSelect, nullptr);
  CMenu& menu = *textSelect;
  // Before this call the pop-up holds the plain commands 33334 and 33370. They mark the places
  // where the style and insertion pop-ups go, and the captions change with them, hence the
  // searches by new text.
  AddEditSubMenus(menu, nullptr);

  const int style = FindText(menu.m_hMenu, u"スタイル編集２");
  const int insert = FindText(menu.m_hMenu, u"タグを挿入");
  ASSERT_GE(style, 0);
  ASSERT_GE(insert, 0);
  HMENU stylePopup = GetSubMenu(menu.m_hMenu, style);
  ASSERT_NE(stylePopup, nullptr);
  EXPECT_EQ(GetMenuItemID(stylePopup, 0), 33240u);
  HMENU insertPopup = GetSubMenu(menu.m_hMenu, insert);
  ASSERT_NE(insertPopup, nullptr);
  // The heading command inside the grafted insertion pop-up became the main menu's headings.
  const int headings = FindText(insertPopup, u"見出し<h1>～<h6>を挿入");
  ASSERT_GE(headings, 0);
  HMENU headingsPopup = GetSubMenu(insertPopup, headings);
  ASSERT_NE(headingsPopup, nullptr);
  EXPECT_EQ(GetMenuItemID(headingsPopup, 0), 33199u);

  // Has to follow AddEditSubMenus, which brings the second 33345 into this menu; run earlier, it
  // would find just the view's own.
  AddDecorationSubMenu(menu);
  // Command 33345 stood twice: in the view's pop-up and in the grafted insertion pop-up.
  const int decoration = FindText(menu.m_hMenu, u"文字修飾を挿入");
  ASSERT_GE(decoration, 0);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu.m_hMenu, decoration), 0), 33500u);
  EXPECT_GE(FindText(insertPopup, u"文字修飾を挿入"), 0);

  AppendSourceStyleItem(menu);
  const int last = GetMenuItemCount(menu.m_hMenu) - 1;
  // 33410 is in neither registered resource, so the item comes from AppendSourceStyleItem itself.
  EXPECT_EQ(GetMenuItemID(menu.m_hMenu, last), 33410u);
  EXPECT_EQ(ItemText(menu.m_hMenu, last), CString(u"ソースコードのスタイル"));
  // Destroying the whole menu takes the grafted pop-ups with it.
  EXPECT_TRUE(menus.DestroyMenu());
  EXPECT_FALSE(IsMenu(stylePopup));
  // The headings sit two levels down, inside the grafted insertion pop-up, so this shows that the
  // destruction reaches nested grafts.
  EXPECT_FALSE(IsMenu(headingsPopup));
}

TEST_F(ContextMenuTest, APopupWithoutThePlaceholdersStaysAsItWas) {
  CPulldownMenu menus;
  ASSERT_TRUE(menus.LoadWithImages(IDR_CONTEXT_MENUS, nullptr));
  // no_select holds the single command 57637 and none of 33334, 33370 or 33345, so both calls find
  // nothing to replace.
  CMenu& noSelect = *menus.GetSubMenu(2);
  AddEditSubMenus(noSelect, nullptr);
  AddDecorationSubMenu(noSelect);
  ASSERT_EQ(GetMenuItemCount(noSelect.m_hMenu), 1);
  EXPECT_EQ(GetMenuItemID(noSelect.m_hMenu, 0), 57637u);
}

TEST_F(ContextMenuTest, MissingMenuResourcesLeaveTheMenuUnchanged) {
  // The id stays registered but has no pop-ups to lend. The context menus are untouched and still
  // load.
  AfxRegisterMenuResource(IDR_MAIN_MENU, MenuTemplate{});
  CPulldownMenu menus;
  ASSERT_TRUE(menus.LoadWithImages(IDR_CONTEXT_MENUS, nullptr));
  CMenu& textSelect = *menus.GetSubMenu(3);
  AddDecorationSubMenu(textSelect);
  EXPECT_EQ(FindText(textSelect.m_hMenu, u"文字修飾を挿入"), -1);
  // Position 3 is the fourth item of text_select, the decoration command, still a plain command.
  EXPECT_EQ(GetMenuItemID(textSelect.m_hMenu, 3), 33345u);
  CPulldownMenu none;
  EXPECT_FALSE(none.LoadWithImages(4242, nullptr));
}

}  // namespace
