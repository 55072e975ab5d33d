// The settings store: its built-in defaults, the registry round trip of every group, the
// cases that keep the defaults (Shift, a reset switch, a nearly empty key), hostile registry
// values, and the accessors other parts of the editor rely on.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "tests/app/SettingsTestHome.h"
#include "foundation/Reg.h"
#include "foundation/Settings.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "text/StrArray.h"

namespace {

// The tests follow A_settings along its path: the constructor fills in the built-in tables, Load
// either leaves them (defaultsKept is 1) or takes over what the registry holds, and Save writes
// the tables back. SettingsWrite and SettingsRead go to the registry through CReg, past the
// settings object, so a test can plant values before a Load and see what a Save really stored.
// Round trips use two objects, so that nothing can pass from one to the other except through the
// registry. The reset request and the registry write hook belong to no object, so tests that set
// them must put them back.
void SettingsWrite(LPCWSTR subkey, LPCWSTR name, LPCWSTR text) {
  CReg::CKey key;
  key.Open(subkey);
  CReg().SetValue(key.m_hKey, name, text);
}

// An empty subkey means the root key of the store, where flags, numbers, document types, toolbars
// and named strings lie.
CString SettingsRead(LPCWSTR subkey, LPCWSTR name) {
  CReg::CKey key;
  key.Open(subkey);
  return CReg().QueryString(key.m_hKey, name);
}

// The key is opened for reading, so counting does not create it. A key that cannot be opened
// counts as 0 values and leaves the subkey count as the caller set it.
DWORD CountValues(LPCWSTR subkey, DWORD* subkeys = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, CReg::KeyPath(subkey), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD values = 0;
  DWORD keys = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  if (subkeys) *subkeys = keys;
  return values;
}

// Turns the list into a vector so that a whole list can be compared in one expectation.
std::vector<int> Ids(const CIntArray& ids) { return std::vector<int>(ids.begin(), ids.end()); }

class SettingsTest : public ::testing::Test {
 protected:
  // Other fixtures of this program start windows with the reset switch on and may leave it so.
  void SetUp() override { A_settings::SetResetRequested(false); }
  // The switch is static and outlives the settings objects, so it is cleared even when a test ends
  // early.
  void TearDown() override { A_settings::SetResetRequested(false); }
  // A new fixture object is made for each test, and with it a new home.
  SettingsTestHome m_home;
};

// ---- built-in defaults --------------------------------------------------------------------

TEST_F(SettingsTest, DefaultsHoldEveryBuiltInRowInOrder) {
  A_settings s;
  // The constructor alone leaves this at 0; it is Load that sets it when it decides to keep the
  // defaults.
  EXPECT_EQ(s.defaultsKept, 0);
  ASSERT_EQ(s.GetSize(), 19);
  EXPECT_EQ(s[0].valueName, CString(u"DownloadImages"));
  EXPECT_EQ(s[0].flagName, CString(u"DLCTL_DLIMAGES"));
  EXPECT_EQ(s[0].bit, 0x10);
  EXPECT_EQ(s[16].valueName, CString(u"ForceOffline"));
  EXPECT_EQ(s[16].bit, 0x10000000);
  EXPECT_EQ(s[18].flagName, CString(u"DLCTL_SILENT"));
  // The sum of the flags that are on: images 0x10, videos 0x20, background sounds 0x40 and UTF-8
  // in URLs 0x40000.
  EXPECT_EQ(s.GetDownloadControlFlags(), 0x00040070);

  ASSERT_EQ(s.numbers.GetSize(), 5);
  EXPECT_EQ(s.numbers[1].valueName, CString(u"TimedBackupMinute"));
  EXPECT_EQ(s.numbers[1].value, 5);
  EXPECT_EQ(s.numbers[4].valueName, CString(u"OverwriteBackupCapacity"));
  EXPECT_EQ(s.GetMaxBackupSize(), 100);

  ASSERT_EQ(s.doctypes.GetSize(), 20);
  // The table has twenty slots from the start; those without a document type are empty rows, not
  // missing ones.
  int filled = 0;
  for (const auto& d : s.doctypes) filled += d.doctype.IsEmpty() ? 0 : 1;
  EXPECT_EQ(filled, 7);
  // Blanks inside a name or a document type are kept as %20, because a plain blank parts the two
  // in the stored value.
  EXPECT_EQ(s.doctypes[2].displayName, CString(u"HTML4%20Strict"));
  EXPECT_EQ(s.doctypes[2].doctype,
            CString(u"<!DOCTYPE%20HTML%20PUBLIC%20\"-//W3C//DTD%20HTML%204.01//EN\"%20\"http://www.w3.org/TR/html4/strict.dtd\">"));
  EXPECT_EQ(s.doctypes[0].doctype, CString(u"<!DOCTYPE%20html%20PUBLIC%20\"-//IETF//DTD%20HTML%202.0//EN\">"));
  EXPECT_EQ(s.doctypes[6].doctype, CString(u"<!doctype%20html>"));
  EXPECT_EQ(s.doctypes[19].valueName, CString(u"doctype20"));

  ASSERT_EQ(s.toolbarLayouts.GetSize(), 5);
  const int lengths[] = {38, 22, 2, 19, 19};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.GetToolbarLayoutLength(i), lengths[i]) << i;
  // An index outside the table gives length 0, below zero as well as past the end.
  EXPECT_EQ(s.GetToolbarLayoutLength(5), 0);
  EXPECT_EQ(s.GetToolbarLayoutLength(-1), 0);
  EXPECT_EQ(Ids(s.toolbarLayouts[2].ids), (std::vector<int>{132, 137}));
  EXPECT_EQ(s.toolbarLayouts[0].ids[4], 0);
  EXPECT_EQ(s.toolbarLayouts[4].ids[18], 129);

  ASSERT_EQ(s.namedStrings.GetSize(), 5);
  EXPECT_EQ(s.namedStrings[0].valueName, CString(u"StartupDocumentFolder"));
  EXPECT_EQ(s.namedStrings[1].valueName, CString(u"BackupFolder"));
  EXPECT_EQ(s.GetDefaultBrowserMode(), CString(u"edge"));
  EXPECT_EQ(s.GetDefaultDoctype(), CString(u"<!doctype html>"));
  EXPECT_EQ(s.GetViewAlignment(), CString(u"vertical"));

  ASSERT_EQ(s.colStyles.GetSize(), 31);
  EXPECT_EQ(s.colStyles[0].label, CString(u"画面全域(BODY)"));
  EXPECT_EQ(s.colStyles[0].css, CString(u"font-family:'メイリオ' ; font-size:11pt ; line-height:12pt;"));
  EXPECT_EQ(s.colStyles[1].css, CString(u" "));
  EXPECT_EQ(s.colStyles[4].className, CString(u".tag_brace"));
  EXPECT_EQ(s.colStyles[4].css, CString(u" FONT-WEIGHT: 900; color:#666666"));
  EXPECT_EQ(s.colStyles[12].label, CString(u"ＩＤセレクタ"));
  EXPECT_EQ(s.colStyles[27].css, CString(u"color:crimson"));
  EXPECT_EQ(s.colStyles[30].className, CString(u".animation_key"));

  ASSERT_EQ(s.breaks.GetSize(), 128);
  int kinds[4] = {};
  for (const auto& t : s.breaks) {
    // The range is asserted before the kind is used as an index, since a wrong kind would count
    // outside the array.
    ASSERT_GE(t.kind, 1);
    ASSERT_LE(t.kind, 3);
    ++kinds[t.kind];
    ASSERT_EQ(t.styles.GetSize(), 31);
    // The tag's own styles start empty, which makes GetClassStyle fall back to the general style
    // of the class.
    for (const auto& style : t.styles) ASSERT_TRUE(style.css.IsEmpty());
  }
  // The three counts add up to the 128 rows.
  EXPECT_EQ(kinds[1], 72);
  EXPECT_EQ(kinds[2], 48);
  EXPECT_EQ(kinds[3], 8);
  EXPECT_EQ(s.breaks[0].tag, CString(u"A"));
  EXPECT_EQ(s.breaks[29].tag, CString(u"!"));
  EXPECT_EQ(s.breaks[127].tag, CString(u"XMP"));
  EXPECT_EQ(s.breaks[3].styles[2].className, CString(u".tag"));
}

TEST_F(SettingsTest, DefaultFoldersAreTheDocumentsFolderAndABackupFolderUnderTheUsersOwnFolders) {
  EXPECT_EQ(A_settings::GetDefaultStartupFolder(), CString((m_home.Root() + "/Documents").c_str()));
  // With QUORVANE_HOME set, backups and the scrapbook share that folder.
  EXPECT_EQ(A_settings::GetDefaultBackupFolder(), CString((m_home.Root() + "/home/ForBackup").c_str()));
  EXPECT_EQ(A_settings::GetScrapBookPath(), CString((m_home.Root() + "/home/ScrapBook.htm").c_str()));
  // Without the variable the two part: backups go under the cache folder, the scrapbook under the
  // data folder.
  m_home.Unset("QUORVANE_HOME");
  EXPECT_EQ(A_settings::GetDefaultBackupFolder(), CString((m_home.Root() + "/cache/Quorvane/ForBackup").c_str()));
  EXPECT_EQ(A_settings::GetScrapBookPath(), CString((m_home.Root() + "/data/Quorvane/ScrapBook.htm").c_str()));
  A_settings s;
  EXPECT_EQ(s.GetStartupDocumentFolder(), A_settings::GetDefaultStartupFolder());
  EXPECT_EQ(s.GetBackupFolder(), A_settings::GetDefaultBackupFolder());
}

// ---- the registry round trip --------------------------------------------------------------

TEST_F(SettingsTest, EveryGroupSurvivesASaveAndALoad) {
  {
    // This object is gone before the next one loads.
    A_settings s;
    s[3].value = 1;   // NoScripts
    s[0].value = 0;   // DownloadImages
    s.numbers[1].value = 15;
    // The list is flat: a display name, then its document type, and so on.
    CStrArray pairs;
    for (LPCWSTR t : {u"Mine", u"<!DOCTYPE%20mine>", u"HTML5", u"<!doctype%20html>"}) pairs.Add(t);
    s.SetDoctypes(pairs);
    s.toolbarLayouts[2].ids.RemoveAll();
    // The 0 in the middle must survive as an entry of its own.
    for (int id : {137, 0, 132}) s.toolbarLayouts[2].ids.Add(id);
    A_settings::settings_data6 window;
    window.key = u"E6A2";
    window.right = 640;
    window.bottom = 480;
    s.windowSizes.Add(window);
    s.SetString(u"ViewAlignment", u"horizontal");
    s.SetString(u"BackupFolder", u"/srv/バックアップ");
    s.colStyles.SetStyle(u".tag", u" color:navy");
    // The row is reached by its index, so its tag is checked before it is changed.
    ASSERT_EQ(s.breaks[69].tag, CString(u"LI"));
    s.breaks[69].kind = 1;
    // The option is named without the leading dot; the lookup below asks for the class with it.
    s.breaks.SetOptionStyle(u"P", u"comment", u"color:red");
    s.Save();
  }
  A_settings s;
  s.Load();
  EXPECT_EQ(s.defaultsKept, 0);
  EXPECT_EQ(s[3].value, 1);
  EXPECT_EQ(s[0].value, 0);
  // The default 0x00040070 loses 0x10 with the images and gains 0x80 with the scripts, which gives
  // 0x000400E0.
  EXPECT_EQ(s.GetDownloadControlFlags(), 0x00040060 | 0x80);
  int minutes = -1;
  // The number comes back twice, as the result and through the reference.
  EXPECT_EQ(s.GetNumber(u"TimedBackupMinute", minutes), 15);
  EXPECT_EQ(minutes, 15);
  EXPECT_EQ(s.doctypes[0].displayName, CString(u"Mine"));
  EXPECT_EQ(s.doctypes[0].doctype, CString(u"<!DOCTYPE%20mine>"));
  EXPECT_EQ(s.doctypes[1].doctype, CString(u"<!doctype%20html>"));
  EXPECT_EQ(Ids(s.toolbarLayouts[2].ids), (std::vector<int>{137, 0, 132}));
  ASSERT_EQ(s.windowSizes.GetSize(), 1);
  EXPECT_EQ(s.windowSizes[0].key, CString(u"E6A2"));
  EXPECT_EQ(s.windowSizes[0].right, 640);
  EXPECT_EQ(s.windowSizes[0].bottom, 480);
  EXPECT_EQ(s.GetViewAlignment(), CString(u"horizontal"));
  EXPECT_EQ(s.GetBackupFolder(), CString(u"/srv/バックアップ"));
  EXPECT_EQ(s.GetClassStyle(u".tag", u"DIV"), CString(u" color:navy"));
  // Tags are looked up without regard to case, here and for the style of p below.
  EXPECT_EQ(s.GetTagBreakKind(u"li"), 1);
  EXPECT_EQ(s.GetClassStyle(u".comment", u"p"), CString(u"color:red"));
  // The red was set for P alone, so DIV still gets the general style of the class.
  EXPECT_EQ(s.GetClassStyle(u".comment", u"DIV"), CString(u" color:green"));

  // Left and top were not set and are stored as 0, in the order left, top, right, bottom.
  EXPECT_EQ(SettingsRead(u"WinRect", u"E6A2"), CString(u"0,0,640,480"));
  EXPECT_EQ(SettingsRead(u"TagSettings\\LI", u"DisplayType"), CString(u"1"));
  // Stored names count from one, so the layout at index 2 is toolbar3.
  EXPECT_EQ(SettingsRead(u"", u"toolbar3"), CString(u"137,0,132"));
}

TEST_F(SettingsTest, AFirstStartKeepsTheDefaultsAndTheFirstCloseWritesTheWholeLayout) {
  A_settings s;
  s.Load();
  // An empty registry has too few values to be loaded, so the built-in tables stay.
  EXPECT_EQ(s.defaultsKept, 1);
  EXPECT_EQ(s.GetDownloadControlFlags(), 0x00040070);
  s.Save();
  DWORD subkeys = 0;
  // 19 flags, 5 numbers, 20 document types, 5 toolbars and 5 named strings make 54.
  EXPECT_EQ(CountValues(u"", &subkeys), 54u);
  EXPECT_EQ(subkeys, 3u);  // WinRect, TextColor, TagSettings
  EXPECT_EQ(CountValues(u"TextColor"), 31u);
  DWORD tags = 0;
  CountValues(u"TagSettings", &tags);
  EXPECT_EQ(tags, 128u);
  // An empty slot is stored as an empty name, the parting blank and an empty document type, which
  // leaves the blank.
  EXPECT_EQ(SettingsRead(u"", u"doctype8"), CString(u" "));
  EXPECT_EQ(SettingsRead(u"", u"UrlEncodingEnableUTF8"), CString(u"1"));
  EXPECT_EQ(SettingsRead(u"TagSettings\\!", u"DisplayType"), CString(u"1"));
  // Empty class styles are not stored.
  EXPECT_EQ(CountValues(u"TagSettings\\P\\OptionStyle"), 0u);
}

// Loading reads only, and saving writes only what changed: every write rewrites the whole
// registry file.
std::atomic<int> g_registryWrites{0};
// The function has no context argument through which it could reach the test, so the count is kept
// in a global.
void CountRegistryWrite(const char*) { ++g_registryWrites; }

TEST_F(SettingsTest, LoadingNeverWritesAndAnUnchangedSaveWritesNothing) {
  // Three values are just enough for Load to read the store instead of keeping the defaults. They
  // are written before the hook is set, so they are not counted.
  SettingsWrite(u"", u"DownloadImages", u"1");
  SettingsWrite(u"", u"Videos", u"1");
  SettingsWrite(u"", u"BGSounds", u"0");
  SetRegistryWriteHook(CountRegistryWrite);
  g_registryWrites = 0;
  A_settings s;
  s.Load();
  EXPECT_EQ(s.defaultsKept, 0);
  EXPECT_EQ(g_registryWrites.load(), 0);
  s.Save();
  // Only three values were stored, so the first Save still has the rest of the layout to write.
  EXPECT_GT(g_registryWrites.load(), 0);
  g_registryWrites = 0;
  s.Save();
  EXPECT_EQ(g_registryWrites.load(), 0);
  s.SetString(u"ViewAlignment", u"horizontal");
  s.Save();
  // One changed string costs exactly one write.
  EXPECT_EQ(g_registryWrites.load(), 1);
  // The hook would otherwise go on counting in the tests that follow.
  SetRegistryWriteHook(nullptr);
  EXPECT_EQ(SettingsRead(u"", u"ViewAlignment"), CString(u"horizontal"));
}

// ---- when the defaults stay ---------------------------------------------------------------

TEST_F(SettingsTest, TwoValuesKeepTheDefaultsAndThreeLoadTheStore) {
  SettingsWrite(u"", u"DownloadImages", u"1");
  SettingsWrite(u"", u"Videos", u"1");
  SettingsWrite(u"TagSettings\\LI", u"DisplayType", u"2");  // subkeys do not count
  {
    A_settings s;
    s.Load();
    EXPECT_EQ(s.defaultsKept, 1);
    // The 2 stored for this tag is ignored as well: when the defaults stay, they stay for all
    // groups.
    EXPECT_EQ(s.GetTagBreakKind(u"LI"), 3);
  }
  // This is the third value in the root key, which tips the decision.
  SettingsWrite(u"", u"BGSounds", u"1");
  A_settings s;
  s.Load();
  EXPECT_EQ(s.defaultsKept, 0);
  EXPECT_EQ(s.GetDownloadControlFlags(), 0x70);  // every flag not stored reads 0
  int out = -1;
  // The built-in value is 1, but once the store is loaded, a number that is not stored reads 0.
  EXPECT_EQ(s.GetNumber(u"SafeOverwrite", out), 0);
  // Document types that are not stored become empty rows, and a toolbar without a value becomes
  // the single id 0.
  for (const auto& d : s.doctypes) EXPECT_TRUE(d.displayName.IsEmpty() && d.doctype.IsEmpty());
  for (const auto& layout : s.toolbarLayouts) EXPECT_EQ(Ids(layout.ids), (std::vector<int>{0}));
  // Named strings, class styles and tag kinds go the other way: what is not stored keeps its
  // built-in value.
  EXPECT_EQ(s.GetViewAlignment(), CString(u"vertical"));
  EXPECT_EQ(s.GetClassStyle(u".tag", u"DIV"), CString(u" color:black"));
  EXPECT_EQ(s.GetTagBreakKind(u"LI"), 2);
  EXPECT_EQ(s.GetTagBreakKind(u"TD"), 3);
}

TEST_F(SettingsTest, AResetRequestOrShiftHeldKeepsTheDefaultsOfACompleteRegistry) {
  {
    A_settings s;
    s.SetString(u"ViewAlignment", u"horizontal");
    s.Save();
  }
  // The registry is now complete and differs from the defaults, so a kept default can be told from
  // a loaded value.
  A_settings::SetResetRequested(true);
  {
    A_settings s;
    s.Load();
    EXPECT_EQ(s.defaultsKept, 1);
    EXPECT_EQ(s.GetViewAlignment(), CString(u"vertical"));
    s.Save();  // the close still writes everything back
  }
  // The Save after the reset has replaced the stored horizontal, which is why the next block
  // stores it again.
  EXPECT_EQ(SettingsRead(u"", u"ViewAlignment"), CString(u"vertical"));
  A_settings::SetResetRequested(false);

  {
    A_settings s;
    s.SetString(u"ViewAlignment", u"horizontal");
    s.Save();
  }
  InstallHeadlessDisplay();
  InjectKey(VK_SHIFT, true);
  // GetKeyState follows the messages taken from the queue, so the injected key counts only once it
  // has been pumped.
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  // A held key sets the top bit of the result, which makes it negative.
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  A_settings held;
  held.Load();
  // The key is released and pumped before the last Load, which must see it up.
  InjectKey(VK_SHIFT, false);
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(held.defaultsKept, 1);
  EXPECT_EQ(held.GetViewAlignment(), CString(u"vertical"));
  A_settings released;
  released.Load();
  EXPECT_EQ(released.GetViewAlignment(), CString(u"horizontal"));
}

// ---- removed document types stay removed ----------------------------------------------------

TEST_F(SettingsTest, DocumentTypesRemovedByTheUserDoNotComeBackAtTheNextStart) {
  {
    A_settings s;
    s.Save();  // all twenty, seven filled
    CStrArray pairs;
    for (LPCWSTR t : {u"A", u"<!a>", u"B", u"<!b>", u"C", u"<!c>"}) pairs.Add(t);
    s.SetDoctypes(pairs);
    // The table shrinks to the three pairs given instead of keeping empty slots behind them.
    ASSERT_EQ(s.doctypes.GetSize(), 3);
    EXPECT_EQ(s.doctypes[2].valueName, CString(u"doctype3"));
    s.Save();
  }
  // Save must also clear the slots beyond the new end; otherwise the old types would be loaded
  // again.
  EXPECT_TRUE(SettingsRead(u"", u"doctype4").IsEmpty());
  EXPECT_TRUE(SettingsRead(u"", u"doctype20").IsEmpty());
  A_settings s;
  s.Load();
  CStrArray list;
  s.GetDoctypeList(list);
  // After loading there are twenty slots again, and each gives a name and a type, so 40 entries.
  // The third pair lies at 4 and 5.
  ASSERT_EQ(list.GetSize(), 40);
  EXPECT_EQ(list[4], CString(u"C"));
  EXPECT_EQ(list[5], CString(u"<!c>"));
  for (INT_PTR i = 6; i < list.GetSize(); ++i) EXPECT_TRUE(list[i].IsEmpty()) << i;
}

// ---- hostile values -----------------------------------------------------------------------

TEST_F(SettingsTest, MalformedValuesKeepTheDefaultsOrAreSkipped) {
  struct Case {
    LPCWSTR subkey;
    LPCWSTR name;
    LPCWSTR text;
  };
  const Case cases[] = {
      {u"", u"DownloadImages", u"5"},            // a flag is 0 or 1
      {u"", u"Videos", u"yes"},
      {u"", u"NoScripts", u"-1"},
      {u"", u"MaxBackupSize", u"-20"},           // no negative sizes
      {u"", u"TimedBackupMinute", u"99999999999999999999"},
      {u"", u"SafeOverwrite", u"off"},
      {u"", u"toolbar1", u"1,,x,-5"},
      {u"TagSettings\\LI", u"DisplayType", u"7"},  // no such kind
      {u"TagSettings\\TD", u"DisplayType", u"dd"},
      {u"TagSettings\\B", u"DisplayType", u"0"},
      {u"WinRect", u"two", u"10,20"},
      {u"WinRect", u"empty", u"0,0,0,0"},
      {u"WinRect", u"words", u"a,b,c,d"},
      {u"WinRect", u"five", u"0,0,1,2,3"},
      {u"WinRect", u"good", u"0,0,300,200"},
  };
  // Seven of these go into the root key, enough for the store to be loaded and each value to be
  // judged by itself.
  for (const Case& c : cases) SettingsWrite(c.subkey, c.name, c.text);
  A_settings s;
  s.Load();
  ASSERT_EQ(s.defaultsKept, 0);
  // A flag with unusable text keeps its built-in value, unlike a flag that is not stored, which
  // reads 0.
  EXPECT_EQ(s[0].value, 1);
  EXPECT_EQ(s[1].value, 1);
  EXPECT_EQ(s[3].value, 0);
  EXPECT_EQ(s.GetDownloadControlFlags() & ~0x70, 0);
  int out = 0;
  // The negative size, the number too large to hold and the word each leave the built-in 100, 5
  // and 1.
  EXPECT_EQ(s.GetNumber(u"MaxBackupSize", out), 100);
  EXPECT_EQ(s.GetNumber(u"TimedBackupMinute", out), 5);
  EXPECT_EQ(s.GetNumber(u"SafeOverwrite", out), 1);
  // An empty part and a word both become 0 and keep their place in the list; the negative number
  // is taken as it is.
  EXPECT_EQ(Ids(s.toolbarLayouts[0].ids), (std::vector<int>{1, 0, 0, -5}));
  // Kinds run from 1 to 3, so 7, letters and 0 leave the built-in kinds.
  EXPECT_EQ(s.GetTagBreakKind(u"LI"), 3);
  EXPECT_EQ(s.GetTagBreakKind(u"TD"), 3);
  EXPECT_EQ(s.GetTagBreakKind(u"B"), 2);
  // A rectangle needs exactly four numbers and must not be all zero, so one of the five rows is
  // left.
  ASSERT_EQ(s.windowSizes.GetSize(), 1);
  EXPECT_EQ(s.windowSizes[0].key, CString(u"good"));
}

TEST_F(SettingsTest, ValuesOfOtherTypesAndOddSizesReadAsTextWithoutOverrunning) {
  CReg::CKey key;
  key.OpenRoot();
  // Three UTF-16 units without a terminating zero, then an odd byte.
  const BYTE odd[] = {'v', 0, 'e', 0, 'r', 0, 't'};
  RegSetValueExW(key.m_hKey, u"ViewAlignment", 0, REG_BINARY, odd, sizeof odd);
  const DWORD number = 7;
  // No expectation follows for this value; the load simply has to get past a type that is not
  // text.
  RegSetValueExW(key.m_hKey, u"DefaultDoctype", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegSetValueExW(key.m_hKey, u"DefaultBrowserMode", 0, REG_SZ, nullptr, 0);
  std::u16string longToken(5000, u'x');
  CReg().SetValue(key.m_hKey, u"doctype1", (u"名前 " + longToken).c_str());
  key.Close();

  A_settings s;
  s.Load();
  // Just the three whole characters are compared; what becomes of the odd byte is left open.
  EXPECT_EQ(s.GetViewAlignment().Left(3), CString(u"ver"));
  EXPECT_EQ(s.GetDefaultBrowserMode(), CString(u"edge"));  // empty data keeps the default
  EXPECT_EQ(s.doctypes[0].displayName, CString(u"名前"));
  // The first blank parts name and type, and the 5000 characters of the type are cut to 1000.
  EXPECT_EQ(s.doctypes[0].doctype.GetLength(), 1000);
}

TEST_F(SettingsTest, AGarbledRegistryFileGivesTheDefaults) {
  const std::string path = RegistryFilePath();
  // The folder has to exist before the stream can create the file in it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  {
    std::ofstream file(path, std::ios::binary);
    file << "\xff\xfe[HKEY_CURRENT_USER\\Software\\Veldrin\\Quorvane\n\"a\"=\"\n\"b\"=hex:zz\n[\n"
         << std::string(3000, '\0') << "\"c\"\"=\"\"\n";
  }
  // The file was written behind the registry's back, so it must be read in again before the load.
  RegistryReload();
  A_settings s;
  s.Load();
  EXPECT_EQ(s.GetSize(), 19);
  EXPECT_EQ(s.breaks.GetSize(), 128);
  // Any valid kind will do here; the point is that the tables are whole after the load.
  EXPECT_GE(s.GetTagBreakKind(u"LI"), 1);
}

// ---- accessors ----------------------------------------------------------------------------

TEST_F(SettingsTest, LookupsFollowTheirCaseAndFallbackRules) {
  A_settings s;
  int out = 42;
  EXPECT_EQ(s.GetNumber(u"NoSuchNumber", out), 0);
  // An unknown name returns 0 but leaves the caller's variable as it was.
  EXPECT_EQ(out, 42);
  EXPECT_EQ(s.GetNumber(u"maxbackupsize", out), 0);  // names compare with case
  EXPECT_TRUE(s.GetString(u"NoSuchText").IsEmpty());
  s.SetString(u"NoSuchText", u"x");
  // Setting an unknown name adds no row, so the table keeps its five strings.
  EXPECT_EQ(s.namedStrings.GetSize(), 5);

  EXPECT_EQ(s.GetTagBreakKind(u"td"), 3);
  EXPECT_EQ(s.GetTagBreakKind(u"li"), 3);
  // A tag that is not in the table gets kind 1.
  EXPECT_EQ(s.GetTagBreakKind(u"custom"), 1);
  EXPECT_EQ(s.GetTagBreakKind(u"span"), 2);

  s.breaks.SetOptionStyle(u"P", u"tag", u"color:red");
  EXPECT_EQ(s.GetClassStyle(u".tag", u"p"), CString(u"color:red"));
  EXPECT_EQ(s.GetClassStyle(u".tag", u"DIV"), CString(u" color:black"));
  s.breaks.SetOptionStyle(u"p", u"tag", u"color:blue");  // set by the exact tag only
  EXPECT_EQ(s.GetClassStyle(u".tag", u"P"), CString(u"color:red"));
  EXPECT_TRUE(s.GetClassStyle(u".nothing", u"P").IsEmpty());
  // With the tag's own styles cleared, the lookup falls back to the general one.
  s.breaks.ClearOptionStyles();
  EXPECT_EQ(s.GetClassStyle(u".tag", u"P"), CString(u" color:black"));

  s.colStyles.SetStyle(u".tag", u"color:teal");
  // The static lookup reads the built-in table and does not see the change made in this object.
  EXPECT_EQ(A_settings::GetDefaultClassStyle(u".tag"), CString(u" color:black"));
  EXPECT_TRUE(A_settings::GetDefaultClassStyle(u".nothing").IsEmpty());

  CIntArray ids;
  A_settings::ParseIdList(u"", ids);
  // Empty text still yields one id, 0, which is why toolbars that are not stored hold a single 0.
  EXPECT_EQ(Ids(ids), (std::vector<int>{0}));

  CStrArray odd;
  for (LPCWSTR t : {u"A", u"<!a>", u"B"}) odd.Add(t);
  s.SetDoctypes(odd);
  // The last name has no document type to go with it, so the three entries make one row.
  EXPECT_EQ(s.doctypes.GetSize(), 1);
}

// The colouring thread reads class styles while the display style pages change them.
TEST_F(SettingsTest, ClassStylesCanBeReadOnAnotherThreadWhileTheyChange) {
  A_settings s;
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop) {
      const CString css = s.GetClassStyle(u".tag", u"P");
      // The general style is not empty at any time, so each read should find text, whichever of
      // the two styles it meets.
      if (!css.IsEmpty()) ++reads;
    }
  });
  for (int i = 0; i < 20000; ++i) {
    // Changing between a short and a long text makes the string give up and take new storage while
    // the reader copies it.
    s.colStyles.SetStyle(u".tag", i % 2 ? u" color:black; a very long text that needs the heap to hold it" : u"x");
    // In two of three rounds the tag's own style is emptied, so the reader keeps switching between
    // it and the general one.
    s.breaks.SetOptionStyle(u"P", u"tag", i % 3 ? u"" : u"color:red; another long text that needs the heap too");
  }
  // The flag must be set before the join, since the reader's loop ends on nothing else.
  stop = true;
  reader.join();
  // Shows that the reader really ran during the changes; without it the test could pass with no
  // reading at all.
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
