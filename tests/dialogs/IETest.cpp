// The page preview: the zoom that fits a 1000-pixel page into the window, the notification
// codes of the preview panel, and the edited page shown, not editable, fitted to the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/widgets/DialogTestUtil.h"
#include "foundation/AppNotify.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "source/RichSView.h"
#include "dialogs/IE.h"

namespace {

// A preview that exposes what the tests have to wait for and compare: the number of completed
// pages, the document shown and the zoom written on its body.
class CountingIE : public CIE {
 public:
  using CIE::CIE;
  int completed = 0;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override {
    // The base handler runs before the counter goes up, so a test that sees the new count also
    // sees whatever that handler did to the page.
    CIE::OnDocumentComplete(disp, url);
    ++completed;
  }
  engine::Document* Page() { return GetDocumentView() ? GetDocumentView()->document() : nullptr; }
  CString BodyZoom() {
    CComPtr<IHTMLDocument2> document;
    // A text that can't equal a percentage makes a missing page show up as a readable mismatch in
    // the comparison.
    if (FAILED(GetDHtmlDocument(&document)) || !document) return u"(no page)";
    CDocHelper page;
    // Detach gives the reference up without releasing it, so the local pointer does not release it
    // a second time when it goes out of scope.
    page.Attach(document.Detach());
    CElementPtr body;
    page.GetBody(body);
    CString zoom;
    body.GetInlineStyleValue(u"zoom", zoom);
    return zoom;
  }
};

// Pumps until the preview has completed `count` pages.
bool WaitComplete(CountingIE& preview, int count, const std::function<void()>& step) {
  // The count is a total since the preview was created, not a number of further pages: a test
  // waiting for its second page passes 2. The limit of 400 steps turns a page that never completes
  // into a failed assertion instead of a hang; with steps of 50 ms that is 20 seconds of editor
  // time.
  for (int i = 0; i < 400 && preview.completed < count; ++i) step();
  return preview.completed >= count;
}

class IETest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    // The previews are created as children of this panel, so a failure here is fatal and gtest
    // skips the test body.
    ASSERT_TRUE(m_panel.CreateEx(0, nullptr, u"panel", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr));
  }
  void TearDown() override { m_panel.DestroyWindow(); }
  CWinApp m_app{u"Quorvane"};
  CWnd m_panel;
};

}  // namespace

TEST(IEZoom, APageIsFittedToTheWidthAndNeverEnlarged) {
  struct Case {
    int width, percent;
  };
  // The percentage is the width times 100 over 1000, rounded down: 999 gives 99.9 and so 99, and
  // 15 gives 1.5 and so 1. A width of 5 would come to 0 and is raised to 1, while 1600 is held at
  // 100.
  for (const Case& c : {Case{999, 99}, Case{1000, 100}, Case{1600, 100}, Case{640, 64}, Case{15, 1}, Case{5, 1},
                        // A window without width yet keeps the page visible.
                        Case{0, 100}, Case{-3, 100}})
    EXPECT_EQ(CIE::FittingZoomForWidth(c.width), c.percent) << c.width;
}

TEST_F(IETest, TheBlankPageIsFittedAndThePanelsCodesWork) {
  // Without a frame there is no edited page to show, so this case works on the page the preview
  // loads by itself.
  CountingIE preview(nullptr);
  ASSERT_TRUE(preview.Create(CIE::kChildTemplateId, &m_panel));
  preview.MoveWindow(0, 0, 640, 400);
  preview.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitComplete(preview, 1, [] { dialogtest::PumpPending(); }));
  ASSERT_NE(preview.Page(), nullptr);
  EXPECT_NE(preview.Page()->elementById(u"CFireFox"), nullptr);
  RECT client{};
  preview.GetClientRect(&client);
  // The expected zoom comes from the measured client width rather than the 640 passed to
  // MoveWindow, so it holds even if the window has borders.
  const int fitting = CIE::FittingZoomForWidth(client.right - client.left);
  EXPECT_EQ(preview.BodyZoom(), CString(std::to_string(fitting).c_str()) + u"%");

  // 41 sets the panel's percent, 40 answers the fitting one and changes nothing, 36 refits.
  EXPECT_EQ(preview.SendMessage(WM_APP_NOTIFY, CIE::kSetZoom, 150), 0);
  EXPECT_EQ(preview.BodyZoom(), CString(u"150%"));
  // The fitting percentage comes back as the result of the message, which is why it can be
  // compared directly with the computed value.
  EXPECT_EQ(preview.SendMessage(WM_APP_NOTIFY, CIE::kAskFittingZoom, 0), fitting);
  EXPECT_EQ(preview.BodyZoom(), CString(u"150%"));
  // Resizing alone does not refit; 36 does.
  preview.MoveWindow(0, 0, 300, 200);
  EXPECT_EQ(preview.BodyZoom(), CString(u"150%"));
  EXPECT_EQ(preview.SendMessage(WM_APP_NOTIFY, CIE::kFitZoom, 0), 0);
  preview.GetClientRect(&client);
  EXPECT_EQ(preview.BodyZoom(),
            CString(std::to_string(CIE::FittingZoomForWidth(client.right - client.left)).c_str()) + u"%");
  // An unknown code is answered with 0 as well.
  EXPECT_EQ(preview.SendMessage(WM_APP_NOTIFY, 99, 0), 0);
  preview.DestroyWindow();
}

TEST(IEInEditor, ThePreviewShowsTheEditedPageNotEditableAndFitted) {
  dialogtest::Scratch scratch;
  const std::filesystem::path page = scratch.Pages() / "page.htm";
  // The temporary stream is closed at the end of this statement, so the whole page is on disk
  // before the editor opens it.
  std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><style>h1 { color: #c00000 }</style></head>"
                         "<body><h1>Preview heading</h1><p>First paragraph of the page.</p></body></html>";
  CHeadlessDriver driver(scratch.Home());
  GetSettings().InitDefaults();
  RegisterResources();
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  // An edit in the source not yet carried to the design view shows in the preview too.
  CRichSView* edit = driver.SourceEdit();
  ASSERT_NE(edit, nullptr);
  // Text inserted right before the closing tag lands inside the paragraph, so the preview must
  // show both sentences as one run. Find gives -1 when nothing matches, which the next check rules
  // out.
  const int at = driver.SourceText().Find(u"</p>");
  ASSERT_GT(at, 0);
  edit->SetSel(at, at);
  edit->ReplaceSel(u" Added in the source.");

  CWnd panel;
  ASSERT_TRUE(panel.CreateEx(0, nullptr, u"preview panel", WS_POPUP | WS_VISIBLE, 0, 0, 520, 360, nullptr, nullptr));
  CountingIE preview(driver.Frame());
  ASSERT_TRUE(preview.Create(CIE::kChildTemplateId, &panel));
  preview.MoveWindow(0, 0, 500, 340);
  preview.ShowWindow(SW_SHOW);
  // The first completion belongs to the page loaded on creation. Waiting for it before ShowPreview
  // makes the second completion certain to be the edited page.
  ASSERT_TRUE(WaitComplete(preview, 1, [&driver] { driver.Advance(50); }));
  ASSERT_TRUE(preview.ShowPreview());
  ASSERT_TRUE(WaitComplete(preview, 2, [&driver] { driver.Advance(50); }));
  engine::Document* shown = preview.Page();
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->body(), nullptr);
  const std::u16string text = shown->body()->innerText();
  EXPECT_NE(text.find(u"Preview heading"), std::u16string::npos);
  EXPECT_NE(text.find(u"First paragraph of the page. Added in the source."), std::u16string::npos);
  EXPECT_EQ(shown->body()->attribute(u"contenteditable"), u"false");
  RECT client{};
  preview.GetClientRect(&client);
  EXPECT_EQ(preview.BodyZoom(),
            CString(std::to_string(CIE::FittingZoomForWidth(client.right - client.left)).c_str()) + u"%");
  preview.UpdateWindow();
  EXPECT_TRUE(CaptureWindowToPng(preview.GetSafeHwnd(), (std::string(QV_WIDGETS_PICTURES) + "/page_preview.png").c_str()));
  // The preview goes before its parent panel, and both go before the driver closes, since the
  // preview was given the driver's frame.
  preview.DestroyWindow();
  panel.DestroyWindow();
  driver.Close();
}
