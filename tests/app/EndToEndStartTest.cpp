// The whole editor through the headless driver: start-up on every fixture page.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
