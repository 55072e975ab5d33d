/*
 * Checks a registry that is kept in a text file, both through the Reg* calls and through its text
 * parser and formatter. Each RegistryTest gets a new home directory, named by an environment
 * variable, and reloads so that memory matches the file there. The usual path is to write values
 * through a key, call RegistryReload to drop the copy in memory, and read them back, which shows
 * that the file held them. Other tests write the file by hand first or look at its raw text
 * afterwards. The RegistryText tests use no file: they parse a string, format it, then parse and
 * format the result again.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/Utf.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryText.h"

namespace {

constexpr const char16_t* kAppKey = u"Software\\Veldrin\\Quorvane";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a
    // literal.
    char pattern[] = "/tmp/qvregXXXXXX";
    m_home = mkdtemp(pattern);
    setenv("QUORVANE_HOME", m_home.c_str(), 1);
    // Must follow setenv, so that the reload looks in the new directory and nothing from an
    // earlier test stays in memory.
    RegistryReload();
  }
  void TearDown() override {
    // The hook is global, and one test's hook writes through a pointer to its own local, so it
    // must not survive into another test's writes.
    SetRegistryWriteHook(nullptr);
    std::filesystem::remove_all(m_home);
    unsetenv("QUORVANE_HOME");
    RegistryReload();
  }
  // Opens the key or, when that fails, as it does in a new home, creates it. The caller closes the
  // handle, which is null when creating failed too.
  HKEY Open(const char16_t* sub = kAppKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, sub, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
      EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
    }
    return key;
  }
  // Stores the closing NUL as part of the data: "abcdef" takes (6 + 1) * 2 = 14 bytes.
  static LONG SetString(HKEY key, const char16_t* name, const std::u16string& value) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * 2));
  }
  // Asks for the size first and then for the data. Trailing NULs are dropped so that the result
  // compares equal to a plain literal, and an absent value gives a marker text, which keeps it
  // apart from an empty one.
  static std::u16string GetString(HKEY key, const char16_t* name) {
    DWORD size = 0, type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return u"<missing>";
    std::u16string text(size / 2, u'\0');
    RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    while (!text.empty() && text.back() == 0) text.pop_back();
    return text;
  }
  // Reads the file itself, past the copy in memory; a file that does not exist gives an empty
  // string.
  std::string FileText() {
    std::ifstream in(RegistryFilePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string m_home;
};

TEST_F(RegistryTest, ValuesSurviveARereadOfTheFile) {
  HKEY key = Open();
  ASSERT_NE(key, nullptr);
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // Quotes and backslashes are in it because they need escaping in the file's quoted form.
  std::u16string japanese = u"ＭＳ ゴシック \"引用\" \\ 終";
  std::vector<BYTE> japaneseBytes(reinterpret_cast<const BYTE*>(japanese.c_str()),
                                  reinterpret_cast<const BYTE*>(japanese.c_str()) + (japanese.size() + 1) * 2);
  std::u16string twoLines = u"a\r\nb";
  std::vector<BYTE> twoLinesBytes(reinterpret_cast<const BYTE*>(twoLines.c_str()),
                                  reinterpret_cast<const BYTE*>(twoLines.c_str()) + (twoLines.size() + 1) * 2);
  // REG_DWORD data is little-endian: 1f 00 00 80 is 0x8000001f, the dword looked for in the file's
  // text below.
  const Case cases[] = {
      {u"Font", REG_SZ, japaneseBytes},
      {u"Lines", REG_SZ, twoLinesBytes},  // not quotable: kept as hex
      {u"Count", REG_DWORD, {0x1f, 0, 0, 0x80}},
      {u"Blob", REG_BINARY, {0, 1, 2, 0xff}},
      {u"Empty", REG_BINARY, {}},
      {u"", REG_SZ, {'d', 0, 0, 0}},
      {u"Odd", REG_SZ, {'x', 0, 'y'}},  // a string without its NUL stays byte-exact
  };
  for (const Case& c : cases)
    ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS);
  RegCloseKey(key);
  // Without the reload the values could come from memory, and the test would say nothing about the
  // file.
  RegistryReload();
  key = Open();
  for (const Case& c : cases) {
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    std::vector<BYTE> got(size);
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, got.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(got, c.data);
  }
  EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\Software\\Veldrin\\Quorvane]"), std::string::npos);
  EXPECT_NE(FileText().find("\"Count\"=dword:8000001f"), std::string::npos);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ValuesEnumerateInTheOrderFirstWritten) {
  HKEY key = Open(u"Software\\Veldrin\\Quorvane\\WinRect");
  for (const char16_t* name : {u"top", u"left", u"bottom", u"right"}) SetString(key, name, u"1");
  // Names match without regard to case, and the spelling first written is the one enumerated
  // later.
  SetString(key, u"LEFT", u"2");  // rewriting keeps the place
  RegDeleteValueW(key, u"top");
  SetString(key, u"top", u"3");  // deleted and written again: now last
  RegistryReload();
  std::vector<std::u16string> names;
  char16_t name[64];
  for (DWORD i = 0;; ++i) {
    // RegEnumValueW overwrites length with the length of the name found, so it is set back to the
    // full buffer each time.
    DWORD length = 64;
    LONG result = RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"left", u"bottom", u"right", u"top"}));
  EXPECT_EQ(GetString(key, u"Left"), u"2");
  // subkeys starts at 9 so that the 0 expected below must have been written by the call.
  DWORD values = 0, subkeys = 9, longest = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, &longest,
                   nullptr, nullptr, nullptr);
  EXPECT_EQ(values, 4u);
  EXPECT_EQ(subkeys, 0u);
  // The longest name is "bottom", counted in characters without its NUL.
  EXPECT_EQ(longest, 6u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, BuffersTooSmallReportTheSizeNeeded) {
  HKEY key = Open();
  SetString(key, u"Name", u"abcdef");
  BYTE small[4];
  DWORD size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 14u);
  // Room for one character and a NUL, while "Name" needs five.
  char16_t name[2];
  DWORD length = 2;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, SubkeysEnumerateByNameAndOnlyLeafKeysCanBeDeleted) {
  HKEY app = Open();
  // The second path creates P on the way to its leaf, and TagSettings exists by the time of the
  // third. The disposition speaks of the last key in the path, which is new each time.
  for (const char16_t* sub : {u"TextColor", u"TagSettings\\P\\OptionStyle", u"TagSettings\\A"}) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(app, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
  }
  HKEY tags = nullptr;
  ASSERT_EQ(RegOpenKeyExW(app, u"tagsettings", 0, KEY_READ, &tags), ERROR_SUCCESS);
  char16_t name[32];
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    DWORD length = 32;
    if (RegEnumKeyExW(tags, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  // P was created first, so the order is by name and not by time.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"P"}));
  // P still holds OptionStyle, so it cannot go until that subkey has been deleted.
  EXPECT_EQ(RegDeleteKeyW(tags, u"P"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(tags, u"P\\OptionStyle"), ERROR_SUCCESS);
  HKEY p = nullptr;
  ASSERT_EQ(RegOpenKeyExW(tags, u"P", 0, KEY_READ, &p), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(tags, u"P"), ERROR_SUCCESS);
  // A handle to a deleted key reports it instead of reading stale data.
  EXPECT_EQ(SetString(p, u"x", u"y"), ERROR_KEY_DELETED);
  RegCloseKey(p);
  RegCloseKey(tags);
  RegCloseKey(app);
}

TEST_F(RegistryTest, MalformedLinesAreSkippedAndTheRestIsRead) {
  std::filesystem::create_directories(m_home);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the reload.
  std::ofstream(RegistryFilePath()) << "garbage line\n"
                                       "[HKEY_CURRENT_USER\\Software\\Veldrin\\Quorvane]\n"
                                       "\"Good\"=\"yes\"\n"
                                       "\"Bad\"=dword:xyz\n"
                                       "\"Hex\"=hex:0g,11\n"
                                       "\"Unterminated=\"no\n"
                                       "\"Long\"=hex:01,02,\\\n"
                                       "  03\n"
                                       "[\n"
                                       "\"Orphan\"=\"lost\"\n";
  RegistryReload();
  HKEY key = Open();
  EXPECT_EQ(GetString(key, u"Good"), u"yes");
  EXPECT_EQ(GetString(key, u"Bad"), u"<missing>");
  EXPECT_EQ(GetString(key, u"Hex"), u"<missing>");
  BYTE data[8];
  DWORD size = sizeof data;
  ASSERT_EQ(RegQueryValueExW(key, u"Long", nullptr, nullptr, data, &size), ERROR_SUCCESS);
  // The trailing backslash joins the next line to the value, which gives 01, 02 and 03.
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(data[2], 3);
  RegCloseKey(key);
}

// Write hook for the death test: it is handed the path of the temporary file before that file
// takes the registry's place.
void CrashHalfWay(const char* temporaryPath) {
  // Cut the new file short and die before it replaces the registry.
  std::filesystem::resize_file(temporaryPath, std::filesystem::file_size(temporaryPath) / 2);
  std::abort();
}

TEST_F(RegistryTest, ACrashDuringAWriteLeavesTheOldFileIntact) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HKEY key = Open();
  SetString(key, u"Kept", u"old value");
  // Outside a batch SetString reaches the file before it returns, so the text already holds the
  // old value.
  std::string before = FileText();
  ASSERT_FALSE(before.empty());
  EXPECT_DEATH(
      {
        SetRegistryWriteHook(CrashHalfWay);
        SetString(key, u"Kept", u"new value that never lands");
      },
      "");
  EXPECT_EQ(FileText(), before);
  RegistryReload();
  EXPECT_EQ(GetString(key, u"Kept"), u"old value");
  RegCloseKey(key);
}

}  // namespace

namespace {

TEST_F(RegistryTest, ABatchWritesTheFileOnceAtItsEndAndKeepsItsChangesUntilThen) {
  HKEY key = Open();
  SetString(key, u"Before", u"1");
  std::string before = FileText();
  int writes = 0;
  // The hook's lambda captures nothing, so it reaches the local count through a static.
  static int* counter;
  counter = &writes;
  SetRegistryWriteHook([](const char*) { ++*counter; });
  {
    RegistryWriteBatch outer;
    {
      RegistryWriteBatch inner;
      // The names are all different: i = 0 gives VAa and i = 49 gives VXb, as 49 % 26 = 23 is X
      // and 49 / 26 = 1 is b.
      for (int i = 0; i < 50; ++i) SetString(key, (u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                                   std::u16string(1, static_cast<char16_t>(u'a' + i / 26))).c_str(), u"x");
    }
    EXPECT_EQ(writes, 0);  // the inner end leaves it to the outer
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(GetString(key, u"VAa"), u"x");  // read back from memory meanwhile
  }
  // The 50 values reached the file in one write, made when outer was destroyed.
  EXPECT_EQ(writes, 1);
  SetRegistryWriteHook(nullptr);
  RegistryReload();
  EXPECT_EQ(GetString(key, u"VXb"), u"x");
  EXPECT_EQ(GetString(key, u"Before"), u"1");
  EXPECT_EQ(RegistryEndBatch(), ERROR_INVALID_PARAMETER);  // no batch open
  RegCloseKey(key);
}

}  // namespace

namespace {

TEST_F(RegistryTest, FilesInUtf8OrUtf16WithAByteOrderMarkAreReadAndKeptWhole) {
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Veldrin\\Quorvane]\r\n"
      "\"Name\"=\"\xE6\x97\xA5\xE6\x9C\xAC\"\r\n"
      "\"Other\"=dword:00000007\r\n";
  const std::u16string wide = Utf8ToUtf16(text);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"utf-8 with mark", "\xEF\xBB\xBF" + text},
      {"utf-16le with mark", [&] {
         std::string b = "\xFF\xFE";
         // Low byte first, so U+65E5 becomes E5 65; the big-endian case below swaps the two.
         for (char16_t c : wide) b += static_cast<char>(c & 0xFF), b += static_cast<char>(c >> 8);
         return b;
       }()},
      {"utf-16be with mark", [&] {
         std::string b = "\xFE\xFF";
         for (char16_t c : wide) b += static_cast<char>(c >> 8), b += static_cast<char>(c & 0xFF);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(std::filesystem::path(RegistryFilePath()).parent_path());
    std::ofstream(RegistryFilePath(), std::ios::binary | std::ios::trunc) << c.bytes;
    RegistryReload();
    HKEY key = Open();
    EXPECT_EQ(GetString(key, u"Name"), u"日本") << c.what;
    // The first write keeps every key the file had.
    SetString(key, u"Added", u"1");
    RegCloseKey(key);
    RegistryReload();
    key = Open();
    EXPECT_EQ(GetString(key, u"Name"), u"日本") << c.what;
    DWORD number = 0, size = sizeof number;
    EXPECT_EQ(RegQueryValueExW(key, u"Other", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS)
        << c.what;
    // Other was not touched by the write, so it can only be here if the write carried over what
    // had been read.
    EXPECT_EQ(number, 7u) << c.what;
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, CommentsAndUnreadableLinesSurviveAWrite) {
  std::filesystem::create_directories(std::filesystem::path(RegistryFilePath()).parent_path());
  // These lines must turn up whole after the write, among them both halves of the broken hex value
  // that runs over two lines.
  const char* kept[] = {"; written by hand", "garbage line", "\"Bad\"=dword:xyz", "; note in the key",
                        "\"Long\"=hex:0g,\\", "  03", "[-HKEY_CURRENT_USER\\Software\\Gone]"};
  std::ofstream(RegistryFilePath()) << "Windows Registry Editor Version 5.00\n"
                                       "; written by hand\n"
                                       "garbage line\n"
                                       "[HKEY_CURRENT_USER\\Software\\Veldrin\\Quorvane]\n"
                                       "\"Good\"=\"yes\"\n"
                                       "\"Bad\"=dword:xyz\n"
                                       "; note in the key\n"
                                       "\"Long\"=hex:0g,\\\n"
                                       "  03\n"
                                       "[-HKEY_CURRENT_USER\\Software\\Gone]\n";
  RegistryReload();
  HKEY key = Open();
  EXPECT_EQ(GetString(key, u"Good"), u"yes");
  ASSERT_EQ(SetString(key, u"Good", u"still"), ERROR_SUCCESS);
  RegCloseKey(key);
  std::string after = FileText();
  for (const char* line : kept) EXPECT_NE(after.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << after;
  // Reading and writing again changes nothing more.
  RegistryReload();
  key = Open();
  EXPECT_EQ(GetString(key, u"Good"), u"still");
  ASSERT_EQ(SetString(key, u"Good", u"still"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(FileText(), after);
}

TEST_F(RegistryTest, TemporaryFilesOfInterruptedWritesAreRemoved) {
  // A child that has exited and been waited for leaves a process id that no longer belongs to a
  // running process.
  const pid_t dead = fork();
  // _exit keeps the child from running the exit handlers and flushing the output buffers it copied
  // from the test process.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const std::string path = RegistryFilePath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string stale = path + ".tmp" + std::to_string(dead);
  const std::string running = path + ".tmp" + std::to_string(getppid());
  // No process id follows .tmp here, so this is not the leftover of a write and must stay.
  const std::string other = path + ".tmpnotes";
  for (const std::string& p : {stale, running, other}) std::ofstream(p) << "half a file";
  HKEY key = Open();
  ASSERT_EQ(SetString(key, u"Any", u"1"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(running));  // another process may be writing it now
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp" + std::to_string(getpid())));
}

}  // namespace

namespace {

// A registry tree is at most 512 levels deep: a deeper path is kept as a line, not read, so
// that a file of one very deep path neither exhausts the stack nor loses its text.
TEST(RegistryText, KeyPathsDeeperThanARegistryTreeAreKeptAsLines) {
  // The deepest path allowed, the first one refused and one far beyond.
  for (size_t depth : {size_t{512}, size_t{513}, size_t{30000}}) {
    std::string path = "k";
    for (size_t i = 1; i < depth; ++i) path += "\\k";
    const std::string file = "[" + path + "]\n\"v\"=\"1\"\n";
    registry::Roots roots, again;
    std::vector<std::string> loose, looseAgain;
    registry::ParseText(file, roots, loose);
    size_t levels = 0;
    const registry::Key* key = nullptr;
    // Each level has a single key, so following the first entry down counts the depth and leaves
    // key at the deepest one.
    for (const registry::Roots* map = &roots; !map->empty(); map = &key->subkeys) {
      key = map->begin()->second.get();
      ++levels;
    }
    if (depth <= 512) {
      EXPECT_EQ(levels, depth);
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->values.size(), 1u);
      EXPECT_TRUE(loose.empty());
    } else {
      // A path too deep is refused whole: none of its levels is created, and its value line is
      // kept with it, in order.
      EXPECT_EQ(levels, 0u) << depth;
      EXPECT_EQ(loose, (std::vector<std::string>{"[" + path + "]", "\"v\"=\"1\""})) << depth;
    }
    const std::string once = registry::FormatText(roots, loose);
    registry::ParseText(once, again, looseAgain);
    EXPECT_EQ(registry::FormatText(again, looseAgain), once) << depth;
  }
}

// The first format may tidy the input, so the file itself is not what is compared: the formatted
// text, parsed and formatted again, must come out the same.
TEST(RegistryText, WhatIsWrittenReadsBackToTheSameText) {
  const char* files[] = {
      "garbage\r\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"1\"\r\r\n",
      "[HKEY_CURRENT_USER\\A]\n\"L\"=hex:zz,\\\n",
      "[HKEY_CURRENT_USER\\A]\n\"L\"=hex:zz,\\\n[HKEY_CURRENT_USER\\B]\n\"w\"=dword:1\n",
      "Windows Registry Editor Version 5.00\nWindows Registry Editor Version 5.00\n[\\\\]\n\"x\"=\"y\"\n",
      "; only a comment",
      "\xEF\xBB\xBF[HKEY_CURRENT_USER\\A]\n; note\n@=\"d\"\n[-HKEY_CURRENT_USER\\A]\n\"z\"=\"1\"\n",
      // Kept lines that end in a backslash must not join what the writer puts after them.
      "=hex\\\n[A][\n[B]\n\"v\"=\"1\"\n",
      "[A=hex\\\\\n[B]\n",
      // A kept group whose last line is blank yet still continues the value it joins.
      "[=hex\\\\\n\t\n\n]",
      // A key path whose first name starts with a dash reads as a deletion.
      "[\\-\\o]\n\"v\"=\"1\"\n",
  };
  for (const char* file : files) {
    registry::Roots roots, again;
    std::vector<std::string> loose, looseAgain;
    registry::ParseText(file, roots, loose);
    const std::string once = registry::FormatText(roots, loose);
    registry::ParseText(once, again, looseAgain);
    EXPECT_EQ(registry::FormatText(again, looseAgain), once) << file;
  }
}

}  // namespace
