// The image boxes in a running editor: images listed by group with their paths relative to
// the page, a known picture shown (its pixels read back), a broken or missing picture refused
// with a message, groups removed exactly by name, a click inserting an IMG tag (quotes kept
// inside the attribute) or, in choose mode, reaching the owning button without touching the
// source, and the background box's declaration and its refresh broadcast.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/widgets/DialogTestUtil.h"
#include "foundation/AppNotify.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "source/RichSView.h"
#include "text/StrArray.h"
#include "tests/widgets/BmpFile.h"
#include "dialogs/ImgBox.h"

namespace fs = std::filesystem;

namespace {

CStrArray Strings(std::initializer_list<const char16_t*> texts) {
  CStrArray array;
  for (const char16_t* t : texts) array.AddStr(t);
  return array;
}

// A box that says when its page is complete and reaches its page's images.
template <class Box>
class Watched : public Box {
 public:
  int completed = 0;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override {
    Box::OnDocumentComplete(disp, url);
    ++completed;
  }
  engine::Document* Page() { return this->GetDocumentView()->document(); }
  std::vector<engine::Element*> Images() {
    std::vector<engine::Element*> images;
    for (engine::Node* n = Page()->body()->firstChild(); n; n = n->nextSibling())
      if (auto* e = dynamic_cast<engine::Element*>(n)) images.push_back(e);
    return images;
  }
  std::vector<std::u16string> Titles() {
    std::vector<std::u16string> titles;
    for (engine::Element* e : Images()) titles.push_back(e->attribute(u"title"));
    return titles;
  }
};

// A window that records the WM_APP_NOTIFY codes it receives.
class Recorder : public CWnd {
 public:
  std::vector<WPARAM> codes;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_APP_NOTIFY) codes.push_back(wParam);
    return CWnd::OnWndMsg(message, wParam, lParam, result);
  }
};

class ImgBoxInEditor : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    if (HasFatalFailure()) return;
    m_page = Pages() / "page.htm";
    fs::create_directories(Pages() / "img");
    fs::create_directories(Pages() / "img2");
    std::ofstream(m_page) << "<html><head><meta charset=\"utf-8\"></head><body><p>text</p></body></html>";
    WriteBmp(Pages() / "img" / "blue.bmp", 40, 30, 0, 0, 255);
    WriteBmp(Pages() / "img2" / "green.bmp", 20, 20, 0, 160, 0);
    std::ofstream(Pages() / "img" / "broken.png") << "\x89PNG not really a picture";
    OpenFile(m_page);
    if (HasFatalFailure()) return;
    driver->Display()->SetModalHook([this](const ModalRequest& request) {
      m_messages.push_back(request.text);
      return IDOK;
    });
    ASSERT_TRUE(m_panel.CreateEx(0, nullptr, u"panel", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr));
  }
  void TearDown() override {
    m_panel.DestroyWindow();
    SharedEditorTest::TearDown();
  }
  template <class Box>
  void Open(Watched<Box>& box, CWnd* parent) {
    box.GiveRoles(Frame()->Roles());
    ASSERT_TRUE(box.CreateBox(parent));
    box.MoveWindow(0, 0, 400, 300);
    box.ShowWindow(SW_SHOW);
    for (int i = 0; i < 200 && box.completed == 0; ++i) driver->Advance(50);
    ASSERT_EQ(box.completed, 1);
  }
  POINT ClientCentre(CImgBox& box, engine::Document* page, engine::Element* e) {
    RECT r = page->layout().boundingClientRect(e);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::MapWindowPoints(box.GetDocumentView()->window(), box.GetSafeHwnd(), &p, 1);
    return p;
  }

  fs::path m_page;
  CWnd m_panel;
  std::vector<std::u16string> m_messages;
};

}  // namespace

TEST_F(ImgBoxInEditor, AKnownPictureIsShownAndABrokenOneIsRefusedWithAMessage) {
  Watched<CImgBox> box;
  Open(box, &m_panel);
  box.AddImages(u"used_in_this_page", Strings({u"img/blue.bmp", u"img/broken.png", u"img/missing.png"}));
  ASSERT_EQ(box.Images().size(), 1u);
  engine::Element* image = box.Images()[0];
  EXPECT_EQ(image->attribute(u"title"), u"img/blue.bmp");
  EXPECT_EQ(image->attribute(u"class"), u"used_in_this_page");
  const std::u16string src = image->attribute(u"src");
  // The page's own URL resolves the path, so the box shows it wherever the page lies.
  EXPECT_NE(src.find(u"/pages/img/blue.bmp"), std::u16string::npos) << CString(src.c_str()).ToUtf8();
  // One message names both pictures that were left out.
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_NE(m_messages[0].find(u"読み込めない"), std::u16string::npos);
  EXPECT_NE(m_messages[0].find(u"img/broken.png"), std::u16string::npos);
  EXPECT_NE(m_messages[0].find(u"img/missing.png"), std::u16string::npos);

  driver->Advance(200);
  box.UpdateWindow();
  const POINT centre = ClientCentre(box, box.Page(), image);
  cairo_surface_t* shot = CaptureWindow(box.GetSafeHwnd());
  ASSERT_NE(shot, nullptr);
  cairo_surface_flush(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  const auto* data = cairo_image_surface_get_data(shot);
  const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + centre.y * stride + centre.x * 4);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x0000FFu) << std::hex << pixel;
  cairo_surface_destroy(shot);
  EXPECT_TRUE(CaptureWindowToPng(box.GetSafeHwnd(), (std::string(QV_WIDGETS_PICTURES) + "/image_box.png").c_str()));
  box.DestroyWindow();
}

TEST_F(ImgBoxInEditor, GroupsAreRemovedByTheirExactName) {
  Watched<CImgBox> box;
  Open(box, &m_panel);
  const CString img = CString::FromUtf8((Pages() / "img").string());
  const CString img2 = CString::FromUtf8((Pages() / "img2").string());
  box.AddFolderImages(img, Strings({u"blue.bmp"}));
  box.AddFolderImages(img2, Strings({u"green.bmp"}));
  box.AddImages(u"used_in_this_page", Strings({u"img/blue.bmp"}));
  EXPECT_EQ(box.Titles(), (std::vector<std::u16string>{u"img/blue.bmp", u"img2/green.bmp", u"img/blue.bmp"}));
  box.RemoveGroup(img);
  EXPECT_EQ(box.Titles(), (std::vector<std::u16string>{u"img2/green.bmp", u"img/blue.bmp"}));
  box.RemoveAll();
  EXPECT_TRUE(box.Images().empty());
  EXPECT_TRUE(m_messages.empty());
  box.DestroyWindow();
}

TEST_F(ImgBoxInEditor, AClickInsertsAnImgTagAtTheSourceSelection) {
  Watched<CImgBox> box;
  Open(box, &m_panel);
  box.AddImages(u"used_in_this_page", Strings({u"img/blue.bmp"}));
  driver->Advance(100);
  CRichSView* edit = driver->SourceEdit();
  const int at = driver->SourceText().Find(u"</p>");
  ASSERT_GT(at, 0);
  edit->SetSel(at, at);
  dialogtest::ClickAt(box.GetSafeHwnd(), ClientCentre(box, box.Page(), box.Images()[0]));
  EXPECT_NE(driver->SourceText().Find(u"<img src=\"img/blue.bmp\"></p>"), -1) << driver->SourceText().ToUtf8();
  ASSERT_TRUE(driver->WaitReady());

  // A path with a quote stays inside the attribute.
  const int end = driver->SourceText().Find(u"</p>");
  edit->SetSel(end, end);
  ASSERT_TRUE(box.InsertImageTag(u"say \"hi\".png"));
  EXPECT_NE(driver->SourceText().Find(u"<img src=\"say &quot;hi&quot;.png\">"), -1);
  box.DestroyWindow();
}

TEST_F(ImgBoxInEditor, InChooseModeAClickReachesTheOwningButtonAndLeavesTheSource) {
  // The panel pops up owned by its image button; the box lives in the panel.
  Recorder button;
  ASSERT_TRUE(button.CreateEx(0, nullptr, u"button", WS_POPUP | WS_VISIBLE, 500, 0, 60, 20, nullptr, nullptr));
  CWnd panel;
  ASSERT_TRUE(panel.CreateEx(0, nullptr, u"image panel", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320, button.GetSafeHwnd(),
                             nullptr));
  Watched<CImgBox> box;
  Open(box, &panel);
  box.m_insertMode = 0;
  box.AddImages(u"used_in_this_page", Strings({u"img/blue.bmp"}));
  driver->Advance(100);
  const CString before = driver->SourceText();
  // A change in the design page that has not reached the source yet.
  driver->DesignDocument()->body()->setAttribute(u"title", u"design edit");
  dialogtest::ClickAt(box.GetSafeHwnd(), ClientCentre(box, box.Page(), box.Images()[0]));
  EXPECT_EQ(box.m_chosen, CString(u"img/blue.bmp"));
  EXPECT_EQ(button.codes, std::vector<WPARAM>{CImgBox::kImageChosen});
  // Nothing changed in the source, so the design view is not rebuilt from it.
  driver->Advance(2000);
  EXPECT_EQ(driver->SourceText(), before);
  ASSERT_NE(driver->DesignDocument(), nullptr);
  EXPECT_EQ(driver->DesignDocument()->body()->attribute(u"title"), u"design edit");
  box.DestroyWindow();
  panel.DestroyWindow();
  button.DestroyWindow();
}

TEST_F(ImgBoxInEditor, TheBackgroundBoxPreviewsAndKeepsTheDeclaration) {
  // The panel holds the box beside another control, which itself holds one.
  Recorder sibling, nested;
  ASSERT_TRUE(sibling.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 300, 50, 10, m_panel.GetSafeHwnd(), nullptr));
  ASSERT_TRUE(nested.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, sibling.GetSafeHwnd(), nullptr));
  Watched<CImgBox2> box;
  Open(box, &m_panel);
  EXPECT_EQ(box.m_insertMode, 0);
  struct Case {
    const char16_t *file, *position, *repeat, *chosen;
  };
  for (const Case& c : {Case{u"img/blue.bmp", u"left top", u"no-repeat", u"background: url('img/blue.bmp') left top no-repeat"},
                        Case{u"img/blue.bmp", u"", u"", u"background: url('img/blue.bmp')  "}}) {
    box.ShowBackground(c.file, c.position, c.repeat);
    EXPECT_EQ(box.m_chosen, CString(c.chosen));
    EXPECT_EQ(box.Page()->body()->attribute(u"title"), c.file);
    EXPECT_NE(box.Page()->body()->attribute(u"style").find(u"/pages/img/blue.bmp"), std::u16string::npos);
  }
  driver->Advance(200);
  box.UpdateWindow();
  EXPECT_TRUE(CaptureWindowToPng(box.GetSafeHwnd(), (std::string(QV_WIDGETS_PICTURES) + "/background_box.png").c_str()));
  // A click in the box tells the panel's direct children, not deeper ones.
  dialogtest::ClickAt(box.GetSafeHwnd(), POINT{30, 30});
  EXPECT_EQ(sibling.codes, std::vector<WPARAM>{CImgBox::kRefreshChildren});
  EXPECT_TRUE(nested.codes.empty());
  box.ClearBody();
  EXPECT_FALSE(box.Page()->body()->hasAttribute(u"title"));
  EXPECT_FALSE(box.Page()->body()->hasAttribute(u"style"));
  box.DestroyWindow();
}
