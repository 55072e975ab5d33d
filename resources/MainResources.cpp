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
#include "resources/Resources.h"

QV_EMBEDDED(resources_main_Template130_html);
QV_EMBEDDED(resources_main_Quorvane128_png);

namespace {

constexpr UINT kMainMenu = 128;     // also the accelerators, the icon and the title string
constexpr UINT kContextMenus = 143;
constexpr UINT kDefaultTemplate = 130;

MenuItemTemplate Item(UINT id, const char16_t* text) { return MenuItemTemplate{id, text, MF_STRING, {}}; }
MenuItemTemplate Separator() { return MenuItemTemplate{0, u"", MF_SEPARATOR, {}}; }
MenuItemTemplate Popup(const char16_t* text, std::initializer_list<MenuItemTemplate> items) {
  return MenuItemTemplate{0, text, MF_POPUP, std::vector<MenuItemTemplate>(items)};
}

// The Insert menu: tags and templates, each item inserting what its own text names.
MenuItemTemplate InsertMenu() {
  return Popup(u"挿入(&I)", {
      Popup(u"入力フォームなど<form>、<button>", {
          Item(33186, u"入力フォーム(親)<form>"),
          Separator(),
          Item(33187, u"ボタン<button>"),
          Item(33188, u"ボタン<input type=button>"),
          Item(33189, u"チェック<input type=checkbox>"),
          Item(33194, u"ラジオボタン<input type=radio>"),
          Item(33195, u"リセットボタン<input type=reset>"),
          Item(33192, u"送信ボタン(画像)<input type=image>"),
          Item(33196, u"送信ボタン<input type=submit>"),
          Separator(),
          Item(33190, u"ファイルアップロード<input type=file>"),
          Item(33193, u"パスワード<input type=password>"),
          Item(33197, u"文字入力<input type=text>"),
          Item(33198, u"複数行入力<textarea>"),
          Item(33191, u"隠し項目<input type=hidden>"),
      }),
      Popup(u"見出し<h1>～<h6>", {
          Item(33199, u"h1 <h1>"), Item(33200, u"h2 <h2>"), Item(33201, u"h3 <h3>"),
          Item(33202, u"h4 <h4>"), Item(33203, u"h5 <h5>"), Item(33204, u"h6 <h6>"),
      }),
      Item(33205, u"水平区切り<hr>"),
      Popup(u"改行<br>、<nobr>", {
          Item(33159, u"改行<br>"),
          Item(33160, u"改行禁止<nobr>"),
          Item(33161, u"改行位置<wbr>"),
      }),
      Item(33206, u"インラインフレーム<iframe>"),
      Separator(),
      Item(33432, u"ひな形 - ホームページ基本構造"),
      Popup(u"ひな形 - リスト", {
          Popup(u"ひな形 - 添え字付きリスト", {
              Item(33417, u"ひな形 - 1,2,3,..."),
              Item(33419, u"ひな形 - a,b,c,..."),
              Item(33420, u"ひな形 - A,B,C,..."),
              Item(33421, u"ひな形 - i,ii,iii,..."),
              Item(33422, u"ひな形 - I,II,III,..."),
          }),
          Popup(u"ひな形 - マーク付きリスト", {
              Item(33423, u"ひな形 - ●"),
              Item(33424, u"ひな形 - ○"),
              Item(33425, u"ひな形 - ■"),
              Item(33426, u"ひな形 - 赤丸"),
          }),
          Item(33418, u"ひな形 - マークなしリスト"),
          Popup(u"ひな形 - 横に並ぶリスト", {
              Item(33429, u"ひな形 - テーブルを使う方法"),
              Item(33430, u"ひな形 - フレックスボックスを使う方法"),
              Item(33431, u"ひな形 - インラインブロックを使う方法"),
              Item(33436, u"ひな形 - リスト・テーブルを使う方法"),
          }),
      }),
      Item(33433, u"ひな形 - 段組"),
      Item(33434, u"ひな形 - コンボボックス"),
      Item(33435, u"ひな形 - リストボックス"),
  });
}

MenuTemplate MainMenu() {
  MenuTemplate menu;
  menu.items = {
      Popup(u"ファイル(&F)", {
          Item(57600, u"新規作成\tCtrl+N(&N)"),
          Item(57601, u"開く...\tCtrl+O(&O)"),
          Item(57603, u"上書き保存\tCtrl+S(&S)"),
          Item(57604, u"名前を付けて保存(&A)..."),
          Separator(),
          Item(33442, u"印刷ページ設定...\t(&A)"),
          Item(57607, u"印刷...\tCtrl+P(&P)"),
          Separator(),
          Item(57665, u"アプリケーションの終了(&X)"),
          Item(32932, u"設定...\t(&T)"),
          Popup(u"バックアップフォルダの閲覧", {
              Item(32942, u"全更新のバックアップフォルダ"),
              Item(32943, u"タイマーバックアップのフォルダ"),
              Item(32947, u"上書きバックアップのフォルダ"),
          }),
          Item(33438, u"現在のHTMLページを初期画面に\t(&D)"),
      }),
      Popup(u"編集(&E)", {
          Item(32926, u"元に戻す\t(Ctrl+Z)"),
          Item(32927, u"繰り返す\t(Ctrl+R)"),
          Item(57643, u"カーソル位置を前に移動\t(&U)"),
          Item(57644, u"カーソル位置を後に移動 \t(&E)"),
          Item(32935, u"ドラッグ2-D配置(On/Off)\t(&A)"),
          Item(32937, u"スクラップブックを開ける\t(&Y)"),
          Separator(),
          Item(57635, u"切り取り\tCtrl+X(&T)"),
          Item(57634, u"コピー\tCtrl+C(&C)"),
          Item(57637, u"貼り付け\tCtrl+V(&P)"),
          Item(32860, u"検索\t(&S)"),
          Item(32856, u"色の選択\t(&O)"),
          Item(32905, u"スタイルペースト\t(&Q)"),
          Item(32904, u"スタイルクリア\t(&R)"),
          Item(32909, u"クラスペースト\t(&V)"),
          Item(32908, u"クラスクリア\t(&W)"),
          Item(32950, u"Doctype挿入\t(&I)"),
          Item(32953, u"リンクチェック\t(&L)"),
          Item(32990, u"骨格をテンプレートに\t(&Z)"),
          Item(33221, u"スタイル編集\t(&B)"),
          Item(33222, u"属性編集\t(&D)"),
      }),
      InsertMenu(),
      Popup(u"ウィザード(&T)", {
          Item(33240, u"表(テーブル）\t(&T)"),
          Item(33241, u"リスト\t(&L)"),
          Item(33246, u"リンク\t(&K)"),
          Item(33243, u"段落\t(&P)"),
          Item(33245, u"画像\t(&I)"),
          Item(33247, u"選択ボックス\t(&S)"),
      }),
      Popup(u"表示(&V)", {
          Item(59392, u"ツール バー(&T)"),
          Item(59393, u"ステータス バー(&S)"),
          Item(33227, u"ＨＴＭＬ文分析ウィンドウを開く(&A)"),
          Item(32879, u"ＣＳＳ編集をする\t(&C)"),
          Item(32918, u"デザインビューの赤枠をクリア\t(&B)"),
          Item(33440, u"デザイン・ソースビューの配置の変更\t(&A)"),
      }),
      Popup(u"ツール(&O)", {
          Item(33326, u"ツールバーのカスタマイズ"),
          Item(33410, u"ソースコードのスタイル"),
      }),
      Popup(u"ヘルプ(&H)", {
          Item(57664, u"バージョン情報 Quorvane(&A)..."),
          Item(33406, u"ヘルプの表示(&H)"),
      }),
  };
  return menu;
}

// The style commands, in sub-menus by subject; the views graft this pop-up into their context
// menus in place of command 33334.
MenuItemTemplate StyleMenu() {
  return Popup(u"style", {
      Popup(u"フォント", {
          Item(33251, u"フォントサイズ↑"), Item(33252, u"フォントサイズ↓"), Item(33262, u"フォント名"),
          Item(32856, u"フォントの色"), Item(33253, u"太字"), Item(33254, u"イタリック"),
          Item(33275, u"上付き"), Item(33276, u"下付き"), Item(33255, u"アンダーライン"),
          Item(33256, u"取消線"), Item(33257, u"オーバーライン"),
      }),
      Popup(u"テキスト", {
          Item(33258, u"左寄せ"), Item(33259, u"右寄せ"), Item(33260, u"中央寄せ"), Item(33261, u"均等分布"),
          Item(33290, u"インデント(全行)↑"), Item(33293, u"インデント(全行)↓"),
      }),
      Popup(u"配置", {
          Item(33263, u"ブロックの体裁で表示"), Item(33264, u"インラインの体裁で表示"),
          Item(33265, u"ブロックを左寄せ"), Item(33266, u"ブロックを右寄せ"),
          Item(33277, u"ブロックの上端を行に揃える"), Item(33278, u"ブロックの中央を行に揃える"),
          Item(33279, u"ブロックの下端を行に揃える"),
      }),
      Popup(u"境界線", {
          Popup(u"全体", {Item(33280, u"種類"), Item(33338, u"色"), Item(33339, u"太く"), Item(33340, u"細く")}),
          Popup(u"左", {Item(33312, u"種類"), Item(33281, u"色"), Item(33282, u"太く"), Item(33283, u"細く")}),
          Popup(u"上", {Item(33284, u"種類"), Item(33285, u"色"), Item(33286, u"太く"), Item(33287, u"細く")}),
          Popup(u"右", {Item(33288, u"種類"), Item(33289, u"色"), Item(33320, u"太く"), Item(33295, u"細く")}),
          Popup(u"下", {Item(33297, u"種類"), Item(33299, u"色"), Item(33296, u"太く"), Item(33322, u"細く")}),
      }),
      Popup(u"サイズ", {
          Item(33267, u"幅↑"), Item(33269, u"幅↓"), Item(33268, u"高さ↑"), Item(33270, u"高さ↓"),
      }),
      Popup(u"余白", {
          Item(33271, u"境界線内の余白↑"), Item(33272, u"境界線内の余白↓"),
          Item(33273, u"境界線外の余白↑"), Item(33311, u"境界線外の余白↓"),
      }),
  });
}

// Pop-ups by position: 0 placeholders, 1 "control_select", 2 "no_select", 3 "text_select"
// (the design view's menu), 4 "wiz" (the link wizard's), 5 "style", 6 "ins".
MenuTemplate ContextMenus() {
  MenuTemplate menu;
  menu.items = {
      Popup(u"", {Item(32831, u"PLACE2")}),
      Popup(u"control_select", {
          Item(32911, u"部分更新（上から下）"),
          Item(138, u"アンカー参照先を表示"),
          Item(139, u"スタイルを吸引し、クラス名に置き換える"),
      }),
      Popup(u"no_select", {
          Item(32837, u"戻る　（←）"),
          Item(32830, u"進む　（→）"),
      }),
      Popup(u"text_select", {
          Item(57635, u"カット\tCtrl+X"),
          Item(57634, u"コピー\tCtrl+C"),
          Item(57637, u"ペースト\tCtrl+V"),
          Separator(),
          Item(32913, u"部分更新"),
          Item(32993, u"タグ全体を選択"),
          Item(33221, u"スタイル編集"),
          Item(33334, u"スタイル編集２..."),
          Item(33222, u"属性編集"),
          Item(32990, u"骨格をテンプレートに"),
          Item(33227, u"分析窓を開く"),
          Item(33370, u"タグを挿入"),
      }),
      Popup(u"wiz", {Item(33250, u"←戻る")}),
      StyleMenu(),
      Popup(u"ins", {
          Item(33342, u"テキストブロック"),
          Item(33344, u"クリッカブルマップ"),
          Item(33347, u"改行タグ"),
          Item(33348, u"「中央寄せ」欄"),
          Item(33349, u"リスト"),
          Item(33351, u"フォーム"),
          Item(33352, u"ボタン"),
          Item(33353, u"見出し"),
          Item(33358, u"ドロップダウンリスト"),
          Item(33360, u"表(テーブル）"),
          Item(33361, u"水平仕切り"),
          Item(33362, u"インラインフレーム"),
      }),
  };
  return menu;
}

struct CommandString {
  UINT id;
  const char16_t* text;  // "prompt\ntip"
};

// The prompt shows in the status bar while a menu item is highlighted, the tip over a tool-bar
// button. Commands reached only from menus without a prompt of their own have no string.
constexpr CommandString kCommandStrings[] = {
    // File, edit, view and tool commands.
    {57600, u"新規にファイルを作成\n新規ファイル"},
    {57601, u"既存のファイルを開く\n開く"},
    {57603, u"ファイルを上書き保存\n保存"},
    {57604, u"名前を付けて保存\n名前を付けて保存"},
    {57607, u"印刷\n印刷"},
    {57665, u"アプリケーションの終了\nアプリケーションの終了"},
    {32932, u"アプリケーションの設定\nアプリケーションの設定"},
    {32942, u"全更新のバックアップフォルダ\n全更新のバックアップフォルダ"},
    {32943, u"タイマーバックアップのフォルダ\nタイマーバックアップのフォルダ"},
    {32947, u"上書きバックアップのフォルダ\n上書きバックアップのフォルダ"},
    {57635, u"切り取り\n切り取り"},
    {57634, u"コピー\nクリップボードにコピー"},
    {57637, u"貼り付け\n貼り付け"},
    {57643, u"カーソル位置を前に移動\nカーソル位置を前に移動"},
    {57644, u"カーソル位置を後に移動\nカーソル位置を後に移動"},
    {32935, u"ドラッグ2-D配置(On/Off)\n絶対配置されたオブジェクトをドラッグで移動できるようにする"},
    {32937, u"スクラップブックを開ける\nスクラップブックを開ける（２重起動）"},
    {32860, u"検索\n検索する"},
    {32905, u"スタイルペースト\n選択された範囲にスタイルを貼り付ける"},
    {32904, u"スタイルクリア\n"},
    {32909, u"クラスペースト\n選択された範囲にクラス属性を貼り付け"},
    {32908, u"クラスクリア\n選択した範囲のクラス属性をクリア"},
    {32950, u"Doctype挿入\nDoctype挿入"},
    {32953, u"リンクチェック\nリンクチェック"},
    {32990, u"骨格をテンプレートに\n骨格をテンプレートにします"},
    {33221, u"スタイル編集\nスタイルを再編集します。"},
    {33222, u"属性編集\n属性値を再編集します。"},
    {33227, u"ＨＴＭＬ文分析ウィンドウを開く\n分析窓を開く"},
    {32810, u"HTML分析ウィンドウ\nHTML分析ウィンドウ"},
    {32918, u"デザインビューの赤枠をクリア\nデザインビューの赤枠をクリア"},
    {59392, u"ツール バーの表示/非表示\nツール バー"},
    {59393, u"ステータス バーの表示/非表示\nステータス バー"},
    {33326, u"ツールバーのカスタマイズ\nツールバーのカスタマイズ"},
    {32772, u"プレビュー\nプレビュー"},
    {32861, u"要素キャプションの設定\n要素キャプションの設定"},
    {130, u"デザイン窓を編集可に\nデザイン窓を編集可に"},
    {131, u"ブラウズモードに戻す\nブラウズモードに戻す"},
    {32831, u"PLACE2\nPLACE2"},
    // Synchronisation commands.
    {32798, u"全更新（上から下）\n全更新（上から下）"},
    {32799, u"全更新（下から上）\n全更新（下から上）"},
    {32805, u"上下ウィンドウを強制的に同期させる。\n強制同期"},
    {32806, u"編集内容の適用\n編集内容の適用"},
    {32911, u"部分更新（上から下）\n部分更新（上から下）"},
    {32913, u"部分更新（下から上）\n部分更新（下から上）"},
    {32879, u"ＣＳＳ編集をする\nＣＳＳ編集をする"},
    {32926, u"元に戻す\n元に戻す"},
    {32927, u"繰り返す\n繰り返す"},
    // Style commands.
    {33251, u"フォントサイズ↑\nフォントのサイズを大きく"},
    {33252, u"フォントサイズ↓\nフォントを小さく"},
    {33262, u"フォント名\nフォント名"},
    {32856, u"フォントの色\nフォント色の選択"},
    {33253, u"太字\n太字"},
    {33254, u"イタリック\nイタリック"},
    {33275, u"上付き\n上付き"},
    {33276, u"下付き\n下付き"},
    {33255, u"アンダーライン\nアンダーライン"},
    {33256, u"取消線\n取消線"},
    {33257, u"オーバーライン\nオーバーライン"},
    {33258, u"テキスト左寄せ\nテキスト左寄せ"},
    {33259, u"テキスト右寄せ\nテキスト右寄せ"},
    {33260, u"テキスト中央寄せ\nテキスト中央寄せ"},
    {33261, u"テキスト均等分布\nテキスト均等分布"},
    {33290, u"インデント(全行)↑\nインデント(全行)↑"},
    {33293, u"インデント(全行)↓\nインデント(全体)↓"},
    {33263, u"ブロックの体裁で表示\nブロックの体裁で表示"},
    {33264, u"インラインの体裁で表示\nインラインの体裁で表示"},
    {33265, u"ブロックを左寄せ\nブロックを左寄せ"},
    {33266, u"ブロックを右寄せ\nブロックを右寄せ"},
    {33277, u"ブロックの上端を行に揃える\nブロックの上端を行に揃える"},
    {33278, u"ブロックの中央を行に揃える\nブロックの中央を行に揃える"},
    {33279, u"ブロックの下端を行に揃える\nブロックの下端を行に揃える"},
    {33280, u"境界線の種類\n"},
    {33312, u"境界線の種類(左)\n境界線の種類(左)"},
    {33284, u"境界線の種類(上)\n境界線の種類(上)"},
    {33288, u"境界線の種類(右)\n境界線の種類(右)"},
    {33297, u"境界線の種類(下)\n境界線の種類(下)"},
    {33338, u"境界線の色\n"},
    {33281, u"境界線の色(左)\n境界線の色(左)"},
    {33285, u"境界線の色(上)\n境界線の色(上)"},
    {33289, u"境界線の色(右)\n境界線の色(右)"},
    {33299, u"境界線の色(下)\n境界線の色(下)"},
    {33339, u"境界線を太く\n"},
    {33282, u"境界線を太く(左)\n境界線を太く(左)"},
    {33286, u"境界線を太く(上)\n境界線を太く(上)"},
    {33320, u"境界線を太く(右)\n境界線を太く(右)"},
    {33296, u"境界線を太く(下)\n境界線を太く(下)"},
    {33340, u"境界線を細く\n"},
    {33283, u"境界線を細く(左)\n境界線を細く(左)"},
    {33287, u"境界線を細く(上)\n境界線を細く(上)"},
    {33295, u"境界線を細く(右)\n境界線を細く(右)"},
    {33322, u"境界線を細く(下)\n境界線を細く(下)"},
    {33267, u"幅↑\n幅を広げる"},
    {33269, u"幅↓\n幅を縮める"},
    {33268, u"高さ↑\n高さを大きく"},
    {33270, u"高さ↓\n高さを小さく"},
    {33271, u"境界線内の余白↑\n境界線内の余白を広げる"},
    {33272, u"境界線内の余白↓\n境界線内の余白を縮める"},
    {33273, u"境界線外の余白↑\n境界線外の余白拡大"},
    {33311, u"境界線外の余白↓\n境界線外の余白を縮める"},
    {140, u"フォントサイズ\nフォントサイズ"},
    {33291, u"インデント(１行目)↑\nインデント(１行目)↑"},
    {33292, u"インデント(１行目)↓\nインデント(１行目)↓"},
    // Highlighters, panels and the remaining commands.
    {133, u"蛍光ペン\n蛍光ペン"},
    {134, u"並列配置の許可/禁止\n並列配置の許可/禁止"},
    {135, u"装飾下線\n装飾付きの下線"},
    {136, u"グラフィック蛍光ペン\nグラフィック蛍光ペン"},
    {137, u"背景画像\n背景画像"},
    {138, u"アンカー参照先を表示\nアンカー参照先を表示"},
    {139, u"インラインスタイルの吸い取りおよびクラス名付与\nインラインスタイルの吸い取りおよびクラス名付与"},
    {141, u"境界線の総合設定\n境界線の総合設定"},
    {142, u"影の編集\n影の編集"},
    {143, u"ボックスモデル操作\nボックスモデル操作"},
    {144, u"アニメーションたたき台\nアニメーションたたき台"},
    {145, u"テキストシャドウ\nテキストシャドウ"},
    {146, u"トランジション\nトランジション"},
    {147, u"グラデーション\nグラデーション"},
    {148, u"グラデーション\nグラデーション"},
    {149, u"フレックスボックス\nフレックスボックス"},
    {150, u"段組み\n段組み"},
    {151, u"グリッドレイアウト\nグリッドレイアウト"},
    {152, u"色の変更\n色の変更"},
    // Insertion commands.
    {33342, u"テキストブロック(各種の段落)の挿入\nテキストブロック(各種の段落)の挿入"},
    {33344, u"クリッカブルマップの挿入\nクリッカブルマップの挿入"},
    {33345, u"字体修飾タグの挿入\n字体修飾タグの挿入"},
    {33346, u"バックグラウンドミュージックの挿入\nバックグラウンドミュージックの挿入"},
    {33347, u"改行タグの挿入\n改行タグの挿入"},
    {33348, u"「中央寄せ」欄の挿入\n「中央寄せ」欄の挿入"},
    {33349, u"リストの挿入\nリストの挿入"},
    {33351, u"フォームの挿入\nフォームの挿入"},
    {33352, u"ボタンの挿入\nボタンの挿入"},
    {33353, u"見出しの挿入\n見出しの挿入"},
    {33354, u"画像の挿入\n画像の挿入"},
    {33355, u"リンクの挿入\nリンクの挿入"},
    {33356, u"メタ・タグの挿入\nメタ・タグの挿入"},
    {33357, u"スクリプト・タグの挿入\nスクリプト・タグの挿入"},
    {33358, u"ドロップダウンリストの挿入（編集）\nドロップダウンリストの挿入（編集）"},
    {33359, u"スタイル・タグの挿入\nスタイル・タグの挿入"},
    {33360, u"表の挿入\n表の挿入"},
    {33361, u"水平仕切りの挿入\n水平仕切りの挿入"},
    {33362, u"インラインフレームの挿入\nインラインフレームの挿入"},
    {129, u"表のＧＵＩ編集\n表のＧＵＩ編集"},
    {132, u"背景色の設定\n背景色の設定"},
};

}  // namespace

void RegisterMainResources() {
  AfxRegisterMenuResource(kMainMenu, MainMenu());
  AfxRegisterMenuResource(kContextMenus, ContextMenus());
  AfxRegisterAcceleratorResource(kMainMenu, {
      {FVIRTKEY | FCONTROL, 'O', 57601},
      {FVIRTKEY | FCONTROL, 'S', 57603},
  });
  // The frame's title is the first field.
  AfxRegisterStringResource(kMainMenu, u"Quorvane\n\nQuorvane");
  for (const CommandString& entry : kCommandStrings) AfxRegisterStringResource(entry.id, entry.text);
  AfxRegisterDataResource(RT_HTML, kDefaultTemplate, qv_embedded_resources_main_Template130_html,
                          qv_embedded_resources_main_Template130_html_size);
  AfxRegisterImageResource(RT_ICON, kMainMenu, qv_embedded_resources_main_Quorvane128_png,
                           qv_embedded_resources_main_Quorvane128_png_size);
}
