/*
 * Runs the shell calls against real files in a temporary folder that is made afresh for each
 * fixture test. What would reach the user's desktop is redirected: environment variables move the
 * known folders, one service override answers message boxes, and another replaces the program that
 * opens documents. Started programs run as separate processes, so their scripts leave what they
 * received in a file, which the test waits for and reads. The overrides are scoped objects and
 * undo themselves in reverse order, so the strings and backends they point to are declared before
 * them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/ShellFolder.h"
#include "platform/win/ShellHelp.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (null unsets it) and puts it back.
class ScopedEnv {
 public:
  // Keeps the name pointer, not a copy, so the name must outlive the object; the tests pass
  // literals.
  ScopedEnv(const char* name, const std::string* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // Nested objects for the same variable unwind correctly: each one restores what it found, be
  // that a value or no variable.
  ~ScopedEnv() {
    if (m_had) setenv(m_name, m_old.c_str(), 1);
    else unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::string m_old;
  // Tells a variable that was set but empty from one that was not set, as m_old is empty in both
  // cases.
  bool m_had = false;
};

// Answers message boxes with one button and remembers their text.
class AnsweringBackend : public IDisplayBackend {
 public:
  explicit AnsweringBackend(int answer) : m_answer(answer) {}
  SIZE GetScreenSize() override { return SIZE{1024, 768}; }
  void OnTopLevelShown(HWND, bool) override {}
  void OnTopLevelMoved(HWND, const RECT&) override {}
  void OnTopLevelDestroyed(HWND) override {}
  void OnSurfaceDamaged(HWND, const RECT&) override {}
  void OnCursorChanged(HCURSOR) override {}
  void OnCaretChanged(HWND, const RECT&, bool) override {}
  // Returns at once without showing anything, so a test never waits for a user.
  int RunModal(const ModalRequest& request) override {
    asked.push_back(Utf16ToUtf8(request.text));
    return m_answer;
  }
  // One entry per box, in the order shown; the size tells a test how often the user was asked.
  std::vector<std::string> asked;

 private:
  int m_answer;
};

// Gives each test its own root folder, so that names such as /file or /opened cannot clash between
// tests.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/qv-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::u16string W(const std::string& path) const { return Utf8ToUtf16(path); }
  // The temporary stream closes at the end of the statement, so the content is on disk when this
  // returns. The parent folder must exist already.
  void Touch(const std::string& path) const { std::ofstream(path) << "x"; }

  std::string m_root;
};

TEST_F(Shell, SpecialFoldersAreTheDesktopsFoldersAndAreMadeOnlyWhenAsked) {
  // Only config is created up front; home and data stay missing so that the calls below have to
  // create them.
  const std::string home = m_root + "/home", config = m_root + "/config", data = m_root + "/data";
  fs::create_directories(config);
  std::ofstream(config + "/user-dirs.dirs") << "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/文書\"\n";
  // XDG_DOCUMENTS_DIR is unset because a value from the session running the tests would win over
  // the user-dirs.dirs file written above.
  ScopedEnv h("HOME", &home), c("XDG_CONFIG_HOME", &config), d("XDG_DATA_HOME", &data),
      docs("XDG_DOCUMENTS_DIR", nullptr);
  WCHAR path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(fs::exists(home + "/文書"));
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(Utf16ToUtf8(path), home + "/文書");
  EXPECT_TRUE(fs::is_directory(home + "/文書"));
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
  EXPECT_EQ(Utf16ToUtf8(path), data);
  // Succeeds without the create flag because the config folder exists already.
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_OK);
  EXPECT_EQ(Utf16ToUtf8(path), config);
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0025 /* system folder */, nullptr, 0, path), E_INVALIDARG);

  // The environment's own variable wins; without either the default is below the home.
  const std::string mine = m_root + "/mine";
  {
    ScopedEnv own("XDG_DOCUMENTS_DIR", &mine);
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    EXPECT_EQ(Utf16ToUtf8(path), mine);
  }
  // The inner override has ended, so the variable is unset again; with the file gone too, only the
  // default is left.
  fs::remove(config + "/user-dirs.dirs");
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(Utf16ToUtf8(path), home + "/Documents");
}

TEST_F(Shell, CreatingFoldersMakesEveryMissingParentAndSaysWhatWasInTheWay) {
  Touch(m_root + "/file");
  // The order counts: the first row creates /a/b/c, and the second finds it there. A file at the
  // end of the path and a file in the middle of it give different errors.
  const struct {
    std::string path;
    int result;
  } cases[] = {
      {m_root + "/a/b/c", ERROR_SUCCESS},
      {m_root + "/a/b/c", ERROR_ALREADY_EXISTS},
      {m_root + "/file", ERROR_FILE_EXISTS},
      {m_root + "/file/below", ERROR_PATH_NOT_FOUND},
      {"relative/path", ERROR_BAD_PATHNAME},
  };
  for (const auto& c : cases) EXPECT_EQ(SHCreateDirectoryExW(nullptr, W(c.path).c_str(), nullptr), c.result) << c.path;
  EXPECT_TRUE(fs::is_directory(m_root + "/a/b/c"));
  std::u16string backslashed = W(m_root + "\\x\\y");
  EXPECT_EQ(SHCreateDirectory(nullptr, backslashed.c_str()), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(m_root + "/x/y"));
  // The long-path prefix names the same folder; it never becomes a folder of its own.
  EXPECT_EQ(SHCreateDirectory(nullptr, (u"\\\\?\\" + W(m_root + "/long/path")).c_str()), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(m_root + "/long/path"));
  EXPECT_EQ(SHCreateDirectory(nullptr, (u"\\\\?\\" + W(m_root + "/long/path")).c_str()), ERROR_ALREADY_EXISTS);
}

// Builds the list form that pFrom takes: each name ends in a null and one more null ends the list,
// so a and b become a\0b\0\0. The caller must keep the returned string alive while the operation
// points into it.
std::u16string NameList(const std::vector<std::string>& names) {
  std::u16string list;
  for (const std::string& name : names) list += Utf8ToUtf16(name) + u'\0';
  return list + u'\0';
}

TEST_F(Shell, DeletingRemovesFilesAndFoldersOrMovesThemToTheTrash) {
  fs::create_directories(m_root + "/folder/inner");
  Touch(m_root + "/folder/inner/f");
  Touch(m_root + "/one");
  // The missing name stands in the middle, so the folder after it shows that the work goes on past
  // a failure.
  std::u16string list = NameList({m_root + "/one", m_root + "/missing", m_root + "/folder"});
  SHFILEOPSTRUCTW op{nullptr, FO_DELETE, list.c_str(), nullptr, FOF_NOCONFIRMATION | FOF_SILENT, FALSE, nullptr, nullptr};
  EXPECT_EQ(SHFileOperationW(&op), ERROR_FILE_NOT_FOUND);  // the first failure, after doing the rest
  EXPECT_FALSE(fs::exists(m_root + "/one"));
  EXPECT_FALSE(fs::exists(m_root + "/folder"));

  const std::string data = m_root + "/data";
  // The trash lives below XDG_DATA_HOME, so this keeps the test out of the user's own trash.
  ScopedEnv d("XDG_DATA_HOME", &data);
  Touch(m_root + "/undo");
  list = NameList({m_root + "/undo"});
  // Assigning list may have replaced its storage, so the pointer has to be taken again.
  op.pFrom = list.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
  EXPECT_EQ(SHFileOperationW(&op), 0);
  EXPECT_FALSE(fs::exists(m_root + "/undo"));
  EXPECT_TRUE(fs::exists(data + "/Trash/files/undo"));
  std::ifstream info(data + "/Trash/info/undo.trashinfo");
  std::stringstream record;
  record << info.rdbuf();
  // The comparison stops at DeletionDate= because the time after it differs from run to run.
  EXPECT_NE(record.str().find("[Trash Info]\nPath=" + m_root + "/undo\nDeletionDate="), std::string::npos);
  // A second file of the same name does not overwrite the first in the trash.
  Touch(m_root + "/undo");
  EXPECT_EQ(SHFileOperationW(&op), 0);
  EXPECT_TRUE(fs::exists(data + "/Trash/files/undo.2"));

  op.wFunc = FO_COPY;
  EXPECT_EQ(SHFileOperationW(&op), ERROR_NOT_SUPPORTED);
}

TEST_F(Shell, DeletingAsksFirstAndANoKeepsEverything) {
  Touch(m_root + "/keep");
  std::u16string list = NameList({m_root + "/keep"});
  // Flags of 0 leave out FOF_NOCONFIRMATION, which is what makes the call ask.
  SHFILEOPSTRUCTW op{nullptr, FO_DELETE, list.c_str(), nullptr, 0, FALSE, nullptr, nullptr};
  AnsweringBackend no(IDNO);
  {
    ScopedServiceOverride<IDisplayBackend*> display(g_displayBackend, &no);
    EXPECT_EQ(SHFileOperationW(&op), ERROR_CANCELLED);
  }
  // A refusal is reported twice: by the return code and by this flag in the structure.
  EXPECT_TRUE(op.fAnyOperationsAborted);
  EXPECT_TRUE(fs::exists(m_root + "/keep"));
  ASSERT_EQ(no.asked.size(), 1u);
  EXPECT_NE(no.asked[0].find(m_root + "/keep"), std::string::npos);
}

// An opener that writes the one argument it gets into a file, for the tests to read.
std::string FakeOpener(const std::string& dir) {
  // The script writes the argument count and the first argument, as in 1|/path, to opened.tmp and
  // then renames it. The rename makes opened appear complete, so a waiting test cannot read half
  // of it.
  const std::string script = dir + "/opener";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << dir << "/opened.tmp\"\nmv \"" << dir
                        << "/opened.tmp\" \"" << dir << "/opened\"\n";
  chmod(script.c_str(), 0755);
  return script;
}

// Polls up to 200 times, 10 ms apart, so about two seconds at most. Returns an empty string if the
// file never appears.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(Shell, OpeningRunsTheOpenerWithTheTargetAsItsOnlyArgument) {
  const std::string opener = FakeOpener(m_root);
  ScopedServiceOverride<ShellOpenProgram> program(g_shellOpenProgram, opener.c_str());
  // Characters a shell would act on reach the opener as they are.
  const std::string target = m_root + "/a b;$(touch x)&.htm";
  Touch(target);
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", W(target).c_str(), nullptr, nullptr, 1));
  // By the Win32 convention a value above 32 means success; the values up to 32 are error codes.
  EXPECT_GT(result, 32);
  EXPECT_EQ(WaitForFile(m_root + "/opened"), "1|" + target);
  EXPECT_FALSE(fs::exists(m_root + "/x"));

  // Without this the wait below would find the earlier result and return it at once.
  fs::remove(m_root + "/opened");
  // The capital letter shows that the case of the verb does not matter.
  result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"Open", u"https://example.com/?q=1&r=2", nullptr, nullptr, 1));
  EXPECT_GT(result, 32);
  EXPECT_EQ(WaitForFile(m_root + "/opened"), "1|https://example.com/?q=1&r=2");

  // In turn: a file that does not exist, a verb other than open, and parameters for a file that is
  // a document rather than a program.
  const struct {
    const char16_t* verb;
    std::u16string file;
    const char16_t* parameters;
    INT_PTR result;
  } refused[] = {
      {u"open", W(m_root + "/missing.htm"), nullptr, SE_ERR_FNF},
      {u"print", W(target), nullptr, SE_ERR_NOASSOC},
      {u"open", W(target), u"-x", SE_ERR_NOASSOC},
  };
  for (const auto& r : refused)
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, r.verb, r.file.c_str(), r.parameters, nullptr, 1)),
              r.result)
        << Utf16ToUtf8(r.file);

  // A failure to start the opener has to come back to the caller as an error code, not get lost in
  // the child process.
  ScopedServiceOverride<ShellOpenProgram> none(g_shellOpenProgram, "/nonexistent/opener");
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", W(target).c_str(), nullptr, nullptr, 1)),
            SE_ERR_NOASSOC);
}

TEST_F(Shell, AProgramIsStartedItselfWithItsParametersAsArguments) {
  // The opener must not be asked: a program file runs on its own.
  const std::string opener = FakeOpener(m_root);
  ScopedServiceOverride<ShellOpenProgram> program(g_shellOpenProgram, opener.c_str());
  const std::string self = m_root + "/second program";
  // Prints each argument in its own brackets, so the places where the parameters were split can be
  // seen.
  std::ofstream(self) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" << m_root
                      << "/args.tmp\"\nmv \"" << m_root << "/args.tmp\" \"" << m_root << "/args\"\n";
  chmod(self.c_str(), 0755);
  // Parameters split at runs of spaces, and quotes hold words together and are dropped. No shell
  // reads them, so $(touch y) arrives as two plain arguments, and %20 stays as written. Null gives
  // no arguments and so an empty file.
  const struct {
    const char16_t* parameters;
    const char* arguments;
  } cases[] = {
      {u"file:///home/a%20b/ScrapBook.htm", "[file:///home/a%20b/ScrapBook.htm]"},
      {u"  -x   \"two words\" $(touch y)", "[-x][two words][$(touch][y)]"},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    fs::remove(m_root + "/args");
    EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", W(self).c_str(), c.parameters, nullptr, 1)), 32);
    EXPECT_EQ(WaitForFile(m_root + "/args"), c.arguments);
  }
  // This file would exist had the opener been called.
  EXPECT_FALSE(fs::exists(m_root + "/opened"));
  EXPECT_FALSE(fs::exists(m_root + "/y"));
  // A file that may not be executed is a document: parameters are refused for it.
  const std::string page = m_root + "/page.htm";
  Touch(page);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", W(page).c_str(), u"-x", nullptr, 1)),
            SE_ERR_NOASSOC);
}

TEST_F(Shell, HelpOpensTheShippedPagesOrSaysTheyAreMissing) {
  const std::string opener = FakeOpener(m_root);
  ScopedServiceOverride<ShellOpenProgram> program(g_shellOpenProgram, opener.c_str());
  AnsweringBackend ok(IDOK);
  ScopedServiceOverride<IDisplayBackend*> display(g_displayBackend, &ok);
  // An invented handle, not null, so that the returned owner can be told from the null of a
  // failure.
  HWND owner = reinterpret_cast<HWND>(0x1234);

  // The name of the .chm file without its extension gives the folder of pages: QV_Help.chm leads
  // to QV_Help/index.html beside it.
  std::u16string file = W(m_root + "\\QV_Help.chm");
  EXPECT_EQ(HtmlHelpW(owner, file.c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
  ASSERT_EQ(ok.asked.size(), 1u);
  EXPECT_NE(ok.asked[0].find("ヘルプファイルが見つかりません"), std::string::npos);

  fs::create_directories(m_root + "/QV_Help");
  Touch(m_root + "/QV_Help/index.html");
  EXPECT_EQ(HtmlHelpW(owner, file.c_str(), HH_DISPLAY_TOPIC, 0), owner);
  EXPECT_EQ(WaitForFile(m_root + "/opened"), "1|" + m_root + "/QV_Help/index.html");
  // Still one: the second call found the pages and showed no further box.
  EXPECT_EQ(ok.asked.size(), 1u);
}

TEST(Module, FileNameIsTheRunningProgramAndIsCutToFit) {
  WCHAR name[4096];
  const DWORD length = GetModuleFileNameW(nullptr, name, 4096);
  ASSERT_GT(length, 0u);
  // /proc/self/exe is a link to the running program, and canonical resolves it to the real path.
  EXPECT_EQ(fs::path(Utf16ToUtf8(name)), fs::canonical("/proc/self/exe"));
  WCHAR little[5];
  // When the name is cut, the return value is the buffer size, 5, not the 4 characters that fit
  // before the terminator. A caller detects a cut name by comparing the two sizes.
  EXPECT_EQ(GetModuleFileNameW(nullptr, little, 5), 5u);
  EXPECT_EQ(std::u16string(little), std::u16string(name).substr(0, 4));
}

}  // namespace
