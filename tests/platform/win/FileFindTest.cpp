/*
 * Checks the Windows-style calls for file search, deletion, item lists and file times against real
 * files on a POSIX system. The fixture builds a small folder under /tmp before a test and removes
 * it afterwards, so one test may delete or restamp files without changing what the next one sees.
 * Searches by pattern go through a helper that takes a find handle from opening to closing and
 * returns a set, so the order of the results is not checked. The FileTime tests need no files:
 * they compare 64-bit tick counts put together from the two 32-bit halves of a FILETIME.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/base/Utf.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Error.h"
#include "platform/win/FileFind.h"

namespace fs = std::filesystem;

namespace {

class FileFind : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen suffix over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qv-find-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    Write("a.HTM", "12345");
    Write("b.htm", "");
    Write("c.css", "x");
    Write("日本.htm", "ab");
    Write("noext", "");
    // A folder with a file's extension shows that a pattern such as *.htm matches folders too.
    fs::create_directory(m_dir + "/sub.htm");
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the next call looks at it.
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(m_dir + "/" + name) << bytes; }

  // Every name the pattern finds, by its attributes.
  std::set<std::string> Find(const std::u16string& pattern, DWORD* error = nullptr) {
    std::set<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
      // Written only when the search could not start; after a successful search the caller's
      // variable keeps its old value.
      if (error) *error = GetLastError();
      return names;
    }
    // FindFirstFileW has already filled in the first match, so the body runs once before
    // FindNextFileW is asked for more.
    do {
      std::string name = Utf16ToUtf8(data.cFileName);
      // The slash marks a folder, which lets a plain set of names check the attribute as well.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) name += "/";
      names.insert(name);
    } while (FindNextFileW(find, &data));
    // Read before FindClose, because a later call may replace the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    // The handle is used up by the first close, so a second one has to fail.
    EXPECT_FALSE(FindClose(find));
    return names;
  }

  std::u16string Dir() const { return Utf8ToUtf16(m_dir); }
  std::string m_dir;
};

TEST_F(FileFind, PatternsMatchTheLastPartWithoutRegardToCase) {
  std::u16string backslashed = Dir();
  std::replace(backslashed.begin(), backslashed.end(), u'/', u'\\');
  const struct {
    std::u16string pattern;
    std::set<std::string> names;
  } cases[] = {
      {Dir() + u"/*.htm", {"a.HTM", "b.htm", "日本.htm", "sub.htm/"}},
      {u"\\\\?\\" + backslashed + u"\\*.HTM", {"a.HTM", "b.htm", "日本.htm", "sub.htm/"}},
      {Dir() + u"/?.css", {"c.css"}},
      {Dir() + u"/??.htm", {"日本.htm"}},
      {Dir() + u"/*.*", {".", "..", "a.HTM", "b.htm", "c.css", "日本.htm", "noext", "sub.htm/"}},
      {Dir() + u"/noext.*", {"noext"}},
      {Dir() + u"/*", {".", "..", "a.HTM", "b.htm", "c.css", "日本.htm", "noext", "sub.htm/"}},
      {Dir() + u"/c.css", {"c.css"}},
      {Dir() + u"/*s*s", {"c.css"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> expected;
    // Find puts a slash after the two dot entries as they are folders; sub.htm/ is already written
    // that way in the table.
    for (const std::string& name : c.names) expected.insert(name == "." || name == ".." ? name + "/" : name);
    EXPECT_EQ(Find(c.pattern), expected) << Utf16ToUtf8(c.pattern);
  }
}

TEST_F(FileFind, MissingFoldersAndNoMatchesAreTold) {
  DWORD error = 0;
  // The folder exists and nothing in it matches, which gives a different error from the missing
  // folder below.
  EXPECT_TRUE(Find(Dir() + u"/*.png", &error).empty());
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(Find(Dir() + u"/none/*.htm", &error).empty());
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  WIN32_FIND_DATAW data;
  // The address of a local is neither null nor a find handle, so the call has to recognise its own
  // handles.
  EXPECT_FALSE(FindNextFileW(reinterpret_cast<HANDLE>(&data), &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileFind, RecordsCarrySizeAndTheModificationTime) {
  // 2024-03-01 12:34:56.5 UTC
  struct timeval times[2] = {{1709296496, 500000}, {1709296496, 500000}};
  // Sets access and modification time; the 500000 microseconds come back as 500 milliseconds
  // below.
  ASSERT_EQ(utimes((m_dir + "/a.HTM").c_str(), times), 0);
  WIN32_FIND_DATAW data;
  // The lower-case name finds a.HTM, so a pattern without wildcards ignores case too.
  HANDLE find = FindFirstFileW((Dir() + u"/a.htm").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  FindClose(find);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &st));
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wDayOfWeek, 5);  // a Friday
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wMinute, 34);
  EXPECT_EQ(st.wSecond, 56);
  EXPECT_EQ(st.wMilliseconds, 500);
  EXPECT_EQ(CompareFileTime(&data.ftCreationTime, &data.ftLastWriteTime), 0);
}

TEST_F(FileFind, DeletingRemovesOneFileAndSaysWhyItCouldNot) {
  // The rows run in order and share one folder: the third fails because the first has already
  // deleted a.HTM. In the last row noext is a file, so nothing can lie below it and the path
  // itself is at fault.
  const struct {
    std::u16string path;
    BOOL deleted;
    DWORD error;
  } cases[] = {
      {Dir() + u"/a.HTM", TRUE, 0},
      {u"\\\\?\\" + Dir() + u"/c.css", TRUE, 0},
      {Dir() + u"/a.HTM", FALSE, static_cast<DWORD>(ERROR_FILE_NOT_FOUND)},
      {Dir() + u"/sub.htm", FALSE, static_cast<DWORD>(ERROR_ACCESS_DENIED)},
      {Dir() + u"/noext/below", FALSE, static_cast<DWORD>(ERROR_PATH_NOT_FOUND)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeleteFileW(c.path.c_str()), c.deleted) << Utf16ToUtf8(c.path);
    // The error is compared only after a failure; the 0 in the successful rows is never looked at.
    if (!c.deleted) {
      EXPECT_EQ(GetLastError(), c.error) << Utf16ToUtf8(c.path);
    }
  }
  EXPECT_FALSE(fs::exists(m_dir + "/a.HTM"));
  EXPECT_FALSE(fs::exists(m_dir + "/c.css"));
  EXPECT_TRUE(fs::is_directory(m_dir + "/sub.htm"));
  EXPECT_TRUE(fs::exists(m_dir + "/b.htm"));
}

TEST_F(FileFind, AnItemIsMadeOnlyForSomethingThatExists) {
  PIDLIST_ABSOLUTE item = nullptr;
  // Starts at a value other than 0, so the check below proves that the call wrote to it.
  DWORD attributes = 7;
  ASSERT_EQ(SHILCreateFromPath((u"\\\\?\\" + Dir() + u"/sub.htm/").c_str(), &item, &attributes), S_OK);
  EXPECT_EQ(attributes, 0u);
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetPathFromIDListW(item, path));
  // Both the prefix and the trailing slash are gone from the path that is read back.
  EXPECT_EQ(Utf16ToUtf8(path), m_dir + "/sub.htm");
  PIDLIST_ABSOLUTE copy = ILClone(item);
  EXPECT_EQ(ILGetSize(copy), ILGetSize(item));
  EXPECT_NE(copy, item);
  ILFree(copy);
  ILFree(item);
  for (const std::u16string& missing : {Dir() + u"/none", std::u16string(u"relative"), std::u16string()}) {
    // Starts as a non-null pointer, so the null below shows that a failed call clears the result.
    item = reinterpret_cast<PIDLIST_ABSOLUTE>(&attributes);
    EXPECT_EQ(SHILCreateFromPath(missing.c_str(), &item, nullptr), E_FAIL) << Utf16ToUtf8(missing);
    EXPECT_EQ(item, nullptr);
  }
}

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0,
                WORD weekday = 0) {
  // SYSTEMTIME keeps the weekday between month and day, hence the changed order here.
  return SYSTEMTIME{year, month, weekday, day, hour, minute, second, ms};
}

FILETIME Ticks(std::uint64_t ticks) { return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }
// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
std::uint64_t Ticks(const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; }

TEST(FileTime, CalendarConversionsRoundTripAndRefuseImpossibleDates) {
  // Ticks are 100 ns long and count from 1601. From there to 1970 is 134774 days of 864000000000
  // ticks, which gives 116444736000000000.
  const struct {
    SYSTEMTIME time;
    std::uint64_t ticks;
  } known[] = {
      {Date(1601, 1, 1, 0, 0, 0, 0, 1), 0},
      {Date(1970, 1, 1, 0, 0, 0, 0, 4), 116444736000000000ull},
      {Date(2000, 2, 29, 23, 59, 59, 999, 2), 125963423999990000ull},
      {Date(30827, 12, 31, 23, 59, 59, 999, 5), 0x7FFF35F4F06C58F0ull},
  };
  for (const auto& k : known) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&k.time, &ft)) << k.time.wYear;
    EXPECT_EQ(Ticks(ft), k.ticks) << k.time.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    // The eight WORDs leave no padding, so comparing bytes covers every field, including the
    // weekday worked out from the ticks.
    EXPECT_EQ(std::memcmp(&back, &k.time, sizeof back), 0) << k.time.wYear << " weekday " << back.wDayOfWeek;
  }
  // 1900 is no leap year, being divisible by 100 but not by 400, and 1600 lies before the first
  // tick.
  const SYSTEMTIME impossible[] = {
      Date(2001, 2, 29), Date(1900, 2, 29),    Date(2024, 13, 1),          Date(2024, 4, 31),
      Date(2024, 1, 1, 24), Date(1600, 12, 31), Date(2024, 1, 0), Date(2024, 1, 1, 0, 0, 0, 1000),
  };
  for (const SYSTEMTIME& st : impossible) {
    FILETIME ft{};
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
  }
  FILETIME tooLate = Ticks(0x8000000000000000ull);
  SYSTEMTIME st{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &st));
  // The halves are {5, 0} and {0, 1}: comparing the low ones first would give the wrong order.
  FILETIME a = Ticks(5), b = Ticks(0x100000000ull);
  EXPECT_EQ(CompareFileTime(&a, &b), -1);  // the high word decides
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
}

TEST(FileTime, LocalTimeShiftsByTheZonesOffsetAtThatMoment) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer is only
  // tested for null.
  const std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const struct {
    SYSTEMTIME utc;
    int hours;
  } cases[] = {{Date(2024, 1, 15, 12), 1}, {Date(2024, 7, 15, 12), 2}};
  for (const auto& c : cases) {
    FILETIME utc{}, local{}, back{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    // An hour is 3600 seconds of 10000000 ticks, so the July row expects a shift of 72000000000.
    EXPECT_EQ(Ticks(local) - Ticks(utc), c.hours * 36000000000ull) << c.utc.wMonth;
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(Ticks(back), Ticks(utc)) << c.utc.wMonth;
  }
  // The zone belongs to the whole process, so it is put back for later tests; a variable that was
  // not set is removed, not left empty.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
