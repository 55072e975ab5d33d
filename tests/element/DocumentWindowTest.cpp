// Lengths measured through the window of the view that shows the page: the element
// services answer that window, so viewport units and font sizes in pixels come out.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Utf.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "text/CssLengthConv.h"
#include "text/IPageElementServices.h"

namespace {

TEST(DocumentWindow, APageShownInAViewMeasuresViewportUnitsByItsWindow) {
  std::string path = testing::TempDir() + "document_window.html";
  std::ofstream(path) << "<body><div id=d style='font-size:12pt'>x</div></body>";
  WNDCLASSW frame{};
  frame.lpfnWndProc = DefWindowProcW;
  frame.lpszClassName = u"QvDocumentWindowFrame";
  RegisterClassW(&frame);
  HWND top = CreateWindowExW(0, u"QvDocumentWindowFrame", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  engine::DocumentView* view = engine::DocumentView::Create(top, RECT{0, 0, 400, 300}, nullptr);
  ASSERT_NE(view, nullptr);
  IPageElementServices* services = g_pageElementServices.Get();

  // Before the view shows the page the element has no window: lengths by it are 0.
  CComPtr<engine::Document> loose = engine::Document::Create();
  loose->loadFromString(u"<body><div id=d>x</div></body>");
  IUnknown* looseElement = static_cast<IHTMLElement*>(loose->elementById(u"d"));
  EXPECT_EQ(services->GetDocumentWindow(looseElement), nullptr);

  ASSERT_EQ(view->navigate(u"file://" + Utf8ToUtf16(path)), S_OK);
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  ASSERT_EQ(view->document()->readyState(), u"complete");
  IUnknown* element = static_cast<IHTMLElement*>(view->document()->elementById(u"d"));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(services->GetDocumentWindow(element), view->window());

  CCssLengthConv conv;
  conv.SetElement(element);
  EXPECT_NEAR(conv.CssLengthToPixels(50, u"vw", 1), 200.0f, 0.01);
  EXPECT_NEAR(conv.CssLengthToPixels(10, u"vh", 2), 30.0f, 0.01);
  EXPECT_GT(GetElementFontPixelSize(element), 0.0f);
  DestroyWindow(top);
}

}  // namespace
