// The resources of the colour choosers: the eyedropper colour dialog's template (dialog 147)
// and the colour-text dialog (dialog 146 with its page 145); and the small custom attribute
// dialog of the style panels (dialog 317).
#include <string>
#include <string_view>

#include "platform/base/CssColourNames.h"
#include "platform/base/Utf.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// Without SS_NOPREFIX an '&' marks an access key: "Hu&e:" underlines the e, and Alt+E moves to the
// next control that takes the focus. A literal ampersand has to be written twice.
DialogItemTemplate Label(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Static", std::move(text), WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}
// An empty sunken frame without WS_TABSTOP, so the keyboard passes over it.
DialogItemTemplate Box(UINT id, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Static", u"", WS_VISIBLE | SS_SUNKEN, 0, x, y, cx, cy};
}
DialogItemTemplate Push(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP, 0, x, y, cx, cy};
}
// The box is fixed at 18 by 12 dialog units; ES_AUTOHSCROLL lets the text run on past that width.
DialogItemTemplate Field(UINT id, short x, short y) {
  return DialogItemTemplate{id, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, x, y, 18, 12};
}

// 147: the system colour dialog's layout with the eyedropper button and its hint below the
// custom colours.
DialogTemplate ColorPickup() {
  DialogTemplate t;
  // DS_SETFONT is what makes the face name and point size below count. The positions of the items
  // are in dialog units, which are derived from that font, so another font rescales the whole
  // layout.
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
  // The order matters as well as the places: it is the tab order, and each of the six number
  // fields directly follows its label so that the label's access key leads to it. Button 713
  // starts at x 300, beyond the dialog's width of 298, so it is out of sight while its access key
  // o still exists.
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

// The page lists the 140 classic colour names: one spelling of each grey, "lightgrey" but
// "gray" in every other name.
bool IsClassicColourName(std::u16string_view name) {
  // These seven are dropped and their twins kept: "gray" stays for "grey", but "lightgrey" stays
  // for "lightgray". The comparison is exact, so names must come in lower case.
  static constexpr std::u16string_view kOtherSpellings[] = {u"darkgrey", u"darkslategrey", u"dimgrey", u"grey",
                                                            u"lightgray", u"lightslategrey", u"slategrey"};
  for (std::u16string_view other : kOtherSpellings)
    if (name == other) return false;
  return true;
}

// The cells of SystemTable follow this order. The 28 keywords fill seven rows of four exactly;
// SystemTable closes a row only at its fourth cell, so another count would end the table on a row
// with no closing tag.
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

// Writes the low 24 bits as six digits, highest first: 0xFF7F50 gives "#FF7F50". Red must
// therefore be in bits 16 to 23, the reverse of a COLORREF; bits above 23 are ignored.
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
  for (const CssColourName& c : CssColourNames()) {
    // Skipped before the column is counted, so a dropped spelling leaves no gap in its row.
    if (!IsClassicColourName(c.name)) continue;
    if (column == 0) html += u"<TR>";
    const std::u16string name = c.name;
    // Dark backgrounds on which black text would be hard to read. "blue" is added for the button
    // alone, further down; its cell has no text outside the button.
    const bool whiteCell = OneOf(name, {u"black", u"darkblue", u"darkgreen", u"indigo", u"maroon", u"mediumblue",
                                        u"midnightblue", u"navy"});
    // Coral's value alone is put in parentheses, so its button reads "coral" and then "(#FF7F50)".
    // Code that takes a colour from a button's text has to expect this form too.
    const std::u16string value = name == u"coral" ? u"(" + Hex(c.rgb) + u")" : Hex(c.rgb);
    html += u"<TD style=\"background-color:" + name + (whiteCell ? u";color:white\">" : u"\">");
    // The button shows the cell's colour through it.
    html += u"<BUTTON onclick=\"pickup_color()\" style=\"background-color:" + name +
            (whiteCell || name == u"blue" ? u";color:white\">" : u"\">") + name + u"<BR>" + value + u"</BUTTON></TD>";
    // A row opens at column 0 and closes after the fourth cell; the 140 names make 35 full rows.
    if (++column == 4) {
      html += u"</TR>";
      column = 0;
    }
  }
  return html + u"</TBODY></TABLE>";
}

std::u16string SystemTable() {
  // The id and the class tie the table to the "#Table2 CAPTION" and ".clsStd" rules in
  // ColourPage's style sheet; renaming either here loses its formatting.
  std::u16string html = u"<TABLE id=\"Table2\" class=\"clsStd\"><CAPTION>システムカラー</CAPTION><TBODY>";
  int column = 0;
  for (const char16_t* keyword : kSystemColours) {
    if (column == 0) html += u"<TR>";
    const std::u16string name = keyword;
    // Three keywords are painted with their button counterparts while the label keeps the keyword
    // itself: the threedface cell has the background buttonface and the text "threedface". The
    // buttons here carry the keyword without a hex value, unlike those of NamedTable.
    std::u16string back = name;
    if (name == u"threedface") back = u"buttonface";
    if (name == u"threedhighlight") back = u"buttonhighlight";
    if (name == u"threedshadow") back = u"buttonshadow";
    // Tested on the keyword, not on the background put in its place; none of the three replaced
    // keywords is in this list.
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
  // This part ends inside the open "cover" DIV, the page's scrolling area, since the body itself
  // hides its overflow. The two tables and the help must be added before the closing tags of the
  // last part. The body "ins_point" of the table of colours in use starts empty, and level 2 of
  // the three penetration levels is preselected.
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
  // The anchor "h" is the target of the help link beside the level list. The first closing DIV
  // after the list ends the help box, the next one ends "cover".
  html +=
      u"<DIV id=\"inv_help\" style=\"border:dotted 2px blue\"><A name=\"h\">浸透度ヘルプ</A>"
      u"<P>浸透度とは、カラースタイルを貼り付ける部分への影響の強さを言います。</P><UL>"
      u"<LI>低：カラースタイルを持つSPANで囲み、その中の子要素から重複するカラースタイルを取り除きます。</LI>"
      u"<LI>中：低と同じことをし、さらにTABLEの子要素とclassまたはid属性を持つ子要素にもカラースタイルを付けます。</LI>"
      u"<LI>高：すべての子要素にカラースタイルを付けます。時に冗長となります。</LI></UL></DIV>"
      u"</DIV></BODY></HTML>";
  // The encoding must agree with the charset in the page's META tag, or the Japanese text would be
  // misread.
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
  // Static, so the page is built once and its bytes stay at the same address until the process
  // ends; the pointer registered below stays good even if it is kept rather than copied. The size
  // leaves out the terminating zero.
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
  // Ids 1 and 2 are the standard OK and Cancel, which Enter and Esc trigger in a dialog.
  // CBS_DROPDOWN allows typing a property that is not in the list, and CBS_SORT orders the entries
  // added to it. The combo box's height of 100 includes its opened list, so it may overlap the
  // buttons below.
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
