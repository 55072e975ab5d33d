// Typing in the running editor's design view: Japanese through the input method and ASCII from
// the keys go in at the caret, and both the full design-to-source update and the one-second
// partial update show them in the source at the caret's place. On real pages the caret steps
// over text and comes back to where it started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/imm/ImeInjection.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"

namespace {

namespace fs = std::filesystem;

const char kDesignTypingPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>入力の見本</title>\n</head>\n"
    "<body>\n<h1>見出し</h1>\n<p id=\"p\">これは日本語の段落です。</p>\n"
    "<ul>\n<li id=\"li\">りんご</li>\n</ul>\n</body>\n</html>\n";

class EndToEndDesignTyping : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { StartEmpty("qv-design-typing-e2e"); }

  void Open(const std::string& html) {
    const fs::path page = m_home / "page.html";
    std::ofstream(page, std::ios::binary) << html;
    ASSERT_TRUE(ShowPage(*driver, page.string()));
  }
  void OpenFile(const std::string& path) { ASSERT_TRUE(ShowPage(*driver, path)); }

  // The caret put into a text node at an offset (as a click there does), and the keyboard
  // given to the page.
  void CaretAt(engine::Node* text, LONG offset) {
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(text), offset);
    range->collapse(VARIANT_TRUE);
    View()->SetSelectionRange(range);
    ::SetFocus(View()->GetDocumentView()->window());
  }
  engine::Node* FirstText(const char16_t* id) const { return Page()->elementById(id)->firstChild(); }
  std::u16string Data(engine::Node* text) const {
    CComQIPtr<IHTMLDOMTextNode> node(static_cast<IHTMLDOMNode*>(text));
    CComBSTR data;
    node->get_data(&data);
    return std::u16string(data ? data : u"", SysStringLen(data));
  }
  void ImeResult(std::u16string_view text) {
    ASSERT_TRUE(InjectImeComposition(u"へんかんちゅう"));
    ASSERT_TRUE(InjectImeResult(text));
    driver->Pump();
  }
  void ExpectSamePage() const { EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source())); }
};

TEST_F(EndToEndDesignTyping, JapaneseAndAsciiTypedInTheDesignViewReachTheSourceByTheFullUpdate) {
  Open(kDesignTypingPage);
  CaretAt(FirstText(u"p"), 3);  // after "これは"
  ImeResult(u"漢字");
  driver->TypeText(View()->GetSafeHwnd(), u"abc 1");
  EXPECT_EQ(Data(FirstText(u"p")), u"これは漢字abc 1日本語の段落です。");
  EXPECT_EQ(driver->Frame()->IsModified(), 1);
  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  // The text stands where the caret was, inside the paragraph (the source view breaks lines
  // around its tags as it likes).
  const std::u16string source = Source();
  const size_t text = source.find(u"これは漢字abc 1日本語の段落です。");
  ASSERT_NE(text, std::u16string::npos);
  EXPECT_LT(source.rfind(u"<p id=\"p\">", text), text);
  EXPECT_GT(source.find(u"</p>", text), text);
  ExpectSamePage();
}

TEST_F(EndToEndDesignTyping, TheEditedElementReachesTheSourceASecondAfterTheLastKey) {
  Open(kDesignTypingPage);
  CaretAt(FirstText(u"li"), 3);  // after "りんご"
  driver->TypeText(View()->GetSafeHwnd(), u"x");
  ImeResult(u"と梨");
  EXPECT_EQ(Source().find(u"りんごxと梨"), std::u16string::npos) << "not before the second has passed";
  driver->Advance(1500);
  EXPECT_NE(Source().find(u"りんごxと梨"), std::u16string::npos);
  ExpectSamePage();
}

TEST_F(EndToEndDesignTyping, BackspaceAndEnterInTheDesignViewReachTheSource) {
  Open(kDesignTypingPage);
  CaretAt(FirstText(u"p"), 3);
  driver->PressKey(View()->GetSafeHwnd(), VK_BACK);  // "は" goes
  driver->PressKey(View()->GetSafeHwnd(), VK_RETURN);
  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_NE(Source().find(u"これ<br>日本語の段落です。"), std::u16string::npos);
  ExpectSamePage();
}

TEST_F(EndToEndDesignTyping, CaretStepsOverRealPagesComeBackAndTypingLandsThere) {
  for (const char* name : {"Index.html", "users-and-groups.html"}) {
    SCOPED_TRACE(name);
    OpenFile(std::string(QV_FIXTURES) + "/pages/" + name);
    // The first text of the body with a few letters in it.
    engine::Node* text = nullptr;
    for (engine::Node* n = Page()->body(); n; n = n->nextInTree(Page()->body())) {
      if (n->kind() == engine::NodeKind::Text && Data(n).find_first_not_of(u" \t\r\n") != std::u16string::npos &&
          Data(n).size() >= 4) {
        text = n;
        break;
      }
    }
    ASSERT_NE(text, nullptr);
    const std::u16string before = Data(text);
    const LONG at = static_cast<LONG>(before.find_first_not_of(u" \t\r\n"));
    CaretAt(text, at);
    for (int i = 0; i < 40; ++i) driver->PressKey(View()->GetSafeHwnd(), VK_RIGHT);
    for (int i = 0; i < 40; ++i) driver->PressKey(View()->GetSafeHwnd(), VK_LEFT);
    driver->TypeText(View()->GetSafeHwnd(), u"qz");
    EXPECT_EQ(Data(text), before.substr(0, at) + u"qz" + before.substr(at));
    driver->Command(32798);
    ASSERT_TRUE(driver->WaitReady());
    const std::u16string source = Source();
    const size_t marker = source.find(u"qz");
    ASSERT_NE(marker, std::u16string::npos);
    EXPECT_EQ(source.find(u"qz", marker + 1), std::u16string::npos) << "typed once";
    ExpectSamePage();
  }
}

}  // namespace
