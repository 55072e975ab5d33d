// The document helper on a page shown in the engine's view: the current event and its
// source, scrolling through the window object, the view's window, its size, painting
// and the mouse capture. A page shown nowhere answers none of these.
#include <gtest/gtest.h>

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/document/MarkupPtrTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;
using namespace toolkittest;

namespace {

// Opens one page in a 400 by 300 view and checks CDocHelper's answers against the engine's layout,
// the view's window and Win32's own state. The fixture opens the page and attaches the helper
// before each test, so scrolling or capture in one test starts from a newly opened document. The
// two boxes sit at fixed coordinates, which makes the clicked and hit-tested points computable,
// and the tall block gives the view room to scroll. The last test leaves the fixture out and uses
// a page without a view, then a helper attached to nothing.
constexpr const char* kDocumentViewWindowPage =
    "<body style='margin:0'>"
    "<div id=a style='position:absolute;left:20px;top:30px;width:100px;height:50px'>a</div>"
    "<div id=b style='position:absolute;left:20px;top:150px;width:100px;height:50px'>b</div>"
    "<div style='height:3000px'></div></body>";

class DocumentViewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = page.Open(FileUrl(WritePage("document_view_window.html", kDocumentViewWindowPage)));
    ASSERT_NE(doc, nullptr);
    // The reference added here is meant for the helper, apart from the one that doc holds.
    Doc(doc)->AddRef();
    helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  }
  // Members are destroyed in reverse order, so the helper and doc go before the page that shows
  // the document.
  ShownPage page{400, 300};
  CComPtr<engine::Document> doc;
  CDocHelper helper;
};

TEST_F(DocumentViewWindow, TheCurrentEventNamesItsSourceOnlyWhileItRuns) {
  std::vector<std::string> sources;
  ById(doc, u"b")->put_onclick(Handler::Of([&] {
    CElementPtr source = ById(doc, u"a");  // overwritten by the event's source
    helper.GetEventSourceElement(source);
    sources.push_back(U8(source.GetId()));
    CComPtr<IHTMLEventObj> event;
    helper.GetEvent(&event);
    EXPECT_TRUE(event);
  }));
  // The point lies inside #b, which covers x 20 to 120 and y 150 to 200 while nothing is scrolled.
  // The handler has to run before the check below, as sources is read right after the release.
  page.Press({40, 170});
  page.Release({40, 170});
  EXPECT_EQ(sources, std::vector<std::string>{"b"});

  // Between events the caller's wrapper keeps what it held and the event is null.
  CElementPtr kept = ById(doc, u"a");
  helper.GetEventSourceElement(kept);
  EXPECT_EQ(U8(kept.GetId()), "a");
  CComPtr<IHTMLEventObj> none;
  helper.GetEvent(&none);
  EXPECT_FALSE(none);
}

TEST_F(DocumentViewWindow, ScrollingMovesTheViewAndHitTestingFollows) {
  helper.ScrollTo(0, 120);
  EXPECT_EQ(doc->layout().documentScroll().y, 120);
  CComPtr<IHTMLElement> hit;
  helper.ElementFromPoint(&hit, POINT{40, 50});  // #b shows at 150 - 120 = 30
  EXPECT_EQ(CElementPtr(hit).GetId(), CString(u"b"));
  // A relative step: 120 - 100 = 20. The same step again would reach -80.
  helper.ScrollBy(0, -100);
  EXPECT_EQ(doc->layout().documentScroll().y, 20);
  helper.ScrollBy(0, -100);  // the engine clamps at the top
  EXPECT_EQ(doc->layout().documentScroll().y, 0);
}

TEST_F(DocumentViewWindow, TheViewWindowItsSizePaintingAndCapture) {
  HWND view = page.view->window();
  EXPECT_EQ(helper.GetDocumentHwnd(), view);
  // Starting at -1 shows that the helper really writes both fields.
  SIZE size{-1, -1};
  helper.GetDocumentClientSize(size);
  EXPECT_EQ(size.cx, 400);
  EXPECT_EQ(size.cy, 300);

  HDC dc = helper.GetDocumentDC();
  ASSERT_NE(dc, nullptr);
  // The caller has to give the DC back, with the window it came from; ReleaseDC returns 1 when it
  // was released.
  EXPECT_EQ(ReleaseDC(view, dc), 1);

  // Waiting messages are handled first, because an update region left from earlier painting would
  // widen the rectangle read below.
  Pump();
  RECT part{10, 10, 50, 50};
  helper.InvalidateDocWindow(&part);
  RECT dirty{};
  EXPECT_TRUE(GetUpdateRect(view, &dirty, FALSE));
  EXPECT_EQ(dirty.left, 10);
  EXPECT_EQ(dirty.bottom, 50);

  ById(doc, u"a")->setCapture(VARIANT_TRUE);
  // Makes sure there is a capture to lose; otherwise the null check after the release would prove
  // nothing.
  ASSERT_EQ(GetCapture(), view);
  helper.ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DocumentViewWindow, ScrollBarStripsLieAlongTheRightAndBottomEdges) {
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    POINT at;
    BOOL hit;
    // 0 for the vertical bar, 1 for the horizontal one, -1 for neither.
    int which;
  } cases[] = {
      {{400 - w, 10}, TRUE, 0},     {{400, 10}, TRUE, 0},       {{400 - w - 1, 10}, FALSE, -1},
      {{10, 300 - h}, TRUE, 1},     {{10, 300}, TRUE, 1},       {{10, 300 - h - 1}, FALSE, -1},
      {{400 - w, 300 - h}, TRUE, 0},  // the corner counts as the vertical bar
      {{200, 150}, FALSE, -1},
  };
  // Bar sizes come from the system, so the edges are computed. With a bar 17 px wide, x = 383 to
  // 400 would hit, both ends included, and 382 would miss.
  for (const Case& c : cases) {
    int which = -1;
    EXPECT_EQ(helper.HitTestDocumentScrollBars(&c.at, &which), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_EQ(which, c.which) << c.at.x << "," << c.at.y;
  }
  POINT corner{400, 300};
  // The second argument may be null when only the hit matters; a null point is a miss.
  EXPECT_TRUE(helper.HitTestDocumentScrollBars(&corner, nullptr));
  EXPECT_FALSE(helper.HitTestDocumentScrollBars(nullptr, nullptr));
}

TEST(DocumentViewWindowUnshown, APageShownNowhereHasNoWindowDcOrEventSource) {
  CComPtr<engine::Document> doc = LoadHtml(u"<body><p id=p>x</p></body>");
  CDocHelper helper;
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  EXPECT_EQ(helper.GetDocumentHwnd(), nullptr);
  // Not a device context on the whole screen.
  EXPECT_EQ(helper.GetDocumentDC(), nullptr);
  SIZE size{-1, -1};
  helper.GetDocumentClientSize(size);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
  CElementPtr kept = ById(doc, u"p");
  helper.GetEventSourceElement(kept);
  EXPECT_EQ(U8(kept.GetId()), "p");

  CDocHelper empty;
  EXPECT_EQ(empty.GetDocumentHwnd(), nullptr);
  // These four calls have no result to check: the test only requires that they return on a helper
  // without a document.
  empty.ScrollTo(1, 1);
  empty.ScrollBy(1, 1);
  empty.ReleaseCapture();
  empty.InvalidateDocWindow(nullptr);
  CComPtr<IHTMLEventObj> event;
  empty.GetEvent(&event);
  EXPECT_FALSE(event);
}

}  // namespace
