// The CSS window writing sheets from its rows: a sheet imported by a linked sheet in another
// folder is listed under the name the page reaches it by and saved into that sheet, and the
// comments no row holds (after a @media block, before a STYLE element's first rule) are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/mfc/ControlWnds.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndPage.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"

namespace {

// Both tests open the CSS window with this command and pump before they read its rows.
constexpr UINT kNestedCssWindow = 32879;

// The page links css/site.css, which imports extra.css by a name relative to its own folder. From
// the page, that sheet is css/extra.css, so a name resolved against the wrong folder shows up in
// the rows or on disk.
class EndToEndWindowsNestedSheet : public EndToEndPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-windows-nested-e2e",
              "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>入れ子</title>\n"
              "<link rel=\"stylesheet\" href=\"css/site.css\">\n</head>\n<body>\n<ul><li id=\"a\">一つ目</li></ul>\n"
              "</body>\n</html>\n");
    // The folder has to exist before the streams below open, as an ofstream creates a file but not
    // its directory. Both sheets are on disk before StartOnPage opens the page that links them.
    std::filesystem::create_directories(m_home / "css");
    std::ofstream(m_home / "css" / "site.css", std::ios::binary) << "@import url(\"extra.css\");\nh1 { color: navy }\n";
    std::ofstream(m_home / "css" / "extra.css", std::ios::binary) << "li { color: purple }\n";
    StartOnPage();
  }
  CCss* Css() const { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() const { return Css()->GetUpperList()->GetListCtrl(); }
};

}  // namespace

TEST_F(EndToEndWindowsNestedSheet, RulesOfASheetImportedByALinkedSheetAreListedAndSavedIntoIt) {
  driver->Command(kNestedCssWindow);
  driver->Pump();
  // Finds the first row whose selector cell is exactly this text, or -1. The cell keeps the blank
  // before the brace, so the rule "li { ... }" is looked up as "li ".
  auto rowOf = [&](const char16_t* selector) {
    for (int r = 0; r < Upper().GetItemCount(); ++r)
      if (Upper().GetItemText(r, kColSel) == selector) return r;
    return -1;
  };
  // The imported sheet lies beside the sheet that imports it: its rows name it from the page.
  const int li = rowOf(u"li ");
  // The row number serves as an index below, so a missing row (-1) must end the test here.
  ASSERT_GE(li, 0);
  EXPECT_EQ(Upper().GetItemText(li, kColHref), CString(u"css/extra.css"));
  ASSERT_GE(rowOf(u"h1 "), 0);
  EXPECT_EQ(Upper().GetItemText(rowOf(u"h1 "), kColHref), CString(u"css/site.css"));

  // The cell holds what stands between the braces, blanks included: " color: teal " comes back
  // from the save as "li { color: teal }".
  Upper().SetItemText(li, kColRule, u" color: teal ");
  Css()->SendMessage(WM_COMMAND, command::kCssSave);
  driver->Pump();
  // Reads a sheet's raw bytes. A file that cannot be opened reads as an empty string and so fails
  // the comparison.
  auto read = [&](const char* name) {
    std::ifstream in(m_home / "css" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read("extra.css"), "li { color: teal }\n");
  // The importing sheet must come through the save byte for byte, its @import still relative to
  // its own folder.
  EXPECT_EQ(read("site.css"), "@import url(\"extra.css\");\nh1 { color: navy }\n");
  // An import name taken from the page's folder would have put the sheet here, beside the page.
  EXPECT_FALSE(std::filesystem::exists(m_home / "extra.css"));
  // The page imports the linked sheet only: the other stays imported by it.
  std::u16string source = Source();
  EXPECT_NE(source.find(u"@import url(\"css/site.css\");"), std::u16string::npos) << Utf16ToUtf8(source);
  EXPECT_EQ(source.find(u"extra.css"), std::u16string::npos) << Utf16ToUtf8(source);
}

namespace {

// Comments stand in two kinds of place: behind a rule on its line, where the h1 row's comment cell
// holds it, and before the first rule or after a @media block, where no row does.
class EndToEndWindowsSheetComments : public EndToEndPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-windows-comments-e2e",
              "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>注記</title>\n"
              "<link rel=\"stylesheet\" href=\"site.css\">\n"
              "<style>\n/* 頁の見出し */\np { color: red }\n@media print { p { color: black } }\n/* 印刷の後 */\n"
              "</style>\n</head>\n<body>\n<p id=\"a\">段落</p>\n</body>\n</html>\n");
    std::ofstream(m_home / "site.css", std::ios::binary)
        << "h1 { color: navy } /* 見出しの色 */\n@media screen { h1 { margin: 0 } }\n/* 画面の後 */\nh2 { color: teal }\n";
    StartOnPage();
  }
  CCss* Css() const { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() const { return Css()->GetUpperList()->GetListCtrl(); }
  // Matches selector and sheet together; rules of the page's own STYLE element have an empty sheet
  // name. Rules inside the @media blocks keep their leading blank in the cell, " h1 " against "h1
  // ", so the exact comparison passes over them.
  int RowOf(const char16_t* selector, const char16_t* href) const {
    for (int r = 0; r < Upper().GetItemCount(); ++r)
      if (Upper().GetItemText(r, kColSel) == selector && Upper().GetItemText(r, kColHref) == href) return r;
    return -1;
  }
};

}  // namespace

TEST_F(EndToEndWindowsSheetComments, CommentsNoRowHoldsAreKeptWhenTheSheetsAreWrittenFromTheRows) {
  driver->Command(kNestedCssWindow);
  driver->Pump();
  const int h2 = RowOf(u"h2 ", u"site.css");
  const int h1 = RowOf(u"h1 ", u"site.css");
  const int p = RowOf(u"p ", u"");
  ASSERT_GE(h2, 0);
  ASSERT_GE(h1, 0);
  ASSERT_GE(p, 0);
  // One edit goes to the linked sheet and one to the STYLE element, so the save has a changed rule
  // to write in each.
  Upper().SetItemText(h2, kColRule, u" color: olive ");
  Upper().SetItemText(p, kColRule, u" color: maroon ");
  // A comment the user takes out of its row stays out.
  ASSERT_EQ(Upper().GetItemText(h1, kColComment), CString(u"/* 見出しの色 */"));
  Upper().SetItemText(h1, kColComment, u"");
  Css()->SendMessage(WM_COMMAND, command::kCssSave);
  driver->Pump();

  std::ifstream in(m_home / "site.css", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string sheet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(sheet.find("h2 { color: olive }"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("/* 画面の後 */"), std::string::npos) << sheet;
  // Searched without the comment marks, so the removed words may not turn up anywhere in the
  // sheet.
  EXPECT_EQ(sheet.find("見出しの色"), std::string::npos) << sheet;
  const std::string source = Utf16ToUtf8(Source());
  EXPECT_NE(source.find("p { color: maroon }"), std::string::npos) << source;
  EXPECT_NE(source.find("/* 頁の見出し */"), std::string::npos) << source;
  EXPECT_NE(source.find("/* 印刷の後 */"), std::string::npos) << source;
}
