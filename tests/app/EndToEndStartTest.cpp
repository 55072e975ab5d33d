// The whole editor through the headless driver: start-up on every fixture page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "tests/app/AppTestUtil.h"
#include "tests/app/EndToEndTree.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStartFixtures = fs::path(QV_FIXTURES) / "app";

std::u16string StartPath16(const fs::path& path) { return Utf8ToUtf16(path.string()); }

struct StartFixturePage {
  const char* file;
  const char* charset;
};
const StartFixturePage kStartPages[] = {
    {"page-utf8.html", "utf-8"},           {"page-shift_jis.html", "shift_jis"},
    {"page-euc-jp.html", "euc-jp"},        {"page-iso-2022-jp.html", "iso-2022-jp"},
    {"page-utf16le-bom.html", "utf-16"},
};

TEST(EndToEndStart, TheEditorStartsOnEveryFixturePageAndShowsItInBothViews) {
  for (const StartFixturePage& page : kStartPages) {
    SCOPED_TRACE(page.file);
    HomeFolder scratch;
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({StartPath16(kStartFixtures / page.file)}, true));
    ASSERT_TRUE(driver.WaitReady());
    engine::Document* document = driver.DesignDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_NE(VisibleChars(document->body()).find(u"見出し：ひらがな・カタカナ・漢字"), std::u16string::npos);
    EXPECT_NE(driver.SourceText().Find(u"これは日本語の段落です。"), -1);
    EXPECT_EQ(CanonicalBody(document), CanonicalBodyOfText(driver.SourceText().GetString()));
  }
}

// The BODY of a file as the engine reads it (its byte-order mark or META decides the charset).
std::u16string CanonicalBodyOfFile(const fs::path& path) {
  CComPtr<engine::Document> document = engine::Document::Create();
  if (FAILED(document->loadFromFile(path.string()))) return u"(unreadable)";
  return CanonicalBody(document);
}

// The saved bytes are the source text, which the element tree writes out with its own layout
// and the design page's charset declaration; what must hold is that the saved file still is
// the same page, in a charset it declares.
TEST(EndToEndStart, SavingWithoutAnEditKeepsThePage) {
  for (const StartFixturePage& page : kStartPages) {
    SCOPED_TRACE(page.file);
    HomeFolder scratch;
    const fs::path copy = fs::path(scratch.Home()).parent_path() / page.file;
    fs::copy_file(kStartFixtures / page.file, copy);
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({StartPath16(copy)}, true));
    ASSERT_TRUE(driver.WaitReady());
    ASSERT_TRUE(driver.Save());
    EXPECT_EQ(CanonicalBodyOfFile(copy), CanonicalBodyOfFile(kStartFixtures / page.file));
  }
}

// A page named on the command line that declares no charset shows its own text, as a page
// that declares one does: it is not written again from the design page (a DOCTYPE and a
// charset declaration the file never had, one element a line), and a save without an edit
// gives its file back, but for the compatibility META the opening writes under its TITLE.
TEST(EndToEndStart, APageThatDeclaresNoCharsetShowsAndSavesItsOwnText) {
  const struct {
    const char* name;
    std::string bytes;
  } pages[] = {
      {"line break between head and body",
       "<html><head><title>t</title></head>\n<body>\n<p style=\"color:red\">Hello world</p>\n<p>Second line</p>\n</body>\n</html>\n"},
      {"doctype, CR LF, Japanese", "<!DOCTYPE html>\r\n<html><head><title>\xE8\xA1\xA8</title></head>\r\n<body>\r\n  <p>\xE6\x97\xA5\xE6\x9C\xAC</p>\r\n</body>\r\n</html>\r\n"},
      {"no html tags", "<title>x</title>\n<p>one\n<p>two\n"},
  };
  const std::string meta = "<META content='IE=edge' http-equiv='x-ua-compatible'>";
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    HomeFolder scratch;
    const fs::path file = fs::path(scratch.Home()).parent_path() / "page.html";
    std::ofstream(file, std::ios::binary) << page.bytes;
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({StartPath16(file)}, true));
    ASSERT_TRUE(driver.WaitReady());
    const bool crlf = page.bytes.find("\r\n") != std::string::npos;
    std::string expected = page.bytes;
    const size_t title = expected.find("</title>") + 8;
    expected.insert(title, (crlf ? "\r\n" : "\n") + meta);
    // The source view holds a line end as one CR.
    std::u16string shown = Utf8ToUtf16(expected);
    for (size_t at = 0; (at = shown.find(u"\r\n", at)) != std::u16string::npos;) shown.erase(at + 1, 1);
    for (char16_t& c : shown)
      if (c == u'\n') c = u'\r';
    EXPECT_EQ(Utf16ToUtf8(driver.SourceText().GetString()), Utf16ToUtf8(shown));
    ASSERT_TRUE(driver.Save());
    EXPECT_EQ(ReadBytes(file.string()), expected);
  }
}

}  // namespace
