// The whole editor against faults and bad input, through the headless driver: an editor ended
// by a signal or a kill gives back what was typed at the next start and leaves nothing behind;
// a page named on the command line is the file of that very name; a page that cannot be opened
// is refused with its reason and leaves a new document; a writable page in a folder that takes
// no new file is saved; UTF-16 without a byte-order mark is read; a page that opens says so
// until both views show it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PermissionsBind.h"
#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/ControlsCommon.h"
#include "resources/Resources.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndTree.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRobustnessFixtures = fs::path(QV_FIXTURES) / "app";
constexpr UINT kRobustnessSourceToDesign = 32799;

std::string RobustnessReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::u16string RobustnessPath16(const fs::path& path) { return Utf8ToUtf16(path.string()); }

// The editor's home and a folder of pages for one test. A death test runs the test's body
// again in a new process up to the statement that must end it, so the folders are named
// after the process that made them first, passed on in the environment; that process alone
// removes them.
class RobustnessScratch : public EndToEndScratch {
 public:
  RobustnessScratch() : RobustnessScratch(std::getenv(kVariable)) {}
  ~RobustnessScratch() {
    if (m_owner) ::unsetenv(kVariable);
  }
  fs::path Pages() const { return m_path / "pages"; }
  fs::path Sessions() const { return m_path / "home" / "Sessions"; }
  fs::path TimedBackups() const { return m_path / "home" / "ForBackup" / "TimedBackup"; }
  fs::path UndoFolders() const { return m_path / "home" / "ForBackup" / "Buffer_For_Undo"; }
  fs::path File(const std::string& name) const { return m_path / name; }
  fs::path CopyFixture(const char* name, const char* as = nullptr) const {
    const fs::path target = Pages() / (as ? as : name);
    fs::copy_file(kRobustnessFixtures / name, target, fs::copy_options::overwrite_existing);
    return target;
  }

 private:
  static constexpr const char* kVariable = "QV_ROBUSTNESS_TEST_SCRATCH";
  explicit RobustnessScratch(const char* inherited)
      : EndToEndScratch(inherited ? fs::path(inherited) : OwnFolder(), !inherited) {
    if (m_owner) ::setenv(kVariable, m_path.c_str(), 1);
    fs::create_directories(m_path / "pages");
  }
  static fs::path OwnFolder() {
    const fs::path path = fs::temp_directory_path() / ("qv-e2e-robust-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    return path;
  }
};

CString TitleOf(CHeadlessDriver& driver) {
  CString title;
  driver.Frame()->GetWindowText(title);
  return title;
}

std::vector<std::string> Messages(CHeadlessDriver& driver) {
  std::vector<std::string> texts;
  for (const ModalRequest& request : driver.Display()->ModalRecord()) texts.push_back(Utf16ToUtf8(request.text));
  return texts;
}

bool Told(CHeadlessDriver& driver, const std::string& part) {
  for (const std::string& text : Messages(driver))
    if (text.find(part) != std::string::npos) return true;
  return false;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
  return files;
}

// ---- an editor that ends without closing ----------------------------------------------------

// Failures of the editor before the signal, told apart from the end the test expects.
constexpr int kCouldNotStart = 101, kSurvived = 102;

bool EndedAbnormally(int status) {
  // A sanitizer may turn the signal into its own report and an exit code or an abort.
  if (WIFSIGNALED(status)) return true;
  return WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) < 100;
}

struct EndCase {
  const char* name;
  int signal;
};

class EndedEditor : public ::testing::TestWithParam<EndCase> {};

// The editor is ended (by a signal it catches, or by a kill it cannot) with an unsaved edit,
// after a save, a full update (its working copy beside the page) and an interrupted write in
// the page's folder. The next start says so, writes the text as the backup the editor would
// have written at that moment, offers it back and opens it on Yes; nothing of the ended
// editor remains.
TEST_P(EndedEditor, TheNextStartOffersTheEditBackAndRemovesWhatWasLeft) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const EndCase& end = GetParam();
  RobustnessScratch scratch;
  const fs::path page = scratch.CopyFixture("page-utf8.html");
  const fs::path expected = scratch.File("expected-backup.html");
  const fs::path planted = scratch.File("planted.txt");
  EXPECT_EXIT(
      {
        CHeadlessDriver driver(scratch.Home());
        if (!scratch.Start(driver, {RobustnessPath16(page)}) || !driver.WaitReady()) ::_exit(kCouldNotStart);
        driver.Save();
        driver.Command(kRobustnessSourceToDesign);
        if (!driver.WaitReady()) ::_exit(kCouldNotStart);
        const int at = driver.SourceText().Find(u"</title>");
        if (at < 0) ::_exit(kCouldNotStart);
        driver.SourceEdit()->SetSel(at, at);
        driver.TypeText(driver.SourceWindow(), u"qwxz 打");
        // The backup the editor would write now, for the test to compare with.
        driver.Frame()->WriteBackupText(RobustnessPath16(expected).c_str());
        // A whole-file write of this process cut short in the page's folder.
        const fs::path leftover = scratch.Pages() / (".qv-save-" + std::to_string(::getpid()) + "-999.tmp");
        WriteBytes(leftover, "half");
        WriteBytes(planted, leftover.string());
        if (end.signal == SIGKILL)
          ::kill(::getpid(), SIGKILL);
        else
          ::raise(end.signal);
        ::_exit(kSurvived);
      },
      EndedAbnormally, "");

  // What the ended editor left behind.
  const fs::path leftover = RobustnessReadBytes(planted);
  const fs::path workingCopy = scratch.Pages() / "(~-~)quorvane-back~d.htm";
  ASSERT_TRUE(fs::exists(leftover));
  ASSERT_TRUE(fs::exists(workingCopy));
  ASSERT_FALSE(FilesIn(scratch.UndoFolders()).empty());
  ASSERT_FALSE(FilesIn(scratch.Sessions()).empty());
  const std::string expectedBytes = RobustnessReadBytes(expected);
  ASSERT_NE(expectedBytes.find("qwxz 打</title>"), std::string::npos);

  {
    CHeadlessDriver driver(scratch.Home());
    driver.Display()->ClearModalRecord();
    ASSERT_TRUE(scratch.Start(driver, {}));
    ASSERT_TRUE(driver.WaitReady());

    // Told, with the signal when one was caught, and offered.
    ASSERT_TRUE(Told(driver, "前回の Quorvane は正常に終了しませんでした"));
    if (end.signal != SIGKILL)
      EXPECT_TRUE(Told(driver, "シグナル " + std::to_string(end.signal))) << Messages(driver)[0];
    EXPECT_TRUE(Told(driver, "この内容を開きますか"));
    // The backup holds exactly what the editor held.
    const fs::path backup = scratch.TimedBackups() / "page-utf8(back1).html";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(RobustnessReadBytes(backup), expectedBytes);
    // Yes (the default) opened it.
    EXPECT_EQ(TitleOf(driver), CString(u"Quorvane - page-utf8(back1).html"));
    EXPECT_NE(driver.SourceText().Find(u"qwxz 打</title>"), -1);
    // The page itself was left as it was saved.
    EXPECT_EQ(RobustnessReadBytes(page).find("qwxz"), std::string::npos);

    // Nothing of the ended editor remains; the running editor has its own session only.
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_FALSE(fs::exists(workingCopy));
    for (const fs::path& folder : FilesIn(scratch.UndoFolders()))
      EXPECT_EQ(folder.filename().string().rfind(std::to_string(::getpid()) + "-", 0), 0u) << folder;
    const std::vector<fs::path> sessions = FilesIn(scratch.Sessions());
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].filename().string().rfind(std::to_string(::getpid()) + "-", 0), 0u);
    driver.Close();
  }
  // A clean close leaves no session, and the next start offers nothing.
  EXPECT_TRUE(FilesIn(scratch.Sessions()).empty());
  CHeadlessDriver again(scratch.Home());
  again.Display()->ClearModalRecord();
  ASSERT_TRUE(scratch.Start(again, {}));
  ASSERT_TRUE(again.WaitReady());
  EXPECT_FALSE(Told(again, "正常に終了しませんでした"));
  again.Close();
}

INSTANTIATE_TEST_SUITE_P(Ends, EndedEditor,
                         ::testing::Values(EndCase{"Fault", SIGSEGV}, EndCase{"Kill", SIGKILL},
                                           EndCase{"Terminate", SIGTERM}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// ---- the page the command line names --------------------------------------------------------

// "x%41.html" is a file of that name beside xA.html: it is opened, and saved, itself; a file:
// URL is decoded as URLs are.
TEST(EndToEndRobustness, ACommandLinePathIsTheFileOfThatName) {
  RobustnessScratch scratch;
  const fs::path percent = scratch.CopyFixture("page-utf8.html", "x%41.html");
  WriteBytes(scratch.Pages() / "xA.html", "<html><body>the other page</body></html>");
  {
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(scratch.Start(driver, {RobustnessPath16(percent)}));
    ASSERT_TRUE(driver.WaitReady());
    EXPECT_EQ(TitleOf(driver), CString(u"Quorvane - x%41.html"));
    EXPECT_NE(driver.SourceText().Find(u"これは日本語の段落です。"), -1);
    const int at = driver.SourceText().Find(u"</title>");
    ASSERT_NE(at, -1);
    driver.SourceEdit()->SetSel(at, at);
    driver.TypeText(driver.SourceWindow(), u"saved");
    ASSERT_TRUE(driver.Save());
    driver.Close();
  }
  EXPECT_NE(RobustnessReadBytes(percent).find("saved</title>"), std::string::npos);
  EXPECT_EQ(RobustnessReadBytes(scratch.Pages() / "xA.html"), "<html><body>the other page</body></html>");
  // A name with an escaped blank opens (and makes) that name, not "a b.html".
  {
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(scratch.Start(driver, {RobustnessPath16(scratch.Pages() / "a%20b.html")}));
    ASSERT_TRUE(driver.WaitReady());
    EXPECT_TRUE(fs::exists(scratch.Pages() / "a%20b.html"));
    EXPECT_FALSE(fs::exists(scratch.Pages() / "a b.html"));
    driver.Close();
  }
  // The same page as a file: URL.
  {
    CHeadlessDriver driver(scratch.Home());
    const std::u16string url = u"file://" + RobustnessPath16(scratch.Pages()) + u"/x%2541.html";
    ASSERT_TRUE(scratch.Start(driver, {url}));
    ASSERT_TRUE(driver.WaitReady());
    EXPECT_EQ(TitleOf(driver), CString(u"Quorvane - x%41.html"));
    EXPECT_NE(driver.SourceText().Find(u"saved</title>"), -1);
    driver.Close();
  }
}

// ---- pages that cannot be opened ------------------------------------------------------------

struct RefusedCase {
  const char* name;
  const char* reason;  // the part of the message that says why
  bool created;        // a missing page is made, empty, and shown
};

// An unreadable file, a folder and a pipe each say why; a missing page says it was made. In
// every case the editor goes on with a document that can be saved, never without one.
TEST(EndToEndRobustness, APageThatCannotBeOpenedSaysWhyAndLeavesADocument) {
  const RefusedCase cases[] = {
      {"unreadable.html", "読み取る権限がありません", false},
      {"folder.html", "ファイルではなく、フォルダーです", false},
      {"pipe.html", "通常のファイルではありません", false},
      {"missing.html", "見つかりませんでした", true},
      {"no folder/x.html", "フォルダーが見つかりません", false},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    RobustnessScratch scratch;
    PermissionsBind permissions;
    if (!permissions.Binds()) GTEST_SKIP() << "file permissions cannot be made to bind this test";
    const fs::path path = scratch.Pages() / c.name;
    WriteBytes(scratch.Pages() / "unreadable.html", "<html><body>secret</body></html>");
    fs::permissions(scratch.Pages() / "unreadable.html", fs::perms::none);
    fs::create_directories(scratch.Pages() / "folder.html");
    ::mkfifo((scratch.Pages() / "pipe.html").c_str(), 0600);

    CHeadlessDriver driver(scratch.Home());
    driver.Display()->ClearModalRecord();
    ASSERT_TRUE(scratch.Start(driver, {RobustnessPath16(path)}));
    ASSERT_TRUE(driver.WaitReady());
    const std::vector<std::string> told = Messages(driver);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path.string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    if (c.created) {
      EXPECT_EQ(TitleOf(driver), CString(u"Quorvane - missing.html"));
      EXPECT_TRUE(fs::is_regular_file(path));
    } else {
      EXPECT_NE(told[0].find("新しい文書を開きます"), std::string::npos) << told[0];
      EXPECT_EQ(TitleOf(driver), CString(u"Quorvane - 新規文書.htm"));
      EXPECT_EQ(driver.SourceText().Find(u"RichSourceView"), -1);
      EXPECT_NE(driver.SourceText().Find(u"<html"), -1);
    }
    driver.Close();
  }
}

// ---- saving where no new file can be made ---------------------------------------------------

TEST(EndToEndRobustness, AWritablePageInAFolderThatTakesNoNewFileIsSaved) {
  RobustnessScratch scratch;
  PermissionsBind permissions;
  if (!permissions.Binds()) GTEST_SKIP() << "file permissions cannot be made to bind this test";
  const fs::path page = scratch.CopyFixture("page-utf8.html");
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(scratch.Start(driver, {RobustnessPath16(page)}));
  ASSERT_TRUE(driver.WaitReady());
  fs::permissions(scratch.Pages(), fs::perms::owner_read | fs::perms::owner_exec);
  const int at = driver.SourceText().Find(u"</title>");
  ASSERT_NE(at, -1);
  driver.SourceEdit()->SetSel(at, at);
  driver.TypeText(driver.SourceWindow(), u"kept");
  driver.Display()->ClearModalRecord();
  const fs::path backups = scratch.File("home/ForBackup/OverwriteBackup");
  const size_t backupsBefore = FilesIn(backups).size();
  EXPECT_TRUE(driver.Save());
  EXPECT_TRUE(Messages(driver).empty());
  EXPECT_NE(RobustnessReadBytes(page).find("kept</title>"), std::string::npos);
  EXPECT_EQ(driver.Frame()->IsModified(), 0);
  // The old content went to the overwrite backup first.
  EXPECT_EQ(FilesIn(backups).size(), backupsBefore + 1);
  for (const fs::path& backup : FilesIn(backups)) EXPECT_EQ(RobustnessReadBytes(backup), RobustnessReadBytes(kRobustnessFixtures / "page-utf8.html"));

  // A page the user may not write either is refused, with the reason, and stays modified.
  fs::permissions(page, fs::perms::owner_read);
  driver.TypeText(driver.SourceWindow(), u"!");
  driver.Display()->ClearModalRecord();
  EXPECT_FALSE(driver.Save());
  EXPECT_TRUE(Told(driver, "書き込む権限がありません"));
  EXPECT_EQ(driver.Frame()->IsModified(), 1);
  fs::permissions(scratch.Pages(), fs::perms::owner_all);
  driver.Close();
}

// ---- UTF-16 without a byte-order mark -------------------------------------------------------

TEST(EndToEndRobustness, AUtf16PageWithoutAByteOrderMarkIsRead) {
  RobustnessScratch scratch;
  const std::string marked = RobustnessReadBytes(kRobustnessFixtures / "page-utf16le-bom.html");
  ASSERT_EQ(marked.substr(0, 2), "\xFF\xFE");
  const fs::path page = scratch.Pages() / "unmarked.html";
  WriteBytes(page, marked.substr(2));
  CHeadlessDriver driver(scratch.Home());
  driver.Display()->ClearModalRecord();
  ASSERT_TRUE(scratch.Start(driver, {RobustnessPath16(page)}));
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_TRUE(Messages(driver).empty());
  EXPECT_EQ(TitleOf(driver), CString(u"Quorvane - unmarked.html"));
  EXPECT_NE(VisibleChars(driver.DesignDocument()->body()).find(u"見出し：ひらがな・カタカナ・漢字"), std::u16string::npos);
  EXPECT_NE(driver.SourceText().Find(u"これは日本語の段落です。"), -1);
  // Opening overwrote nothing, so it left no overwrite backup behind.
  EXPECT_TRUE(FilesIn(scratch.File("home/ForBackup/OverwriteBackup")).empty());
  driver.Close();
}

// ---- what shows while a page opens ----------------------------------------------------------

CString RobustnessStatusText(CHeadlessDriver& driver) {
  char16_t text[256] = {};
  driver.Frame()->GetStatusBar()->SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  return CString(text);
}

// From the moment the design view is told to load a page (named on the command line, or
// opened again) until both views show it, the status bar names the page and the cursor is the
// wait cursor; then the bar goes back to its idle text and the cursor to what it was.
TEST(EndToEndRobustness, WhileAPageOpensTheStatusBarNamesItAndTheCursorWaits) {
  RobustnessScratch scratch;
  const fs::path first = scratch.CopyFixture("page-utf8.html", "first.html");
  const fs::path second = scratch.CopyFixture("page-utf8.html", "second.html");
  CHeadlessDriver driver(scratch.Home());
  CString idle;
  idle.LoadString(AFX_IDS_IDLEMESSAGE);
  struct Watch {
    bool named = false;   // the page's name showed with the wait cursor
    bool waited = false;  // the wait cursor stayed until both views showed the page
  };
  auto watch = [&](const char16_t* name, const std::function<void()>& open) {
    Watch seen;
    const CString named = CString(u"ファイル：") + name + u" を開いています…";
    open();
    bool began = false;
    for (int step = 0; step < 1200; ++step) {
      const bool opening = driver.Frame()->IsOpenInProgress();
      if (began && !opening) break;
      began = began || opening;
      if (opening && RobustnessStatusText(driver) == named && AfxGetApp()->WaitCursorCount() == 1) seen.named = true;
      driver.Advance(50);
    }
    seen.waited = began && driver.SyncState() == 0 && driver.DesignDocument() &&
                  driver.DesignDocument()->readyState() == u"complete" && TitleOf(driver) == CString(u"Quorvane - ") + name;
    return seen;
  };
  const Watch commandLine = watch(u"first.html", [&] { ASSERT_TRUE(scratch.Start(driver, {RobustnessPath16(first)})); });
  EXPECT_TRUE(commandLine.named);
  EXPECT_TRUE(commandLine.waited);
  EXPECT_EQ(RobustnessStatusText(driver), idle);
  EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
  const Watch reopened = watch(u"second.html", [&] { ASSERT_TRUE(driver.Frame()->ReopenDocument(CString(RobustnessPath16(second).c_str()))); });
  EXPECT_TRUE(reopened.named);
  EXPECT_TRUE(reopened.waited);
  EXPECT_EQ(RobustnessStatusText(driver), idle);
  EXPECT_EQ(AfxGetApp()->WaitCursorCount(), 0);
  driver.Close();
}

}  // namespace
