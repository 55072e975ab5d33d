// The file object's byte-level operations: loading through the memory stream, the
// overwrite-backup hook, copies, raw UTF-16 files, the Shift_JIS sibling name, and the
// whole-file writer that never leaves a target half written.
#include "foundation/HtmlFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/app/AppTestUtil.h"
#include "tests/app/PermissionsBind.h"

namespace {

class HtmlFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CHtmlFile::SetOverwriteBackupHook(nullptr);
    CHtmlFile::SetOverwriteBackup(TRUE);
  }
  TempFolder m_dir;
};

TEST_F(HtmlFileTest, LoadFileReadsTheWholeFileThroughTheStream) {
  // Longer than two chunks, with zero bytes inside.
  std::string bytes;
  for (int i = 0; i < 25001; ++i) bytes += static_cast<char>(i % 251);
  WriteBytes(m_dir.File("big.bin"), bytes);
  WriteBytes(m_dir.File("empty.bin"), "");

  CHtmlFile file;
  EXPECT_EQ(file.LoadFile(m_dir.Path("big.bin")), 25001u);
  CByteArray out;
  ASSERT_TRUE(file.GetBytes(out));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize()), bytes);
  EXPECT_EQ(file.GetStreamSize(), 25001u);

  // An empty file and a missing one both give 0.
  EXPECT_EQ(CHtmlFile().LoadFile(m_dir.Path("empty.bin")), 0u);
  EXPECT_EQ(CHtmlFile().LoadFile(m_dir.Path("missing.bin")), 0u);
  // A folder is not a file.
  EXPECT_EQ(CHtmlFile().LoadFile(CString::FromUtf8(m_dir.path())), 0u);
}

TEST_F(HtmlFileTest, StreamWritesAndSavesBack) {
  CHtmlFile file;
  ASSERT_TRUE(file.NewMemoryStream());
  ASSERT_TRUE(file.WriteToStream("abc", 3));
  file.SeekStreamEnd();
  ASSERT_TRUE(file.WriteToStream("def", 3));
  char buffer[8] = {};
  ULONG read = 0;
  EXPECT_TRUE(file.ReadStreamFromStart(buffer, 6, &read));
  EXPECT_EQ(std::string(buffer, read), "abcdef");
  // Asking for more than the stream holds reads what there is and says it fell short.
  EXPECT_FALSE(file.ReadStreamFromStart(buffer, 8, &read));
  EXPECT_EQ(read, 6u);
  ASSERT_TRUE(file.SaveStreamToPath(m_dir.Path("out.bin")));
  EXPECT_EQ(ReadBytes(m_dir.File("out.bin")), "abcdef");
}

// Every create-mode open asks for a backup of an existing file, before the file is touched;
// the writers that bypass the hook never do.
TEST_F(HtmlFileTest, CreateModeOpensBackUpAnExistingFileFirst) {
  std::vector<std::string> backedUp;
  CHtmlFile::SetOverwriteBackupHook([&](const CString& path) {
    // The file still holds its old content when the hook runs.
    backedUp.push_back(path.ToUtf8() + "=" + ReadBytes(path.ToUtf8()));
  });
  const std::string page = m_dir.File("page.htm");
  struct Case {
    const char* what;
    bool switchOn;
    bool existing;
    std::function<void(CHtmlFile&)> write;
    bool expectBackup;
  };
  const CString path = CString::FromUtf8(page);
  const std::vector<Case> cases = {
      {"OpenForWrite", true, true, [&](CHtmlFile& f) { f.OpenForWrite(path); }, true},
      {"OpenTextForWrite", true, true, [&](CHtmlFile& f) { f.OpenTextForWrite(path); }, true},
      {"WriteRawUnicodeFile", true, true, [&](CHtmlFile& f) { f.WriteRawUnicodeFile(path, u"x"); }, true},
      {"switch off", false, true, [&](CHtmlFile& f) { f.OpenForWrite(path); }, false},
      {"no such file", true, false, [&](CHtmlFile& f) { f.OpenForWrite(path); }, false},
      {"OpenForWriteNoBackup", true, true, [&](CHtmlFile& f) { f.OpenForWriteNoBackup(path); }, false},
      {"OpenTextForWriteNoBackup", true, true, [&](CHtmlFile& f) { f.OpenTextForWriteNoBackup(path); }, false},
      {"read", true, true, [&](CHtmlFile& f) { f.OpenForReadAtStart(path); }, false},
      {"append", true, true, [&](CHtmlFile& f) { ULONGLONG n = 0; f.OpenForAppend(path, n); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backedUp.clear();
    std::filesystem::remove(page);
    if (c.existing) WriteBytes(page, "old");
    CHtmlFile::SetOverwriteBackup(c.switchOn ? TRUE : FALSE);
    CHtmlFile file;
    c.write(file);
    if (c.expectBackup) {
      ASSERT_EQ(backedUp.size(), 1u);
      EXPECT_EQ(backedUp[0], page + "=old");
    } else {
      EXPECT_TRUE(backedUp.empty());
    }
  }
}

TEST_F(HtmlFileTest, AppendReportsTheLengthAndKeepsTheContent) {
  WriteBytes(m_dir.File("log.txt"), "12345");
  CHtmlFile file;
  ULONGLONG length = 0;
  ASSERT_TRUE(file.OpenForAppend(m_dir.Path("log.txt"), length));
  EXPECT_EQ(length, 5u);
  file.Write("67", 2);
  file.Close();
  EXPECT_EQ(ReadBytes(m_dir.File("log.txt")), "1234567");
}

TEST_F(HtmlFileTest, CopiesNeverCopyAnEmptyFile) {
  WriteBytes(m_dir.File("empty"), "");
  WriteBytes(m_dir.File("full"), "内容");
  CHtmlFile file;
  EXPECT_FALSE(file.CopyFileContents(m_dir.Path("empty"), m_dir.Path("copy1")));
  EXPECT_FALSE(Exists(m_dir.File("copy1")));
  EXPECT_FALSE(file.CopyFileContents(m_dir.Path("missing"), m_dir.Path("copy2")));
  EXPECT_FALSE(Exists(m_dir.File("copy2")));
  EXPECT_TRUE(file.CopyFileContents(m_dir.Path("full"), m_dir.Path("copy3")));
  EXPECT_EQ(ReadBytes(m_dir.File("copy3")), "内容");
  EXPECT_TRUE(file.CopyFileContentsWriteThrough(m_dir.Path("full"), m_dir.Path("copy4")));
  EXPECT_EQ(ReadBytes(m_dir.File("copy4")), "内容");
}

TEST_F(HtmlFileTest, RawUnicodeFilesRoundTripUpToTheFirstZero) {
  CHtmlFile file;
  const CString text(std::u16string(u"日本語 text") + char16_t(0) + u"後ろ");
  ASSERT_TRUE(file.WriteRawUnicodeFile(m_dir.Path("undo.txt"), text));
  const std::string bytes = ReadBytes(m_dir.File("undo.txt"));
  // Little-endian units, no byte-order mark, no terminating zero.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(text.GetLength()) * 2);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xE5);  // 日 = U+65E5
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x65);
  EXPECT_EQ(CHtmlFile().ReadRawUnicodeFile(m_dir.Path("undo.txt")), CString(u"日本語 text"));
  EXPECT_TRUE(CHtmlFile().ReadRawUnicodeFile(m_dir.Path("missing.txt")).IsEmpty());
}

TEST_F(HtmlFileTest, ShiftJisNameGoesBeforeTheFileNamesExtension) {
  const struct {
    const char16_t* path;
    const char16_t* expected;
  } cases[] = {
      {u"/home/u/page.html", u"/home/u/page_shift_jis.html"},
      {u"/home/u/page.tar.gz", u"/home/u/page.tar_shift_jis.gz"},
      // A dot in a folder name is not the file's extension.
      {u"/home/u/site.d/page", u"/home/u/site.d/page_shift_jis"},
      {u"C:\\web.v2\\index", u"C:\\web.v2\\index_shift_jis"},
      {u"page", u"page_shift_jis"},
      {u"", u"_shift_jis"},
  };
  for (const auto& c : cases) {
    CString path(c.path);
    CHtmlFile::MakeShiftJisName(path);
    EXPECT_EQ(path, CString(c.expected)) << CString(c.path).ToUtf8();
  }
  CString sibling = m_dir.Path("a.htm");
  EXPECT_TRUE(CHtmlFile().OpenShiftJisSibling(sibling));
  EXPECT_EQ(sibling, m_dir.Path("a_shift_jis.htm"));
  EXPECT_TRUE(Exists(m_dir.File("a_shift_jis.htm")));
}

// A write that fails part-way (here: the file-size limit, as a full disk would) leaves the
// previous content in place and no temporary file behind.
TEST_F(HtmlFileTest, AFailedWholeFileWriteKeepsTheOldFile) {
  const std::string page = m_dir.File("page.htm");
  WriteBytes(page, "old content");
  std::string large(64 * 1024, 'x');

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  CHtmlFile file;
  const BOOL written = file.WriteRawUnicodeFile(CString::FromUtf8(page), CString::FromUtf8(large));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(page), "old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1);
}

// A folder that takes no new file cannot hold the temporary file of a replacement: a file the
// user may write there is written in place, after its overwrite backup; one the user may not
// write is refused with the system's reason and keeps its content.
TEST_F(HtmlFileTest, AWriteIntoAReadOnlyFolderRewritesAWritableFileInPlace) {
  PermissionsBind permissions;
  if (!permissions.Binds()) GTEST_SKIP() << "file permissions cannot be made to bind this test";
  const std::string page = m_dir.File("page.htm");
  const std::string locked = m_dir.File("locked.htm");
  WriteBytes(page, "old content, longer than the new one");
  WriteBytes(locked, "old content");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  std::vector<CString> backedUp;
  CHtmlFile::SetOverwriteBackupHook([&](const CString& path) { backedUp.push_back(path); });
  std::filesystem::permissions(m_dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

  EXPECT_TRUE(CHtmlFile().WriteRawUnicodeFile(CString::FromUtf8(page), u"new"));
  EXPECT_EQ(ReadBytes(page), std::string("n\0e\0w\0", 6));
  ASSERT_EQ(backedUp.size(), 1u);
  EXPECT_EQ(backedUp[0], CString::FromUtf8(page));

  EXPECT_FALSE(CHtmlFile().WriteRawUnicodeFile(CString::FromUtf8(locked), u"new"));
  EXPECT_EQ(CHtmlFile::GetLastFileError(), EACCES);
  EXPECT_EQ(ReadBytes(locked), "old content");

  // An in-place write that cannot be finished (the size limit, as a full disk) puts the old
  // bytes back.
  WriteBytes(page, "old content");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const BOOL written = CHtmlFile().WriteRawUnicodeFile(CString::FromUtf8(page), CString(u'x', 8192));
  const int error = CHtmlFile::GetLastFileError();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(ReadBytes(page), "old content");
  // Nothing was left in the folder beside the two pages.
  std::filesystem::permissions(m_dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 2);
}

// Each failure keeps the system's reason for the message the user reads.
TEST_F(HtmlFileTest, AFailedWriteKeepsTheSystemsReason) {
  std::filesystem::create_directories(m_dir.File("folder"));
  EXPECT_FALSE(CHtmlFile().WriteRawUnicodeFile(m_dir.Path("folder"), u"x"));
  EXPECT_EQ(CHtmlFile::GetLastFileError(), EISDIR);
  EXPECT_FALSE(CHtmlFile().WriteRawUnicodeFile(m_dir.Path("no such folder/x.htm"), u"x"));
  EXPECT_EQ(CHtmlFile::GetLastFileError(), ENOENT);
  EXPECT_TRUE(CHtmlFile().WriteRawUnicodeFile(m_dir.Path("x.htm"), u"x"));
  EXPECT_EQ(CHtmlFile::GetLastFileError(), 0);
}

// Before a whole-file write makes its temporary file, its owner hears in which folder.
TEST_F(HtmlFileTest, TheTemporaryFolderIsToldBeforeTheTemporaryFileIsMade) {
  std::vector<std::string> folders;
  CHtmlFile::SetTemporaryFolderHook([&](const std::string& folder) {
    folders.push_back(folder);
    // The file is not there yet.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 0);
  });
  EXPECT_TRUE(CHtmlFile().WriteRawUnicodeFile(m_dir.Path("x.htm"), u"x"));
  CHtmlFile::SetTemporaryFolderHook(nullptr);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0], m_dir.path() + "/");
}

TEST_F(HtmlFileTest, ReplacingKeepsPermissionsAndWritesThroughLinks) {
  const std::string real = m_dir.File("real.htm");
  WriteBytes(real, "old");
  std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  std::filesystem::create_symlink(real, m_dir.File("link.htm"));
  ASSERT_TRUE(CHtmlFile().WriteRawUnicodeFile(m_dir.Path("link.htm"), u"AB"));
  EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("link.htm")));
  EXPECT_EQ(ReadBytes(real), std::string("A\0B\0", 4));
  EXPECT_EQ(std::filesystem::status(real).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

// A page only its owner reads is never, not even for a moment, written into a file others may
// read: the temporary file is made with the page's permissions (no later change of them is
// seen in the folder), under a random name, so names made beforehand cannot stop a save.
TEST_F(HtmlFileTest, TemporaryFilesArePrivateFromTheStartUnderNamesNobodyCanTake) {
  const std::string page = m_dir.File("private.htm");
  WriteBytes(page, "old");
  std::filesystem::permissions(page, std::filesystem::perms(0600));
  const std::string prefix = ".qv-save-" + std::to_string(::getpid()) + "-";
  std::set<std::string> planted;
  for (int n = 0; n < 1000; ++n) planted.insert(prefix + std::to_string(n) + ".tmp");
  for (const std::string& name : planted) WriteBytes(m_dir.File(name), "planted");
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, m_dir.path().c_str(), IN_CREATE | IN_ATTRIB), 0);
  const mode_t previous = ::umask(022);
  const BOOL written = CHtmlFile().WriteRawUnicodeFile(m_dir.Path("private.htm"), u"AB");
  ::umask(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadBytes(page), std::string("A\0B\0", 4));
  EXPECT_EQ(std::filesystem::status(page).permissions(), std::filesystem::perms(0600));
  std::set<std::string> created, changed;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->len == 0) continue;
      (event->mask & IN_CREATE ? created : changed).insert(event->name);
    }
  ::close(watch);
  ASSERT_EQ(created.size(), 1u);
  const std::string temporary = *created.begin();
  EXPECT_EQ(temporary.rfind(prefix, 0), 0u) << temporary;
  EXPECT_EQ(planted.count(temporary), 0u) << temporary;
  EXPECT_EQ(changed.count(temporary), 0u) << "the temporary file's permissions changed after it was made";
  for (const std::string& name : planted) EXPECT_EQ(ReadBytes(m_dir.File(name)), "planted");
}

}  // namespace
