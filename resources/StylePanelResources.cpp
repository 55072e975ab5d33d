// The resources of the style panels of the main tool bars: the colour panel and its palette,
// the border-kind, clear and clearing choices, the step amounts, the border slider, the border
// and corner panels and the box model, with the pictures they draw.
#include <utility>

#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

// Builds popup dialog templates in memory and registers them, with four embedded PNG pictures,
// under fixed resource numbers. Panel() supplies the frame and font, the builders fill in the item
// lists, and the function at the end ties the results to their numbers. The builders share no
// changing state, so their order is free, but registration has to come before a panel is created
// by number. The templates hold no behaviour: code that opens a panel finds its controls by the
// ids given here.
QV_EMBEDDED(resources_panels_Bitmap215_png);
QV_EMBEDDED(resources_panels_Bitmap223_png);
QV_EMBEDDED(resources_panels_Bitmap224_png);
QV_EMBEDDED(resources_panels_Image306_png);

namespace {

constexpr DWORD kVisible = WS_VISIBLE;
constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// ES_AUTOHSCROLL lets typed text run past the visible width; without it the edit stops taking
// characters once the field is full.
constexpr DWORD kNumberEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// UDS_AUTOBUDDY binds the arrows to the control just before them in z-order, so each edit has to
// be listed directly ahead of its up-down. UDS_SETBUDDYINT then writes the position into that
// edit, and UDS_NOTHOUSANDS keeps 1000 from becoming "1,000". A template cannot hold the range;
// that is set once the control exists.
constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

DialogTemplate Panel(short cx, short cy, DWORD extra = 0) {
  DialogTemplate t;
  // DS_SETFONT makes the face name and point size below take effect. Positions and sizes are
  // dialog units derived from that font, so changing it rescales the whole panel.
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT | extra;
  t.cx = cx;
  t.cy = cy;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

// 211: the border kind of one side or of all sides.
DialogTemplate BorderKind() {
  DialogTemplate t = Panel(84, 22);
  // The combo box height includes its open list: 9 + 65 = 74 reaches well below the 22-unit panel,
  // but closed it takes a single line.
  t.items = {
      {1098, u"Static", u"左境界線の種類:", kStatic, 0, 2, 0, 66, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 0, 9, 85, 65},
  };
  return t;
}

// 212: the colour panel.
DialogTemplate ColourPanel() {
  DialogTemplate t = Panel(110, 70);
  // The three unlabelled buttons pair with the captions by position: 1005, 1006 and 1007 at y 15,
  // 29 and 43, each one unit above its caption's y. Move both together.
  t.items = {
      {1099, u"Static", u"境界線の色:", kStatic, 0, 3, 2, 43, 8},
      {1103, u"Static", u"#000", kStatic | WS_BORDER, 0, 47, 1, 61, 10},
      {1100, u"Static", u"現在使われている色:", kStatic, 0, 8, 16, 69, 8},
      {1005, u"Button", u"", kPush, 0, 92, 15, 12, 12},
      {1101, u"Static", u"名前付きの色:", kStatic, 0, 7, 30, 52, 8},
      {1006, u"Button", u"", kPush, 0, 92, 29, 12, 12},
      {1102, u"Static", u"インターネットセーフカラー:", kStatic, 0, 7, 44, 81, 8},
      {1007, u"Button", u"", kPush, 0, 92, 43, 12, 12},
      {1004, u"Button", u"色の作成...", kPush, 0, 3, 58, 82, 12},
  };
  return t;
}

// 216: the palette of the colour panel's lists.
DialogTemplate Palette() {
  DialogTemplate t = Panel(186, 90);
  // One owner-drawn button covers the whole colour area, so the parent paints the colours and has
  // to work out from the mouse position which one was hit.
  t.items = {
      {1100, u"Button", u"", kVisible | BS_OWNERDRAW, 0, 1, 1, 164, 87},
      {1101, u"ScrollBar", u"", kVisible | SBS_VERT, 0, 166, 0, 13, 89},
  };
  return t;
}

// 217 and 218: the step-up and step-down amounts.
DialogTemplate StepAmount(int heading, const char16_t* headingText, const char16_t* label, int edit, int spin) {
  DialogTemplate t = Panel(90, 30, WS_SYSMENU);
  // The casts are needed because brace initialisation rejects narrowing a variable int to UINT.
  t.items = {
      {static_cast<UINT>(heading), u"Static", headingText, kStatic, 0, 3, 0, 72, 8},
      {0xFFFF, u"Static", label, kStatic, 0, 1, 14, 31, 11},
      {static_cast<UINT>(edit), u"Edit", u"", kNumberEdit, 0, 33, 10, 30, 16},
      {static_cast<UINT>(spin), UPDOWN_CLASSW, u"", kSpin | UDS_HOTTRACK, 0, 64, 8, 11, 21},
      {0xFFFF, u"Static", u"Pt.", kStatic, 0, 77, 17, 12, 11},
  };
  return t;
}

// 220: the font weight step.
DialogTemplate FontWeight() {
  DialogTemplate t = Panel(135, 34, WS_SYSMENU);
  // The 100 to 900 in the heading is only text. A different range has to be changed in the code
  // that drives the arrows too.
  t.items = {
      {0xFFFF, u"Static", u"文字の太さ(100[細い]～900[太い])：", kStatic, 0, 5, 2, 117, 11},
      {0xFFFF, u"Static", u"上げ(下げ)幅：", kStatic, 0, 28, 18, 47, 11},
      {1016, u"Edit", u"", kNumberEdit, 0, 75, 16, 45, 14},
      {1102, UPDOWN_CLASSW, u"", kSpin, 0, 122, 16, 11, 16},
  };
  return t;
}

// 221: the indent step.
DialogTemplate Indent() {
  DialogTemplate t = Panel(127, 39, WS_SYSMENU);
  // Ids need to be unique only within one dialog, so 1016 and 1102 can serve here as in the font
  // weight panel.
  t.items = {
      {1106, u"Static", u"インデントを上げる(下げる）：", kStatic, 0, 3, 2, 124, 11},
      {1107, u"Static", u"上げ(下げ)幅：", kStatic, 0, 4, 16, 48, 11},
      {1016, u"Edit", u"", kNumberEdit, 0, 56, 15, 37, 16},
      {1102, UPDOWN_CLASSW, u"", kSpin, 0, 99, 15, 11, 16},
      {0xFFFF, u"Static", u"Pt.", kStatic, 0, 115, 24, 12, 8},
  };
  return t;
}

// 222: the margin and padding steps with their sides.
DialogTemplate Margins() {
  DialogTemplate t = Panel(110, 82, WS_SYSMENU);
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  // The four check boxes surround the owner-drawn box: 1096 above, 1094 left, 1095 right and 1097
  // below. They toggle independently, so sides can be combined.
  t.items = {
      {1108, u"Static", u"境界線外の余白を広げる：", kStatic, 0, 3, 2, 104, 11},
      {1096, u"Button", u"", kCheck, 0, 47, 14, 10, 10},
      {1094, u"Button", u"", kCheck, 0, 21, 30, 10, 12},
      {1111, u"Static", u"", kVisible | SS_OWNERDRAW, 0, 35, 25, 34, 21},
      {1095, u"Button", u"", kCheck, 0, 72, 29, 11, 12},
      {1097, u"Button", u"", kCheck, 0, 47, 48, 10, 10},
      {1109, u"Static", u"拡幅の幅：", kStatic, 0, 5, 63, 37, 10},
      {1016, u"Edit", u"", kNumberEdit, 0, 52, 63, 53, 14},
      {1102, UPDOWN_CLASSW, u"", kSpin, 0, 97, 54, 11, 16},
  };
  return t;
}

// 255: whether other objects may stand beside the element.
DialogTemplate SetClear() {
  DialogTemplate t = Panel(65, 65);
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  // WS_GROUP on the first button makes the four exclude each other. Ids do not follow the rows:
  // the top row is 1008, then 1006, 1007 and 1009, so a row number cannot be computed from an id.
  t.items = {
      {0xFFFF, u"Static", u"他のオブジェクトの", kStatic, 0, 0, 0, 55, 8},
      {0xFFFF, u"Static", u"並列配置：", kStatic, 0, 25, 8, 37, 10},
      {1008, u"Button", u"両側許可", kRadio | WS_GROUP, 0, 12, 22, 42, 9},
      {1006, u"Button", u"右側許可", kRadio, 0, 12, 33, 42, 9},
      {1007, u"Button", u"左側許可", kRadio, 0, 12, 44, 42, 9},
      {1009, u"Button", u"許可しない", kRadio, 0, 12, 55, 48, 9},
  };
  return t;
}

// 259 and 286: clearing all styles or classes at once, or choosing them in a dialog.
DialogTemplate Clearing(const char16_t* heading, UINT all, UINT part, const char16_t* partText) {
  DialogTemplate t = Panel(67, 33, WS_SYSMENU);
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  // The template checks neither button, so the panel opens with no choice made unless its code
  // sets one.
  t.items = {
      {0xFFFF, u"Static", heading, kStatic, 0, 3, 2, 62, 8},
      {all, u"Button", u"全て消去", kRadio | WS_GROUP, 0, 5, 11, 49, 10},
      {part, u"Button", partText, kRadio, 0, 5, 21, 61, 10},
  };
  return t;
}

// 284: the border slider: colour, kind and width of one border.
DialogTemplate BorderSlider() {
  DialogTemplate t = Panel(146, 51);
  t.items = {
      {1136, u"Static", u"", kStatic, 0, 0, 0, 85, 8},
      {1004, u"Button", u"", kVisible | WS_TABSTOP | BS_OWNERDRAW, 0, 5, 12, 23, 12},
      {1012, u"ComboBox", u"", kDropList, 0, 33, 9, 75, 70},
      {1016, u"Edit", u"", kNumberEdit, 0, 113, 25, 30, 12},
      {1102, UPDOWN_CLASSW, u"", kSpin, 0, 112, 11, 11, 11},
      {1027, TRACKBAR_CLASSW, u"", kVisible | WS_TABSTOP | TBS_NOTICKS | TBS_BOTH, 0, 0, 31, 114, 19},
      {1013, u"ComboBox", u"", kDropList, 0, 114, 38, 30, 57},
  };
  return t;
}

// 294: the box with buttons on its sides and corners, for the whole border and the outline.
DialogTemplate Borders() {
  DialogTemplate t = Panel(111, 94);
  // Assigning the list replaces whatever it held, so the buttons have to be appended afterwards.
  t.items = {
      {0xFFFF, u"Static", u"境界線とアウトライン：", kStatic, 0, 1, 1, 48, 20},
      {0xFFFF, u"Static", u"（境界線全体）", kStatic, 0, 62, 14, 48, 11},
      {0xFFFF, u"Static", u"（境界線）", kStatic, 0, 34, 43, 32, 11},
      {0xFFFF, u"Static", u"アウトラインはこちら：", kStatic, 0, 4, 80, 62, 11},
  };
  struct Place {
    UINT id;
    short x, y;
  };
  // Eight buttons ring the caption at the centre, in columns near x 5, 39 and 73 and rows near y
  // 25, 43 and 60. The other three stand apart: 1004 and 1013 at the top, and 1014 beside the
  // outline caption.
  constexpr Place kButtons[] = {{1004, 69, 1},  {1013, 91, 1},  {1011, 5, 25}, {1005, 39, 24},
                                {1006, 73, 25}, {1008, 73, 43}, {1007, 73, 60}, {1009, 39, 60},
                                {1010, 5, 60},  {1012, 5, 43},  {1014, 74, 77}};
  for (const Place& p : kButtons) t.items.push_back({p.id, u"Button", u"", kPush, 0, p.x, p.y, 14, 13});
  return t;
}

// 295: the corner radius panel; its two sliders are made by the panel.
DialogTemplate Radius() {
  DialogTemplate t = Panel(157, 70);
  // The caption ends at y 2 + 8 = 10, leaving 60 of the 70 units for the sliders.
  t.items = {{1147, u"Static", u"境界線の角の半径", kStatic, 0, 4, 2, 62, 8}};
  return t;
}

// 307: the box model diagram with its ten buttons.
DialogTemplate BoxModel() {
  DialogTemplate t = Panel(182, 113);
  t.items = {{0xFFFF, u"Static", u"ボックスモデル：", kStatic, 0, 2, 1, 80, 8}};
  struct Place {
    UINT id;
    short x, y;
  };
  // Three buttons each lie above and to the right, two each below and to the left. Ids run inward
  // above (1004 at y 7 to 1006 at y 39) and on the right, but outward below (1014 at y 74, 1015 at
  // y 92) and on the left, so depth cannot be read from id order alone.
  constexpr Place kButtons[] = {{1012, 10, 58}, {1004, 93, 7},  {1007, 152, 58}, {1015, 94, 92}, {1011, 30, 58},
                                {1005, 93, 24}, {1008, 131, 58}, {1014, 94, 74}, {1006, 93, 39}, {1009, 111, 58}};
  for (const Place& p : kButtons) t.items.push_back({p.id, u"Button", u"", kPush, 0, p.x, p.y, 14, 13});
  return t;
}

}  // namespace

void RegisterStylePanelResources() {
  AfxRegisterDialogResource(211, BorderKind());
  AfxRegisterDialogResource(212, ColourPanel());
  AfxRegisterDialogResource(216, Palette());
  AfxRegisterDialogResource(217, StepAmount(1112, u"フォントサイズアップ：", u"アップ幅：", 1016, 1102));
  // Unlike 217, this panel uses 1105 for the edit and 1104 for the arrows, so code serving both
  // has to pick the ids by panel.
  AfxRegisterDialogResource(218, StepAmount(1113, u"境界線間隔ダウン：", u"ダウン幅：", 1105, 1104));
  AfxRegisterDialogResource(220, FontWeight());
  AfxRegisterDialogResource(221, Indent());
  AfxRegisterDialogResource(222, Margins());
  AfxRegisterDialogResource(255, SetClear());
  // The two clearing panels share a layout but not their button ids, so a handler can tell 1123
  // from 1138 without knowing the panel.
  AfxRegisterDialogResource(259, Clearing(u"スタイルクリア：", 1123, 1124, u"スタイル指定"));
  AfxRegisterDialogResource(286, Clearing(u"クラスクリア：", 1138, 1139, u"クラス指定"));
  AfxRegisterDialogResource(284, BorderSlider());
  AfxRegisterDialogResource(294, Borders());
  AfxRegisterDialogResource(295, Radius());
  AfxRegisterDialogResource(307, BoxModel());
  AfxRegisterImageResource(RT_BITMAP, 215, qv_embedded_resources_panels_Bitmap215_png,
                           qv_embedded_resources_panels_Bitmap215_png_size);
  AfxRegisterImageResource(RT_BITMAP, 223, qv_embedded_resources_panels_Bitmap223_png,
                           qv_embedded_resources_panels_Bitmap223_png_size);
  AfxRegisterImageResource(RT_BITMAP, 224, qv_embedded_resources_panels_Bitmap224_png,
                           qv_embedded_resources_panels_Bitmap224_png_size);
  // Picture 306 is registered under kImageResourceType, not RT_BITMAP like the three above, and a
  // resource is identified by type and number together.
  AfxRegisterDataResource(kImageResourceType, 306, qv_embedded_resources_panels_Image306_png,
                          qv_embedded_resources_panels_Image306_png_size);
}
