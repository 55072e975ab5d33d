// The resources of the small dialogs of the style panels and the main frame: the image boxes
// (dialog 171 with the pages 206 and 207), the media insertion dialog (227), the
// character-set chooser (179) and the page preview (dialogs 213 and 280 with the page 214).
#include <string>

#include "platform/base/Utf.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// Marks items that are not looked up by id; the labels share it.
constexpr UINT kNoId = 0xFFFF;

// Takes a height, unlike the one-line labels, because the notice of dialog 179 wraps over several
// lines in its 34 units.
DialogItemTemplate Label(std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{kNoId, u"Static", std::move(text), WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}
// 120 is the height with the list open. The entries are not part of the template and have to be
// added at run time.
DialogItemTemplate DropList(UINT id, short x, short y, short cx) {
  return DialogItemTemplate{id, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0,
                            x, y, cx, 120};
}
// A style of 0 gives an ordinary push button; BS_DEFPUSHBUTTON marks the one that Enter presses.
DialogItemTemplate Push(UINT id, std::u16string text, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | style, 0, x, y, cx, cy};
}

// Positions and sizes are dialog units, which scale with the font set here, so another face or
// size would rescale the whole dialog.
DialogTemplate Modal(std::u16string caption, short cx, short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = std::move(caption);
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

// 179: the character-set chooser.
DialogTemplate CharsetSelector() {
  // The list view's window class has to be registered before this dialog is created, or the
  // creation fails. Its columns and rows are not in the template.
  DialogTemplate t = Modal(u"Charset Selector", 342, 242);
  t.items = {
      Label(u"ファイルまたはテキスト中にＨＴＭＬの文字セット設定(<META ... charset=.... >)が見つかりませんでした。"
            u"手動で設定してください。設定した文字セットは、文中に挿入されたり、ロード／セーブ時に使用されます。",
            7, 7, 270, 34),
      Push(1, u"OK", BS_DEFPUSHBUTTON, 285, 7, 50, 14),
      Push(2, u"キャンセル", 0, 285, 24, 50, 14),
      DialogItemTemplate{1018, WC_LISTVIEWW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_ALIGNLEFT, 0, 7, 44,
                         328, 191},
  };
  return t;
}

// 227: the media insertion dialog.
DialogTemplate MediaInsertion() {
  DialogTemplate t = Modal(u"音楽や映像を挿入", 242, 65);
  // The ids of the lists do not follow their places: 1012 is the type, 1013 the loop, 1018 the
  // volume, 1015 the height and 1017 the width. In dialog 179 the number 1018 is the list view.
  t.items = {
      Label(u"種類：", 7, 9, 40, 9),
      DropList(1012, 48, 7, 132),
      Push(1, u"OK", BS_DEFPUSHBUTTON, 186, 7, 50, 14),
      Label(u"ファイル名：", 7, 27, 40, 9),
      DialogItemTemplate{1016, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 48, 25, 116, 12},
      Push(1004, u"...", 0, 166, 25, 14, 12),
      Push(2, u"キャンセル", 0, 186, 24, 50, 14),
      Label(u"ループ：", 7, 47, 24, 9),
      DropList(1013, 31, 45, 28),
      Label(u"ボリューム：", 61, 47, 36, 9),
      DropList(1018, 97, 45, 28),
      Label(u"高さ：", 128, 47, 17, 9),
      DropList(1015, 145, 45, 26),
      Label(u"幅：", 173, 47, 11, 9),
      DropList(1017, 184, 45, 26),
      Label(u"ピクセル", 212, 47, 30, 9),
  };
  return t;
}

// 171: the image box, a bordered child the page fills.
DialogTemplate ImageBox() {
  DialogTemplate t;
  // Written out instead of using Modal because this is a WS_CHILD window without a caption, and
  // its font differs too.
  t.style = WS_CHILD | WS_BORDER | WS_SYSMENU | DS_SETFONT;
  t.cx = 151;
  t.cy = 122;
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  return t;
}

// The pages are arrays, not pointers, so that sizeof gives their length at registration.
const char kImageBoxPage[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 strict//EN\">"
    "<HTML style=\"OVERFLOW: scroll\"><HEAD><META charset=\"utf-8\"><STYLE>"
    ".medatu { font-weight: bolder; font-size: 15pt; color: blue; background-color: red }"
    " img:hover { border: 3px solid red }"
    "</STYLE></HEAD><BODY id=\"CImgBox\"></BODY></HTML>";

// Has the same body id as the page above, so that id does not tell the two apart. Without the 100%
// heights the body would be only as tall as its content.
const char kBackgroundBoxPage[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 strict//EN\">"
    "<HTML style=\"OVERFLOW: scroll\"><HEAD><META charset=\"utf-8\"><STYLE>"
    "* { margin: 0; padding: 0 } HTML, BODY { height: 100% }"
    "</STYLE></HEAD><BODY id=\"CImgBox\"></BODY></HTML>";

const char kPreviewPage[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
    "<HTML><HEAD><META charset=\"utf-8\"></HEAD>"
    "<BODY id=\"CFireFox\" style=\"background-color: white\"></BODY></HTML>";

// The size is a parameter because an array passed as a pointer loses its length. The callers pass
// sizeof minus 1, which leaves out the closing zero byte.
void RegisterPage(UINT id, const char* page, size_t size) {
  AfxRegisterDataResource(RT_HTML, id, reinterpret_cast<const BYTE*>(page), size);
}

}  // namespace

// Has to run before the dialogs and pages are loaded by number. The order of the calls does not
// matter, as each registers its own type and number.
void RegisterDialogResources() {
  AfxRegisterDialogResource(179, CharsetSelector());
  AfxRegisterDialogResource(227, MediaInsertion());
  AfxRegisterDialogResource(171, ImageBox());
  RegisterPage(206, kImageBoxPage, sizeof kImageBoxPage - 1);
  RegisterPage(207, kBackgroundBoxPage, sizeof kBackgroundBoxPage - 1);

  // 213: the page preview's own template; 280: the bordered child the preview panel makes
  // it from.
  DialogTemplate preview = Modal(u"ダイアログ", 320, 200);
  // Replaces the whole style that Modal set; the only difference is that DS_MODALFRAME is gone.
  preview.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  AfxRegisterDialogResource(213, preview);
  DialogTemplate child;
  child.style = WS_CHILD | WS_BORDER | DS_SETFONT;
  child.cx = 82;
  child.cy = 73;
  child.faceName = u"MS Shell Dlg";
  child.pointSize = 8;
  AfxRegisterDialogResource(280, child);
  RegisterPage(214, kPreviewPage, sizeof kPreviewPage - 1);
}
