// The analysis window's resources: its menu (133) with the three toggles and the two
// selectors, its tool bar (138) whose picture strip also holds the toggles' other faces (at
// 5 to 7, in the order of the toggles), the prompts and tips of its commands, and the middle
// pane's dialog (291) with the tab control that switches its two pages.
#include <initializer_list>
#include <vector>

#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_analysis_ToolBar138_png);

namespace {

MenuItemTemplate Item(UINT id, const char16_t* text) { return MenuItemTemplate{id, text, MF_STRING, {}}; }
// A popup opens its items and sends no command, so its id is 0. The items are copied into a vector
// because the initializer list's own storage does not outlive the expression that calls this.
MenuItemTemplate Popup(const char16_t* text, std::initializer_list<MenuItemTemplate> items) {
  return MenuItemTemplate{0, text, MF_POPUP, std::vector<MenuItemTemplate>(items)};
}

// Laid out as a tool bar resource: version 1, pictures 16 by 15 pixels, 5 items, then the items'
// command ids. The fourth number must stay equal to the count of ids after it.
constexpr WORD kToolBar138[] = {1, 16, 15, 5, command::kAnalLinkToThis, command::kAnalRightPaneSync,
                                command::kAnalTreeTipsOn, command::kAnalStyleSelector,
                                command::kAnalAttributeSelector};

struct CommandString {
  UINT id;
  const char16_t* text;
};
// The text before the newline is the prompt and the text after it the tool tip, so the first two
// entries have a tip but an empty prompt. A toggle has two ids, and the text of each describes the
// state that id stands for.
constexpr CommandString kStrings[] = {
    {command::kAnalLinkToThis, u"\nメインウィンドウの選択範囲をこのウィンドウへ反映しています"},
    {command::kAnalLinkToMain, u"\nこのウィンドウの選択範囲をメインウィンドウへ反映しています"},
    {command::kAnalRightPaneSync, u"右ペインの同期オン（表示に多少時間かかる）\n右ペインの同期オン"},
    {command::kAnalRightPaneStop, u"右ペインの同期停止中（表示速度速い）\n右ペインの同期停止中。"},
    {command::kAnalTreeTipsOn, u"ツールヒント表示中\nツールヒント表示中"},
    {command::kAnalTreeTipsOff, u"ツールヒント停止中\nツールヒント停止中"},
    {command::kAnalStyleSelector, u"スタイルセレクタを使用する\nスタイルセレクタを使用する"},
    {command::kAnalAttributeSelector, u"属性セレクタを使用する\n属性セレクタを使用する"},
};

}  // namespace

void RegisterAnalysisResources() {
  MenuTemplate menu;
  // A toggle's menu text says what choosing it will do, while the string under the same id says
  // how things stand: kAnalRightPaneSync reads "stop the sync" here and "sync on" in kStrings.
  menu.items = {
      Popup(u"選択範囲のリンク(&C)",
            {
                Item(command::kAnalLinkToThis, u"このウィンドウの選択範囲をメインウィンドウへ反映するようにする(&A)"),
                Item(command::kAnalRightPaneSync, u"右ペインの同期停止(&D)"),
                Item(command::kAnalTreeTipsOn, u"ツリーペインのツールヒント非表示(&G)"),
            }),
      Popup(u"ツール", {
                           Item(command::kAnalStyleSelector, u"スタイル・セレクタ..."),
                           Item(command::kAnalAttributeSelector, u"属性・セレクタ..."),
                       }),
  };
  AfxRegisterMenuResource(133, std::move(menu));
  // The button list and its picture share the number 138 and are told apart by their types.
  AfxRegisterDataResource(RT_TOOLBAR, 138, reinterpret_cast<const BYTE*>(kToolBar138), sizeof kToolBar138);
  AfxRegisterImageResource(RT_BITMAP, 138, qv_embedded_resources_analysis_ToolBar138_png,
                           qv_embedded_resources_analysis_ToolBar138_png_size);
  for (const CommandString& entry : kStrings) AfxRegisterStringResource(entry.id, entry.text);

  DialogTemplate middle;
  // WS_CHILD without a caption or border lets the dialog sit inside a pane; WS_CLIPCHILDREN keeps
  // its background painting off the tab control.
  middle.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | DS_SETFONT;
  middle.cx = 316;
  middle.cy = 183;
  middle.faceName = u"Meiryo UI";
  middle.pointSize = 8;
  middle.items = {DialogItemTemplate{1126, WC_TABCONTROLW, u"", WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 140, 14}};
  AfxRegisterDialogResource(291, std::move(middle));
}
