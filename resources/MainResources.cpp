// The main window's resources: the main menu (128) and the context pop-ups (143) with their
// Japanese texts, the frame's accelerators, the command strings ("status-bar prompt\ntool tip"),
// the frame's title, the built-in new-page template (RT_HTML 130) and the application icon.
//
// Menus are resources: an item whose command is not built yet stays in the menu, and the
// frame disables it while no handler answers for it.
#include <initializer_list>

#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Resource.h"
#include "resources/CommandIds.h"
#include "resources/Resources.h"

// Builds the application's menus, shortcut keys, command texts, starting page and icon in memory
// and registers them under fixed numbers. Three small helpers turn nested calls into menu trees,
// MainMenu() and ContextMenus() assemble the trees, and RegisterMainResources() hands over
// everything in one pass. The command id ties the parts together: a menu item, a shortcut key and
// a status-bar text that carry the same id all belong to one command. No command is carried out
// here; choosing an item only sends its id to the window that owns the menu.
QV_EMBEDDED(resources_main_Template130_html);
// The macro's argument reappears in the symbols used at the end of RegisterMainResources(), once
// for the bytes and once with _size added. Renaming an embedded file means changing both places.
QV_EMBEDDED(resources_main_Quorvane128_png);

namespace {

// One number can serve four resources because each kind is looked up separately. MFC's frame
// loading relies on this: it takes a single id and finds the menu, accelerators, icon and title
// under it, so the four have to change together.
constexpr UINT kMainMenu = 128;     // also the accelerators, the icon and the title string
// The context pop-ups all sit in this one menu resource and are told apart by their position
// inside it.
constexpr UINT kContextMenus = 143;
// Shares the RT_HTML numbers with the wizard pages 120 to 125, so it has to stay outside that
// range.
constexpr UINT kDefaultTemplate = 130;

// The initialiser goes by position: id, text, flags, children. An ordinary item has no children. A
// function of the same name serves the insertion resources; the unnamed namespaces keep the two
// apart.
MenuItemTemplate Item(UINT id, const char16_t* text) { return MenuItemTemplate{id, text, MF_STRING, {}}; }
// MF_SEPARATOR alone makes the line. Id 0 and the empty text are fillers, so a separator cannot be
// found or disabled by command id.
MenuItemTemplate Separator() { return MenuItemTemplate{0, u"", MF_SEPARATOR, {}}; }
// Makes an entry that opens a sub-menu. Nested calls build the tree from the inside out: for the
// left border, its four items are made first, then the pop-up holding them, then the border pop-up
// around that, then the style menu. The elements of an initializer_list are const, so each level
// copies the finished branch below it into its own vector; with menus of this size, built at
// registration, that costs little.
MenuItemTemplate Popup(const char16_t* text, std::initializer_list<MenuItemTemplate> items) {
  // Id 0, because opening a sub-menu sends no command. Code that needs a particular pop-up
  // therefore has to reach it by position, not by id.
  return MenuItemTemplate{0, text, MF_POPUP, std::vector<MenuItemTemplate>(items)};
}

// The Insert menu: tags and templates, each item inserting what its own text names.
MenuItemTemplate InsertMenu() {
  // The separator divides the menu: single tags stand above it, ready-made page fragments below.
  // The angle brackets are plain menu text and need no escaping, but an ampersand in a new item
  // would be taken as a mnemonic mark and has to be doubled to appear. The branches go up to three
  // pop-ups deep, as with the numbered lists: the insert menu, the list pop-up, the numbered-list
  // pop-up, then the item.
  return Popup(u"挿入(&I)", {
      Popup(u"入力フォームなど<form>、<button>", {
          Item(command::kTagForm, u"入力フォーム(親)<form>"),
          Separator(),
          Item(command::kTagButton, u"ボタン<button>"),
          Item(command::kTagInputButton, u"ボタン<input type=button>"),
          Item(command::kTagInputCheckbox, u"チェック<input type=checkbox>"),
          Item(command::kTagInputRadio, u"ラジオボタン<input type=radio>"),
          Item(command::kTagInputReset, u"リセットボタン<input type=reset>"),
          Item(command::kTagInputImage, u"送信ボタン(画像)<input type=image>"),
          Item(command::kTagInputSubmit, u"送信ボタン<input type=submit>"),
          Separator(),
          Item(command::kTagInputFile, u"ファイルアップロード<input type=file>"),
          Item(command::kTagInputPassword, u"パスワード<input type=password>"),
          Item(command::kTagInputText, u"文字入力<input type=text>"),
          Item(command::kTagTextarea, u"複数行入力<textarea>"),
          Item(command::kTagInputHidden, u"隠し項目<input type=hidden>"),
      }),
      Popup(u"見出し<h1>～<h6>", {
          Item(command::kTagH1, u"h1 <h1>"),
          Item(command::kTagH2, u"h2 <h2>"),
          Item(command::kTagH3, u"h3 <h3>"),
          Item(command::kTagH4, u"h4 <h4>"),
          Item(command::kTagH5, u"h5 <h5>"),
          Item(command::kTagH6, u"h6 <h6>"),
      }),
      Item(command::kTagHr, u"水平区切り<hr>"),
      Popup(u"改行<br>、<nobr>", {
          Item(command::kTagBr, u"改行<br>"),
          Item(command::kTagNobr, u"改行禁止<nobr>"),
          Item(command::kTagWbr, u"改行位置<wbr>"),
      }),
      Item(command::kTagIframe, u"インラインフレーム<iframe>"),
      Separator(),
      Item(command::kTemplatePageStructure, u"ひな形 - ホームページ基本構造"),
      Popup(u"ひな形 - リスト", {
          Popup(u"ひな形 - 添え字付きリスト", {
              Item(command::kTemplateNumberedList, u"ひな形 - 1,2,3,..."),
              Item(command::kTemplateLowerAlphaList, u"ひな形 - a,b,c,..."),
              Item(command::kTemplateUpperAlphaList, u"ひな形 - A,B,C,..."),
              Item(command::kTemplateLowerRomanList, u"ひな形 - i,ii,iii,..."),
              Item(command::kTemplateUpperRomanList, u"ひな形 - I,II,III,..."),
          }),
          Popup(u"ひな形 - マーク付きリスト", {
              Item(command::kTemplateDiscList, u"ひな形 - ●"),
              Item(command::kTemplateCircleList, u"ひな形 - ○"),
              Item(command::kTemplateSquareList, u"ひな形 - ■"),
              Item(command::kTemplateRedDotList, u"ひな形 - 赤丸"),
          }),
          Item(command::kTemplatePlainList, u"ひな形 - マークなしリスト"),
          Popup(u"ひな形 - 横に並ぶリスト", {
              Item(command::kTemplateRowByTable, u"ひな形 - テーブルを使う方法"),
              Item(command::kTemplateRowByFlexBox, u"ひな形 - フレックスボックスを使う方法"),
              Item(command::kTemplateRowByInlineBlock, u"ひな形 - インラインブロックを使う方法"),
              Item(command::kTemplateRowByListTable, u"ひな形 - リスト・テーブルを使う方法"),
          }),
      }),
      Item(command::kTemplateColumns, u"ひな形 - 段組"),
      Item(command::kTemplateComboBox, u"ひな形 - コンボボックス"),
      Item(command::kTemplateListBox, u"ひな形 - リストボックス"),
  });
}

// Puts together the seven top-level entries of the menu bar. InsertMenu() supplies the third of
// them, at position 2 counting from 0. Inserting or moving a top-level entry shifts the positions
// of those after it, which matters to any code that fetches a sub-menu by position.
MenuTemplate MainMenu() {
  MenuTemplate menu;
  // In the texts, & marks the letter that picks the item from the keyboard, and a tab moves what
  // follows to the right-hand column. So the first item shows its name on the left and "Ctrl+N(N)"
  // on the right, with the last N underlined. A shortcut written here is only text: the frame's
  // key bindings come from the accelerator table in RegisterMainResources(), so changing such a
  // key means editing both places.
  menu.items = {
      Popup(u"ファイル(&F)", {
          Item(command::kFileNew, u"新規作成\tCtrl+N(&N)"),
          Item(command::kFileOpen, u"開く...\tCtrl+O(&O)"),
          Item(command::kFileSave, u"上書き保存\tCtrl+S(&S)"),
          Item(command::kFileSaveAs, u"名前を付けて保存(&A)..."),
          Separator(),
          Item(command::kFilePageSetup, u"印刷ページ設定...\t(&A)"),
          Item(command::kFilePrint, u"印刷...\tCtrl+P(&P)"),
          Separator(),
          Item(command::kAppExit, u"アプリケーションの終了(&X)"),
          Item(command::kAppSettings, u"設定...\t(&T)"),
          Popup(u"バックアップフォルダの閲覧", {
              Item(command::kFullUpdateBackupFolder, u"全更新のバックアップフォルダ"),
              Item(command::kTimedBackupFolder, u"タイマーバックアップのフォルダ"),
              Item(command::kOverwriteBackupFolder, u"上書きバックアップのフォルダ"),
          }),
          Item(command::kStoreAsTemplate, u"現在のHTMLページを初期画面に\t(&D)"),
      }),
      Popup(u"編集(&E)", {
          Item(command::kEditUndo, u"元に戻す\t(Ctrl+Z)"),
          Item(command::kEditRedo, u"繰り返す\t(Ctrl+R)"),
          Item(command::kEditHistoryBack, u"カーソル位置を前に移動\t(&U)"),
          Item(command::kEditHistoryForward, u"カーソル位置を後に移動 \t(&E)"),
          Item(command::kDrag2DPositioning, u"ドラッグ2-D配置(On/Off)\t(&A)"),
          Item(command::kOpenScrapbook, u"スクラップブックを開ける\t(&Y)"),
          Separator(),
          Item(command::kEditCut, u"切り取り\tCtrl+X(&T)"),
          Item(command::kEditCopy, u"コピー\tCtrl+C(&C)"),
          Item(command::kEditPaste, u"貼り付け\tCtrl+V(&P)"),
          Item(command::kFind, u"検索\t(&S)"),
          Item(command::kFontColour, u"色の選択\t(&O)"),
          Item(command::kStylePaste, u"スタイルペースト\t(&Q)"),
          Item(command::kStyleClear, u"スタイルクリア\t(&R)"),
          Item(command::kClassPaste, u"クラスペースト\t(&V)"),
          Item(command::kClassClear, u"クラスクリア\t(&W)"),
          Item(command::kInsertDoctype, u"Doctype挿入\t(&I)"),
          Item(command::kLinkCheck, u"リンクチェック\t(&L)"),
          Item(command::kTemplateSnippets, u"骨格をテンプレートに\t(&Z)"),
          Item(command::kStyleEdit, u"スタイル編集\t(&B)"),
          Item(command::kAttributeEdit, u"属性編集\t(&D)"),
      }),
      InsertMenu(),
      Popup(u"ウィザード(&T)", {
          Item(command::kWizardTable, u"表(テーブル）\t(&T)"),
          Item(command::kWizardList, u"リスト\t(&L)"),
          Item(command::kWizardLink, u"リンク\t(&K)"),
          Item(command::kWizardParagraph, u"段落\t(&P)"),
          Item(command::kWizardImage, u"画像\t(&I)"),
          Item(command::kWizardSelect, u"選択ボックス\t(&S)"),
      }),
      Popup(u"表示(&V)", {
          Item(command::kViewToolBar, u"ツール バー(&T)"),
          Item(command::kViewStatusBar, u"ステータス バー(&S)"),
          Item(command::kOpenAnalysisWindow, u"ＨＴＭＬ文分析ウィンドウを開く(&A)"),
          Item(command::kCssWindow, u"ＣＳＳ編集をする\t(&C)"),
          Item(command::kClearDesignSelection, u"デザインビューの赤枠をクリア\t(&B)"),
          Item(command::kViewAlignment, u"デザイン・ソースビューの配置の変更\t(&A)"),
      }),
      Popup(u"ツール(&O)", {
          Item(command::kCustomizeToolBars, u"ツールバーのカスタマイズ"),
          Item(command::kSourceStyleDialog, u"ソースコードのスタイル"),
      }),
      Popup(u"ヘルプ(&H)", {
          Item(command::kAppAbout, u"バージョン情報 Quorvane(&A)..."),
          Item(command::kHelp, u"ヘルプの表示(&H)"),
      }),
  };
  return menu;
}

// The style commands, in sub-menus by subject; the views graft this pop-up into their context
// menus in place of command 33334.
MenuItemTemplate StyleMenu() {
  // Some items use the same ids as other menus: the font colour command, for example, is also in
  // the Edit menu under a different text, and both entries lead to one command. The border branch
  // is a grid of five scopes (whole, left, top, right, bottom) by four actions (kind, colour,
  // wider, thinner), 20 commands in all. Their texts repeat from scope to scope, so only the id
  // tells "wider, left" from "wider, top"; take care with the suffix when copying a block.
  return Popup(u"style", {
      Popup(u"フォント", {
          Item(command::kFontSizeUp, u"フォントサイズ↑"),
          Item(command::kFontSizeDown, u"フォントサイズ↓"),
          Item(command::kFontName, u"フォント名"),
          Item(command::kFontColour, u"フォントの色"),
          Item(command::kBold, u"太字"),
          Item(command::kItalic, u"イタリック"),
          Item(command::kSuperscript, u"上付き"),
          Item(command::kSubscript, u"下付き"),
          Item(command::kUnderline, u"アンダーライン"),
          Item(command::kLineThrough, u"取消線"),
          Item(command::kOverline, u"オーバーライン"),
      }),
      Popup(u"テキスト", {
          Item(command::kAlignLeft, u"左寄せ"),
          Item(command::kAlignRight, u"右寄せ"),
          Item(command::kAlignCenter, u"中央寄せ"),
          Item(command::kAlignJustify, u"均等分布"),
          Item(command::kIndentUp, u"インデント(全行)↑"),
          Item(command::kIndentDown, u"インデント(全行)↓"),
      }),
      Popup(u"配置", {
          Item(command::kDisplayBlock, u"ブロックの体裁で表示"),
          Item(command::kDisplayInline, u"インラインの体裁で表示"),
          Item(command::kFloatLeft, u"ブロックを左寄せ"),
          Item(command::kFloatRight, u"ブロックを右寄せ"),
          Item(command::kVerticalAlignTop, u"ブロックの上端を行に揃える"),
          Item(command::kVerticalAlignMiddle, u"ブロックの中央を行に揃える"),
          Item(command::kVerticalAlignBottom, u"ブロックの下端を行に揃える"),
      }),
      Popup(u"境界線", {
          Popup(u"全体", {
              Item(command::kBorderStyle, u"種類"),
              Item(command::kBorderColour, u"色"),
              Item(command::kBorderWider, u"太く"),
              Item(command::kBorderThinner, u"細く"),
          }),
          Popup(u"左", {
              Item(command::kBorderStyleLeft, u"種類"),
              Item(command::kBorderColourLeft, u"色"),
              Item(command::kBorderWiderLeft, u"太く"),
              Item(command::kBorderThinnerLeft, u"細く"),
          }),
          Popup(u"上", {
              Item(command::kBorderStyleTop, u"種類"),
              Item(command::kBorderColourTop, u"色"),
              Item(command::kBorderWiderTop, u"太く"),
              Item(command::kBorderThinnerTop, u"細く"),
          }),
          Popup(u"右", {
              Item(command::kBorderStyleRight, u"種類"),
              Item(command::kBorderColourRight, u"色"),
              Item(command::kBorderWiderRight, u"太く"),
              Item(command::kBorderThinnerRight, u"細く"),
          }),
          Popup(u"下", {
              Item(command::kBorderStyleBottom, u"種類"),
              Item(command::kBorderColourBottom, u"色"),
              Item(command::kBorderWiderBottom, u"太く"),
              Item(command::kBorderThinnerBottom, u"細く"),
          }),
      }),
      Popup(u"サイズ", {
          Item(command::kWidthUp, u"幅↑"),
          Item(command::kWidthDown, u"幅↓"),
          Item(command::kHeightUp, u"高さ↑"),
          Item(command::kHeightDown, u"高さ↓"),
      }),
      Popup(u"余白", {
          Item(command::kPaddingUp, u"境界線内の余白↑"),
          Item(command::kPaddingDown, u"境界線内の余白↓"),
          Item(command::kMarginUp, u"境界線外の余白↑"),
          Item(command::kMarginDown, u"境界線外の余白↓"),
      }),
  });
}

// Pop-ups by position: 0 placeholders, 1 "control_select", 2 "no_select", 3 "text_select"
// (the design view's menu), 4 "wiz" (the link wizard's), 5 "style", 6 "ins".
MenuTemplate ContextMenus() {
  // Holds all the context pop-ups as top-level entries of one menu that is not meant to be shown
  // as a whole. ContextMenus() builds its own copy of the style menu by calling StyleMenu().
  MenuTemplate menu;
  // The order is a contract with the code that shows these pop-ups. They have id 0, so position is
  // the way to pick one, and removing the first entry, for example, would make a request for
  // position 3 bring up "wiz" instead of "text_select". New pop-ups belong at the end. Several
  // items repeat commands of the main menu, sometimes under other words: cut, copy and paste have
  // the same ids in both, so a handler written for one serves the other.
  menu.items = {
      Popup(u"", {Item(command::kPlace2, u"PLACE2")}),
      Popup(u"control_select", {
          Item(command::kPartialDesignToSource, u"部分更新（上から下）"),
          Item(command::kShowAnchorTarget, u"アンカー参照先を表示"),
          Item(command::kStyleToClass, u"スタイルを吸引し、クラス名に置き換える"),
      }),
      Popup(u"no_select", {
          Item(command::kBrowseBack, u"戻る　（←）"),
          Item(command::kBrowseForward, u"進む　（→）"),
      }),
      Popup(u"text_select", {
          Item(command::kEditCut, u"カット\tCtrl+X"),
          Item(command::kEditCopy, u"コピー\tCtrl+C"),
          Item(command::kEditPaste, u"ペースト\tCtrl+V"),
          Separator(),
          Item(command::kPartialSourceToDesign, u"部分更新"),
          Item(command::kSelectWholeTag, u"タグ全体を選択"),
          Item(command::kStyleEdit, u"スタイル編集"),
          Item(command::kStyleMenuPlaceholder, u"スタイル編集２..."),
          Item(command::kAttributeEdit, u"属性編集"),
          Item(command::kTemplateSnippets, u"骨格をテンプレートに"),
          Item(command::kOpenAnalysisWindow, u"分析窓を開く"),
          Item(command::kInsertMenuPlaceholder, u"タグを挿入"),
      }),
      Popup(u"wiz", {Item(command::kWizardBack, u"←戻る")}),
      StyleMenu(),
      Popup(u"ins", {
          Item(command::kInsertTextBlock, u"テキストブロック"),
          Item(command::kInsertClickableMap, u"クリッカブルマップ"),
          Item(command::kInsertLineBreak, u"改行タグ"),
          Item(command::kInsertCentred, u"「中央寄せ」欄"),
          Item(command::kInsertList, u"リスト"),
          Item(command::kInsertForm, u"フォーム"),
          Item(command::kInsertButton, u"ボタン"),
          Item(command::kInsertHeading, u"見出し"),
          Item(command::kInsertDropDownList, u"ドロップダウンリスト"),
          Item(command::kInsertTable, u"表(テーブル）"),
          Item(command::kInsertHorizontalRule, u"水平仕切り"),
          Item(command::kInsertInlineFrame, u"インラインフレーム"),
      }),
  };
  return menu;
}

// One row of the table below. Row order has no meaning, since RegisterMainResources() registers
// each row under its own id.
struct CommandString {
  // Both the command's id and the number of its string: a window that knows which command is
  // highlighted can load the text directly.
  UINT id;
  // Points to a string literal, which lives as long as the program, so the table can be constexpr
  // and needs no clean-up. The first newline separates the two fields. A text may end right after
  // it, as the one for clearing styles does; the tip field is then empty while the prompt remains.
  const char16_t* text;  // "prompt\ntip"
};

// The prompt shows in the status bar while a menu item is highlighted, the tip over a tool-bar
// button. Commands reached only from menus without a prompt of their own have no string.
constexpr CommandString kCommandStrings[] = {
    // File, edit, view and tool commands.
    {command::kFileNew, u"新規にファイルを作成\n新規ファイル"},
    {command::kFileOpen, u"既存のファイルを開く\n開く"},
    {command::kFileSave, u"ファイルを上書き保存\n保存"},
    {command::kFileSaveAs, u"名前を付けて保存\n名前を付けて保存"},
    {command::kFilePrint, u"印刷\n印刷"},
    {command::kAppExit, u"アプリケーションの終了\nアプリケーションの終了"},
    {command::kAppSettings, u"アプリケーションの設定\nアプリケーションの設定"},
    {command::kFullUpdateBackupFolder, u"全更新のバックアップフォルダ\n全更新のバックアップフォルダ"},
    {command::kTimedBackupFolder, u"タイマーバックアップのフォルダ\nタイマーバックアップのフォルダ"},
    {command::kOverwriteBackupFolder, u"上書きバックアップのフォルダ\n上書きバックアップのフォルダ"},
    {command::kEditCut, u"切り取り\n切り取り"},
    {command::kEditCopy, u"コピー\nクリップボードにコピー"},
    {command::kEditPaste, u"貼り付け\n貼り付け"},
    {command::kEditHistoryBack, u"カーソル位置を前に移動\nカーソル位置を前に移動"},
    {command::kEditHistoryForward, u"カーソル位置を後に移動\nカーソル位置を後に移動"},
    {command::kDrag2DPositioning, u"ドラッグ2-D配置(On/Off)\n絶対配置されたオブジェクトをドラッグで移動できるようにする"},
    {command::kOpenScrapbook, u"スクラップブックを開ける\nスクラップブックを開ける（２重起動）"},
    {command::kFind, u"検索\n検索する"},
    {command::kStylePaste, u"スタイルペースト\n選択された範囲にスタイルを貼り付ける"},
    {command::kStyleClear, u"スタイルクリア\n"},
    {command::kClassPaste, u"クラスペースト\n選択された範囲にクラス属性を貼り付け"},
    {command::kClassClear, u"クラスクリア\n選択した範囲のクラス属性をクリア"},
    {command::kInsertDoctype, u"Doctype挿入\nDoctype挿入"},
    {command::kLinkCheck, u"リンクチェック\nリンクチェック"},
    {command::kTemplateSnippets, u"骨格をテンプレートに\n骨格をテンプレートにします"},
    {command::kStyleEdit, u"スタイル編集\nスタイルを再編集します。"},
    {command::kAttributeEdit, u"属性編集\n属性値を再編集します。"},
    {command::kOpenAnalysisWindow, u"ＨＴＭＬ文分析ウィンドウを開く\n分析窓を開く"},
    {command::kAnalysisWindow, u"HTML分析ウィンドウ\nHTML分析ウィンドウ"},
    {command::kClearDesignSelection, u"デザインビューの赤枠をクリア\nデザインビューの赤枠をクリア"},
    {command::kViewToolBar, u"ツール バーの表示/非表示\nツール バー"},
    {command::kViewStatusBar, u"ステータス バーの表示/非表示\nステータス バー"},
    {command::kCustomizeToolBars, u"ツールバーのカスタマイズ\nツールバーのカスタマイズ"},
    {command::kPreview, u"プレビュー\nプレビュー"},
    {command::kElementCaptions, u"要素キャプションの設定\n要素キャプションの設定"},
    {command::kDesignEditable, u"デザイン窓を編集可に\nデザイン窓を編集可に"},
    {command::kBrowseMode, u"ブラウズモードに戻す\nブラウズモードに戻す"},
    {command::kPlace2, u"PLACE2\nPLACE2"},
    // Synchronisation commands.
    {command::kUpdateAllDesignToSource, u"全更新（上から下）\n全更新（上から下）"},
    {command::kUpdateAllSourceToDesign, u"全更新（下から上）\n全更新（下から上）"},
    {command::kForceSync, u"上下ウィンドウを強制的に同期させる。\n強制同期"},
    {command::kApplyEdits, u"編集内容の適用\n編集内容の適用"},
    {command::kPartialDesignToSource, u"部分更新（上から下）\n部分更新（上から下）"},
    {command::kPartialSourceToDesign, u"部分更新（下から上）\n部分更新（下から上）"},
    {command::kCssWindow, u"ＣＳＳ編集をする\nＣＳＳ編集をする"},
    {command::kEditUndo, u"元に戻す\n元に戻す"},
    {command::kEditRedo, u"繰り返す\n繰り返す"},
    // Style commands.
    {command::kFontSizeUp, u"フォントサイズ↑\nフォントのサイズを大きく"},
    {command::kFontSizeDown, u"フォントサイズ↓\nフォントを小さく"},
    {command::kFontName, u"フォント名\nフォント名"},
    {command::kFontColour, u"フォントの色\nフォント色の選択"},
    {command::kBold, u"太字\n太字"},
    {command::kItalic, u"イタリック\nイタリック"},
    {command::kSuperscript, u"上付き\n上付き"},
    {command::kSubscript, u"下付き\n下付き"},
    {command::kUnderline, u"アンダーライン\nアンダーライン"},
    {command::kLineThrough, u"取消線\n取消線"},
    {command::kOverline, u"オーバーライン\nオーバーライン"},
    {command::kAlignLeft, u"テキスト左寄せ\nテキスト左寄せ"},
    {command::kAlignRight, u"テキスト右寄せ\nテキスト右寄せ"},
    {command::kAlignCenter, u"テキスト中央寄せ\nテキスト中央寄せ"},
    {command::kAlignJustify, u"テキスト均等分布\nテキスト均等分布"},
    {command::kIndentUp, u"インデント(全行)↑\nインデント(全行)↑"},
    {command::kIndentDown, u"インデント(全行)↓\nインデント(全体)↓"},
    {command::kDisplayBlock, u"ブロックの体裁で表示\nブロックの体裁で表示"},
    {command::kDisplayInline, u"インラインの体裁で表示\nインラインの体裁で表示"},
    {command::kFloatLeft, u"ブロックを左寄せ\nブロックを左寄せ"},
    {command::kFloatRight, u"ブロックを右寄せ\nブロックを右寄せ"},
    {command::kVerticalAlignTop, u"ブロックの上端を行に揃える\nブロックの上端を行に揃える"},
    {command::kVerticalAlignMiddle, u"ブロックの中央を行に揃える\nブロックの中央を行に揃える"},
    {command::kVerticalAlignBottom, u"ブロックの下端を行に揃える\nブロックの下端を行に揃える"},
    {command::kBorderStyle, u"境界線の種類\n"},
    {command::kBorderStyleLeft, u"境界線の種類(左)\n境界線の種類(左)"},
    {command::kBorderStyleTop, u"境界線の種類(上)\n境界線の種類(上)"},
    {command::kBorderStyleRight, u"境界線の種類(右)\n境界線の種類(右)"},
    {command::kBorderStyleBottom, u"境界線の種類(下)\n境界線の種類(下)"},
    {command::kBorderColour, u"境界線の色\n"},
    {command::kBorderColourLeft, u"境界線の色(左)\n境界線の色(左)"},
    {command::kBorderColourTop, u"境界線の色(上)\n境界線の色(上)"},
    {command::kBorderColourRight, u"境界線の色(右)\n境界線の色(右)"},
    {command::kBorderColourBottom, u"境界線の色(下)\n境界線の色(下)"},
    {command::kBorderWider, u"境界線を太く\n"},
    {command::kBorderWiderLeft, u"境界線を太く(左)\n境界線を太く(左)"},
    {command::kBorderWiderTop, u"境界線を太く(上)\n境界線を太く(上)"},
    {command::kBorderWiderRight, u"境界線を太く(右)\n境界線を太く(右)"},
    {command::kBorderWiderBottom, u"境界線を太く(下)\n境界線を太く(下)"},
    {command::kBorderThinner, u"境界線を細く\n"},
    {command::kBorderThinnerLeft, u"境界線を細く(左)\n境界線を細く(左)"},
    {command::kBorderThinnerTop, u"境界線を細く(上)\n境界線を細く(上)"},
    {command::kBorderThinnerRight, u"境界線を細く(右)\n境界線を細く(右)"},
    {command::kBorderThinnerBottom, u"境界線を細く(下)\n境界線を細く(下)"},
    {command::kWidthUp, u"幅↑\n幅を広げる"},
    {command::kWidthDown, u"幅↓\n幅を縮める"},
    {command::kHeightUp, u"高さ↑\n高さを大きく"},
    {command::kHeightDown, u"高さ↓\n高さを小さく"},
    {command::kPaddingUp, u"境界線内の余白↑\n境界線内の余白を広げる"},
    {command::kPaddingDown, u"境界線内の余白↓\n境界線内の余白を縮める"},
    {command::kMarginUp, u"境界線外の余白↑\n境界線外の余白拡大"},
    {command::kMarginDown, u"境界線外の余白↓\n境界線外の余白を縮める"},
    {command::kFontSize, u"フォントサイズ\nフォントサイズ"},
    {command::kFirstLineIndentUp, u"インデント(１行目)↑\nインデント(１行目)↑"},
    {command::kFirstLineIndentDown, u"インデント(１行目)↓\nインデント(１行目)↓"},
    // Highlighters, panels and the remaining commands.
    {command::kHighlighter, u"蛍光ペン\n蛍光ペン"},
    {command::kClear, u"並列配置の許可/禁止\n並列配置の許可/禁止"},
    {command::kDecoratedUnderline, u"装飾下線\n装飾付きの下線"},
    {command::kGraphicHighlighter, u"グラフィック蛍光ペン\nグラフィック蛍光ペン"},
    {command::kBackgroundImage, u"背景画像\n背景画像"},
    {command::kShowAnchorTarget, u"アンカー参照先を表示\nアンカー参照先を表示"},
    {command::kStyleToClass, u"インラインスタイルの吸い取りおよびクラス名付与\nインラインスタイルの吸い取りおよびクラス名付与"},
    {command::kBorders, u"境界線の総合設定\n境界線の総合設定"},
    {command::kShadow, u"影の編集\n影の編集"},
    {command::kBoxModel, u"ボックスモデル操作\nボックスモデル操作"},
    {command::kAnimation, u"アニメーションたたき台\nアニメーションたたき台"},
    {command::kTextShadow, u"テキストシャドウ\nテキストシャドウ"},
    {command::kTransition, u"トランジション\nトランジション"},
    {command::kGradient, u"グラデーション\nグラデーション"},
    {command::kRadialGradient, u"グラデーション\nグラデーション"},
    {command::kFlexBox, u"フレックスボックス\nフレックスボックス"},
    {command::kMultiColumn, u"段組み\n段組み"},
    {command::kGridLayout, u"グリッドレイアウト\nグリッドレイアウト"},
    {command::kChangeColour, u"色の変更\n色の変更"},
    // Insertion commands.
    {command::kInsertTextBlock, u"テキストブロック(各種の段落)の挿入\nテキストブロック(各種の段落)の挿入"},
    {command::kInsertClickableMap, u"クリッカブルマップの挿入\nクリッカブルマップの挿入"},
    {command::kInsertDecoration, u"字体修飾タグの挿入\n字体修飾タグの挿入"},
    {command::kInsertMedia, u"バックグラウンドミュージックの挿入\nバックグラウンドミュージックの挿入"},
    {command::kInsertLineBreak, u"改行タグの挿入\n改行タグの挿入"},
    {command::kInsertCentred, u"「中央寄せ」欄の挿入\n「中央寄せ」欄の挿入"},
    {command::kInsertList, u"リストの挿入\nリストの挿入"},
    {command::kInsertForm, u"フォームの挿入\nフォームの挿入"},
    {command::kInsertButton, u"ボタンの挿入\nボタンの挿入"},
    {command::kInsertHeading, u"見出しの挿入\n見出しの挿入"},
    {command::kInsertImage, u"画像の挿入\n画像の挿入"},
    {command::kInsertLink, u"リンクの挿入\nリンクの挿入"},
    {command::kInsertMeta, u"メタ・タグの挿入\nメタ・タグの挿入"},
    {command::kInsertScript, u"スクリプト・タグの挿入\nスクリプト・タグの挿入"},
    {command::kInsertDropDownList, u"ドロップダウンリストの挿入（編集）\nドロップダウンリストの挿入（編集）"},
    {command::kInsertStyle, u"スタイル・タグの挿入\nスタイル・タグの挿入"},
    {command::kInsertTable, u"表の挿入\n表の挿入"},
    {command::kInsertHorizontalRule, u"水平仕切りの挿入\n水平仕切りの挿入"},
    {command::kInsertInlineFrame, u"インラインフレームの挿入\nインラインフレームの挿入"},
    {command::kTableGuiEdit, u"表のＧＵＩ編集\n表のＧＵＩ編集"},
    {command::kBackgroundColour, u"背景色の設定\n背景色の設定"},
};

}  // namespace

// The calls do not depend on one another, but all of them have to be made before the frame looks
// up its resources by number. Each menu tree is built here as a temporary and passed straight on.
void RegisterMainResources() {
  AfxRegisterMenuResource(kMainMenu, MainMenu());
  // The context menu resource shares the menu numbers with the main menu and with the meta-tag
  // pop-up, 232, so a new menu has to avoid all three.
  AfxRegisterMenuResource(kContextMenus, ContextMenus());
  // With FVIRTKEY the key is a virtual-key code, and for letters that code equals the capital
  // letter. The capitals therefore matter: a small 's' is 0x73, the code of F4, so Ctrl+F4 would
  // save instead. FCONTROL has an effect only together with FVIRTKEY. Shift is not named, so
  // Ctrl+Shift+S does not match the last entry. The ids are those of the File menu items, so key
  // and menu end in the same command.
  AfxRegisterAcceleratorResource(kMainMenu, {
      {FVIRTKEY | FCONTROL, 'N', command::kFileNew},
      {FVIRTKEY | FCONTROL, 'O', command::kFileOpen},
      {FVIRTKEY | FCONTROL, 'S', command::kFileSave},
  });
  // The frame's title is the first field.
  AfxRegisterStringResource(kMainMenu, u"Quorvane\n\nQuorvane");
  // The texts are numbered by command id in the same string space as the title, which sits under
  // 128, so no command may have that id. Keep one row per id, because a string number stands for
  // one text. A command added to a menu gets no prompt or tip until it has a row in the table.
  for (const CommandString& entry : kCommandStrings) AfxRegisterStringResource(entry.id, entry.text);
  // Data resources take a pointer and a length, so the page's bytes need no terminating zero and
  // must not be measured as a C string.
  AfxRegisterDataResource(RT_HTML, kDefaultTemplate, qv_embedded_resources_main_Template130_html,
                          qv_embedded_resources_main_Template130_html_size);
  // The picture is passed as the bytes of a PNG file, still encoded, and registered as the RT_ICON
  // with the frame's number.
  AfxRegisterImageResource(RT_ICON, kMainMenu, qv_embedded_resources_main_Quorvane128_png,
                           qv_embedded_resources_main_Quorvane128_png_size);
}
