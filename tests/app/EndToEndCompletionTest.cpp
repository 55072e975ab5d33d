// Completion and tips in the running editor: typing in the source view offers candidates with
// their explanations and writes the chosen one, an attribute's "=" offers its values, the
// element under the mouse gets a tip on the editor's clock, and closing the editor with work
// in flight on both threads ends them cleanly.
#include <gtest/gtest.h>

#include <cairo.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/TipWnd.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/com/ComBSTR.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "source/KeyPop.h"
#include "source/KeyPopColour.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

const char kCompletionPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>補完の見本</title>\n"
    "<style>\np { color: navy; }\n</style>\n</head>\n<body>\n"
    "<h1 class=\"head\">見出し</h1>\n<div id=\"box\">箱の中</div>\n"
    "<p title=\"説明\">段落の<b>太字</b>です。</p>\n</body>\n</html>\n";

class EndToEndCompletion : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-completion-e2e", kCompletionPage);
    ASSERT_NE(Pop(), nullptr);
    ASSERT_NE(driver->Frame()->GetTipWnd(), nullptr);
  }

  CKeyPop* Pop() const { return driver->Frame()->GetKeyPop(); }
  CRichSView* Edit() const { return driver->SourceEdit(); }
  // Handles messages while the worker threads work, until the test holds; the editor's own
  // clock stands still. What gives up is the processor time the whole process spent meanwhile
  // (the workers' and this loop's), which a busy machine does not stretch as it stretches the
  // wall clock; the wall-clock bound only keeps a worker that sleeps for ever from hanging.
  bool WaitFor(const std::function<bool()>& done) {
    const auto cpuSeconds = [] {
      timespec t{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    };
    const double cpuLimit = cpuSeconds() + 10.0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (cpuSeconds() < cpuLimit && std::chrono::steady_clock::now() < deadline) {
      driver->Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void CaretAt(const std::u16string& marker, int delta = 0) {
    const size_t at = Source().find(marker);
    ASSERT_NE(at, std::u16string::npos);
    const int pos = static_cast<int>(at) + delta;
    Edit()->SetSel(pos, pos);
  }
  CString Selected() const {
    const int sel = Pop()->GetList().CurSel();
    return sel < 0 ? CString() : Pop()->GetList().Text(sel);
  }
  CString TipText(const char16_t* id) const {
    CComPtr<IHTMLElement> element;
    CComBSTR text;
    if (driver->Frame()->GetTipWnd()->GetElement(id, &element) == S_OK && element) element->get_innerText(&text);
    return CString(text);
  }
  bool TipVisible() const { return ::IsWindowVisible(driver->Frame()->GetTipWnd()->GetSafeHwnd()) != FALSE; }
  // The part of the screen around the main window, as a PNG file.
  void Picture(const std::string& path) {
    cairo_surface_t* screen = driver->Display()->ScreenPicture();
    ASSERT_NE(screen, nullptr);
    RECT r{};
    ::GetWindowRect(driver->Frame()->GetSafeHwnd(), &r);
    // The pop-up and its tip may lie past the frame's edge: take them in, within the screen.
    for (HWND shown : {Pop()->GetSafeHwnd(), driver->Frame()->GetTipWnd()->GetSafeHwnd()}) {
      RECT part{};
      if (!::IsWindowVisible(shown) || !::GetWindowRect(shown, &part)) continue;
      r.left = std::min(r.left, part.left), r.top = std::min(r.top, part.top);
      r.right = std::max(r.right, part.right), r.bottom = std::max(r.bottom, part.bottom);
    }
    r.left = std::max<LONG>(r.left, 0), r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, cairo_image_surface_get_width(screen));
    r.bottom = std::min<LONG>(r.bottom, cairo_image_surface_get_height(screen));
    const int w = r.right - r.left, h = r.bottom - r.top;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, screen, -r.left, -r.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_EQ(cairo_surface_write_to_png(out, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(out);
    cairo_surface_destroy(screen);
  }
};

TEST_F(EndToEndCompletion, TypingALessThanOffersTagsWithTheirExplanationAndChoosingOneWritesIt) {
  CaretAt(u"箱の中");
  driver->TypeText(driver->SourceWindow(), u"<ta");
  ASSERT_TRUE(WaitFor([&] { return Pop()->IsShown() && Selected() == CString(u"table"); }))
      << std::string(Selected().ToUtf8());
  EXPECT_EQ(Edit()->IsCompletionActive(), 1);
  // The entry's explanation, in the tip window over the list.
  const int sel = Pop()->GetList().CurSel();
  RECT item{};
  ::SendMessageW(Pop()->GetList().GetSafeHwnd(), LB_GETITEMRECT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(&item));
  POINT at{item.left + 10, item.top + 4};
  ::ClientToScreen(Pop()->GetList().GetSafeHwnd(), &at);
  ASSERT_EQ(::WindowFromPoint(at), Pop()->GetList().GetSafeHwnd());
  InjectMouseMove(at);
  driver->Pump();
  EXPECT_FALSE(TipVisible()) << "half a second before it shows";
  driver->Advance(550);
  ASSERT_TRUE(TipVisible());
  EXPECT_EQ(TipText(u"title_line"), CString(u"TABLE"));
  EXPECT_NE(TipText(u"cont_line").Find(u"表"), -1) << std::string(TipText(u"cont_line").ToUtf8());
  if (const char* keep = std::getenv("QV_COMPLETION_PICTURE")) Picture(keep);
  else Picture((m_home / "completion.png").string());

  driver->PressKey(driver->SourceWindow(), VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !Pop()->IsShown(); }));
  const std::u16string source = Source();
  const size_t written = source.find(u"<table></table>箱の中");
  ASSERT_NE(written, std::u16string::npos) << std::string(CString(source.c_str()).ToUtf8());
  CHARRANGE caret{};
  Edit()->GetSel(caret);
  EXPECT_EQ(caret.cpMin, static_cast<LONG>(written + 7)) << "right after the new start tag";
  EXPECT_EQ(Edit()->IsCompletionActive(), 0);
}

TEST_F(EndToEndCompletion, AnAttributeNameAndEqualsSignOfferItsValuesBetweenNewQuotes) {
  CaretAt(u"<div id=\"box\">", 4);  // after "<div"
  driver->TypeText(driver->SourceWindow(), u" dir=");
  ASSERT_TRUE(WaitFor([&] { return Pop()->IsShown() && Pop()->GetList().FindPrefix(0, u"rtl") >= 0; }));
  EXPECT_NE(Source().find(u"<div dir=\"\" id=\"box\">"), std::u16string::npos);
  EXPECT_EQ(Pop()->GetCurrent().code, 103);
  driver->TypeText(driver->SourceWindow(), u"r");
  ASSERT_TRUE(WaitFor([&] { return Selected().Find(u"rtl") == 0; }));
  driver->PressKey(driver->SourceWindow(), VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !Pop()->IsShown(); }));
  EXPECT_NE(Source().find(u"<div dir=\"rtl\" id=\"box\">"), std::u16string::npos);
  driver->PressKey(driver->SourceWindow(), VK_ESCAPE);
}

TEST_F(EndToEndCompletion, APressOutsideTheListClosesItAndKeepsTheTextAsTyped) {
  CaretAt(u"箱の中");
  driver->TypeText(driver->SourceWindow(), u"<d");
  ASSERT_TRUE(WaitFor([&] { return Pop()->IsShown(); }));
  RECT design{};
  ::GetWindowRect(driver->DesignWindow(), &design);
  const POINT at{design.left + 300, design.top + 300};
  InjectMouseButton(MouseButton::Left, true, at);
  InjectMouseButton(MouseButton::Left, false, at);
  ASSERT_TRUE(WaitFor([&] { return !Pop()->IsShown(); }));
  EXPECT_EQ(Edit()->IsCompletionActive(), 0);
  EXPECT_NE(Source().find(u"<d箱の中"), std::u16string::npos) << "closing writes nothing";
}

// A '#' begun in a style attribute's value is a colour: the chooser opens at once and its
// answer follows the '#'. Each pop-up on the way is closed with Escape, which keeps the text.
TEST_F(EndToEndCompletion, AHashTypedInAStyleValueOpensTheColourChooser) {
  static int asked = 0;
  asked = 0;
  ScopedServiceOverride<ColourChooser> chooser(g_colourChooser, [](CWnd*, COLORREF& colour, BOOL) -> BOOL {
    ++asked;
    colour = RGB(0x12, 0x34, 0x56);
    return TRUE;
  });
  CaretAt(u"<div id=\"box\">", 4);  // after "<div"
  driver->TypeText(driver->SourceWindow(), u" style=");
  ASSERT_TRUE(WaitFor([&] { return Pop()->IsShown(); }));
  driver->PressKey(driver->SourceWindow(), VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !Pop()->IsShown(); }));
  ASSERT_NE(Source().find(u"<div style=\"\" id=\"box\">"), std::u16string::npos) << "the caret stands between the quotes";
  driver->TypeText(driver->SourceWindow(), u"color:");
  ASSERT_TRUE(WaitFor([&] { return Pop()->IsShown(); }));
  driver->PressKey(driver->SourceWindow(), VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !Pop()->IsShown(); }));
  EXPECT_EQ(asked, 0);
  driver->TypeText(driver->SourceWindow(), u"#");
  ASSERT_TRUE(WaitFor([&] { return asked == 1; }));
  ASSERT_TRUE(WaitFor([&] { return Source().find(u"style=\"color:#123456\"") != std::u16string::npos; }))
      << std::string(CString(Source().c_str()).ToUtf8());
  EXPECT_FALSE(Pop()->IsShown());
  EXPECT_EQ(Edit()->IsCompletionActive(), 0);
}

TEST_F(EndToEndCompletion, TheElementUnderTheMouseGetsATipOnTheEditorsClock) {
  const size_t b = Source().find(u"<b>太字");
  ASSERT_NE(b, std::u16string::npos);
  // The element may lie below the pane (the tool bars take their room): scroll it into view.
  Edit()->SetSel(static_cast<LONG>(b), static_cast<LONG>(b));
  Edit()->SendMessage(EM_SCROLLCARET);
  driver->Pump();
  const CPoint client = Edit()->PosFromChar(static_cast<UINT>(b + 1));
  POINT at{client.x + 2, client.y + 4};
  ::ClientToScreen(driver->SourceWindow(), &at);
  InjectMouseMove(at);
  // The tip thread answers; the tip window waits half a second of the editor's clock.
  ASSERT_TRUE(WaitFor([&] { return TipText(u"title_line") == CString(u"B"); }));
  EXPECT_FALSE(TipVisible());
  driver->Advance(550);
  EXPECT_TRUE(TipVisible());
  EXPECT_NE(TipText(u"cont_line").Find(u"タグ名"), -1);
  driver->Advance(2000);
  EXPECT_FALSE(TipVisible()) << "two seconds after it appeared";
}

TEST_F(EndToEndCompletion, ClosingTheEditorWithWorkInFlightEndsBothThreads) {
  CaretAt(u"箱の中");
  for (int i = 0; i < 40; ++i) {
    driver->TypeText(driver->SourceWindow(), u"<a ");
    InjectMouseMove(POINT{200 + i, 300 + (i % 7)});
  }
  driver->Close();
  EXPECT_FALSE(driver->IsRunning());
}

}  // namespace
