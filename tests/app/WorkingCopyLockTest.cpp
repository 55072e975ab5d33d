// The working-copy lock: an editor that finds the fixed name held by another takes the next
// free numbered one, keeps what it holds, and lets every name go at the end.
#include <gtest/gtest.h>

#include "app/WorkingCopyLock.h"
#include "tests/app/SettingsTestHome.h"

namespace {

constexpr const char16_t* kName = u"(~-~)quorvane-back~d.htm";

TEST(WorkingCopyLock, EachEditorGetsANameNoOtherHolds) {
  SettingsTestHome home;
  const CString folder(u"/pages/site/");
  // Locks of one process conflict across instances as across processes: each instance stands
  // for an editor.
  CWorkingCopyLock first, second, third;
  EXPECT_EQ(first.Take(folder, kName), folder + kName);
  EXPECT_EQ(first.Take(folder, kName), folder + kName) << "an editor keeps its own name";
  EXPECT_EQ(second.Take(folder, kName), folder + u"(~-~)quorvane-back~d-2.htm");
  EXPECT_EQ(third.Take(folder, kName), folder + u"(~-~)quorvane-back~d-3.htm");
  // Another folder, or the current folder, is free.
  EXPECT_EQ(second.Take(u"/pages/other/", kName), CString(u"/pages/other/") + kName);
  EXPECT_EQ(third.Take(u"", kName), CString(kName));
  EXPECT_TRUE(second.Holds(folder + u"(~-~)quorvane-back~d-2.htm"));
  // The first editor ends: its name is free for the next, while the others keep theirs.
  first.ReleaseAll();
  CWorkingCopyLock fourth;
  EXPECT_EQ(fourth.Take(folder, kName), folder + kName);
  EXPECT_EQ(second.Take(folder, kName), folder + u"(~-~)quorvane-back~d-2.htm");
}

TEST(WorkingCopyLock, NumberedNamesKeepTheExtension) {
  const struct {
    const char16_t* name;
    int n;
    const char16_t* expected;
  } cases[] = {
      {kName, 1, kName},
      {kName, 2, u"(~-~)quorvane-back~d-2.htm"},
      {kName, 12, u"(~-~)quorvane-back~d-12.htm"},
      {u"noext", 3, u"noext-3"},
  };
  for (const auto& c : cases) EXPECT_EQ(CWorkingCopyLock::NumberedName(c.name, c.n), CString(c.expected)) << c.n;
}

}  // namespace
