// Backups: their names, the first free number, pruning by count and by size (backups only,
// least recently used first), overwrite backups, working copies, temporary names and the
// timed backup on the manual clock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/app/AppTestSupport.h"
#include "tests/app/SettingsTestHome.h"
#include "foundation/BackupFiles.h"
#include "foundation/FindData.h"
#include "foundation/HtmlFile.h"
#include "foundation/Settings.h"
#include "platform/base/Utf.h"
#include "text/StrArray.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed afterwards.
class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/qv-backup-XXXXXX";
    m_path = mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(m_path); }
  const std::string& Path() const { return m_path; }
  CString Text() const { return CString(m_path.c_str()); }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  // A file with its access and modification times `age` seconds after an epoch of our own.
  void Write(const std::string& name, const std::string& bytes, int age = 0) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    Age(name, age, age);
  }
  void Age(const std::string& name, int accessed, int modified) const {
    const struct timespec times[2] = {{1700000000 + accessed, 0}, {1700000000 + modified, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, File(name).c_str(), times, 0), 0);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path)) names.insert(entry.path().filename().string());
    return names;
  }

 private:
  std::string m_path;
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BackupNames, TitleAndExtensionComeFromTheFileNameAlone) {
  const struct {
    const char16_t* path;
    int number;
    const char16_t* name;
  } cases[] = {
      {u"/home/u/index.htm", 1, u"index(back1).htm"},
      {u"/home/u/index.htm", 12, u"index(back12).htm"},
      {u"/home/u/a.b.html", 1, u"a.b(back1).html"},
      {u"C:\\site\\page.html", 2, u"page(back2).html"},
      // A file name without a dot has an empty title and extension...
      {u"/home/u/README", 1, u"(back1)."},
      // ...even inside a dotted folder, whose dot once gave a name with a separator in it.
      {u"/home/my.site/README", 3, u"(back3)."},
      {u"/home/my.site/notes.txt", 1, u"notes(back1).txt"},
  };
  for (const auto& c : cases) {
    const CString name = BackupFileName(c.path, c.number);
    EXPECT_EQ(name, CString(c.name)) << CString(c.path).ToUtf8();
    int number = 0;
    EXPECT_TRUE(IsBackupFileName(name, &number)) << name.ToUtf8();
    EXPECT_EQ(number, c.number);
  }
  for (const char16_t* other : {u"index.htm", u"index(back).htm", u"index(backx).htm", u"notes(back1)x.htm",
                                u"back1).htm", u"", u"(back1"})
    EXPECT_FALSE(IsBackupFileName(other)) << CString(other).ToUtf8();
}

TEST(BackupNames, TheFirstFreeNumberIsTakenAndAGapIsFilledFirst) {
  Folder folder;
  EXPECT_EQ(FirstFreeBackupPath(folder.Text(), u"/x/page.htm"), folder.Text() + u"/page(back1).htm");
  folder.Write("page(back1).htm", "1");
  folder.Write("page(back3).htm", "3");
  EXPECT_EQ(FirstFreeBackupPath(folder.Text(), u"/x/page.htm"), folder.Text() + u"/page(back2).htm");
  // A folder of that name counts as taken too.
  fs::create_directory(folder.File("page(back2).htm"));
  EXPECT_EQ(FirstFreeBackupPath(folder.Text(), u"/x/page.htm"), folder.Text() + u"/page(back4).htm");
  // Another page's numbers are its own.
  EXPECT_EQ(FirstFreeBackupPath(folder.Text(), u"/x/other.htm"), folder.Text() + u"/other(back1).htm");
}

TEST(BackupPruning, ByCountTheLeastRecentlyUsedBackupsGoAndNothingElse) {
  Folder folder;
  folder.Write("page(back1).htm", "a", 10);
  folder.Write("page(back2).htm", "b", 20);
  folder.Write("page(back3).htm", "c", 30);
  folder.Write("notes.txt", "mine", 0);  // the user's own file, older than every backup
  fs::create_directory(folder.File("sub"));
  std::ofstream(folder.File("sub/x(back1).htm")) << "x";
  // Read since it was written: back1 was used after back2.
  folder.Age("page(back1).htm", 25, 10);

  PruneFolderByCount(2, folder.Text());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"page(back1).htm", "page(back3).htm", "notes.txt", "sub"}));
  // The next backup takes the number that was freed.
  EXPECT_EQ(FirstFreeBackupPath(folder.Text(), u"/x/page.htm"), folder.Text() + u"/page(back2).htm");

  // A capacity of 0 (or less) empties the folder of backups only.
  PruneFolderByCount(0, folder.Text());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"notes.txt", "sub"}));
  EXPECT_TRUE(fs::exists(folder.File("sub/x(back1).htm")));
  PruneFolderByCount(-1, folder.Text());
  EXPECT_TRUE(fs::exists(folder.File("notes.txt")));
  // A missing folder is no error.
  PruneFolderByCount(0, (folder.Text() + u"/none"));
}

TEST(BackupPruning, EqualTimesGoByTheBackupsNumber) {
  Folder folder;
  for (const char* name : {"p(back3).htm", "p(back1).htm", "p(back10).htm", "p(back2).htm"})
    folder.Write(name, "x", 5);
  CFindDataArray backups;
  ListBackupsOldestFirst(backups, folder.Text());
  ASSERT_EQ(backups.GetSize(), 4);
  const char16_t* order[] = {u"p(back1).htm", u"p(back2).htm", u"p(back3).htm", u"p(back10).htm"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(backups[i].GetFileName(), CString(order[i]));
  PruneFolderByCount(1, folder.Text());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"p(back10).htm"}));
}

TEST(BackupPruning, BySizeTheOldestGoUntilTheRestFitsTheMegabytes) {
  Folder folder;
  const std::string mega(1024 * 1024, 'x');
  folder.Write("a(back1).htm", mega, 1);
  folder.Write("a(back2).htm", mega, 2);
  folder.Write("a(back3).htm", mega + "y", 3);  // just over one megabyte
  folder.Write("user.bin", mega + mega, 0);      // not a backup: neither counted nor deleted

  PruneFolderBySize(-1, folder.Text());
  EXPECT_EQ(folder.Names().size(), 4u);
  PruneFolderBySize(4, folder.Text());
  EXPECT_EQ(folder.Names().size(), 4u);
  PruneFolderBySize(3, folder.Text());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"a(back2).htm", "a(back3).htm", "user.bin"}));
  PruneFolderBySize(2, folder.Text());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"a(back3).htm", "user.bin"}));
  PruneFolderBySize(1, folder.Text());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"user.bin"}));
  PruneFolderBySize(0, folder.Text());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"user.bin"}));
}

class OverwriteBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(m_backups.File("over"));
    SetOverwriteBackupFolder(m_backups.Text() + u"/over");
    InstallOverwriteBackup();
    CHtmlFile::SetOverwriteBackup(TRUE);
  }
  void TearDown() override {
    CHtmlFile::SetOverwriteBackupHook(nullptr);
    CHtmlFile::SetOverwriteBackup(TRUE);
    SetOverwriteBackupFolder(u"");
  }
  std::set<std::string> Backups() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_backups.File("over")))
      names.insert(entry.path().filename().string());
    return names;
  }
  Folder m_pages, m_backups;
};

TEST_F(OverwriteBackupTest, ACreateModeOpenCopiesTheOldContentAwayFirst) {
  m_pages.Write("page.htm", "old text");
  {
    CHtmlFile file;
    ASSERT_TRUE(file.OpenForWrite(CString(m_pages.File("page.htm").c_str())));
  }
  EXPECT_EQ(Backups(), (std::set<std::string>{"page(back1).htm"}));
  EXPECT_EQ(ReadBytes(m_backups.File("over/page(back1).htm")), "old text");
  // The whole-file writers go through the same hook: the next number.
  m_pages.Write("page.htm", "second");
  ASSERT_TRUE(CHtmlFile().WriteRawUnicodeFile(CString(m_pages.File("page.htm").c_str()), u"3"));
  EXPECT_EQ(ReadBytes(m_backups.File("over/page(back2).htm")), "second");
  EXPECT_EQ(ReadBytes(m_pages.File("page.htm")), std::string("3\0", 2));
}

TEST_F(OverwriteBackupTest, NothingIsCopiedForNewEmptyOrWorkingFilesOrWithTheSwitchOff) {
  m_pages.Write("empty.htm", "");
  m_pages.Write("(~-~)quorvane-back~d.htm", "working copy");
  m_pages.Write("kept.htm", "text");
  for (const char* name : {"new.htm", "empty.htm", "(~-~)quorvane-back~d.htm"}) {
    CHtmlFile file;
    EXPECT_TRUE(file.OpenForWrite(CString(m_pages.File(name).c_str()))) << name;
  }
  CHtmlFile::SetOverwriteBackup(FALSE);
  {
    CHtmlFile file;
    EXPECT_TRUE(file.OpenForWrite(CString(m_pages.File("kept.htm").c_str())));
  }
  EXPECT_TRUE(Backups().empty());
  // Without a folder to copy into, the overwrite still goes ahead.
  CHtmlFile::SetOverwriteBackup(TRUE);
  SetOverwriteBackupFolder(m_backups.Text() + u"/gone");
  m_pages.Write("kept.htm", "text");
  CHtmlFile file;
  EXPECT_TRUE(file.OpenForWrite(CString(m_pages.File("kept.htm").c_str())));
}

TEST(WorkingCopies, AreListedOnceTrimmedAndDeletedWhateverFails) {
  Folder folder;
  folder.Write("one.htm", "1");
  folder.Write("two.htm", "2");
  CStrArray list;
  AddWorkingCopy(list, CString(u"  ") + folder.Text() + u"/one.htm\t");
  AddWorkingCopy(list, folder.Text() + u"/one.htm");
  AddWorkingCopy(list, folder.Text() + u"/missing.htm");
  AddWorkingCopy(list, folder.Text() + u"/two.htm");
  AddWorkingCopy(list, u"   ");
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0], folder.Text() + u"/one.htm");
  DeleteWorkingCopies(list);
  EXPECT_TRUE(folder.Names().empty());
}

TEST(TemporaryNames, NumberOnAndSkipNamesThatAreTaken) {
  Folder folder;
  SetTempFolder(folder.Text());
  CString first, second;
  NextTempFileName(first);
  NextTempFileName(second);
  int a = -1, b = -1;
  ASSERT_EQ(std::sscanf(first.ToUtf8().c_str(), "duvra_back%d.tmp", &a), 1);
  ASSERT_EQ(std::sscanf(second.ToUtf8().c_str(), "duvra_back%d.tmp", &b), 1);
  EXPECT_EQ(b, a + 1);
  folder.Write("duvra_back" + std::to_string(b + 1) + ".tmp", "");
  folder.Write("duvra_back" + std::to_string(b + 2) + ".tmp", "");
  EXPECT_TRUE(TempFileExists(CString(("duvra_back" + std::to_string(b + 1) + ".tmp").c_str())));
  CString path;
  NextTempFilePath(path);
  EXPECT_EQ(path, folder.Text() + CString(("/duvra_back" + std::to_string(b + 3) + ".tmp").c_str()));
  SetTempFolder(u"");
}

// The timed backup's owner: the test's window and a page text.
class FakeOwner : public ITimedBackupOwner {
 public:
  HWND GetBackupTimerWindow() const override { return window; }
  CString GetBackupDocumentPath() const override { return path; }
  BOOL WriteBackupTextTo(LPCWSTR to) override {
    std::ofstream(Utf16ToUtf8(to)) << text;
    return TRUE;
  }
  HWND window = nullptr;
  CString path;
  std::string text = "<p>page</p>";
};

class TimedBackupTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    GetSettings().InitDefaults();
    SetNumber(u"TimedBackupMinute", 1);
    PrepareBackupFolder();
    m_owner.window = main.GetSafeHwnd();
    m_owner.path = u"/pages/page.htm";
    m_backup.SetOwner(&m_owner);
    main.onMessage = [this](UINT message, WPARAM wParam, LPARAM) {
      if (message == WM_TIMER) m_backup.OnTimedBackupTimer(wParam);
    };
  }
  void TearDown() override {
    main.onMessage = nullptr;
    AppTest::TearDown();
    GetSettings().InitDefaults();
  }
  static void SetNumber(LPCWSTR name, int value) {
    for (auto& number : GetSettings().numbers)
      if (number.valueName == name) number.value = value;
  }
  std::set<std::string> Backups() const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(TimedBackupFolderFromSettings().ToUtf8(), error))
      names.insert(entry.path().filename().string());
    return names;
  }

  SettingsTestHome m_home;
  FakeOwner m_owner;
  CTimedBackup m_backup;
};

TEST_F(TimedBackupTest, EachPeriodOnTheClockAddsOneBackupAndTheFolderKeepsItsCapacity) {
  SetNumber(u"TimedBackupCapacity", 2);
  m_backup.StartTimedBackup();
  Advance(59000, 1000);
  EXPECT_TRUE(Backups().empty());
  Advance(1000, 1000);
  EXPECT_EQ(Backups(), (std::set<std::string>{"page(back1).htm"}));
  Advance(60000, 1000);
  EXPECT_EQ(Backups(), (std::set<std::string>{"page(back1).htm", "page(back2).htm"}));
  // The third backup does not wait for the close to push the oldest out.
  const std::string folder = TimedBackupFolderFromSettings().ToUtf8();
  for (int n = 1; n <= 2; ++n) {
    const struct timespec times[2] = {{1700000000 + n, 0}, {1700000000 + n, 0}};
    utimensat(AT_FDCWD, (folder + "/page(back" + std::to_string(n) + ").htm").c_str(), times, 0);
  }
  Advance(60000, 1000);
  EXPECT_EQ(Backups(), (std::set<std::string>{"page(back2).htm", "page(back3).htm"}));
  EXPECT_EQ(ReadBytes(TimedBackupFolderFromSettings().ToUtf8() + "/page(back3).htm"), "<p>page</p>");
  // Stopped: no more ticks, and the folder keeps the two most recent.
  for (int n = 1; n <= 3; ++n) {
    const struct timespec times[2] = {{1700000000 + n, 0}, {1700000000 + n, 0}};
    utimensat(AT_FDCWD, (folder + "/page(back" + std::to_string(n) + ").htm").c_str(), times, 0);
  }
  m_backup.StopTimedBackup();
  EXPECT_EQ(Backups(), (std::set<std::string>{"page(back2).htm", "page(back3).htm"}));
  Advance(2 * 60000, 1000);
  EXPECT_EQ(Backups().size(), 2u);
}

// A backup keeps the page's text: its folders are the user's alone (also when an earlier run
// made them readable), and each backup is no more readable than the page it keeps, whatever
// the umask; an overwrite backup is so from the moment it is made.
TEST_F(TimedBackupTest, BackupsAreAsPrivateAsTheirPages) {
  const std::string timed = TimedBackupFolderFromSettings().ToUtf8();
  const std::string overwrite = OverwriteBackupFolderFromSettings().ToUtf8();
  for (const std::string& folder : {timed, overwrite}) fs::permissions(folder, fs::perms(0755));
  const mode_t previous = ::umask(022);
  PrepareBackupFolder();
  const std::string page = m_home.Root() + "/page.htm";
  std::ofstream(page) << "<p>private</p>";
  fs::permissions(page, fs::perms(0600));
  m_owner.path = CString(page.c_str());
  m_backup.StartTimedBackup();
  CString written;
  const BOOL wrote = m_backup.WriteTimedBackup(&written);
  m_backup.StopTimedBackup();
  MakeOverwriteBackup(CString(page.c_str()));
  ::umask(previous);
  ASSERT_TRUE(wrote);
  for (const std::string& folder : {timed, overwrite}) EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700)) << folder;
  EXPECT_EQ(fs::status(written.ToUtf8()).permissions(), fs::perms(0600));
  ASSERT_TRUE(fs::exists(overwrite + "/page(back1).htm"));
  EXPECT_EQ(fs::status(overwrite + "/page(back1).htm").permissions(), fs::perms(0600));
}

// The backup just written is never the one pruned, even when the folder's times cannot tell
// it from the others or the capacity is 0.
TEST(BackupPruning, TheBackupJustWrittenIsKept) {
  Folder folder;
  for (const char* name : {"p(back1).htm", "p(back2).htm", "p(back3).htm"}) folder.Write(name, "x", 5);
  PruneFolderByCount(2, folder.Text(), folder.Text() + u"/p(back1).htm");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"p(back1).htm", "p(back3).htm"}));
  PruneFolderByCount(0, folder.Text(), folder.Text() + u"/p(back3).htm");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"p(back3).htm"}));
  const std::string mega(1024 * 1024, 'x');
  folder.Write("q(back1).htm", mega, 1);
  folder.Write("q(back2).htm", mega + mega, 9);
  PruneFolderBySize(1, folder.Text(), folder.Text() + u"/q(back2).htm");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"q(back2).htm"}));
}

TEST_F(TimedBackupTest, NoDocumentPathNoBackupAndNoTimerStillPrunesAtClose) {
  m_owner.path.Empty();
  m_backup.StartTimedBackup();
  Advance(2 * 60000, 1000);
  EXPECT_TRUE(Backups().empty());
  CString written = u"x";
  EXPECT_FALSE(m_backup.WriteTimedBackup(&written));
  EXPECT_TRUE(written.IsEmpty());
  m_backup.StopTimedBackup();

  // A capacity of 0 starts no timer, yet the close still prunes to it.
  m_owner.path = u"/pages/page.htm";
  ASSERT_TRUE(m_backup.WriteTimedBackup(&written));
  EXPECT_EQ(written, TimedBackupFolderFromSettings() + u"/page(back1).htm");
  SetNumber(u"TimedBackupCapacity", 0);
  CTimedBackup second;
  second.SetOwner(&m_owner);
  second.StartTimedBackup();
  Advance(2 * 60000, 1000);
  EXPECT_EQ(Backups().size(), 1u);
  second.StopTimedBackup();
  EXPECT_TRUE(Backups().empty());
}

}  // namespace
