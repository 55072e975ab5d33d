// The template snippets tool window (template 191): a prompt, the five buttons at the right,
// the captured piece above and the list of pieces below, both multi-line edits.
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// The buttons form one column at x 142, 40 units wide and 14 high, so only y varies. The calls
// below step y by 18, which leaves 4 units between neighbours.
DialogItemTemplate Button(UINT id, std::u16string text, short y) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP, 0, 142, y, 40, 14};
}

// ES_WANTRETURN makes Enter start a new line in the edit rather than press the dialog's default
// button. The column runs from x 4 to 138, 4 units short of the buttons.
DialogItemTemplate TextArea(UINT id, short y, short cy) {
  return DialogItemTemplate{id,
                            u"Edit",
                            u"",
                            WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                ES_WANTRETURN,
                            0,
                            4,
                            y,
                            134,
                            cy};
}

}  // namespace

void RegisterTemplateSnippetResources() {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  dialog.exStyle = WS_EX_TOOLWINDOW;
  dialog.cx = 186;
  dialog.cy = 226;
  dialog.caption = u"テンプレート吸引・挿入";
  dialog.faceName = u"MS Shell Dlg";
  dialog.pointSize = 8;
  // The edits stack without overlap: 1017 covers y 16 to 112 and 1016 y 116 to 222, inside the
  // height of 226.
  dialog.items = {
      DialogItemTemplate{static_cast<UINT>(-1), u"Static", u"本文カーソル位置に対し吸引、挿入します。", WS_VISIBLE, 0, 4, 4,
                         134, 9},
      Button(1004, u"吸引", 16),
      Button(1005, u"↓", 34),
      Button(1006, u"↑", 52),
      Button(1059, u"挿入", 70),
      Button(1060, u"閉じる", 88),
      TextArea(1017, 16, 96),
      TextArea(1016, 116, 106),
  };
  AfxRegisterDialogResource(191, dialog);
}
