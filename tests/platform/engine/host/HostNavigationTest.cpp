// The engine's view: navigation in steps through the message queue, history, and
// the window a shown document answers.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

namespace {

std::string BodyState(engine::Document* doc) {
  CComPtr<IHTMLElement> body;
  doc->get_body(&body);
  if (!body) return "no body";
  CComVariant state;
  body->get_readyState(&state);
  return Utf16ToUtf8(state.bstrVal);
}

TEST(HostNavigation, APageReachesCompleteOnlyThroughTheQueueInThreeSteps) {
  ShownPage page;
  const std::u16string url = FileUrl(QV_FIXTURES "/layout/manual.html");
  engine::Document* before = page.view->document();
  ASSERT_EQ(page.view->navigate(url), S_OK);
  EXPECT_EQ(page.view->document(), before);  // nothing happens inside navigate itself
  std::vector<std::string> states;
  while (PumpOne()) {
    std::string state = Utf16ToUtf8(page.view->document()->readyState());
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"loading", "interactive", "complete"}));
  EXPECT_EQ(BodyState(page.view->document()), "complete");
  EXPECT_EQ(page.site.log, (std::vector<std::string>{"interactive " + Utf16ToUtf8(url), "complete " + Utf16ToUtf8(url)}));
  EXPECT_EQ(Utf16ToUtf8(page.view->document()->documentElement()->tagName()), "HTML");
}

TEST(HostNavigation, ALaterNavigationEndsTheStepsOfAnEarlierOne) {
  ShownPage page;
  const std::u16string first = FileUrl(QV_FIXTURES "/layout/manual.html");
  ASSERT_EQ(page.view->navigate(first), S_OK);
  PumpOne();  // the first page is loading
  ASSERT_EQ(page.view->navigate(u"about:blank"), S_OK);
  Pump();
  EXPECT_EQ(page.site.log, (std::vector<std::string>{"interactive about:blank", "complete about:blank"}));
  EXPECT_EQ(page.view->document()->url(), u"about:blank");
  EXPECT_EQ(page.view->document()->readyState(), u"complete");
}

TEST(HostNavigation, UrlsItCannotLoadAreRefusedOrShowAnEmptyPage) {
  ShownPage page;
  engine::Document* before = page.Open(u"about:blank");
  page.site.log.clear();
  EXPECT_EQ(page.view->navigate(u"http://example.invalid/"), E_INVALIDARG);
  EXPECT_EQ(page.view->navigate(u"relative/page.html"), E_INVALIDARG);
  Pump();
  EXPECT_EQ(page.view->document(), before);  // refused navigations change nothing
  EXPECT_TRUE(page.site.log.empty());
  EXPECT_FALSE(page.view->goBack());  // nor enter the history
  // A file that cannot be read completes as an empty page, keeping its URL.
  engine::Document* doc = page.Open(u"file:///nonexistent/page%20one.html");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->readyState(), u"complete");
  EXPECT_NE(doc->body(), nullptr);
  EXPECT_EQ(doc->body()->firstChild(), nullptr);
  // Escapes in file URLs are decoded.
  std::string path = WritePage("host page.html", "<body><p id=p>here</p></body>");
  std::u16string escaped = u"file://" + Utf8ToUtf16(path.substr(0, path.rfind(' '))) + u"%20page.html";
  doc = page.Open(escaped);
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(doc->elementById(u"p"), nullptr);
}

TEST(HostNavigation, BackAndForwardWalkTheHistory) {
  ShownPage page;
  const std::string a = WritePage("host_a.html", "<body id=a></body>");
  const std::string b = WritePage("host_b.html", "<body id=b></body>");
  page.Open(u"about:blank");
  page.Open(FileUrl(a));
  page.Open(FileUrl(b));
  EXPECT_FALSE(page.view->goForward());
  ASSERT_TRUE(page.view->goBack());
  Pump();
  EXPECT_EQ(page.view->document()->url(), FileUrl(a));
  ASSERT_TRUE(page.view->goBack());
  Pump();
  EXPECT_EQ(page.view->document()->url(), u"about:blank");
  EXPECT_FALSE(page.view->goBack());
  ASSERT_TRUE(page.view->goForward());
  Pump();
  EXPECT_EQ(page.view->document()->url(), FileUrl(a));
  // A new navigation drops the pages ahead.
  page.Open(u"about:blank");
  EXPECT_FALSE(page.view->goForward());
}

TEST(HostNavigation, AShownDocumentAnswersTheViewsWindowAndALeftOneNone) {
  ShownPage page;
  CComPtr<engine::Document> first = page.Open(u"about:blank");
  CComQIPtr<IOleWindow> window(static_cast<IHTMLDocument2*>(first.p));
  ASSERT_TRUE(window);
  HWND hwnd = nullptr;
  EXPECT_EQ(window->GetWindow(&hwnd), S_OK);
  EXPECT_EQ(hwnd, page.view->window());
  page.Open(FileUrl(QV_FIXTURES "/layout/manual.html"));
  EXPECT_EQ(window->GetWindow(&hwnd), E_FAIL);
  EXPECT_EQ(hwnd, nullptr);
  CComPtr<engine::Document> loose = engine::Document::Create();
  CComQIPtr<IOleWindow> none(static_cast<IHTMLDocument2*>(loose.p));
  EXPECT_EQ(none->GetWindow(&hwnd), E_FAIL);
}

TEST(HostNavigation, ThePageIsLaidOutForTheViewAndPaintedIntoIt) {
  ShownPage page(320, 200);
  std::string path = WritePage("host_paint.html",
                               "<body style='margin:0;background:#00ff00'>"
                               "<div style='margin-left:100px;width:50px;height:40px;background:#0000ff'></div></body>");
  ASSERT_NE(page.Open(FileUrl(path)), nullptr);
  // The vertical bar takes its strip along the right edge.
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(page.view->document()->layout().viewportSize().cx, 320 - bar);
  EXPECT_EQ(page.Pixel(10, 10), RGB(0, 255, 0));
  EXPECT_EQ(page.Pixel(120, 20), RGB(0, 0, 255));
  EXPECT_EQ(page.Pixel(120, 60), RGB(0, 255, 0));
  // Resizing the view lays the page out again for the new size.
  MoveWindow(page.view->window(), 0, 0, 200, 100, TRUE);
  EXPECT_EQ(page.view->document()->layout().viewportSize().cx, 200 - bar);
}

TEST(HostNavigation, TheViewsBarsShowTheExtentAndScrollThePage) {
  ShownPage page(320, 200);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  std::string path = WritePage("host_bars.html",
                               "<body style='margin:0'><div id=d style='width:200px;height:2000px;background:#0000ff'></div></body>");
  engine::Document* doc = page.Open(FileUrl(path));
  ASSERT_NE(doc, nullptr);
  page.Picture();
  EXPECT_EQ(page.Pixel(100, 100), RGB(0, 0, 255));
  EXPECT_NE(page.Pixel(320 - bar / 2, 100), RGB(0, 0, 255));  // the bar, not the page
  // The down arrow scrolls a line; the track below the thumb a page; neither reaches the page.
  page.Press(POINT{320 - bar / 2, 200 - bar / 2});
  page.Release(POINT{320 - bar / 2, 200 - bar / 2});
  EXPECT_EQ(doc->layout().documentScroll().y, 16);
  page.Picture();
  page.Press(POINT{320 - bar / 2, 150});
  page.Release(POINT{320 - bar / 2, 150});
  EXPECT_EQ(doc->layout().documentScroll().y, 16 + 200 - 16);
  // The thumb follows the pointer, and the page follows the thumb.
  doc->layout().scrollDocumentTo(0, 0);
  page.Picture();
  page.Press(POINT{320 - bar / 2, bar + 2});
  page.Move(POINT{320 - bar / 2, 100}, true);
  page.Release(POINT{320 - bar / 2, 100});
  int y = doc->layout().documentScroll().y;
  EXPECT_GT(y, 800);
  EXPECT_LT(y, 1400);
  EXPECT_EQ(GetCapture(), nullptr);
  // A page wider than the view gets the bottom bar, and the view loses its height.
  path = WritePage("host_wide.html", "<body style='margin:0'><div style='width:900px;height:2000px'></div></body>");
  doc = page.Open(FileUrl(path));
  ASSERT_NE(doc, nullptr);
  page.Picture();
  EXPECT_EQ(doc->layout().viewportSize().cy, 200 - bar);
  page.Press(POINT{10, 200 - bar / 2});  // the left arrow at the top of the scroll
  page.Release(POINT{10, 200 - bar / 2});
  EXPECT_EQ(doc->layout().documentScroll().x, 0);
  page.Press(POINT{320 - bar - bar / 2, 200 - bar / 2});  // the right arrow
  page.Release(POINT{320 - bar - bar / 2, 200 - bar / 2});
  EXPECT_EQ(doc->layout().documentScroll().x, 16);
}

TEST(HostNavigation, ABarTakesTheSecondPressOfAPairAndTellsItsThumbFromItsOtherParts) {
  ShownPage page(320, 200);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  engine::Document* doc = page.Open(FileUrl(WritePage(
      "host_bar_parts.html", "<body style='margin:0'><div style='width:200px;height:2000px'></div></body>")));
  ASSERT_NE(doc, nullptr);
  page.Picture();
  const POINT arrow{320 - bar / 2, 200 - bar / 2};
  struct Part {
    const char* name;
    POINT at;
    bool thumb;
  } const parts[] = {
      {"the thumb at the top", {320 - bar / 2, bar + 2}, true},
      {"the down arrow", arrow, false},
      {"the track below the thumb", {320 - bar / 2, 150}, false},
      {"the page beside the bar", {100, bar + 2}, false},
  };
  for (const Part& p : parts) EXPECT_EQ(page.view->isOnThumb(p.at), p.thumb) << p.name;
  // A quick second press on the arrow comes as a double click: it steps again.
  page.Press(arrow);
  page.Release(arrow);
  SendMessageW(page.view->window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y));
  page.Release(arrow);
  EXPECT_EQ(doc->layout().documentScroll().y, 32);
  EXPECT_EQ(GetCapture(), nullptr);
  // On the page a double click scrolls nothing.
  SendMessageW(page.view->window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(doc->layout().documentScroll().y, 32);
}

TEST(HostNavigation, AFixturePageShowsInTheViewAsItsPicture) {
  ShownPage page(640, 480);
  ASSERT_NE(page.Open(FileUrl(QV_FIXTURES "/layout/manual.html")), nullptr);
  cairo_surface_t* picture = page.Picture();
  ASSERT_EQ(cairo_surface_write_to_png(picture, QV_OUTPUT_DIR "/view_manual.png"), CAIRO_STATUS_SUCCESS);
  // The heading's 2-px rule (#336) runs across the top of the page.
  int rule = 0;
  for (int y = 0; y < 120; ++y)
    if (page.Pixel(320, y) == RGB(0x33, 0x33, 0x66)) ++rule;
  EXPECT_GE(rule, 2);
  EXPECT_EQ(page.Pixel(5, 470), RGB(255, 255, 255));
}

}  // namespace
