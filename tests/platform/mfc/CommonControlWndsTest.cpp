// The class library's common-control objects over a dialog holding every common control kind:
// list views, tree views, tabs, sliders, spin buttons, progress bars, tool tips, the extended
// combo box and image lists, and a picture of that dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MfcTestSupport.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/CommonControlWnds.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/TreeCtrl.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/ControlLook.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"

namespace {

constexpr UINT kCommonControls = 9410;
enum : int { IDC_LIST = 1201, IDC_TREE, IDC_TAB, IDC_SLIDER, IDC_VALUE, IDC_SPIN, IDC_PROGRESS, IDC_KINDS };

DialogTemplate CommonControls() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.x = 10;
  t.y = 10;
  t.cx = 340;
  t.cy = 210;
  t.caption = u"一覧と木";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  // Order matters here: UDS_AUTOBUDDY takes the control just before the spin button as its buddy,
  // so IDC_SPIN has to follow IDC_VALUE directly. The spin button's zero position is harmless
  // because UDS_ALIGNRIGHT places it against that buddy.
  t.items = {
      {IDC_LIST, WC_LISTVIEWW, u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS, 0, 12, 24, 190, 100},
      {IDC_TREE, WC_TREEVIEWW, u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 208, 24, 120, 100},
      {IDC_SLIDER, TRACKBAR_CLASSW, u"", WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, 0, 12, 130, 120, 16},
      {IDC_VALUE, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 0, 140, 131, 50, 13},
      {IDC_SPIN, UPDOWN_CLASSW, u"", WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0, 10, 13},
      {IDC_KINDS, WC_COMBOBOXEXW, u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 208, 130, 120, 80},
      {IDC_PROGRESS, PROGRESS_CLASSW, u"", WS_VISIBLE, 0, 12, 152, 316, 10},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 230, 180, 46, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP, 0, 282, 180, 46, 14},
      // Last, so that it lies beneath the controls on its page.
      {IDC_TAB, WC_TABCONTROLW, u"", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 5, 5, 330, 200},
  };
  return t;
}

// A 16 x 16 square of one colour with a transparent magenta corner, for the image lists.
HBITMAP Square(COLORREF color) {
  HDC screen = ::GetDC(nullptr);
  // Made compatible with the screen, not with the memory DC, which starts with a monochrome bitmap
  // selected and would give a bitmap without colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // FillRect leaves out the right and bottom edges: inner covers pixels 3 to 12, a 10 x 10 mark,
  // and corner covers 0 to 2, so the two touch without overlapping.
  RECT all{0, 0, 16, 16}, inner{3, 3, 13, 13}, corner{0, 0, 3, 3};
  HBRUSH fill = CreateSolidBrush(RGB(255, 255, 255)), mark = CreateSolidBrush(color), key = CreateSolidBrush(RGB(255, 0, 255));
  // White goes first because it covers the whole square and would wipe out the mark and the
  // corner.
  FillRect(memory, &all, fill);
  FillRect(memory, &inner, mark);
  FillRect(memory, &corner, key);
  DeleteObject(fill);
  DeleteObject(mark);
  DeleteObject(key);
  // The bitmap is taken out of the DC before the DC goes, leaving it free for other use. The
  // caller owns the returned handle.
  SelectObject(memory, old);
  DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

// The dialog both tests share. The control members are empty objects until OnInitDialog attaches
// them to the template's windows and fills them; the texts, item data, positions and selections
// set there are the values the tests expect, so a change in one place needs a change in the other.
class CCommonDialog : public CDialog {
 public:
  CCommonDialog() : CDialog(kCommonControls) {}
  CListCtrl m_list;
  CTreeCtrl m_tree;
  CTabCtrl m_tab;
  CSliderCtrl m_slider;
  CSpinButtonCtrl m_spin;
  CProgressCtrl m_progress;
  CComboBoxEx m_kinds;
  CToolTipCtrl m_tips;
  CImageList m_images;
  // Kept from OnInitDialog so that tests can reach the body item without searching the tree; null
  // until then.
  HTREEITEM m_body = nullptr;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tab.SubclassDlgItem(IDC_TAB, this);
    m_slider.SubclassDlgItem(IDC_SLIDER, this);
    m_spin.SubclassDlgItem(IDC_SPIN, this);
    m_progress.SubclassDlgItem(IDC_PROGRESS, this);
    m_kinds.SubclassDlgItem(IDC_KINDS, this);

    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1);
    for (COLORREF color : {RGB(220, 40, 40), RGB(40, 160, 60), RGB(30, 90, 200)}) {
      CBitmap bitmap;
      // The CBitmap takes over the handle and deletes it at the end of each pass. That is fine
      // since Add copies the pixels, turning magenta ones into the transparent mask.
      bitmap.Attach(Square(color));
      m_images.Add(&bitmap, RGB(255, 0, 255));
    }
    // Using the current count as the index appends each tab, which keeps the array's order.
    for (const char16_t* name : {u"要素", u"属性", u"スタイル"}) m_tab.InsertItem(m_tab.GetItemCount(), name);

    // LVS_EX_CHECKBOXES has to be on before SetCheck below, since the check mark is kept in the
    // state image this style brings.
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_LABELTIP);
    // The list shares the dialog's image list rather than owning it.
    m_list.ModifyStyle(0, LVS_SHAREIMAGELISTS);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // Both columns exist before any row is filled, as SetItemText on subitem 1 needs a column 1.
    m_list.InsertColumn(0, u"sourceIndex", LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, u"outerHtml", LVCFMT_LEFT, 200);
    const char16_t* rows[][2] = {{u"0", u"<html>"}, {u"1", u"<head>"}, {u"4", u"<body class=\"main\">"},
                                 {u"5", u"<div id=\"top\">"}, {u"9", u"<p>段落</p>"}};
    for (int i = 0; i < 5; ++i) {
      // Five rows share three images, so i % 3 gives 0, 1, 2, 0, 1.
      m_list.InsertItem(i, rows[i][0], i % 3);
      m_list.SetItemText(i, 1, rows[i][1]);
      // Data falls from 100 to 96 as the rows go down, so sorting by ascending data reverses the
      // list.
      m_list.SetItemData(i, static_cast<DWORD_PTR>(100 - i));
    }
    m_list.SetCheck(2);
    m_list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    HTREEITEM html = m_tree.InsertItem(u"html");
    m_tree.InsertItem(u"head", html);
    m_body = m_tree.InsertItem(u"body", html);
    m_tree.SetItemData(m_body, 44);
    m_tree.InsertItem(u"div", m_body);
    m_tree.InsertItem(u"p", m_body);
    // Expanding comes after the children are inserted, because an item without children has
    // nothing to expand.
    m_tree.Expand(html, TVE_EXPAND);
    m_tree.Expand(m_body, TVE_EXPAND);
    m_tree.SelectItem(m_body);

    m_slider.SetRange(0, 20);
    m_slider.SetPos(8);
    m_spin.SetRange32(0, 100);
    // UDS_SETBUDDYINT makes this also write 12 into the edit field beside the spin button.
    m_spin.SetPos32(12);
    m_progress.SetRange32(0, 10);
    m_progress.SetPos(6);

    m_kinds.SetImageList(&m_images);
    const char16_t* kinds[] = {u"赤い見出し", u"緑の段落", u"青いリンク"};
    for (int i = 0; i < 3; ++i) {
      COMBOBOXEXITEMW item{};
      // Only fields named in the mask are read, so the indent of the third entry would be ignored
      // without CBEIF_INDENT.
      item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
      item.iItem = i;
      item.pszText = const_cast<LPWSTR>(kinds[i]);
      item.iImage = item.iSelectedImage = i;
      item.iIndent = i == 2 ? 1 : 0;
      m_kinds.InsertItem(&item);
    }
    m_kinds.SetCurSel(1);

    // The tool tip is not in the template, so it is created here instead of being subclassed.
    m_tips.Create(this, TTS_ALWAYSTIP);
    m_tips.AddTool(GetDlgItem(IDOK), u"閉じる");
    return TRUE;
  }
};

class CommonControlWndsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    InitCommonControls();
    // The template has to be registered before a test calls Create, which finds it by this number.
    AfxRegisterDialogResource(kCommonControls, CommonControls());
  }
  CWinApp m_app{u"Quorvane"};
};

TEST_F(CommonControlWndsTest, ObjectsReadAndChangeTheirControls) {
  CCommonDialog dialog;
  // Create runs OnInitDialog before it returns, so the controls are already filled on the next
  // line.
  ASSERT_TRUE(dialog.Create(kCommonControls));
  CListCtrl& list = dialog.m_list;
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(list.GetItemText(2, 1), CString(u"<body class=\"main\">"));
  // Row 4 was given 100 - 4.
  EXPECT_EQ(list.GetItemData(4), 96u);
  EXPECT_TRUE(list.GetCheck(2));
  EXPECT_FALSE(list.GetCheck(1));
  // Starting from -1 includes row 0 in the search.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);

  // A text longer than the first buffer is read whole.
  std::u16string longText(700, u'字');
  list.SetItemText(0, 1, longText.c_str());
  EXPECT_EQ(list.GetItemText(0, 1).GetLength(), 700);

  // Sorting by data: ascending data puts the last row first.
  list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); }, 0);
  // The smallest data, 96, belongs to the row whose text is 9. The selected row held 97, so it
  // comes second, at index 1. Row numbers used before the sort no longer name the same rows.
  EXPECT_EQ(list.GetItemText(0, 0), CString(u"9"));
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);  // the selection moved with its row

  CTreeCtrl& tree = dialog.m_tree;
  EXPECT_EQ(tree.GetSelectedItem(), dialog.m_body);
  EXPECT_EQ(tree.GetItemText(tree.GetParentItem(dialog.m_body)), CString(u"html"));
  EXPECT_EQ(tree.GetItemData(dialog.m_body), 44u);
  EXPECT_TRUE(tree.ItemHasChildren(dialog.m_body));
  EXPECT_FALSE(tree.ItemHasChildren(tree.GetChildItem(dialog.m_body)));
  // html, head, body, div and p.
  EXPECT_EQ(tree.GetCount(), 5u);

  EXPECT_EQ(dialog.m_tab.GetItemCount(), 3);
  EXPECT_EQ(dialog.m_slider.GetPos(), 8);
  // The handles are compared, not the CWnd pointers, as two objects may stand for one window.
  EXPECT_EQ(dialog.m_spin.GetBuddy()->m_hWnd, dialog.GetDlgItem(IDC_VALUE)->m_hWnd);
  CString value;
  dialog.GetDlgItem(IDC_VALUE)->GetWindowText(value);
  EXPECT_EQ(value, CString(u"12"));
  // StepIt returns the position before the step. The default step of 10 takes 6 to 16, beyond the
  // top of 10.
  EXPECT_EQ(dialog.m_progress.StepIt(), 6);
  EXPECT_EQ(dialog.m_progress.GetPos(), 16 - 10);  // past the top: round again from the bottom
  EXPECT_EQ(dialog.m_kinds.GetCurSel(), 1);
  EXPECT_EQ(dialog.m_tips.GetToolCount(), 1);
  // The window is destroyed while the dialog's members, among them the image list its controls
  // use, still exist.
  dialog.DestroyWindow();
}

TEST_F(CommonControlWndsTest, PictureOfADialogHoldingEveryCommonControlKind) {
  CCommonDialog dialog;
  ASSERT_TRUE(dialog.Create(kCommonControls));
  // The template has no WS_VISIBLE for the dialog itself, so Create leaves it hidden and nothing
  // would be painted.
  dialog.ShowWindow(SW_SHOW);
  dialog.m_list.SetFocus();
  dialog.UpdateWindow();
  // UpdateWindow paints the dialog but not its children, so their pending paint messages have to
  // be handled before a pixel is read.
  PumpPending();
  // The selected row is drawn across in the selection colour; the checked box in the mark.
  RECT row{};
  // Row 3 is the one OnInitDialog selected. The rectangle is in the list's client coordinates,
  // which match the DC taken from the list.
  dialog.m_list.GetItemRect(3, &row, LVIR_BOUNDS);
  HDC dc = ::GetDC(dialog.m_list.m_hWnd);
  // The first column is 100 wide, so 150 falls in the second; it has the selection colour only
  // because of LVS_EX_FULLROWSELECT.
  EXPECT_EQ(GetPixel(dc, row.left + 150, row.top + 2), look::Color(look::Role::Selection));
  ::ReleaseDC(dialog.m_list.m_hWnd, dc);
  std::string path = std::string(QV_OUTPUT_DIR) + "/commctrl.png";
  // Only the success of the capture is checked; the picture itself is left for a person to look
  // at.
  EXPECT_TRUE(CaptureWindowToPng(dialog.m_hWnd, path.c_str()));
  dialog.DestroyWindow();
}

}  // namespace
