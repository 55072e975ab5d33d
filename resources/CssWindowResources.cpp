// The CSS window's resources: its tool bar (158) with its picture strip, whose last picture is
// the related-rule button's other state; its menu (160); the link target chooser (186), the
// comment dialog (187), the find dialog (189), the class rename dialog (190); and the prompts
// and tips of its commands.
#include <vector>

#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"

// The registration below builds on this argument: with qv_embedded_ in front it names the
// picture's bytes, and with _size added their count.
QV_EMBEDDED(resources_csswnd_ToolBar158_png);

namespace {

// 1 and 2 are the numbers the dialog manager itself uses: Escape and the close box report 2, and
// Enter reports the default button, which is 1 in these dialogs.
constexpr UINT kIdOk = 1;
constexpr UINT kIdCancel = 2;
// Shared by the labels, so a label cannot be told apart by it; one whose text must change at run
// time needs an id of its own.
constexpr UINT kIdStatic = 0xFFFF;

// A 0 is a separator and takes no picture. The 17 commands use pictures 0 to 16 of the strip from
// left to right, which leaves picture 17 for the other state of the first button. Moving, adding
// or removing a command means changing the strip in the same way.
constexpr WORD kToolBar158[] = {
    command::kCssReflectOn, command::kCssRefresh,     command::kCssGather,     command::kCssClearSelected,
    command::kCssClearAll,  0,                        command::kCssInsertRow,  command::kCssCut,
    command::kCssCopy,      command::kCssPaste,       command::kCssFind,       0,
    command::kCssUndo,      command::kCssRedo,        0,                       command::kCssSave,
    command::kCssOpenFile,  0,                        command::kCssInlineCopy, command::kCssSuckInline,
    command::kCssRenameClass};

// Builds the frame of the four dialogs below; the caller adds the items. Sizes are in dialog
// units, which scale with the font, and DS_SETFONT is what makes faceName and pointSize count. The
// extra styles are only added, so a caller cannot take a base style away.
DialogTemplate ToolDialog(short cx, short cy, std::u16string caption, DWORD extraStyle = 0, DWORD extraEx = 0) {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | extraStyle;
  dialog.exStyle = WS_EX_TOOLWINDOW | extraEx;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.caption = std::move(caption);
  dialog.faceName = u"MS Shell Dlg";
  dialog.pointSize = 8;
  return dialog;
}

// The height is fixed at 14 units, which is why the lower check box of the find dialog is written
// out in full. Zero for extra gives a plain push button.
DialogItemTemplate Button(UINT id, std::u16string text, short x, short y, short cx, DWORD extra = 0) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | extra, 0, x, y, cx, 14};
}

DialogItemTemplate Label(std::u16string text, short x, short y, short cx) {
  return DialogItemTemplate{kIdStatic, u"Static", std::move(text), WS_VISIBLE, 0, x, y, cx, 9};
}

// The 120 is the height with the list dropped down; the closed box takes its height from the font.
// The user can pick but not type, and the template brings no entries, so the list has to be filled
// at run time.
DialogItemTemplate DropList(UINT id, short x, short y, short cx, DWORD extra = 0) {
  return DialogItemTemplate{id, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | extra, 0,
                            x, y, cx, 120};
}

// The empty braces are the children, which only the MF_POPUP entries have.
MenuItemTemplate Item(UINT id, const char16_t* text) { return MenuItemTemplate{id, text, MF_STRING, {}}; }
MenuItemTemplate Separator() { return MenuItemTemplate{0, u"", MF_SEPARATOR, {}}; }

}  // namespace

// Has to run before the window, its bar or one of the dialogs is created from these numbers. 158
// is registered both as RT_TOOLBAR and as RT_BITMAP, because the class library loads a bar's
// buttons and its picture strip by one number.
void RegisterCssWindowResources() {
  // The RT_TOOLBAR block (version 1, picture width and height, count, commands); the window
  // system keeps a pointer to it, so it lives as long as the program. Made once, read-only.
  static const std::vector<WORD> block = [] {
    // The count includes the separators: 21 entries, so the block is 4 + 21 = 25 words and is
    // registered as 50 bytes. 16 by 15 is the size of one picture, not of the strip.
    std::vector<WORD> words{1, 16, 15, static_cast<WORD>(sizeof kToolBar158 / sizeof kToolBar158[0])};
    words.insert(words.end(), std::begin(kToolBar158), std::end(kToolBar158));
    return words;
  }();
  AfxRegisterDataResource(RT_TOOLBAR, 158, reinterpret_cast<const BYTE*>(block.data()), block.size() * sizeof(WORD));
  AfxRegisterImageResource(RT_BITMAP, 158, qv_embedded_resources_csswnd_ToolBar158_png,
                           qv_embedded_resources_csswnd_ToolBar158_png_size);

  // The window's menu bar: every command of the tool bar, and the two that have no button.
  MenuTemplate menu;
  // The pop-ups have id 0 because they send no command. The letter after & has to stay unique
  // within its pop-up. Text after the tab is only displayed and does not make the key work. The
  // kCssReflectOn pair has no item here.
  menu.items = {
      MenuItemTemplate{0, u"リスト(&L)", MF_POPUP,
                       {Item(command::kCssRefresh, u"CSS情報を再取得(&R)"), Item(command::kCssGather, u"選択行を下に集める(&G)"),
                        Item(command::kCssClearSelected, u"下の選択行を削除(&D)"), Item(command::kCssClearAll, u"下を全削除(&A)"),
                        Separator(), Item(command::kCssInsertRow, u"新しい行の挿入(&I)"),
                        Item(command::kCssLoadComments, u"コメント欄を読み込む(&M)"),
                        Item(command::kCssShowHref, u"リンク先ファイル名入力(&H)..."), Separator(),
                        Item(command::kCssOpenFile, u"外部ＣＳＳファイルの読み込み(&O)..."),
                        Item(command::kCssSave, u"CSSファイルにセーブ(&S)")}},
      MenuItemTemplate{0, u"編集(&E)", MF_POPUP,
                       {Item(command::kCssUndo, u"元に戻す(&U)"), Item(command::kCssRedo, u"繰り返す(&R)"), Separator(),
                        Item(command::kCssCut, u"カット(&T)\tCtrl+X"), Item(command::kCssCopy, u"コピー(&C)\tCtrl+C"),
                        Item(command::kCssPaste, u"ペースト(&P)\tCtrl+V"), Separator(), Item(command::kCssFind, u"検索(&F)...")}},
      MenuItemTemplate{0, u"スタイル(&S)", MF_POPUP,
                       {Item(command::kCssInlineCopy, u"インラインコピー(&C)"),
                        Item(command::kCssSuckInline, u"インライン吸い取り(&S)..."),
                        Item(command::kCssRenameClass, u"クラス名変更(&N)...")}}};
  AfxRegisterMenuResource(160, std::move(menu));

  // WS_EX_ACCEPTFILES lets a file be dropped on the dialog; without it no WM_DROPFILES would
  // arrive.
  DialogTemplate href = ToolDialog(260, 52, u"外部CSSファイルを指定（相対パス）", WS_THICKFRAME, WS_EX_ACCEPTFILES);
  // The doubled && shows as one &, where a single one would underline the next letter. The box is
  // CBS_DROPDOWN, not a DropList, because the label invites typing a URL.
  href.items = {Label(u"相対パスを選択： (urlは、下に直接入力か、D&&D）", 7, 5, 246),
                DialogItemTemplate{1012, u"ComboBox", u"",
                                   WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL, 0, 7,
                                   17, 180, 120},
                Button(1004, u"ディスクを参照", 192, 16, 61), Button(kIdOk, u"OK", 148, 34, 50, BS_DEFPUSHBUTTON),
                Button(kIdCancel, u"キャンセル", 203, 34, 50)};
  AfxRegisterDialogResource(186, std::move(href));

  DialogTemplate comment = ToolDialog(281, 33, u"コメント入力");
  // ES_WANTRETURN is absent, so Enter presses OK even in this multi-line box, and Ctrl+Enter
  // starts a new line.
  comment.items = {DialogItemTemplate{1016, u"Edit", u"",
                                      WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                                      0, 226, 33},
                   Button(kIdOk, u"OK", 230, 2, 48, BS_DEFPUSHBUTTON), Button(kIdCancel, u"キャンセル", 230, 17, 48)};
  AfxRegisterDialogResource(187, std::move(comment));

  DialogTemplate find = ToolDialog(230, 76, u"Css Finder");
  // Ids hold only within their dialog: 1016 is a drop list here but an edit box in 187 and 190.
  // The item order is also the Tab order.
  find.items = {DialogItemTemplate{1013, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                   0, 7, 7, 216, 60},
                DropList(1012, 7, 24, 105), DropList(1016, 118, 24, 105), DropList(1015, 7, 41, 150),
                DialogItemTemplate{1031, u"Button", u"大文字、小文字を区別", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7,
                                   59, 110, 10},
                Button(kIdOk, u"検索", 162, 41, 61, BS_DEFPUSHBUTTON), Button(kIdCancel, u"閉じる", 162, 58, 61)};
  AfxRegisterDialogResource(189, std::move(find));

  DialogTemplate rename = ToolDialog(220, 56, u"クラス名変更（リスト、本文全て）", DS_MODALFRAME);
  // CBS_SORT orders the old names as they are added, so an entry's index need not match the order
  // of adding.
  rename.items = {Label(u"変更元のクラス名：", 7, 7, 80), DropList(1012, 90, 5, 123, CBS_SORT),
                  Label(u"新しいクラス名：", 7, 24, 80),
                  DialogItemTemplate{1016, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 90, 22, 123, 12},
                  Button(kIdOk, u"OK", 107, 38, 50, BS_DEFPUSHBUTTON), Button(kIdCancel, u"キャンセル", 163, 38, 50)};
  AfxRegisterDialogResource(190, std::move(rename));

  // Prompts and tips ("prompt\ntip").
  const struct {
    UINT id;
    // For the kCssReflectOn pair the prompt tells what the command does, while the tip tells the
    // present state and what a press changes.
    const char16_t* text;
  } strings[] = {
      {command::kCssReflectOn, u"関係あるCSSを選択表示します\nCSSの選択表示なし(押すと表示)"},
      {command::kCssReflectOff, u"関係あるCSSの選択表示をやめます\n関係あるCSSの選択表示(押すと中止)"},
      {command::kCssRefresh, u"CSS情報を再取得します\nCSS情報を再取得します"},
      {command::kCssGather, u"選択行を下ウィンドウに集める\n選択行を下ウィンドウに集める"},
      {command::kCssClearSelected, u"下ウィンドウの選択された行を削除\n下ウィンドウの選択された行を削除"},
      {command::kCssClearAll, u"下のウィンドウを全削除\n下のウィンドウを全削除"},
      {command::kCssShowHref, u"リンク先ファイル名入力ダイアログ\nリンク先ファイル名入力ダイアログ"},
      {command::kCssCopy, u"クリップボードにコピー(Ctrl + C)\nクリップボードにコピー(Ctrl + C)"},
      {command::kCssCut, u"切り取り(Ctrl + X)\n切り取り(Ctrl + X)"},
      {command::kCssPaste, u"クリップボードから貼り付け(Ctrl + V)\nクリップボードから貼り付け(Ctrl + V)"},
      {command::kCssUndo, u"元に戻す\n元に戻す"},
      {command::kCssRedo, u"繰り返す\n繰り返す"},
      {command::kCssSave, u"CSSファイルにセーブ\nCSSファイルにセーブ"},
      {command::kCssLoadComments, u"コメント欄を読み込む\nコメント欄を読み込む"},
      {command::kCssFind, u"検索します\n検索します"},
      {command::kCssInsertRow, u"新しい行の挿入\n新しい行の挿入"},
      {command::kCssOpenFile, u"外部ＣＳＳファイルの読み込み\n外部ＣＳＳファイルの読み込み"},
      {command::kCssInlineCopy, u"インラインスタイルからコピー\nインラインスタイルからコピー"},
      {command::kCssSuckInline,
       u"カーソル位置のインラインスタイルを吸出してクラス名追加\nカーソル位置のインラインスタイルを吸出してクラス名追加"},
      {command::kCssRenameClass, u"クラス名の変更（リスト、本文への反映）\nクラス名の変更（リスト、本文への反映）"},
  };
  // The array ends with this function, but the texts are literals and live as long as the program.
  for (const auto& s : strings) AfxRegisterStringResource(s.id, s.text);
}
