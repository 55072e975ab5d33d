// The CSS window over a page whose linked sheet lies in another folder and imports a sheet
// beside it: the imported sheet's rules are listed under the name the page reaches it by, and
// saved into that sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/mfc/ControlWnds.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndPage.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"

namespace {

constexpr UINT kNestedCssWindow = 32879;

class EndToEndWindowsNestedSheet : public EndToEndPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-windows-nested-e2e",
              "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>入れ子</title>\n"
              "<link rel=\"stylesheet\" href=\"css/site.css\">\n</head>\n<body>\n<ul><li id=\"a\">一つ目</li></ul>\n"
              "</body>\n</html>\n");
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
  auto rowOf = [&](const char16_t* selector) {
    for (int r = 0; r < Upper().GetItemCount(); ++r)
      if (Upper().GetItemText(r, kColSel) == selector) return r;
    return -1;
  };
  // The imported sheet lies beside the sheet that imports it: its rows name it from the page.
  const int li = rowOf(u"li ");
  ASSERT_GE(li, 0);
  EXPECT_EQ(Upper().GetItemText(li, kColHref), CString(u"css/extra.css"));
  ASSERT_GE(rowOf(u"h1 "), 0);
  EXPECT_EQ(Upper().GetItemText(rowOf(u"h1 "), kColHref), CString(u"css/site.css"));

  Upper().SetItemText(li, kColRule, u" color: teal ");
  Css()->SendMessage(WM_COMMAND, command::kCssSave);
  driver->Pump();
  auto read = [&](const char* name) {
    std::ifstream in(m_home / "css" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read("extra.css"), "li { color: teal }\n");
  EXPECT_EQ(read("site.css"), "@import url(\"extra.css\");\nh1 { color: navy }\n");
  EXPECT_FALSE(std::filesystem::exists(m_home / "extra.css"));
  // The page imports the linked sheet only: the other stays imported by it.
  std::u16string source = Source();
  EXPECT_NE(source.find(u"@import url(\"css/site.css\");"), std::u16string::npos) << Utf16ToUtf8(source);
  EXPECT_EQ(source.find(u"extra.css"), std::u16string::npos) << Utf16ToUtf8(source);
}
