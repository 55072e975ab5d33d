// Style sheets saved through the CSS window on the running editor come back as they were
// written: a sheet read with bytes its charset does not decode is not written over, an edited
// sheet keeps its charset, byte-order mark and line ends, and the page keeps the links of the
// sheets that gave no rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kSheetsCssWindowCommand = 32879;

std::string SheetsReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text in the charset's bytes, as another editor would have saved it. Made by hand: the
// sheets are written before the editor (and its charset service) starts. The Japanese
// charsets know the few characters the sheets use.
std::string Encoded(std::u16string_view text, std::string_view charset) {
  if (charset == "utf-8") return Utf16ToUtf8(text);
  std::string bytes;
  if (charset == "utf-16le") {
    for (const char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  }
  const bool sjis = charset == "shift_jis";
  for (const char16_t unit : text) {
    switch (unit) {
      case u'日': bytes += sjis ? "\x93\xFA" : "\xC6\xFC"; break;
      case u'本': bytes += sjis ? "\x96\x7B" : "\xCB\xDC"; break;
      case u'語': bytes += sjis ? "\x8C\xEA" : "\xB8\xEC"; break;
      case u'ソ': bytes += sjis ? "\x83\x5C" : "\xA5\xBD"; break;
      case u'表': bytes += sjis ? "\x95\x5C" : "\xC9\xBD"; break;
      default:
        EXPECT_LT(unit, 0x80) << "no bytes for U+" << std::hex << static_cast<int>(unit);
        bytes += static_cast<char>(unit);
    }
  }
  return bytes;
}

class EndToEndSheets : public EndToEndSharedPageTest {
 protected:
  // Makes the home with the sheets in it, then opens the page there.
  void Start(const std::string& html, const std::vector<std::pair<std::string, std::string>>& sheets) {
    const fs::path home = fs::temp_directory_path() / ("qv-sheets-e2e-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    for (const auto& [name, bytes] : sheets) std::ofstream(home / name, std::ios::binary) << bytes;
    OpenPage("qv-sheets-e2e", html);
    ASSERT_EQ(m_home, home);
    driver->Display()->SetModalHook([this](const ModalRequest& r) {
      messages.push_back(r.text);
      return IDOK;
    });
  }
  CCss* Css() { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() { return Css()->GetUpperList()->GetListCtrl(); }
  void OpenWindow() {
    driver->Command(kSheetsCssWindowCommand);
    driver->Pump();
    ASSERT_TRUE(Css()->m_hWnd && Css()->IsWindowVisible());
  }
  void Save() {
    Css()->SendMessage(WM_COMMAND, command::kCssSave);
    driver->Pump();
  }
  // Puts the declarations into the rule cell of the row whose selector is this.
  void Edit(const char16_t* selector, const char16_t* declarations) {
    for (int r = 0; r < Upper().GetItemCount(); ++r) {
      CString sel = Upper().GetItemText(r, kColSel);
      sel.Trim();
      if (sel == selector) {
        Upper().SetItemText(r, kColRule, declarations);
        return;
      }
    }
    ADD_FAILURE() << "no row " << Utf16ToUtf8(selector);
  }
  std::string Sheet(const std::string& name) { return SheetsReadBytes(m_home / name); }

  std::vector<std::u16string> messages;
};

TEST_F(EndToEndSheets, ASheetWithBytesItsCharsetDoesNotDecodeIsNotWrittenOver) {
  // The comment holds Shift_JIS bytes in a sheet that says it is UTF-8: the window shows them
  // as "(?)", which must never reach the file.
  const std::string broken = "@charset \"utf-8\";\n.a{color:red}\n.b{content:\"\x93\xFA\x96\x7B\"}\n";
  const std::string good = ".g{color:red}\n";
  Start("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title>\n"
        "<link rel=\"stylesheet\" href=\"broken.css\">\n<link rel=\"stylesheet\" href=\"good.css\">\n"
        "</head><body><p class=\"a g\">x</p></body></html>\n",
        {{"broken.css", broken}, {"good.css", good}});
  OpenWindow();
  const std::u16string source = Source();
  Edit(u".a", u"color:blue");
  Edit(u".g", u"color:blue");
  Save();
  EXPECT_EQ(Sheet("broken.css"), broken);
  EXPECT_EQ(Sheet("good.css"), good);
  EXPECT_EQ(Source(), source);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find(u"broken.css：文字セット「utf-8」として読めない文字を含みます"), std::u16string::npos)
      << Utf16ToUtf8(messages.back());
  EXPECT_EQ(messages.back().find(u"good.css"), std::u16string::npos);

  // Left unedited, the sheet stays as it is on disk and the other one is saved.
  Edit(u".a", u"color:red");
  messages.clear();
  Save();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Sheet("broken.css"), broken);
  EXPECT_EQ(Sheet("good.css"), ".g{color:blue}\n");
}

TEST_F(EndToEndSheets, AnEditedSheetKeepsItsCharsetMarkAndLineEnds) {
  const struct {
    const char* name;
    std::string bytes;
    std::string saved;  // after its rule's red turned blue
  } sheets[] = {
      {"u8.css", Encoded(u"@charset \"utf-8\";\n.e1{color:red}\n.t{content:\"日本語\"}\n", "utf-8"),
       Encoded(u"@charset \"utf-8\";\n.e1{color:blue}\n.t{content:\"日本語\"}\n", "utf-8")},
      // The mark says UTF-8 under a Shift_JIS page.
      {"u8mark.css", "\xEF\xBB\xBF" + Encoded(u".e2{color:red}\n.t{content:\"日本語\"}\n", "utf-8"),
       "\xEF\xBB\xBF" + Encoded(u".e2{color:blue}\n.t{content:\"日本語\"}\n", "utf-8")},
      // Second bytes that are a backslash in ASCII.
      {"sjis.css", Encoded(u"@charset \"shift_jis\";\n.e3{color:red}\n.t{content:\"ソ表\"}\n", "shift_jis"),
       Encoded(u"@charset \"shift_jis\";\n.e3{color:blue}\n.t{content:\"ソ表\"}\n", "shift_jis")},
      {"euc.css", Encoded(u"@charset \"euc-jp\";\n.e4{color:red}\n.t{content:\"日本語\"}\n", "euc-jp"),
       Encoded(u"@charset \"euc-jp\";\n.e4{color:blue}\n.t{content:\"日本語\"}\n", "euc-jp")},
      // No @charset: the page's.
      {"plain.css", Encoded(u".e5{color:red}\n.t{content:\"ソ表\"}\n", "shift_jis"),
       Encoded(u".e5{color:blue}\n.t{content:\"ソ表\"}\n", "shift_jis")},
      {"u16.css", "\xFF\xFE" + Encoded(u".e6{color:red}\n.t{content:\"日本語\"}\n", "utf-16le"),
       "\xFF\xFE" + Encoded(u".e6{color:blue}\n.t{content:\"日本語\"}\n", "utf-16le")},
      {"crlf.css", Encoded(u"@charset \"utf-8\";\r\n.e7{color:red}\r\n.t{content:\"日本語\"}\r\n", "utf-8"),
       Encoded(u"@charset \"utf-8\";\r\n.e7{color:blue}\r\n.t{content:\"日本語\"}\r\n", "utf-8")},
  };
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"shift_jis\"><title>t</title>\n";
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& sheet : sheets) {
    page += "<link rel=\"stylesheet\" href=\"" + std::string(sheet.name) + "\">\n";
    files.emplace_back(sheet.name, sheet.bytes);
  }
  page += "</head><body><p>x</p></body></html>\n";
  Start(page, files);
  OpenWindow();
  for (const char16_t* selector : {u".e1", u".e2", u".e3", u".e4", u".e5", u".e6", u".e7"})
    Edit(selector, u"color:blue");
  Save();
  EXPECT_TRUE(messages.empty()) << Utf16ToUtf8(messages.empty() ? u"" : messages.back());
  for (const auto& sheet : sheets) EXPECT_EQ(Sheet(sheet.name), sheet.saved) << sheet.name;
}

TEST_F(EndToEndSheets, ThePageKeepsTheLinksOfSheetsThatGaveNoRows) {
  Start("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title>\n"
        "<link rel=\"stylesheet\" href=\"missing.css\">\n<link rel=\"stylesheet\" href=\"site.css\">\n"
        "<link rel=\"stylesheet\" href=\"empty.css\">\n<link rel=\"stylesheet\" href=\"folder.css\">\n"
        "<link rel=\"stylesheet\" href=\"nowhere/x.css\">\n"
        "</head><body><p class=\"s\">x</p></body></html>\n",
        {{"site.css", "@import url(\"gone.css\");\n@import url(\"blank.css\");\n.s{color:red}\n"},
         {"empty.css", ""},
         {"blank.css", ""}});
  fs::create_directory(m_home / "folder.css");
  OpenWindow();
  Edit(u".s", u"color:blue");
  Save();
  EXPECT_TRUE(messages.empty()) << Utf16ToUtf8(messages.empty() ? u"" : messages.back());
  EXPECT_EQ(Sheet("site.css"), "@import url(\"gone.css\");\n@import url(\"blank.css\");\n.s{color:blue}\n");
  EXPECT_EQ(Sheet("empty.css"), "");
  EXPECT_FALSE(fs::exists(m_home / "missing.css"));
  EXPECT_TRUE(fs::is_directory(m_home / "folder.css"));
  // Every sheet is still the page's, in the page's order.
  const std::u16string source = Source();
  size_t last = 0;
  for (const char16_t* href : {u"missing.css", u"site.css", u"empty.css", u"folder.css", u"nowhere/x.css"}) {
    const size_t at = source.find(u"@import url(\"" + std::u16string(href) + u"\");");
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(href) << " in " << Utf16ToUtf8(source);
    EXPECT_GT(at, last) << Utf16ToUtf8(href);
    last = at;
  }
  // The sheets another sheet imports stay its own.
  EXPECT_EQ(source.find(u"gone.css"), std::u16string::npos) << Utf16ToUtf8(source);
  EXPECT_EQ(source.find(u"blank.css"), std::u16string::npos) << Utf16ToUtf8(source);
}

TEST_F(EndToEndSheets, AnEditKeepsTheTextOfTheStatementsItDidNotTouch) {
  const std::string sheet =
      "@charset \"utf-8\";\n\n/* 見出し */\n.a{color:red}\n\n\n.b {\n  color: green;\n}\n"
      "@media print {\n  .c{display:none}\n  .d{margin:0}\n}\n/* 印刷の後 */\n.e{margin:0} /* 右 */\n"
      "@keyframes k {\n  from{opacity:0}\n  to{opacity:1}\n}\n\n.f{padding:0}\n";
  Start("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title>\n"
        "<link rel=\"stylesheet\" href=\"s.css\">\n</head><body><p class=\"a\">x</p></body></html>\n",
        {{"s.css", sheet}});
  OpenWindow();
  Edit(u".a", u"color:blue");
  Save();
  EXPECT_TRUE(messages.empty()) << Utf16ToUtf8(messages.empty() ? u"" : messages.back());
  std::string expected = sheet;
  expected.replace(expected.find("color:red"), 9, "color:blue");
  EXPECT_EQ(Sheet("s.css"), expected);

  // A removed row makes the sheet written from its rows: nothing in it is lost or doubled.
  for (int r = 0; r < Upper().GetItemCount(); ++r)
    if (CString(Upper().GetItemText(r, kColSel)).Trim() == u".f") Upper().DeleteItem(r);
  Save();
  EXPECT_TRUE(messages.empty()) << Utf16ToUtf8(messages.empty() ? u"" : messages.back());
  const std::string written = Sheet("s.css");
  EXPECT_EQ(written.find(".f{"), std::string::npos) << written;
  for (const char* kept : {"@charset \"utf-8\";", "/* 見出し */", ".a{color:blue}", "color: green;", "@media print {",
                           ".c{display:none}", ".d{margin:0}", "/* 印刷の後 */", ".e{margin:0}", "/* 右 */",
                           "@keyframes k {", "from{opacity:0}", "to{opacity:1}"}) {
    const size_t at = written.find(kept);
    EXPECT_NE(at, std::string::npos) << kept << " in " << written;
    if (at != std::string::npos)
      EXPECT_EQ(written.find(kept, at + 1), std::string::npos) << kept << " twice in " << written;
  }
}

TEST_F(EndToEndSheets, SheetsTheWriterNeverClosedKeepEveryCharacter) {
  const std::string brace = ".a{color:red}\n.b{color:blue";
  const std::string string = ".s{content:\"abc}\n.t{color:red}\n";
  const std::string comment = ".c{color:red}\n/* never closed\n.d{color:blue}";
  Start("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title>\n"
        "<link rel=\"stylesheet\" href=\"brace.css\">\n<link rel=\"stylesheet\" href=\"string.css\">\n"
        "<link rel=\"stylesheet\" href=\"comment.css\">\n<link rel=\"stylesheet\" href=\"tail.css\">\n"
        "</head><body><p class=\"a\">x</p></body></html>\n",
        {{"brace.css", brace},
         {"string.css", string},
         {"comment.css", comment},
         {"tail.css", ".e{x:1}\n.f{color:blue"}});
  OpenWindow();
  Edit(u".b", u"color:navy");
  Edit(u".c", u"color:green");
  Save();
  EXPECT_TRUE(messages.empty()) << Utf16ToUtf8(messages.empty() ? u"" : messages.back());
  EXPECT_EQ(Sheet("brace.css"), ".a{color:red}\n.b{color:navy");
  EXPECT_EQ(Sheet("comment.css"), ".c{color:green}\n/* never closed\n.d{color:blue}");
  EXPECT_EQ(Sheet("string.css"), string);
  // Removed rows take their statements out of the text; the unclosed block after them keeps
  // its last declaration whole, as it was written.
  for (int r = Upper().GetItemCount() - 1; r >= 0; --r) {
    const CString sel = CString(Upper().GetItemText(r, kColSel)).Trim();
    if (sel == u".a" || sel == u".e") Upper().DeleteItem(r);
  }
  Save();
  EXPECT_EQ(Sheet("brace.css"), ".b{color:navy");
  EXPECT_EQ(Sheet("tail.css"), ".f{color:blue");
}

}  // namespace
