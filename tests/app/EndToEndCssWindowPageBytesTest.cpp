// Commands that change classes here and there in a page the user wrote (the CSS window's class
// rename, the class-clear dialog) and the table bar's column commands change the source only
// where the page changed: the user's capitals, quotes and line breaks stay everywhere else,
// and one undo gives back the text as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "dialogs/ClassClearDlg.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "tests/app/EndToEndPageBytes.h"
#include "panels/TB_ClassClear.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/StyleClearDlg.h"

namespace {

// The user's page: capitals, attributes over several lines, unquoted values, indentation.
const char kPageBytesPage[] =
    "<!DOCTYPE html>\n<HTML>\n<HEAD>\n<META charset=\"utf-8\">\n<TITLE>t</TITLE>\n"
    "<STYLE>\n.box { color: red }\n.x { color: blue }\n</STYLE>\n</HEAD>\n<BODY>\n"
    "<DIV CLASS=\"box\"\n     ID=\"d\">\n  <P Class='lead box' id=\"p\">one <SPAN class=\"x\">two</SPAN> <B class=\"x\">three</B></P>\n"
    "  <P class=box id=\"q\">four</P>\n</DIV>\n<UL>\n  <LI ID=\"li\" STYLE=\"color: red\">keep</LI>\n</UL>\n"
    "<TABLE id=\"t\" BORDER=1>\n<THEAD>\n  <TR>\n    <TH id=\"c01\" COLSPAN=2>h</TH>   <TH>i</TH>\n  </TR>\n</THEAD>\n"
    "  <TR>\n    <TD id=\"c11\">a</TD>   <TD id=\"c12\">b</TD>   <TD id=\"c13\">e</TD>\n  </TR>\n"
    "  <TR>\n    <TD id=\"c21\" ROWSPAN=2>c</TD>   <TD id=\"c22\">d</TD>   <TD id=\"c23\">f</TD>\n  </TR>\n"
    "  <TR>\n    <TD id=\"c32\">g</TD>   <TD id=\"c33\">h</TD>\n  </TR>\n</TABLE>\n</BODY>\n</HTML>\n";

class EndToEndCssWindowPageBytes : public EndToEndPageBytesTest {
 protected:
  void SetUp() override { OpenAsFile("qv-pagebytes-e2e", kPageBytesPage); }
  // The class-clear dialog's OK with `name` chosen.
  void ClearClass(const char* name) {
    auto* dialog = dynamic_cast<CClassClearDlg*>(Frame()->GetClassDialog(166));
    ASSERT_NE(dialog, nullptr);
    dialog->ShowWindow(SW_SHOW);
    driver->Pump();
    CWnd* list = dialog->GetDlgItem(1020);
    const int count = static_cast<int>(list->SendMessage(LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      std::u16string text(static_cast<size_t>(list->SendMessage(LB_GETTEXTLEN, i)) + 1, u'\0');
      list->SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      if (Utf16ToUtf8(text.c_str()) == name) list->SendMessage(LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
    driver->Pump();
  }
};

TEST_F(EndToEndCssWindowPageBytes, RenamingAClassChangesOnlyTheClassAttributesThatNamedIt) {
  driver->Command(32879);
  driver->Pump();
  Frame()->GetCssWindow()->RenameClass(u"box", u"panel");
  std::u16string expected = Replaced(m_before, u"CLASS=\"box\"", u"CLASS=\"panel\"");
  // A value written anew takes double quotes.
  expected = Replaced(expected, u"Class='lead box'", u"Class=\"lead panel\"");
  expected = Replaced(expected, u"class=box", u"class=\"panel\"");
  ExpectSourceThenUndo(expected);
}

TEST_F(EndToEndCssWindowPageBytes, ClearingAClassChangesOnlyTheElementsThatLostIt) {
  const struct {
    const char* name;
    const char16_t* chosen;  // the element chosen in the design view
    const char* cleared;
    std::vector<std::pair<std::u16string, std::u16string>> changes;
  } cases[] = {
      // The attribute goes with the blanks before it; the next line keeps its indent.
      {"a DIV and the paragraphs in it", u"d", "box",
       {{u"<DIV CLASS=\"box\"\r", u"<DIV\r"}, {u"Class='lead box'", u"Class=\"lead\""}, {u" class=box", u""}}},
      {"a bare SPAN unwrapped", u"p", "x", {{u"<SPAN class=\"x\">two</SPAN> <B class=\"x\">three</B>", u"two <B>three</B>"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Frame()->ActivateDesignPane();
    View()->SelectElement(El(c.chosen));
    ClearClass(c.cleared);
    std::u16string expected = m_before;
    for (const auto& [was, now] : c.changes) expected = Replaced(expected, was, now);
    ExpectSourceThenUndo(expected);
  }
}

// The CSS window's save puts the page's rules into new STYLE elements of the head: the source
// changes in the head, and the body keeps its text byte for byte, where the whole source was
// written anew.
TEST_F(EndToEndCssWindowPageBytes, SavingTheCssWindowChangesOnlyTheHead) {
  SaveCssWindowWithRule(u".box", u" color: green ");
  if (HasFatalFailure()) return;
  const std::u16string after = Source();
  const size_t body = m_before.find(u"<BODY>"), end = after.find(u"<BODY>");
  ASSERT_NE(body, std::u16string::npos);
  ASSERT_NE(end, std::u16string::npos) << Utf16ToUtf8(after);
  EXPECT_EQ(Utf16ToUtf8(after.substr(end)), Utf16ToUtf8(m_before.substr(body)));
  EXPECT_NE(after.substr(0, end).find(u".box { color: green }"), std::u16string::npos) << Utf16ToUtf8(after);
  ExpectSourceThenUndo(after);
}

// An inline style sucked into a class: the element's tag and the page's STYLE change, the rest
// of the source stays.
TEST_F(EndToEndCssWindowPageBytes, SuckingAnInlineStyleChangesOnlyTheElementAndTheStyle) {
  Frame()->GetCssWindow()->ApplySuction(El(u"li"), u"sucked", u"color: red");
  const std::u16string after = Source();
  const size_t li = m_before.find(u"<LI "), liEnd = m_before.find(u">keep", li);
  const size_t style = m_before.find(u"<STYLE>") + 7;
  ASSERT_NE(li, std::u16string::npos);
  // Up to the STYLE's start tag the source reads as before, and from the LI's text on.
  EXPECT_EQ(Utf16ToUtf8(after.substr(0, style)), Utf16ToUtf8(m_before.substr(0, style)));
  EXPECT_EQ(Utf16ToUtf8(after.substr(after.size() - (m_before.size() - liEnd))), Utf16ToUtf8(m_before.substr(liEnd)));
  EXPECT_NE(after.find(u".sucked"), std::u16string::npos) << Utf16ToUtf8(after);
  EXPECT_NE(after.find(u"<LI ID=\"li\""), std::u16string::npos) << Utf16ToUtf8(after);
  ExpectSourceThenUndo(after);
}

// A declaration cleared from a chosen element in the style-clear dialog: only that element's tag
// changes.
TEST_F(EndToEndCssWindowPageBytes, ClearingADeclarationChangesOnlyTheElementsTag) {
  Frame()->ActivateDesignPane();
  View()->SelectElement(El(u"li"));
  if (auto* panel = dynamic_cast<CTB_StyleClear*>(Frame()->GetAssistPanel(32904)); panel && panel->GetSafeHwnd()) {
    panel->CheckDlgButton(CTB_StyleClear::IDC_ALL, BST_UNCHECKED);
    panel->CheckDlgButton(CTB_StyleClear::IDC_PART, BST_CHECKED);
  }
  driver->Command(32904);
  CStyleClearDlg* dialog = Frame()->GetStyleClearDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->GetDlgItem(1018)->SendMessage(LB_SETSEL, TRUE, 0);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  driver->Pump();
  const std::u16string after = Source();
  const size_t li = m_before.find(u"<LI "), liEnd = m_before.find(u">keep", li);
  ASSERT_NE(li, std::u16string::npos);
  EXPECT_EQ(Utf16ToUtf8(after.substr(0, li)), Utf16ToUtf8(m_before.substr(0, li)));
  ASSERT_GE(after.size(), m_before.size() - liEnd);
  EXPECT_EQ(Utf16ToUtf8(after.substr(after.size() - (m_before.size() - liEnd))), Utf16ToUtf8(m_before.substr(liEnd)));
  EXPECT_EQ(after.find(u"color: red\">keep"), std::u16string::npos) << Utf16ToUtf8(after);
  ExpectSourceThenUndo(after);
}

}  // namespace
