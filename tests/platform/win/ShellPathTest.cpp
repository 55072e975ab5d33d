/*
 * Feeds the path and URL helpers tables of inputs and compares both the result code and the text
 * left in the buffer. The codes matter as much as the text: S_FALSE, E_POINTER and E_INVALIDARG
 * tell apart input passed through, a short buffer and a missing argument. The paths in the tables
 * need not exist; just the existence test at the end looks at the disk.
 */
#include "platform/win/ShellPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// On success size comes back as the length without the terminator, hence the comparison with the
// string's own size.
std::u16string Combine(const char16_t* base, const char16_t* rel) {
  char16_t buffer[INTERNET_MAX_URL_LENGTH] = {};
  DWORD size = INTERNET_MAX_URL_LENGTH;
  EXPECT_EQ(UrlCombineW(base, rel, buffer, &size, 0), S_OK);
  EXPECT_EQ(size, std::u16string(buffer).size());
  return buffer;
}

TEST(ShellPath, UrlCombine) {
  struct Case {
    const char16_t *base, *rel;
    // The base loses what follows its last slash before the reference is added: ../x.png drops
    // a.htm, then u, giving /home/x.png. Surplus .. steps stop at the root.
    std::u16string expected;
  } cases[] = {
      {u"file:///home/u/a.htm", u"img/x.png", u"file:///home/u/img/x.png"},
      {u"file:///home/u/a.htm", u"../x.png", u"file:///home/x.png"},
      {u"file:///home/u/a.htm", u"../../../x.png", u"file:///x.png"},
      {u"file:///home/u/a.htm", u"/etc/b.css", u"file:///etc/b.css"},
      {u"file:///home/u/a.htm", u"#top", u"file:///home/u/a.htm#top"},
      {u"file:///home/u/a.htm#old", u"b.htm?q=1", u"file:///home/u/b.htm?q=1"},
      {u"file:///home/u/a.htm", u"http://x.org/p", u"http://x.org/p"},
      {u"file:///home/u/a.htm", u"./my page.htm", u"file:///home/u/my page.htm"},
      // The ":///" spelling that the text helpers pass is read leniently.
      {u"file:////home/u/a.htm", u"b.htm", u"file:///home/u/b.htm"},
      {u"http:///example.com/d/a.htm", u"b.htm", u"http://example.com/d/b.htm"},
      {u"http://example.com", u"b.htm", u"http://example.com/b.htm"},
      {u"http://example.com/d/a.htm", u"//cdn.org/s.js", u"http://cdn.org/s.js"},
      {u"http://example.com/d/a.htm", u"", u"http://example.com/d/a.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(Combine(c.base, c.rel), c.expected);
}

TEST(ShellPath, UrlCombineReportsASmallBuffer) {
  char16_t buffer[8];
  DWORD size = 8;
  // Here size is the room needed, not the length written, so a caller can allocate that much and
  // call again.
  EXPECT_EQ(UrlCombineW(u"file:///home/u/a.htm", u"b.htm", buffer, &size, 0), E_POINTER);
  EXPECT_EQ(size, 21u);  // "file:///home/u/b.htm" and its terminator
  EXPECT_EQ(UrlCombineW(nullptr, u"b", buffer, &size, 0), E_INVALIDARG);
}

TEST(ShellPath, UrlCreateFromPath) {
  struct Case {
    const char16_t* path;
    HRESULT hr;
    // S_FALSE marks input handed back unchanged, being a URL already or not rooted. A percent sign
    // becomes %25 so that it is not read as an escape later.
    std::u16string url;
  } cases[] = {
      {u"/home/u/My Pages/a.htm", S_OK, u"file:///home/u/My%20Pages/a.htm"},
      {u"/home/u/100%.htm", S_OK, u"file:///home/u/100%25.htm"},
      {u"\\home\\u\\a.htm", S_OK, u"file:///home/u/a.htm"},
      {u"file:///already", S_FALSE, u"file:///already"},
      {u"relative/a.htm", S_FALSE, u"relative/a.htm"},
  };
  for (const auto& c : cases) {
    char16_t buffer[INTERNET_MAX_URL_LENGTH] = {};
    DWORD size = INTERNET_MAX_URL_LENGTH;
    EXPECT_EQ(UrlCreateFromPathW(c.path, buffer, &size, 0), c.hr);
    EXPECT_EQ(std::u16string(buffer), c.url);
  }
}

TEST(ShellPath, RelativePath) {
  struct Case {
    const char16_t* from;
    // Decides whether the last part of from is a folder to start in or a file to drop:
    // /home/u/a.htm as a file starts in /home/u.
    DWORD fromAttr;
    const char16_t* to;
    BOOL ok;
    std::u16string expected;
  } cases[] = {
      {u"/home/u", FILE_ATTRIBUTE_DIRECTORY, u"/home/u/a.htm", TRUE, u"./a.htm"},
      {u"/home/u/", FILE_ATTRIBUTE_DIRECTORY, u"/home/u/img/x.png", TRUE, u"./img/x.png"},
      {u"/home/u/site", FILE_ATTRIBUTE_DIRECTORY, u"/home/u/img/x.png", TRUE, u"../img/x.png"},
      {u"\\home\\u\\site", FILE_ATTRIBUTE_DIRECTORY, u"\\home\\v\\x.png", TRUE, u"../../v/x.png"},
      {u"/home/u/a.htm", FILE_ATTRIBUTE_NORMAL, u"/home/u/b.htm", TRUE, u"./b.htm"},
      {u"//home//u", FILE_ATTRIBUTE_DIRECTORY, u"/home/u/a.htm", TRUE, u"./a.htm"},
      {u"home/u", FILE_ATTRIBUTE_DIRECTORY, u"/home/u/a.htm", FALSE, u""},
  };
  for (const auto& c : cases) {
    // The leading x shows that a failed call empties the buffer.
    char16_t buffer[MAX_PATH] = {u'x'};
    EXPECT_EQ(PathRelativePathToW(buffer, c.from, c.fromAttr, c.to, FILE_ATTRIBUTE_NORMAL), c.ok);
    EXPECT_EQ(std::u16string(buffer), c.expected);
  }
  std::u16string deep = u"/";
  // Makes 1 + 60 * 6 = 361 characters, more than MAX_PATH (260), so the result cannot fit.
  for (int i = 0; i < 60; ++i) deep += u"abcde/";
  char16_t buffer[MAX_PATH];
  EXPECT_FALSE(PathRelativePathToW(buffer, u"/x", FILE_ATTRIBUTE_DIRECTORY, deep.c_str(),
                                   FILE_ATTRIBUTE_NORMAL));
}

TEST(ShellPath, FileExists) {
  EXPECT_TRUE(PathFileExistsW(u"/"));
  EXPECT_FALSE(PathFileExistsW(u"/no/such/folder/anywhere"));
  EXPECT_FALSE(PathFileExistsW(u""));
  EXPECT_FALSE(PathFileExistsW(nullptr));
}

}  // namespace
