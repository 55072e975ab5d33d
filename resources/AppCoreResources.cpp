// The application object's own resources: the version box, the hidden wait dialog, the
// processing window, the splash, and the message for a failed start.
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

constexpr UINT kIdOk = 1;
constexpr UINT kIdStatic = 0xFFFF;

DialogItemTemplate Label(UINT id, std::u16string text, short x, short y, short cx, short cy,
                         DWORD style = SS_LEFT | SS_NOPREFIX) {
  return DialogItemTemplate{id, u"Static", std::move(text), WS_VISIBLE | style, 0, x, y, cx, cy};
}

DialogItemTemplate Icon(short x, short y) {
  return DialogItemTemplate{kIdStatic, u"Static", u"", WS_VISIBLE | SS_ICON, 0, x, y, 20, 20};
}

DialogItemTemplate Push(UINT id, std::u16string text, short x, short y, short cx, short cy,
                        DWORD style = 0) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | style, 0,
                            x, y, cx, cy};
}

DialogTemplate Dialog(DWORD style, short cx, short cy, std::u16string caption) {
  DialogTemplate dialog;
  dialog.style = style | DS_SETFONT;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.caption = std::move(caption);
  dialog.faceName = u"MS UI Gothic";
  dialog.pointSize = 9;
  return dialog;
}

}  // namespace

void RegisterAppCoreResources() {
  // 100: the splash over the main window while the first page loads.
  DialogTemplate splash = Dialog(WS_POPUP | WS_BORDER | DS_MODALFRAME, 180, 52, u"");
  splash.items = {Icon(12, 14), Label(kIdStatic, u"Quorvane Version 4.0", 44, 12, 120, 10),
                  Label(1157, u"HTML・CSS エディタ", 44, 28, 120, 12)};
  AfxRegisterDialogResource(100, std::move(splash));

  // 137: the hidden dialog that waits for the design view's page.
  DialogTemplate wait = Dialog(WS_POPUP | WS_CAPTION, 120, 50, u"作業中");
  wait.items = {Label(kIdStatic, u"作業中", 10, 10, 100, 10),
                Push(1004, u"キャンセル", 35, 28, 50, 14)};
  AfxRegisterDialogResource(137, std::move(wait));

  // 324: the version box of the Help menu.
  DialogTemplate about =
      Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 235, 55, u"バージョン情報 Quorvane");
  about.items = {Icon(11, 17), Label(1160, u"Quorvane Version 4.0", 40, 10, 119, 8),
                 Label(1159, u"HTML・CSS エディタ", 40, 25, 119, 8),
                 Push(kIdOk, u"OK", 178, 7, 50, 14, BS_DEFPUSHBUTTON)};
  AfxRegisterDialogResource(324, std::move(about));

  // 325: shown while a round trip of full updates runs.
  DialogTemplate processing = Dialog(WS_POPUP | WS_BORDER, 180, 30, u"");
  processing.items = {
      Label(kIdStatic, u"処理中…　しばらくお待ちください。", 10, 10, 160, 10, SS_CENTER)};
  AfxRegisterDialogResource(325, std::move(processing));

  AfxRegisterStringResource(100, u"OLE を初期化できませんでした。Quorvane を起動できません。");
}
