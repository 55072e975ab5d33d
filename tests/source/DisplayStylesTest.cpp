// The source display styles as the colouring looks them up: built-in lists, the per-tag
// override rule, the registry round trip and reads from a second thread during changes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "foundation/Settings.h"
#include "platform/win/Registry.h"

namespace {

// Checks the style settings against a registry of the test's own: QUORVANE_HOME is pointed at a
// new temporary directory and the registry is reloaded after the variable changes. The tests alter
// category styles through colStyles and tag overrides through breaks, then read the outcome
// through GetClassStyle and GetTagBreakKind. The variable belongs to the whole process, so
// TearDown has to undo it.
class DisplayStylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qvstylesXXXXXX";
    // mkdtemp writes the chosen name over the six X's, which is why the pattern is a writable
    // array and not a pointer to a literal.
    m_home = mkdtemp(pattern);
    setenv("QUORVANE_HOME", m_home.c_str(), 1);
    RegistryReload();
  }
  void TearDown() override {
    // The reload comes last, after the directory and the variable are gone, so that later tests
    // don't see this test's values.
    std::filesystem::remove_all(m_home);
    unsetenv("QUORVANE_HOME");
    RegistryReload();
  }
  std::string m_home;
};

}  // namespace

TEST_F(DisplayStylesTest, BuiltInCategoryStylesAndWrapKinds) {
  A_settings settings;
  ASSERT_EQ(settings.colStyles.GetSize(), 31);
  EXPECT_EQ(settings.colStyles[0].className, CString(u"BODY"));
  EXPECT_EQ(settings.colStyles[0].label, CString(u"画面全域(BODY)"));
  EXPECT_EQ(settings.colStyles[1].css, CString(u" "));
  EXPECT_EQ(settings.colStyles[6].css, CString(u" FONT-WEIGHT: 900; color:#6b7474 ; font-family:'Arial'"));
  EXPECT_EQ(settings.colStyles[30].className, CString(u".animation_key"));
  ASSERT_EQ(settings.breaks.GetSize(), 128);
  // Alphabetical but for four places.
  auto indexOf = [&](const char16_t* tag) {
    for (INT_PTR i = 0; i < settings.breaks.GetSize(); ++i)
      if (settings.breaks[i].tag == tag) return static_cast<int>(i);
    return -1;
  };
  // The +1 stands on the entry that comes first: "!" directly follows COMMENT, while HGROUP
  // directly precedes HEAD.
  EXPECT_EQ(indexOf(u"!"), indexOf(u"COMMENT") + 1);
  EXPECT_EQ(indexOf(u"HGROUP") + 1, indexOf(u"HEAD"));
  EXPECT_EQ(indexOf(u"KEYGEN") + 1, indexOf(u"KBD"));
  EXPECT_EQ(indexOf(u"OPTION") + 1, indexOf(u"OPTGROUP"));
  struct Kind {
    const char16_t* tag;
    int kind;
  } kinds[] = {{u"td", 3}, {u"TITLE", 3}, {u"span", 2}, {u"WBR", 2}, {u"div", 1}, {u"!", 1}, {u"UNKNOWN", 1}};
  // Lower-case names find their entries too, and UNKNOWN gets 1, the same kind as div. A failure
  // prints the tag's length, such as 2 for td.
  for (const Kind& k : kinds) EXPECT_EQ(settings.GetTagBreakKind(k.tag), k.kind) << CString(k.tag).GetLength();
  // Every tag holds one (empty) override per category class.
  EXPECT_EQ(settings.breaks[0].styles.GetSize(), 31);
}

TEST_F(DisplayStylesTest, TagOverridesWinOnlyWhenNotEmpty) {
  A_settings settings;
  // The override is set under the class name without its dot, "tag", but looked up as ".tag".
  settings.breaks.SetOptionStyle(u"P", u"tag", u"color:red");
  struct Case {
    const char16_t* className;
    const char16_t* tag;
    const char16_t* css;
  } cases[] = {{u".tag", u"p", u"color:red"},      {u".tag", u"P", u"color:red"},
               {u".tag", u"DIV", u" color:black"}, {u".tag", u"", u" color:black"},
               {u".tag", u"NOSUCH", u" color:black"}, {u".attr_val", u"P", u" color:#5e5e00"},
               {u".nosuch", u"P", u""}};
  for (const Case& c : cases) EXPECT_EQ(settings.GetClassStyle(c.className, c.tag), CString(c.css));
  // Setting an empty text takes the override away again, and the lookup falls back to the category
  // style.
  settings.breaks.SetOptionStyle(u"P", u"tag", u"");
  EXPECT_EQ(settings.GetClassStyle(u".tag", u"P"), CString(u" color:black"));
}

TEST_F(DisplayStylesTest, RegistryRoundTripKeepsChangesAndBuiltInsForEmptyValues) {
  {
    // The inner block ends this object before the loading starts, so what `loaded` returns below
    // can't come from it.
    A_settings settings;
    settings.colStyles.SetStyle(u".comment", u"color:olive");
    settings.colStyles.SetStyle(u".url", u"");
    settings.breaks.SetOptionStyle(u"LI", u"cont", u"color:navy");
    settings.breaks[settings.breaks.GetSize() - 1].kind = 3;  // XMP
    settings.SaveTextColors();
    settings.SaveTagSettings();
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veldrin\\Quorvane\\TagSettings\\LI\\OptionStyle", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD size = 0;
  // With no data buffer the query only tells whether the value exists. Its name has the dot,
  // although the override was set as "cont".
  EXPECT_EQ(RegQueryValueExW(key, u".cont", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  // Empty overrides are not written at all.
  EXPECT_NE(RegQueryValueExW(key, u".tag", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(key);

  A_settings loaded;
  loaded.LoadTextColors();
  loaded.LoadTagSettings();
  EXPECT_EQ(loaded.GetClassStyle(u".comment", u""), CString(u"color:olive"));
  // An empty value keeps the built-in text.
  EXPECT_EQ(loaded.GetClassStyle(u".url", u""), CString(u" color:maroon"));
  EXPECT_EQ(loaded.GetClassStyle(u".cont", u"li"), CString(u"color:navy"));
  EXPECT_EQ(loaded.GetClassStyle(u".cont", u"UL"), CString(u" color:blue; margin-left: 10px; font-weight: 100"));
  EXPECT_EQ(loaded.GetTagBreakKind(u"XMP"), 3);
  EXPECT_EQ(loaded.GetTagBreakKind(u"LI"), 3);
}

TEST_F(DisplayStylesTest, ColouringThreadReadsWholeStylesWhileTheyChange) {
  A_settings settings;
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!stop) {
      // Just two answers are whole: the category style while the override is empty, and the full
      // long text while it is set. A mixture of them counts as torn.
      const CString css = settings.GetClassStyle(u".tag", u"P");
      if (css != u" color:black" && css != u"color:#112233; font-weight:bold; font-style:italic") ++torn;
    }
  });
  for (int i = 0; i < 3000; ++i) {
    settings.breaks.SetOptionStyle(u"P", u"tag", i % 2 ? u"color:#112233; font-weight:bold; font-style:italic" : u"");
    // This falls on even i (0, 100, 200), straight after an empty override was written, so
    // clearing leaves the expected answer at the category style.
    if (i % 100 == 0) settings.breaks.ClearOptionStyles();
  }
  // The reader loops until this is set, so joining first would never return.
  stop = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}
