// The rule lists' small dialogs: the comment written into the selected rows, the find with its
// word rule, the link target chooser, and the checks of the class rename.
#include <gtest/gtest.h>

#include "CssTestSupport.h"
#include "platform/win/Controls.h"
#include "resources/Resources.h"
#include "text/StrArray.h"
#include "windows/ClassNameChangeDlg.h"
#include "windows/CommentInput.h"
#include "windows/CssFind.h"
#include "windows/CssListView1.h"
#include "windows/HrefDlg.h"

namespace {

using csstest::ListHost;

// Each test starts from the same four rows with an empty history. The view hands out its dialogs,
// the test types into their controls and calls OnOK, and the outcome is read back from the cells
// and the selection, mostly followed by one Undo. The rules behind the dialogs, such as trimming a
// comment, matching a word or refusing a name, are static functions and are called directly with
// tables of inputs.
class CssDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterResources(); }
  void SetUp() override {
    host.Fill({{u"div", u"background-color:red", u"b.css", u"1", u"1", u"", u""},
               {u"p", u"color:red", u"a.css", u"2", u"1", u"", u""},
               {u".data a", u"margin:0", u"", u"3", u"1", u"/*x*/", u""},
               {u"Div.x", u"x:1", u"a.css", u"4", u"2", u"", u""}});
    // Recording starts only after the rows are in and the history is empty, so the first Undo in a
    // test reverts that test's own edit and not the filling of the list.
    host.view->ClearHistory();
    host.view->StartRecording();
  }
  ListHost<CCssListView1> host;
};

TEST_F(CssDialogsTest, ACommentGetsItsDelimitersOnce) {
  struct Case {
    const char16_t *typed, *stored;
  } cases[] = {
      {u"", u""},           {u"   ", u""},          {u"note", u"/*note*/"}, {u" /*done*/ ", u"/*done*/"},
      {u"/*open", u"/*open*/"}, {u"close*/", u"/*close*/"}, {u"/*", u"/**/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(CCommentInput::NormaliseComment(c.typed).GetString()), c.stored) << std::string(c.typed, c.typed + 1);
}

TEST_F(CssDialogsTest, TheCommentGoesIntoEverySelectedRowAsOneStep) {
  CCommentInput* dialog = host.view->GetCommentDlg();
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  // One row without a comment and one that has one, so both filling and overwriting are covered.
  host.Select({0, 2});
  dialog->SetInitialText(u"");
  dialog->SetDlgItemText(1016, u"new one");
  dialog->OnOK();
  EXPECT_EQ(host.Column(5), (std::vector<std::u16string>{u"/*new one*/", u"", u"/*new one*/", u""}));
  EXPECT_FALSE(dialog->IsWindowVisible());
  host.view->Undo();
  EXPECT_EQ(host.Column(5), (std::vector<std::u16string>{u"", u"", u"/*x*/", u""}));
}

// A whole word needs a delimiter or the end of the cell on both sides. In "background-color:red"
// the hyphen and the colon bound "color", while in "color:red" the "o" after "col" rules that
// match out. Underscore and braces do not delimit, so "data_a" and "x{y}" give no whole-word
// match. An empty search text matches nothing.
TEST_F(CssDialogsTest, WholeWordsEndAtDelimitersAndEveryOccurrenceCounts) {
  struct Case {
    const char16_t *cell, *text;
    CCssFind::Match match;
    BOOL matchCase;
    BOOL found;
  } cases[] = {
      {u"background-color:red", u"color", CCssFind::kWholeWord, FALSE, TRUE},
      {u"color:red", u"color", CCssFind::kWholeWord, FALSE, TRUE},
      {u"color:red", u"col", CCssFind::kWholeWord, FALSE, FALSE},
      {u"color:red", u"col", CCssFind::kContains, FALSE, TRUE},
      // the first "a" lies inside "data"; the second stands alone
      {u"data a", u"a", CCssFind::kWholeWord, FALSE, TRUE},
      {u"data_a", u"a", CCssFind::kWholeWord, FALSE, FALSE},
      {u"div", u"Div", CCssFind::kContains, FALSE, TRUE},
      {u"div", u"Div", CCssFind::kContains, TRUE, FALSE},
      {u"x{y}", u"x", CCssFind::kWholeWord, FALSE, FALSE},
      {u"日本語 a", u"a", CCssFind::kWholeWord, FALSE, TRUE},
      {u"anything", u"", CCssFind::kContains, FALSE, FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CCssFind::CellMatches(c.cell, c.text, c.match, c.matchCase), c.found)
        << std::string(c.cell, c.cell + 3) << " / " << std::string(c.text, c.text + 1);
  for (char16_t ch : std::u16string(u" !-./:@[^`~\x7f")) EXPECT_TRUE(CCssFind::IsDelimiter(ch)) << int(ch);
  for (char16_t ch : std::u16string(u"a0_{|}\x1f\u3042")) EXPECT_FALSE(CCssFind::IsDelimiter(ch)) << int(ch);
}

// FindRows reports one entry for each matching cell, so a row can occur more than once. Column -1
// searches all seven columns, and a column number limits the search to that one.
TEST_F(CssDialogsTest, FindSelectsTheRowsFoundInTheChosenColumns) {
  CArray<int> hits;
  CCssFind::FindRows(host.List(), 7, u"a", -1, CCssFind::kWholeWord, FALSE, hits);
  // A lone "a": the selector of row 2 and the hrefs "a.css" ("margin" and "background" hold it
  // inside words).
  ASSERT_EQ(hits.GetSize(), 3);
  EXPECT_EQ(hits[0], 1);
  EXPECT_EQ(hits[1], 2);
  EXPECT_EQ(hits[2], 3);
  // Emptied between searches, so that each count belongs to one search alone.
  hits.RemoveAll();
  CCssFind::FindRows(host.List(), 7, u"1", -1, CCssFind::kContains, FALSE, hits);
  // The other three are the fifth cells of rows 1 and 2 and the rule "x:1" of row 3.
  EXPECT_EQ(hits.GetSize(), 5);  // once per matching cell: row 0 twice
  hits.RemoveAll();
  CCssFind::FindRows(host.List(), 7, u"1", 3, CCssFind::kContains, FALSE, hits);
  ASSERT_EQ(hits.GetSize(), 1);
  EXPECT_EQ(hits[0], 0);

  CCssFind* dialog = host.view->GetFindDlg();
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  // Row 1 does not match. The count of 2 below therefore shows that a find replaces the old
  // selection: rows 0 and 3 ("Div.x", as case is ignored here) are selected and row 1 is not.
  host.Select({1});
  dialog->SetDlgItemText(1013, u"div");
  dialog->OnOK();
  EXPECT_EQ(host.view->GetFirstSelectedRow(), 0);
  EXPECT_EQ(host.List().GetSelectedCount(), 2u);
  // A search without a hit leaves no row selected, so a later command cannot act on the rows of
  // the previous find.
  dialog->SetDlgItemText(1013, u"nowhere");
  dialog->OnOK();
  EXPECT_EQ(host.List().GetSelectedCount(), 0u);
}

TEST_F(CssDialogsTest, TheLinkChooserSetsTheHrefOfTheSelectedRows) {
  CHrefDlg* dialog = host.view->GetHrefDlg();
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  host.Select({0, 1});
  // Show reads the selection, so the rows must be selected before it. With two different hrefs
  // selected, the first selected row supplies the current one.
  dialog->Show();
  EXPECT_EQ(std::u16string(dialog->m_currentHref.GetString()), u"b.css");
  CWnd* combo = dialog->GetDlgItem(1012);
  // A blank entry and the two different hrefs: "a.css" stands in two rows but is listed once, and
  // it comes ahead of the "b.css" of row 0, so the entries do not follow the row order.
  ASSERT_EQ(combo->SendMessage(CB_GETCOUNT), 3);
  char16_t item[32] = {};
  combo->SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(std::u16string(item), u"");
  combo->SendMessage(CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(std::u16string(item), u"a.css");
  // The name need not be one of the listed entries; typed text is taken as well.
  combo->SetWindowText(u"css/site.css");
  dialog->OnOK();
  EXPECT_EQ(host.Column(2), (std::vector<std::u16string>{u"css/site.css", u"css/site.css", u"", u"a.css"}));
  host.view->Undo();
  EXPECT_EQ(host.Column(2), (std::vector<std::u16string>{u"b.css", u"a.css", u"", u"a.css"}));
  // Names that are URLs stay as they are.
  for (const char16_t* url : {u"http://example.com/a.css", u"HTTP://x/y.css", u"ftp://h/f.css", u"mailto:a@b"})
    EXPECT_EQ(std::u16string(CHrefDlg::RelativeToPage(url, CString()).GetString()), url);
}

// CheckNewName returns the message to show, and an empty string means the name is accepted.
TEST_F(CssDialogsTest, ANewClassNameMustBeGivenUnusedAndOneWord) {
  CStrArray used;
  used.Add(u"new_class1");
  used.Add(u"box");
  EXPECT_FALSE(CClassNameChangeDlg::CheckNewName(u"", used).IsEmpty());
  EXPECT_EQ(CClassNameChangeDlg::CheckNewName(u"box", used), CString(u"名前が重複しています。別の名前にしてください!"));
  EXPECT_EQ(CClassNameChangeDlg::CheckNewName(u"", used), CString(u"新しい名前を入力してください!"));
  EXPECT_FALSE(CClassNameChangeDlg::CheckNewName(u"two words", used).IsEmpty());
  // Names are compared with their case, so "Box" is free although "box" is in use.
  EXPECT_TRUE(CClassNameChangeDlg::CheckNewName(u"Box", used).IsEmpty());
  EXPECT_TRUE(CClassNameChangeDlg::CheckNewName(u"見出し", used).IsEmpty());
  // The name must be one a selector can name as it is: the renamed elements keep their rules,
  // and the class attribute keeps its quotes.
  for (const char16_t* name : {u"note-2", u"_x", u"-lead", u"--var", u"a_b-c9", u"見出し2", u"Ünter"})
    EXPECT_TRUE(CClassNameChangeDlg::CheckNewName(name, used).IsEmpty()) << CString(name).ToUtf8();
  // A leading hyphen is judged together with what follows it: "-lead" and "--var" pass above,
  // while "-" alone and "-2" are refused here.
  for (const char16_t* name : {u"1st", u"-2", u"-", u"a.b", u"x\"y", u"x'y", u"a{b", u"a,b", u"a>b", u"a:hover",
                               u"#id", u"a\\b", u"a;b", u"<p>"}) {
    const CString refusal = CClassNameChangeDlg::CheckNewName(name, used);
    EXPECT_EQ(refusal, CString(u"クラス名は英字、_、-、全角文字で始め、英数字、_、-、全角文字だけで書いてください!"))
        << CString(name).ToUtf8();
  }
}

}  // namespace
