/*
 * Checks how CHtmlStr cuts, rewrites, decodes, joins and relativises URLs and file paths. Most
 * tests run a local table of cases through a method and compare the resulting text. What depends
 * on the page being designed is reached through the global g_designDocumentSource, which a test
 * replaces for a scope by a fake, either with the DesignDocumentUrl fixture or with an override of
 * its own. Outputs often start with a marker text, so that a call that must leave them alone can
 * be told from one that writes. The folder test builds a real directory under the temp path and
 * removes it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "text/IDesignDocumentSource.h"
#include "text/HtmlStr.h"

namespace {

std::u16string HtmlStrUrlsS(const CHtmlStr& h) { return h.GetText().str(); }

// Plays the document being designed. An empty URL stands for a document that has none: the call
// then returns FALSE and does not write to the caller's string.
class FakeDesignDocument : public IDesignDocumentSource {
 public:
  explicit FakeDesignDocument(const char16_t* url) : m_url(url) {}
  BOOL GetDesignDocumentUrl(CString& url) override {
    if (m_url.IsEmpty()) return FALSE;
    url = m_url;
    return TRUE;
  }
  // The last row of the refs table in CombineAndRelativise spells out this same name in its base
  // and target, so the texts have to change together.
  CString GetWorkingCopyTmpName() override { return u"(~-~)quorvane-back~d.tmp"; }

 private:
  CString m_url;
};

// Members are destroyed in reverse order of declaration, so m_shown has to stay below m_fake: the
// override then ends before the fake it points to is freed.
class DesignDocumentUrl : public ::testing::Test {
 protected:
  // The reset comes first for two reasons. Assigning m_fake frees the previous fake, which an
  // active override would still point to. And without it the new override would be constructed
  // before the old one is destroyed, so the two would overlap and end in the wrong order.
  void Use(const char16_t* url) {
    m_shown.reset();
    m_fake = std::make_unique<FakeDesignDocument>(url);
    m_shown = std::make_unique<ScopedServiceOverride<IDesignDocumentSource*>>(g_designDocumentSource, m_fake.get());
  }
  std::unique_ptr<FakeDesignDocument> m_fake;
  std::unique_ptr<ScopedServiceOverride<IDesignDocumentSource*>> m_shown;
};

// The rows show where the methods differ. GetFileNamePart takes a backslash as a separator and
// GetLastUrlSegment does not, so the drive path comes back whole as a segment. Extension and title
// split at the last dot: "b.c.htm" gives "htm" and "b.c". Without a dot the title is empty too,
// not the whole name.
TEST(HtmlStrUrls, Pieces) {
  struct Case {
    const char16_t* text;
    std::u16string name, segment, extension, title;
  } cases[] = {
      {u"/home/a/b.c.htm", u"b.c.htm", u"b.c.htm", u"htm", u"b.c"},
      {u"C:\\a\\b.c.htm", u"b.c.htm", u"C:\\a\\b.c.htm", u"htm", u"b.c"},
      {u"/home/a/readme", u"readme", u"readme", u"", u""},
      {u"name", u"name", u"name", u"", u""},
      {u"http://x.org/p/q.png", u"q.png", u"q.png", u"png", u"q"},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    EXPECT_EQ(h.GetFileNamePart().str(), c.name);
    EXPECT_EQ(h.GetLastUrlSegment().str(), c.segment);
    EXPECT_EQ(h.GetExtension().str(), c.extension);
    EXPECT_EQ(h.GetFileTitle().str(), c.title);
  }
  // Each cut looks for its own separator and removes it with what follows: "/a/b\c" loses "\c",
  // then "/b". The order matters here, since cutting at the slash first would take the backslash
  // away as well and leave nothing for the other call to find.
  CHtmlStr cut(u"/a/b\\c");
  EXPECT_TRUE(cut.CutAtLastBackslash());
  EXPECT_EQ(HtmlStrUrlsS(cut), u"/a/b");
  EXPECT_TRUE(cut.CutAtLastSlash());
  EXPECT_EQ(HtmlStrUrlsS(cut), u"/a");
  // With no separator to cut at, the answer is FALSE and the text stays whole.
  CHtmlStr none(u"abc");
  EXPECT_FALSE(none.CutAtLastBackslash());
  EXPECT_FALSE(none.CutAtLastSlash());
  EXPECT_EQ(HtmlStrUrlsS(none), u"abc");

  // The scheme is compared without regard to case, and "http:/" with one slash is not enough. An
  // https address is not an http one for these methods, so it counts as neither.
  EXPECT_TRUE(CHtmlStr(u"HTTP://x").IsHttpUrl());
  EXPECT_FALSE(CHtmlStr(u"http:/").IsHttpUrl());
  EXPECT_TRUE(CHtmlStr(u"File:///x").IsFileUrl());
  EXPECT_TRUE(CHtmlStr(u"https://x").IsNeitherHttpNorFileUrl());
}

TEST(HtmlStrUrls, ExistingFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_htmlstr_urls";
  std::filesystem::create_directories(dir / "sub");
  const CString base = CString::FromUtf8(dir.string());
  // The last segment is dropped even when it names an existing folder, so "\sub" gives base, while
  // the trailing slash in "/sub/" keeps sub. From there the path climbs to the nearest folder on
  // disk, past "deeper" and "missing" in the first row. A path with no existing ancestor ends at
  // "/".
  struct Case {
    CString path, expected;
  } cases[] = {
      {base + u"/sub/missing/deeper/x.htm", base + u"/sub"},
      {base + u"/sub/", base + u"/sub"},
      {base + u"\\sub", base},  // a backslash is a separator too
      {u"/no-such-root-qv/a/b", u"/"},
      {u"nothing", u"/"},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.path.GetString());
    h.ToExistingFolder();
    EXPECT_EQ(HtmlStrUrlsS(h), c.expected.str());
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so the folder is removed even
  // after a failed case.
  std::filesystem::remove_all(dir);
}

// Two rows depend on the order of steps. In PercentEncodeSeparators the '%' of the text becomes
// %25 but the one in the new %2F is not escaped again. In FileUrlToPath the fragment is cut before
// escapes are decoded: "x%23frag.html" becomes "x#frag.html", and decoding first would have lost
// "frag.html" as a fragment.
TEST(HtmlStrUrls, Conversions) {
  struct Rewrite {
    // A member pointer lets different rewrites share one loop. It fits methods that take no
    // argument, return nothing and change the string in place.
    void (CHtmlStr::*op)();
    const char16_t* text;
    std::u16string result;
  } rewrites[] = {
      {&CHtmlStr::ToFileUrlSlashes, u"file://x\\y", u"file:///x/y"},
      {&CHtmlStr::RemoveFileScheme, u"file:///home/a file:///b", u"/home/a /b"},
      {&CHtmlStr::RemoveFileScheme, u"file://server/a", u"server/a"},
      {&CHtmlStr::RemoveFileSchemes, u"FILE://a file://b", u"a b"},
      {&CHtmlStr::RemoveLeadingDotSlash, u"./a/./b", u"a/./b"},
      {&CHtmlStr::RemoveSchemeAndLeadingSlash, u"http://host/p", u"host/p"},
      {&CHtmlStr::RemoveSchemeAndLeadingSlash, u"/p", u"p"},
      {&CHtmlStr::SlashesToBackslashes, u"a/b\\c", u"a\\b\\c"},
      {&CHtmlStr::BackslashesToSlashes, u"a\\b/c", u"a/b/c"},
      {&CHtmlStr::PercentEncodeSeparators, u"50%/a b\u00A0c", u"50%25%2Fa%20b%20c"},
      {&CHtmlStr::FileUrlToPath, u"file:///home/My%20Pages/a.htm", u"/home/My Pages/a.htm"},
      {&CHtmlStr::FileUrlToPath, u"file:////home/a.htm", u"/home/a.htm"},
      // Without "://" only separators and escapes change.
      {&CHtmlStr::FileUrlToPath, u"/home/x%41\\y", u"/home/xA/y"},
      {&CHtmlStr::FileUrlToPath, u"file:///home/%E3%81%82.htm", u"/home/\u3042.htm"},
      // A URL's fragment is no part of the name; an escaped '#' is, and so is a path's own.
      {&CHtmlStr::FileUrlToPath, u"file:///home/x#frag.html", u"/home/x"},
      {&CHtmlStr::FileUrlToPath, u"file:///home/x.html#top", u"/home/x.html"},
      {&CHtmlStr::FileUrlToPath, u"file:///home/x%23frag.html", u"/home/x#frag.html"},
      {&CHtmlStr::FileUrlToPath, u"/home/x#frag.html", u"/home/x#frag.html"},
  };
  for (const Rewrite& r : rewrites) {
    CHtmlStr h(r.text);
    (h.*r.op)();
    EXPECT_EQ(HtmlStrUrlsS(h), r.result) << CString(r.text).ToUtf8();
  }

  // Both conversions run on the same object, so the second starts from the first one's result: the
  // space becomes %20 and then a space again.
  CHtmlStr u(u"/home/My Pages/a.htm");
  u.PathToFileUrl();
  EXPECT_EQ(HtmlStrUrlsS(u), u"file:///home/My%20Pages/a.htm");
  u.FileUrlToPath();
  EXPECT_EQ(HtmlStrUrlsS(u), u"/home/My Pages/a.htm");

}

// Neighbouring escapes are judged together as a run of bytes. %E3%81%82 is a complete UTF-8
// sequence and gives one character, while %E3%81 lacks the third byte and gives one character for
// each byte. In "%E9t%E9" the letter splits the escapes into two runs.
TEST(HtmlStrUrls, PercentDecode) {
  struct Case {
    const char16_t* text;
    std::u16string decoded;
  } cases[] = {
      {u"%41%42", u"AB"},
      {u"%E3%81%82", u"\u3042"},                 // UTF-8 runs become one character
      {u"%F0%9F%98%80", u"\U0001F600"},
      {u"%E9t%E9", u"\u00E9t\u00E9"},            // not UTF-8: Latin-1
      {u"%E3%81", u"\u00E3\u0081"},              // a cut sequence: Latin-1
      {u"%C0%AF", u"\u00C0\u00AF"},              // an overlong form is not UTF-8
      {u"%zz", u"%zz"},                          // not an escape: kept as it is
      {u"100%", u"100%"},                        // a '%' at the end reads nothing beyond
      {u"a%4", u"a%4"},
      {u"%2541", u"%41"},                        // decoded once
      {u"", u""},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    h.PercentDecode();
    EXPECT_EQ(HtmlStrUrlsS(h), c.decoded) << h.GetText().ToUtf8();
  }
  // The scanning variant follows the same rules in one text: %41 gives "A", %25 gives a '%' whose
  // following "41" is not read again, and "%4" has too few digits and stays.
  CHtmlStr scan(u"%41%2541%4");
  scan.PercentDecodeByScan();
  EXPECT_EQ(HtmlStrUrlsS(scan), u"A%41%4");
  EXPECT_EQ(CHtmlStr::HexDigitValue(u'b'), 11);
  EXPECT_EQ(CHtmlStr::HexDigitValue(u'F'), 15);
  // A character that is no hex digit gives 0, which cannot be told from the digit '0', so a caller
  // has to check the character beforehand.
  EXPECT_EQ(CHtmlStr::HexDigitValue(u'g'), 0);
}

TEST(HtmlStrUrls, CombineAndRelativise) {
  CHtmlStr h;
  CString out;
  // The base names a file, so "a.htm" gives way to the reference. Escapes are decoded in the
  // result, backslashes become slashes, and ".." removes a folder: "d/" goes in the third call.
  h.CombineUrl(u"file:///home/u/site/a.htm", u"img/my%20pic.png", out);
  EXPECT_EQ(out.str(), u"file:///home/u/site/img/my pic.png");
  h.CombineUrl(u"\\home\\u\\a.htm", u"b.htm", out);
  EXPECT_EQ(out.str(), u"/home/u/b.htm");
  h.CombineUrl(u"http://example.com/d/a.htm", u"../b.htm", out);
  EXPECT_EQ(out.str(), u"http://example.com/b.htm");

  // Unlike CombineUrl, GetRelativePath takes its base as a folder: "u" itself counts, and from
  // "site" one ".." is needed to reach "img".
  EXPECT_TRUE(h.GetRelativePath(u"file:///home/u", u"file:///home/u/img/a.png", out));
  EXPECT_EQ(out.str(), u"img/a.png");
  EXPECT_TRUE(h.GetRelativePath(u"/home/u/site", u"/home/u/img/a.png", out));
  EXPECT_EQ(out.str(), u"../img/a.png");
  // A base that is not absolute fails and empties the output, which still held "../img/a.png" from
  // the call before.
  EXPECT_FALSE(h.GetRelativePath(u"relative", u"/home/a.png", out));
  EXPECT_EQ(out.str(), u"");

  // Here the base is a document again, so its file name does not count. TRUE means a relative form
  // was found, and FALSE means out receives the target as it was given. A target in the same
  // document shrinks to its fragment, "#top".
  struct Case {
    const char16_t *base, *target;
    BOOL answer;
    std::u16string out;
  } refs[] = {
      {u"file:///home/u/a.htm", u"/home/u/pic.png", TRUE, u"pic.png"},
      {u"file:///home/u/a.htm", u"/home/u/My%20Pics/p.png", TRUE, u"My Pics/p.png"},
      {u"file:///home/u/a.htm", u"/home/v/p.png", TRUE, u"../v/p.png"},
      {u"file:///home/u/a.htm", u"file:///home/u/a.htm#top", TRUE, u"#top"},
      {u"file:///home/u/a.htm", u"file:///home/u/b.htm#top", TRUE, u"b.htm#top"},
      {u"file:///home/u/a.htm", u"http://x.org/p", FALSE, u"http://x.org/p"},
      {u"file:///home/u/a.htm", u"https://x.org/p", FALSE, u"https://x.org/p"},
      {u"file:///home/u/a.htm", u"x", FALSE, u"x"},
      {u"file:///home/u/a.htm", u"mailto:a@b", FALSE, u"mailto:a@b"},
      {u"/home/u/a.htm", u"file:///home/u/x/y.css", TRUE, u"x/y.css"},
      // The working copy's name is never written into a reference.
      {u"file:///home/u/(~-~)quorvane-back~d.tmp", u"file:///home/u/(~-~)quorvane-back~d.tmp#s",
       TRUE, u"#s"},
  };
  // The rows pass their base themselves, so the fake needs no URL. It still answers the working
  // copy's name, which the last row is about.
  FakeDesignDocument fake(u"");
  {
    ScopedServiceOverride<IDesignDocumentSource*> shown(g_designDocumentSource, &fake);
    for (const auto& c : refs) {
      // The marker proves that the output is written on FALSE too: it must become the target.
      CString result(u"untouched");
      EXPECT_EQ(h.MakeRelativeReference(c.base, c.target, result), c.answer) << CString(c.target).ToUtf8();
      EXPECT_EQ(result.str(), c.out) << CString(c.target).ToUtf8();
    }
  }
  // MakeRelativeFileReference differs from MakeRelativeReference here: on FALSE it leaves the
  // output alone instead of copying the target.
  CString untouched(u"same");
  EXPECT_FALSE(h.MakeRelativeFileReference(u"/home/u/a.htm", u"http://x", untouched));
  EXPECT_EQ(untouched.str(), u"same");
}

TEST(HtmlStrUrls, LocalFileReferences) {
  // Double quotes around a drive path are looked through, single quotes are not, yet a file URL is
  // recognised inside either. A drive with nothing after it, "C:", is not a file.
  struct Case {
    const char16_t* value;
    BOOL local;
  } cases[] = {
      {u"\"file:///home/a.png\"", TRUE}, {u"C:\\x.gif", TRUE},   {u"\"C:\\x.gif\"", TRUE},
      {u"'C:\\x.gif'", FALSE},           {u"'file:///x'", TRUE}, {u"C:", FALSE},
      {u"img/a.png", FALSE},             {u"", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(CHtmlStr::IsLocalFileReference(c.value), c.local);
  CString q(u"\"a\"");
  CHtmlStr::StripDoubleQuotes(q);
  EXPECT_EQ(q.str(), u"a");
  // In a text of one character the opening quote is also the closing one. The result has to be
  // empty, so the length must not drop by two.
  CString one(u"\"");
  CHtmlStr::StripDoubleQuotes(one);
  EXPECT_EQ(one.str(), u"");
}

TEST_F(DesignDocumentUrl, RelativeAndAbsoluteReferencesKeepQuotes) {
  Use(u"file:///home/u/site/index.htm");
  CHtmlStr h;
  CString out;
  // The quotes are taken off for the conversion and put back in the same kind, single or double. A
  // reference that cannot become relative, such as the http one, comes back unchanged.
  h.MakeRelativeReferenceKeepQuotes(u"\"file:///home/u/site/img/a.png\"", out);
  EXPECT_EQ(out.str(), u"\"img/a.png\"");
  h.MakeRelativeReferenceKeepQuotes(u"file:///home/u/site/img/a.png", out);
  EXPECT_EQ(out.str(), u"img/a.png");
  h.MakeRelativeReferenceKeepQuotes(u"'http://x.org/'", out);
  EXPECT_EQ(out.str(), u"'http://x.org/'");
  // An empty reference writes nothing, not even an empty text.
  out = u"kept";
  h.MakeRelativeReferenceKeepQuotes(u"", out);
  EXPECT_EQ(out.str(), u"kept");

  h.MakeAbsoluteReference(u"\"img/a b.png\"", out);
  EXPECT_EQ(out.str(), u"\"file:///home/u/site/img/a b.png\"");
  h.MakeAbsoluteReference(u"../x.css", out);
  EXPECT_EQ(out.str(), u"file:///home/u/x.css");

  // Here the object's own text is the target, while the calls on h take it as an argument.
  CHtmlStr target(u"/home/u/site/p.htm");
  target.MakeRelativeToDocument(out);
  EXPECT_EQ(out.str(), u"p.htm");
  // No relative path reaches a file on a drive: the out keeps what it held.
  out = u"kept";
  CHtmlStr(u"C:\\x.gif").MakeRelativeToDocument(out);
  EXPECT_EQ(out.str(), u"kept");
  out = u"C:\\x.gif";
  h.MakeRelativeReferenceKeepQuotes(u"\"C:\\x.gif\"", out);
  EXPECT_EQ(out.str(), u"\"C:\\x.gif\"");

  // The return value is the length of the relative path: "css/a.css" has 9 characters.
  EXPECT_EQ(h.MakeRelativeToDocumentFile(u"/home/u/site/css/a.css", out), 9);
  EXPECT_EQ(out.str(), u"css/a.css");
  h.MakeQuotedRelativeReference(u"\"/home/u/other/a.css\"", out);
  EXPECT_EQ(out.str(), u"\"../other/a.css\"");
}

// Covers two ways to have no document: a source that returns FALSE for its URL, and no source at
// all.
TEST_F(DesignDocumentUrl, WithoutADocumentNothingChanges) {
  Use(u"");
  CHtmlStr h;
  CString out(u"previous");
  EXPECT_EQ(h.MakeRelativeToDocumentFile(u"/a/b.css", out), 0);
  EXPECT_EQ(out.str(), u"previous");
  // Quotes are put around whatever the output holds, so the text that was kept ends up quoted.
  h.MakeQuotedRelativeReference(u"/a/b.css", out);
  EXPECT_EQ(out.str(), u"\"previous\"");
  out = u"x";
  h.CombineWithDocumentUrl(u"a.htm", out);
  EXPECT_EQ(out.str(), u"x");
  ScopedServiceOverride<IDesignDocumentSource*> none(g_designDocumentSource, nullptr);
  h.MakeAbsoluteReference(u"a.htm", out);
  EXPECT_EQ(out.str(), u"x");
}

}  // namespace
