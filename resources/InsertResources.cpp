// The resources of the insertion dialogs: the document type dialog (182), the meta-tag pop-up
// (menu 232) with its three dialogs (233 to 235), the drop-down list builder (236), the link check
// (184) and the style wizards (194 to 200 with their pages 120 to 125).
#include "platform/win/CommCtrl.h"
#include "platform/win/DateTimePick.h"
#include "platform/win/MenuHandle.h"
#include "resources/CommandIds.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

// Builds the insertion dialogs and the meta-tag menu as in-memory templates and registers them,
// together with the HTML pages of the wizards. Small helpers make single controls or a bare frame,
// one builder per dialog combines them, and RegisterInsertResources() passes each result to the
// resource table under its number. The wizards differ from the rest: their templates carry only a
// frame, and their contents are the embedded pages declared here, registered separately as
// RT_HTML. Behaviour lives with whoever opens a dialog, and the control ids are the link between
// the two.
QV_EMBEDDED(resources_insert_Wizard120_html);
QV_EMBEDDED(resources_insert_Wizard121_html);
QV_EMBEDDED(resources_insert_Wizard122_html);
QV_EMBEDDED(resources_insert_Wizard123_html);
QV_EMBEDDED(resources_insert_Wizard124_html);
QV_EMBEDDED(resources_insert_Wizard125_html);

namespace {

// The style argument is added to the visible and tab-stop bits, so 0 gives an ordinary push
// button. At most one button per dialog should pass BS_DEFPUSHBUTTON, the one that Enter presses.
DialogItemTemplate Push(UINT id, std::u16string text, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | style, 0, x, y, cx, cy};
}

// 182: the resizable list of document type declarations.
DialogTemplate DoctypeDialog() {
  DialogTemplate t;
  // WS_THICKFRAME makes the border draggable. The template fixes only the opening layout;
  // rearranging the controls after a resize is up to the dialog's code.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.cx = 265;
  t.cy = 132;
  t.caption = u"\"doctype\"の挿入";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  // Ids 1 and 2 are the standard IDOK and IDCANCEL, which the dialog manager sends for Enter and
  // Esc. The list fills the space below the edit and buttons: it starts at 33 and is 99 high,
  // which gives the dialog's 132. LVS_EDITLABELS lets the user rename an entry in place.
  t.items = {
      DialogItemTemplate{1016, u"Edit", u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                         0, 0, 0, 184, 32},
      Push(1, u"挿入", BS_DEFPUSHBUTTON, 186, 2, 33, 14),
      Push(2, u"キャンセル", 0, 185, 16, 34, 14),
      Push(4, u"リストを更新", 0, 220, 2, 44, 14),
      Push(3, u"リストに追加", 0, 220, 16, 44, 14),
      DialogItemTemplate{1018, WC_LISTVIEWW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS, 0, 0, 33,
                         264, 99},
  };
  return t;
}

// For text that no code needs to find again: the labels all share one id, so looking a label up by
// id cannot tell them apart.
DialogItemTemplate Label(std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{static_cast<UINT>(-1), u"Static", std::move(text), WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}

// The small modal dialogs of the meta-tag menu: a caption and a modal frame, no close box.
DialogTemplate SmallDialog(const char16_t* caption, short cx, short cy) {
  // With no close box, the visible ways out are the buttons, so each caller adds its own OK (1)
  // and Cancel (2). The item list is returned empty.
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

// 234: the expiry date; a date picker and a time picker in the user's local time.
DialogTemplate ExpireDialog() {
  DialogTemplate t = SmallDialog(u"ページの有効期限の設定", 186, 50);
  // One moment is split over two controls of the same class: 1117 holds the date and 1118 the
  // time, and a reader has to combine them. DTS_TIMEFORMAT already includes the up-down arrows,
  // while the date picker has to ask for them with DTS_UPDOWN or it would drop down a calendar.
  t.items = {
      Label(u"ページの有効期限：", 5, 5, 64, 8),
      DialogItemTemplate{1117, DATETIMEPICK_CLASSW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | DTS_UPDOWN | DTS_SHORTDATEFORMAT, 0, 7, 15, 100, 13},
      DialogItemTemplate{1118, DATETIMEPICK_CLASSW, u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | DTS_TIMEFORMAT, 0,
                         7, 33, 100, 13},
      Push(1, u"OK", BS_DEFPUSHBUTTON, 129, 7, 50, 14),
      Push(2, u"キャンセル", 0, 129, 24, 50, 14),
  };
  return t;
}

// 233: the move to another page.
DialogTemplate MoveDialog() {
  DialogTemplate t = SmallDialog(u"別のページへ移動", 186, 60);
  // CBS_DROPDOWN lets the user type a number of seconds that is not in the list. The combo box's
  // 77 counts the dropped list, so it may exceed the dialog's own height of 60.
  t.items = {
      Label(u"移動までの秒数：", 3, 4, 60, 11),
      DialogItemTemplate{1012, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 0, 24, 18, 55, 77},
      Label(u"秒", 80, 22, 8, 9),
      Label(u"移動先ＵＲＬ：", 4, 32, 94, 11),
      DialogItemTemplate{1016, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 4, 43, 157, 14},
      Push(1004, u"...", 0, 162, 43, 22, 15),
      Push(1, u"OK", BS_DEFPUSHBUTTON, 129, 7, 50, 14),
      Push(2, u"キャンセル", 0, 129, 24, 50, 14),
  };
  return t;
}

// 235: the robots choices, two groups of radio buttons.
DialogTemplate SearchDialog() {
  DialogTemplate t = SmallDialog(u"検索方法を制限", 197, 62);
  // The group argument is WS_GROUP for the first button of a group and 0 for the ones that follow
  // it.
  auto radio = [](UINT id, const char16_t* text, DWORD group, short x, short y, short cx, short cy) {
    return DialogItemTemplate{id, u"Button", text, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | group, 0, x, y, cx, cy};
  };
  // Item order forms the groups: 1006 and 1007 are one choice, 1008 and 1009 another, so one
  // button of each pair can be on at once. WS_GROUP on OK closes the second group and keeps the
  // arrow keys from running out of the radio buttons into the push buttons.
  t.items = {
      radio(1006, u"このページ内の検索を許可", WS_GROUP, 7, 7, 103, 13),
      radio(1007, u"このページ内の検索を禁止", 0, 7, 18, 107, 13),
      radio(1008, u"リンク先のページ内の検索を許可", WS_GROUP, 8, 35, 121, 13),
      radio(1009, u"リンク先のページ内の検索を禁止", 0, 8, 47, 121, 11),
      Push(1, u"OK", BS_DEFPUSHBUTTON | WS_GROUP, 140, 7, 50, 14),
      Push(2, u"キャンセル", 0, 140, 24, 50, 14),
  };
  return t;
}

// 236: the drop-down list builder.
DialogTemplate OptionDialog() {
  DialogTemplate t = SmallDialog(u"選択リストボックスの挿入", 186, 107);
  // The edit has no ES_WANTRETURN, so by the Win32 dialog rules Enter presses OK and Ctrl+Enter
  // starts a new line.
  t.items = {
      Label(u"内容をリストアップしてください：", 1, 4, 116, 8),
      DialogItemTemplate{1016, u"Edit", u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 1, 19,
                         130, 87},
      Push(1, u"OK", BS_DEFPUSHBUTTON, 134, 2, 50, 14),
      Push(2, u"キャンセル", 0, 134, 19, 50, 14),
  };
  return t;
}

// 184: the link check, a resizable tool window.
DialogTemplate LinkCheckDialog() {
  DialogTemplate t;
  // Unlike the document type dialog, this one has no DS_MODALFRAME.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.cx = 280;
  t.cy = 223;
  t.caption = u"Link Check";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  // BS_AUTOCHECKBOX flips its own mark on a click, so the dialog's code only has to read the
  // state.
  auto check = [](UINT id, const char16_t* text, short x, short y, short cx, short cy) {
    return DialogItemTemplate{id, u"Button", text, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, x, y, cx, cy};
  };
  // No button has id 1 or 2 and none is the default, so the caption's close box is the visible way
  // out. The two lower buttons line up with the one above them: both rows run from 193 to 275.
  t.items = {
      check(1028, u"ローカルリンクをチェック", 7, 1, 91, 10),
      check(1029, u"インターネットリンクをチェック", 7, 12, 103, 10),
      Push(1004, u"Update", 0, 193, 1, 82, 14),
      Push(1030, u"Suspend", 0, 193, 16, 40, 12),
      Push(1031, u"Resume", 0, 234, 16, 41, 12),
      DialogItemTemplate{1018, WC_LISTVIEWW, u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, 0, 0, 28, 279, 194},
  };
  return t;
}

// 194 to 200: the style wizards, whose faces are their HTML pages.
DialogTemplate WizardDialog(const char16_t* caption, short cx, short cy, bool systemMenu, bool toolWindow) {
  DialogTemplate t;
  // The parentheses around the conditional are needed: ?: binds more loosely than |, so without
  // them the whole chain of styles would become the condition.
  t.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT | (systemMenu ? WS_SYSMENU : 0);
  t.exStyle = toolWindow ? WS_EX_TOOLWINDOW : 0;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

MenuItemTemplate Item(UINT id, const char16_t* text) { return MenuItemTemplate{id, text, MF_STRING, {}}; }

// 232: the meta-tag pop-up of the insertion tool bar.
MenuTemplate MetaMenu() {
  MenuTemplate menu;
  // The menu has a single top-level entry, and the choices hang below it, so code showing the
  // pop-up has to take the sub-menu at position 0. Entries that open a sub-menu carry id 0 because
  // they send no command themselves.
  menu.items = {MenuItemTemplate{0, u"meta", MF_POPUP,
                          {
                              Item(command::kMetaCharset, u"文字セットの設定"),
                              Item(command::kMetaRefresh, u"別のページに移動する設定"),
                              Item(command::kMetaExpires, u"ページの有効期限の設定"),
                              Item(command::kMetaNoCache, u"キャッシュを無効にするように設定"),
                              Item(command::kMetaKeywords, u"検索対象のキーワードの設定"),
                              Item(command::kMetaDescription, u"検索結果に表示される説明の設定"),
                              Item(command::kMetaRobots, u"検索対象の制限に関する設定"),
                              MenuItemTemplate{0, u"ページの著作権などの情報", MF_POPUP,
                                               {
                                                   Item(command::kMetaCopyright, u"著作権"),
                                                   Item(command::kMetaAuthor, u"著者"),
                                                   Item(command::kMetaReplyTo, u"連絡先アドレス"),
                                                   Item(command::kMetaLanguage, u"内容の記述言語"),
                                                   Item(command::kMetaBuild, u"作成年月日"),
                                               }},
                          }}};
  return menu;
}

}  // namespace

// Dialogs, menus and HTML pages are looked up by kind as well as number, so a number has to be
// unique only within its kind. The dialog numbers must also stay clear of those registered for the
// insert panels and the link panel.
void RegisterInsertResources() {
  AfxRegisterDialogResource(182, DoctypeDialog());
  AfxRegisterDialogResource(184, LinkCheckDialog());
  AfxRegisterDialogResource(233, MoveDialog());
  AfxRegisterDialogResource(234, ExpireDialog());
  AfxRegisterDialogResource(235, SearchDialog());
  AfxRegisterDialogResource(236, OptionDialog());
  AfxRegisterMenuResource(232, MetaMenu());
  // Each wide enough for its page, whose widest row of controls would otherwise need a
  // sideways scroll.
  AfxRegisterDialogResource(194, WizardDialog(u"テーブル(表）", 380, 236, true, true));
  // The two flags are the system menu and the tool-window frame. This is the one wizard with an
  // ordinary caption instead of the small tool-window one; 197 and 198 are the two without a
  // system menu, and so without a close box.
  AfxRegisterDialogResource(195, WizardDialog(u"リンク　ウィザード", 420, 202, true, false));
  AfxRegisterDialogResource(197, WizardDialog(u"リストのウィザード", 460, 207, false, true));
  AfxRegisterDialogResource(198, WizardDialog(u"リストボックス　ウィザード", 292, 233, false, true));
  AfxRegisterDialogResource(199, WizardDialog(u"段落(章）　ウィザード", 460, 281, true, true));
  AfxRegisterDialogResource(200, WizardDialog(u"画像ウィザード", 405, 222, true, true));
  // Pairs each page number with its embedded bytes and their length. A new page needs a
  // QV_EMBEDDED line at the top as well as a row here. The number and the symbol are matched by
  // hand, so a slip would show the wrong page without a compile error.
  const struct {
    UINT id;
    const unsigned char* bytes;
    std::size_t size;
  } pages[] = {
      {120, qv_embedded_resources_insert_Wizard120_html, qv_embedded_resources_insert_Wizard120_html_size},
      {121, qv_embedded_resources_insert_Wizard121_html, qv_embedded_resources_insert_Wizard121_html_size},
      {122, qv_embedded_resources_insert_Wizard122_html, qv_embedded_resources_insert_Wizard122_html_size},
      {123, qv_embedded_resources_insert_Wizard123_html, qv_embedded_resources_insert_Wizard123_html_size},
      {124, qv_embedded_resources_insert_Wizard124_html, qv_embedded_resources_insert_Wizard124_html_size},
      {125, qv_embedded_resources_insert_Wizard125_html, qv_embedded_resources_insert_Wizard125_html_size},
  };
  for (const auto& page : pages) AfxRegisterDataResource(RT_HTML, page.id, page.bytes, page.size);
}
