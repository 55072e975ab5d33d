// The HTML view: navigation through the engine completes as the queue runs, the
// notifications come in order, the initial updates load about:blank, and a timer
// polling the page sees it reach complete.
#include <gtest/gtest.h>

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "MfcTestSupport.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/mfc/HtmlView.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Paint.h"
#include "platform/win/Timer.h"

namespace {

class CRecordingHtmlView : public CHtmlView {
 public:
  void OnNavigateComplete2(LPCWSTR url) override { log.push_back("navigated " + Utf16ToUtf8(url)); }
  void OnDocumentComplete(LPCWSTR url) override {
    log.push_back("complete " + Utf16ToUtf8(url));
    // As the design view does after every page: no drops onto the engine's window.
    SetRegisterAsDropTarget(FALSE);
  }
  BOOL OnAmbientProperty(COleControlSite* site, DISPID id, VARIANT* value) override {
    if (id != DISPID_AMBIENT_DLCONTROL || !images.has_value()) return CHtmlView::OnAmbientProperty(site, id, value);
    value->vt = VT_I4;
    value->lVal = static_cast<LONG>(engine::DLCTL_NO_SCRIPTS | (*images ? engine::DLCTL_DLIMAGES : 0));
    return TRUE;
  }
  std::vector<std::string> log;
  std::optional<bool> images;  // unset: the ambient property is not answered
};

// The body's readyState read through the document the view hands out, as the
// program's timers poll it.
std::string BodyReadyState(CHtmlView* view) {
  CComPtr<IDispatch> dispatch;
  dispatch.p = view->GetHtmlDocument();
  CComQIPtr<IHTMLDocument2> document(dispatch.p);
  if (!document) return "no document";
  CComPtr<IHTMLElement> body;
  document->get_body(&body);
  if (!body) return "no body";
  CComVariant state;
  body->get_readyState(&state);
  return Utf16ToUtf8(state.bstrVal);
}

class HtmlView : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 480, 360, nullptr, nullptr);
    view = new CRecordingHtmlView;
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 480, 360}, &frame, 1));
  }
  void TearDown() override {
    frame.DestroyWindow();
    PumpPending();
  }

  CWnd frame;
  CRecordingHtmlView* view = nullptr;  // deletes itself with its window
};

TEST_F(HtmlView, TwoInitialUpdatesLoadAboutBlankTwiceAfterTheQueueRuns) {
  view->OnInitialUpdate();
  view->OnInitialUpdate();
  EXPECT_TRUE(view->log.empty());  // nothing completes inside the calls
  PumpPending();
  EXPECT_EQ(view->log, (std::vector<std::string>{"navigated about:blank", "complete about:blank"}))
      << "the second navigation replaces the first before it completes";
  EXPECT_EQ(BodyReadyState(view), "complete");
  EXPECT_EQ(Utf16ToUtf8(view->GetLocationURL().str()), "about:blank");
  EXPECT_FALSE(view->GetRegisterAsDropTarget());
}

TEST_F(HtmlView, ATimerPollingTheBodySeesThePageBecomeComplete) {
  static DWORD s_now = 0;  // the test's manual clock, read on its thread only
  ScopedServiceOverride<TimeSource> clock(g_timeSource, [] { return s_now; });
  const std::u16string url = u"file://" + Utf8ToUtf16(QV_FIXTURES "/layout/form.html");
  view->Navigate2(url.c_str());
  std::vector<std::string> polled{BodyReadyState(view)};
  static std::vector<std::string>* s_polled = nullptr;  // the test's thread only
  static CHtmlView* s_view = nullptr;
  s_polled = &polled;
  s_view = view;
  SetTimer(view->m_hWnd, 200, 10, [](HWND, UINT, UINT_PTR, DWORD) { s_polled->push_back(BodyReadyState(s_view)); });
  for (int i = 0; i < 50 && polled.back() != "complete"; ++i) {
    PumpPending();
    s_now += 10;
  }
  KillTimer(view->m_hWnd, 200);
  EXPECT_NE(polled.front(), "complete");
  EXPECT_EQ(polled.back(), "complete");
  EXPECT_EQ(view->log, (std::vector<std::string>{"navigated " + Utf16ToUtf8(url), "complete " + Utf16ToUtf8(url)}));
  // The document handed out is the page shown, with its form controls parsed.
  CComPtr<IDispatch> dispatch;
  dispatch.p = view->GetHtmlDocument();
  CComQIPtr<IHTMLDocument2> document(dispatch.p);
  CComPtr<IHTMLElementCollection> inputs;
  ASSERT_EQ(document->getElementsByTagName(CComBSTR(u"input"), &inputs), S_OK);
  LONG count = 0;
  inputs->get_length(&count);
  EXPECT_GT(count, 0);
}

TEST_F(HtmlView, BackAndForwardReloadTheHistoryAndTheEngineWindowFollowsTheView) {
  const std::u16string url = u"file://" + Utf8ToUtf16(QV_FIXTURES "/layout/manual.html");
  view->Navigate2(u"about:blank");
  PumpPending();
  view->Navigate2(url.c_str());
  PumpPending();
  view->GoBack();
  PumpPending();
  EXPECT_EQ(Utf16ToUtf8(view->GetLocationURL().str()), "about:blank");
  view->GoForward();
  PumpPending();
  EXPECT_EQ(view->GetLocationURL().str(), url);
  view->MoveWindow(0, 0, 300, 200, TRUE);
  RECT inner{};
  ::GetClientRect(view->GetDocumentView()->window(), &inner);
  EXPECT_EQ(inner.right, 300);
  EXPECT_EQ(inner.bottom, 200);
}

TEST_F(HtmlView, TheDownloadControlFlagsDecideWhetherImagesLoad) {
  const std::u16string url = u"file://" + Utf8ToUtf16(QV_FIXTURES "/layout/manual.html");
  struct Case {
    const char* name;
    std::optional<bool> images;
    bool loaded;
  } cases[] = {{"not answered", std::nullopt, true}, {"images on", true, true}, {"images off", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->images = c.images;
    view->Navigate2(url.c_str());
    PumpPending();
    engine::Document* doc = view->GetDocumentView()->document();
    ASSERT_EQ(doc->readyState(), u"complete");
    CComPtr<IHTMLElementCollection> images;
    doc->getElementsByTagName(CComBSTR(u"img"), &images);
    CComPtr<IDispatch> first;
    images->item(CComVariant(0), CComVariant(0), &first);
    CComQIPtr<IHTMLElement> logo(first.p);
    ASSERT_TRUE(logo);
    LONG width = 0;
    logo->get_offsetWidth(&width);
    EXPECT_EQ(width == 48, c.loaded) << width;  // the logo is 48 px wide; a left-out image is not
  }
}

}  // namespace
