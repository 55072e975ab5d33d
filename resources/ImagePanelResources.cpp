// The resources of the image panels: image insertion (dialog 159), image decoration line (257)
// and background image (260).
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// 159: the image insertion panel: heading, the page-images and clear-all buttons, the list of
// group labels with its remove and add buttons; the image box fills the rest at run time.
DialogTemplate ImageInsertion() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_THICKFRAME | WS_SYSMENU | DS_SETFONT;
  t.cx = 229;
  t.cy = 200;
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 8;
  t.items = {
      {0xFFFF, u"Static", u"画像の挿入：", WS_VISIBLE | SS_LEFT, 0, 3, 2, 41, 9},
      {1059, u"Button", u"既存の画像を拾う", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 51, 2, 65, 13},
      {1004, u"Button", u"全消去", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 191, 2, 34, 14},
      {1012, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 0, 10, 18, 173, 125},
      {1031, u"Button", u"消去", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 184, 18, 19, 14},
      {1032, u"Button", u"追加...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 205, 18, 22, 14},
  };
  return t;
}

DialogTemplate SmallPanel(short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = 100;
  t.cy = cy;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

// 257: the image decoration line: heading, image button, the line position list and the
// frame the preview box covers.
DialogTemplate ImageLine() {
  DialogTemplate t = SmallPanel(44);
  t.items = {
      {0xFFFF, u"Static", u"デコライン：", WS_VISIBLE | SS_LEFT, 0, 2, 3, 38, 8},
      {1124, u"Button", u"画像", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 40, 1, 26, 12},
      {1012, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 68, 1, 30, 60},
      {1125, u"Static", u"", WS_VISIBLE | SS_BLACKFRAME, 0, 2, 15, 96, 27},
  };
  return t;
}

// 260: the background image: heading, image button, the repeat and position lists and the
// preview's frame.
DialogTemplate BackgroundImage() {
  DialogTemplate t = SmallPanel(59);
  t.items = {
      {0xFFFF, u"Static", u"背景画像：", WS_VISIBLE | SS_LEFT, 0, 2, 3, 38, 8},
      {1124, u"Button", u"画像", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 40, 1, 26, 12},
      {1013, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 2, 15, 47, 80},
      {1012, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 51, 15, 47, 80},
      {1125, u"Static", u"", WS_VISIBLE | SS_BLACKFRAME, 0, 2, 30, 96, 27},
  };
  return t;
}

}  // namespace

void RegisterImagePanelResources() {
  AfxRegisterDialogResource(159, ImageInsertion());
  AfxRegisterDialogResource(257, ImageLine());
  AfxRegisterDialogResource(260, BackgroundImage());
}
