// The find dialog (150): the upper group finds, marks and replaces text of the source view;
// the lower group lists design-page elements by tag, attribute and style.
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// Builds the find dialog's template in memory and hands it to the resource registry. Small helpers
// each turn a caption, an id and a rectangle into one control description with the class and style
// bits of its kind, and the registering function lists their results in an item table. Nothing
// here creates a window or handles input.
constexpr UINT kIdStatic = 0xFFFF;

// Labels share kIdStatic unless given an id. The shared id cannot single out one control, so a
// label whose text changes at run time needs its own, as the empty 1096 has.
DialogItemTemplate Label(std::u16string text, short x, short y, short cx, short cy, UINT id = kIdStatic) {
  return DialogItemTemplate{id, u"Static", std::move(text), WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}

DialogItemTemplate Group(std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{kIdStatic, u"Button", std::move(text), WS_VISIBLE | BS_GROUPBOX, 0, x, y, cx, cy};
}

// The style is OR-ed in, which works because BS_PUSHBUTTON is 0. Button kinds are values, not
// independent flags, so pass at most one, such as BS_DEFPUSHBUTTON or BS_OWNERDRAW.
DialogItemTemplate Push(UINT id, std::u16string text, short x, short y, short cx, DWORD style = 0) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | style, 0, x, y, cx, 14};
}

DialogItemTemplate Check(UINT id, std::u16string text, short x, short y, short cx) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                            x, y, cx, 10};
}

// A drop-down combo box (edit field with a list) or a drop-down list.
DialogItemTemplate Combo(UINT id, DWORD kind, short x, short y, short cx) {
  // For a combo box the height of 120 includes the dropped list; the closed field takes its height
  // from the font.
  return DialogItemTemplate{id, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | kind | CBS_AUTOHSCROLL,
                            0, x, y, cx, 120};
}

}  // namespace

void RegisterFindResources() {
  DialogTemplate find;
  // DS_SETFONT makes the face name and point size below take effect. Sizes are in dialog units, so
  // they scale with that font.
  find.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  find.exStyle = WS_EX_TOOLWINDOW;
  // The groups end at 7 + 282 = 289, leaving a right margin of 7.
  find.cx = 296;
  find.cy = 347;
  find.caption = u"検索";
  find.faceName = u"MS Shell Dlg";
  find.pointSize = 8;
  // Tab order follows this list, so moving an entry also changes keyboard navigation.
  find.items = {
      Group(u"ソースウィンドウ中の文字列を検索、置換：", 7, 4, 282, 112),
      Label(u"検索：", 14, 20, 30, 9),
      Combo(1012, CBS_DROPDOWN, 46, 18, 164),
      Label(u"置換：", 14, 37, 30, 9),
      Combo(1022, CBS_DROPDOWN, 46, 35, 164),
      Check(1092, u"大文字小文字を区別", 14, 55, 92),
      Check(1093, u"単語単位で検索", 112, 55, 92),
      Combo(1095, CBS_DROPDOWNLIST, 14, 70, 110),
      Label(u"", 14, 94, 196, 9, 1096),
      Push(1, u"検索", 220, 16, 62, BS_DEFPUSHBUTTON),
      Push(1031, u"マーク", 220, 33, 62),
      // Find is the one default button: Enter in the search text finds, never replaces.
      Push(3, u"置換", 220, 50, 62),
      Push(4, u"全て置換", 220, 67, 62),
      Push(1059, u"色設定", 220, 90, 62, BS_OWNERDRAW),

      Group(u"デザインウィンドウ中のカテゴリー別検索：", 7, 120, 282, 222),
      Label(u"上と右の条件を指定し、下のボタンを押すと一覧が表示されます。そのうちのいづれかをクリックして、表示させます。",
            14, 132, 268, 18),
      Label(u"タグ名：", 14, 156, 88, 9),
      Combo(1013, CBS_DROPDOWNLIST, 104, 154, 64),
      Label(u"属性名を持つ：", 14, 172, 88, 9),
      Combo(1014, CBS_DROPDOWNLIST, 104, 170, 64),
      Label(u"属性値：", 174, 172, 44, 9),
      Combo(1015, CBS_DROPDOWNLIST, 220, 170, 62),
      Label(u"インラインスタイル名：", 14, 188, 88, 9),
      Combo(1016, CBS_DROPDOWNLIST, 104, 186, 64),
      Label(u"スタイル値：", 174, 188, 44, 9),
      Combo(1017, CBS_DROPDOWNLIST, 220, 186, 62),
      Label(u"カレントスタイル名：", 14, 204, 88, 9),
      Combo(1018, CBS_DROPDOWNLIST, 104, 202, 64),
      Label(u"スタイル値：", 174, 204, 44, 9),
      Combo(1019, CBS_DROPDOWNLIST, 220, 202, 62),
      Label(u"ランタイムスタイル名：", 14, 220, 88, 9),
      Combo(1020, CBS_DROPDOWNLIST, 104, 218, 64),
      Label(u"スタイル値：", 174, 220, 44, 9),
      Combo(1021, CBS_DROPDOWNLIST, 220, 218, 62),
      Push(1004, u"当該要素一覧の更新", 14, 236, 100),
      DialogItemTemplate{1026, WC_LISTVIEWW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0,
                         14, 254, 268, 82},
  };
  // The template is moved from here, so finish every change to it before this call.
  AfxRegisterDialogResource(150, std::move(find));
}
