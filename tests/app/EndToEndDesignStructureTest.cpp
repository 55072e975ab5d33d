// Edits in the design view that change the page's structure or reach beyond the caret's element:
// afterwards the design page is the page the source text describes, and one undo gives the
// source back byte for byte.
// - Backspace and Delete take the character beside the caret, also when it stands in another
//   element than the caret (before a button, after a word in bold, in the next paragraph).
// - A block inserted while the caret stands in a paragraph's text: a paragraph cannot hold a
//   block, so it ends before the block and its rest goes on after it, in the design page as in
//   the source's reading of the text.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"

namespace {

const char kBlockPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>段落</title>\n"
    "<style>\np { color: navy; }\n</style>\n</head>\n"
    "<body>\n<h1>見出し</h1>\n<p id=\"p\" class=\"lead\">りんごとみかん</p>\n<p>next</p>\n</body>\n</html>\n";

class EndToEndDesignStructure : public EndToEndSharedPageTest {
 protected:
  HWND PageWindow() const { return View()->GetDocumentView()->window(); }

  // The design caret into the first text of the element, as a click puts it there.
  void CaretIn(const char16_t* id, LONG offset) {
    engine::Element* element = Page()->elementById(id);
    ASSERT_NE(element, nullptr);
    Frame()->ActivateDesignPane();
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(element->firstChild()), offset);
    range->collapse(VARIANT_TRUE);
    View()->SetSelectionRange(range);
    ::SetFocus(PageWindow());
    driver->Pump();
  }

  // The editor's clock run past the refresh delays and the round trip of a design edit; then,
  // when the signal still says the views are out of step (after an undo in the source), the
  // full update it asks for, as the user presses it; then until both views agree.
  void Settle() {
    for (int ran = 0; ran < 8000; ran += 100) driver->Advance(100, 50);
    const int state = driver->SyncState();
    if (state == 1) driver->Command(command::kUpdateAllDesignToSource);
    if (state == 2 || state == 3) driver->Command(command::kUpdateAllSourceToDesign);
    ASSERT_TRUE(driver->WaitReady(10000)) << "the views did not come into step (state " << driver->SyncState() << ")";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (CanonicalBody(Page()) != CanonicalBodyOfText(Source()) && std::chrono::steady_clock::now() < until) {
      driver->Advance(100, 50);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void CtrlKey(UINT vk) {
    ::SetFocus(driver->SourceWindow());
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }

  // The design page's BODY written out on one line.
  std::string BodyLine() const {
    std::u16string body = CanonicalBody(Page());
    std::erase_if(body, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    return Utf16ToUtf8(body);
  }
};

const char kKeysPage[] =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>keys</title>\n</head>\n<body>\n"
    "<p id=\"a\">first line</p>\n<p id=\"q\"><button id=\"b\">Send</button></p>\n"
    "<p id=\"d\"><strong id=\"s\">void</strong>free</p>\n</body>\n</html>\n";

TEST_F(EndToEndDesignStructure, BackspaceAndDeleteBesideAnotherElementReachTheSource) {
  struct Case {
    const char* what;
    const char16_t* id;  // the caret in this element's first text
    LONG offset;
    UINT key;
    const char* source;  // what the source holds afterwards, its line breaks left out
  } cases[] = {
      {"Backspace at the start of a button's text", u"b", 0, VK_BACK, "<p id=\"a\">first lin</p>"},
      {"Delete at the end of a word in bold", u"s", 4, VK_DELETE, "<strong id=\"s\">void</strong>ree</p>"},
      {"Delete at the end of a paragraph", u"a", 10, VK_DELETE, "<button id=\"b\">end</button>"},
      {"Backspace at the start of a paragraph after a button", u"d", 0, VK_BACK, "<button id=\"b\">Sen</button>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPage("qv-design-keys-e2e", kKeysPage);
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string before = Source();
    CaretIn(c.id, c.offset);
    ASSERT_FALSE(HasFatalFailure());
    driver->PressKey(PageWindow(), c.key);
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string after = Source();
    std::u16string oneLine = after;
    std::erase_if(oneLine, [](char16_t ch) { return ch == u'\r' || ch == u'\n'; });
    EXPECT_NE(Utf16ToUtf8(oneLine).find(c.source), std::string::npos) << Utf16ToUtf8(oneLine);
    ASSERT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(after)) << "the design page is not the source's";
    ASSERT_NE(after, before);
    CtrlKey('Z');
    EXPECT_TRUE(Source() == before) << "undo: " << Utf16ToUtf8(Source());
  }
}

// Each block with the caret between "りんご" and "とみかん": the two views hold one structure,
// the block stands between the two halves, and undo and redo give the source back byte for
// byte.
TEST_F(EndToEndDesignStructure, ABlockAtTheCaretEndsTheParagraphAndUndoesInOneStep) {
  struct Case {
    const char* what;
    UINT command;
    const char* block;  // the block's start tag as the canonical body writes it (in capitals)
  } cases[] = {
      {"horizontal rule", command::kInsertHorizontalRule, "<HR"},
      {"heading", command::kInsertHeading, "<H"},
      {"table", command::kInsertTable, "<TABLE"},
      {"list", command::kInsertList, "<UL"},
      {"centring", command::kInsertCentred, "<CENTER"},
      {"form", command::kInsertForm, "<FORM"},
      {"red dot template", command::kTemplateRedDotList, "<UL class=\"red-circle\""},
      {"list table template", command::kTemplateRowByListTable, "<DIV class=\"list_table\""},
      {"flex box template", command::kTemplateRowByFlexBox, "<UL class=\"flex_box\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPage("qv-design-block-e2e", kBlockPage);
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string before = Source();
    CaretIn(u"p", 3);
    ASSERT_FALSE(HasFatalFailure());
    driver->Command(c.command);
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    const std::u16string after = Source();
    ASSERT_NE(after, before) << "nothing was inserted";
    ASSERT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(after)) << "the design page is not the source's";
    const std::string body = BodyLine();
    const size_t first = body.find("\"りんご\"</P>"), block = body.find(c.block, first), rest = body.find("とみかん");
    EXPECT_NE(first, std::string::npos) << "the paragraph ends at the caret: " << body;
    EXPECT_NE(block, std::string::npos) << body;
    EXPECT_LT(block, rest) << "the block stands before the paragraph's rest: " << body;
    EXPECT_NE(body.find("<P>\"next\"</P>"), std::string::npos) << body;

    CtrlKey('Z');
    EXPECT_TRUE(Source() == before) << "undo: " << Utf16ToUtf8(Source());
    CtrlKey('R');
    EXPECT_TRUE(Source() == after) << "redo: " << Utf16ToUtf8(Source());
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source())) << "the design page after redo";
  }
}

}  // namespace
