// The values an attribute's "=" offers come from the design page as it stands: a value typed
// into the source is offered at the next "=" once the design view was updated from the
// source, one typed over is offered no more, and one set on the design page is offered at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/Keys.h"
#include "resources/CommandIds.h"
#include "source/KeyPop.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndPage.h"
#include "text/TagAnal.h"

namespace {

const char kCompletionValuesPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>値の見本</title>\n</head>\n<body>\n"
    "<h1 class=\"alt\">見出し</h1>\n<div id=\"box\">箱の中</div>\n<p title=\"説明\">段落です。</p>\n</body>\n</html>\n";

engine::Element* FirstOfTag(engine::Document* page, const char16_t* tag) {
  for (engine::Node* n = page->firstChild(); n; n = n->nextInTree(page))
    if (engine::Element* e = n->asElement(); e && e->is(tag)) return e;
  return nullptr;
}

class EndToEndCompletionValues : public EndToEndPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-completion-values", kCompletionValuesPage);
    ASSERT_NE(Pop(), nullptr);
  }

  CKeyPop* Pop() const { return driver->Frame()->GetKeyPop(); }
  // Handles messages while the completion thread works, for a few seconds of real time at most.
  bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      driver->Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // An edit inside a start tag waits for the user's update of the design view from the source:
  // the update, then the editor's clock and its threads running until the design page holds
  // the test (or a bound of real time passes).
  bool DesignFollows(const std::function<bool(engine::Document*)>& done) {
    driver->Command(command::kUpdateAllSourceToDesign);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      driver->Advance(50, 10);
      if (engine::Document* page = driver->DesignDocument(); page && done(page)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void CaretAfter(const std::u16string& marker) {
    const size_t at = Source().find(marker);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(marker);
    const int pos = static_cast<int>(at + marker.size());
    driver->SourceEdit()->SetSel(pos, pos);
  }
  // The class values the list offers after " class=" typed behind the marker; the list is
  // closed again with what was typed kept.
  std::string OfferedClasses(const std::u16string& marker) {
    CaretAfter(marker);
    driver->TypeText(driver->SourceWindow(), u" class=");
    // The lists of the characters before the "=" (attribute names after the blank) may show
    // first: the values' list is the one made for the "=".
    if (!WaitFor([&] {
          return Pop()->IsShown() && Pop()->GetCurrent().typed == u'=' &&
                 Pop()->GetCurrent().code == CTagAnal::kContextAttrValue;
        }))
      return "(no list)";
    std::string offered;
    for (const char16_t* value : {u"alt", u"neu", u"drei"})
      if (Pop()->GetList().FindPrefix(0, value) >= 0) offered += (offered.empty() ? "" : "|") + Utf16ToUtf8(value);
    driver->PressKey(driver->SourceWindow(), VK_ESCAPE);
    WaitFor([&] { return !Pop()->IsShown(); });
    return offered;
  }
};

TEST_F(EndToEndCompletionValues, AValueTypedInTheSourceIsOfferedOnceTheDesignViewWasUpdated) {
  EXPECT_EQ(OfferedClasses(u"<div"), "alt");
  // The quotes came with the list: the new value goes between them.
  ASSERT_NE(Source().find(u"<div class=\"\" id=\"box\">"), std::u16string::npos);
  driver->TypeText(driver->SourceWindow(), u"neu");
  ASSERT_NE(Source().find(u"<div class=\"neu\" id=\"box\">"), std::u16string::npos);
  ASSERT_TRUE(DesignFollows([](engine::Document* page) {
    engine::Element* box = page->elementById(u"box");
    return box && box->attribute(u"class") == u"neu";
  }));
  EXPECT_EQ(OfferedClasses(u"<p"), "alt|neu");

  // The heading's value typed over: only the new one is offered.
  const size_t alt = Source().find(u"\"alt\"");
  ASSERT_NE(alt, std::u16string::npos);
  driver->SourceEdit()->SetSel(static_cast<int>(alt) + 1, static_cast<int>(alt) + 4);
  driver->TypeText(driver->SourceWindow(), u"neu");
  ASSERT_TRUE(DesignFollows([](engine::Document* page) {
    engine::Element* heading = FirstOfTag(page, u"h1");
    return heading && heading->attribute(u"class") == u"neu";
  }));
  EXPECT_EQ(OfferedClasses(u"<h1"), "neu");

  // A value set on the design page itself, as its edits do, is offered at the next "=".
  engine::Element* paragraph = FirstOfTag(driver->DesignDocument(), u"p");
  ASSERT_NE(paragraph, nullptr);
  paragraph->setAttribute(u"class", u"drei");
  EXPECT_EQ(OfferedClasses(u"<div"), "neu|drei");
}

}  // namespace
