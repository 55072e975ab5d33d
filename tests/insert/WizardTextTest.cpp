// What a style wizard writes into the page: the rules of the classes its sample uses, class
// names the document already uses renamed with a number, the rule text, its place in the head
// (or in front of the markup on a page without a head), and url( ) references made relative
// to the open document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "insert/WizardText.h"
#include "platform/base/Utf.h"
#include "text/StrArray.h"

namespace {

std::string WizardTextU8(const CString& text) { return Utf16ToUtf8(text.str()); }

// Keeps the order of the texts. That matters for selectors and declarations, which are two lists
// paired by index.
CStrArray List(std::initializer_list<const char16_t*> texts) {
  CStrArray list;
  for (const char16_t* t : texts) list.Add(t);
  return list;
}

// Turning the list into a vector lets one comparison cover length, order and texts, and a failure
// prints both lists in full.
std::vector<std::string> Texts(const CStrArray& list) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(WizardTextU8(list[i]));
  return out;
}

TEST(WizardText, SelectorBasesStopAtTheFirstSpecialCharacter) {
  struct Case {
    const char16_t* selector;
    const char* base;
  } cases[] = {{u"anchor:hover", "anchor"}, {u"frame", "frame"}, {u"a#b", "a"}, {u"x[y]", "x"},
               {u"p.q", "p"},            {u"r'", "r"},         {u"s\"", "s"}, {u":link", ""}, {u"", ""}};
  // The base ends in front of the first colon, hash, dot, opening square bracket or quote:
  // anchor:hover gives anchor. A selector that starts with such a character, like :link, has an
  // empty base.
  for (const Case& c : cases) EXPECT_EQ(WizardTextU8(wizardtext::SelectorBase(c.selector)), c.base);
}

TEST(WizardText, MarkupClassesAreCollectedOnceWithoutQuotesLastFirst) {
  CStrArray classes;
  wizardtext::CollectMarkupClasses(
      u"<table class=\"frame\"><tr><td class='cell'>a</td><td class=cell>b</td><td CLASS=\"x y\">c</td></tr></table>",
      classes);
  // The class cell occurs twice, with and without quotes, but is listed once. An attribute with
  // several names stays one entry, "x y", and the attribute name is matched in either case.
  EXPECT_EQ(Texts(classes), (std::vector<std::string>{"x y", "cell", "frame"}));
}

TEST(WizardText, OnlyTheRulesOfTheSampleClassesAreKept) {
  CStrArray selectors = List({u"*", u"li", u"frame", u"cell", u"cell:hover", u"liheader", u"frame1"});
  CStrArray declarations = List({u"FONT-SIZE: 9pt", u"PADDING-TOP: 8px", u"a", u"b", u"c", u"DISPLAY: none", u"d"});
  // Both lists are shortened in place and must stay paired: the entries at 2, 3 and 4 remain, so
  // a, b and c still belong to their selectors. Matching goes by the whole base name, which keeps
  // cell:hover for cell but drops frame1 although it begins with frame.
  wizardtext::KeepRulesOfClasses(List({u"frame", u"cell"}), selectors, declarations);
  EXPECT_EQ(Texts(selectors), (std::vector<std::string>{"frame", "cell", "cell:hover"}));
  EXPECT_EQ(Texts(declarations), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(WizardText, NumberedNamesCountUp) {
  struct Case {
    const char16_t* name;
    const char* next;
  } cases[] = {{u"anchor", "anchor1"},   {u"anchor1", "anchor2"}, {u"cell09", "cell10"},
               {u"a99", "a100"},         {u"", "1"},              {u"x0", "x1"},
               {u"big99999999999999999999", "big100000000000000000000"}};
  // A number at the end is raised by one and keeps its leading zeros as far as the width allows:
  // cell09 gives cell10, and a99 grows to a100. Without a number a 1 is appended, even to an empty
  // name. The last case is too long for a 64-bit integer, so the result must not depend on one.
  for (const Case& c : cases) EXPECT_EQ(WizardTextU8(wizardtext::NextNumberedName(c.name)), c.next);
  CString prefix, digits;
  // The digits come back as text with their leading zero, which a conversion to a number would
  // lose.
  wizardtext::SplitTrailingNumber(u"cell09", prefix, digits);
  EXPECT_EQ(WizardTextU8(prefix), "cell");
  EXPECT_EQ(WizardTextU8(digits), "09");
}

TEST(WizardText, ClashingClassesGetNewNamesInRulesAndMarkup) {
  struct Case {
    std::vector<const char16_t*> document;
    std::vector<const char16_t*> selectors;
    const char16_t* markup;
    std::vector<std::string> renamed;
    const char* markupAfter;
  } cases[] = {
      {{u"frame"}, {u"frame", u"cell"}, u"<table class=\"frame\"><td class=\"cell\"></td></table>",
       {"frame1", "cell"}, "<table class=\"frame1\"><td class=\"cell\"></td></table>"},
      {{u"frame", u"frame1"}, {u"frame"}, u"<table class=frame></table>", {"frame2"}, "<table class=frame2></table>"},
      {{u"anchor"}, {u"anchor", u"anchor:link", u"anchor:hover"}, u"<a class=\"anchor\" href=\"#t\">x</a>",
       {"anchor1", "anchor1:link", "anchor1:hover"}, "<a class=\"anchor1\" href=\"#t\">x</a>"},
      // A name the wizard itself uses is not taken for the renamed one.
      {{u"a"}, {u"a", u"a1"}, u"<i class=a></i><b class=a1></b>", {"a2", "a1"}, "<i class=a2></i><b class=a1></b>"},
      // Several names in one attribute are not renamed.
      {{u"x"}, {u"x"}, u"<p class=\"x y\"></p>", {"x1"}, "<p class=\"x y\"></p>"},
      {{}, {u"frame"}, u"<table class=\"frame\"></table>", {"frame"}, "<table class=\"frame\"></table>"},
  };
  for (const Case& c : cases) {
    CStrArray document;
    for (const char16_t* d : c.document) document.Add(d);
    CStrArray selectors;
    for (const char16_t* s : c.selectors) selectors.Add(s);
    CString markup(c.markup);
    // Selectors and markup are both changed in place, so that a renamed rule still meets its
    // element. The number goes up until the name is free: with frame and frame1 in the document,
    // frame becomes frame2. The variants of one class move together, anchor:hover to
    // anchor1:hover, and a name that does not clash keeps its spelling.
    wizardtext::MakeClassesUnique(document, selectors, markup);
    EXPECT_EQ(Texts(selectors), c.renamed) << Utf16ToUtf8(c.markup);
    EXPECT_EQ(WizardTextU8(markup), c.markupAfter);
  }
}

TEST(WizardText, RuleTextHasOneLinePerRule) {
  // Selectors come in without a dot and BuildRuleText puts it in front. The text starts with a
  // line break even when there are no rules, and an empty declaration still gives a rule with
  // empty braces.
  EXPECT_EQ(WizardTextU8(wizardtext::BuildRuleText(List({u"frame1", u"cell"}), List({u"color: red", u""}))),
            "\r\n.frame1 {color: red }\r\n.cell { }\r\n");
  EXPECT_EQ(WizardTextU8(wizardtext::BuildRuleText(CStrArray(), CStrArray())), "\r\n");
}

TEST(WizardText, RulesGoIntoTheHeadOrInFrontOfTheMarkup) {
  struct Case {
    const char16_t* source;
    const char* before;  // the source text before the placement; null: no place in the source
    const char* text;
  } cases[] = {
      {u"<html><head><title>t</title></head><body>b</body></html>", "<html><head><title>t</title>",
       "<style>R</style>"},
      {u"<html><head><style>p{}</style><style>q{}</style></head><body></body></html>", "<html><head><style>p{}", "R"},
      {u"<html><head><title>t</title></head><body><style>x{}</style></body></html>", "<html><head><title>t</title>",
       "<style>R</style>"},
      {u"<p>no head</p>", nullptr, "<style>R</style>"},
      {u"", nullptr, "<style>R</style>"},
  };
  for (const Case& c : cases) {
    // With a style block in the head, the bare rules go in front of the first </style>, so the
    // second case gets just R after p{}. Otherwise they are wrapped in a style element of their
    // own in front of </head>. A style block in the body does not count.
    const wizardtext::StylePlacement p = wizardtext::PlaceRules(c.source, u"R");
    EXPECT_EQ(WizardTextU8(p.text), c.text) << Utf16ToUtf8(c.source);
    // Left(p.offset) is the source text in front of the insertion point, which shows the place
    // more readably than a number. Without a head the offset is -1, and the caller has to put the
    // text in front of the markup itself.
    if (c.before) EXPECT_EQ(WizardTextU8(CString(c.source).Left(p.offset)), c.before);
    else EXPECT_EQ(p.offset, -1) << Utf16ToUtf8(c.source);
  }
}

TEST(WizardText, UrlReferencesBecomeRelativeToTheDocument) {
  const CString doc(u"file:///home/u/site/page.html");
  struct Case {
    const char16_t* text;
    const char* out;
  } cases[] = {
      {u"background-image: url(/home/u/site/img/a.png)", "background-image: url(img/a.png)"},
      {u"background-image: URL(\"/home/u/other/b.png\"); color: red", "background-image: URL(\"../other/b.png\"); color: red"},
      {u"a: url(file:///home/u/site/c.png) b: url(/home/u/site/d.png)", "a: url(c.png) b: url(d.png)"},
      {u"url(http://example.invalid/x.png)", "url(http://example.invalid/x.png)"},
      {u"url(img/rel.png)", "url(img/rel.png)"},
      {u"url(/home/u/site/unclosed.png", "url(/home/u/site/unclosed.png"},
      {u"no references at all", "no references at all"},
  };
  // Paths are taken relative to the document's folder, /home/u/site: img/a.png lies below it,
  // while /home/u/other/b.png needs one step up and becomes ../other/b.png. Quotes and the
  // spelling of URL are kept, and each reference in a text is handled. Web addresses, paths that
  // are already relative and a url( without its closing bracket stay as they are.
  for (const Case& c : cases) EXPECT_EQ(WizardTextU8(wizardtext::RelativizeUrls(c.text, doc)), c.out) << Utf16ToUtf8(c.text);
  EXPECT_EQ(WizardTextU8(wizardtext::AsFileUrl(u"/home/u/site/page.html")).rfind("file:///home/u/site/page.html", 0), 0u);
  EXPECT_EQ(WizardTextU8(wizardtext::AsFileUrl(u"http://example.invalid/a.html")), "http://example.invalid/a.html");
  // RelativizeLinks does the same for src and href values in markup, in either kind of quotes. The
  // anchor #t and the web address are left alone, and so are other attributes such as class.
  EXPECT_EQ(WizardTextU8(wizardtext::RelativizeLinks(
                u"<img class=\"imageexp\" src=\"/home/u/site/img/p.png\"><a href='file:///home/u/x.html'>x</a>"
                u"<a href=\"http://example.invalid/\">y</a><a href=\"#t\">z</a>", doc)),
            "<img class=\"imageexp\" src=\"img/p.png\"><a href='../x.html'>x</a><a href=\"http://example.invalid/\">y</a>"
            "<a href=\"#t\">z</a>");
  // Without a document file nothing can be made relative: the text stays as it was.
  EXPECT_EQ(WizardTextU8(wizardtext::RelativizeUrls(u"url(/home/u/site/a.png)", u"")), "url(/home/u/site/a.png)");
}

}  // namespace
