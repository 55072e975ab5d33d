// A design selection or caret standing at the page's own level when its page goes (the page is
// loaded anew) is left unplaced: the page no longer keeps itself alive through it. Each command
// that reads the selection then works on the shown page (or does nothing), never on no place at
// all and never outside the page's BODY.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/Clipboard.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"

namespace {

const char kPageLevelPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>頁の見本</title>\n</head>\n"
    "<body>\n<p id=\"p\">りんごとみかん</p>\n<p>second</p>\n</body>\n</html>\n";

class EndToEndPageLevelSelection : public EndToEndSharedPageTest {
 protected:
  HWND DesignWindow() const { return driver->Frame()->GetDesignView()->GetDocumentView()->window(); }

  // The design view's own selection as a page-level selection (from offset 0 to `end` of the
  // page's own children) holds it once its page has gone: both ends unplaced. The editor's reload
  // places the selection anew once the new page is shown; a command may come before that.
  void KeepUnplacedSelection(LONG end) {
    CComPtr<IHTMLDOMRange> range;
    {
      CComPtr<engine::Document> gone = engine::Document::Create();
      gone->loadFromString(u"<!DOCTYPE html><html><body><p>gone</p></body></html>");
      CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(gone.p));
      ranges->createRange(&range);
      CComQIPtr<IDispatch> page(static_cast<IHTMLDocument2*>(gone.p));
      range->setStart(page, 0);
      range->setEnd(page, end);
    }
    CComPtr<IHTMLDOMNode> start;
    range->get_startContainer(&start);
    ASSERT_EQ(start, nullptr) << "the page is still alive";
    driver->Frame()->ActivateDesignPane();
    driver->Frame()->GetDesignView()->ClearSelectedElement();
    driver->Frame()->GetDesignView()->GetSelectDrag()->sel.range = static_cast<IUnknown*>(range.p);
    ::SetFocus(DesignWindow());
    driver->Pump();
  }

  void KeyWith(UINT modifier, UINT vk) {
    ::SetFocus(DesignWindow());
    InjectKey(modifier, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(modifier, false);
    driver->Pump();
  }

  // The views in step, the design page the source's.
  void Settle() {
    driver->Advance(3000, 50);
    const int state = driver->SyncState();
    if (state == 1) driver->Command(command::kUpdateAllDesignToSource);
    if (state == 2 || state == 3) driver->Command(command::kUpdateAllSourceToDesign);
    ASSERT_TRUE(driver->WaitReady(10000));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (CanonicalBody(Page()) != CanonicalBodyOfText(Source()) && std::chrono::steady_clock::now() < until) {
      driver->Advance(100, 50);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
};

TEST_F(EndToEndPageLevelSelection, EachCommandReadingASelectionWhosePageWentWorksOnTheShownPage) {
  const struct {
    const char* what;
    std::function<void()> command;
  } cases[] = {
      {"a letter typed", [this] { driver->TypeText(DesignWindow(), u"q"); }},
      {"Backspace", [this] { driver->PressKey(DesignWindow(), VK_BACK); }},
      {"Delete", [this] { driver->PressKey(DesignWindow(), VK_DELETE); }},
      {"Enter", [this] { driver->PressKey(DesignWindow(), VK_RETURN); }},
      {"an arrow key", [this] { driver->PressKey(DesignWindow(), VK_RIGHT); }},
      {"Shift and an arrow key", [this] { KeyWith(VK_SHIFT, VK_RIGHT); }},
      {"End", [this] { driver->PressKey(DesignWindow(), VK_END); }},
      {"Page Down", [this] { driver->PressKey(DesignWindow(), VK_NEXT); }},
      {"a rule inserted", [this] { driver->Command(command::kInsertHorizontalRule); }},
      {"a line break inserted", [this] { driver->Command(command::kInsertLineBreak); }},
      {"bold", [this] { driver->Command(command::kBold); }},
      {"copy", [this] { driver->Command(command::kEditCopy); }},
      {"cut", [this] { driver->Command(command::kEditCut); }},
      {"paste", [this] { driver->Command(command::kEditPaste); }},
  };
  // The paste takes what the copy and the cut before it left, not what a suite run before this
  // one copied.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  for (const auto& c : cases) {
    OpenPage("qv-page-level", kPageLevelPage);
    ASSERT_FALSE(HasFatalFailure());
    for (const LONG end : {0, 2}) {
      SCOPED_TRACE(std::string(c.what) + (end == 0 ? ", a caret" : ", a selection over the page's children"));
      KeepUnplacedSelection(end);
      ASSERT_FALSE(HasFatalFailure());
      const std::u16string before = Source();
      c.command();
      Settle();
      ASSERT_FALSE(HasFatalFailure());
      const std::u16string after = Source();
      EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(after)) << Utf16ToUtf8(after);
      EXPECT_EQ(after.substr(0, after.find(u"<body")), before.substr(0, before.find(u"<body")))
          << "the edit went outside the body: " << Utf16ToUtf8(after);
      EXPECT_NE(after.find(u"second"), std::u16string::npos) << Utf16ToUtf8(after);
    }
  }
}

}  // namespace
