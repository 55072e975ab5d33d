// XHTML pages in the running editor: a page whose XML declaration names an encoding, or whose
// DOCTYPE is an XHTML one, has its source written as XML (empty elements closed with " />",
// tag names in lower case), whether it was named at start or opened with File > Open; an HTML
// page keeps the HTML forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// Carries both marks of an XML page, the declaration with an encoding and the XHTML DOCTYPE.
const char kXhtml[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ja\">\n<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n<title>XML の見本</title>\n"
    "</head>\n<body>\n<p>一行目<br />二行目</p>\n<hr />\n</body>\n</html>\n";

// The same body in HTML forms. No " />" occurs anywhere in it, so one found in the source later
// was put there by the editor.
const char kHtml[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>HTML の見本</title>\n</head>\n"
    "<body>\n<p>一行目<br>二行目</p>\n<hr>\n</body>\n</html>\n";

class EndToEndXmlMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // what an earlier process with the same id left is removed first.
    m_root = fs::temp_directory_path() / ("qv-xml-e2e-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "home");
  }
  void TearDown() override {
    // The dialog hook is set through a free function and outlives the driver of the case that set
    // it, so it is taken out here.
    SetFileDialogHook(nullptr);
    GetSettings().InitDefaults();
    std::error_code ignored;
    // With the error code, a folder that cannot be removed does not throw out of the teardown.
    fs::remove_all(m_root, ignored);
  }
  fs::path Page(const char* name, const char* html) const {
    const fs::path page = m_root / name;
    // The temporary stream closes at the end of the statement, so the whole page is on disk before
    // the path is returned.
    std::ofstream(page, std::ios::binary) << html;
    return page;
  }
  fs::path m_root;
};

TEST_F(EndToEndXmlMode, AnXhtmlPageHasItsSourceWrittenAsXml) {
  // Each page is taken both ways. All four names end in .html, so the content has to decide the
  // mode, not the extension.
  const struct {
    const char* name;
    const char* html;
    bool open;  // through File > Open rather than named at start
    bool xml;
  } cases[] = {
      {"start.xhtml.html", kXhtml, false, true},
      {"open.xhtml.html", kXhtml, true, true},
      {"start.html", kHtml, false, false},
      {"open.html", kHtml, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path page = Page(c.name, c.html);
    CHeadlessDriver driver((m_root / "home").string());
    // Set before Start, so that a message box raised while the editor starts is answered with No
    // as well.
    driver.Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
    // A case that goes through the dialog starts without a page; the others name theirs here.
    ASSERT_TRUE(driver.Start(c.open ? std::vector<std::u16string>{} : std::vector<std::u16string>{Utf8ToUtf16(page.string())},
                             true));
    ASSERT_TRUE(driver.WaitReady());
    if (c.open) {
      // The page is captured by value because the hook stays installed after this pass of the loop
      // has ended. The dialog's answer wants the folder and the file name apart.
      SetFileDialogHook([page](const FileDialogRequest&, FileDialogAnswer* answer) {
        answer->folder = Utf8ToUtf16(page.parent_path().string());
        answer->names = {Utf8ToUtf16(page.filename().string())};
        return true;
      });
      driver.Command(57601);
      ASSERT_TRUE(driver.WaitReady());
    }
    const std::u16string source = driver.SourceText().GetString();
    // Makes sure the page's text is there; without this, the HTML case's check for a missing " />"
    // would also pass on an empty source.
    ASSERT_NE(source.find(u"二行目"), std::u16string::npos) << Utf16ToUtf8(source);
    EXPECT_EQ(driver.Frame()->IsSourceXml(), c.xml ? 1 : 0);
    if (c.xml) {
      EXPECT_NE(source.find(u"<br />"), std::u16string::npos) << Utf16ToUtf8(source);
      EXPECT_NE(source.find(u"<hr />"), std::u16string::npos) << Utf16ToUtf8(source);
    } else {
      // Looks for the closing form anywhere, so META counts as well as BR and HR.
      EXPECT_EQ(source.find(u" />"), std::u16string::npos) << Utf16ToUtf8(source);
    }
    driver.Close();
  }
}

}  // namespace
