// The table bar (dialog 238) with its picture strip (bitmap 241) and its assist panels: cut
// (245), paste (248), enlarge (249), cell style (250), spacing down (251) and up (252).
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_panels_Bitmap241_png);

namespace {

constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
// Radio buttons the panel checks itself: markers of what the bar will apply.
constexpr DWORD kMarker = WS_VISIBLE | BS_RADIOBUTTON;
constexpr DWORD kOwnerButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kNumber = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kDropDown = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
constexpr DWORD kSunken = WS_VISIBLE | SS_LEFT | SS_SUNKEN;
constexpr DWORD kDrawn = WS_VISIBLE | SS_OWNERDRAW | SS_SUNKEN;

constexpr char16_t kShell[] = u"MS Shell Dlg";

DialogTemplate Panel(short cx, short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.faceName = kShell;
  t.pointSize = 8;
  return t;
}

// 238: the bar itself, a tool window with a close box; the buttons are made at run time.
DialogTemplate Bar() {
  DialogTemplate t = Panel(356, 22);
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.caption = u"表の編集ウィンドウ";
  return t;
}

// 245: how a cut shifts the remaining cells.
DialogTemplate Cut() {
  DialogTemplate t = Panel(72, 38);
  t.items = {
      {0xFFFF, u"Static", u"セルの切り取り：", kStatic, 0, 3, 2, 66, 9},
      {1007, u"Button", u"左にシフト", kRadio | WS_GROUP, 0, 10, 13, 58, 10},
      {1006, u"Button", u"上にシフト", kRadio, 0, 10, 24, 58, 10},
  };
  return t;
}

// 248: what a paste takes over.
DialogTemplate Paste() {
  DialogTemplate t = Panel(66, 49);
  t.items = {
      {0xFFFF, u"Static", u"ペースト：", kStatic, 0, 3, 2, 60, 9},
      {1006, u"Button", u"全て", kRadio | WS_GROUP, 0, 10, 13, 52, 10},
      {1008, u"Button", u"内容", kRadio, 0, 10, 24, 52, 10},
      {1007, u"Button", u"スタイル", kRadio, 0, 10, 35, 52, 10},
  };
  return t;
}

// 249: the rows and columns an enlargement adds.
DialogTemplate Enlarge() {
  DialogTemplate t = Panel(108, 38);
  t.items = {
      {0xFFFF, u"Static", u"表の拡張：", kStatic, 0, 3, 2, 60, 9},
      {1016, u"Edit", u"", kNumber, 0, 5, 13, 36, 12},
      {1102, UPDOWN_CLASSW, u"", kSpin, 0, 41, 13, 10, 12},
      {0xFFFF, u"Static", u"Ｘ", kStatic, 0, 52, 15, 8, 9},
      {1017, u"Edit", u"", kNumber, 0, 61, 13, 36, 12},
      {1118, UPDOWN_CLASSW, u"", kSpin, 0, 97, 13, 10, 12},
      {0xFFFF, u"Static", u"行", kStatic, 0, 20, 27, 10, 9},
      {0xFFFF, u"Static", u"列", kStatic, 0, 76, 27, 10, 9},
  };
  return t;
}

// 251 and 252: the step of the cell spacing.
DialogTemplate Spacing(int heading, const char16_t* headingText, const char16_t* label, int edit, int spin) {
  DialogTemplate t = Panel(90, 30);
  t.items = {
      {static_cast<UINT>(heading), u"Static", headingText, kStatic, 0, 3, 0, 80, 8},
      {0xFFFF, u"Static", label, kStatic, 0, 1, 14, 31, 11},
      {static_cast<UINT>(edit), u"Edit", u"", kNumber, 0, 33, 10, 30, 14},
      {static_cast<UINT>(spin), UPDOWN_CLASSW, u"", kSpin, 0, 64, 10, 11, 14},
      {0xFFFF, u"Static", u"Pt.", kStatic, 0, 77, 13, 12, 11},
  };
  return t;
}

// 250: the cell style: text on the left, border lines and the preview on the right. The six
// markers lie over the preview beside the lines they stand for.
DialogTemplate CellStyle() {
  DialogTemplate t = Panel(236, 145);
  t.items = {
      {0xFFFF, u"Static", u"書式：", kStatic, 0, 8, 14, 24, 9},
      {1004, u"Button", u"色", kOwnerButton, 0, 34, 12, 34, 13},
      {1007, u"Button", u"", kMarker, 0, 72, 13, 10, 10},
      {0xFFFF, u"Static", u"サイズ", kStatic, 0, 8, 32, 24, 9},
      {1012, u"ComboBox", u"", kDropDown, 0, 34, 30, 40, 120},
      {0xFFFF, u"Static", u"Pt.", kStatic, 0, 77, 32, 14, 9},
      {1059, u"Button", u"名前", kPush, 0, 8, 47, 26, 13},
      {1060, u"Button", u"空", kPush, 0, 36, 47, 16, 13},
      {1121, u"Static", u"", kSunken, 0, 54, 47, 58, 13},
      {0xFFFF, u"Static", u"配置水平", kStatic, 0, 8, 68, 34, 9},
      {1016, u"ComboBox", u"", kDropList, 0, 44, 66, 52, 80},
      {0xFFFF, u"Static", u"垂直", kStatic, 0, 8, 86, 34, 9},
      {1017, u"ComboBox", u"", kDropList, 0, 44, 84, 52, 80},
      {0xFFFF, u"Static", u"境界線：", kStatic, 0, 120, 4, 30, 9},
      {1014, u"ComboBox", u"", kDropList, 0, 152, 2, 60, 100},
      {0xFFFF, u"Static", u"太さ：", kStatic, 0, 120, 19, 30, 9},
      {1015, u"ComboBox", u"", kDropDown, 0, 152, 17, 30, 120},
      {0xFFFF, u"Static", u"Px.", kStatic, 0, 185, 19, 14, 9},
      {1120, u"Static", u"", kDrawn, 0, 120, 32, 112, 10},
      {1005, u"Button", u"線色", kOwnerButton, 0, 120, 45, 44, 13},
      {1006, u"Button", u"背景色", kOwnerButton, 0, 168, 45, 48, 13},
      {1009, u"Button", u"", kMarker, 0, 220, 46, 10, 10},
      {1119, u"Static", u"", kDrawn | SS_NOTIFY, 0, 120, 61, 112, 80},
      // Over the preview's margin, beside their lines: the edges at a third of their length,
      // the lines between the cells at their ends.
      {1010, u"Button", u"", kMarker, WS_EX_TRANSPARENT, 121, 75, 9, 9},
      {1011, u"Button", u"", kMarker, WS_EX_TRANSPARENT, 150, 62, 9, 9},
      {1018, u"Button", u"", kMarker, WS_EX_TRANSPARENT, 222, 75, 9, 9},
      {1013, u"Button", u"", kMarker, WS_EX_TRANSPARENT, 150, 131, 9, 9},
      {1019, u"Button", u"", kMarker, WS_EX_TRANSPARENT, 121, 96, 9, 9},
      {1020, u"Button", u"", kMarker, WS_EX_TRANSPARENT, 171, 62, 9, 9},
      // Last, below the controls it frames, so that it never takes their clicks.
      {0xFFFF, u"Button", u"文字", kGroup, 0, 3, 2, 112, 106},
  };
  return t;
}

}  // namespace

void RegisterTableBarResources() {
  AfxRegisterImageResource(RT_BITMAP, 241, qv_embedded_resources_panels_Bitmap241_png,
                           qv_embedded_resources_panels_Bitmap241_png_size);
  AfxRegisterDialogResource(238, Bar());
  AfxRegisterDialogResource(245, Cut());
  AfxRegisterDialogResource(248, Paste());
  AfxRegisterDialogResource(249, Enlarge());
  AfxRegisterDialogResource(250, CellStyle());
  AfxRegisterDialogResource(251, Spacing(1113, u"境界線間隔ダウン：", u"ダウン幅：", 1105, 1104));
  AfxRegisterDialogResource(252, Spacing(1112, u"境界線間隔アップ：", u"アップ幅：", 1016, 1102));
}
