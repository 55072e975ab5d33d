// The resources of the font name, decorative line and multi-column panels, the caption bar's
// move-selection and apply panels with their value dialog, and the element caption switches.
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_panels_Bitmap282_png);

namespace {

constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kDropDown = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;

DialogTemplate Panel(short cx, short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

// 219: the installed font families, each drawn in its own face.
DialogTemplate FontName() {
  DialogTemplate t = Panel(212, 31);
  t.items = {
      {0xFFFF, u"Static", u"フォント名：", kStatic, 0, 5, 2, 36, 8},
      {1012, u"ComboBox", u"", kDropList | CBS_OWNERDRAWFIXED, 0, 3, 12, 206, 147},
  };
  return t;
}

// 256: a decorative line: kind, width, position and colour.
DialogTemplate ColourLine() {
  DialogTemplate t = Panel(78, 41);
  t.items = {
      {0xFFFF, u"Static", u"装飾下線を引く：", kStatic, 0, 5, 2, 72, 9},
      {1012, u"ComboBox", u"", kDropList, 0, 2, 11, 40, 66},
      {1014, u"ComboBox", u"", kDropDown, 0, 42, 11, 25, 66},
      {0xFFFF, u"Static", u"Px", kStatic, 0, 67, 14, 9, 10},
      {1013, u"ComboBox", u"", kDropList, 0, 2, 27, 40, 66},
      {1004, u"Button", u"色", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 47, 27, 25, 13},
  };
  return t;
}

// 321: columns: count and fill, with the gap and rule sliders the panel embeds beside their
// captions.
DialogTemplate MultiColumn() {
  DialogTemplate t = Panel(180, 108);
  t.items = {
      {0xFFFF, u"Static", u"段組み：", kStatic, 0, 2, 1, 40, 8},
      {0xFFFF, u"Static", u"列数：", kStatic, 0, 12, 14, 24, 8},
      {1012, u"ComboBox", u"", kDropDown, 0, 37, 12, 40, 80},
      {0xFFFF, u"Static", u"文字の割振り：", kStatic, 0, 82, 15, 50, 8},
      {1013, u"ComboBox", u"", kDropDown, 0, 133, 13, 44, 40},
      {1156, u"Static", u"列間：", kStatic, 0, 2, 30, 28, 8},
      {1155, u"Static", u"境界線：", kStatic, 0, 2, 57, 28, 8},
  };
  return t;
}

// 274: where the design selection moves: a parent, a sibling or a child, by tag name.
DialogTemplate MoveSelection() {
  DialogTemplate t = Panel(100, 28);
  t.items = {
      {1130, u"Static", u"親：", kStatic, 0, 3, 2, 94, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 2, 12, 96, 100},
  };
  return t;
}

// 275 and 277: a style property or an attribute of the selected element, with its value.
DialogTemplate ApplyList(const char16_t* label, UINT list) {
  DialogTemplate t = Panel(200, 28);
  t.items = {
      {0xFFFF, u"Static", label, kStatic, 0, 3, 2, 80, 8},
      {list, u"ComboBox", u"", kDropList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, 2, 12, 196, 160},
  };
  return t;
}

// 276: the value of one style property or attribute, offering the values the page uses.
DialogTemplate ApplyValue() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 186;
  t.cy = 46;
  t.caption = u"スタイル値の変更";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  t.items = {
      {1133, u"Static", u"スタイル名：", kStatic, 0, 9, 2, 38, 8},
      {1131, u"Static", u"スタティック", kStatic, 0, 58, 2, 100, 10},
      {1134, u"Static", u"スタイル値：", kStatic, 0, 9, 16, 38, 10},
      {1012, u"ComboBox", u"", kDropDown | CBS_SORT | CBS_AUTOHSCROLL, 0, 57, 14, 118, 209},
      {1004, u"Button", u"色選択", kPush, 0, 26, 31, 35, 12},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 133, 29, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", kPush, 0, 81, 29, 50, 14},
  };
  return t;
}

// 272: which captions and frames the design view draws, and whether the sizing bar shows.
DialogTemplate CaptionDisplay() {
  DialogTemplate t = Panel(94, 68);
  constexpr DWORD kSwitch = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON;
  t.items = {
      {0xFFFF, u"Static", u"要素キャプションの設定：", kStatic, 0, 2, 2, 81, 10},
      {1006, u"Button", u"選択要素(赤)表示", kSwitch, 0, 5, 15, 87, 13},
      {1007, u"Button", u"親要素(青)表示", kSwitch, 0, 5, 27, 87, 13},
      {1008, u"Button", u"兄弟要素(緑)表示", kSwitch, 0, 5, 40, 87, 13},
      {1009, u"Button", u"サイズツールバー表示", kSwitch, 0, 5, 53, 87, 13},
  };
  return t;
}

// 282: the sizing bar, a bordered child of the design view; its buttons are made by the bar.
DialogTemplate SizingBar() {
  DialogTemplate t;
  t.style = WS_CHILD | WS_BORDER | WS_CLIPCHILDREN | DS_SETFONT;
  t.cx = 134;
  t.cy = 74;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

// 278: the preview panel: a sizable popup with the slot buttons along its top; only slot "1"
// is shown. The panel makes its preview window below them.
DialogTemplate Preview() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT;
  t.cx = 251;
  t.cy = 193;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  const short xs[] = {0, 22, 44, 65, 87, 109, 131};
  const char16_t* captions[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
  for (int i = 0; i < 7; ++i)
    t.items.push_back({static_cast<UINT>(1004 + i), u"Button", captions[i],
                       (i == 0 ? WS_VISIBLE : 0) | WS_TABSTOP | BS_PUSHBUTTON, 0, xs[i], 0, 21, 20});
  return t;
}

// 281: how the preview slot shows (full, tiled, off) and its zoom.
DialogTemplate PreviewSlot() {
  DialogTemplate t = Panel(97, 56);
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  t.items = {
      {1006, u"Button", u"全画面", kRadio | WS_GROUP, 0, 5, 2, 51, 11},
      {1007, u"Button", u"自動", kRadio, 0, 5, 13, 51, 11},
      {1008, u"Button", u"表示オフ", kRadio, 0, 5, 24, 52, 11},
      {1027, TRACKBAR_CLASSW, u"", WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS, 0, 1, 39, 96, 16},
      {1135, u"Static", u"", kStatic, 0, 69, 31, 24, 9},
  };
  return t;
}

}  // namespace

void RegisterStylePanel3Resources() {
  AfxRegisterDialogResource(219, FontName());
  AfxRegisterDialogResource(256, ColourLine());
  AfxRegisterDialogResource(321, MultiColumn());
  AfxRegisterDialogResource(274, MoveSelection());
  AfxRegisterDialogResource(275, ApplyList(u"スタイル変更：", 1012));
  AfxRegisterDialogResource(277, ApplyList(u"属性値変更：", 1132));
  AfxRegisterDialogResource(276, ApplyValue());
  AfxRegisterDialogResource(272, CaptionDisplay());
  AfxRegisterDialogResource(282, SizingBar());
  AfxRegisterDialogResource(278, Preview());
  AfxRegisterDialogResource(281, PreviewSlot());
  AfxRegisterImageResource(RT_BITMAP, 282, qv_embedded_resources_panels_Bitmap282_png,
                           qv_embedded_resources_panels_Bitmap282_png_size);
}
