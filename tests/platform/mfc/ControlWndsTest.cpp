// The class library's control objects: owner-drawn items reflected to the control's own object,
// text and item access, and a picture of one dialog holding every kind of standard control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MfcTestSupport.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"

namespace {

// Builds one dialog from an in-memory template, fills its controls and checks them through their
// objects, their styles and the pixels they paint. The fixture registers the template under
// kAllControls, and creating a CStyleDialog then runs OnInitDialog, which ties member objects to
// the controls before adding items, because the owner-drawn list has to reach its object while
// items are being added. One test shows the dialog, samples pixels and saves a picture; the other
// reads contents back and moves the focus. Each test destroys the window first and then frees the
// bitmap the dialog had lent to its picture control.
constexpr UINT kAllControls = 9400;
enum : int {
  IDC_CONTROL_WNDS_NAME = 1101, IDC_NOTES, IDC_SECRET, IDC_CONTROL_WNDS_BOLD, IDC_ITALIC, IDC_SMALL, IDC_LARGE, IDC_FONTS,
  IDC_SIZES, IDC_UNITS, IDC_SWATCHES, IDC_BAR, IDC_PICTURE, IDC_APPLY, IDC_COLORS, IDC_STATUS, IDC_TOOLS
};

// Every standard control kind: labels, single- and multi-line and password edits, check boxes
// (one indeterminate), radio buttons in a group box, a sorted list, an owner-drawn list, the
// three combo kinds, a scroll bar, frames and etched lines, a picture, the push buttons, a tool
// bar (with a checked button, a hot one, a drop-down arrow and an insertion mark) and a status
// bar along the bottom.
DialogTemplate AllControls() {
  // Positions and sizes here are dialog units, which scale with the font named below, so the tests
  // ask the controls for their pixel sizes instead of using these numbers.
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.x = 10;
  t.y = 10;
  t.cx = 330;
  t.cy = 214;
  t.caption = u"スタイルの設定";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  // The order matters: it is the tab order, so stepping back from Cancel lands on OK. WS_GROUP on
  // the small radio button and again on the font list bounds the radio group. Controls that are
  // not looked up later share the id 0xFFFF. The status bar is given no size because it places
  // itself along the bottom, while the tool bar's CCS_NORESIZE and CCS_NOPARENTALIGN keep it in
  // its template rectangle.
  t.items = {
      {0xFFFF, u"Static", u"名前(&N):", WS_VISIBLE | SS_LEFT, 0, 7, 9, 40, 10},
      {IDC_CONTROL_WNDS_NAME, u"Edit", u"見出し", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 50, 7, 110, 13},
      {0xFFFF, u"Static", u"メモ(&M):", WS_VISIBLE | SS_LEFT, 0, 7, 26, 40, 10},
      {IDC_NOTES, u"Edit", u"一行目\r\n二行目のテキスト\r\nthird line", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 0, 50, 24, 110, 32},
      {0xFFFF, u"Static", u"合言葉(&P):", WS_VISIBLE | SS_LEFT, 0, 7, 62, 40, 10},
      {IDC_SECRET, u"Edit", u"secret", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_PASSWORD, 0, 50, 60, 110, 13},
      {IDC_CONTROL_WNDS_BOLD, u"Button", u"太字(&B)", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 80, 70, 10},
      {IDC_ITALIC, u"Button", u"斜体(&I)", WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE, 0, 80, 80, 70, 10},
      {0xFFFF, u"Button", u"大きさ", WS_VISIBLE | BS_GROUPBOX, 0, 7, 94, 153, 28},
      {IDC_SMALL, u"Button", u"小(&S)", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 14, 106, 60, 10},
      {IDC_LARGE, u"Button", u"大(&L)", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 80, 106, 60, 10},
      {IDC_FONTS, u"ListBox", u"", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL, 0, 7, 128, 75, 50},
      {IDC_SWATCHES, u"ListBox", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY, 0, 86, 128, 74, 50},
      {IDC_SIZES, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 170, 7, 80, 80},
      {IDC_UNITS, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, 0, 170, 24, 80, 80},
      {IDC_COLORS, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | CBS_SIMPLE, 0, 170, 42, 80, 60},
      {IDC_BAR, u"ScrollBar", u"", WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 0, 170, 106, 80, 10},
      {0xFFFF, u"Static", u"", WS_VISIBLE | SS_ETCHEDHORZ, 0, 170, 122, 150, 1},
      {IDC_PICTURE, u"Static", u"", WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN, 0, 260, 7, 60, 40},
      {0xFFFF, u"Static", u"右揃えの説明文", WS_VISIBLE | SS_RIGHT, 0, 255, 52, 65, 10},
      {0xFFFF, u"Static", u"", WS_VISIBLE | SS_GRAYFRAME, 0, 260, 66, 60, 30},
      {0xFFFF, u"Static", u"使用不可", WS_VISIBLE | WS_DISABLED | SS_LEFT, 0, 260, 100, 60, 10},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 170, 180, 46, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 222, 180, 46, 14},
      {IDC_APPLY, u"Button", u"適用(&A)", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 0, 274, 180, 46, 14},
      {IDC_STATUS, STATUSCLASSNAMEW, u"準備完了", WS_VISIBLE, 0, 0, 0, 0, 0},
      {IDC_TOOLS, TOOLBARCLASSNAMEW, u"", WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, 7, 181, 150, 16},
  };
  return t;
}

// An owner-drawn list of colour swatches of varying height: the object measures each item as
// it is added and draws it.
class CSwatchList : public CListBox {
 public:
  // Item numbers in the order they were painted. Nothing clears it, so a repaint appends the same
  // items again.
  std::vector<UINT> m_drawn;
  UINT m_measured = 0;
  // LBS_OWNERDRAWVARIABLE asks for a height per added item, so the count ends equal to the number
  // of items. The colour is not needed here, which matters because the item's data is set after
  // this call.
  void MeasureItem(LPMEASUREITEMSTRUCT item) override {
    item->itemHeight = 14;
    ++m_measured;
  }
  // The item's data is its colour. The swatch is inset by 2 on each side, so an item 14 high is
  // coloured from 2 up to 12 below its top; the selection frame goes on last, around the full
  // item.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    m_drawn.push_back(item->itemID);
    RECT swatch{item->rcItem.left + 2, item->rcItem.top + 2, item->rcItem.right - 2, item->rcItem.bottom - 2};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(item->itemData));
    FillRect(item->hDC, &swatch, brush);
    DeleteObject(brush);
    if (item->itemState & ODS_SELECTED) look::Frame(item->hDC, item->rcItem, look::Role::Selection);
  }
};

// Four 16 x 15 pictures (squares of colour on the classic grey) as tool-bar buttons: two
// push buttons, a checked one and a drop-down, then the hot button and an insertion mark.
void MakeTools(HWND bar) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(screen, 64, 15);
  HDC memory = CreateCompatibleDC(screen);
  // The bitmap that was selected before is kept so that it can be put back: the strip must be out
  // of the memory DC before it is handed over or deleted.
  HGDIOBJ old = SelectObject(memory, strip);
  RECT all{0, 0, 64, 15};
  HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(memory, &all, grey);
  DeleteObject(grey);
  const COLORREF colors[] = {RGB(220, 40, 40), RGB(40, 160, 60), RGB(30, 90, 200), RGB(240, 180, 0)};
  for (int i = 0; i < 4; ++i) {
    // Each picture has a cell 16 wide; for i = 2 the cell starts at 32 and the square covers 35 up
    // to 45, leaving a grey margin.
    RECT square{i * 16 + 3, 2, i * 16 + 13, 12};
    HBRUSH brush = CreateSolidBrush(colors[i]);
    FillRect(memory, &square, brush);
    DeleteObject(brush);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  // With a null instance, the second field is taken as a bitmap handle rather than a resource id.
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(strip)};
  ::SendMessageW(bar, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&add));
  DeleteObject(strip);
  ::SendMessageW(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  // The string index is set to -1 for no text, since the zeroed value would refer to the bar's
  // first string.
  auto button = [](int image, int command, BYTE style, BYTE state) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsStyle = style;
    b.fsState = state;
    b.iString = -1;
    return b;
  };
  // The separator takes an index too, so the checked button is 3 and the drop-down is 4. The last
  // button has state 0, without TBSTATE_ENABLED, and so shows the disabled look. Hot item 1 is
  // command 2002.
  TBBUTTON buttons[] = {button(0, 2001, BTNS_BUTTON, TBSTATE_ENABLED), button(1, 2002, BTNS_BUTTON, TBSTATE_ENABLED),
                        button(0, 0, BTNS_SEP, 0), button(2, 2003, BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED),
                        button(3, 2004, BTNS_DROPDOWN, TBSTATE_ENABLED), button(1, 2005, BTNS_BUTTON, 0)};
  ::SendMessageW(bar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
  ::SendMessageW(bar, TB_SETHOTITEM, 1, 0);
  // After index 4 means between the drop-down (2004) and the disabled button (2005).
  TBINSERTMARK mark{4, TBIMHT_AFTER};
  ::SendMessageW(bar, TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
}

class CStyleDialog : public CDialog {
 public:
  CStyleDialog() : CDialog(kAllControls) {}
  // This object and the control objects below are attached to live windows in OnInitDialog, so the
  // tests destroy the window before the dialog object goes out of scope.
  CSwatchList m_swatches;
  CComboBox m_sizes, m_units, m_colors;
  CListBox m_fonts;
  CScrollBar m_bar;
  // STM_SETIMAGE does not pass ownership to the control, so whoever creates the dialog deletes
  // this, after the window is gone.
  HBITMAP m_picture = nullptr;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Must come before the AddString calls: the measure requests sent while items are added would
    // otherwise miss the object.
    m_swatches.SubclassDlgItem(IDC_SWATCHES, this);
    m_sizes.SubclassDlgItem(IDC_SIZES, this);
    m_units.SubclassDlgItem(IDC_UNITS, this);
    m_colors.SubclassDlgItem(IDC_COLORS, this);
    m_fonts.SubclassDlgItem(IDC_FONTS, this);
    m_bar.SubclassDlgItem(IDC_BAR, this);
    for (const char16_t* font : {u"メイリオ", u"Arial", u"serif", u"ＭＳ 明朝", u"monospace", u"cursive"})
      m_fonts.AddString(font);
    // The list is LBS_EXTENDEDSEL, so SetSel is used rather than SetCurSel. Index 1 counts in
    // sorted order, not in the order added above.
    m_fonts.SetSel(1);
    // The list has no LBS_HASSTRINGS, so the pointer argument is not read as text and can carry
    // the colour as a plain value.
    for (COLORREF color : {RGB(220, 40, 40), RGB(40, 160, 60), RGB(30, 90, 200), RGB(240, 180, 0)})
      m_swatches.SetItemData(m_swatches.AddString(reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(color))), color);
    m_swatches.SetCurSel(2);
    for (const char16_t* size : {u"小さい", u"普通", u"大きい"}) m_sizes.AddString(size);
    m_sizes.SetCurSel(1);
    for (const char16_t* unit : {u"px", u"em", u"%", u"pt"}) m_units.AddString(unit);
    // This text matches no entry; a CBS_DROPDOWN combo accepts it because it has an edit field.
    m_units.SetWindowText(u"1.5em");
    for (const char16_t* color : {u"red", u"green", u"blue"}) m_colors.AddString(color);
    m_colors.SetCurSel(2);
    // Range 0 to 100, page 20, position 30. The page shortens the reachable range: 100 - 20 + 1
    // gives the limit of 81.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 20, 30, 0};
    m_bar.SetScrollInfo(&info);
    // Right edges of the parts: 0 to 300, 300 to 460, and -1 for the rest of the bar. In the texts
    // below, one leading tab centres and two align right.
    int edges[] = {300, 460, -1};
    GetDlgItem(IDC_STATUS)->SendMessage(SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    GetDlgItem(IDC_STATUS)->SendMessage(SB_SETTEXTW, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>(u"\t挿入"));
    GetDlgItem(IDC_STATUS)->SendMessage(SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"\t\t行 1, 列 3"));
    MakeTools(GetDlgItem(IDC_TOOLS)->m_hWnd);
    CheckDlgButton(IDC_CONTROL_WNDS_BOLD, BST_CHECKED);
    CheckDlgButton(IDC_ITALIC, BST_INDETERMINATE);
    CheckDlgButton(IDC_LARGE, BST_CHECKED);
    // A small gradient picture.
    HDC screen = ::GetDC(nullptr);
    m_picture = CreateCompatibleBitmap(screen, 40, 24);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, m_picture);
    for (int x = 0; x < 40; ++x) {
      RECT column{x, 0, x + 1, 24};
      // Stays within a byte: at x = 39 red is 255 - 156 = 99 and blue is 60 + 156 = 216.
      HBRUSH brush = CreateSolidBrush(RGB(255 - x * 4, 120, 60 + x * 4));
      FillRect(memory, &column, brush);
      DeleteObject(brush);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    GetDlgItem(IDC_PICTURE)->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_picture));
    return TRUE;
  }
};

class ControlWndsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    AfxRegisterDialogResource(kAllControls, AllControls());
  }
  CWinApp m_app{u"Quorvane"};
};

// Takes client coordinates and reads what is already on the window, so painting has to be finished
// before it is called.
COLORREF Pixel(HWND hwnd, int x, int y) {
  HDC dc = ::GetDC(hwnd);
  COLORREF color = GetPixel(dc, x, y);
  ::ReleaseDC(hwnd, dc);
  return color;
}

TEST_F(ControlWndsTest, PictureOfADialogHoldingEveryControlKind) {
  CStyleDialog dialog;
  ASSERT_TRUE(dialog.Create(kAllControls));
  dialog.ShowWindow(SW_SHOW);
  // Focus in an edit leaves the default look with OK, which the outline check relies on.
  dialog.GetDlgItem(IDC_CONTROL_WNDS_NAME)->SetFocus();
  dialog.UpdateWindow();
  PumpPending();

  // The owner-drawn list's own object measured and drew every item with its colour.
  EXPECT_EQ(dialog.m_swatches.m_measured, 4u);
  // Holds if each item was painted exactly once, in order; an extra repaint before this line would
  // lengthen the list.
  EXPECT_EQ(dialog.m_swatches.m_drawn, (std::vector<UINT>{0, 1, 2, 3}));
  RECT item{};
  dialog.m_swatches.GetItemRect(1, &item);
  EXPECT_EQ(item.bottom - item.top, 14);
  EXPECT_EQ(Pixel(dialog.m_swatches.m_hWnd, 10, item.top + 7), RGB(40, 160, 60));
  // The default button is outlined in the accent; the sorted list selects its second item.
  RECT ok{};
  ::GetClientRect(dialog.GetDlgItem(IDOK)->m_hWnd, &ok);
  EXPECT_EQ(Pixel(dialog.GetDlgItem(IDOK)->m_hWnd, ok.right / 2, 0), look::Color(look::Role::HotBorder));
  CString text;
  dialog.m_fonts.GetText(0, text);
  EXPECT_EQ(text, CString(u"Arial"));
  // Rows share one height, so row / 2 is the middle of the first row and row + row / 2 the middle
  // of the second; with a height of 12 these are 6 and 18.
  int row = dialog.m_fonts.GetItemHeight(0);
  EXPECT_EQ(Pixel(dialog.m_fonts.m_hWnd, 2, row / 2), look::Color(look::Role::Field));
  EXPECT_EQ(Pixel(dialog.m_fonts.m_hWnd, 2, row + row / 2), look::Color(look::Role::Selection));

  // The radio buttons inside the group box are drawn over it: the checked one's dot shows.
  HWND large = dialog.GetDlgItem(IDC_LARGE)->m_hWnd;
  RECT radio{};
  ::GetClientRect(large, &radio);
  EXPECT_EQ(Pixel(large, 6, radio.bottom / 2), look::Color(look::Role::Selection));

  std::string path = std::string(QV_OUTPUT_DIR) + "/controls.png";
  EXPECT_TRUE(CaptureWindowToPng(dialog.m_hWnd, path.c_str()));
  dialog.DestroyWindow();
  DeleteObject(dialog.m_picture);
}

TEST_F(ControlWndsTest, ObjectsReadAndFillTheirControls) {
  CStyleDialog dialog;
  ASSERT_TRUE(dialog.Create(kAllControls));
  CString text;
  dialog.m_units.GetLBText(0, text);  // sorted
  EXPECT_EQ(text, CString(u"%"));
  // Index 9 is past the four units; the result must be empty even though the string still held the
  // previous entry.
  dialog.m_units.GetLBText(9, text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(dialog.m_sizes.FindStringExact(-1, u"大きい"), 2);
  EXPECT_EQ(dialog.m_sizes.GetCurSel(), 1);
  // Starts as TRUE so that the check below proves the call wrote to it. The point lies 2 pixels
  // into the second row, hence item 1.
  BOOL outside = TRUE;
  EXPECT_EQ(dialog.m_fonts.ItemFromPoint(CPoint(5, dialog.m_fonts.GetItemHeight(0) + 2), outside), 1u);
  EXPECT_FALSE(outside);
  EXPECT_EQ(dialog.m_bar.GetScrollLimit(), 81);
  EXPECT_EQ(dialog.m_bar.GetScrollPos(), 30);

  CEdit notes;
  ASSERT_TRUE(notes.SubclassDlgItem(IDC_NOTES, &dialog));
  char16_t line[32] = {};
  EXPECT_EQ(notes.GetLine(1, line, 32), 8);
  EXPECT_EQ(std::u16string(line, 8), u"二行目のテキスト");
  EXPECT_EQ(notes.GetLineCount(), 3);
  // Line breaks count as two characters: 3 + 2 for the first line and 8 + 2 for the second put the
  // third at 15.
  EXPECT_EQ(notes.LineIndex(2), 15);
  // Detaches the local object, so the edit handles its own messages again during the focus steps.
  notes.UnsubclassWindow();

  // Moving the focus from the program moves the default-button look as the keyboard does.
  dialog.ShowWindow(SW_SHOW);
  // Unlike a bare SetFocus, this goes through the dialog, which also moves the default-button
  // style from OK to Cancel.
  dialog.GotoDlgCtrl(dialog.GetDlgItem(IDCANCEL));
  EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDCANCEL)->m_hWnd);
  EXPECT_EQ(dialog.GetDlgItem(IDCANCEL)->GetStyle() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(dialog.GetDlgItem(IDOK)->GetStyle() & BS_TYPEMASK, BS_PUSHBUTTON);
  dialog.PrevDlgCtrl();
  EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDOK)->m_hWnd);
  dialog.DestroyWindow();
  DeleteObject(dialog.m_picture);
}

}  // namespace
