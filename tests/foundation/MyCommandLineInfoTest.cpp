// The command line: only the first plain argument becomes the start-up document, the "browse"
// flag or any other flag changes nothing the program uses, an absolute path is a file, and a
// relative one is taken from the directory the editor was started in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/MyCommandLineInfo.h"
#include "platform/base/Utf.h"

namespace {

// A relative name as the parser must give it back: from the current directory.
std::u16string FromHere(const std::u16string& name) {
  if (name.empty() || name[0] == u'/') return name;
  return Utf8ToUtf16((std::filesystem::current_path() / Utf16ToUtf8(name)).lexically_normal().string());
}

struct MyCommandLineInfoCase {
  const char* name;
  std::vector<std::u16string> args;
  std::u16string file;
  BOOL browse;
};

TEST(MyCommandLineInfo, OnlyTheFirstPlainArgumentIsTheDocumentAndFlagsChangeNothingUsed) {
  const std::vector<MyCommandLineInfoCase> cases = {
      {"nothing", {}, u"", TRUE},
      {"one file", {u"/home/u/a.htm"}, u"/home/u/a.htm", TRUE},
      {"two files", {u"first.htm", u"second.htm"}, u"first.htm", TRUE},
      {"browse", {u"-browse", u"page.htm"}, u"page.htm", FALSE},
      {"browse alone", {u"-browse"}, u"", FALSE},
      {"browse in other capitals", {u"-Browse", u"page.htm"}, u"page.htm", TRUE},
      {"an absolute path is no flag", {u"/browse"}, u"/browse", TRUE},
      {"an unknown flag", {u"-zzz", u"page.htm"}, u"page.htm", TRUE},
      {"a Japanese file name", {u"/tmp/見本.htm"}, u"/tmp/見本.htm", TRUE},
      {"a relative path with a step back", {u"sub/../見本.htm"}, u"見本.htm", TRUE},
      // A path is the file's own name: its percent signs are characters of the name.
      {"percent signs in a path", {u"/tmp/x%41.html"}, u"/tmp/x%41.html", TRUE},
      {"an escaped blank in a relative path", {u"a%20b.html"}, u"a%20b.html", TRUE},
      // A file: URL is decoded, as a URL is.
      {"a file URL", {u"file:///tmp/a%20b.html"}, u"/tmp/a b.html", TRUE},
      {"a file URL of this host", {u"FILE://localhost/tmp/x%41.html"}, u"/tmp/xA.html", TRUE},
      {"a file URL with UTF-8 escapes", {u"file:///tmp/%E8%A6%8B%E6%9C%AC.htm"}, u"/tmp/見本.htm", TRUE},
      {"only the first argument is a URL", {u"file:///tmp/a.htm", u"file:///tmp/b.htm"}, u"/tmp/a.htm", TRUE},
      // A URL's fragment names a place in the page; an escaped '#' and a path's own are the name's.
      {"a file URL's fragment", {u"file:///tmp/x#frag.html"}, u"/tmp/x", TRUE},
      {"a file URL's fragment after the name", {u"file:///tmp/x.html#top"}, u"/tmp/x.html", TRUE},
      {"an escaped number sign in a file URL", {u"file:///tmp/x%23frag.html"}, u"/tmp/x#frag.html", TRUE},
      {"a number sign in a path", {u"/tmp/x#frag.html"}, u"/tmp/x#frag.html", TRUE},
  };
  for (const MyCommandLineInfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    AfxSetCommandLineArgs(c.args);
    CMyCommandLineInfo info;
    AfxParseCommandLine(info);
    EXPECT_EQ(info.m_strFileName.str(), FromHere(c.file));
    EXPECT_EQ(info.m_browse, c.browse);
  }
  AfxSetCommandLineArgs({});
}

TEST(MyCommandLineInfo, TheStandardParsingTurnsANamedFileIntoAnOpenAndKeepsPrintToArguments) {
  AfxSetCommandLineArgs({u"-pt", u"doc.htm", u"printer", u"driver", u"port"});
  CMyCommandLineInfo printTo;
  AfxParseCommandLine(printTo);
  EXPECT_EQ(printTo.m_nShellCommand, CCommandLineInfo::FilePrintTo);
  EXPECT_EQ(printTo.m_strFileName.str(), FromHere(u"doc.htm"));
  EXPECT_EQ(printTo.m_strPrinterName.str(), u"printer");
  EXPECT_EQ(printTo.m_strPortName.str(), u"port");

  AfxSetCommandLineArgs({u"doc.htm"});
  CMyCommandLineInfo open;
  AfxParseCommandLine(open);
  EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
  AfxSetCommandLineArgs({});
}

}  // namespace
