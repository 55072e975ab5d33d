// The resources of the second group of style panels and of the colour dialog: the box-shadow and text-shadow panels
// with their pictures (scripts/make-shadow-pictures.sh), the linear and radial gradient, transition, animation, flex container and grid layout panels.
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_panels_Image302_png);
QV_EMBEDDED(resources_panels_Image312_png);
QV_EMBEDDED(resources_panels_Image314_png);
QV_EMBEDDED(resources_panels_ToolBar260_png);
QV_EMBEDDED(resources_panels_Cursor261_png);
QV_EMBEDDED(resources_panels_Cursor262_png);
QV_EMBEDDED(resources_panels_Cursor263_png);
QV_EMBEDDED(resources_panels_Cursor264_png);
QV_EMBEDDED(resources_panels_Cursor265_png);
QV_EMBEDDED(resources_panels_Cursor267_png);

namespace {

constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

DialogTemplate Panel(short cx, short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

struct Place {
  UINT id;
  short x, y;
};

void AddPartButtons(DialogTemplate& t, const Place (&places)[5]) {
  for (const Place& p : places) t.items.push_back({p.id, u"Button", u"", kPush, 0, p.x, p.y, 13, 12});
}

// 297: the box-shadow panel: five part buttons on the picture, the shadow list and the
// inside/outside list.
DialogTemplate BoxShadow() {
  DialogTemplate t = Panel(172, 106);
  t.items = {
      {0xFFFF, u"Static", u"影の設定：", kStatic, 0, 3, 3, 60, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 93, 2, 76, 80},
      {1013, u"ComboBoxEx32", u"", kDropList, 0, 3, 91, 70, 60},
  };
  constexpr Place kButtons[] = {{1005, 103, 40}, {1004, 65, 58}, {1007, 109, 84}, {1006, 155, 30}, {1008, 15, 71}};
  AddPartButtons(t, kButtons);
  return t;
}

// 311: the text-shadow panel: five part buttons on the picture and the shadow list.
DialogTemplate TextShadow() {
  DialogTemplate t = Panel(142, 97);
  t.items = {
      {0xFFFF, u"Static", u"テキストシャドウ:", kStatic, 0, 3, 2, 70, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 81, 0, 60, 80},
  };
  constexpr Place kButtons[] = {{1004, 88, 31}, {1005, 77, 16}, {1007, 95, 46}, {1006, 126, 82}, {1008, 104, 61}};
  AddPartButtons(t, kButtons);
  return t;
}

// 320: the flex container panel: five keyword lists for the container, the growth and shrink
// lists and the basis button for its items.
DialogTemplate FlexContainer() {
  DialogTemplate t = Panel(250, 126);
  t.items = {
      {0xFFFF, u"Static", u"子要素(具)の配置(フレックスボックスを焼き鳥で表現)：", kStatic, 0, 3, 2, 244, 8},
      {0xFFFF, u"Static", u"具を刺した串の方向：", kStatic, 0, 6, 16, 100, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 110, 14, 134, 80},
      {0xFFFF, u"Static", u"(文字方向(串)が左から右の場合で表現)", kStatic, 0, 12, 28, 200, 8},
      {0xFFFF, u"Static", u"具の串に垂直な揃え：", kStatic, 0, 6, 42, 100, 8},
      {1013, u"ComboBox", u"", kDropList, 0, 110, 40, 134, 80},
      {0xFFFF, u"Static", u"具の串方向の揃え：", kStatic, 0, 6, 56, 100, 8},
      {1014, u"ComboBox", u"", kDropList, 0, 110, 54, 134, 80},
      {0xFFFF, u"Static", u"具が多いと折返す：", kStatic, 0, 6, 70, 100, 8},
      {1015, u"ComboBox", u"", kDropList, 0, 110, 68, 134, 80},
      {0xFFFF, u"Static", u"(折返した)串の配置：", kStatic, 0, 6, 84, 100, 8},
      {1016, u"ComboBox", u"", kDropList, 0, 110, 82, 134, 80},
      {0xFFFF, u"Static", u"アイテムの柔軟性：", kStatic, 0, 3, 98, 100, 8},
      {0xFFFF, u"Static", u"伸びる：", kStatic, 0, 6, 112, 30, 8},
      {1017, u"ComboBox", u"", kDropList, 0, 36, 110, 44, 80},
      {0xFFFF, u"Static", u"縮む：", kStatic, 0, 86, 112, 24, 8},
      {1018, u"ComboBox", u"", kDropList, 0, 110, 110, 48, 80},
      {0xFFFF, u"Static", u"基準長：", kStatic, 0, 164, 112, 32, 8},
      {1004, u"Button", u"▼", kPush, 0, 196, 110, 48, 12},
  };
  return t;
}

// 322: the grid layout panel: the numbers of rows and columns and its two buttons.
DialogTemplate GridLayout() {
  constexpr DWORD kDropDown = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
  DialogTemplate t = Panel(170, 66);
  t.items = {
      {0xFFFF, u"Static", u"グリッドレイアウトの作成：", kStatic, 0, 3, 2, 120, 8},
      {1012, u"ComboBox", u"", kDropDown, 0, 8, 14, 36, 90},
      {0xFFFF, u"Static", u"行", kStatic, 0, 46, 16, 12, 8},
      {1013, u"ComboBox", u"", kDropDown, 0, 64, 14, 36, 90},
      {0xFFFF, u"Static", u"列", kStatic, 0, 102, 16, 12, 8},
      {1006, u"Button", u"グリッドレイアウトの作成(上書き)", kPush, 0, 4, 32, 162, 13},
      {1005, u"Button", u"制御グリッドの除去(編集終わり)", kPush, 0, 4, 49, 162, 13},
  };
  return t;
}

// 315: the transition panel: the items, the properties to add, the three times of the
// current item and the test button.
DialogTemplate Transition() {
  constexpr DWORD kDropDown = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
  DialogTemplate t = Panel(160, 92);
  t.items = {
      {0xFFFF, u"Static", u"トランジション:", kStatic, 0, 3, 2, 80, 8},
      {0xFFFF, u"Static", u"現項目:", kStatic, 0, 6, 16, 34, 8},
      {1013, u"ComboBox", u"", kDropList, 0, 44, 14, 110, 90},
      {0xFFFF, u"Static", u"新追加:", kStatic, 0, 6, 31, 34, 8},
      {1012, u"ComboBox", u"", kDropList | CBS_SORT, 0, 44, 29, 110, 120},
      {0xFFFF, u"Static", u"表示時間:", kStatic, 0, 6, 46, 38, 8},
      {1014, u"ComboBox", u"", kDropDown, 0, 44, 44, 56, 120},
      {0xFFFF, u"Static", u"開始時間:", kStatic, 0, 6, 61, 38, 8},
      {1015, u"ComboBox", u"", kDropDown, 0, 44, 59, 56, 120},
      {0xFFFF, u"Static", u"表示速度:", kStatic, 0, 6, 76, 38, 8},
      {1016, u"ComboBox", u"", kDropDown, 0, 44, 74, 56, 80},
      {1004, u"Button", u"テスト ↓", kPush, 0, 108, 74, 46, 13},
  };
  return t;
}

// 316: the transition's trial panel: the embedded border slider fills its top.
DialogTemplate TransitionTest() {
  DialogTemplate t = Panel(148, 68);
  t.items = {{1004, u"Button", u"テスト", kPush, 0, 4, 53, 50, 13}};
  return t;
}

// 261: the colour dialog: the page tabs over the palette and its scroll bar, and the lower
// scroll bar of the gradient editor's page, hidden until that page shows.
DialogTemplate ColourDialog() {
  DialogTemplate t = Panel(184, 105);
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.caption = u"色の選択：";
  t.items = {
      {1126, WC_TABCONTROLW, u"", WS_VISIBLE | WS_TABSTOP, 0, 3, 1, 160, 13},
      {1100, u"Button", u"", WS_VISIBLE | BS_OWNERDRAW, 0, 1, 15, 164, 87},
      {1101, u"ScrollBar", u"", WS_VISIBLE | SBS_VERT, 0, 166, 14, 13, 88},
      {1128, u"ScrollBar", u"", SBS_HORZ, 0, 33, 93, 40, 11},
  };
  return t;
}

// 310: the animation panel: four steps side by side, each under a blue arrow.
DialogTemplate Animation() {
  constexpr DWORD kDropDown = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
  constexpr DWORD kText = WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                          ES_WANTRETURN;
  constexpr DWORD kArrow = WS_VISIBLE | SS_BITMAP;
  DialogTemplate t = Panel(392, 150);
  t.items = {
      {0xFFFF, u"Static", u"アニメたたき台:", kStatic, 0, 3, 2, 64, 8},
      {0xFFFF, u"Static", u"手順:", kStatic, 0, 70, 2, 30, 8},
      {1148, u"Static", u"", kArrow, 0, 3, 12, 66, 10},
      {1149, u"Static", u"", kArrow, 0, 100, 12, 93, 10},
      {1150, u"Static", u"", kArrow, 0, 197, 12, 93, 10},
      {1151, u"Static", u"", kArrow, 0, 294, 12, 93, 10},
      {0xFFFF, u"Static",
       u"(1)例えば、背景を赤から青に変化させるアニメを作る場合、背景を実際に赤くしてから下のボタンを押します：",
       kStatic, 0, 3, 24, 93, 42},
      {1004, u"Button", u"開始時のスタイルをキャプチャ", kPush, 0, 3, 68, 93, 14},
      {0xFFFF, u"Static", u"開始時スタイル：", kStatic, 0, 3, 86, 93, 8},
      {1016, u"Edit", u"", kText, 0, 3, 96, 93, 40},
      {0xFFFF, u"Static", u"(2)次に、背景を実際に青くしてから下のボタンを押します：", kStatic, 0, 100, 24, 93, 42},
      {1005, u"Button", u"終了時のスタイルをキャプチャ", kPush, 0, 100, 68, 93, 14},
      {0xFFFF, u"Static", u"終了時スタイル：", kStatic, 0, 100, 86, 93, 8},
      {1017, u"Edit", u"", kText, 0, 100, 96, 93, 40},
      {0xFFFF, u"Static", u"(3)テスト:", kStatic, 0, 197, 24, 93, 8},
      {0xFFFF, u"Static", u"再生時間：", kStatic, 0, 197, 38, 40, 8},
      {1013, u"ComboBox", u"", kDropDown, 0, 240, 36, 32, 120},
      {0xFFFF, u"Static", u"(s)", kStatic, 0, 274, 38, 14, 8},
      {0xFFFF, u"Static", u"繰り返し：", kStatic, 0, 197, 54, 40, 8},
      {1012, u"ComboBox", u"", kDropDown, 0, 240, 52, 40, 120},
      {0xFFFF, u"Static", u"(回)", kStatic, 0, 282, 54, 14, 8},
      {1006, u"Button", u"テスト！", kPush, 0, 197, 70, 44, 14},
      {1007, u"Button", u"中止", kPush, 0, 245, 70, 44, 14},
      {0xFFFF, u"Static", u"(4)アニメを取り付ける:", kStatic, 0, 294, 24, 93, 8},
      {0xFFFF, u"Static", u"アニメを:", kStatic, 0, 294, 36, 93, 8},
      {0xFFFF, u"Static", u"開始するイベント:", kStatic, 0, 294, 48, 93, 8},
      {1014, u"ComboBox", u"", kDropDown | CBS_SORT, 0, 294, 58, 60, 100},
      {1008, u"Button", u"セット", kPush, 0, 357, 57, 30, 13},
      {0xFFFF, u"Static", u"中止するイベント:", kStatic, 0, 294, 76, 93, 8},
      {1015, u"ComboBox", u"", kDropDown | CBS_SORT, 0, 294, 86, 60, 100},
      {1009, u"Button", u"セット", kPush, 0, 357, 85, 30, 13},
      {0xFFFF, u"Static", u">このたたき台を基にして、アニメを複雑にするにはコードを直接いじってください。", kStatic, 0, 3, 140,
       384, 8},
  };
  return t;
}

// 318: the linear gradient panel; its rail, dials and direction box are drawn by the panel.
DialogTemplate LinearGradient() {
  // Tall enough for the direction box under the dials (pixels 220 to 240 at this font).
  DialogTemplate t = Panel(316, 162);
  t.items = {{0xFFFF, u"Static", u"グラデーション：", kStatic, 0, 2, 1, 80, 8}};
  return t;
}

// 319: the radial gradient panel: its rail and position pickers are drawn by the panel; the
// shape, the size and position texts and the three size sliders sit right of the pickers.
DialogTemplate RadialGradient() {
  constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  constexpr DWORD kTrackbar = WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS | TBS_BOTH;
  DialogTemplate t = Panel(316, 158);
  t.items = {
      {0xFFFF, u"Static", u"放射グラデ：", kStatic, 0, 2, 1, 80, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 124, 78, 50, 60},
      {1016, u"Edit", u"", kEdit, 0, 178, 78, 64, 12},
      {1017, u"Edit", u"", kEdit, 0, 246, 78, 66, 12},
      {0xFFFF, u"Static", u"相対サイズ：", kStatic, 0, 124, 98, 50, 8},
      {1027, TRACKBAR_CLASSW, u"", kTrackbar, 0, 176, 94, 136, 16},
      {0xFFFF, u"Static", u"サイズ：", kStatic, 0, 124, 116, 50, 8},
      {1028, TRACKBAR_CLASSW, u"", kTrackbar, 0, 176, 112, 136, 16},
      {0xFFFF, u"Static", u"縦サイズ：", kStatic, 0, 124, 134, 50, 8},
      {1029, TRACKBAR_CLASSW, u"", kTrackbar, 0, 176, 130, 136, 16},
  };
  return t;
}

// 260: the gradient editor's tool bar: pick up, sample, connect, cut, select, paste, copy and
// new node, over the picture strip of the same id.
const WORD kGradToolBar[] = {1, 16, 15, 8, 33397, 33398, 33399, 33400, 33401, 33402, 33403, 33404};

// The tool tips of its buttons, by command.
const struct {
  UINT id;
  const char16_t* text;
} kGradTips[] = {
    {33397, u"色のピックアップ"},
    {33398, u"画面から色を吸取る"},
    {33399, u"グラデーションを描くためのペアを作る"},
    {33400, u"ノード、ペアの切取り"},
    {33401, u"ノード、ペアの選択"},
    {33402, u"ノード、ペアの貼付け"},
    {33403, u"ノード、ペアのコピー"},
    {33404, u"新しいノードを作る"},
};

}  // namespace

void RegisterEffectPanelResources() {
  AfxRegisterDialogResource(297, BoxShadow());
  AfxRegisterDialogResource(311, TextShadow());
  AfxRegisterDialogResource(320, FlexContainer());
  AfxRegisterDialogResource(322, GridLayout());
  AfxRegisterDialogResource(315, Transition());
  AfxRegisterDialogResource(316, TransitionTest());
  AfxRegisterDialogResource(261, ColourDialog());
  AfxRegisterDialogResource(310, Animation());
  AfxRegisterDialogResource(318, LinearGradient());
  AfxRegisterDialogResource(319, RadialGradient());
  // The gradient editor of the colour dialog: its tool bar, tips and canvas cursors.
  AfxRegisterDataResource(RT_TOOLBAR, 260, reinterpret_cast<const BYTE*>(kGradToolBar), sizeof kGradToolBar);
  AfxRegisterImageResource(RT_BITMAP, 260, qv_embedded_resources_panels_ToolBar260_png,
                           qv_embedded_resources_panels_ToolBar260_png_size);
  for (const auto& tip : kGradTips) AfxRegisterStringResource(tip.id, tip.text);
  const struct {
    UINT id;
    const unsigned char* png;
    std::size_t size;
  } cursors[] = {
      {261, qv_embedded_resources_panels_Cursor261_png, qv_embedded_resources_panels_Cursor261_png_size},
      {262, qv_embedded_resources_panels_Cursor262_png, qv_embedded_resources_panels_Cursor262_png_size},
      {263, qv_embedded_resources_panels_Cursor263_png, qv_embedded_resources_panels_Cursor263_png_size},
      {264, qv_embedded_resources_panels_Cursor264_png, qv_embedded_resources_panels_Cursor264_png_size},
      {265, qv_embedded_resources_panels_Cursor265_png, qv_embedded_resources_panels_Cursor265_png_size},
      {267, qv_embedded_resources_panels_Cursor267_png, qv_embedded_resources_panels_Cursor267_png_size},
  };
  for (const auto& cursor : cursors) AfxRegisterImageResource(RT_CURSOR, cursor.id, cursor.png, cursor.size);
  AfxRegisterDataResource(kImageResourceType, 314, qv_embedded_resources_panels_Image314_png,
                          qv_embedded_resources_panels_Image314_png_size);
  AfxRegisterDataResource(kImageResourceType, 302, qv_embedded_resources_panels_Image302_png,
                          qv_embedded_resources_panels_Image302_png_size);
  AfxRegisterDataResource(kImageResourceType, 312, qv_embedded_resources_panels_Image312_png,
                          qv_embedded_resources_panels_Image312_png_size);
}
