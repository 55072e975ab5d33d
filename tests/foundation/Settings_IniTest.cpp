// The settings store's remembered window sizes (keys, gathering, restoring) and its settings
// file (export and import).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/SettingsTestHome.h"
#include "foundation/Settings.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

// Binary mode keeps each CR LF pair as two characters, which the line-ending checks in the export
// test depend on. A file that cannot be opened gives an empty string, not an error.
std::string IniFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GetSettings() hands out one store shared by the tests, so the fixture resets it to defaults on
// both sides of a test. The three windows are members so that TearDown can destroy them even when
// an assertion ends a test early.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    GetSettings().InitDefaults();
  }
  void TearDown() override {
    // A test rarely creates all three windows, and destroying m_first takes its child along, so
    // the handle is checked before each destroy.
    for (CWnd* window : {&m_first, &m_second, &m_child})
      if (window->GetSafeHwnd()) window->DestroyWindow();
    GetSettings().InitDefaults();
  }
  // A top-level window with a title, shown or not.
  static void MakeWindow(CWnd& window, LPCWSTR title, int x, int y, int cx, int cy, bool visible) {
    // A fatal assertion needs a void function and leaves only this helper: after a failed creation
    // the calling test still runs on.
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), title,
                                WS_POPUP | WS_CAPTION | (visible ? WS_VISIBLE : 0), x, y, cx, cy, nullptr, nullptr));
  }
  // The pointer leads into the windowSizes array itself, so use it before anything adds or removes
  // entries. A title that is not remembered gives nullptr.
  static const A_settings::settings_data6* Entry(LPCWSTR title) {
    const INT_PTR index = GetSettings().windowSizes.Find(title);
    return index < 0 ? nullptr : &GetSettings().windowSizes[index];
  }
  // Returns a reference so that a test can both read and change the stored value. The search goes
  // by exact value name.
  static int& Number(LPCWSTR name) {
    for (auto& number : GetSettings().numbers)
      if (number.valueName == name) return number.value;
    // An unknown name is reported as a non-fatal failure, so the caller still needs a valid int to
    // refer to. It is static because the reference outlives the call.
    static int none = 0;
    ADD_FAILURE() << CString(name).ToUtf8();
    return none;
  }

  SettingsTestHome m_home;
  CWnd m_first, m_second, m_child;
};

TEST_F(SettingsFileTest, AWindowsKeyIsItsTitleInHexAndEveryMainTitleSharesOne) {
  // Each UTF-16 unit becomes four hex digits: "A" is 0x41 and "b" is 0x62, giving 0041 0062.
  EXPECT_EQ(A_settings::WindowKey(u"Ab"), CString(u"00410062"));
  EXPECT_EQ(A_settings::WindowKey(u"分析"), CString(u"52066790"));
  // What follows the main title, here the document name, does not enter the key, so one remembered
  // size serves whichever page is open.
  EXPECT_EQ(A_settings::WindowKey(u"Quorvane - index.htm"), A_settings::WindowKey(u"Quorvane"));
  EXPECT_EQ(A_settings::WindowKey(u"Quorvane"), CString(u"00510075006f007200760061006e0065"));
  // The main title has to stand at the start; containing it further on gives a key of its own.
  EXPECT_NE(A_settings::WindowKey(u"My Quorvane"), A_settings::WindowKey(u"Quorvane"));
}

TEST_F(SettingsFileTest, SizesAreGatheredFromTitledTopLevelWindowsAndGivenBackWithoutMovingThem) {
  MakeWindow(m_first, u"Quorvane - a.htm", 40, 30, 500, 300, true);
  MakeWindow(m_second, u"CSS編集", 10, 20, 200, 100, false);  // hidden windows count
  // This window has a title and is visible, so only its being a child can keep it out of the
  // gathered sizes.
  ASSERT_TRUE(m_child.CreateEx(0, AfxRegisterWndClass(0), u"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                               m_first.GetSafeHwnd(), nullptr));
  GetSettings().GatherWindowSizes();
  const auto* main = Entry(u"Quorvane");
  ASSERT_NE(main, nullptr);
  // The window stands at 40,30, but the entry starts at 0,0. Right and bottom therefore hold the
  // width and height, 500 and 300, and no position is remembered.
  EXPECT_EQ(main->ToRegistryText(), CString(u"0,0,500,300"));
  ASSERT_NE(Entry(u"CSS編集"), nullptr);
  EXPECT_EQ(Entry(u"CSS編集")->ToRegistryText(), CString(u"0,0,200,100"));
  EXPECT_EQ(Entry(u"child"), nullptr);

  // Remembered sizes come back; positions stay; an unknown title is left alone.
  for (auto& entry : GetSettings().windowSizes) {
    // With left and top at 0, setting right and bottom is enough to change the remembered size to
    // 640 x 480.
    if (entry.key == A_settings::WindowKey(u"Quorvane")) entry.right = 640, entry.bottom = 480;
    if (entry.key == A_settings::WindowKey(u"CSS編集")) entry.right = 0, entry.bottom = 0;  // no area
  }
  ::SetWindowTextW(m_second.GetSafeHwnd(), u"CSS編集");
  GetSettings().RestoreWindowSizes();
  RECT rect{};
  m_first.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(rect.right - rect.left, 640);
  EXPECT_EQ(rect.bottom - rect.top, 480);
  // A size without area would make the window vanish: it is not applied.
  m_second.GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, 200);
  EXPECT_EQ(rect.bottom - rect.top, 100);
  // The frame's service for windows made later does the same for one window.
  for (auto& entry : GetSettings().windowSizes)
    if (entry.key == A_settings::WindowKey(u"CSS編集")) entry.right = 250, entry.bottom = 150;
  // The entry has an area again, 250 x 150, so the window that was passed over above now takes its
  // size.
  GetSettings().RestoreWindowSize(m_second.GetSafeHwnd());
  m_second.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.right - rect.left, 250);
  EXPECT_EQ(rect.bottom - rect.top, 150);
  ::SetWindowTextW(m_second.GetSafeHwnd(), u"unknown");
  // The new title has no entry, so the width of 250 from the previous restore has to survive.
  GetSettings().RestoreWindowSize(m_second.GetSafeHwnd());
  m_second.GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, 250);
}

TEST_F(SettingsFileTest, ARememberedSizeLargerThanTheScreenIsCutAndTheWindowKeptOnIt) {
  // The cases are built from the actual screen size rather than fixed numbers. The first one needs
  // a screen of at least 680 x 510, since 40 + 640 = 680 and 30 + 480 = 510.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  MakeWindow(m_first, u"Quorvane", 0, 0, 400, 300, true);
  // Creates the entry that the loop below edits. Without it no key would match and the restore
  // would have nothing to apply.
  GetSettings().GatherWindowSizes();
  struct Case {
    const char* name;
    POINT at;
    SIZE remembered;
    RECT expected;
  } cases[] = {
      {"fits where it stands", {40, 30}, {640, 480}, {40, 30, 680, 510}},
      {"wider and taller than the screen", {40, 30}, {screenWidth + 310, screenHeight + 30},
       {0, 0, screenWidth, screenHeight}},
      {"would reach past the right and bottom edges", {screenWidth - 100, screenHeight - 50}, {500, 400},
       {screenWidth - 500, screenHeight - 400, screenWidth, screenHeight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case moved and resized the window, so every case first puts it back to 400 x
    // 300 at its own starting point.
    m_first.MoveWindow(c.at.x, c.at.y, 400, 300);
    for (auto& entry : GetSettings().windowSizes)
      if (entry.key == A_settings::WindowKey(u"Quorvane")) entry.right = c.remembered.cx, entry.bottom = c.remembered.cy;
    // In the second case the width is cut to the screen's and the left edge goes from 40 to 0. In
    // the third, a window 500 wide starting 100 before the right edge would reach 400 past it, so
    // it moves left by 400 and keeps its size.
    GetSettings().RestoreWindowSize(m_first.GetSafeHwnd());
    RECT rect{};
    m_first.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
  }
}

TEST_F(SettingsFileTest, TheExportWritesEveryGroupAsLinesAndTheImportReadsThemBack) {
  MakeWindow(m_first, u"Ab", 0, 0, 321, 123, true);
  Number(u"MaxBackupSize") = 77;
  // No gathering is asked for here, yet the window's line is expected in the file: the export
  // collects the current window sizes itself.
  GetSettings().ExportIni();
  const std::string text = IniFileBytes(A_settings::GetIniPath().ToUtf8());
  ASSERT_FALSE(text.empty());
  // File names count from 1 while the arrays count from 0, so doctype7 is doctypes[6]. A space
  // separates the fields, which is why the one inside the doctype appears as %20. An entry with
  // two empty fields still gets its line, with both separators and nothing after them.
  for (const char* line : {"DownloadImages 1\r\n", "MaxBackupSize 77\r\n", "TimedBackupMinute 5\r\n",
                           "doctype7 HTML5 <!doctype%20html>\r\n", "doctype8  \r\n", "toolbar3 132,137\r\n",
                           "[ 00410062 0,0,321,123\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The groups come in their order, and no line ends in a bare line feed.
  EXPECT_LT(text.find("DownloadImages"), text.find("MaxBackupSize"));
  // The space after "doctype1" keeps the search from matching doctype10 and its neighbours.
  EXPECT_LT(text.find("MaxBackupSize"), text.find("doctype1 "));
  EXPECT_LT(text.find("doctype20"), text.find("toolbar1 "));
  EXPECT_LT(text.find("toolbar5 "), text.find("[ "));
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    EXPECT_EQ(text[at - 1], '\r');

  // Changed in memory, then imported: the file's values are back; window entries are added.
  const INT_PTR windows = GetSettings().windowSizes.GetSize();
  Number(u"MaxBackupSize") = 5;
  GetSettings()[0].value = 0;
  GetSettings().doctypes[6].displayName = u"changed";
  // The file holds empty fields for this entry. The import must write them over the text instead
  // of treating them as absent.
  GetSettings().doctypes[7].displayName = u"was empty";
  GetSettings().toolbarLayouts[2].ids.RemoveAll();
  GetSettings().ImportIni();
  EXPECT_EQ(Number(u"MaxBackupSize"), 77);
  EXPECT_EQ(GetSettings()[0].value, 1);
  EXPECT_EQ(GetSettings().doctypes[6].displayName, CString(u"HTML5"));
  EXPECT_EQ(GetSettings().doctypes[6].doctype, CString(u"<!doctype%20html>"));
  EXPECT_TRUE(GetSettings().doctypes[7].displayName.IsEmpty());
  EXPECT_TRUE(GetSettings().doctypes[7].doctype.IsEmpty());
  EXPECT_EQ(GetSettings().toolbarLayouts[2].ToRegistryText(), CString(u"132,137"));
  // Window lines are appended without looking for an entry with the same key, so importing a file
  // just exported doubles the list: one entry becomes two.
  EXPECT_EQ(GetSettings().windowSizes.GetSize(), 2 * windows);
}

TEST_F(SettingsFileTest, TheImportStopsAtAnEmptyLineAndSkipsWhatItCannotUse) {
  // An output stream creates the file but not its folder, so the folder has to exist first.
  std::filesystem::create_directories(std::filesystem::path(A_settings::GetIniPath().ToUtf8()).parent_path());
  // The stream is a temporary that closes at the end of the statement, so the whole file is on
  // disk before the import reads it.
  std::ofstream(A_settings::GetIniPath().ToUtf8(), std::ios::binary)
      << "MaxBackupSize 12\r\n"
         "Unknown 3\r\n"
         "TimedBackupMinute many\r\n"
         "[ 00410062 0,0,50\r\n"       // not four numbers: skipped, not a window of size 0
         "[ 00410063 0,0,0,0\r\n"      // no area: skipped
         "[ 00410064 0,0,60,70\r\n"
         "\r\n"
         "TimedBackupCapacity 99\r\n";
  // Starts from an empty list so that the count checked below comes from the file alone.
  GetSettings().windowSizes.RemoveAll();
  GetSettings().ImportIni();
  EXPECT_EQ(Number(u"MaxBackupSize"), 12);
  // "many" is not a number, so the default of 5 stays, and the lines after it are still read.
  EXPECT_EQ(Number(u"TimedBackupMinute"), 5);
  // The value 99 stands after the empty line, where reading has already ended, so the default of
  // 10 remains.
  EXPECT_EQ(Number(u"TimedBackupCapacity"), 10);
  ASSERT_EQ(GetSettings().windowSizes.GetSize(), 1);
  EXPECT_EQ(GetSettings().windowSizes[0].key, CString(u"00410064"));
  EXPECT_EQ(GetSettings().windowSizes[0].ToRegistryText(), CString(u"0,0,60,70"));

  // A file whose first line is empty reads nothing; a missing file is no error.
  std::ofstream(A_settings::GetIniPath().ToUtf8(), std::ios::binary) << "\r\nMaxBackupSize 1\r\n";
  // The value 12 is left from the first import. Reading past the empty line would turn it into 1.
  GetSettings().ImportIni();
  EXPECT_EQ(Number(u"MaxBackupSize"), 12);
  std::filesystem::remove(A_settings::GetIniPath().ToUtf8());
  GetSettings().ImportIni();
  EXPECT_EQ(Number(u"MaxBackupSize"), 12);
}

}  // namespace
