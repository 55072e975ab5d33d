// The class paste dialog (template 165) and the class clear dialog (template 166): a prompt,
// a list of class names with several rows selectable, and OK and キャンセル; class paste also
// has the penetration level's drop-down list.
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

DialogTemplate ClassDialog(short cy, std::u16string caption) {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = 152;
  dialog.cy = cy;
  dialog.caption = std::move(caption);
  dialog.faceName = u"MS Shell Dlg";
  dialog.pointSize = 8;
  return dialog;
}

// The list of class names: rows are inserted at explicit places, so the sorted style does not
// reorder them.
DialogItemTemplate ClassList(UINT id, short cy) {
  return DialogItemTemplate{id,  u"ListBox", u"",
                            WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_SORT |
                                LBS_NOINTEGRALHEIGHT,
                            0,   7,         18,
                            138, cy};
}

DialogItemTemplate Label(std::u16string text, short y) {
  return DialogItemTemplate{static_cast<UINT>(-1), u"Static", std::move(text), WS_VISIBLE, 0, 7, y, 138, 9};
}

DialogItemTemplate Ok(short y) {
  return DialogItemTemplate{1, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 41, y, 50, 14};
}

DialogItemTemplate Cancel(short y) {
  return DialogItemTemplate{2, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP, 0, 95, y, 50, 14};
}

}  // namespace

void RegisterClassDialogResources() {
  DialogTemplate paste = ClassDialog(171, u"クラス・ペースト");
  paste.items = {Label(u"ペーストしたいクラス名を選択してください：", 6),
                 ClassList(1019, 100),
                 Label(u"浸透度", 122),
                 DialogItemTemplate{1012, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                                    7, 133, 60, 60},
                 Ok(152),
                 Cancel(152)};
  AfxRegisterDialogResource(165, paste);

  DialogTemplate clear = ClassDialog(161, u"クラス・クリア");
  clear.items = {Label(u"クリアしたいクラス名を選択してください：", 6), ClassList(1020, 116), Ok(142), Cancel(142)};
  AfxRegisterDialogResource(166, clear);
}
