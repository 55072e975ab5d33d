// Elements of a page shown in the engine's view reach the view's window and its mouse
// capture; elements of a page shown nowhere, and empty wrappers, reach nothing.
#include <gtest/gtest.h>

#include "element/ElementPtrA.h"
#include "platform/engine/dom/Document.h"
#include "tests/element/ToolkitTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;
using namespace toolkittest;

namespace {

constexpr const char* kViewWindowPage =
    "<body style='margin:0'><div id=a style='width:100px;height:50px'>a</div>"
    "<div id=b style='width:100px;height:50px'>b</div></body>";

class ViewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = page.Open(FileUrl(WritePage("view_window.html", kViewWindowPage)));
    ASSERT_NE(doc, nullptr);
  }
  ShownPage page;
  CComPtr<engine::Document> doc;
};

TEST_F(ViewWindow, ElementsAndArraysAnswerTheViewWindowUnderBothNames) {
  CElementPtr a = ById(doc, u"a");
  EXPECT_EQ(a.GetDocumentHwnd(), page.view->window());
  EXPECT_EQ(a.QueryDocumentFlag(), page.view->window());

  // A detached element still belongs to the shown document.
  CComPtr<IHTMLElement> loose;
  Doc(doc)->createElement(CComBSTR(u"span"), &loose);
  EXPECT_EQ(CElementPtr(loose).GetDocumentHwnd(), page.view->window());

  // Empty entries ahead of the first element are skipped.
  CElementPtrA list;
  list.Add(CElementPtr());
  list.Add(ById(doc, u"b"));
  EXPECT_EQ(list.GetFirstDocumentHwnd(), page.view->window());
  EXPECT_EQ(list.FirstEntryDocumentFlag(), page.view->window());
}

TEST_F(ViewWindow, NothingShownAnswersNoWindow) {
  EXPECT_EQ(CElementPtr().GetDocumentHwnd(), nullptr);
  CElementPtrA empties;
  EXPECT_EQ(empties.GetFirstDocumentHwnd(), nullptr);
  empties.Add(CElementPtr());
  EXPECT_EQ(empties.GetFirstDocumentHwnd(), nullptr);

  CComPtr<engine::Document> unshown = LoadHtml(u"<body><p id=p>x</p></body>");
  EXPECT_EQ(ById(unshown, u"p").GetDocumentHwnd(), nullptr);
}

TEST_F(ViewWindow, CaptureSendsTheMouseToTheElementUntilReleased) {
  std::vector<std::string> sources;
  CComPtr<IHTMLWindow2> window;
  doc->get_parentWindow(&window);
  ASSERT_TRUE(window);
  doc->put_onmousemove(Handler::Of([&] {
    CComPtr<IHTMLEventObj> event;
    window->get_event(&event);
    CComPtr<IHTMLElement> src;
    if (event) event->get_srcElement(&src);
    CComBSTR id;
    if (src) src->get_id(&id);
    sources.push_back(Utf16ToUtf8(CString(id).str()));
  }));

  CElementPtr a = ById(doc, u"a");
  a.SetCapture();
  EXPECT_EQ(GetCapture(), page.view->window());
  page.Move({50, 75}, false);  // over #b, yet #a holds the mouse
  // Releasing through another element of the same document frees the capture too.
  ById(doc, u"b").ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  page.Move({50, 75}, false);
  EXPECT_EQ(sources, (std::vector<std::string>{"a", "b"}));

  // Empty wrappers neither take nor drop a capture.
  a.SetCapture();
  CElementPtr().ReleaseCapture();
  CElementPtr().SetCapture();
  EXPECT_EQ(GetCapture(), page.view->window());
  a.ReleaseCapture();
}

}  // namespace
