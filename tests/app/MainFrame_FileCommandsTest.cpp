// The File menu's handlers on the running editor: their update handlers, Save of a page never
// saved, an Open whose page cannot be loaded, the close with its question and backup, and
// the crash message when there is nothing to keep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "SettingsTestHome.h"
#include "foundation/CharsetChoice.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kNew = 57600, kOpen = 57601, kSave = 57603, kSaveAs = 57604;

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("qv-filecmd-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root / "home");
    fs::create_directories(m_root / "pages");
    m_driver = std::make_unique<CHeadlessDriver>((m_root / "home").string());
    // Every folder the editor reads (documents, settings, backups) is this test's own.
    m_home.Set("XDG_DOCUMENTS_DIR", (m_root / "Documents").string());
    m_home.Set("XDG_CONFIG_HOME", (m_root / "config").string());
    RegistryReload();
    GetSettings().InitDefaults();
    // Another test may have taken the program's resources away.
    RegisterResources();
  }
  void TearDown() override {
    // The display outlives the test: its answers must not answer the next test's questions.
    if (m_driver) Display()->SetModalHook(nullptr);
    m_driver.reset();
    SetFileDialogHook(nullptr);
    fs::remove_all(m_root);
  }
  CHeadlessDisplay* Display() { return m_driver->Display(); }
  // The modal answers, in turn (the last one repeats), recording every question.
  void Answers(std::vector<int> answers) {
    Display()->ClearModalRecord();
    auto index = std::make_shared<size_t>(0);
    Display()->SetModalHook([answers, index](const ModalRequest&) {
      const int answer = answers[std::min(*index, answers.size() - 1)];
      ++*index;
      return answer;
    });
  }
  std::vector<std::u16string> Questions() {
    std::vector<std::u16string> texts;
    for (const ModalRequest& request : Display()->ModalRecord()) texts.push_back(request.text);
    return texts;
  }
  void AnswerFileDialogWith(const fs::path& file) {
    SetFileDialogHook([this, file](const FileDialogRequest&, FileDialogAnswer* answer) {
      ++m_dialogs;
      answer->folder = Utf8ToUtf16(file.parent_path().string());
      answer->names = {Utf8ToUtf16(file.filename().string())};
      return true;
    });
  }
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  CString Title() {
    CString title;
    m_driver->Frame()->GetWindowText(title);
    return title;
  }

  SettingsTestHome m_home;
  fs::path m_root;
  std::unique_ptr<CHeadlessDriver> m_driver;
  int m_dialogs = 0;
};

TEST_F(FileCommandsTest, TheFileCommandsAreEnabledByTheirUpdateHandlers) {
  ASSERT_TRUE(m_driver->Start({}, true));
  for (UINT id : {kNew, kOpen, kSave, kSaveAs}) {
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.m_bEnabled = FALSE;
    EXPECT_TRUE(ui.DoUpdate(m_driver->Frame(), TRUE)) << id;
    EXPECT_TRUE(ui.m_bEnabled) << id;
  }
  // Exit and the backup folders have handlers, so they are enabled too.
  for (UINT id : {57665u, 32942u, 32943u, 32947u}) {
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(m_driver->Frame(), TRUE);
    EXPECT_TRUE(ui.m_bEnabled) << id;
  }
}

TEST_F(FileCommandsTest, SaveOfAPageNeverSavedAsksFirstAndNoSavesNothing) {
  ASSERT_TRUE(m_driver->Start({}, true));
  ASSERT_TRUE(m_driver->WaitReady());
  ASSERT_NE(Title().Find(u"新規文書.htm"), -1);
  m_driver->Frame()->SetModified();
  AnswerFileDialogWith(m_root / "pages" / "never.htm");
  Answers({IDNO});
  m_driver->Command(kSave);
  EXPECT_EQ(Questions(), std::vector<std::u16string>{u"現在編集中の内容を保存しますか？"});
  EXPECT_EQ(m_dialogs, 0);
  EXPECT_EQ(m_driver->Frame()->IsModified(), 1);
  EXPECT_FALSE(fs::exists(m_root / "pages" / "never.htm"));

  // Yes: the name is asked for and the page saved there; it stays the open document's name.
  Answers({IDYES});
  m_driver->Command(kSave);
  EXPECT_EQ(m_dialogs, 1);
  EXPECT_TRUE(fs::exists(m_root / "pages" / "never.htm"));
  EXPECT_EQ(m_driver->Frame()->IsModified(), 0);
}

TEST_F(FileCommandsTest, AnOpenWhoseLoadFailsKeepsTheDocumentSoSaveCannotOverwriteTheChosenFile) {
  const fs::path first = m_root / "pages" / "first.html";
  fs::copy_file(fs::path(QV_FIXTURES) / "app" / "page-utf8.html", first);
  // A page that declares no charset cannot be read without asking which one it is, and the
  // user cancels the question.
  const fs::path undeclared = m_root / "pages" / "undeclared.html";
  std::ofstream(undeclared, std::ios::binary) << "<html><body><p>\xC3\xA9t\xC3\xA9</p></body></html>";
  const std::string undeclaredBytes = ReadBytes(undeclared);
  ASSERT_TRUE(m_driver->Start({Utf8ToUtf16(first.string())}, true));
  ASSERT_TRUE(m_driver->WaitReady());
  const CString before = m_driver->SourceText();
  static int s_asked = 0;
  s_asked = 0;
  ScopedServiceOverride<CharsetChooser> cancelled(g_charsetChooser, [](CWnd*, CString&, UINT&) -> BOOL {
    ++s_asked;
    return FALSE;
  });

  AnswerFileDialogWith(undeclared);
  Answers({IDOK});
  m_driver->Command(kOpen);
  m_driver->Advance(1000);
  EXPECT_EQ(s_asked, 1);
  const std::vector<std::u16string> told = Questions();
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find(u"読み込めませんでした"), std::u16string::npos);
  EXPECT_NE(Title().Find(u"first.html"), -1);
  EXPECT_EQ(m_driver->SourceText(), before);

  // Save goes to the page that is shown, never over the page that failed to load.
  m_driver->Command(kSave);
  EXPECT_EQ(ReadBytes(undeclared), undeclaredBytes);
  EXPECT_NE(ReadBytes(first).find("<title>"), std::string::npos);
}

TEST_F(FileCommandsTest, ClosingAModifiedPageAsksAndCancelKeepsTheWindowWhileNoClosesWithABackup) {
  const fs::path page = m_root / "pages" / "page.html";
  fs::copy_file(fs::path(QV_FIXTURES) / "app" / "page-utf8.html", page);
  ASSERT_TRUE(m_driver->Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(m_driver->WaitReady());
  HWND frame = m_driver->Frame()->GetSafeHwnd();
  m_driver->Frame()->SetModified();

  Answers({IDCANCEL});
  ::PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
  m_driver->Pump();
  EXPECT_TRUE(::IsWindow(frame));
  EXPECT_EQ(Questions(), std::vector<std::u16string>{u"現在編集中の内容を保存しますか？"});

  Answers({IDNO});
  ::PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
  m_driver->Pump();
  EXPECT_FALSE(::IsWindow(frame));
  // The page as it was at the close is kept as a timed backup; the page itself is unchanged.
  EXPECT_TRUE(fs::exists(m_root / "home" / "ForBackup" / "TimedBackup" / "page(back1).html"));
  EXPECT_EQ(ReadBytes(page), ReadBytes(fs::path(QV_FIXTURES) / "app" / "page-utf8.html"));
}

TEST_F(FileCommandsTest, NewAfterAModifiedPageAsksAndCancelKeepsThePage) {
  const fs::path page = m_root / "pages" / "page.html";
  fs::copy_file(fs::path(QV_FIXTURES) / "app" / "page-utf8.html", page);
  ASSERT_TRUE(m_driver->Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(m_driver->WaitReady());
  m_driver->Frame()->SetModified();
  Answers({IDCANCEL});
  m_driver->Command(kNew);
  EXPECT_NE(Title().Find(u"page.html"), -1);
  EXPECT_EQ(m_driver->Frame()->IsModified(), 1);
  Answers({IDNO});
  m_driver->Command(kNew);
  ASSERT_TRUE(m_driver->WaitReady());
  EXPECT_NE(Title().Find(u"新規文書.htm"), -1);
  EXPECT_EQ(m_driver->Frame()->IsModified(), 0);
}

// A window whose handling of one message fails as a fault of the program would.
class CFaultyWnd : public CRecordingWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP + 78) throw std::runtime_error("fault");
    return CRecordingWnd::WindowProc(message, wParam, lParam);
  }
};

class CrashPathTest : public AppTest {};

TEST_F(CrashPathTest, WithNothingToKeepTheUserIsNotPromisedABackup) {
  CFaultyWnd faulty;
  ASSERT_TRUE(faulty.CreateTop());
  ::PostMessageW(faulty.GetSafeHwnd(), WM_APP + 78, 0, 0);
  EXPECT_EQ(app->Run(), 0);
  const auto record = m_display->ModalRecord();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_NE(record[0].text.find(u"エラーが発生したため、アプリケーションを終了します。"), std::u16string::npos);
  EXPECT_NE(record[0].text.find(u"保存できませんでした"), std::u16string::npos);
  EXPECT_EQ(record[0].text.find(u"にセーブされます"), std::u16string::npos);
  faulty.DestroyWindow();
}

}  // namespace
