/*
 * Builds the welcome and offer dialogs as templates in code, registers them and the banner image
 * under their resource ids, and composes the offer's description. The templates share a base from
 * Modal and take most of their controls from Label and Push. The description is not part of its
 * template: that field starts empty, and OfferDlgProc fills it from OrbelleOfferText when the
 * dialog opens.
 */
#include "launcher/SentoloResources.h"

#include <cstddef>
#include <string>

#include "launcher/PartnerConfig.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"

// The banner's PNG bytes, embedded at build time (qv_embed).
extern "C" const unsigned char qv_embedded_launcher_res_Bitmap131_png[];
// C linkage keeps the names unmangled, so they match the symbols of the embedded data.
extern "C" const std::size_t qv_embedded_launcher_res_Bitmap131_png_size;

namespace {

// Shared by several labels, so it cannot be used to find a particular one.
constexpr UINT kNoId = 0xFFFF;

DialogItemTemplate Label(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Static", std::move(text), WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}
DialogItemTemplate Push(UINT id, std::u16string text, DWORD kind, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | kind, 0, x, y, cx, cy};
}

// The caller still has to add the items and any extended style. DS_SETFONT belongs with the face
// name and size set here: it is what makes a dialog template's font count.
DialogTemplate Modal(std::u16string caption, DWORD style, short cx, short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | style;
  t.cx = cx;
  t.cy = cy;
  t.caption = std::move(caption);
  t.faceName = u"メイリオ";
  t.pointSize = 10;
  return t;
}

// 130: the welcome, with the banner down its left side.
DialogTemplate Welcome() {
  DialogTemplate t = Modal(u"Quorvane Installer", DS_SETFOREGROUND, 292, 143);
  // The buttons end at 122 + 14 = 136, which leaves 7 below them in the height of 143; Cancel ends
  // at 235 + 50 = 285, also 7 short of the width of 292.
  t.items = {
      DialogItemTemplate{IDC_WELCOME_BANNER, u"Static", u"", WS_VISIBLE | SS_BITMAP | SS_REALSIZEIMAGE, 0, 0, 0, 85,
                         143},
      Label(IDC_WELCOME_TITLE, u"Quorvane Installerへようこそ", 94, 7, 177, 18),
      Label(kNoId, u"Quorvane Installerは、HTML編集ソフト「Quorvane」のインストールを開始します。", 99, 47, 177, 21),
      Label(kNoId, u"オプションとして　ネット検索プログラム \r\n'Orbelle アプリ'\r\nをインストールします。", 112, 79,
            150, 27),
      // The buttons keep the dialog's usual margin above its bottom edge, which the banner's
      // height fixes.
      Push(IDOK, u"OK", BS_DEFPUSHBUTTON, 178, 122, 50, 14),
      Push(IDCANCEL, u"キャンセル", BS_PUSHBUTTON, 235, 122, 50, 14),
  };
  return t;
}

// 129: the add-on offer, kept above other windows.
DialogTemplate Offer() {
  DialogTemplate t = Modal(u"Orbelle プラグイン のインストール (オプション)", WS_VISIBLE, 246, 182);
  t.exStyle = WS_EX_TOPMOST;
  // The field ends at 7 + 123 = 130 and the buttons start at 134. Yes ends at 134 + 15 = 149, just
  // above No at 150, so making one taller means moving the other.
  t.items = {
      DialogItemTemplate{IDC_OFFER_TEXT, u"Edit", u"",
                         WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY,
                         0, 7, 7, 232, 123},
      Label(kNoId, u"Orbelle プラグイン をインストールしますか？", 15, 137, 140, 8),
      Push(IDOK, u"はい", BS_DEFPUSHBUTTON, 189, 134, 50, 15),
      Push(IDCANCEL, u"いいえ", BS_PUSHBUTTON, 189, 150, 50, 12),
      Push(IDC_SHOW_SERVICE, u"サービスの詳細を表示", BS_PUSHBUTTON, 15, 154, 73, 13),
      Push(IDC_SHOW_TERMS, u"利用規約を表示", BS_PUSHBUTTON, 93, 154, 73, 13),
  };
  return t;
}

}  // namespace

void RegisterSentoloResources() {
  AfxRegisterDialogResource(IDD_ORBELLE_OFFER, Offer());
  AfxRegisterDialogResource(IDD_WELCOME, Welcome());
  AfxRegisterImageResource(RT_BITMAP, IDB_WELCOME_BANNER, qv_embedded_launcher_res_Bitmap131_png,
                           qv_embedded_launcher_res_Bitmap131_png_size);
}

// The two addresses are the constants the dialog's buttons open, so the text and the buttons stay
// in step.
std::u16string OrbelleOfferText() {
  const std::u16string lines[] = {
      u"Orbelle アプリは、毎日のインターネット利用をカンタン、便利にしてくれる機能を提供する無料サービスです。",
      u"検索の切替や人気サイトへのリンク、お住まいの地域の天気予報情報など、目的の情報やウェブサイトに素早く"
      u"アクセスすることが出来ます。",
      u"今回ご案内する Orbelle アプリは、ブラウザで表示しているウェブサイトに関連した情報や機能を追加したり、"
      u"検索サイトで検索した際に、ブラウザの下部に表示される検索アシストバー( 同時検索タブ )により、一回の入力で、"
      u"ジャンル別の比較が簡単にできるようになります。",
      u"Orbelle アプリをインストールして、これらの機能を体験してください。",
      u"インストールもアップデートも無料であり、ユーザー登録などの手続きも必要ありません。",
      u"Orbelle アプリを利用したサービスの詳細は、以下のリンクを参照してください。",
      kOrbelleServiceUrl,
      u"また、インストールする前には、必ず、以下の利用規約を参照してください。",
      kOrbelleTermsUrl,
  };
  std::u16string text;
  // The break goes before each line but the first, which is recognized by the text still being
  // empty; this relies on the first line not being empty. A multiline edit control needs CR LF to
  // break a line.
  for (const std::u16string& line : lines) text += (text.empty() ? u"" : u"\r\n") + line;
  return text;
}
