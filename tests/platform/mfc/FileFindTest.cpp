// CFileFind: the walk over a pattern's matches with its one-ahead FindNextFile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/base/Utf.h"
#include "platform/mfc/FileFind.h"

namespace fs = std::filesystem;

namespace {

TEST(CFileFind, WalksEveryMatchOnceAndTellsDotsFoldersAndSizes) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char pattern[] = "/tmp/qv-cfilefind-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // Five bytes with no newline, the length expected below.
  std::ofstream(dir + "/one.htm") << "12345";
  std::ofstream(dir + "/two.htm") << "";
  fs::create_directory(dir + "/folder");

  CFileFind find;
  std::set<std::string> files, folders, dots;
  ULONGLONG size = 0;
  // FindNextFile returns FALSE when it steps onto the last match, yet that match is valid. The
  // body therefore reads the entry first, and the loop tests the result afterwards.
  for (BOOL more = find.FindFile(CString(u"\\\\?\\") + CString(dir.c_str()) + u"/*.*"); more;) {
    more = find.FindNextFile();
    const std::string name = find.GetFileName().ToUtf8();
    // Tested before IsDirectory, since "." and ".." are directories too and would land among the
    // folders.
    if (find.IsDots())
      dots.insert(name);
    else if (find.IsDirectory())
      folders.insert(name);
    else
      files.insert(name);
    if (name == "one.htm") size = find.GetLength();
  }
  EXPECT_EQ(files, (std::set<std::string>{"one.htm", "two.htm"}));
  EXPECT_EQ(folders, (std::set<std::string>{"folder"}));
  EXPECT_EQ(dots, (std::set<std::string>{".", ".."}));
  EXPECT_EQ(size, 5u);

  // A single match: FindFile finds it, the first FindNextFile moves onto it and says no more.
  ASSERT_TRUE(find.FindFile(CString(dir.c_str()) + u"/one.htm"));
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), CString(u"one.htm"));
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_FALSE(find.FindFile(CString(dir.c_str()) + u"/none/*.*"));
  // After a failed FindFile there is no match to step onto, so this fails as well.
  EXPECT_FALSE(find.FindNextFile());
  fs::remove_all(dir);
}

}  // namespace
