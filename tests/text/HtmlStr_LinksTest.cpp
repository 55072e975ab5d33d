/*
 * Checks how CHtmlStr rewrites the href and src values of a tag against the address of the design
 * document, and how it marks a page's body as not editable. The TagLinks fixture supplies a
 * document through g_designDocumentSource, and one table gives the expected result in both
 * directions. A separate suite runs the same calls without a document, where links must keep their
 * text.
 */
#include <gtest/gtest.h>

#include "text/IDesignDocumentSource.h"
#include "text/HtmlStr.h"

namespace {

class HtmlStrLinksSiteDocument : public IDesignDocumentSource {
 public:
  BOOL GetDesignDocumentUrl(CString& url) override {
    url = u"file:///home/u/site/(~-~)quorvane-back~d.htm";
    return TRUE;
  }
  CString GetWorkingCopyTmpName() override { return u"(~-~)quorvane-back~d.tmp"; }
};

class TagLinks : public ::testing::Test {
 protected:
  HtmlStrLinksSiteDocument m_document;
  // Must stay declared after m_document: members are destroyed in reverse order, so the document
  // outlives the override that points to it.
  ScopedServiceOverride<IDesignDocumentSource*> m_site{g_designDocumentSource, &m_document};
};

struct LinkCase {
  const char16_t* tag;
  const char16_t* relative;  // after RelativizeTagLinks
  const char16_t* absolute;  // after AbsolutizeTagLinks
};

const LinkCase kLinks[] = {
    {u"<a href=\"file:///home/u/site/img/a.htm\">", u"<a href=\"img/a.htm\">",
     u"<a href=\"file:///home/u/site/img/a.htm\">"},
    {u"<img src=\"img/b.png\">", u"<img src=\"img/b.png\">",
     u"<img src=\"file:///home/u/site/img/b.png\">"},
    {u"<a href=\"http://x.org/p\">", u"<a href=\"http://x.org/p\">",
     u"<a href=\"http://x.org/p\">"},
    {u"<a href=\"C:\\pages\\a.htm\">", u"<a href=\"C:\\pages\\a.htm\">",
     u"<a href=\"C:\\pages\\a.htm\">"},  // a drive letter: local, never made absolute
    // Several links in one tag are each rewritten at their own place.
    {u"<img SRC=\"file:///home/u/site/a/long/path/x.png\" title=t "
     u"HREF=\"file:///home/u/site/b.htm\">",
     u"<img SRC=\"a/long/path/x.png\" title=t HREF=\"b.htm\">",
     u"<img SRC=\"file:///home/u/site/a/long/path/x.png\" title=t "
     u"HREF=\"file:///home/u/site/b.htm\">"},
    {u"<img src=a.png alt=\"x\" src=\"../up.png\">",
     u"<img src=a.png alt=\"x\" src=\"../up.png\">",
     u"<img src=file:///home/u/site/a.png alt=\"x\" src=\"file:///home/u/up.png\">"},
    {u"<br>", u"<br>", u"<br>"},
    {u"", u"", u""},
};

TEST_F(TagLinks, HrefAndSrcAreRewrittenInPlace) {
  for (const LinkCase& c : kLinks) {
    CHtmlStr relative(c.tag);
    relative.RelativizeTagLinks();
    EXPECT_EQ(relative.GetText().str(), std::u16string(c.relative)) << CString(c.tag).ToUtf8();
    // Starts again from the original tag, so each direction is tested alone and not as a round
    // trip.
    CHtmlStr absolute(c.tag);
    absolute.AbsolutizeTagLinks();
    EXPECT_EQ(absolute.GetText().str(), std::u16string(c.absolute)) << CString(c.tag).ToUtf8();
  }
}

// Uses plain TEST under its own suite name, because GoogleTest does not allow TEST and TEST_F to
// share a suite.
TEST(TagLinksWithoutDocument, ReferencesKeepTheirText) {
  // Without a design document nothing can be resolved; the links must not be emptied.
  for (const char16_t* t : {u"<a href=\"file:///home/u/a.htm\" src=x>",
                            u"<img src=\"img/b.png\" href=y>"}) {
    CHtmlStr relative(t);
    relative.RelativizeTagLinks();
    EXPECT_EQ(relative.GetText(), CString(t));
    CHtmlStr absolute(t);
    absolute.AbsolutizeTagLinks();
    EXPECT_EQ(absolute.GetText(), CString(t));
  }
}

// Looks only for the pieces that matter, so the attribute's place and quoting are left open. A
// text without a body tag must come back unchanged.
TEST(BodyNotEditable, SetsTheEditingAttributeToFalse) {
  CHtmlStr page(u"<html><head></head><body class=x>text</body></html>");
  page.SetBodyNotEditable();
  EXPECT_NE(page.GetText().Find(u"contentEditable"), -1);
  EXPECT_NE(page.GetText().Find(u"false"), -1);
  EXPECT_NE(page.GetText().Find(u"class=x"), -1);
  EXPECT_NE(page.GetText().Find(u">text</body>"), -1);

  CHtmlStr noBody(u"<p>text</p>");
  noBody.SetBodyNotEditable();
  EXPECT_EQ(noBody.GetText(), CString(u"<p>text</p>"));
}

}  // namespace
