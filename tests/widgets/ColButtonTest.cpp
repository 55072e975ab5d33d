// The colour button and the colour combo inside a dialog: the caption colour, the anchored
// moves on a parent resize, the hot look, and the swatches of the combo's colour items.
#include <gtest/gtest.h>

#include <string>

#include "WidgetCanvas.h"
#include "foundation/AppNotify.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlLook.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "text/HtmlStr.h"
#include "widgets/ColButton.h"
#include "widgets/ColCombo.h"

namespace {

constexpr UINT kTemplate = 9611;
constexpr int kLine = 1005, kMark = 1059, kList = 1100, kPlain = 1101;

void ColButtonPump() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

COLORREF Pixel(HWND hwnd, int x, int y) {
  HDC dc = ::GetDC(hwnd);
  const COLORREF color = GetPixel(dc, x, y);
  ::ReleaseDC(hwnd, dc);
  return color;
}

RECT InParent(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class ColourDialog : public CDialog {
 public:
  ColourDialog() : CDialog(kTemplate) {}
  CColButton line, mark;
  CColCombo list;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    line.SubclassButtonAnchored(kLine, this, CColButton::kAnchorTop | CColButton::kAnchorRight);
    line.SetColor(0xFF0000);
    mark.SubclassButton(kMark, this);
    mark.SetColor(RGB(255, 255, 0));
    list.SubclassDlgItem(kList, this);
    return TRUE;
  }
};

class ColButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterResources();
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 120;
    t.caption = u"色のボタン";
    t.faceName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.items = {
        {kLine, u"Button", u"線の色", WS_VISIBLE | BS_OWNERDRAW, 0, 130, 7, 60, 16},
        {kMark, u"Button", u"マーク", WS_VISIBLE | BS_OWNERDRAW, 0, 7, 7, 60, 16},
        {kList, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
         0, 7, 40, 120, 80},
        {kPlain, u"Button", u"普通", WS_VISIBLE, 0, 130, 40, 60, 14},
    };
    AfxRegisterDialogResource(kTemplate, t);
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    ColButtonPump();
  }
  void TearDown() override { dialog.DestroyWindow(); }

  ColourDialog dialog;
};

}  // namespace

TEST(ColButtonColour, CaptionIsBlackOnLightFacesAndWhiteOnDarkOnes) {
  struct Case {
    COLORREF face;
    COLORREF caption;
  };
  const Case cases[] = {
      {0x808080, 0xFFFFFF},            // mean 128 is not above the middle
      {RGB(129, 129, 129), 0x000000},  // mean 129
      {0x00FFFF, 0x000000},            // yellow, mean 170
      {0xFF0000, 0xFFFFFF},            // blue
      {RGB(255, 255, 255), 0x000000},
  };
  CColButton button;
  EXPECT_EQ(button.faceColor, 0xFF0000u);
  EXPECT_EQ(button.textColor, 0xFFFFFFu);
  for (const Case& c : cases) {
    button.SetColor(c.face);
    EXPECT_EQ(button.faceColor, c.face);
    EXPECT_EQ(button.textColor, c.caption) << std::hex << c.face;
  }
}

TEST_F(ColButtonTest, FaceIsFilledWithTheColourInsideTheThemedFrame) {
  RECT r{};
  ::GetClientRect(dialog.line.GetSafeHwnd(), &r);
  // The face leaves the frame and three more pixels free on the left and right.
  EXPECT_EQ(Pixel(dialog.line.GetSafeHwnd(), 7, r.bottom / 2), 0xFF0000u);
  EXPECT_EQ(Pixel(dialog.line.GetSafeHwnd(), r.right - 7, 4), 0xFF0000u);
  EXPECT_NE(Pixel(dialog.line.GetSafeHwnd(), 4, r.bottom / 2), 0xFF0000u);
  EXPECT_EQ(Pixel(dialog.line.GetSafeHwnd(), r.right / 2, 0), look::Color(look::Role::Border));
  EXPECT_EQ(Pixel(dialog.mark.GetSafeHwnd(), 7, 4), RGB(255, 255, 0));

  // A new colour shows once the owner repaints.
  dialog.line.SetColor(RGB(0, 128, 0));
  dialog.line.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Pixel(dialog.line.GetSafeHwnd(), 7, r.bottom / 2), RGB(0, 128, 0));
}

TEST_F(ColButtonTest, DrawsItsDisabledAndDefaultLooksFromTheItemState) {
  // The look comes from the item's state, not from what the drawing request asks to redraw:
  // a request for the focus alone does not turn a normal button into a disabled one.
  WidgetCanvas canvas(80, 30);
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_BUTTON;
  d.hDC = canvas.dc;
  d.rcItem = RECT{0, 0, 80, 30};
  d.itemAction = ODA_FOCUS;
  dialog.mark.DrawItem(&d);
  EXPECT_EQ(canvas.At(40, 0), look::Color(look::Role::Border));
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = ODS_DEFAULT;
  dialog.mark.DrawItem(&d);
  EXPECT_EQ(canvas.At(40, 1), look::Color(look::Role::HotBorder));
  EXPECT_EQ(canvas.At(10, 15), RGB(255, 255, 0));

  // Without visual styles the colour still shows.
  HTHEME theme = dialog.mark.theme;
  dialog.mark.theme = nullptr;
  WidgetCanvas plain(80, 30);
  d.hDC = plain.dc;
  dialog.mark.DrawItem(&d);
  dialog.mark.theme = theme;
  EXPECT_EQ(plain.At(10, 15), RGB(255, 255, 0));
}

TEST_F(ColButtonTest, HotWhileTheMouseIsOverIt) {
  RECT r{};
  GetWindowRect(dialog.line.GetSafeHwnd(), &r);
  InjectMouseMove(POINT{r.left + 5, r.top + 5});
  ColButtonPump();
  EXPECT_FALSE(dialog.line.mouseOutside);
  EXPECT_EQ(Pixel(dialog.line.GetSafeHwnd(), (r.right - r.left) / 2, 0), look::Color(look::Role::HotBorder));
  InjectMouseLeave();
  ColButtonPump();
  EXPECT_TRUE(dialog.line.mouseOutside);
  EXPECT_EQ(Pixel(dialog.line.GetSafeHwnd(), (r.right - r.left) / 2, 0), look::Color(look::Role::Border));
}

TEST_F(ColButtonTest, AnchoredButtonsFollowTheParentsEdges) {
  CColButton& b = dialog.line;
  // A known home place: 200..260 in a parent 300 wide, 10..30 in one 200 high.
  b.homeRect = RECT{200, 10, 260, 30};
  b.parentRect = RECT{0, 0, 300, 200};
  struct Case {
    int anchor;
    int width, height;
    RECT expected;
  };
  const Case cases[] = {
      {6, 400, 200, {300, 10, 360, 30}},   // top and right: moves with the right edge
      {6, 250, 200, {200, 10, 260, 30}},   // never left of its home
      {5, 400, 200, {200, 10, 360, 30}},   // left and right: stretches
      {2, 400, 300, {200, 10, 260, 30}},   // top only: stays
      {8, 300, 260, {200, 70, 260, 90}},   // bottom only: moves down
      {10, 300, 260, {200, 10, 260, 90}},  // top and bottom: stretches
      {12, 350, 150, {250, 10, 310, 30}},  // right and bottom: never above its home
  };
  for (const Case& c : cases) {
    b.anchor = c.anchor;
    b.SendMessage(WM_APP_NOTIFY, APN_PARENT_RESIZED, MAKELPARAM(c.width, c.height));
    const RECT r = InParent(b.GetSafeHwnd());
    EXPECT_EQ(r.left, c.expected.left) << c.anchor << " " << c.width;
    EXPECT_EQ(r.top, c.expected.top) << c.anchor << " " << c.height;
    EXPECT_EQ(r.right, c.expected.right) << c.anchor << " " << c.width;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.anchor << " " << c.height;
  }
  // Other codes leave it where it is.
  b.SendMessage(WM_APP_NOTIFY, 8, MAKELPARAM(900, 900));
  EXPECT_EQ(InParent(b.GetSafeHwnd()).right, 310);
}

TEST_F(ColButtonTest, SetAnchorRemembersThePlaceInTheParent) {
  const RECT r = InParent(dialog.line.GetSafeHwnd());
  EXPECT_EQ(dialog.line.anchor, 6);
  EXPECT_EQ(dialog.line.homeRect.left, r.left);
  EXPECT_EQ(dialog.line.homeRect.bottom, r.bottom);
  RECT client{};
  ::GetClientRect(dialog.GetSafeHwnd(), &client);
  EXPECT_EQ(dialog.line.parentRect.right, client.right);
  EXPECT_EQ(dialog.mark.anchor, 2);
}

TEST(ColComboColour, FindsTheFirstColourCodeOfAnItemText) {
  struct Case {
    const char16_t* text;
    BOOL found;
    COLORREF color;
  };
  const Case cases[] = {
      {u"red #f00", TRUE, RGB(255, 0, 0)},
      {u"aliceblue #F0F8FF", TRUE, RGB(0xF0, 0xF8, 0xFF)},
      {u"#123456 and #ffffff", TRUE, RGB(0x12, 0x34, 0x56)},
      {u"red", FALSE, 0},
      {u"#zz", FALSE, 0},
      {u"", FALSE, 0},
  };
  for (const Case& c : cases) {
    COLORREF color = 0xABCDEF;
    EXPECT_EQ(CColCombo::GetItemColor(c.text, color), c.found);
    if (c.found) EXPECT_EQ(color, c.color);
  }
}

TEST_F(ColButtonTest, ComboListsTheNamedColoursWithSwatches) {
  // Named colours as "name #rrggbb" (the value read through the page parser's names), and
  // one item without a code.
  const char16_t* const names[] = {u"aliceblue", u"coral", u"darkslategray", u"gold", u"lightgrey",
                                   u"navy", u"red", u"yellowgreen"};
  for (const char16_t* name : names) {
    CHtmlStr value(name);
    dialog.list.AddString(CString(name) + u" " + CHtmlStr::FormatHexColor(value.ToColorRef()));
  }
  dialog.list.AddString(u"なし");
  EXPECT_EQ(dialog.list.GetCount(), 9);
  CString text;
  dialog.list.GetLBText(0, text);
  EXPECT_EQ(text, CString(u"aliceblue #f0f8ff"));

  // Drawn into a picture: "red #ff0000" gets a red swatch after the text, "なし" none.
  const int red = dialog.list.FindStringExact(-1, u"red #ff0000");
  ASSERT_GE(red, 0);
  const int none = dialog.list.GetCount() - 1;
  WidgetCanvas canvas(200, 40);
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_COMBOBOX;
  d.hDC = canvas.dc;
  d.itemID = static_cast<UINT>(red);
  d.rcItem = RECT{0, 0, 200, 20};
  dialog.list.DrawItem(&d);
  d.itemID = static_cast<UINT>(none);
  d.rcItem = RECT{0, 20, 200, 40};
  d.itemState = ODS_SELECTED;
  dialog.list.DrawItem(&d);
  int swatch = -1;
  for (int x = 0; x < 200 && swatch < 0; ++x)
    if (canvas.At(x, 10) == RGB(255, 0, 0)) swatch = x;
  ASSERT_GT(swatch, 20);                              // after the text
  EXPECT_EQ(canvas.At(swatch - 1, 10), RGB(0, 0, 0));  // its black border
  for (int x = 0; x < 200; ++x) EXPECT_NE(canvas.At(x, 30), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(199, 30), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_TRUE(canvas.WritePng("colour_combo_items.png"));

  // An empty list asks for item -1: nothing is drawn.
  WidgetCanvas empty(50, 20);
  d.hDC = empty.dc;
  d.itemID = static_cast<UINT>(-1);
  dialog.list.DrawItem(&d);
  EXPECT_EQ(empty.Ink(0, 0, 50, 20), 0);

  dialog.list.SetCurSel(red);
  dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ColButtonPump();
  EXPECT_TRUE(CaptureWindowToPng(dialog.GetSafeHwnd(),
                                 (std::string(QV_WIDGETS_PICTURES) + "/colour_button_and_combo.png").c_str()));
}
