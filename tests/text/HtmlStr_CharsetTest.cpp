/*
 * Checks how a charset name is located, read and written in HTML text held by CHtmlStr.
 * Table-driven cases pin the start and length found for the content-type form and the quoted form,
 * then come the readers that turn such a range into a trimmed string. Later tests insert a META
 * declaration and read it back, so writer and readers must agree on quoting. The last group looks
 * for a declaration and the end of the head start tag together. Each test builds its own text, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "text/HtmlStr.h"

namespace {

// Gives UTF-8 for failure messages; the char16_t pointers of the tables convert to CString on the
// call.
std::string U8(const CString& s) { return s.ToUtf8(); }

// start and length count char16_t units from the beginning of the text; both are -1 when nothing
// is found.
struct RangeCase {
  const char16_t* text;
  BOOL found;
  int start, length;
};

// The value starts after '=' and any blanks, and here a quote or '/' ends it. In the first case
// "content='" takes 9 characters, "text/html; " 11 and "charset=" 8, so the value starts at 28. An
// end directly after '=' still counts as found, with length 0.
const RangeCase kContentType[] = {
    {u"content='text/html; charset=Shift_JIS'", TRUE, 28, 9},
    {u"content=\"TEXT/HTML ; CharSet = euc-jp\">", TRUE, 31, 6},
    {u"text/html; charset=utf-8", FALSE, -1, -1},  // runs to the end of the text
    {u"text/html; charset=utf-8'", TRUE, 19, 5},
    {u"text/html charset=utf-8'", FALSE, -1, -1},  // no ';'
    {u"text/html;", FALSE, -1, -1},
    {u"text/html; encoding=utf-8'", FALSE, -1, -1},
    {u"text/html; charset utf-8'", FALSE, -1, -1},
    {u"text/html; charset='", TRUE, 19, 0},
    {u"text/html;\u00a0charset=x/", TRUE, 19, 1},
    {u"", FALSE, -1, -1},
};

TEST(Charset, ContentTypeFormNeedsEveryPieceAndAnEnd) {
  for (const RangeCase& c : kContentType) {
    CHtmlStr text(c.text);
    // Starts from 7 so that a failing search has to write -1 to both fields to pass.
    CHtmlStr::Range range{7, 7};
    EXPECT_EQ(text.FindContentTypeCharsetRange(range), c.found) << U8(c.text);
    EXPECT_EQ(range.start, c.start) << U8(c.text);
    EXPECT_EQ(range.length, c.length) << U8(c.text);
  }
}

// Blanks around '=' are allowed and the name matches in either case: in the second entry the quote
// stands at 16, so the value starts at 17.
const RangeCase kQuoted[] = {
    {u"<meta charset=\"utf-8\">", TRUE, 15, 5},
    {u"<meta CHARSET = 'euc-jp'>", TRUE, 17, 6},
    {u"<meta charset='utf-8\">", TRUE, 15, 5},  // either quote closes
    {u"<meta charset=utf-8>", FALSE, -1, -1},
    {u"<meta charset=\"utf-8>", FALSE, -1, -1},
    {u"charset", FALSE, -1, -1},
    // Only the first "charset" counts: a content-type form before hides the quoted form.
    {u"content='text/html; charset=x'><meta charset='y'>", FALSE, -1, -1},
};

TEST(Charset, QuotedFormReadsBetweenQuotes) {
  for (const RangeCase& c : kQuoted) {
    CHtmlStr text(c.text);
    CHtmlStr::Range range;
    EXPECT_EQ(text.FindQuotedCharsetRange(range), c.found) << U8(c.text);
    EXPECT_EQ(range.start, c.start) << U8(c.text);
    EXPECT_EQ(range.length, c.length) << U8(c.text);
  }
}

// The quoted value stands earlier in the first text, yet b is read: the order in which the forms
// are tried decides, not their position.
TEST(Charset, CharsetRangeTriesContentTypeFirst) {
  CHtmlStr both(u"<meta charset='a'><meta content='text/html; charset=b'>");
  CHtmlStr::Range range;
  ASSERT_TRUE(both.FindCharsetRange(range));
  EXPECT_EQ(both.GetText().Mid(range.start, range.length), CString(u"b"));
  CHtmlStr quoted(u"<meta charset='a'>");
  ASSERT_TRUE(quoted.FindCharsetRange(range));
  EXPECT_EQ(range.start, 15);
  CHtmlStr none(u"<p>");
  EXPECT_FALSE(none.FindCharsetRange(range));
}

// Failures differ in what they do to out: a value that trims to nothing returns FALSE but empties
// out, while a text without a declaration returns FALSE and leaves it alone. A caller must
// therefore test the result, not the string.
TEST(Charset, ReadersTrimAndReportEmptyValues) {
  CString out = u"untouched";
  CHtmlStr blanks(u"text/html; charset=\u00a0 '");
  EXPECT_FALSE(blanks.GetContentTypeCharset(out));
  EXPECT_EQ(out, CString());  // written even when empty

  out = u"untouched";
  CHtmlStr missing(u"<p>");
  EXPECT_FALSE(missing.GetContentTypeCharset(out));
  EXPECT_FALSE(missing.GetQuotedCharset(out));
  EXPECT_FALSE(missing.GetCharsetFromText(out));
  EXPECT_EQ(out, CString(u"untouched"));

  CHtmlStr quoted(u"<meta charset=' Shift_JIS '>");
  EXPECT_TRUE(quoted.GetQuotedCharset(out));
  EXPECT_EQ(out, CString(u"Shift_JIS"));
  EXPECT_TRUE(quoted.GetCharsetFromText(out));
  EXPECT_EQ(out, CString(u"Shift_JIS"));

  CHtmlStr contentType(u"content=\"text/html; charset=EUC-JP\"");
  EXPECT_TRUE(contentType.GetCharsetFromText(out));
  EXPECT_EQ(out, CString(u"EUC-JP"));
}

struct ParameterCase {
  const char16_t* text;
  BOOL read;
  const char16_t* value;
};

// Unlike the range search above, this reader accepts a value that runs to the end of the text, so
// the first entry gives utf-8 here. ';', '>' and the no-break space each end a value.
const ParameterCase kParameters[] = {
    {u"text/html; charset=utf-8", TRUE, u"utf-8"},
    {u"text/html; charset = iso-2022-jp;", TRUE, u"iso-2022-jp"},
    {u"x charset=abc\u00a0def", TRUE, u"abc"},
    {u"x charset=\"utf-8\"", TRUE, u"\""},  // a quote first reads as the quote alone
    {u"charset=utf-8", FALSE, u""},         // at index 0 it counts as none
    {u"text/html; charset utf-8", FALSE, u""},
    {u"text/html", FALSE, u""},
    {u"x charset=", TRUE, u""},
    {u"x CHARSET=a>b", TRUE, u"a"},
};

TEST(Charset, ReadCharsetParameterStopsAtTheValueEnd) {
  for (const ParameterCase& c : kParameters) {
    CHtmlStr text(c.text);
    CString out;
    EXPECT_EQ(text.ReadCharsetParameter(out), c.read) << U8(c.text);
    EXPECT_EQ(out, CString(c.value)) << U8(c.text);
  }
}

// The no-break space is at 2 and ';' at 4. From 0 the space is nearer, from 3 it already lies
// behind, and from 5 or beyond the text nothing is left to find.
TEST(Charset, ValueEndIsTheNearerOfNbspAndTheOthers) {
  CHtmlStr text(u"ab\u00a0c;d");
  EXPECT_EQ(text.FindValueEnd(0), 2);
  EXPECT_EQ(text.FindValueEnd(3), 4);
  EXPECT_EQ(text.FindValueEnd(5), -1);
  EXPECT_EQ(text.FindValueEnd(99), -1);
}

// The declaration goes in behind the whole start tag, attributes included. Its content value
// stands in single quotes, and the closing one gives the content-type form the end it needs, so
// the charset reads back.
TEST(Charset, InsertMetaCharsetGoesAfterTheHeadStartTag) {
  CHtmlStr page(u"<html><head lang=ja><title>t</title></head><body></body></html>");
  page.InsertMetaCharset(u"Shift_JIS");
  EXPECT_EQ(page.GetText(),
            CString(u"<html><head lang=ja><META http-equiv=Content-Type "
                    u"content='text/html; charset=Shift_JIS'><title>t</title></head>"
                    u"<body></body></html>"));
  CString charset;
  EXPECT_TRUE(page.GetCharsetFromText(charset));
  EXPECT_EQ(charset, CString(u"Shift_JIS"));
}

// A start tag inside a comment does not count, so the third text stays unchanged although it
// contains both tags.
TEST(Charset, InsertMetaCharsetNeedsBothHeadTags) {
  for (const char16_t* t : {u"<html><head><title>t</title><body></body></html>",
                            u"<html><body></body></html>", u"<!-- <head> --></head>", u""}) {
    CHtmlStr page(t);
    page.InsertMetaCharset(u"utf-8");
    EXPECT_EQ(page.GetText(), CString(t));
  }
}

// The underscore belongs to what is removed, so "charset=_SHIFT_JIS" leaves "charset=".
TEST(Charset, RemoveShiftJisSuffixIgnoresCase) {
  CHtmlStr text(u"x-sjis_Shift_JIS; charset=_SHIFT_JIS");
  text.RemoveShiftJisSuffix();
  EXPECT_EQ(text.GetText(), CString(u"x-sjis; charset="));
}

}  // namespace

namespace {

// The index is where a declaration could go: "<html>" and "<head>" take 6 characters each, giving
// 12, and "<head >" alone gives 7.
TEST(MetaCharset, FoundWithTheIndexAfterTheHeadStartTag) {
  CHtmlStr page(u"<html><head><meta charset=\"EUC-JP\"><title>t</title></head><body></body></html>");
  CString charset;
  int after = -1;
  EXPECT_TRUE(page.FindMetaCharsetAndHead(charset, after));
  EXPECT_EQ(charset, CString(u"EUC-JP"));
  EXPECT_EQ(after, 12);

  CHtmlStr contentType(u"<head ><meta http-equiv=\"content-type\" "
                       u"content=\"text/html; charset=Shift_JIS\"></head>");
  EXPECT_TRUE(contentType.FindMetaCharsetAndHead(charset, after));
  EXPECT_EQ(charset, CString(u"Shift_JIS"));
  EXPECT_EQ(after, 7);
}

// The script's quoted charset comes first in the text but describes the script, so it must be
// passed over.
TEST(MetaCharset, OnlyMetaDeclaresThePageCharset) {
  CHtmlStr page(u"<html><head><script charset=\"utf-16\" src=a.js></script>"
                u"<meta charset=\"Shift_JIS\"></head></html>");
  CString charset;
  int after = -1;
  EXPECT_TRUE(page.FindMetaCharsetAndHead(charset, after));
  EXPECT_EQ(charset, CString(u"Shift_JIS"));
}

// The result is FALSE although a charset is declared, because there is no head to give an index;
// -7 shows that the caller's value survives.
TEST(MetaCharset, WithoutHeadTheIndexIsNotWritten) {
  CHtmlStr page(u"<meta charset=\"utf-8\"><p>x</p>");
  CString charset;
  int after = -7;
  EXPECT_FALSE(page.FindMetaCharsetAndHead(charset, after));
  EXPECT_EQ(after, -7);
}

// The first call inserts utf-8 without reporting it, so charset stays empty. The second finds that
// declaration, returns its name and must not add another.
TEST(MetaCharset, DefaultDeclarationIsInsertedOnceAndThenFound) {
  const CString original(u"<html><head><title>t</title></head><body></body></html>");
  CHtmlStr page(original.GetString());
  CString charset;
  page.GetOrInsertMetaCharset(charset);
  EXPECT_EQ(charset, CString());
  EXPECT_EQ(page.GetText(),
            CString(u"<html><head><META http-equiv=Content-Type content='text/html; "
                    u"charset=utf-8'><title>t</title></head><body></body></html>"));
  const CString once = page.GetText();
  page.GetOrInsertMetaCharset(charset);
  EXPECT_EQ(charset, CString(u"utf-8"));
  EXPECT_EQ(page.GetText(), once);
}

// With no head there is nowhere to insert, and charset keeps what the caller put there.
TEST(MetaCharset, TextWithoutHeadStaysUnchanged) {
  for (const char16_t* t : {u"<p>x</p>", u"", u"<html><body>x</body></html>"}) {
    CHtmlStr page(t);
    CString charset = u"kept";
    page.GetOrInsertMetaCharset(charset);
    EXPECT_EQ(page.GetText(), CString(t));
    EXPECT_EQ(charset, CString(u"kept"));
  }
}

}  // namespace
