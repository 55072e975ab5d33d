// Insertion commands given while the user works in the design view: what they write goes in
// at the place the design caret stands, and no character of the page is lost to them.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "document/MarkupPtr.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

const char kInsertCaretPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>挿入の見本</title>\n</head>\n"
    "<body>\n<h1 id=\"h\">日本語の見出し</h1>\n<p id=\"p\">りんごとみかん</p>\n</body>\n</html>\n";

class EndToEndInsertCaret : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-insert-caret-e2e", kInsertCaretPage);
    if (HasFatalFailure()) return;
    driver->Advance(3000);
  }
  // The source without its line breaks.
  std::string OneLine() const {
    std::u16string text = Source();
    std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    return Utf16ToUtf8(text);
  }
  // The screen point just right of a boundary of the element's text, halfway up its line.
  POINT ScreenPoint(const char16_t* id, LONG offset) const {
    auto* text = static_cast<IHTMLDOMNode*>(Page()->elementById(id)->firstChild());
    CMarkupPtr pointer;
    pointer.Create(static_cast<IHTMLDocument2*>(Page()));
    pointer.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    pointer.GetPixelPos(x, y, nullptr);
    POINT at{x + 1, y - 5};
    ::ClientToScreen(PageWindow(), &at);
    return at;
  }
  // Clicks there, as a person places the caret.
  void ClickAt(const char16_t* id, LONG offset) {
    const POINT at = ScreenPoint(id, offset);
    driver->Advance(1000);
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
    driver->Advance(1500);
  }
};

// The design caret between "りんご" and "とみかん": each command's markup lands there, the
// paragraph keeps every character, and the design view follows the source.
TEST_F(EndToEndInsertCaret, ACommandGivenAtTheDesignCaretInsertsThereAndLosesNoCharacter) {
  struct Case {
    const char* what;
    UINT command;
    const char* written;  // the start of what the command writes into the source
  } cases[] = {
      {"line break", command::kInsertLineBreak, "<br>"},
      {"centring", command::kInsertCentred, "<center>"},
      {"horizontal rule", command::kInsertHorizontalRule, "<hr"},
      {"table", command::kInsertTable, "<table"},
      {"style block", command::kInsertStyle, "<style"},
  };
  const std::u16string original = Source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickAt(u"p", 3);
    driver->Command(c.command);
    const std::string source = OneLine();
    const size_t written = source.find(c.written, source.find("りんご"));
    ASSERT_NE(written, std::string::npos) << source;
    EXPECT_EQ(source.rfind("りんご", written), written - std::string("りんご").size()) << source;
    EXPECT_NE(source.find("とみかん", written), std::string::npos) << "a character went: " << source;
    EXPECT_NE(source.find("日本語の見出し"), std::string::npos) << source;
    ASSERT_TRUE(RunUntil([&] { return driver->SyncState() == 0; }));
    // Back to the page as it was, for the next command.
    CRichSView* edit = driver->SourceEdit();
    edit->SetSel(0, edit->GetTextLength());
    edit->ReplaceSel(original.c_str());
    driver->Command(command::kUpdateAllSourceToDesign);
    ASSERT_TRUE(driver->WaitReady());
  }
}

// Two rules given one after the other at the design caret: the first closes the paragraph, so
// the page is loaded anew from the source and its design caret starts over; the second must
// still go into the body, never into the TITLE (where a caret left at the document's start
// sent it: `<title><hr >…`).
TEST_F(EndToEndInsertCaret, TwoRulesInARowAtTheDesignCaretBothGoIntoTheBody) {
  ClickAt(u"p", 3);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    driver->Command(command::kTagHr);
    ASSERT_TRUE(RunUntil([&] { return driver->SyncState() == 0; }));
    driver->Advance(1500);
  }
  const std::u16string source = Source();
  EXPECT_EQ(source.find(u"<hr"), source.find(u"<hr", source.find(u"<body"))) << OneLine();
  const std::u16string body = Page()->body()->innerHtml();
  size_t rules = 0;
  for (size_t i = body.find(u"<hr"); i != std::u16string::npos; i = body.find(u"<hr", i + 1)) ++rules;
  EXPECT_EQ(rules, 2u) << Utf16ToUtf8(body);
  EXPECT_NE(source.find(u"りんご"), std::u16string::npos);
  EXPECT_NE(source.find(u"とみかん"), std::u16string::npos);
  EXPECT_NE(source.find(u"<title>挿入の見本</title>"), std::u16string::npos) << OneLine();
}

// A chosen element (its edge clicked) stays when a command is given: the markup goes in front
// of it. Text selected in the design view is replaced, as a paste replaces it.
TEST_F(EndToEndInsertCaret, AChosenElementStaysAndSelectedTextIsReplaced) {
  ClickAt(u"h", 0);
  ASSERT_EQ(View()->GetSelectedElement(nullptr), 1) << "the click at the heading's edge chooses it";
  driver->Command(command::kInsertLineBreak);
  EXPECT_NE(OneLine().find("<br><h1 id=\"h\">日本語の見出し</h1>"), std::string::npos) << OneLine();

  ASSERT_TRUE(RunUntil([&] { return driver->SyncState() == 0; }));
  ASSERT_TRUE(driver->WaitReady());

  // "とみ" selected by dragging the mouse across it.
  const POINT from = ScreenPoint(u"p", 3), to = ScreenPoint(u"p", 5);
  driver->Advance(1000);
  InjectMouseMove(from);
  InjectMouseButton(MouseButton::Left, true, from);
  driver->Pump();
  InjectMouseMove(to);
  driver->Pump();
  InjectMouseButton(MouseButton::Left, false, to);
  driver->Pump();
  driver->Advance(1500);
  driver->Command(command::kInsertLineBreak);
  EXPECT_NE(OneLine().find("りんご<br>かん"), std::string::npos) << OneLine();
}

}  // namespace
