// A start tag the user wrote takes a command's change of its attributes and keeps the rest of
// its text as the file spells it; a tag that does not read as the tree's old writing is left to
// be written whole.
#include "source/StartTagSplice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/base/Utf.h"

namespace {

// Each row applies the difference between two writings of the tree to the tag as the user typed
// it. In the ALIGN row, before and after differ only in align, left against center, so that value
// is rewritten with the writing's double quotes, while the upper-case name, the line break and the
// unquoted ID=x come through untouched.
TEST(StartTagSplice, OnlyTheChangedAttributesChangeAndTheUsersSpellingStays) {
  // The style rows go one level deeper and compare declaration by declaration. 'Margin: 0 auto;
  // COLOR:Red' against "margin: 0px auto; color: blue" replaces just the two values, so the names
  // keep their case, COLOR: still has no blank after it and the single quotes stay. A plain
  // attribute such as ALIGN gets new quotes instead.
  const struct {
    const char* what;
    // The tag as the file spells it, then the tree's writing before and after the command. The
    // splice needs shown and before to agree on element name, attribute order and values; letter
    // case of names, quotes and line breaks may differ, and references are read first, so &copy;
    // matches ©.
    std::u16string shown, before, after;
    // Empty where the splice has to refuse. One blank is enough: a shown value of color:red
    // against color: red in the old writing gives no result, as do a repeated attribute, another
    // order and a quote left open.
    std::optional<std::u16string> spliced;
  } cases[] = {
      {"a style added after the last attribute, before the user's line break", u"<P\nCLASS=\"COPYRIGHT\"\n>",
       u"<p class=\"COPYRIGHT\">", u"<p class=\"COPYRIGHT\" style=\"text-align: right\">",
       u"<P\nCLASS=\"COPYRIGHT\" style=\"text-align: right\"\n>"},
      {"a value changed in place, the user's quotes given up for the writing's", u"<DIV ALIGN='left'\n  ID=x>",
       u"<div align=\"left\" id=\"x\">", u"<div align=\"center\" id=\"x\">", u"<DIV ALIGN=\"center\"\n  ID=x>"},
      {"an attribute taken away with the blanks before it", u"<P\nCLASS=\"a\"\nSTYLE=\"color: red\"\n>",
       u"<p class=\"a\" style=\"color: red\">", u"<p class=\"a\">", u"<P\nCLASS=\"a\"\n>"},
      {"the first taken away, a new one added", u"<TD WIDTH=\"10\" NOWRAP>", u"<td width=\"10\" nowrap>",
       u"<td nowrap bgcolor=\"#ffffff\">", u"<TD NOWRAP bgcolor=\"#ffffff\">"},
      {"a tag without attributes takes one after its name", u"<P\n>", u"<p>", u"<p class=\"x\">", u"<P class=\"x\"\n>"},
      {"references in the user's values read as their characters", u"<A HREF=\"a?b=1&amp;c=2\" TITLE=\"&copy;\">",
       u"<a href=\"a?b=1&amp;c=2\" title=\"©\">", u"<a href=\"a?b=1&amp;c=2\" title=\"©\" class=\"k\">",
       u"<A HREF=\"a?b=1&amp;c=2\" TITLE=\"&copy;\" class=\"k\">"},
      {"a self-closing slash stays last", u"<IMG SRC=\"a.png\" />", u"<img src=\"a.png\">",
       u"<img src=\"a.png\" alt=\"\">", u"<IMG SRC=\"a.png\" alt=\"\" />"},
      {"a style declaration added after the user's, their comment and case kept",
       u"<P STYLE=\"/* lead */ COLOR: red\">", u"<p style=\"/* lead */ COLOR: red\">",
       u"<p style=\"color: red; font-weight: bold\">", u"<P STYLE=\"/* lead */ COLOR: red; font-weight: bold\">"},
      {"style values replaced where they stand", u"<DIV STYLE='Margin: 0 auto; COLOR:Red'>",
       u"<div style=\"Margin: 0 auto; COLOR:Red\">", u"<div style=\"margin: 0px auto; color: blue\">",
       u"<DIV STYLE='Margin: 0px auto; COLOR:blue'>"},
      {"a style declaration taken away with its semicolon, the user's comment kept",
       u"<P STYLE=\"color: red; font-weight: bold /* b */;\">", u"<p style=\"color: red; font-weight: bold /* b */;\">",
       u"<p style=\"color: red\">", u"<P STYLE=\"color: red /* b */;\">"},
      {"a declaration added after one with a semicolon in its url, as compactly as the user wrote",
       u"<P STYLE=\"background: url('a;b.png') !important;\">", u"<p style=\"background: url('a;b.png') !important;\">",
       u"<p style=\"background: url('a;b.png') !important; text-align: center\">",
       u"<P STYLE=\"background: url('a;b.png') !important;text-align: center;\">"},
      {"a comment the user left open stays at the end", u"<P STYLE=\"color: red; /* open\">",
       u"<p style=\"color: red; /* open\">", u"<p style=\"color: blue\">", u"<P STYLE=\"color: blue; /* open\">"},
      {"a value the user wrote otherwise than the writing reads", u"<P STYLE=\"color:red\">",
       u"<p style=\"color: red\">", u"<p style=\"color: blue\">", std::nullopt},
      {"an attribute given twice", u"<P ID=a ID=b>", u"<p id=\"a\">", u"<p id=\"c\">", std::nullopt},
      {"another element's name", u"<DIV>", u"<p>", u"<p class=\"x\">", std::nullopt},
      {"attributes the writing put in another order", u"<P A=1 B=2>", u"<p a=\"1\" b=\"2\">",
       u"<p b=\"2\" a=\"1\">", std::nullopt},
      {"a tag cut short", u"<P CLASS=\"a", u"<p class=\"a\">", u"<p class=\"b\">", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::u16string> got = SpliceStartTag(c.shown, c.before, c.after);
    // Both sides must agree on whether there is a result before either is dereferenced below. A
    // mismatch here ends the whole test, so later rows do not run, whereas a wrong text only fails
    // its own row.
    ASSERT_EQ(got.has_value(), c.spliced.has_value()) << (got ? Utf16ToUtf8(*got) : std::string("none"));
    if (got) EXPECT_EQ(Utf16ToUtf8(*got), Utf16ToUtf8(*c.spliced));
  }
}

// The copy of a paragraph's start tag that a block put in mid-paragraph opens the rest of the
// text with: the id goes, and a name inside another attribute's value is that value's.
TEST(StartTagSplice, AnAttributeTakenAwayIsTheOneTheParserReads) {
  // Taking an attribute away also takes the blanks before it: in the third row the line break and
  // ID=x go together, leaving the break that stood before CLASS. The lower-case id passed below
  // matches ID as well.
  const struct {
    std::u16string tag;
    // Empty only for the tag whose quote never closes. A tag that has no id of its own, like the
    // onclick row, is no failure and comes back unchanged.
    std::optional<std::u16string> without;
  } cases[] = {
      {u"<p title=\"see id=5\" id=\"x\">", u"<p title=\"see id=5\">"},
      {u"<P TITLE='a id=b' ID=\"x\">", u"<P TITLE='a id=b'>"},
      {u"<P\nID=x\nCLASS=c\n>", u"<P\nCLASS=c\n>"},
      {u"<p onclick=\"var id=this.id\">", u"<p onclick=\"var id=this.id\">"},
      {u"<p class=\"a", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.tag));
    const std::optional<std::u16string> got = WithoutAttribute(c.tag, u"id");
    ASSERT_EQ(got.has_value(), c.without.has_value());
    if (got) EXPECT_EQ(Utf16ToUtf8(*got), Utf16ToUtf8(*c.without));
  }
}

}  // namespace
