// The headless driver's home holds every file the editor writes beside its document, so that
// editors of tests run side by side in separate processes never share one: the new document
// and its design working copy have fixed names in the documents folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

#include "tests/support/HeadlessDriver.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndTree.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The case points the documents folder every process shares elsewhere; the folder goes back,
// and the settings read from it with it, however the case ends.
class EndToEndHome : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* folder = std::getenv("XDG_DOCUMENTS_DIR")) m_savedDocuments = folder;
  }
  void TearDown() override {
    if (m_savedDocuments)
      setenv("XDG_DOCUMENTS_DIR", m_savedDocuments->c_str(), 1);
    else
      unsetenv("XDG_DOCUMENTS_DIR");
    GetSettings().InitDefaults();
  }

 private:
  std::optional<std::string> m_savedDocuments;
};

TEST_F(EndToEndHome, TheNewDocumentAndItsWorkingCopyStayInTheDriversHomeAndTheSharedFolderIsUntouched) {
  const fs::path root = fs::temp_directory_path() / ("qv-e2e-home-" + std::to_string(::getpid()));
  fs::remove_all(root);
  // The documents folder every process of the user shares, where another editor has its own
  // working copy under the same fixed name.
  const fs::path shared = root / "shared-documents";
  fs::create_directories(shared);
  const fs::path foreignCopy = shared / "(~-~)quorvane-back~d.htm";
  const std::string foreign = "<html><body><p>よその編集者の頁</p></body></html>";
  std::ofstream(foreignCopy, std::ios::binary) << foreign;
  const char* before = std::getenv("XDG_DOCUMENTS_DIR");
  const std::string previous = before ? before : "";
  setenv("XDG_DOCUMENTS_DIR", shared.c_str(), 1);
  // An earlier user of the settings in this process took its folders from that environment.
  GetSettings().InitDefaults();

  const fs::path home = root / "home";
  {
    CHeadlessDriver driver(home.string());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(driver.WaitReady());
    // The new document the editor starts on.
    EXPECT_TRUE(fs::exists(home / "Documents" / "新規文書.htm"));

    // A word typed into the BODY of the source, its re-sync, then the source-to-design full
    // update, which writes the working copy and loads it into the design view.
    const int body = driver.SourceText().Find(u"<body");
    ASSERT_NE(body, -1);
    const int at = driver.SourceText().Find(u">", body) + 1;
    driver.SourceEdit()->SetSel(at, at);
    driver.TypeText(driver.SourceWindow(), u"qzhomek");
    driver.Advance(1500, 250);
    driver.Command(32799);
    ASSERT_TRUE(driver.WaitReady());

    // The design page is the working copy it loaded.
    EXPECT_EQ(Utf16ToUtf8(driver.DesignDocument()->url()), (home / "Documents" / "(~-~)quorvane-back~d.htm").string());
    EXPECT_NE(VisibleChars(driver.DesignDocument()->body()).find(u"qzhomek"), std::u16string::npos);
    EXPECT_NE(driver.SourceText().Find(u"qzhomek"), -1);
    EXPECT_EQ(CanonicalBody(driver.DesignDocument()), CanonicalBodyOfText(driver.SourceText().GetString()));
  }

  // The other editor's working copy is as it left it, and nothing else was written there.
  EXPECT_EQ(ReadAll(foreignCopy), foreign);
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
  // The driver puts the environment back as it found it.
  ASSERT_NE(std::getenv("XDG_DOCUMENTS_DIR"), nullptr);
  EXPECT_EQ(std::string(std::getenv("XDG_DOCUMENTS_DIR")), shared.string());

  if (before)
    setenv("XDG_DOCUMENTS_DIR", previous.c_str(), 1);
  else
    unsetenv("XDG_DOCUMENTS_DIR");
  GetSettings().InitDefaults();
  fs::remove_all(root);
}

}  // namespace
