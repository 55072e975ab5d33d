// The image button on a panel that holds it, in a running editor: a click shows the pop-up
// image panel at the button with its box choosing, a click on a picture comes back through the
// button to the holder, leaving the button for any window but the pop-up hides it, so do the
// holder's activity codes, and the holder counts the visible pop-up's windows as its own.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "foundation/AppNotify.h"
#include "panels/ImgButton.h"
#include "panels/TB_Base.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "tests/panels/ImagePanelTestSupport.h"

using namespace imagepanel;

namespace {

constexpr UINT kHolderTemplate = 9642;
constexpr int kImageButtonId = 1124;
constexpr int kOtherButtonId = 1001;

// A small panel holding an image button and one other push button.
DialogTemplate HolderTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = 120;
  t.cy = 24;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  t.items = {
      {kImageButtonId, u"Button", u"画像...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 4, 4, 40, 14},
      {kOtherButtonId, u"Button", u"ほか", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 60, 4, 40, 14},
  };
  return t;
}

// The holder asks its button whether a window belongs to the pop-up, as the image line panels
// do, and keeps the codes it receives.
class CHolder : public CTB_Base {
 public:
  CHolder() : CTB_Base(kHolderTemplate, nullptr) {}
  BOOL OnInitDialog() override {
    CTB_Base::OnInitDialog();
    m_button.SubclassButton(kImageButtonId, this);
    return TRUE;
  }
  BOOL OwnsWindow(HWND hwnd) override { return CTB_Base::OwnsWindow(hwnd) || m_button.ForwardToPanel(hwnd); }

  CImgButton m_button;
  std::vector<WPARAM> codes;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_APP_NOTIFY) codes.push_back(wParam);
    return CTB_Base::OnWndMsg(message, wParam, lParam, result);
  }
};

class ImgButtonTest : public EditorWithPictures {
 protected:
  void SetUp() override {
    EditorWithPictures::SetUp();
    if (HasFatalFailure()) return;
    AfxRegisterDialogResource(kHolderTemplate, HolderTemplate());
    m_holder.GiveRoles(driver->Frame()->Roles());
    ASSERT_TRUE(m_holder.Create(kHolderTemplate, nullptr));
    const RECT anchor{200, 100, 240, 120};
    m_holder.ShowAt(&anchor);
    ASSERT_NE(Popup().GetSafeHwnd(), nullptr);
    WaitForBox(Popup().m_box);
    Popup().OnCollectPageImages();
    driver->Advance(100);
  }
  void TearDown() override {
    m_holder.DestroyWindow();
    EditorWithPictures::TearDown();
  }
  CTB_InsImg& Popup() { return m_holder.m_button.m_panel; }
  HWND Button() { return m_holder.m_button.GetSafeHwnd(); }
  bool PopupShown() { return ::IsWindowVisible(Popup().GetSafeHwnd()) != FALSE; }
  // A real click on the image button: the pop-up opens.
  void OpenByClick() {
    RECT r = WindowRect(Button());
    POINT p = Centre(r);
    ::ScreenToClient(Button(), &p);
    dialogtest::ClickAt(Button(), p);
    driver->Advance(50);
  }
  // The mouse goes from the button's centre straight to `screen`.
  void MoveFromButtonTo(POINT screen) {
    InjectMouseMove(Centre(WindowRect(Button())));
    dialogtest::PumpPending();
    InjectMouseMove(screen);
    dialogtest::PumpPending();
    driver->Advance(50);
  }
  // A point of the pop-up, in its dialog units, on the screen.
  POINT PopupPoint(int x, int y) {
    RECT r{x, y, x, y};
    Popup().MapDialogRect(&r);
    POINT p{r.left, r.top};
    Popup().ClientToScreen(&p);
    return p;
  }
  // A screen point no window of the program covers.
  POINT Desktop() {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    for (int y = sh - 5; y > 0; y -= 40)
      for (int x = sw - 5; x > 0; x -= 40)
        if (::WindowFromPoint(POINT{x, y}) == nullptr) return POINT{x, y};
    ADD_FAILURE() << "the whole screen is covered";
    return POINT{sw - 1, sh - 1};
  }

  CHolder m_holder;
};

}  // namespace

TEST_F(ImgButtonTest, AClickShowsThePopupAtTheButtonAndAPictureComesBackThroughIt) {
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(Popup().m_box.m_insertMode, 0);
  EXPECT_EQ(Popup().m_imageButton, &m_holder.m_button);
  OpenByClick();
  ASSERT_TRUE(PopupShown());
  // Beside the button: its left edge under the button's, its top at the button's bottom.
  const RECT button = WindowRect(Button());
  const RECT popup = WindowRect(Popup().GetSafeHwnd());
  EXPECT_EQ(popup.left, button.left);
  EXPECT_EQ(popup.top, button.bottom);

  // Down from the button over the pop-up's own edge, then onto the first picture.
  MoveFromButtonTo(POINT{Centre(button).x, popup.top + 1});
  ASSERT_TRUE(PopupShown());
  driver->Advance(200);
  Popup().m_box.UpdateWindow();
  // The jpg and gif pictures of a whole folder join the page's two.
  AnswerDialog({u"このフォルダの画像ファイル全て"}, Pages() / "pics");
  Popup().OnAdd();
  driver->Advance(200);
  Popup().m_box.UpdateWindow();
  std::vector<engine::Element*> images = Images(Popup().m_box);
  ASSERT_EQ(images.size(), 5u);
  // The picture of the shown pop-up, its blue image where the page puts it.
  const POINT blue = ImageCentre(Popup().m_box, images[0]);
  // The picture covers the whole window, frame included.
  POINT onScreen = blue;
  ::ClientToScreen(Popup().m_box.GetSafeHwnd(), &onScreen);
  const int px = onScreen.x - popup.left, py = onScreen.y - popup.top;
  cairo_surface_t* shot = CaptureWindow(Popup().GetSafeHwnd());
  ASSERT_NE(shot, nullptr);
  cairo_surface_flush(shot);
  ASSERT_LT(px, cairo_image_surface_get_width(shot));
  ASSERT_LT(py, cairo_image_surface_get_height(shot));
  const int stride = cairo_image_surface_get_stride(shot);
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + py * stride + px * 4);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x0000FFu) << std::hex << pixel;
  cairo_surface_destroy(shot);
  EXPECT_TRUE(CaptureWindowToPng(Popup().GetSafeHwnd(), (std::string(QV_PANELS_PICTURES) + "/image_button_popup.png").c_str()));

  const CString source = driver->SourceText();
  m_holder.codes.clear();
  dialogtest::ClickAt(Popup().m_box.GetSafeHwnd(), blue);
  EXPECT_EQ(Popup().m_box.m_chosen, CString(u"img/blue.bmp"));
  EXPECT_EQ(m_holder.codes, std::vector<WPARAM>{MakeAppNotify(APN_IMAGE_CLICKED)});
  // Choosing writes nothing into the page.
  driver->Advance(200);
  EXPECT_EQ(driver->SourceText(), source);
}

TEST_F(ImgButtonTest, LeavingTheButtonForAnyWindowButThePopupItselfHidesIt) {
  struct Case {
    const char* onto;
    POINT target;
    bool staysShown;
  };
  OpenByClick();
  ASSERT_TRUE(PopupShown());
  const RECT list = WindowRect(Popup().GetDlgItem(CTB_InsImg::IDC_GROUPS)->GetSafeHwnd());
  const Case cases[] = {
      // Between the pop-up's controls: its client area.
      {"the pop-up's client area", PopupPoint(150, 6), true},
      {"a button of the pop-up", Centre(WindowRect(Popup().GetDlgItem(CTB_InsImg::IDC_COLLECT)->GetSafeHwnd())), false},
      {"the group list of the pop-up", Centre(list), false},
      {"the image box", Centre(WindowRect(Popup().m_box.GetSafeHwnd())), false},
      {"the holder's other button", Centre(WindowRect(m_holder.GetDlgItem(kOtherButtonId)->GetSafeHwnd())), false},
      {"the desktop", Desktop(), false},
  };
  for (const Case& c : cases) {
    if (!PopupShown()) OpenByClick();
    ASSERT_TRUE(PopupShown()) << c.onto;
    MoveFromButtonTo(c.target);
    EXPECT_EQ(PopupShown(), c.staysShown) << c.onto;
    // The button knows the mouse left; the next move over it clears that.
    EXPECT_TRUE(m_holder.m_button.m_mouseLeft) << c.onto;
    InjectMouseMove(Centre(WindowRect(Button())));
    dialogtest::PumpPending();
    EXPECT_FALSE(m_holder.m_button.m_mouseLeft) << c.onto;
  }
}

TEST_F(ImgButtonTest, TheHoldersActivityHidesThePopupButItsOwnHotChangeDoesNot) {
  NMHDR fromButton{Button(), kImageButtonId, BCN_HOTITEMCHANGE};
  NMHDR fromOther{m_holder.GetDlgItem(kOtherButtonId)->GetSafeHwnd(), kOtherButtonId, BCN_HOTITEMCHANGE};
  struct Case {
    const char* what;
    UINT code;
    LPARAM lParam;
    bool staysShown;
  };
  const Case cases[] = {
      {"another control's notification", APN_PANEL_NOTIFY, reinterpret_cast<LPARAM>(&fromOther), false},
      {"the button's own notification", APN_PANEL_NOTIFY, reinterpret_cast<LPARAM>(&fromButton), true},
      {"the holder hidden", APN_PANEL_HIDDEN, 0, false},
      {"a command of the holder", APN_PANEL_COMMAND, 0, false},
      {"a refresh of the holder's children", APN_REFRESH_CHILDREN, 0, false},
      {"a colour chosen", APN_COLOR_CHOSEN, 0, true},
      {"a font chosen", APN_FONT_CHOSEN, 0, true},
  };
  const RECT button = WindowRect(Button());
  for (const Case& c : cases) {
    Popup().ShowAt(&button);
    ASSERT_TRUE(PopupShown()) << c.what;
    m_holder.m_button.SendMessage(WM_APP_NOTIFY, MakeAppNotify(c.code), c.lParam);
    EXPECT_EQ(PopupShown(), c.staysShown) << c.what;
  }

  // The same through the holder's own doings: a click on its other button, and its hiding.
  OpenByClick();
  ASSERT_TRUE(PopupShown());
  // Off the button onto the pop-up first, so that only the command can hide it.
  MoveFromButtonTo(PopupPoint(150, 6));
  ASSERT_TRUE(PopupShown());
  dialogtest::ClickControl(m_holder.GetSafeHwnd(), kOtherButtonId);
  EXPECT_FALSE(PopupShown());
  OpenByClick();
  ASSERT_TRUE(PopupShown());
  m_holder.HidePanel();
  EXPECT_FALSE(PopupShown());
}

TEST_F(ImgButtonTest, TheHolderCountsTheVisiblePopupsWindowsAsItsOwn) {
  const HWND popupWindows[] = {Popup().GetSafeHwnd(), Popup().GetDlgItem(CTB_InsImg::IDC_GROUPS)->GetSafeHwnd(),
                               Popup().m_box.GetSafeHwnd()};
  CWnd stranger;
  ASSERT_TRUE(stranger.CreateEx(0, AfxRegisterWndClass(0), u"stranger", WS_POPUP | WS_VISIBLE, 600, 500, 40, 40, nullptr,
                                nullptr));
  for (HWND hwnd : popupWindows) EXPECT_FALSE(m_holder.OwnsWindow(hwnd));
  OpenByClick();
  ASSERT_TRUE(PopupShown());
  for (HWND hwnd : popupWindows) {
    EXPECT_TRUE(m_holder.m_button.ForwardToPanel(hwnd));
    EXPECT_TRUE(m_holder.OwnsWindow(hwnd));
  }
  EXPECT_TRUE(m_holder.OwnsWindow(Button()));
  EXPECT_FALSE(m_holder.OwnsWindow(stranger.GetSafeHwnd()));
  EXPECT_FALSE(m_holder.m_button.ForwardToPanel(Button()));
  stranger.DestroyWindow();
}
