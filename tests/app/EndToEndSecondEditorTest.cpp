// Two editors at once: the scrapbook command starts a second editor (the program built beside
// these tests) on the scrapbook page, and an editor whose page lies in a folder where another
// editor already works keeps its own working copy, so neither writes over or deletes the
// other's, and its page is saved whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "app/WorkingCopyLock.h"
#include "foundation/Settings.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageBox.h"
#include "source/RichSView.h"

namespace {

namespace fs = std::filesystem;

// The editor's program, built beside the test programs (build/test/app/quorvane).
fs::path EditorProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path().parent_path() / "app" / "quorvane";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : m_name(name) {
    if (const char* previous = std::getenv(name)) m_previous = previous;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (m_previous)
      setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }

 private:
  std::string m_name;
  std::optional<std::string> m_previous;
};

class EndToEndSecondEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("qv-second-e2e-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(Home());
    fs::create_directories(m_root / "site");
  }
  void TearDown() override {
    if (m_child > 0) {
      ::kill(m_child, SIGKILL);
      // The shell's helper collects it; wait until it is gone before its files go.
      for (int i = 0; i < 500 && ::kill(m_child, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (driver) {
      driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
      driver->Close();
      driver->Display()->ClearModalRecord();
      driver.reset();
    }
    GetSettings().InitDefaults();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  // The process id of the running editor (not this one) whose journal names the document;
  // 0 when none did within the time (the sanitized program starts slowly).
  pid_t WaitForEditorOn(const fs::path& document, int seconds) {
    const fs::path sessions = Home() / "Sessions";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      std::error_code error;
      for (fs::directory_iterator it(sessions, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = static_cast<pid_t>(std::atoi(name.c_str()));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (ReadFile(it->path() / "record").find("document\t" + document.string() + "\n") != std::string::npos)
          return pid;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
  }

  fs::path Home() const { return m_root / "my home"; }

  fs::path m_root;
  std::unique_ptr<CHeadlessDriver> driver;
  pid_t m_child = 0;
};

TEST_F(EndToEndSecondEditor, TheScrapbookCommandStartsASecondEditorOnTheScrapbookPage) {
  const fs::path program = EditorProgram();
  ASSERT_TRUE(fs::exists(program)) << program;
  driver = std::make_unique<CHeadlessDriver>(Home().string());
  ASSERT_TRUE(driver->Start({}, true));
  ASSERT_TRUE(driver->WaitReady());
  // The scrapbook lies beside the settings (a blank in the home's name is carried over).
  const fs::path scrapbook = fs::path(A_settings::GetScrapBookPath().ToUtf8());
  std::ofstream(scrapbook, std::ios::binary)
      << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>切り抜き</title></head>"
         "<body><p>切り抜き帳</p></body></html>\n";
  const CString before = driver->SourceText();
  // Only what this command shows counts: the display's record outlives the tests before.
  driver->Display()->ClearModalRecord();

  // The second editor shows no window here.
  ScopedVariable display("QUORVANE_DISPLAY", "headless");
  const std::u16string programName = Utf8ToUtf16(program.string());
  ScopedServiceOverride<const char16_t*> editor(g_editorProgramFile, programName.c_str());
  driver->Command(32937);
  m_child = WaitForEditorOn(scrapbook, 120);
  EXPECT_GT(m_child, 0) << "no second editor opened " << scrapbook;
  // This editor stays on its own page.
  EXPECT_EQ(driver->SourceText(), before);
  for (const ModalRequest& shown : driver->Display()->ModalRecord())
    ADD_FAILURE() << "a message in this editor: " << Utf16ToUtf8(shown.text);
}

TEST_F(EndToEndSecondEditor, AProgramThatCannotBeStartedIsReported) {
  driver = std::make_unique<CHeadlessDriver>(Home().string());
  ASSERT_TRUE(driver->Start({}, true));
  ASSERT_TRUE(driver->WaitReady());
  ScopedServiceOverride<const char16_t*> editor(g_editorProgramFile, u"/nonexistent/quorvane");
  std::u16string told;
  driver->Display()->SetModalHook([&](const ModalRequest& request) {
    told = request.text;
    return IDOK;
  });
  driver->Command(32937);
  EXPECT_NE(told.find(u"起動できませんでした"), std::u16string::npos) << Utf16ToUtf8(told);
}

TEST_F(EndToEndSecondEditor, AnEditorInAFolderAnotherEditorWorksInKeepsItsOwnWorkingCopy) {
  const fs::path site = m_root / "site";
  const fs::path page = site / "a.html";
  std::ofstream(page, std::ios::binary)
      << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>A</title></head>"
         "<body><p id=\"p\">最初の文</p></body></html>\n";
  // The other editor, on b.html of the same folder, holds the fixed name and has written its
  // working copy.
  ScopedVariable home("QUORVANE_HOME", Home().c_str());
  CWorkingCopyLock other;
  const CString folder = CString::FromUtf8(site.string() + "/");
  const fs::path othersCopy = (other.Take(folder, u"(~-~)quorvane-back~d.htm")).ToUtf8();
  const std::string othersText = "<html><body><p>もう一つのエディターの作業ファイル</p></body></html>";
  std::ofstream(othersCopy, std::ios::binary) << othersText;

  driver = std::make_unique<CHeadlessDriver>(Home().string());
  std::u16string told;
  driver->Display()->SetModalHook([&](const ModalRequest& request) {
    told += request.text;
    return IDOK;
  });
  ASSERT_TRUE(driver->Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver->WaitReady());
  const CString own = driver->Frame()->GetDesignWorkingPath();
  EXPECT_EQ(own, folder + u"(~-~)quorvane-back~d-2.htm");
  // The user is told why the working copy has another name.
  EXPECT_NE(told.find(u"(~-~)quorvane-back~d-2.htm"), std::u16string::npos) << Utf16ToUtf8(told);

  // An edit in the source, carried to the design page through the working copy, then saved.
  CRichSView* edit = driver->SourceEdit();
  const int at = driver->SourceText().Find(u"最初の文");
  ASSERT_GE(at, 0);
  edit->SetSel(at, at);
  edit->ReplaceSel(u"追加した");
  driver->Frame()->MarkModified();
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_TRUE(fs::exists(own.ToUtf8()));
  ASSERT_TRUE(driver->Save());
  EXPECT_NE(ReadFile(page).find("追加した最初の文"), std::string::npos) << ReadFile(page);
  // Closed as the user closes it (File > Exit), so that it cleans up after itself.
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
  driver->Command(57665);
  driver->Advance(500);
  driver->Close();
  driver.reset();
  // The other editor's working copy is as it wrote it; this editor's own is gone.
  EXPECT_EQ(ReadFile(othersCopy), othersText);
  EXPECT_FALSE(fs::exists(own.ToUtf8()));
}

}  // namespace
