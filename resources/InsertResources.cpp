// The resources of the insertion dialogs: the document type dialog (182).
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

DialogItemTemplate Push(UINT id, std::u16string text, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP | style, 0, x, y, cx, cy};
}

// 182: the resizable list of document type declarations.
DialogTemplate DoctypeDialog() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.cx = 265;
  t.cy = 132;
  t.caption = u"\"doctype\"の挿入";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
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

}  // namespace

void RegisterInsertResources() { AfxRegisterDialogResource(182, DoctypeDialog()); }
