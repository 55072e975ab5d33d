// Style sheets of STYLE and LINK elements, imports, media, rule edits and the
// STYLE element's text kept in step with its sheet both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/engine/style/StyleSheet.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Its checks are EXPECTs, which record a failure and go on: if the item is no VT_DISPATCH, the
// query starts from null and the caller gets a null pointer.
CComPtr<IHTMLStyleSheet> SheetAt(IHTMLStyleSheetsCollection* sheets, LONG i) {
  CComVariant index(i, VT_I4);
  CComVariant result;
  EXPECT_EQ(S_OK, sheets->item(&index, &result));
  EXPECT_EQ(VT_DISPATCH, result.vt);
  CComQIPtr<IHTMLStyleSheet> sheet(result.vt == VT_DISPATCH ? result.pdispVal : nullptr);
  // The returned CComPtr takes its own reference, so the sheet stays valid when the variant and
  // the querying pointer release theirs on return.
  return CComPtr<IHTMLStyleSheet>(sheet.p);
}

CComPtr<IHTMLStyleSheetsCollection> Sheets(Document* doc) {
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  EXPECT_EQ(S_OK, doc->get_styleSheets(&sheets));
  return sheets;
}

// The length starts at -1, so a call that leaves it unwritten cannot pass for an empty collection.
LONG StyleSheetLength(IHTMLStyleSheetsCollection* c) {
  LONG n = -1;
  c->get_length(&n);
  return n;
}

// "selector{declarations}" of every rule, joined by " | ".
std::string StyleSheetRules(IHTMLStyleSheet* sheet) {
  CComPtr<IHTMLStyleSheetRulesCollection> rules;
  sheet->get_rules(&rules);
  // Starting at 0 makes a sheet whose length cannot be read come out as an empty text.
  LONG n = 0;
  rules->get_length(&n);
  std::string out;
  for (LONG i = 0; i < n; ++i) {
    CComPtr<IHTMLStyleSheetRule> rule;
    rules->item(i, &rule);
    CComPtr<IHTMLRuleStyle> style;
    rule->get_style(&style);
    // A rule adds at least its braces, so out is empty only before the first one and no separator
    // leads the text.
    if (!out.empty()) out += " | ";
    out += GetText(rule.p, &IHTMLStyleSheetRule::get_selectorText) + "{" + GetText(style.p, &IHTMLStyle::get_cssText) + "}";
  }
  return out;
}

std::string StyleText(Document* doc, int index = 0) {
  CComPtr<IHTMLElementCollection> styles;
  doc->getElementsByTagName(CComBSTR(u"style"), &styles);
  CComVariant i(LONG(index), VT_I4);
  CComPtr<IDispatch> d;
  // The same number serves as both the name and the index argument of item.
  styles->item(i, i, &d);
  CComQIPtr<IHTMLElement> e(d.p);
  return e ? GetText(e.p, &IHTMLElement::get_innerHTML) : "<none>";
}

}  // namespace

TEST(StyleSheets, StyleAndLinkSheetsInDocumentOrderWithImportsAndMedia) {
  ScratchFolder dir("qv_style_");
  // The imports form a chain through two folders: "parts/base.css" is found only from css/, and
  // "more.css" only from css/parts/. An address resolved against the page instead of the importing
  // sheet would miss the file.
  dir.write("css/site.css", "@import url(\"parts/base.css\");\nh1 { color: navy }\n@media print { h1 { color: black } }\n");
  dir.write("css/parts/base.css", "@import 'more.css' screen;\nbody { margin: 0 }\n");
  dir.write("css/parts/more.css", "p { margin: 1px }");
  dir.write("page.html",
            "<html><head><style>p { color: red }</style><link rel=stylesheet href='css/site.css' title=t id=l1>"
            "<link rel=icon href=x.ico><style type='text/x-other'>q{}</style></head><body>"
            "<style media=screen>@media screen, print { .a, .b > i { font-weight: bold } } .c{}</style></body></html>");
  auto doc = Document::Create();
  ASSERT_EQ(S_OK, doc->loadFromFile(dir.file("page.html")));
  auto sheets = Sheets(doc);
  // Five elements could bring a sheet. The icon link and the STYLE of another type do not count,
  // which leaves the first STYLE, the stylesheet link and the STYLE in the body.
  ASSERT_EQ(StyleSheetLength(sheets), 3);

  auto first = SheetAt(sheets, 0);
  EXPECT_EQ(StyleSheetRules(first), "p{color: red}");
  // A sheet written in the page has no address of its own.
  EXPECT_EQ(GetText(first.p, &IHTMLStyleSheet::get_href), "");

  auto link = SheetAt(sheets, 1);
  // The address is answered as the attribute has it, not resolved to a full file URL.
  EXPECT_EQ(GetText(link.p, &IHTMLStyleSheet::get_href), "css/site.css");
  EXPECT_EQ(GetText(link.p, &IHTMLStyleSheet::get_title), "t");
  EXPECT_EQ(GetText(link.p, &IHTMLStyleSheet::get_id), "l1");
  // StyleSheetRules of @media blocks are listed at their place; @import rules are not rules.
  EXPECT_EQ(StyleSheetRules(link), "h1{color: navy} | h1{color: black}");
  CComPtr<IHTMLElement> owner;
  link->get_owningElement(&owner);
  EXPECT_EQ(GetText(owner.p, &IHTMLElement::get_id), "l1");

  CComPtr<IHTMLStyleSheetsCollection> imports;
  link->get_imports(&imports);
  ASSERT_EQ(StyleSheetLength(imports), 1);
  auto base = SheetAt(imports, 0);
  // Here too the address is the one written in the @import, relative to css/site.css.
  EXPECT_EQ(GetText(base.p, &IHTMLStyleSheet::get_href), "parts/base.css");
  EXPECT_EQ(StyleSheetRules(base), "body{margin: 0}");
  CComPtr<IHTMLStyleSheetsCollection> nested;
  base->get_imports(&nested);
  ASSERT_EQ(StyleSheetLength(nested), 1);
  auto more = SheetAt(nested, 0);
  EXPECT_EQ(StyleSheetRules(more), "p{margin: 1px}");
  // The media of an imported sheet come from the word after the address in its @import.
  EXPECT_EQ(GetText(more.p, &IHTMLStyleSheet::get_media), "screen");

  auto third = SheetAt(sheets, 2);
  // A selector list stays one rule, so ".a, .b > i" and ".c" make two entries, not three.
  EXPECT_EQ(StyleSheetRules(third), ".a, .b > i{font-weight: bold} | .c{}");
  // This is the media attribute of the element; the "screen, print" condition of the block inside
  // does not mix into it.
  EXPECT_EQ(GetText(third.p, &IHTMLStyleSheet::get_media), "screen");

  // Indexes run from 0 to 2, so 3, the length itself, is the first one out of range.
  CComVariant out(LONG(3), VT_I4);
  CComVariant none;
  EXPECT_EQ(E_INVALIDARG, sheets->item(&out, &none));
}

TEST(StyleSheets, MissingAndCyclicImportsGiveEmptySheets) {
  ScratchFolder dir("qv_style_");
  dir.write("a.css", "@import 'b.css'; a { color: red }");
  dir.write("b.css", "@import 'a.css'; b { color: blue }");
  dir.write("page.html", "<head><link rel=stylesheet href=a.css><link rel=stylesheet href=missing.css></head>");
  auto doc = Document::Create();
  ASSERT_EQ(S_OK, doc->loadFromFile(dir.file("page.html")));
  auto sheets = Sheets(doc);
  ASSERT_EQ(StyleSheetLength(sheets), 2);
  // A link whose file is missing still takes its place in the collection, so the indexes of the
  // sheets do not depend on which files exist.
  EXPECT_EQ(StyleSheetRules(SheetAt(sheets, 1)), "");
  auto a = SheetAt(sheets, 0);
  CComPtr<IHTMLStyleSheetsCollection> imports;
  a->get_imports(&imports);
  auto b = SheetAt(imports, 0);
  EXPECT_EQ(StyleSheetRules(b), "b{color: blue}");
  CComPtr<IHTMLStyleSheetsCollection> again;
  b->get_imports(&again);
  // The import of a.css inside b.css still yields a sheet object, but one without rules: reading
  // a.css again would start the same loop over.
  ASSERT_EQ(StyleSheetLength(again), 1);
  EXPECT_EQ(StyleSheetRules(SheetAt(again, 0)), "");  // the cycle stops here
}

TEST(StyleSheets, OnlyLinksToShownSheetsAreRead) {
  // A page links icons, preloads and alternate sheets beside its sheets: only the sheets
  // are read, however the file behind the others looks.
  ScratchFolder dir("qv_style_");
  dir.write("s.css", "p { color: red }");
  struct Case {
    const char* rel;
    bool read;
  };
  // The rel value is a list of words, compared whole and without regard to case: extra blanks and
  // a neighbour such as prefetch do no harm, "stylesheets" is another word, and "alternate" rules
  // the link out although "stylesheet" stands beside it.
  const Case cases[] = {
      {"stylesheet", true},  {"STYLESHEET", true},           {" prefetch  stylesheet ", true},
      {"icon", false},       {"preload", false},             {"alternate stylesheet", false},
      {"stylesheets", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    // The href names the same existing file in each case, so a sheet without rules means the file
    // was not read, not that it was missing.
    dir.write("page.html", std::string("<head><link id=l rel='") + c.rel + "' href=s.css></head><body><p>x</p></body>");
    auto doc = Document::Create();
    ASSERT_EQ(S_OK, doc->loadFromFile(dir.file("page.html")));
    StyleSheet* sheet = doc->cascade().sheetOf(doc->elementById(u"l"));
    // A link that is not read still has a sheet object in the cascade; what sets it apart is that
    // it has no rules and is left out of the document's collection.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->rules().size(), c.read ? 1u : 0u);
    EXPECT_EQ(StyleSheetLength(Sheets(doc)), c.read ? 1 : 0);
  }
  // A link that becomes a sheet is read then.
  dir.write("page.html", "<head><link id=l rel=icon href=s.css></head>");
  auto doc = Document::Create();
  ASSERT_EQ(S_OK, doc->loadFromFile(dir.file("page.html")));
  Element* link = doc->elementById(u"l");
  link->setAttribute(u"rel", u"stylesheet");
  // The document was loaded while rel was still icon, so this rule can only come from a read after
  // the attribute changed.
  EXPECT_EQ(doc->cascade().sheetOf(link)->rules().size(), 1u);
}

TEST(StyleSheets, AddRuleIsFoundBySelectorTextAndReachesTheMarkup) {
  // Rules are counted flat, through the @media block: p is 0 and h1 is 1. The line breaks and
  // indents are there to show that edits leave the surrounding text alone.
  auto doc = Load(u"<head><style>\np { color: red }\n@media screen {\n  h1 { margin: 0 }\n}\n</style></head><body></body>");
  auto sheet = SheetAt(Sheets(doc), 0);
  LONG index = -2;
  // An index of -1 appends. The variable starts at -2, a value no outcome below expects, so an
  // unwritten result shows.
  ASSERT_EQ(S_OK, sheet->addRule(CComBSTR(u"ul > li.a,p"), CComBSTR(u"color:blue;MARGIN : 2px"), -1, &index));
  EXPECT_EQ(index, 2);
  // Declarations come back in normal form, with the name in lower case and one blank after the
  // colon, while the selector keeps its comma without a blank.
  EXPECT_EQ(StyleSheetRules(sheet), "p{color: red} | h1{margin: 0} | ul > li.a,p{color: blue; margin: 2px}");
  EXPECT_EQ(StyleText(doc), "\np { color: red }\n@media screen {\n  h1 { margin: 0 }\n}\nul > li.a,p { color: blue; margin: 2px }\n");
  // Before a rule inside @media the new rule goes before the @media block.
  ASSERT_EQ(S_OK, sheet->addRule(CComBSTR(u"em"), CComBSTR(u""), 1, &index));
  // The new rule takes place 1 itself and moves h1 to 2 and the appended rule to 3.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(StyleSheetRules(sheet), "p{color: red} | em{} | h1{margin: 0} | ul > li.a,p{color: blue; margin: 2px}");
  // The rejected selector leaves everything as it was.
  EXPECT_EQ(E_INVALIDARG, sheet->addRule(CComBSTR(u"p >"), CComBSTR(u"color: red"), -1, &index));
  // A refused rule also resets the index, which still held 1 from the call before.
  EXPECT_EQ(index, -1);
  // Text with braces in it would bring a whole rule in through the selector, so it is refused as
  // well.
  EXPECT_EQ(E_INVALIDARG, sheet->addRule(CComBSTR(u"p { color: red } q"), CComBSTR(u""), -1, &index));
  ASSERT_EQ(S_OK, sheet->removeRule(0));
  // The line of p goes together with its line break, so no blank line stays behind before em.
  EXPECT_EQ(StyleText(doc), "\nem { }\n@media screen {\n  h1 { margin: 0 }\n}\nul > li.a,p { color: blue; margin: 2px }\n");
  EXPECT_EQ(E_INVALIDARG, sheet->removeRule(9));
}

TEST(StyleSheets, RuleStyleAndSelectorEditsRewriteOnlyTheirText) {
  // The comment, the doubled blanks and the second rule are there to give away an edit that writes
  // the whole sheet anew.
  auto doc = Load(u"<head><style>/* keep */ p  >  b { color : red } h2{}</style></head>");
  auto sheet = SheetAt(Sheets(doc), 0);
  CComPtr<IHTMLStyleSheetRulesCollection> rules;
  sheet->get_rules(&rules);
  CComPtr<IHTMLStyleSheetRule> rule;
  rules->item(0, &rule);
  // The selector reads back in normal form although the text keeps its doubled blanks; reading
  // does not write.
  EXPECT_EQ(GetText(rule.p, &IHTMLStyleSheetRule::get_selectorText), "p > b");
  CComPtr<IHTMLRuleStyle> style;
  rule->get_style(&style);
  CComQIPtr<IHTMLStyle> asStyle(style.p);
  EXPECT_TRUE(asStyle);
  EXPECT_EQ(S_OK, style->put_cssText(CComBSTR(u"color: blue; font-size: 9pt")));
  // Only what stands between the braces is replaced, now in normal form; the selector before it
  // keeps its blanks.
  EXPECT_EQ(StyleText(doc), "/* keep */ p  >  b { color: blue; font-size: 9pt } h2{}");
  EXPECT_EQ(S_OK, style->setAttribute(CComBSTR(u"color"), CComVariant(u"green"), 0));
  // The color is replaced where it stands, so font-size stays behind it.
  EXPECT_EQ(StyleText(doc), "/* keep */ p  >  b { color: green; font-size: 9pt } h2{}");
  EXPECT_EQ(S_OK, rule->put_selectorText(CComBSTR(u"p b")));
  EXPECT_EQ(StyleText(doc), "/* keep */ p b { color: green; font-size: 9pt } h2{}");
  EXPECT_EQ(E_INVALIDARG, rule->put_selectorText(CComBSTR(u"p[")));
  // The same rule object stays the rule after edits of its own sheet.
  CComPtr<IHTMLStyleSheetRule> again;
  rules->item(0, &again);
  // Both sides are raw interface pointers, so this compares the identity of the objects, not their
  // contents.
  EXPECT_EQ(static_cast<IHTMLStyleSheetRule*>(again), static_cast<IHTMLStyleSheetRule*>(rule));
}

TEST(StyleSheets, TextWrittenIntoTheElementReparsesTheSheet) {
  auto doc = Load(u"<head><style>p { color: red }</style></head><body><p id=p>x</p></body>");
  // This pointer is held through the whole test: each edit of the element must show in the same
  // sheet object, without asking for a new one.
  auto sheet = SheetAt(Sheets(doc), 0);
  Element* styleElement = doc->head()->firstChild()->asElement();
  // Appending text through the DOM, as the document toolkit does.
  CComPtr<IHTMLDOMNode> text;
  doc->createTextNode(CComBSTR(u"\n.x { margin: 0 }"), &text);
  CComPtr<IHTMLDOMNode> appended;
  ASSERT_EQ(S_OK, styleElement->appendChild(text, &appended));
  // The element now has two text nodes, and the sheet is parsed from both together.
  EXPECT_EQ(StyleSheetRules(sheet), "p{color: red} | .x{margin: 0}");
  CComQIPtr<IHTMLDOMTextNode> node(appended.p);
  // This changes just the second text node, so the p rule from the first one stays and .x gives
  // way to em.
  node->put_data(CComBSTR(u"\nem { color: blue }"));
  EXPECT_EQ(StyleSheetRules(sheet), "p{color: red} | em{color: blue}");
  styleElement->setInnerText(u"b { color: green }");
  EXPECT_EQ(StyleSheetRules(sheet), "b{color: green}");
  // The cascade follows too.
  doc->elementById(u"p")->setAttribute(u"style", u"");
  // The sheet now has a rule for b alone, so p has no color and the value is empty.
  EXPECT_EQ(Narrow(doc->cascade().currentValue(doc->elementById(u"p"), u"color")), "");
  styleElement->setInnerText(u"p { color: teal }");
  // Nothing asks for the sheet between the edit and this read, so the cascade has to notice the
  // new text itself.
  EXPECT_EQ(Narrow(doc->cascade().currentValue(doc->elementById(u"p"), u"color")), "teal");
}

TEST(StyleSheets, CreateStyleSheetAddsAStyleElementToHead) {
  auto doc = Load(u"<head><title>t</title></head><body></body>");
  EXPECT_EQ(StyleSheetLength(Sheets(doc)), 0);
  CComPtr<IHTMLStyleSheet> sheet;
  ASSERT_EQ(S_OK, doc->createStyleSheet(CComBSTR(u""), 0, &sheet));
  LONG index = 0;
  sheet->addRule(CComBSTR(u".k"), CComBSTR(u"color: red"), -1, &index);
  // The rule added through the sheet is written into the element as text with a line break after
  // it, and the element stands last in the head.
  EXPECT_EQ(Narrow(doc->head()->outerHtml()), "<head><title>t</title><style>.k { color: red }\n</style></head>");
  auto sheets = Sheets(doc);
  ASSERT_EQ(StyleSheetLength(sheets), 1);
  // The collection must give the very object that createStyleSheet returned, or edits through one
  // would not be seen through the other.
  EXPECT_EQ(static_cast<IHTMLStyleSheet*>(SheetAt(sheets, 0)), static_cast<IHTMLStyleSheet*>(sheet));
  // The STYLE element answers the same sheet.
  CComQIPtr<IHTMLStyleElement> styleElement(doc->head()->lastChild()->asElement()->identity());
  ASSERT_TRUE(styleElement);
  CComPtr<IHTMLStyleSheet> same;
  styleElement->get_styleSheet(&same);
  EXPECT_EQ(static_cast<IHTMLStyleSheet*>(same), static_cast<IHTMLStyleSheet*>(sheet));
}

TEST(StyleSheets, SheetOfAStyleElementMadeBeforeItIsInserted) {
  auto doc = Load(u"<head></head><body></body>");
  CComPtr<IHTMLElement> created;
  doc->createElement(CComBSTR(u"style"), &created);
  CComQIPtr<IHTMLStyleElement> styleElement(created.p);
  // The type is set while the element is still outside the tree; the sheet is asked for after the
  // insertion.
  styleElement->put_type(CComBSTR(u"text/css"));
  CComQIPtr<IHTMLDOMNode> node(created.p), head(static_cast<IHTMLElement*>(doc->head()));
  CComPtr<IHTMLDOMNode> inserted;
  head->appendChild(node, &inserted);
  CComPtr<IHTMLStyleSheet> sheet;
  styleElement->get_styleSheet(&sheet);
  ASSERT_TRUE(sheet);
  // The caller may pass null for the index; the rule is added all the same.
  sheet->addRule(CComBSTR(u"p"), CComBSTR(u"color: red"), -1, nullptr);
  EXPECT_EQ(StyleSheetLength(Sheets(doc)), 1);
  EXPECT_EQ(StyleSheetRules(SheetAt(Sheets(doc), 0)), "p{color: red}");
}

TEST(StyleSheets, MalformedSheetsNeverBreakReading) {
  // The texts leave blocks, strings, comments, addresses and selectors unfinished, or close what
  // was never opened.
  const char16_t* texts[] = {u"p { color: red", u"}}} p { color: red }", u"@media screen { p { color: red }",
                             u"p { content: \"unterminated }", u"@import", u"@import url(", u"/* open comment",
                             u"p { color: red; } q", u"{ color: red }", u"@font-face { font-family: x } p{}",
                             u"<!-- p { color: red } -->", u"a[href='x{'] { color: red }"};
  for (const char16_t* t : texts) {
    auto doc = Load(u"<head><style></style></head><body><p id=p>x</p></body>");
    // The text goes in through the element and not through the page's markup, so the style parser
    // gets each one just as it is listed.
    doc->head()->firstChild()->asElement()->setInnerText(t);
    auto sheet = SheetAt(Sheets(doc), 0);
    // The results of this call and the next are dropped, since what can be read from broken text
    // differs from case to case; here it counts that both calls come back.
    StyleSheetRules(sheet);
    doc->cascade().currentValue(doc->elementById(u"p"), u"color");
    sheet->addRule(CComBSTR(u"em"), CComBSTR(u"color: blue"), -1, nullptr);
    // An added rule must be found even after an open string, comment or block, which would swallow
    // it if it were merely put behind the text.
    EXPECT_NE(StyleSheetRules(sheet).find("em{color: blue}"), std::string::npos) << Narrow(t);
  }
}

TEST(StyleSheets, UrlsResolveAgainstTheirBase) {
  EXPECT_EQ(Narrow(ResolveUrl(u"file:///a/b/page.html", u"css/x.css")), "file:///a/b/css/x.css");
  // The last part of the base, page.html, is dropped first, and ".." then climbs from /a/b/ to
  // /a/.
  EXPECT_EQ(Narrow(ResolveUrl(u"file:///a/b/page.html", u"../x.css")), "file:///a/x.css");
  // A leading slash replaces the whole path of the base and keeps its scheme.
  EXPECT_EQ(Narrow(ResolveUrl(u"file:///a/b/page.html", u"/x.css")), "file:///x.css");
  EXPECT_EQ(Narrow(ResolveUrl(u"file:///a/b/page.html", u"http://h/x.css")), "http://h/x.css");
  // The escape %20 becomes a blank, as the result is a file path and no longer a URL.
  EXPECT_EQ(LocalPathOfUrl(u"file:///a/b%20c/x.css"), "/a/b c/x.css");
  // An address that is not a file URL has no local path, which is told by an empty text.
  EXPECT_EQ(LocalPathOfUrl(u"http://h/x.css"), "");
}
