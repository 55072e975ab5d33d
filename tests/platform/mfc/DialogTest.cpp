// Dialogs from templates: a modal dialog filled by data exchange and closed by a click on OK,
// Esc cancelling, a modeless dialog created hidden and shown, an edited copy of a template,
// and a picture of a dialog with Japanese texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "MfcTestSupport.h"
#include "platform/base/MulDiv.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"

namespace {

// Registers two dialog templates and acts on the dialogs made from them. DoModal blocks, so a test
// hands its actions to m_onShown; the WM_KICKIDLE handler runs them inside the modal loop, and
// they end it by a click, a key or EndDialog. Members fill the controls when the dialog
// initialises and are read back on OK, while a cancel leaves them unchanged. Modeless dialogs come
// from Create, which returns at once, and the test takes them down directly or with their parent.
constexpr UINT kAttrDialog = 9300;
constexpr UINT kPanelDialog = 9301;
constexpr int IDC_DIALOG_NAME = 1001;
constexpr int IDC_DIALOG_BOLD = 1002;
constexpr int IDC_LEFT = 1003;
constexpr int IDC_CENTER = 1004;

// Positions and sizes are in dialog units, not pixels. Later tests repeat some of these numbers
// (the origin 20,20, the width 186, the 50 by 14 OK button, the edit field's place), so a change
// here has to be made there too.
DialogTemplate AttrTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.x = 20;
  t.y = 20;
  t.cx = 186;
  t.cy = 96;
  t.caption = u"ＨＴＭＬ属性の設定";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  // The order matters. WS_GROUP on the left-align button opens the radio group, the centre button
  // without it belongs to the same group, and WS_GROUP on OK closes it. DDX_Radio counts within
  // that group, so left is 0 and centre is 1.
  t.items = {
      {0xFFFF, u"Static", u"名前(&N):", WS_VISIBLE | SS_LEFT, 0, 7, 9, 40, 10},
      {IDC_DIALOG_NAME, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 50, 7, 128, 13},
      {IDC_DIALOG_BOLD, u"Button", u"太字にする", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 26, 100, 12},
      {IDC_LEFT, u"Button", u"左揃え", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 7, 42, 60, 12},
      {IDC_CENTER, u"Button", u"中央揃え", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 70, 42, 60, 12},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 76, 74, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 130, 74, 50, 14},
  };
  return t;
}

class CAttrDialog : public CDialog {
 public:
  CAttrDialog() : CDialog(kAttrDialog) {}
  CString m_name;
  int m_bold = 0;
  int m_align = 0;
  // Runs once, at the modal loop's first idle moment (the dialog is on screen by then).
  std::function<void(CAttrDialog&)> m_onShown;

 protected:
  // One function serves both directions: dx decides whether the members go to the controls or the
  // controls to the members. The radio exchange names only the first button of the group.
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_DIALOG_NAME, m_name);
    DDX_Check(dx, IDC_DIALOG_BOLD, m_bold);
    DDX_Radio(dx, IDC_LEFT, m_align);
  }
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (m_onShown) {
      // The callback pumps messages while it runs, so this handler could be entered again. Taking
      // the function out and clearing the member first keeps it to a single run; the explicit null
      // is needed because a moved-from std::function has an unspecified value.
      auto run = std::move(m_onShown);
      m_onShown = nullptr;
      run(*this);
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CAttrDialog, CDialog)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

// A click as the user makes it: press, let the control take the mouse, release.
void Click(HWND control) {
  POINT p = ScreenCenter(control);
  InjectMouseMove(p);
  InjectMouseButton(MouseButton::Left, true, p);
  PumpPending();
  // The release is not pumped here. Callers pump when they need its effect, and a final click on
  // OK is left for the modal loop to handle.
  InjectMouseButton(MouseButton::Left, false, p);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    AfxRegisterDialogResource(kAttrDialog, AttrTemplate());
    // The panel keeps the same controls and sizes as the first template; only its caption and
    // style differ.
    DialogTemplate panel = AttrTemplate();
    panel.caption = u"パネル";
    panel.style = WS_POPUP | WS_CAPTION | DS_SETFONT;  // not visible
    AfxRegisterDialogResource(kPanelDialog, panel);
  }
  CWinApp m_app{u"Quorvane"};
};

TEST_F(DialogTest, ModalDialogIsFilledByDataExchangeAndClosedByClickingOk) {
  CAttrDialog dialog;
  dialog.m_name = u"見出し";
  dialog.m_align = 0;
  CString shownName;
  // Starts at a value that is neither BST_UNCHECKED nor BST_CHECKED, so the check below fails if
  // the callback never runs.
  int shownLeft = -1;
  bool visible = false;
  dialog.m_onShown = [&](CAttrDialog& d) {
    // What the dialog shows has to be copied out here, because its window no longer exists when
    // DoModal returns.
    visible = d.IsWindowVisible() != FALSE;
    d.GetDlgItemText(IDC_DIALOG_NAME, shownName);
    shownLeft = static_cast<int>(d.IsDlgButtonChecked(IDC_LEFT));
    // Only the controls change from here on. The members follow when OK reads them back: m_bold
    // goes from 0 to 1 and m_align from 0 to 1.
    d.SetDlgItemText(IDC_DIALOG_NAME, u"本文の段落");
    Click(d.GetDlgItem(IDC_DIALOG_BOLD)->m_hWnd);
    PumpPending();
    Click(d.GetDlgItem(IDC_CENTER)->m_hWnd);
    PumpPending();
    // Nothing is pumped after this click, so the callback returns first and the loop then ends on
    // OK.
    Click(d.GetDlgItem(IDOK)->m_hWnd);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(visible);
  EXPECT_EQ(shownName, CString(u"見出し"));
  EXPECT_EQ(shownLeft, BST_CHECKED);
  EXPECT_EQ(dialog.m_name, CString(u"本文の段落"));
  EXPECT_EQ(dialog.m_bold, 1);
  EXPECT_EQ(dialog.m_align, 1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);  // the window is gone with the loop
}

TEST_F(DialogTest, EscapeCancelsAndKeepsTheMembers) {
  CAttrDialog dialog;
  dialog.m_name = u"元のまま";
  dialog.m_onShown = [](CAttrDialog& d) {
    // Changes the control but not m_name. Esc ends the dialog without reading the controls back,
    // so the old text must survive.
    d.SetDlgItemText(IDC_DIALOG_NAME, u"変更");
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_name, CString(u"元のまま"));
}

TEST_F(DialogTest, EnterPressesTheDefaultButton) {
  CAttrDialog dialog;
  dialog.m_onShown = [](CAttrDialog& d) {
    // The focus goes to the edit field so that the letter lands there and Enter is pressed from a
    // field rather than from a button.
    d.GetDlgItem(IDC_DIALOG_NAME)->SetFocus();
    InjectKey('A', true, u'a');
    InjectKey('A', false, u'a');
    InjectKey(VK_RETURN, true);
    InjectKey(VK_RETURN, false);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_name, CString(u"a"));  // typed, and no line break from Enter
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerMeanwhile) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CAttrDialog dialog;
  dialog.m_pParentWnd = &owner;
  // Starts as TRUE, so the EXPECT_FALSE below passes only if the callback ran and found the owner
  // disabled.
  BOOL ownerEnabled = TRUE;
  dialog.m_onShown = [&](CAttrDialog& d) {
    ownerEnabled = owner.IsWindowEnabled();
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

// A dialog that may place itself while it initialises, and notes where it stands once shown.
class CPlacedDialog : public CAttrDialog {
 public:
  std::optional<POINT> m_placeAt;
  CRect m_shownAt;

 protected:
  BOOL OnInitDialog() override {
    CAttrDialog::OnInitDialog();
    // Without SWP_NOSIZE the two zeros would be taken as the new width and height.
    if (m_placeAt) SetWindowPos(nullptr, m_placeAt->x, m_placeAt->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }
};

TEST_F(DialogTest, AModalDialogComesUpCentredOverItsOwnerUnlessItPlacedItself) {
  struct Case {
    const char* name;
    RECT owner;
    std::optional<POINT> placeAt;
  };
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The first owner has its centre at 400,280. The second has it at -100,-100, so centring gives
  // negative coordinates for a dialog of any size and the expected corner becomes 0,0. The third
  // repeats the first owner but places the dialog at 5,6, which must win over centring.
  const Case cases[] = {
      {"centred over its owner", {100, 80, 700, 480}, std::nullopt},
      {"kept on the screen over an owner reaching past its corner", {-400, -300, 200, 100}, std::nullopt},
      {"left where it placed itself", {100, 80, 700, 480}, POINT{5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, c.owner.left, c.owner.top,
                               c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, nullptr, nullptr));
    CPlacedDialog dialog;
    dialog.m_pParentWnd = &owner;
    dialog.m_placeAt = c.placeAt;
    dialog.m_onShown = [](CAttrDialog& d) {
      // The callback receives the base type; the downcast holds because the dialog declared above
      // is a CPlacedDialog.
      d.GetWindowRect(&static_cast<CPlacedDialog&>(d).m_shownAt);
      d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const CRect& at = dialog.m_shownAt;
    ASSERT_GT(at.Width(), 0);
    if (c.placeAt) {
      EXPECT_EQ(at.TopLeft(), CPoint(c.placeAt->x, c.placeAt->y));
    } else {
      // The same centring as a formula, limited to the screen: a dialog 300 wide over the first
      // owner gives (100 + 700 - 300) / 2 = 250. std::clamp needs its lower bound not above its
      // upper one, so the dialog must fit on the screen.
      const int x = std::clamp<int>((c.owner.left + c.owner.right - at.Width()) / 2, 0, screenWidth - at.Width());
      const int y = std::clamp<int>((c.owner.top + c.owner.bottom - at.Height()) / 2, 0, screenHeight - at.Height());
      EXPECT_EQ(at.TopLeft(), CPoint(x, y));
    }
    owner.DestroyWindow();
  }
}

TEST_F(DialogTest, MissingTemplateFailsDoModal) {
  // No template is registered under this id. DoModal reports that as -1, which can't be mistaken
  // for IDOK or IDCANCEL, while Create returns FALSE.
  CDialog dialog(4242);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_FALSE(dialog.Create(4242));
}

class CPanel : public CDialog {
 public:
  std::vector<bool> m_visibleWhenShowing;

 protected:
  void OnShowWindow(BOOL show, UINT status) {
    // Visibility is noted on entry, before the base class handles the message, and only for
    // showing, so the later hiding adds no entry.
    if (show) m_visibleWhenShowing.push_back(IsWindowVisible() != FALSE);
    CDialog::OnShowWindow(show, status);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPanel, CDialog)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

TEST_F(DialogTest, ModelessDialogIsCreatedHiddenShownAndHiddenByOk) {
  CPanel panel;
  ASSERT_TRUE(panel.Create(kPanelDialog));
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_NE(panel.GetDlgItem(IDC_DIALOG_NAME), nullptr);
  panel.ShowWindow(SW_SHOWNA);
  EXPECT_TRUE(panel.IsWindowVisible());
  // The dialog hears of its showing before it is visible.
  EXPECT_EQ(panel.m_visibleWhenShowing, std::vector<bool>{false});
  // Sends what a click on OK would send. SendMessage returns after the command is handled, so the
  // result can be checked without pumping.
  panel.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_TRUE(IsWindow(panel.m_hWnd));  // hidden, not destroyed
  panel.DestroyWindow();
  EXPECT_EQ(panel.m_hWnd, nullptr);
}

TEST_F(DialogTest, AModelessDialogStandsWhereItsTemplateSays) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 100, 80, 600, 400, nullptr, nullptr));
  CPanel panel;
  ASSERT_TRUE(panel.Create(kPanelDialog, &owner));
  CRect at;
  panel.GetWindowRect(&at);
  // The template's 20,20 dialog units from the owner's client area, not its centre.
  EXPECT_GT(at.left, 100);
  // The bounds are loose because the size of a unit depends on the font. With a base width of 6
  // pixels, 20 units are 20 * 6 / 4 = 30 pixels, which puts the left edge near 130. A centred
  // dialog would stand well beyond 160.
  EXPECT_LT(at.left, 100 + 60);
  EXPECT_GT(at.top, 80);
  EXPECT_LT(at.top, 80 + 60);
  panel.DestroyWindow();
  owner.DestroyWindow();
}

TEST_F(DialogTest, EditedCopyOfATemplateLeavesTheResourceAlone) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  const DialogTemplate* resource = AfxFindDialogTemplate(kAttrDialog);
  ASSERT_NE(resource, nullptr);
  // A copy by value, so the style edit below can't reach the registered template; the check on
  // WS_POPUP further down confirms it.
  DialogTemplate copy = *resource;
  // A window can't sensibly be both child and popup, so WS_POPUP is cleared as WS_CHILD is set,
  // and the frame styles go with it.
  copy.style = (copy.style | WS_CHILD) & ~(WS_POPUP | WS_BORDER | WS_THICKFRAME | WS_CAPTION);
  CDialog child;
  ASSERT_TRUE(child.CreateIndirect(&copy, &host));
  EXPECT_TRUE(child.GetStyle() & WS_CHILD);
  EXPECT_EQ(::GetParent(child.m_hWnd), host.m_hWnd);
  EXPECT_TRUE(AfxFindDialogTemplate(kAttrDialog)->style & WS_POPUP);
  host.DestroyWindow();
  EXPECT_EQ(child.m_hWnd, nullptr);  // went with its parent
}

TEST_F(DialogTest, DialogUnitsFollowTheTemplateFont) {
  CPanel panel;
  ASSERT_TRUE(panel.Create(kPanelDialog));
  SIZE units = GetDialogTemplateBaseUnits(*AfxFindDialogTemplate(kPanelDialog));
  ASSERT_GT(units.cx, 0);
  RECT ok{};
  GetWindowRect(panel.GetDlgItem(IDOK)->m_hWnd, &ok);
  // Horizontal units are quarters of the base width and vertical ones eighths of the base height.
  // With base units of 6 by 12, the OK button is 50 * 6 / 4 = 75 pixels wide and 14 * 12 / 8 = 21
  // high.
  EXPECT_EQ(ok.right - ok.left, MulDiv(50, units.cx, 4));
  EXPECT_EQ(ok.bottom - ok.top, MulDiv(14, units.cy, 8));
  CRect client;
  panel.GetClientRect(&client);
  // The template's width describes the client area, so it is compared with the client rectangle
  // and not with the whole window.
  EXPECT_EQ(client.Width(), MulDiv(186, units.cx, 4));
  // A bigger font gives bigger units.
  DialogTemplate big = *AfxFindDialogTemplate(kPanelDialog);
  big.pointSize = 18;
  SIZE bigUnits = GetDialogTemplateBaseUnits(big);
  EXPECT_GT(bigUnits.cx, units.cx);
  EXPECT_GT(bigUnits.cy, units.cy);
  panel.DestroyWindow();
}

TEST_F(DialogTest, PictureOfADialogWithJapaneseTexts) {
  CAttrDialog dialog;
  // The members are set before Create because the exchange that fills the controls runs while the
  // dialog initialises.
  dialog.m_name = u"見出し１";
  dialog.m_bold = 1;
  dialog.m_align = 1;
  ASSERT_TRUE(dialog.Create(kAttrDialog));
  dialog.ShowWindow(SW_SHOW);
  // Paints now, so the capture and the pixel checks below don't meet a window that is still
  // waiting to be drawn.
  dialog.UpdateWindow();
  PumpPending();
  std::string path = std::string(QV_OUTPUT_DIR) + "/dialog.png";
  EXPECT_TRUE(CaptureWindowToPng(dialog.m_hWnd, path.c_str()));
  // The edit field is painted in the window colour over the dialog's face colour.
  RECT inEdit{170, 12, 4, 8};
  // Only the left and top values are used, as a point. 170,12 lies inside the edit field, which
  // spans 50 to 178 across and 7 to 20 down, and near its right end, away from the short text.
  dialog.MapDialogRect(&inEdit);
  // 183 is to the right of every control, the furthest of which ends at 180, and still inside the
  // dialog's width of 186.
  RECT outside{183, 60, 4, 8};
  dialog.MapDialogRect(&outside);
  HDC dc = GetDC(dialog.m_hWnd);
  EXPECT_EQ(GetPixel(dc, inEdit.left, inEdit.top), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetPixel(dc, outside.left, outside.top), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(dialog.m_hWnd, dc);
  dialog.DestroyWindow();
}

TEST_F(DialogTest, MessageBoxShowsTheApplicationNameAndAnswersThroughTheDisplay) {
  CHeadlessDisplay* display = InstallHeadlessDisplay();
  // Empties the record so that the count of two below covers only the boxes shown by this test.
  display->ClearModalRecord();
  // The hook answers in place of a user, so neither box waits for input and both calls return
  // IDNO.
  display->SetModalHook([](const ModalRequest&) { return IDNO; });
  EXPECT_EQ(AfxMessageBox(u"保存しますか？", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  AfxRegisterStringResource(9777, u"文字コードが不明です。");
  EXPECT_EQ(AfxMessageBox(9777, MB_ICONEXCLAMATION), IDNO);
  // Removes the hook so that it doesn't go on answering message boxes after this test.
  display->SetModalHook(nullptr);
  auto record = display->ModalRecord();
  ASSERT_EQ(record.size(), 2u);
  // No caption was passed to AfxMessageBox; this one is the name given to m_app.
  EXPECT_EQ(record[0].caption, u"Quorvane");
  EXPECT_EQ(record[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(record[1].text, u"文字コードが不明です。");
}

}  // namespace
