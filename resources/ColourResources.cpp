// The resources of the colour choosers: the eyedropper colour dialog's template (dialog 147)
// and the colour-text dialog (dialog 146 with its page 145); and the small custom attribute
// dialog of the style panels (dialog 317).
#include <string>

#include "platform/base/Utf.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

DialogItemTemplate Label(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Static", std::move(text), WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}
DialogItemTemplate Box(UINT id, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Static", u"", WS_VISIBLE | SS_SUNKEN, 0, x, y, cx, cy};
}
DialogItemTemplate Push(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP, 0, x, y, cx, cy};
}
DialogItemTemplate Field(UINT id, short x, short y) {
  return DialogItemTemplate{id, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, x, y, 18, 12};
}

// 147: the system colour dialog's layout with the eyedropper button and its hint below the
// custom colours.
DialogTemplate ColorPickup() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK | DS_FIXEDSYS | DS_SETFONT | DS_CONTEXTHELP;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.x = 2;
  t.y = 0;
  t.cx = 298;
  t.cy = 214;
  t.caption = u"Color Pickup";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  constexpr UINT kNone = 0xFFFF;
  t.items = {
      Label(kNone, u"&Basic colors:", 4, 4, 140, 9),
      Box(720, 4, 14, 140, 86),
      Label(kNone, u"&Custom colors:", 4, 106, 140, 9),
      Box(721, 4, 116, 140, 28),
      Push(719, u"カスタムカラー定義 >>", 4, 150, 140, 14),
      Push(1, u"OK", 4, 197, 44, 14),
      Push(2, u"Cancel", 52, 197, 44, 14),
      Push(1038, u"&Help", 100, 197, 44, 14),
      Box(710, 152, 4, 118, 116),
      Box(702, 280, 4, 8, 116),
      Box(709, 152, 124, 40, 26),
      Push(713, u"&o", 300, 200, 4, 14),
      Label(730, u"Color", 152, 151, 20, 9),
      Label(731, u"|S&olid", 172, 151, 20, 9),
      Label(723, u"Hu&e:", 194, 126, 20, 9),
      Field(703, 216, 124),
      Label(724, u"&Sat:", 194, 140, 20, 9),
      Field(704, 216, 138),
      Label(725, u"&Lum:", 194, 154, 20, 9),
      Field(705, 216, 152),
      Label(726, u"&Red:", 243, 126, 24, 9),
      Field(706, 269, 124),
      Label(727, u"&Green:", 243, 140, 24, 9),
      Field(707, 269, 138),
      Label(728, u"Bl&ue:", 243, 154, 24, 9),
      Field(708, 269, 152),
      Push(712, u"カスタムカラーに追加", 152, 197, 142, 14),
      Push(1004, u"画面より取得", 6, 169, 57, 21),
      Label(kNone, u"画面上何処でも欲しいところでクリック！", 68, 175, 130, 14),
  };
  return t;
}

// The 140 classic colour names with their values, in alphabetical order.
struct NamedColour {
  const char16_t* name;
  unsigned value;  // 0xRRGGBB
};
const NamedColour kNamed[] = {
    {u"aliceblue", 0xF0F8FF},
    {u"antiquewhite", 0xFAEBD7},
    {u"aqua", 0x00FFFF},
    {u"aquamarine", 0x7FFFD4},
    {u"azure", 0xF0FFFF},
    {u"beige", 0xF5F5DC},
    {u"bisque", 0xFFE4C4},
    {u"black", 0x000000},
    {u"blanchedalmond", 0xFFEBCD},
    {u"blue", 0x0000FF},
    {u"blueviolet", 0x8A2BE2},
    {u"brown", 0xA52A2A},
    {u"burlywood", 0xDEB887},
    {u"cadetblue", 0x5F9EA0},
    {u"chartreuse", 0x7FFF00},
    {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50},
    {u"cornflowerblue", 0x6495ED},
    {u"cornsilk", 0xFFF8DC},
    {u"crimson", 0xDC143C},
    {u"cyan", 0x00FFFF},
    {u"darkblue", 0x00008B},
    {u"darkcyan", 0x008B8B},
    {u"darkgoldenrod", 0xB8860B},
    {u"darkgray", 0xA9A9A9},
    {u"darkgreen", 0x006400},
    {u"darkkhaki", 0xBDB76B},
    {u"darkmagenta", 0x8B008B},
    {u"darkolivegreen", 0x556B2F},
    {u"darkorange", 0xFF8C00},
    {u"darkorchid", 0x9932CC},
    {u"darkred", 0x8B0000},
    {u"darksalmon", 0xE9967A},
    {u"darkseagreen", 0x8FBC8F},
    {u"darkslateblue", 0x483D8B},
    {u"darkslategray", 0x2F4F4F},
    {u"darkturquoise", 0x00CED1},
    {u"darkviolet", 0x9400D3},
    {u"deeppink", 0xFF1493},
    {u"deepskyblue", 0x00BFFF},
    {u"dimgray", 0x696969},
    {u"dodgerblue", 0x1E90FF},
    {u"firebrick", 0xB22222},
    {u"floralwhite", 0xFFFAF0},
    {u"forestgreen", 0x228B22},
    {u"fuchsia", 0xFF00FF},
    {u"gainsboro", 0xDCDCDC},
    {u"ghostwhite", 0xF8F8FF},
    {u"gold", 0xFFD700},
    {u"goldenrod", 0xDAA520},
    {u"gray", 0x808080},
    {u"green", 0x008000},
    {u"greenyellow", 0xADFF2F},
    {u"honeydew", 0xF0FFF0},
    {u"hotpink", 0xFF69B4},
    {u"indianred", 0xCD5C5C},
    {u"indigo", 0x4B0082},
    {u"ivory", 0xFFFFF0},
    {u"khaki", 0xF0E68C},
    {u"lavender", 0xE6E6FA},
    {u"lavenderblush", 0xFFF0F5},
    {u"lawngreen", 0x7CFC00},
    {u"lemonchiffon", 0xFFFACD},
    {u"lightblue", 0xADD8E6},
    {u"lightcoral", 0xF08080},
    {u"lightcyan", 0xE0FFFF},
    {u"lightgoldenrodyellow", 0xFAFAD2},
    {u"lightgreen", 0x90EE90},
    {u"lightgrey", 0xD3D3D3},
    {u"lightpink", 0xFFB6C1},
    {u"lightsalmon", 0xFFA07A},
    {u"lightseagreen", 0x20B2AA},
    {u"lightskyblue", 0x87CEFA},
    {u"lightslategray", 0x778899},
    {u"lightsteelblue", 0xB0C4DE},
    {u"lightyellow", 0xFFFFE0},
    {u"lime", 0x00FF00},
    {u"limegreen", 0x32CD32},
    {u"linen", 0xFAF0E6},
    {u"magenta", 0xFF00FF},
    {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66CDAA},
    {u"mediumblue", 0x0000CD},
    {u"mediumorchid", 0xBA55D3},
    {u"mediumpurple", 0x9370DB},
    {u"mediumseagreen", 0x3CB371},
    {u"mediumslateblue", 0x7B68EE},
    {u"mediumspringgreen", 0x00FA9A},
    {u"mediumturquoise", 0x48D1CC},
    {u"mediumvioletred", 0xC71585},
    {u"midnightblue", 0x191970},
    {u"mintcream", 0xF5FFFA},
    {u"mistyrose", 0xFFE4E1},
    {u"moccasin", 0xFFE4B5},
    {u"navajowhite", 0xFFDEAD},
    {u"navy", 0x000080},
    {u"oldlace", 0xFDF5E6},
    {u"olive", 0x808000},
    {u"olivedrab", 0x6B8E23},
    {u"orange", 0xFFA500},
    {u"orangered", 0xFF4500},
    {u"orchid", 0xDA70D6},
    {u"palegoldenrod", 0xEEE8AA},
    {u"palegreen", 0x98FB98},
    {u"paleturquoise", 0xAFEEEE},
    {u"palevioletred", 0xDB7093},
    {u"papayawhip", 0xFFEFD5},
    {u"peachpuff", 0xFFDAB9},
    {u"peru", 0xCD853F},
    {u"pink", 0xFFC0CB},
    {u"plum", 0xDDA0DD},
    {u"powderblue", 0xB0E0E6},
    {u"purple", 0x800080},
    {u"red", 0xFF0000},
    {u"rosybrown", 0xBC8F8F},
    {u"royalblue", 0x4169E1},
    {u"saddlebrown", 0x8B4513},
    {u"salmon", 0xFA8072},
    {u"sandybrown", 0xF4A460},
    {u"seagreen", 0x2E8B57},
    {u"seashell", 0xFFF5EE},
    {u"sienna", 0xA0522D},
    {u"silver", 0xC0C0C0},
    {u"skyblue", 0x87CEEB},
    {u"slateblue", 0x6A5ACD},
    {u"slategray", 0x708090},
    {u"snow", 0xFFFAFA},
    {u"springgreen", 0x00FF7F},
    {u"steelblue", 0x4682B4},
    {u"tan", 0xD2B48C},
    {u"teal", 0x008080},
    {u"thistle", 0xD8BFD8},
    {u"tomato", 0xFF6347},
    {u"turquoise", 0x40E0D0},
    {u"violet", 0xEE82EE},
    {u"wheat", 0xF5DEB3},
    {u"white", 0xFFFFFF},
    {u"whitesmoke", 0xF5F5F5},
    {u"yellow", 0xFFFF00},
    {u"yellowgreen", 0x9ACD32},
};

const char16_t* const kSystemColours[] = {
    u"activeborder",     u"activecaption",       u"appworkspace",      u"background",      u"buttonface",
    u"buttonhighlight",  u"buttonshadow",        u"buttontext",        u"captiontext",     u"graytext",
    u"highlight",        u"highlighttext",       u"inactiveborder",    u"inactivecaption", u"inactivecaptiontext",
    u"infobackground",   u"infotext",            u"menu",              u"menutext",        u"scrollbar",
    u"threeddarkshadow", u"threedface",          u"threedhighlight",   u"threedlightshadow", u"threedshadow",
    u"window",           u"windowframe",         u"windowtext"};

bool OneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
  for (std::u16string_view n : names)
    if (n == name) return true;
  return false;
}

std::u16string Hex(unsigned value) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text = u"#";
  for (int shift = 20; shift >= 0; shift -= 4) text.push_back(kDigits[(value >> shift) & 0xF]);
  return text;
}

// Four colour cells to a row; each holds a transparent button whose text is the colour.
std::u16string NamedTable() {
  std::u16string html = u"<TABLE><CAPTION>定番カラー</CAPTION><TBODY>";
  int column = 0;
  for (const NamedColour& c : kNamed) {
    if (column == 0) html += u"<TR>";
    const std::u16string name = c.name;
    const bool whiteCell = OneOf(name, {u"black", u"darkblue", u"darkgreen", u"indigo", u"maroon", u"mediumblue",
                                        u"midnightblue", u"navy"});
    const std::u16string value = name == u"coral" ? u"(" + Hex(c.value) + u")" : Hex(c.value);
    html += u"<TD style=\"background-color:" + name + (whiteCell ? u";color:white\">" : u"\">");
    // The button shows the cell's colour through it.
    html += u"<BUTTON onclick=\"pickup_color()\" style=\"background-color:" + name +
            (whiteCell || name == u"blue" ? u";color:white\">" : u"\">") + name + u"<BR>" + value + u"</BUTTON></TD>";
    if (++column == 4) {
      html += u"</TR>";
      column = 0;
    }
  }
  return html + u"</TBODY></TABLE>";
}

std::u16string SystemTable() {
  std::u16string html = u"<TABLE id=\"Table2\" class=\"clsStd\"><CAPTION>システムカラー</CAPTION><TBODY>";
  int column = 0;
  for (const char16_t* keyword : kSystemColours) {
    if (column == 0) html += u"<TR>";
    const std::u16string name = keyword;
    std::u16string back = name;
    if (name == u"threedface") back = u"buttonface";
    if (name == u"threedhighlight") back = u"buttonhighlight";
    if (name == u"threedshadow") back = u"buttonshadow";
    const bool white = OneOf(name, {u"activecaption", u"background", u"buttontext", u"infotext", u"menutext",
                                    u"windowframe", u"windowtext"});
    html += u"<TD style=\"background-color:" + back + u"\"><BUTTON onclick=\"pickup_color()\" style=\"background-color:" +
            back + (white ? u";color:white\">" : u"\">") + name + u"</BUTTON></TD>";
    if (++column == 4) {
      html += u"</TR>";
      column = 0;
    }
  }
  return html + u"</TBODY></TABLE>";
}

// 145: the colour-text dialog's page. Its handlers live in the dialog; the page's onclick
// attributes only mark the colour buttons.
std::string ColourPage() {
  std::u16string html =
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"
      u"<HTML><HEAD><META charset=\"utf-8\"><STYLE>"
      u"* { margin: 0; padding: 0 } TD BUTTON { font-size: 8pt; width: 90px; background: transparent }"
      u" .lfont { font-size: 12pt } .clsStd { margin-top: 10pt; font-size: 9pt }"
      u" #Table2 CAPTION { font-size: 12pt; background-color: beige }"
      u"</STYLE></HEAD><BODY id=\"Bod\" style=\"overflow:hidden\">"
      u"<DIV id=\"Tit\" style=\"background-color:bisque;border:groove 2px\">"
      u"<BUTTON id=\"ButtonOK\" class=\"lfont\" style=\"color:green\">採用：</BUTTON>"
      u"<TEXTAREA id=\"txtOutput\" style=\"width:150px\">beige</TEXTAREA>"
      u"<SPAN id=\"inv\"><SPAN style=\"color:blue;background-color:yellow\">色の浸透度：</SPAN>"
      u"<SELECT id=\"invasion\" name=\"Cars\" size=\"3\" style=\"background-color:yellow\">"
      u"<OPTION value=\"1\">低</OPTION><OPTION value=\"2\" selected>中</OPTION><OPTION value=\"3\">高</OPTION></SELECT>"
      u"<A href=\"#h\">(ヘルプ)</A></SPAN>"
      u"<DIV style=\"font-size:8pt\">（１行に削除して、文字か#xxxx のいずれかのみ残す）</DIV>"
      u"<BUTTON id=\"pick_color\" class=\"lfont\" style=\"color:blue\">≪色ピックアップウィンドウを開く≫</BUTTON>"
      u"</DIV><DIV id=\"cover\" style=\"overflow:scroll;height:300px\">"
      u"<TABLE id=\"cur_colors\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" style=\"background-color:beige\">"
      u"<CAPTION id=\"cap1\">現在使われている色</CAPTION><TBODY id=\"ins_point\"></TBODY></TABLE>";
  html += NamedTable();
  html += SystemTable();
  html +=
      u"<DIV id=\"inv_help\" style=\"border:dotted 2px blue\"><A name=\"h\">浸透度ヘルプ</A>"
      u"<P>浸透度とは、カラースタイルを貼り付ける部分への影響の強さを言います。</P><UL>"
      u"<LI>低：カラースタイルを持つSPANで囲み、その中の子要素から重複するカラースタイルを取り除きます。</LI>"
      u"<LI>中：低と同じことをし、さらにTABLEの子要素とclassまたはid属性を持つ子要素にもカラースタイルを付けます。</LI>"
      u"<LI>高：すべての子要素にカラースタイルを付けます。時に冗長となります。</LI></UL></DIV>"
      u"</DIV></BODY></HTML>";
  return Utf16ToUtf8(html);
}

}  // namespace

void RegisterColourResources() {
  AfxRegisterDialogResource(147, ColorPickup());

  // 146: the colour-text dialog, a resizable frame the page 145 fills.
  DialogTemplate colours;
  colours.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  colours.cx = 318;
  colours.cy = 199;
  colours.caption = u"色を選択して挿入";
  colours.faceName = u"MS Shell Dlg";
  colours.pointSize = 8;
  AfxRegisterDialogResource(146, colours);
  static const std::string page = ColourPage();
  AfxRegisterDataResource(RT_HTML, 145, reinterpret_cast<const BYTE*>(page.data()), page.size());

  // 317: a description and a property to add to a style panel's list.
  DialogTemplate property;
  property.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  property.cx = 158;
  property.cy = 59;
  property.caption = u"加えたいスタイル属性";
  property.faceName = u"MS Shell Dlg";
  property.pointSize = 8;
  property.items = {
      Label(0xFFFF, u"簡単な説明：", 7, 9, 48, 9),
      DialogItemTemplate{1016, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 56, 7, 95, 12},
      Label(0xFFFF, u"プロパティ：", 7, 25, 48, 9),
      DialogItemTemplate{1012, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT |
                                                     CBS_AUTOHSCROLL, 0, 56, 23, 95, 100},
      DialogItemTemplate{1, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 47, 40, 50, 14},
      DialogItemTemplate{2, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP, 0, 101, 40, 50, 14},
  };
  AfxRegisterDialogResource(317, property);
}
