#pragma once
// A design view in a plain frame showing a page, for the tests of its input, own selection and
// locations: keys and input-method results are injected as the display does and run through
// the message loop's pre-translation, so the view sees them as it would in the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "design/DesignView.h"
#include "document/StartUp.h"
#include "element/ElementPtr.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComRegistry.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace designtest {

inline DWORD s_now = 0;  // the manual clock; the test thread only

inline int PumpPending() {
  int count = 0;
  MSG msg{};
  while (count < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) break;
    ++count;
  }
  return count;
}

class DesignViewPage : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    OleInitialize(nullptr);
    folder = std::filesystem::temp_directory_path() /
             ("qv-designinput-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480}));
    view = static_cast<CDesignView*>(RUNTIME_CLASS(CDesignView)->CreateObject());
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 480}, frame, AFX_IDW_PANE_FIRST));
    // A view of no main frame: its panels are made with no roles, and edit no page.
    view->GiveRoles(FrameRoles{});
  }
  void TearDown() override {
    frame->DestroyWindow();
    PumpPending();
    std::filesystem::remove_all(folder);
  }

  // Writes the page (a body's content unless it starts with "<") and shows it.
  void Show(const std::string& html) {
    const std::string text = html.starts_with("<!") || html.starts_with("<html")
                                 ? html
                                 : "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>" + html +
                                       "</body></html>";
    const std::filesystem::path path = folder / ("page" + std::to_string(++m_pages) + ".html");
    std::ofstream(path, std::ios::binary) << text;
    ShowUrl(u"file://" + Utf8ToUtf16(path.string()));
  }
  void ShowUrl(const std::u16string& url) {
    view->Navigate(url.c_str());
    for (int i = 0; i < 100 && !(view->IsBodyComplete() && view->GetLocationURL().str() == url); ++i) {
      PumpPending();
      s_now += 100;
    }
    ASSERT_EQ(1, view->IsBodyComplete());
    // Keys and input-method results go to the page's window, as after a click on it.
    ::SetFocus(PageWindow());
  }

  HWND PageWindow() const { return view->GetDocumentView() ? view->GetDocumentView()->window() : nullptr; }
  engine::Document* Page() const { return view->GetDocumentView() ? view->GetDocumentView()->document() : nullptr; }
  IHTMLElement* El(const char16_t* id) const { return Page()->elementById(id); }
  IHTMLDOMNode* Node(const char16_t* id) const {
    return static_cast<IHTMLDOMNode*>(static_cast<engine::Node*>(Page()->elementById(id)));
  }
  CString Inner(const char16_t* id) const {
    CComBSTR html;
    El(id)->get_innerHTML(&html);
    return CString(html);
  }
  std::string InnerUtf8(const char16_t* id) const { return Utf16ToUtf8(Inner(id).str()); }
  CString BodyHtml() const {
    CComPtr<IHTMLElement> body;
    Page()->get_body(&body);
    CComBSTR html;
    body->get_innerHTML(&html);
    return CString(html);
  }

  // The own selection made a caret at a DOM boundary (a text node's offset or an element's
  // child index).
  void CaretAt(IHTMLDOMNode* container, LONG offset) { SelectSpan(container, offset, container, offset); }
  void SelectSpan(IHTMLDOMNode* startContainer, LONG startOffset, IHTMLDOMNode* endContainer, LONG endOffset) {
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(startContainer, startOffset);
    range->setEnd(endContainer, endOffset);
    view->SetSelectionRange(range);
  }
  // The first child (a text node, mostly) of the element with the id.
  IHTMLDOMNode* TextOf(const char16_t* id) const {
    return static_cast<engine::Node*>(Page()->elementById(id))->firstChild();
  }

  // A key pressed and released as the display delivers it (modifiers held as given).
  void Key(UINT vk, WCHAR character = 0) {
    InjectKey(vk, true, character);
    InjectKey(vk, false);
    PumpPending();
  }
  void CtrlKey(UINT vk) {
    InjectKey(VK_CONTROL, true);
    Key(vk);
    InjectKey(VK_CONTROL, false);
    PumpPending();
  }
  // Characters typed one key each: letters, digits and the space from their keys.
  void Type(std::u16string_view text) {
    for (char16_t c : text) {
      UINT vk = 0;
      if (c >= u'a' && c <= u'z') vk = c - u'a' + u'A';
      if ((c >= u'0' && c <= u'9') || c == u' ') vk = c;
      Key(vk ? vk : 0xDF, c);
    }
  }

  ScopedServiceOverride<TimeSource> clock{g_timeSource, [] { return s_now; }};
  std::filesystem::path folder;
  CFrameWnd* frame = nullptr;   // deletes itself with its window
  CDesignView* view = nullptr;  // likewise

 private:
  int m_pages = 0;
};

}  // namespace designtest
