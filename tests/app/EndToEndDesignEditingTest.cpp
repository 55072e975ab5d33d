// Editing the design view of the running editor as a user does, with the source following a
// second after the last key: Ctrl+End takes the caret to the page's last character, Backspace at
// a paragraph's start takes the character before it, and a paste over a selection that runs
// from one paragraph into the next lands inside the first paragraph, in the page and in the
// source alike.
#include <gtest/gtest.h>

#include <string>

#include "foundation/DataObj.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndTree.h"

namespace {

// The source's line breaks and indents stand between the blocks, as in every real page.
const char kEditingPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>編集の見本</title>\n</head>\n"
    "<body>\n  <h1 id=\"h\">見出し</h1>\n  <p id=\"a\">最初の段落 first</p>\n  <p id=\"b\">second 二番目</p>\n"
    "  <p id=\"z\">last 最後</p>\n</body>\n</html>\n";

class EndToEndDesignEditing : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-design-editing-e2e", kEditingPage); }

  IHTMLDOMNode* TextOf(const char16_t* id) const {
    return static_cast<engine::Node*>(Page()->elementById(id))->firstChild();
  }
  void Select(IHTMLDOMNode* a, LONG aOffset, IHTMLDOMNode* b, LONG bOffset) {
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(a, aOffset);
    range->setEnd(b, bOffset);
    View()->SetSelectionRange(range);
    ::SetFocus(PageWindow());
  }
  // The source's text of the element's content: what stands between its start tag and the next
  // end tag, without the source view's line breaks and indents.
  std::u16string SourceContent(const std::u16string& startTag) const {
    const std::u16string source = Source();
    const size_t start = source.find(startTag);
    if (start == std::u16string::npos) return u"<missing>";
    const size_t from = start + startTag.size();
    const size_t end = source.find(u"</", from);
    std::u16string content;
    for (size_t i = from; i < end && i < source.size(); ++i)
      if (source[i] != u'\r' && source[i] != u'\n' && source[i] != u'\t') content += source[i];
    const size_t first = content.find_first_not_of(u' ');
    const size_t last = content.find_last_not_of(u' ');
    return first == std::u16string::npos ? u"" : content.substr(first, last - first + 1);
  }
  // A second after the last key the edited element reaches the source.
  void LetTheSourceFollow() {
    driver->Advance(1500);
    ExpectSamePage();
  }
  void ExpectSamePage() const { EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source())); }
};

TEST_F(EndToEndDesignEditing, CtrlEndAndCtrlHomeTakeTypingToThePagesEndsAndTheSourceFollows) {
  Select(TextOf(u"b"), 3, TextOf(u"b"), 3);
  CtrlKey(VK_END);
  driver->TypeText(PageWindow(), u"!");
  CtrlKey(VK_HOME);
  driver->TypeText(PageWindow(), u"^");
  LetTheSourceFollow();
  EXPECT_EQ(SourceContent(u"<p id=\"z\">"), u"last 最後!");
  EXPECT_EQ(SourceContent(u"<h1 id=\"h\">"), u"^見出し");
  EXPECT_EQ(SourceContent(u"<p id=\"b\">"), u"second 二番目");
  EXPECT_EQ(Source().find(u"</p>!"), std::u16string::npos);
}

TEST_F(EndToEndDesignEditing, BackspaceAtAParagraphsStartTakesTheCharacterBeforeItInBothViews) {
  Select(TextOf(u"b"), 0, TextOf(u"b"), 0);
  driver->PressKey(PageWindow(), VK_BACK);
  driver->TypeText(PageWindow(), u"T");
  LetTheSourceFollow();
  EXPECT_EQ(SourceContent(u"<p id=\"a\">"), u"最初の段落 firsT");
  EXPECT_EQ(SourceContent(u"<p id=\"b\">"), u"second 二番目");
}

TEST_F(EndToEndDesignEditing, TextPastedOverASelectionAcrossParagraphsStaysInTheFirstInBothViews) {
  CComPtr<CDataObj> data(new CDataObj);
  data->SetUnicodeText(u"貼付");
  data->CopyToClipboard();
  Select(TextOf(u"a"), 2, TextOf(u"b"), 7);  // "の段落 first" and "second "
  CtrlKey('V');
  LetTheSourceFollow();
  EXPECT_EQ(SourceContent(u"<p id=\"a\">"), u"最初貼付");
  EXPECT_EQ(SourceContent(u"<p id=\"b\">"), u"二番目");
  EXPECT_EQ(Source().find(u"</p>貼付"), std::u16string::npos) << "nothing between the paragraphs";
}

// A page opened at start-up takes the keyboard in its design view: the user types before
// clicking anywhere and the letters go into the page, where its caret stands, and reach the
// source. The analysis window, made hidden while the page opened, took the keyboard before.
class EndToEndDesignEditingAtStart : public EndToEndPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-design-editing-start-e2e", kEditingPage);
    StartOnPage();
  }
};

TEST_F(EndToEndDesignEditingAtStart, TypingBeforeAnyClickGoesIntoThePage) {
  driver->Advance(1500);
  HWND focus = ::GetFocus();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(::GetAncestor(focus, GA_ROOT), Frame()->GetSafeHwnd());
  for (char16_t c : std::u16string(u"xy")) {
    const UINT vk = c - u'a' + u'A';
    InjectKey(vk, true, c);
    InjectKey(vk, false);
    driver->Pump();
  }
  driver->Advance(1500);
  const engine::Element* heading = Page()->elementById(u"h");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->innerText(), u"xy見出し");
  EXPECT_NE(Source().find(u"xy見出し"), std::u16string::npos) << Utf16ToUtf8(Source());
}

}  // namespace
