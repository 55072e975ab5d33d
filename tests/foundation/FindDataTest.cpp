// Folder listings: the sorts by time, the listing and size operations, the n-th newest file,
// files newer than a time, deletion, and the file-time value.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/FindData.h"
#include "text/StrArray.h"

namespace fs = std::filesystem;

namespace {

constexpr long kEpoch = 1700000000;

class FindDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-finddata-XXXXXX";
    m_dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  // A file written at kEpoch + seconds (its modification time, which stands for its creation
  // time here) and read at kEpoch + accessed.
  void Write(const std::string& name, const std::string& bytes, long seconds, long accessed = -1) {
    std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
    const struct timespec times[2] = {{kEpoch + (accessed < 0 ? seconds : accessed), 0}, {kEpoch + seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (m_dir + "/" + name).c_str(), times, 0), 0);
  }
  CString Dir() const { return CString(m_dir.c_str()); }
  static std::vector<std::string> Names(const CFindDataArray& array) {
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) names.push_back(array[i].GetFileName().ToUtf8());
    return names;
  }
  static CFindData Record(const char16_t* name, ULONGLONG created, ULONGLONG accessed = 0) {
    WIN32_FIND_DATAW data{};
    data.ftCreationTime = FILETIME{static_cast<DWORD>(created), static_cast<DWORD>(created >> 32)};
    data.ftLastAccessTime = FILETIME{static_cast<DWORD>(accessed), static_cast<DWORD>(accessed >> 32)};
    std::u16string text(name);
    std::copy(text.begin(), text.end(), data.cFileName);
    return CFindData(data);
  }

  std::string m_dir;
};

TEST_F(FindDataTest, SortsByCreationAndByAccessOrderOldestFirst) {
  // Times above 2^32 check that both halves of the 64-bit time take part.
  const ULONGLONG big = 0x100000000ULL;
  CFindDataArray array;
  array.Add(Record(u"c", 3 * big, 1));
  array.Add(Record(u"a", 1, 3 * big));
  array.Add(Record(u"b", 2 * big + 5, 2));
  CFindDataArray byAccess;
  byAccess.CopyFrom(array);
  byAccess.SortByLastAccess();
  EXPECT_EQ(Names(byAccess), (std::vector<std::string>{"c", "b", "a"}));
  array.SortByCreation();
  EXPECT_EQ(Names(array), (std::vector<std::string>{"a", "b", "c"}));

  // The halving insert and the exchange sort agree on any order, ties included.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    CFindDataArray shuffled, exchanged;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) shuffled.Add(Record(u"x", random() % 6 * big + random() % 3));
    exchanged.CopyFrom(shuffled);
    EXPECT_EQ(exchanged.ExchangeSortByCreation(), count - 1);
    shuffled.SortByCreation();
    ASSERT_EQ(shuffled.GetSize(), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(shuffled[i].GetCreationTime().Ticks(), exchanged[i].GetCreationTime().Ticks());
      if (i) EXPECT_LE(shuffled[i - 1].GetCreationTime(), shuffled[i].GetCreationTime());
    }
  }
}

TEST_F(FindDataTest, ListingsHoldFilesOnlyAndSizesStayInTheFolderUnlessAskedToGoDown) {
  Write("a.htm", "12345", 1);
  Write("b.css", "123", 2);
  Write("noext", "1", 3);
  fs::create_directory(m_dir + "/sub.htm");
  std::ofstream(m_dir + "/sub.htm/inner.htm") << "1234567890";

  CFindDataArray all, pages;
  all.Add(Record(u"kept", 0));
  ListFolderFiles(all, Dir());
  const std::vector<std::string> names = Names(all);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"kept", "a.htm", "b.css", "noext"}));
  ListFolderFilesByExtension(pages, Dir(), u"htm");
  EXPECT_EQ(Names(pages), std::vector<std::string>{"a.htm"});
  EXPECT_EQ(pages[0].GetSize(), 5u);

  EXPECT_EQ(GetFolderSize(Dir()), 9u);
  EXPECT_EQ(GetFolderSizeRecursive(Dir()), 19u);

  // Missing or relative folders list nothing and leave the array as it was.
  for (const char16_t* folder : {u"/no/such/folder", u"relative", u""}) {
    CFindDataArray none;
    none.Add(Record(u"kept", 0));
    ListFolderFiles(none, folder);
    EXPECT_EQ(none.GetSize(), 1) << CString(folder).ToUtf8();
    EXPECT_EQ(GetFolderSize(folder), 0u);
  }

  CStrArray collected;
  CollectFileNames(pages, collected);
  ASSERT_EQ(collected.GetSize(), 1);
  EXPECT_EQ(collected[0], CString(u"a.htm"));
}

TEST_F(FindDataTest, TheNthNewestFileAndTheFilesAfterATime) {
  Write("old.rtf", "", 10);
  Write("mid.rtf", "", 20);
  Write("new.rtf", "", 30);

  CString path;
  CFileTimeValue time;
  GetNthLastFileInFolder(path, Dir(), 1, time);
  EXPECT_EQ(path, Dir() + u"/new.rtf");
  const CFileTimeValue newest = time;
  GetNthLastFileInFolder(path, Dir(), 3, time);
  EXPECT_EQ(path, Dir() + u"/old.rtf");
  EXPECT_LT(time, newest);
  // More than there are: an empty path and the caller's time untouched.
  const CFileTimeValue before = time;
  GetNthLastFileInFolder(path, Dir(), 4, time);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(time, before);

  // Strictly after: a file made exactly at the time is dropped.
  CFileTimeValue middle;
  ASSERT_TRUE(GetFileCreationTime(Dir() + u"/mid.rtf", middle));
  EXPECT_FALSE(GetFileCreationTime(Dir() + u"/none.rtf", time));
  CFindDataArray after;
  FilterFolderListingByTime(Dir(), middle, after);
  EXPECT_EQ(Names(after), std::vector<std::string>{"new.rtf"});

  DeleteListedFiles(Dir(), after);
  EXPECT_FALSE(fs::exists(m_dir + "/new.rtf"));
  EXPECT_TRUE(fs::exists(m_dir + "/mid.rtf"));
  // Deleting again (the file is gone) is no error, and the array is left as it was.
  DeleteListedFiles(Dir(), after);
  EXPECT_EQ(after.GetSize(), 1);
}

TEST(FileTimeValue, ComparesAsOneNumberAndTellsItsTimeOfDay) {
  const SYSTEMTIME moment{2024, 3, 5, 1, 12, 34, 56, 789};
  const CFileTimeValue time(moment);
  EXPECT_EQ(time.GetHour(), 12);
  EXPECT_EQ(time.GetMinute(), 34);
  EXPECT_EQ(time.GetSecond(), 56);
  EXPECT_EQ(time.GetMilliseconds(), 789);
  EXPECT_EQ(time.ToText(), CString(u"12:34:56.789"));
  const CFileTimeValue low(FILETIME{0xFFFFFFFFu, 1}), high(FILETIME{0, 2});
  EXPECT_LT(low, high);
  EXPECT_GT(high, low);
  EXPECT_LE(low, low);
  EXPECT_GE(high, high);
  EXPECT_FALSE(low == high);
  // A date that cannot be is the time 0.
  EXPECT_EQ(CFileTimeValue(SYSTEMTIME{2024, 13, 0, 1, 0, 0, 0, 0}).Ticks(), 0u);
}

}  // namespace
