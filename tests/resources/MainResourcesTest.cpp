// The main window's resources load through the platform's calls with their Japanese texts:
// the main menu and the context pop-ups, the accelerators, the "prompt\ntip" strings, the
// new-page template and the icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/Accelerator.h"
#include "platform/win/Icon.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"

namespace {

std::u16string MenuText(HMENU menu, UINT item, UINT flags) {
  char16_t buffer[256] = {};
  GetMenuStringW(menu, item, buffer, 256, flags);
  return buffer;
}

std::u16string String(UINT id) {
  char16_t buffer[512] = {};
  LoadStringW(AfxGetResourceHandle(), id, buffer, 512);
  return buffer;
}

// Every command id of the menu and its sub-menus, in menu order.
void CollectCommands(HMENU menu, std::vector<UINT>& ids) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectCommands(sub, ids);
    } else if (UINT id = GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1)) {
      ids.push_back(id);
    }
  }
}

class MainResources : public ::testing::Test {
 protected:
  void SetUp() override { RegisterResources(); }
  void TearDown() override { AfxClearResources(); }
};

TEST_F(MainResources, MainMenuHasItsSevenMenusAndTheirItemTexts) {
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
  ASSERT_NE(nullptr, menu);
  const std::vector<std::u16string> titles = {u"ファイル(&F)", u"編集(&E)", u"挿入(&I)", u"ウィザード(&T)",
                                              u"表示(&V)", u"ツール(&O)", u"ヘルプ(&H)"};
  ASSERT_EQ(static_cast<int>(titles.size()), GetMenuItemCount(menu));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) EXPECT_EQ(titles[i], MenuText(menu, i, MF_BYPOSITION));

  struct Case {
    UINT id;
    const char16_t* text;
  } cases[] = {
      {57600, u"新規作成\tCtrl+N(&N)"},
      {57604, u"名前を付けて保存(&A)..."},
      {57644, u"カーソル位置を後に移動 \t(&E)"},
      {32856, u"色の選択\t(&O)"},
      {33188, u"ボタン<input type=button>"},
      {33426, u"ひな形 - 赤丸"},
      {33240, u"表(テーブル）\t(&T)"},
      {59393, u"ステータス バー(&S)"},
      {33410, u"ソースコードのスタイル"},
      {57664, u"バージョン情報 Quorvane(&A)..."},
  };
  for (const Case& c : cases) EXPECT_EQ(std::u16string(c.text), MenuText(menu, c.id, MF_BYCOMMAND)) << c.id;

  // The Insert menu is the third; its headings pop-up holds h1 to h6.
  HMENU insert = GetSubMenu(menu, 2);
  ASSERT_NE(nullptr, insert);
  EXPECT_EQ(u"見出し<h1>～<h6>", MenuText(insert, 1, MF_BYPOSITION));
  HMENU headings = GetSubMenu(insert, 1);
  ASSERT_EQ(6, GetMenuItemCount(headings));
  EXPECT_EQ(33199u, GetMenuItemID(headings, 0));
  EXPECT_EQ(33204u, GetMenuItemID(headings, 5));
  DestroyMenu(menu);
}

TEST_F(MainResources, EveryMenuCommandOutsideTheInsertMenuHasItsPromptAndTip) {
  // Commands whose prompt is their menu text alone carry no string.
  const std::set<UINT> without = {32802, 32803, 32830, 32837, 33240, 33241, 33242, 33243, 33244, 33245,
                                  33246, 33247, 33329, 33406, 33410, 33438, 33440, 33442, 57664};
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
  for (int top = 0; top < GetMenuItemCount(menu); ++top) {
    if (top == 2) continue;  // the Insert menu's items are read by their own text
    std::vector<UINT> ids;
    CollectCommands(GetSubMenu(menu, top), ids);
    for (UINT id : ids) {
      if (without.count(id)) continue;
      const std::u16string text = String(id);
      EXPECT_NE(std::u16string::npos, text.find(u'\n')) << "command " << id;
    }
  }
  DestroyMenu(menu);
  EXPECT_EQ(u"新規にファイルを作成\n新規ファイル", String(57600));
  EXPECT_EQ(u"全更新（上から下）\n全更新（上から下）", String(32798));
  EXPECT_EQ(u"Quorvane", String(128).substr(0, String(128).find(u'\n')));
}

TEST_F(MainResources, ContextMenusOfferTheTextSelectionStyleAndInsertionPopups) {
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(143));
  ASSERT_NE(nullptr, menu);
  const std::vector<std::u16string> names = {u"", u"control_select", u"no_select", u"text_select", u"wiz", u"style", u"ins"};
  ASSERT_EQ(static_cast<int>(names.size()), GetMenuItemCount(menu));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) EXPECT_EQ(names[i], MenuText(menu, i, MF_BYPOSITION));

  // The design view's menu holds the two placeholders the views replace by pop-ups 5 and 6.
  std::vector<UINT> textSelect;
  CollectCommands(GetSubMenu(menu, 3), textSelect);
  EXPECT_EQ((std::vector<UINT>{57635, 57634, 57637, 32913, 32993, 33221, 33334, 33222, 32990, 33227, 33370}),
            textSelect);
  std::vector<UINT> style;
  CollectCommands(GetSubMenu(menu, 5), style);
  EXPECT_EQ(52u, style.size());
  EXPECT_EQ(52u, std::set<UINT>(style.begin(), style.end()).size());
  EXPECT_EQ(u"←戻る", MenuText(GetSubMenu(menu, 4), 33250, MF_BYCOMMAND));
  EXPECT_EQ(u"見出し", MenuText(GetSubMenu(menu, 6), 33353, MF_BYCOMMAND));
  DestroyMenu(menu);
}

TEST_F(MainResources, EachSynchronisationStateHasAnIconOfAHueOfItsOwn) {
  HBITMAP strip = static_cast<HBITMAP>(
      LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(277), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(strip, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  // The disc's colour left of its glyph, in degrees of hue: in step, design changed, source
  // changed, source restored (icon 3 belongs to no state).
  std::vector<double> hues;
  for (int icon : {0, 1, 2, 4}) {
    const COLORREF c = GetPixel(dc, icon * 16 + 3, 7);
    const double r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    ASSERT_GT(high - low, 60) << "icon " << icon << " is coloured";
    double hue = high == r ? (g - b) / (high - low) : high == g ? 2 + (b - r) / (high - low) : 4 + (r - g) / (high - low);
    hues.push_back(std::fmod(hue * 60 + 360, 360));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(strip);
  for (size_t i = 0; i < hues.size(); ++i)
    for (size_t j = i + 1; j < hues.size(); ++j) {
      const double apart = std::fabs(hues[i] - hues[j]);
      EXPECT_GE(std::min(apart, 360 - apart), 60) << "icons " << i << " and " << j;
    }
}

TEST_F(MainResources, AcceleratorsAreTheKeysTheFileMenuShows) {
  HACCEL table = LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
  ASSERT_NE(nullptr, table);
  ACCEL entries[8] = {};
  // New, Open and Save, each Ctrl and the letter the File menu's item names after its tab.
  const ACCEL expected[] = {{FVIRTKEY | FCONTROL, 'N', 57600}, {FVIRTKEY | FCONTROL, 'O', 57601},
                            {FVIRTKEY | FCONTROL, 'S', 57603}};
  ASSERT_EQ(3, CopyAcceleratorTableW(table, entries, 8));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(static_cast<char>(expected[i].key));
    EXPECT_EQ(expected[i].fVirt, entries[i].fVirt & ~FNOINVERT);
    EXPECT_EQ(expected[i].key, entries[i].key);
    EXPECT_EQ(expected[i].cmd, entries[i].cmd);
  }
  DestroyAcceleratorTable(table);
}

TEST_F(MainResources, DefaultTemplateIsAUtf8PageWithTheBrowserModePlaceholder) {
  HRSRC found = FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(130), RT_HTML);
  ASSERT_NE(nullptr, found);
  const DWORD size = SizeofResource(AfxGetResourceHandle(), found);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(AfxGetResourceHandle(), found)));
  ASSERT_NE(nullptr, bytes);
  const std::string page(bytes, size);
  EXPECT_EQ(0u, page.find("<!doctype html>"));
  EXPECT_NE(std::string::npos, page.find("content=\"text/html; charset=utf-8\""));
  EXPECT_NE(std::string::npos, page.find("content=\"ie=*[*[*[QuorvaneTemplatePlaceHolder:DefaultBrowserMode]*]*]*\""));
  EXPECT_NE(std::string::npos, page.find("<footer>"));
  EXPECT_NE(std::string::npos, page.find("本文"));
}

TEST_F(MainResources, ApplicationIconLoads) {
  EXPECT_NE(nullptr, LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)));
}

}  // namespace

// Two resources of one type under one id: the later replaces the earlier, so one dialog or page
// silently shows the other's controls (a resource compiler would refuse the pair).
TEST_F(MainResources, NoTwoResourcesOfOneTypeShareAnId) {
  for (const auto& [type, id] : AfxResourcesRegisteredTwice())
    ADD_FAILURE() << "type " << reinterpret_cast<UINT_PTR>(type) << " id " << id << " is registered twice";
}
