// The insert panels of the main tool bars: text block, list, mail form, button, heading, table,
// horizontal rule and inline frame.
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// Describes the small captionless pop-ups that ask for a few choices before a piece of HTML is
// inserted, and files each one under its dialog number. Panel() supplies the frame, size and font,
// and the eight builders fill in the controls from the style constants here and return the
// finished template by value. RegisterInsertPanelResources() runs the builders and hands the
// results to the resource table, so nothing here opens a window or reacts to a control. Positions
// and sizes are dialog units, which scale with the panel's font.
constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// CBS_DROPDOWN leaves the text field open to typing; CBS_DROPDOWNLIST below only lets the user
// pick from the list.
constexpr DWORD kDropDown = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// Check boxes the panel toggles itself.
constexpr DWORD kToggle = WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX;
constexpr DWORD kNumber = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
// UDS_SETBUDDYINT writes the spin position into the paired edit, and UDS_NOTHOUSANDS keeps 1000
// from appearing as 1,000. UDS_AUTOBUDDY is not set, so the template alone pairs nothing.
constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

DialogTemplate Panel(short cx, short cy, const char16_t* face) {
  DialogTemplate t;
  // DS_SETFONT is what makes the face name and point size below count.
  t.style = WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.faceName = face;
  t.pointSize = 8;
  return t;
}

constexpr char16_t kGothic[] = u"ＭＳ Ｐゴシック";
constexpr char16_t kShell[] = u"MS Shell Dlg";

// 224: the block the text-block button inserts.
DialogTemplate TextBlock() {
  DialogTemplate t = Panel(92, 60, kGothic);
  // WS_GROUP on the first radio button opens a group that runs to the end of the list, so picking
  // one clears the other three. The ids do not follow the screen order: 1008 stands above 1007.
  t.items = {
      {0xFFFF, u"Static", u"ブロックテキストの挿入：", kStatic, 0, 3, 2, 86, 9},
      {1006, u"Button", u"ＤＩＶ　タグ", kRadio | WS_GROUP, 0, 10, 13, 78, 10},
      {1008, u"Button", u"Ｐ　タグ", kRadio, 0, 10, 24, 78, 10},
      {1007, u"Button", u"ＡＤＤＲＥＳＳ　タグ", kRadio, 0, 10, 35, 78, 10},
      {1009, u"Button", u"ＢＬＯＣＫＱＵＯＴＥ　タグ", kRadio, 0, 10, 46, 80, 10},
  };
  return t;
}

// 139: the list's item count and marker.
DialogTemplate List() {
  DialogTemplate t = Panel(78, 39, kGothic);
  // A combo box's height includes its dropped list, hence 120 in a panel only 39 high.
  t.items = {
      {0xFFFF, u"Static", u"リストの挿入：", kStatic, 0, 3, 2, 70, 9},
      {0xFFFF, u"Static", u"項目数：", kStatic, 0, 3, 13, 30, 9},
      {1012, u"ComboBox", u"", kDropDown, 0, 34, 11, 40, 120},
      {0xFFFF, u"Static", u"先頭：", kStatic, 0, 3, 26, 30, 9},
      {1013, u"ComboBox", u"", kDropList, 0, 34, 24, 40, 120},
  };
  return t;
}

// 148: the parts of the mail form.
DialogTemplate MailForm() {
  DialogTemplate t = Panel(79, 46, kGothic);
  t.items = {
      {0xFFFF, u"Static", u"メールフォームを挿入：", kStatic, 0, 3, 2, 74, 9},
      {0xFFFF, u"Static", u"一緒に入れる部品は：", kStatic, 0, 3, 12, 74, 9},
      {1006, u"Button", u"文字入力", kToggle, 0, 10, 22, 64, 10},
      {1007, u"Button", u"選択ボックス", kToggle, 0, 10, 33, 64, 10},
  };
  return t;
}

// 237: the table's size, header and footer; no system menu.
DialogTemplate Table() {
  DialogTemplate t = Panel(108, 51, kShell);
  t.style &= ~WS_SYSMENU;
  // Each spin starts where its edit ends: 5 + 36 = 41 and 61 + 36 = 97. Move or widen an edit and
  // its spin has to follow.
  t.items = {
      {0xFFFF, u"Static", u"表の挿入：", kStatic, 0, 3, 2, 60, 9},
      {1016, u"Edit", u"", kNumber, 0, 5, 13, 36, 12},
      {1102, UPDOWN_CLASSW, u"", kSpin, 0, 41, 13, 10, 12},
      {0xFFFF, u"Static", u"Ｘ", kStatic, 0, 52, 15, 8, 9},
      {1017, u"Edit", u"", kNumber, 0, 61, 13, 36, 12},
      {1118, UPDOWN_CLASSW, u"", kSpin, 0, 97, 13, 10, 12},
      {0xFFFF, u"Static", u"行", kStatic, 0, 20, 26, 10, 9},
      {0xFFFF, u"Static", u"列", kStatic, 0, 76, 26, 10, 9},
      {1006, u"Button", u"ヘッダーあり", kToggle, 0, 5, 37, 50, 10},
      {1007, u"Button", u"フッターあり", kToggle, 0, 56, 37, 50, 10},
  };
  return t;
}

// 149: the kind of button.
DialogTemplate Button() {
  DialogTemplate t = Panel(74, 49, kGothic);
  t.items = {
      {0xFFFF, u"Static", u"ボタンの挿入：", kStatic, 0, 3, 2, 68, 9},
      {1007, u"Button", u"四角ボタン", kRadio | WS_GROUP, 0, 10, 13, 60, 10},
      {1008, u"Button", u"ラジオボタン", kRadio, 0, 10, 24, 60, 10},
      {1009, u"Button", u"チェックボックス", kRadio, 0, 10, 35, 62, 10},
  };
  return t;
}

// 152: the heading's level.
DialogTemplate Heading() {
  DialogTemplate t = Panel(57, 28, kGothic);
  t.items = {
      {0xFFFF, u"Static", u"見出しの挿入：", kStatic, 0, 3, 2, 52, 9},
      {1012, u"ComboBox", u"", kDropDown, 0, 5, 12, 47, 90},
  };
  return t;
}

// 253: the rule's position and length.
DialogTemplate Rule() {
  DialogTemplate t = Panel(74, 90, kShell);
  // The second WS_GROUP, on 1009, separates length from position. Without it all five radio
  // buttons would form one group, and choosing a length would clear the chosen position.
  t.items = {
      {0xFFFF, u"Static", u"水平区切り：", kStatic, 0, 3, 2, 68, 9},
      {0xFFFF, u"Button", u"水平位置", kGroup, 0, 3, 12, 68, 44},
      {1006, u"Button", u"左付き", kRadio | WS_GROUP, 0, 10, 22, 55, 10},
      {1007, u"Button", u"右付き", kRadio, 0, 10, 33, 55, 10},
      {1008, u"Button", u"中央", kRadio, 0, 10, 44, 55, 10},
      {0xFFFF, u"Button", u"長さ", kGroup, 0, 3, 58, 68, 30},
      {1009, u"Button", u"全長", kRadio | WS_GROUP, 0, 10, 67, 55, 10},
      {1010, u"Button", u"ハーフサイズ", kRadio, 0, 10, 77, 55, 10},
  };
  return t;
}

// 254: the page the inline frame shows.
DialogTemplate InlineFrame() {
  DialogTemplate t = Panel(124, 24, kShell);
  t.items = {
      {0xFFFF, u"Static", u"インラインフレーム参照先：", kStatic, 0, 3, 1, 110, 9},
      {1016, u"Edit", u"", kEdit, 0, 3, 10, 98, 12},
      {1004, u"Button", u"...", kPush, 0, 103, 10, 18, 12},
  };
  return t;
}

}  // namespace

// These numbers share one dialog number space with the other registration functions, so a new
// panel needs a number unused there too.
void RegisterInsertPanelResources() {
  AfxRegisterDialogResource(224, TextBlock());
  AfxRegisterDialogResource(139, List());
  AfxRegisterDialogResource(148, MailForm());
  AfxRegisterDialogResource(237, Table());
  AfxRegisterDialogResource(149, Button());
  AfxRegisterDialogResource(152, Heading());
  AfxRegisterDialogResource(253, Rule());
  AfxRegisterDialogResource(254, InlineFrame());
}
