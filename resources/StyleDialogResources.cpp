// The style and attribute dialogs: the style definition dialog (template 163 with its page
// 162), the style clear dialog (164), the attribute definition dialog (template and page 183),
// the selector dialog (185), the at-rule dialog (188) and the style suction dialog (290).
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_windows_StyleDefinition162_html);
QV_EMBEDDED(resources_windows_AttrDefinition183_html);

namespace {

constexpr UINT kNoId = static_cast<UINT>(-1);

DialogTemplate Dialog(short cx, short cy, std::u16string caption, DWORD frame) {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | frame;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.caption = std::move(caption);
  dialog.faceName = u"MS Shell Dlg";
  dialog.pointSize = 8;
  return dialog;
}

DialogItemTemplate Label(std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{kNoId, u"Static", std::move(text), WS_VISIBLE, 0, x, y, cx, cy};
}

DialogItemTemplate Push(UINT id, std::u16string text, short x, short y, short cx, short cy, DWORD extra = 0) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | extra, 0, x, y, cx, cy};
}

DialogItemTemplate Combo(UINT id, DWORD kind, short x, short y, short cx) {
  return DialogItemTemplate{id, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | kind, 0, x, y, cx, 90};
}

DialogItemTemplate TextBox(UINT id, DWORD extra, short x, short y, short cx, short cy) {
  return DialogItemTemplate{
      id, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | extra, 0, x, y, cx, cy};
}

}  // namespace

void RegisterStyleDialogResources() {
  // 163 and 183: frames that their pages fill.
  AfxRegisterDialogResource(163, Dialog(336, 241, u"スタイル定義の作成", WS_THICKFRAME));
  AfxRegisterDialogResource(183, Dialog(336, 241, u"属性定義の作成", WS_THICKFRAME));
  AfxRegisterDataResource(RT_HTML, 162, qv_embedded_resources_windows_StyleDefinition162_html,
                          qv_embedded_resources_windows_StyleDefinition162_html_size);
  AfxRegisterDataResource(RT_HTML, 183, qv_embedded_resources_windows_AttrDefinition183_html,
                          qv_embedded_resources_windows_AttrDefinition183_html_size);

  // 164: the inline declarations of the selection; rows are inserted at explicit places, so
  // the sorted style does not reorder them.
  DialogTemplate clear = Dialog(152, 160, u"スタイル・クリア", DS_MODALFRAME);
  clear.items = {
      Label(u"クリアしたいスタイル名を選択してください：", 2, 3, 148, 9),
      DialogItemTemplate{1018, u"ListBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY |
                             LBS_NOINTEGRALHEIGHT,
                         0, 1, 13, 150, 128},
      Push(1, u"OK", 44, 144, 50, 14, BS_DEFPUSHBUTTON),
      Push(2, u"キャンセル", 98, 144, 50, 14),
  };
  AfxRegisterDialogResource(164, clear);

  // 185: the selector text and the parts it can take from four lists.
  DialogTemplate selector = Dialog(280, 106, u"Selector Textの編集", DS_MODALFRAME);
  selector.items = {
      TextBox(1016, ES_AUTOHSCROLL, 7, 7, 220, 45),
      Push(1, u"OK", 233, 7, 42, 14, BS_DEFPUSHBUTTON),
      Push(2, u"キャンセル", 233, 25, 42, 14),
      Label(u"Class:", 7, 60, 28, 9),
      Combo(1012, CBS_DROPDOWN | CBS_SORT, 36, 58, 76),
      Push(1004, u"追加", 114, 58, 22, 13),
      Label(u"ID:", 143, 60, 28, 9),
      Combo(1013, CBS_DROPDOWN | CBS_SORT, 172, 58, 76),
      Push(1005, u"追加", 250, 58, 22, 13),
      Label(u"タグ名:", 7, 82, 28, 9),
      Combo(1014, CBS_DROPDOWN | CBS_SORT, 36, 80, 76),
      Push(1006, u"追加", 114, 80, 22, 13),
      Label(u"修飾子:", 143, 82, 28, 9),
      Combo(1015, CBS_DROPDOWN | CBS_SORT, 172, 80, 76),
      Push(1007, u"追加", 250, 80, 22, 13),
  };
  AfxRegisterDialogResource(185, selector);

  // 188: a keyword, its argument, the insert button and the at-rule text.
  DialogTemplate atRule = Dialog(156, 63, u"特殊規則(@...)入力", DS_MODALFRAME);
  atRule.items = {
      Combo(1012, CBS_DROPDOWNLIST, 4, 4, 58),
      Combo(1013, CBS_DROPDOWN | CBS_SORT, 66, 4, 58),
      Push(1004, u"↓", 128, 4, 24, 13),
      TextBox(1016, 0, 4, 21, 108, 38),
      Push(1, u"OK", 116, 21, 36, 14, BS_DEFPUSHBUTTON),
      Push(2, u"キャンセル", 116, 39, 36, 14),
  };
  AfxRegisterDialogResource(188, atRule);

  // 290: the style text to move into a class rule, and the class name.
  DialogTemplate suction = Dialog(303, 162, u"スタイル吸出し、クラス名付与", DS_MODALFRAME);
  suction.items = {
      Label(u"吸い出すスタイル：", 7, 5, 120, 9),
      TextBox(1016, ES_WANTRETURN | ES_AUTOVSCROLL, 7, 15, 229, 89),
      Label(u"付与するクラス名：", 7, 109, 120, 9),
      Combo(1012, CBS_DROPDOWN | CBS_SORT, 7, 119, 150),
      Label(u"今あるのと同じクラス名をつけると警告が出ます。少し変えましょう。", 7, 137, 229, 18),
      Push(1, u"OK", 246, 15, 50, 14, BS_DEFPUSHBUTTON),
      Push(2, u"キャンセル", 246, 33, 50, 14),
  };
  AfxRegisterDialogResource(290, suction);
}
