// The image line and background image panels in a running editor: an image clicked in the
// image button's pop-up list becomes the previewed background value and marks the panel dirty,
// the line position and the repeat and position lists compose the value, a click on the panel
// closes the pop-up, and the pop-up's windows count as the panel's.
#include <gtest/gtest.h>

#include "foundation/AppNotify.h"
#include "panels/DlgCombo.h"
#include "panels/TB_BackImage.h"
#include "panels/TB_BmpULine.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Controls.h"
#include "tests/panels/ImagePanelTestSupport.h"
#include "tests/panels/PanelTestSupport.h"

using namespace imagepanel;

namespace {

class ImagePanelsTest : public EditorWithPictures {
 protected:
  void SetUp() override {
    EditorWithPictures::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_owner.CreateTopLevel());
  }
  void TearDown() override {
    m_owner.DestroyWindow();
    EditorWithPictures::TearDown();
  }
  // Creates the panel, shows it and lets its boxes load.
  void Open(CTB_BmpULine& panel, UINT templateId) {
    panel.GiveRoles(driver->Frame()->Roles());
    ASSERT_TRUE(panel.Create(templateId, nullptr));
    panel.SetOwnerWnd(&m_owner);
    const RECT anchor{200, 100, 240, 120};
    panel.ShowAt(&anchor);
    WaitForBox(panel.m_imageButton.m_panel.m_box);
    WaitForBox(panel.m_preview);
    panel.m_imageButton.m_panel.OnCollectPageImages();
    driver->Advance(100);
  }
  // Picks the page's image `index` in the pop-up list as the user does: a click on the image
  // button, down over the list's edge, a click on the image.
  void PickImage(CTB_BmpULine& panel, size_t index) {
    const HWND button = panel.m_imageButton.GetSafeHwnd();
    RECT r{};
    ::GetClientRect(button, &r);
    dialogtest::ClickAt(button, Centre(r));
    CTB_InsImg& list = panel.m_imageButton.m_panel;
    ASSERT_TRUE(list.IsWindowVisible());
    InjectMouseMove(POINT{Centre(WindowRect(button)).x, WindowRect(list.GetSafeHwnd()).top + 1});
    dialogtest::PumpPending();
    driver->Advance(100);
    std::vector<engine::Element*> images = Images(list.m_box);
    ASSERT_GT(images.size(), index);
    dialogtest::ClickAt(list.m_box.GetSafeHwnd(), ImageCentre(list.m_box, images[index]));
    driver->Advance(50);
  }
  void Choose(CTB_BmpULine& panel, int listId, int index) {
    CDlgCombo list(panel, listId);
    list->SetCurSel(index);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    PumpPending();
  }
  std::vector<CString> Entries(CTB_BmpULine& panel, int listId) {
    CDlgCombo list(panel, listId);
    std::vector<CString> entries;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      entries.push_back(text);
    }
    return entries;
  }
  CString Parameter(CTB_BmpULine& panel) {
    CString out;
    return panel.GetParameter(out);
  }

  CNotifyRecorder m_owner;
};

}  // namespace

TEST_F(ImagePanelsTest, TheImageLineTakesThePickedImageAndItsLinePosition) {
  CTB_BmpULine panel;
  Open(panel, CTB_BmpULine::IDD);
  EXPECT_EQ(Entries(panel, CTB_BmpULine::IDC_POSITION),
            (std::vector<CString>{CString(u"下付き"), CString(u"中央"), CString(u"上付き")}));
  // Nothing picked yet: the value keeps its form with an empty path.
  EXPECT_EQ(Parameter(panel), CString(u"url('') repeat-x bottom left"));

  PickImage(panel, 1);
  EXPECT_EQ(panel.ChosenImage(), CString(u"img/red.bmp"));
  EXPECT_EQ(Parameter(panel), CString(u"url('img/red.bmp') repeat-x bottom left"));
  EXPECT_EQ(panel.m_preview.m_chosen, CString(u"background: url('img/red.bmp') bottom repeat-x"));
  PumpPending();
  EXPECT_EQ(m_owner.Count(APN_PANEL_DIRTY), 1);
  EXPECT_TRUE(panel.IsDirty());

  struct Case {
    int index;
    const char16_t* parameter;
  };
  for (const Case& c : {Case{2, u"url('img/red.bmp') repeat-x top left"}, Case{1, u"url('img/red.bmp') repeat-x center left"},
                        Case{0, u"url('img/red.bmp') repeat-x bottom left"}}) {
    Choose(panel, CTB_BmpULine::IDC_POSITION, c.index);
    EXPECT_EQ(Parameter(panel), CString(c.parameter)) << c.index;
  }
  EXPECT_EQ(m_owner.Count(APN_PANEL_DIRTY), 4);
  panel.DestroyWindow();
}

TEST_F(ImagePanelsTest, TheBackgroundImageOffersThePositionsOfEachRepeatKind) {
  CTB_BackImage panel;
  Open(panel, CTB_BackImage::IDD);
  // Tiled at first, so no position is offered; no value before the first preview.
  EXPECT_EQ(CDlgCombo(panel, CTB_BackImage::IDC_REPEAT)->GetCurSel(), 3);
  EXPECT_TRUE(Entries(panel, CTB_BmpULine::IDC_POSITION).empty());
  EXPECT_EQ(Parameter(panel), CString(u""));

  PickImage(panel, 0);
  EXPECT_EQ(Parameter(panel), CString(u"url('img/blue.bmp')  repeat"));
  struct Case {
    int repeat;
    size_t positions;
    const char16_t* selected;
    const char16_t* parameter;
  };
  const Case cases[] = {
      {0, 9, u"中々", u"url('img/blue.bmp') center center no-repeat"},
      {1, 3, u"中", u"url('img/blue.bmp') center repeat-x"},
      {2, 3, u"中", u"url('img/blue.bmp') center repeat-y"},
      {3, 0, nullptr, u"url('img/blue.bmp')  repeat"},
  };
  for (const Case& c : cases) {
    Choose(panel, CTB_BackImage::IDC_REPEAT, c.repeat);
    const std::vector<CString> entries = Entries(panel, CTB_BmpULine::IDC_POSITION);
    EXPECT_EQ(entries.size(), c.positions) << c.repeat;
    CDlgCombo positions(panel, CTB_BmpULine::IDC_POSITION);
    if (c.selected) {
      ASSERT_GE(positions->GetCurSel(), 0) << c.repeat;
      EXPECT_EQ(entries[static_cast<size_t>(positions->GetCurSel())], CString(c.selected)) << c.repeat;
    } else {
      EXPECT_EQ(positions->GetCurSel(), CB_ERR) << c.repeat;
    }
    EXPECT_EQ(Parameter(panel), CString(c.parameter)) << c.repeat;
  }
  // One corner of the nine.
  Choose(panel, CTB_BackImage::IDC_REPEAT, 0);
  Choose(panel, CTB_BmpULine::IDC_POSITION, 8);
  EXPECT_EQ(Parameter(panel), CString(u"url('img/blue.bmp') right top no-repeat"));
  panel.DestroyWindow();
}

TEST_F(ImagePanelsTest, AClickOnThePanelClosesThePopupWhoseWindowsAreThePanels) {
  CTB_BmpULine panel;
  Open(panel, CTB_BmpULine::IDD);
  CTB_InsImg& list = panel.m_imageButton.m_panel;
  const HWND listCombo = list.GetDlgItem(CTB_InsImg::IDC_GROUPS)->GetSafeHwnd();
  EXPECT_FALSE(panel.OwnsWindow(listCombo));
  const RECT button = WindowRect(panel.m_imageButton.GetSafeHwnd());
  list.ShowAt(&button);
  ASSERT_TRUE(list.IsWindowVisible());
  EXPECT_TRUE(panel.OwnsWindow(listCombo));
  EXPECT_TRUE(panel.OwnsWindow(list.m_box.GetSafeHwnd()));
  // A press on the panel's own surface, left of the preview.
  RECT frame = WindowRect(panel.GetDlgItem(CTB_BmpULine::IDC_PREVIEW_FRAME)->GetSafeHwnd());
  POINT onPanel{frame.left - 1, (frame.top + frame.bottom) / 2};
  ASSERT_EQ(::WindowFromPoint(onPanel), panel.GetSafeHwnd());
  ::ScreenToClient(panel.GetSafeHwnd(), &onPanel);
  dialogtest::ClickAt(panel.GetSafeHwnd(), onPanel);
  EXPECT_FALSE(list.IsWindowVisible());
  EXPECT_FALSE(panel.OwnsWindow(listCombo));
  panel.DestroyWindow();
}

// A path goes into url() so that nothing in it can end the value or the declaration early.
TEST(ImagePanelUrlTest, PathsArePercentEncodedWhereTheyCouldBreakTheDeclaration) {
  struct Case {
    const char16_t* path;
    const char16_t* url;
  };
  const Case cases[] = {
      {u"img/dot.png", u"url('img/dot.png')"},
      {u"", u"url('')"},
      {u"my pics/a b.png", u"url('my%20pics/a%20b.png')"},
      {u"it's.png", u"url('it%27s.png')"},
      {u"x\").png", u"url('x%22%29.png')"},
      {u"(1).png", u"url('%281%29.png')"},
      {u"dir\\f.png", u"url('dir%5Cf.png')"},
      {u"100%.png", u"url('100%25.png')"},
      {u"a\nb.png", u"url('a%0Ab.png')"},
      {u"日本語/画像.png", u"url('日本語/画像.png')"},
  };
  for (const Case& c : cases) EXPECT_EQ(CTB_BmpULine::QuoteUrl(c.path), CString(c.url)) << CString(c.path).ToUtf8();
}
