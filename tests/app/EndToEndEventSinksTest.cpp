// The design page's event sinks in the running editor: the full update's confirmation and
// command 32805 attach them, a newly shown page has none until then, and a drag started in
// the page then reaches the design view, which cancels the engine's own drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/HtmlEvent.h"
#include "platform/base/Utf.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Message.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/platform/engine/HostTestUtil.h"

namespace {

namespace fs = std::filesystem;

const char kEventSinksPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>sinks</title>\n</head>\n<body>\n"
    "<div id=\"box\" style=\"position:absolute;left:20px;top:20px;width:200px;height:60px\">箱</div>\n"
    "</body>\n</html>\n";

class EndToEndEventSinks : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-sinks-e2e", kEventSinksPage);
    ASSERT_FALSE(HasFatalFailure());
    driver->Advance(2000);  // the confirmation of the full update
  }

  // Whether the document's handler property holds one of the program's sinks.
  static bool HoldsSink(const VARIANT& v) {
    if (v.vt != VT_DISPATCH || !v.pdispVal) return false;
    CComPtr<IUnknown> sink;
    return SUCCEEDED(v.pdispVal->QueryInterface(IID_IHtmlEvent, reinterpret_cast<void**>(&sink)));
  }
  struct Handlers {
    bool selectionChange, dragStart, mouseMove, mouseOut;
  };
  Handlers Read() const {
    engine::Document* document = driver->DesignDocument();
    CComVariant selection, dragStart, mouseMove, mouseOut;
    document->get_onselectionchange(&selection);
    document->get_ondragstart(&dragStart);
    document->get_onmousemove(&mouseMove);
    document->get_onmouseout(&mouseOut);
    return {HoldsSink(selection), HoldsSink(dragStart), HoldsSink(mouseMove), HoldsSink(mouseOut)};
  }
  // Drags the box and answers how often the engine's own drag moved.
  int EngineDragsOfTheBox() {
    auto count = std::make_shared<int>(0);
    engine::Document* document = driver->DesignDocument();
    document->elementById(u"box")->put_ondrag(hosttest::Handler::Of([count] { ++*count; }));
    HWND page = driver->Frame()->GetDesignView()->GetDocumentView()->window();
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 60));
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 80));
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(80, 80));
    driver->Pump();
    return *count;
  }
};

TEST_F(EndToEndEventSinks, TheFullUpdateAttachesTheSelectionAndDragSinksOnly) {
  const Handlers h = Read();
  EXPECT_TRUE(h.selectionChange);
  EXPECT_TRUE(h.dragStart);
  EXPECT_FALSE(h.mouseMove) << "the mouse sinks are never attached";
  EXPECT_FALSE(h.mouseOut);
  EXPECT_EQ(driver->Frame()->GetDesignEventSink().GetOwnerWindow(), driver->Frame()->GetDesignView());
  EXPECT_EQ(driver->Frame()->GetDragStartSink().GetTargetWindow(), driver->Frame()->GetDesignView()->GetSafeHwnd());
  EXPECT_EQ(EngineDragsOfTheBox(), 0) << "the design view cancelled the engine's drag";
  // The same gesture with the handler taken away: the engine drags.
  driver->DesignDocument()->put_ondragstart(CComVariant());
  EXPECT_GT(EngineDragsOfTheBox(), 0);
}

TEST_F(EndToEndEventSinks, ANewPageHasNoSinksUntilCommand32805) {
  // Shown without a full update: the handlers went with the previous document.
  const std::u16string url = Utf8ToUtf16(m_page.string());
  driver->Frame()->GetDesignView()->Navigate(url.c_str());
  for (int i = 0; i < 200 && !(driver->DesignDocument()->readyState() == u"complete" &&
                              driver->DesignDocument()->url() == url && !Read().dragStart);
       ++i)
    driver->Advance(50);
  ASSERT_FALSE(Read().dragStart);
  EXPECT_FALSE(Read().selectionChange);
  EXPECT_GT(EngineDragsOfTheBox(), 0) << "nothing stops the engine's own drag";
  driver->Command(32805);
  EXPECT_TRUE(Read().dragStart);
  EXPECT_TRUE(Read().selectionChange);
  EXPECT_EQ(EngineDragsOfTheBox(), 0);
}

}  // namespace
