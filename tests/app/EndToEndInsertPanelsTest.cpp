// The insert panels in the running editor: each panel's choice becomes the markup its command
// writes at the source caret, the design view shows the new element after the refresh, and one
// undo gives the page back as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "foundation/Settings.h"
#include "panels/Assists.h"
#include "panels/TB_HR.h"
#include "panels/TB_InsBText.h"
#include "panels/TB_InsButton.h"
#include "panels/TB_InsHTag.h"
#include "panels/TB_InsForm.h"
#include "panels/TB_InsInlineframe.h"
#include "panels/TB_InsTable.h"
#include "panels/TB_List.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndPage.h"

namespace {

// The single paragraph is the anchor for the insertions: the test looks up its opening tag in the
// source and puts the caret right before it, so the id has to keep this exact spelling.
const char kInsertPanelsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>挿入</title>\n</head>\n<body>\n"
    "<p id=\"first\">最初の段落</p>\n</body>\n</html>\n";

class EndToEndInsertPanels : public EndToEndPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-insert-panels", kInsertPanelsPage);
    StartOnPage();
  }
  // Reads the live design document, not the source. Without a body, or with a null string, the
  // result is empty, so a search in it fails as an ordinary expectation.
  std::u16string DesignBody() const {
    CComBSTR html;
    if (engine::Element* body = driver->DesignDocument()->body()) body->get_innerHTML(&html);
    return html ? std::u16string(html) : std::u16string();
  }
};

TEST_F(EndToEndInsertPanels, EachInsertPanelWritesItsMarkupAtTheCaretAndOneUndoTakesItBack) {
  // The markup is compared character for character with the source. The design view is searched
  // for a fragment only, because the engine writes out its own form of the element: `<div ></div>`
  // is looked up as `<div`.
  struct Case {
    UINT command;
    std::function<void(CTB_Base&)> choose;
    const char16_t* markup;
    const char16_t* inDesign;
  };
  // An empty choice takes the panel as it comes up. List indexes count from zero: heading entry 2
  // gives h3, and list count entry 1 gives two items.
  const Case cases[] = {
      {command::kInsertTextBlock, [](CTB_Base&) {}, u"<div ></div>", u"<div"},
      {command::kInsertTextBlock,
       [](CTB_Base& p) {
         // CheckDlgButton changes one button and leaves the rest of its group alone, so the
         // default has to be cleared by hand before another is set.
         p.CheckDlgButton(CTB_InsBText::IDC_DIV, BST_UNCHECKED);
         p.CheckDlgButton(CTB_InsBText::IDC_BLOCKQUOTE, BST_CHECKED);
       },
       u"<blockquote ></blockquote>", u"<blockquote"},
      {command::kInsertButton, [](CTB_Base&) {}, u"<button>ここを編集</button>", u"<button>ここを編集</button>"},
      {command::kInsertButton,
       [](CTB_Base& p) {
         p.CheckDlgButton(CTB_InsButton::IDC_PUSH, BST_UNCHECKED);
         p.CheckDlgButton(CTB_InsButton::IDC_RADIO, BST_CHECKED);
       },
       u"<input type=\"radio\">", u"radio"},
      {command::kInsertHeading,
       [](CTB_Base& p) {
         ::SendMessageW(::GetDlgItem(p.GetSafeHwnd(), CTB_InsHTag::IDC_LEVEL), CB_SETCURSEL, 2, 0);
       },
       u"<h3>ここを編集</h3>", u"<h3>ここを編集</h3>"},
      {command::kInsertList,
       [](CTB_Base& p) {
         ::SendMessageW(::GetDlgItem(p.GetSafeHwnd(), CTB_List::IDC_COUNT), CB_SETCURSEL, 1, 0);
         ::SendMessageW(::GetDlgItem(p.GetSafeHwnd(), CTB_List::IDC_MARKER), CB_SETCURSEL, 4, 0);
       },
       u"<ol style=\"list-style-type:decimal\" ><li>ここを編集します</li><li>ここを編集します</li></ol>", u"<ol"},
      {command::kInsertForm,
       [](CTB_Base& p) { p.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_InsForm::IDC_SELECT, BN_CLICKED), 0); },
       u"<form action=\"mailto:＜＜送信先メールアドレスを入れる＞＞\" method=\"post\" >依頼者：<input "
       u"name=\"mail_sender\">様&nbsp;&nbsp;<input type=\"submit\" value=\"メール送信\"></form>",
       u"mail_sender"},
      {command::kInsertTable,
       [](CTB_Base& p) {
         p.SetDlgItemText(CTB_InsTable::IDC_ROWS, u"2");
         // Sent as a click so that the panel's own handler runs; setting the check state alone
         // sends no notification. The header row comes on top of the two rows asked for, which are
         // (0,0) and (1,0).
         p.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_InsTable::IDC_HEADER, BN_CLICKED), 0);
       },
       u"<table><thead><tr><th> -cell- </th></tr></thead><tbody><tr><td> (0,0) </td></tr><tr><td> (1,0) "
       u"</td></tr></tbody></table>",
       u"(1,0)"},
      {command::kInsertHorizontalRule,
       [](CTB_Base& p) {
         // Two separate groups change here: centre to right gives `float:right`, full to half
         // gives `width:50%`.
         p.CheckDlgButton(CTB_HR::IDC_CENTRE, BST_UNCHECKED);
         p.CheckDlgButton(CTB_HR::IDC_RIGHT, BST_CHECKED);
         p.CheckDlgButton(CTB_HR::IDC_FULL, BST_UNCHECKED);
         p.CheckDlgButton(CTB_HR::IDC_HALF, BST_CHECKED);
       },
       u"<hr style='display:block; float:right;width:50%'>", u"<hr"},
      {command::kInsertInlineFrame,
       [](CTB_Base& p) { p.SetDlgItemText(CTB_InsInlineframe::IDC_REFERENCE, u"side.html"); },
       u"<iframe src='side.html'></iframe>", u"side.html"},
  };
  for (const Case& c : cases) {
    // The index tells apart cases that share a command, in the messages and in the picture names:
    // the text block is both 0 and 1.
    const int at = static_cast<int>(&c - cases);
    CTB_Base* panel = ShowPanelFor(c.command);
    ASSERT_NE(panel, nullptr) << at;
    ASSERT_TRUE(panel->GetSafeHwnd()) << at;
    c.choose(*panel);
    Picture(panel->GetSafeHwnd(), "panel-" + std::to_string(c.command) + "-" + std::to_string(at) + ".png");
    // The command runs with the panel hidden, so the expected markup also shows that the choices
    // outlast hiding.
    panel->HidePanel();
    Frame()->ActivateSourcePane();
    // Taken anew in each round, because the second insertion of a case is never undone. After case
    // 0 the paragraph stands 12 characters further on, behind `<div ></div>`.
    const std::u16string before = Source();
    const size_t caret = before.find(u"<p id=\"first\">");
    ASSERT_NE(caret, std::u16string::npos);
    // Equal ends make a bare caret, so the insertion has no selected text to replace.
    driver->SourceEdit()->SetSel(static_cast<LONG>(caret), static_cast<LONG>(caret));
    driver->Command(c.command);
    driver->Pump();
    const std::u16string written = Source();
    EXPECT_EQ(written.substr(caret, std::char_traits<char16_t>::length(c.markup)), c.markup) << at;
    // Everything from the old caret on must follow the markup unchanged, which catches a swallowed
    // or added character.
    EXPECT_EQ(written.substr(caret + std::char_traits<char16_t>::length(c.markup)), before.substr(caret)) << at;
    Frame()->ActivateSourcePane();
    driver->Command(command::kEditUndo);
    driver->Pump();
    EXPECT_EQ(Source(), before) << at << " one undo removes the insertion";
    // Written again, the design view follows the source after the refresh.
    driver->SourceEdit()->SetSel(static_cast<LONG>(caret), static_cast<LONG>(caret));
    // The undo restored the source, so the same offset is again the paragraph's start.
    driver->Command(c.command);
    // The design view catches up only as the clock runs; read at once, it could still show the
    // page before the insertion.
    driver->Advance(1500);
    EXPECT_NE(DesignBody().find(c.inDesign), std::u16string::npos) << at << " the design view follows the source";
  }
}

}  // namespace
