// The debug window takes every text without keeping it, and the help path is the program's folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "widgets/DebugWnd.h"

namespace {

class OpenDebugWnd : public CDebugWnd {
 public:
  using CDebugWnd::OnAppMessage;
};

}  // namespace

TEST(DebugWndTest, TextsAreTakenAndFreed) {
  OpenDebugWnd window;
  window.Print(u"x");
  window.Trace(u"y");
  window.NewLine();
  const int values[] = {1, 2, 0x7fffffff};
  window.HexDump(values, 3, 2);
  // The string posted with code 12 belongs to the receiver (the sanitizer build sees a leak
  // otherwise); other codes are ignored.
  EXPECT_EQ(window.OnAppMessage(12, reinterpret_cast<LPARAM>(new CString(u"trace"))), 0);
  EXPECT_EQ(window.OnAppMessage(12, 0), 0);
  EXPECT_EQ(window.OnAppMessage(99, 0), 0);
  EXPECT_EQ(&TheDebugWnd(), &TheDebugWnd());
}

TEST(DebugWndTest, HelpPathIsTheProgramsFolder) {
  CString path;
  GetHelpFilePath(path);
  char exe[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string folder(exe);
  folder.resize(folder.rfind('/'));
  std::u16string expected(folder.begin(), folder.end());
  EXPECT_EQ(std::u16string(path.GetString()), expected);
  EXPECT_NE(path.GetLength() > 0 ? path[path.GetLength() - 1] : u'/', u'/');
}
