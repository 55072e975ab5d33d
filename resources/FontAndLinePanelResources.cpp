// The resources of the 2-D Edit window, the font name, decorative line and multi-column panels, the caption bar's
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


// 181: the 2-D Edit tool window. Every property has a check box drawn as a push button; the
// controls beside it are enabled only while the box is checked.
DialogTemplate TwoDEdit() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.cx = 334;
  t.cy = 297;
  t.caption = u"2-D Edit";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  constexpr DWORD kBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
  constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  // Unit lists of lengths are sorted like the keyword lists; those of the borders and of the
  // font's row keep their keywords first, in the order they are added.
  constexpr DWORD kSorted = kDropList | CBS_SORT;
  constexpr DWORD kUnits = kDropList;
  constexpr DWORD kTrack = WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS | TBS_BOTH;
  constexpr DWORD kSwatch = WS_VISIBLE | SS_SUNKEN;
  constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
  auto& items = t.items;
  // A value row: check box, number, unit list and trackbar.
  auto value = [&items](UINT box, const char16_t* caption, short x, short y, short boxWidth, UINT edit, UINT units,
                        UINT track, short trackWidth, DWORD unitStyle) {
    items.push_back({box, u"Button", caption, kBox, 0, x, y, boxWidth, 12});
    const short at = static_cast<short>(x + boxWidth + 2);
    items.push_back({edit, u"Edit", u"", kEdit, 0, at, y, 34, 12});
    items.push_back({units, u"ComboBox", u"", unitStyle, 0, static_cast<short>(at + 36), y, 30, 120});
    items.push_back({track, TRACKBAR_CLASSW, u"", kTrack, 0, static_cast<short>(at + 68), y, trackWidth, 12});
  };
  // A keyword row: check box and its list.
  auto keyword = [&items](UINT box, const char16_t* caption, short x, short y, short boxWidth, UINT list,
                          short listWidth) {
    items.push_back({box, u"Button", caption, kBox, 0, x, y, boxWidth, 12});
    items.push_back({list, u"ComboBox", u"", kSorted, 0, static_cast<short>(x + boxWidth + 2), y, listWidth, 120});
  };
  items = {
      {0xFFFF, u"Static", u"Parent:", kStatic, 0, 3, 4, 24, 8},
      {1024, u"Static", u"", kStatic, 0, 28, 4, 90, 8},
      {1025, u"Static", u"", kStatic, 0, 120, 4, 120, 8},
      {1004, u"Button", u"更新", kPush, 0, 290, 2, 40, 13},
      {1091, u"Button", u"position:", kBox, 0, 2, 18, 40, 12},
      {1013, u"ComboBox", u"", kSorted, 0, 44, 18, 60, 60},
      {0xFFFF, u"Static", u"PosX", kStatic, 0, 4, 34, 18, 8},
      {1016, u"Edit", u"", kEdit, 0, 24, 32, 34, 12},
      {1066, u"ComboBox", u"", kSorted, 0, 60, 32, 30, 120},
      {1086, TRACKBAR_CLASSW, u"", kTrack, 0, 92, 32, 76, 12},
      {0xFFFF, u"Static", u"PosY", kStatic, 0, 4, 48, 18, 8},
      {1018, u"Edit", u"", kEdit, 0, 24, 46, 34, 12},
      {1012, u"ComboBox", u"", kSorted, 0, 60, 46, 30, 120},
      {1085, TRACKBAR_CLASSW, u"", kTrack, 0, 92, 46, 76, 12},
  };
  value(1065, u"W:", 2, 62, 20, 1019, 1063, 1028, 76, kSorted);
  value(1116, u"H:", 2, 77, 20, 1020, 1064, 1027, 76, kSorted);
  const UINT margins[4][4] = {{1061, 1021, 1014, 1029}, {1105, 1022, 1015, 1030}, {1106, 1023, 1017, 1031},
                              {1107, 1026, 1049, 1032}};
  const UINT paddings[4][4] = {{1108, 1033, 1050, 1034}, {1109, 1035, 1051, 1036}, {1110, 1037, 1052, 1038},
                               {1111, 1039, 1053, 1040}};
  const char16_t* sides[4] = {u"Lt:", u"Tp:", u"Rt:", u"Bm:"};
  for (int i = 0; i < 4; ++i) {
    value(margins[i][0], sides[i], 4, static_cast<short>(104 + 12 * i), 18, margins[i][1], margins[i][2],
          margins[i][3], 74, kSorted);
    value(paddings[i][0], sides[i], 4, static_cast<short>(166 + 13 * i), 18, paddings[i][1], paddings[i][2],
          paddings[i][3], 74, kSorted);
  }
  // A border side: width row, then its style box and list, its colour button, edit and swatch.
  const UINT borders[4][9] = {{1112, 1041, 1054, 1042, 1136, 1058, 1118, 1089, 1087},
                               {1113, 1043, 1055, 1044, 1138, 1060, 1137, 1093, 1092},
                               {1114, 1045, 1056, 1046, 1140, 1067, 1139, 1095, 1094},
                               {1115, 1047, 1057, 1048, 1143, 1096, 1141, 1142, 1117}};
  for (int i = 0; i < 4; ++i) {
    const UINT* b = borders[i];
    const short y = static_cast<short>(229 + 17 * i);
    items.push_back({b[0], u"Button", sides[i], kBox, 0, 4, y, 18, 12});
    items.push_back({b[1], u"Edit", u"", kEdit, 0, 24, y, 22, 12});
    items.push_back({b[2], u"ComboBox", u"", kUnits, 0, 48, y, 32, 120});
    items.push_back({b[3], TRACKBAR_CLASSW, u"", kTrack, 0, 82, y, 36, 12});
    items.push_back({b[4], u"Button", u"s", kBox, 0, 120, y, 10, 12});
    items.push_back({b[5], u"ComboBox", u"", kSorted, 0, 131, y, 38, 120});
    items.push_back({b[6], u"Button", u"c", kBox, 0, 171, y, 10, 12});
    items.push_back({b[7], u"Edit", u"", kEdit, 0, 182, y, 26, 12});
    items.push_back({b[8], u"Static", u"", kSwatch, 0, 209, y, 9, 12});
  }
  items.push_back({1119, u"Button", u"color:", kBox, 0, 174, 30, 32, 12});
  items.push_back({1090, u"Edit", u"", kEdit, 0, 208, 30, 70, 12});
  items.push_back({1088, u"Static", u"", kSwatch, 0, 280, 30, 14, 12});
  keyword(1121, u"face:", 174, 45, 32, 1071, 122);
  keyword(1120, u"style:", 174, 60, 32, 1062, 44);
  keyword(1123, u"weight:", 252, 60, 32, 1075, 44);
  value(1122, u"size:", 174, 88, 58, 1068, 1070, 1069, 25, kUnits);
  value(1124, u"letter spacing:", 174, 102, 58, 1072, 1074, 1073, 25, kUnits);
  value(1125, u"line height:", 174, 116, 58, 1076, 1078, 1077, 25, kUnits);
  value(1126, u"text indent:", 174, 130, 58, 1079, 1081, 1080, 25, kUnits);
  value(1127, u"word spacing:", 174, 144, 58, 1082, 1084, 1083, 25, kUnits);
  keyword(1128, u"text align:", 174, 158, 58, 1100, 66);
  keyword(1129, u"text align last:", 174, 172, 58, 1103, 66);
  keyword(1130, u"verticalAlign:", 174, 186, 58, 1097, 66);
  keyword(1131, u"clear:", 226, 214, 50, 1098, 52);
  keyword(1132, u"float:", 226, 229, 50, 1099, 52);
  keyword(1133, u"overflow:", 226, 244, 50, 1101, 52);
  keyword(1134, u"overflow-x:", 226, 259, 50, 1102, 52);
  keyword(1135, u"display:", 226, 274, 50, 1104, 52);
  // The group boxes last: below every control in the z-order, so that a click inside a box
  // reaches the control under the mouse.
  const DialogItemTemplate boxes[] = {
      {0xFFFF, u"Button", u"Margin", kGroup, 0, 0, 94, 170, 61},
      {0xFFFF, u"Button", u"Padding", kGroup, 0, 0, 155, 169, 65},
      {0xFFFF, u"Button", u"Border", kGroup, 0, 0, 219, 221, 78},
      {0xFFFF, u"Button", u"Font", kGroup, 0, 170, 20, 163, 58},
      {0xFFFF, u"Button", u"Letter", kGroup, 0, 170, 78, 163, 125},
      {0xFFFF, u"Button", u"Align", kGroup, 0, 222, 204, 111, 93},
  };
  for (const DialogItemTemplate& box : boxes) items.push_back(box);
  return t;
}

}  // namespace

void RegisterFontAndLinePanelResources() {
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
  AfxRegisterDialogResource(181, TwoDEdit());
  AfxRegisterImageResource(RT_BITMAP, 282, qv_embedded_resources_panels_Bitmap282_png,
                           qv_embedded_resources_panels_Bitmap282_png_size);
}
