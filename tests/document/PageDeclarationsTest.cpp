// The page's charset declarations and its style sheets, read and changed through the
// document helper on real pages: what is written must be found again, by the helper, by
// the text toolkit's own charset reading, and by the engine's cascade.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/DispArray.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/engine/dom/Node.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

using PageDeclarationsPage = engine::Document*;

// The reference added here is for the helper: by the usual COM convention Attach adopts a pointer
// without counting it, so the page's own CComPtr keeps its count when the helper goes out of
// scope.
void AttachTo(CDocHelper& helper, PageDeclarationsPage doc) {
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
}

// A fresh helper is attached on each call, so the text shows the head as the page holds it now and
// owes nothing to the state of the helper under test.
std::string HeadHtml(PageDeclarationsPage doc) {
  CDocHelper helper;
  AttachTo(helper, doc);
  CHtmlStr head;
  helper.GetHeadOuterHtml(head);
  return U8(head.GetText());
}

// The value starts as an empty string, so a property that gets no value reads as "". The table in
// EditsAreVisibleInTheCascade relies on this for a margin that has gone.
std::string Current(PageDeclarationsPage doc, const char16_t* id, const char16_t* property) {
  CString value;
  ById(doc, id).GetCurrentStyleValue(property, value);
  return U8(value);
}

// A Content-Type meta without a charset does not end the search: in the second row t is passed
// over and m gives EUC-JP. The http-equiv name matches in any letter case, while the charset comes
// back spelled as the page has it.
TEST(CharsetDeclarations, TheFirstDeclaringMetaWins) {
  struct Case {
    const char16_t* head;
    const char* charset;
    // Empty for the rows where nothing is found; the element pointer then stays null and its id
    // reads as an empty string.
    const char* elementId;
  } cases[] = {
      {u"<meta id=v name=viewport content='width=device-width'><meta id=m charset=utf-8>", "utf-8", "m"},
      {u"<meta id=t http-equiv=Content-Type content='text/html'><meta id=m charset=EUC-JP>", "EUC-JP", "m"},
      {u"<meta id=t http-equiv=CONTENT-TYPE content='text/html; charset=Shift_JIS'>", "Shift_JIS", "t"},
      {u"<meta id=t http-equiv=content-type content='text/html;charset=utf-8'><meta charset=x>", "utf-8", "t"},
      // The word at the very start of the content is no parameter.
      {u"<meta id=t http-equiv=Content-Type content='charset=utf-8'>", "", ""},
      {u"<title>none</title>", "", ""},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(std::u16string(u"<html><head>") + c.head + u"</head><body></body></html>");
    CDocHelper helper;
    AttachTo(helper, doc);
    // A marker value: a search that finds nothing must leave the caller's string as it was, not
    // clear it.
    CString charset(u"unchanged");
    CComPtr<IHTMLElement> element;
    const int found = helper.FindContentTypeMeta(charset, &element);
    // An empty expected charset stands for "no declaration", so its first character decides
    // between 1 and 0.
    EXPECT_EQ(found, *c.charset ? 1 : 0) << U8(CString(c.head));
    EXPECT_EQ(U8(charset), *c.charset ? c.charset : "unchanged") << U8(CString(c.head));
    EXPECT_EQ(U8(CElementPtr(element).GetId()), c.elementId) << U8(CString(c.head));

    CString again;
    // The form without an element and FindCharsetMeta must agree with the first answer, and the
    // meta pointer is filled exactly when 1 is returned.
    EXPECT_EQ(helper.FindContentTypeMeta(again), found);
    CComPtr<IHTMLMetaElement> meta;
    EXPECT_EQ(helper.FindCharsetMeta(&meta), found);
    EXPECT_EQ(meta.p != nullptr, found == 1);
  }
}

// The written name is trimmed and compared without regard to case, so " UTF-8 " over utf-8 changes
// nothing. A different charset takes the old meta out and puts the new one at the end of the head,
// after the title. A short meta charset declaration is replaced by the http-equiv form as well.
TEST(CharsetDeclarations, WrittenCharsetIsFoundAgainByTheTextToolkit) {
  struct Case {
    const char16_t* head;
    const char16_t* written;
    const char* expectedHead;  // nullptr: the head stays as it was
  } cases[] = {
      {u"<meta http-equiv=Content-Type content='text/html; charset=utf-8'><title>t</title>", u" UTF-8 ", nullptr},
      {u"<meta http-equiv=Content-Type content='text/html; charset=shift_jis'><title>t</title>", u" UTF-8 ",
       "<head><title>t</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>"},
      {u"<title>t</title>", u"EUC-JP",
       "<head><title>t</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\"></head>"},
      {u"<meta charset=shift_jis><title>t</title>", u"utf-8",
       "<head><title>t</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(std::u16string(u"<html><head>") + c.head + u"</head><body></body></html>");
    // Taken before the write, since the row with a null expectation is compared with this text.
    const std::string before = HeadHtml(doc);
    CDocHelper helper;
    AttachTo(helper, doc);
    helper.WriteMetaCharset(c.written);
    const std::string after = HeadHtml(doc);
    EXPECT_EQ(after, c.expectedHead ? c.expectedHead : before) << U8(CString(c.head));

    CString expected(c.written);
    // The helper drops the blanks around the name, so the expectation must too. Case is ignored
    // below because the first row keeps utf-8 although UTF-8 was written.
    expected.Trim();
    CString declared;
    EXPECT_EQ(helper.FindContentTypeMeta(declared), 1);
    EXPECT_EQ(declared.CompareNoCase(expected), 0) << U8(declared);

    // The source text of the page, as the text toolkit reads a file, declares it too.
    CString html;
    CElementPtr root;
    helper.GetHtmlElement(root);
    root.GetOuterHtml(html);
    const CHtmlStr source(html.GetString());
    CString fromText;
    EXPECT_TRUE(source.GetCharsetFromText(fromText));
    EXPECT_EQ(fromText.CompareNoCase(expected), 0) << U8(fromText);
    CString fromMeta;
    int afterHead = -1;
    EXPECT_TRUE(source.FindMetaCharsetAndHead(fromMeta, afterHead));
    EXPECT_EQ(fromMeta.CompareNoCase(expected), 0) << U8(fromMeta);
  }
}

// The old declaration may go only once the new one has its place; removing it first would leave
// this page with no charset at all.
TEST(CharsetDeclarations, AFailedWriteKeepsTheOldDeclaration) {
  CComPtr<engine::Document> doc =
      LoadHtml(u"<html><head></head><body><meta http-equiv=Content-Type content='text/html; charset=shift_jis'>"
               u"</body></html>");
  CDocHelper helper;
  AttachTo(helper, doc);
  CElementPtr head;
  helper.GetHead(head);
  // Without a head there is nowhere to insert the new meta. The old one sits in the body, so it
  // stays in the page and the search still reaches it.
  head.RemoveFromParent();
  helper.WriteMetaCharset(u"utf-8");
  CString declared;
  EXPECT_EQ(helper.FindContentTypeMeta(declared), 1);
  EXPECT_EQ(U8(declared), "shift_jis");
}

// The http-equiv name matches in any case and the content comes back as written. The output string
// may be omitted when just the answer is wanted.
TEST(CharsetDeclarations, CompatibilityDeclaration) {
  CComPtr<engine::Document> with =
      LoadHtml(u"<html><head><meta http-equiv=X-UA-COMPATIBLE content='IE=Edge'></head><body></body></html>");
  CComPtr<engine::Document> without = LoadHtml(u"<html><head><meta charset=utf-8></head><body></body></html>");
  CDocHelper a, b;
  AttachTo(a, with);
  AttachTo(b, without);
  EXPECT_EQ(a.GetXUaCompatibleContent(), 1);
  CString content;
  EXPECT_EQ(a.GetXUaCompatibleContent(&content), 1);
  EXPECT_EQ(U8(content), "IE=Edge");
  EXPECT_EQ(b.GetXUaCompatibleContent(&content), 0);
  // Never attached to a page: both searches must answer 0 when there is no document.
  CDocHelper none;
  EXPECT_EQ(none.GetXUaCompatibleContent(), 0);
  CString charset;
  EXPECT_EQ(none.FindContentTypeMeta(charset), 0);
}

// The selector .b stands in both sheets with equal weight, so the later green wins over blue. The
// span's class c has no rule at first, which lets a new or renamed rule show on it.
constexpr char16_t kStyledPage[] =
    u"<html><head><style>p.a { color: red; margin-left: 3px }\n.b { color: blue }</style>"
    u"<style>.b { color: green }</style></head>"
    u"<body><p id=p class=a>p</p><div id=d class=b>d</div><span id=s class=c>s</span></body></html>";

// Deleting .b must take out the blue rule alone: the DIV stays green from the second sheet. Had
// the green rule gone instead, it would read blue, and with both gone neither colour would be
// left.
TEST(StyleRules, EditsAreVisibleInTheCascade) {
  struct Case {
    const char* what;
    std::function<void(CDocHelper&)> edit;
    const char16_t* id;
    const char16_t* property;
    const char* value;
  } cases[] = {
      {"merge replaces a declaration in place",
       [](CDocHelper& h) { h.MergeStyleRuleText(u"COLOR", u"navy", u"p.a"); }, u"p", u"color", "navy"},
      {"merge adds a declaration", [](CDocHelper& h) { h.MergeStyleRuleText(u"font-weight", u"bold", u"p.a"); }, u"p",
       u"font-weight", "bold"},
      {"merge adds a missing rule", [](CDocHelper& h) { h.MergeStyleRuleText(u"color", u"lime", u".c"); }, u"s",
       u"color", "lime"},
      {"rename a rule", [](CDocHelper& h) { h.ReplaceStyleRule(u"p.a", u".c"); }, u"s", u"margin-left", "3px"},
      {"a renamed rule leaves its old selector", [](CDocHelper& h) { h.ReplaceStyleRule(u"p.a", u".c"); }, u"p",
       u"margin-left", ""},
      {"delete a rule", [](CDocHelper& h) { h.ReplaceStyleRule(u".b", u""); }, u"d", u"color", "green"},
      // A selector the engine refuses must not cost the rule its declarations.
      {"a refused new selector keeps the rule", [](CDocHelper& h) { h.ReplaceStyleRule(u"p.a", u"p..{"); }, u"p",
       u"color", "red"},
      {"rule added to the last sheet", [](CDocHelper& h) { h.AddRuleToLastSheet(u"#s", u"color: olive"); }, u"s",
       u"color", "olive"},
      {"rule written into the owner's text",
       [](CDocHelper& h) { h.AppendRuleToLastSheetOwner(u"span", u"text-indent: 7px"); }, u"s", u"text-indent",
       "7px"},
      {"text written into the owner", [](CDocHelper& h) { h.GetLastStyleSheetOwner(u".b{color:maroon}"); }, u"d",
       u"color", "maroon"},
  };
  for (const Case& c : cases) {
    // Loaded anew for each row, because the edits change the sheets: once p.a is renamed to .c, a
    // later row could not find p.a.
    CComPtr<engine::Document> doc = LoadHtml(kStyledPage);
    CDocHelper helper;
    AttachTo(helper, doc);
    c.edit(helper);
    EXPECT_EQ(Current(doc, c.id, c.property), c.value) << c.what;
  }
}

TEST(StyleRules, FindingAndListingRules) {
  CComPtr<engine::Document> doc = LoadHtml(kStyledPage);
  CDocHelper helper;
  AttachTo(helper, doc);
  CStrArray selectors;
  CDispArray rules;
  // Selectors and rule objects are listed side by side in sheet order, and a repeated selector is
  // kept, so the two .b entries at 1 and 2 must be different rules.
  helper.CollectStyleRules(selectors, &rules);
  EXPECT_EQ(Join(selectors, "|"), "p.a|.b|.b");
  ASSERT_EQ(rules.GetSize(), 3);
  EXPECT_NE(rules[1].m_disp.p, rules[2].m_disp.p);

  CComPtr<IHTMLStyleSheetRule> rule;
  CComPtr<IHTMLStyleSheet> sheet;
  int index = -1;
  helper.FindStyleRule(u".b", &rule, &sheet, &index);
  ASSERT_TRUE(rule);
  // The first .b follows p.a, hence 1. The .b of the second sheet would be 0 within its own sheet,
  // or 2 counted over both.
  EXPECT_EQ(index, 1);
  CComPtr<IHTMLElement> owner;
  sheet->get_owningElement(&owner);
  EXPECT_EQ(U8(CElementPtr(owner).GetTagName()), "STYLE");

  // Exact text only.
  CComPtr<IHTMLStyleSheetRule> missing;
  // A miss must leave the index alone, so it starts at a value no search here would give. The same
  // call passes null for the sheet, which the helper has to accept.
  int untouched = 42;
  helper.FindStyleRule(u"P.a", &missing, nullptr, &untouched);
  EXPECT_FALSE(missing);
  EXPECT_EQ(untouched, 42);

  // A declaration merged in its place; the engine keeps the rule's text in its own form.
  helper.MergeStyleRuleText(u"Color", u"navy", u"p.a");
  // An empty value adds no declaration: padding is absent from the text checked below.
  helper.MergeStyleRuleText(u"padding", u"", u"p.a");
  // The next call writes through the pointer's address, so the reference held from the search for
  // .b must be dropped first or it would be lost.
  rule.Release();
  helper.FindStyleRule(u"p.a", &rule);
  ASSERT_TRUE(rule);
  CComPtr<IHTMLRuleStyle> style;
  rule->get_style(&style);
  CComBSTR text;
  style->get_cssText(&text);
  EXPECT_EQ(U8(CString(text)), "color: navy; margin-left: 3px");
}

TEST(StyleRules, SheetsAndStyleElements) {
  CComPtr<engine::Document> bare = LoadHtml(u"<html><head><title>t</title></head><body><p id=p>p</p></body></html>");
  CDocHelper helper;
  AttachTo(helper, bare);
  // The page has no sheet at all, so the merge has to create one before its rule can colour the
  // paragraph.
  helper.MergeStyleRuleText(u"color", u"teal", u"p");
  EXPECT_EQ(Current(bare, u"p", u"color"), "teal");

  CComPtr<engine::Document> empty = LoadHtml(u"<html><head></head><body><p id=p>p</p></body></html>");
  CDocHelper second;
  AttachTo(second, empty);
  CComPtr<IHTMLStyleSheet> first;
  // Asking for the first sheet of a page without one changes the page: an empty STYLE element
  // appears in the head.
  second.GetFirstStyleSheet(&first);
  ASSERT_TRUE(first);
  EXPECT_EQ(HeadHtml(empty), "<head><style type=\"text/css\"></style></head>");

  CComPtr<engine::Document> linked = LoadHtml(
      u"<html><head><link rel=stylesheet href=a.css><link rel=stylesheet href=b.css><link rel=Stylesheet href=c.css>"
      u"<link rel=icon href=i.png><link rel=alternate type=TEXT/CSS href=d.css><style>p{}</style><style>i{}</style>"
      u"</head><body></body></html>");
  CDocHelper third;
  AttachTo(third, linked);
  // Links go when rel is stylesheet in any letter case, or when the type is text/css, as on the
  // alternate link. The icon link is neither and stays.
  third.RemoveStyleSheetElements();
  EXPECT_EQ(HeadHtml(linked), "<head><link rel=\"icon\" href=\"i.png\"></head>");

  // A sheet the user put between a paragraph's words goes, and the words on both sides are one
  // text again, as the source written from the page reads back.
  CComPtr<engine::Document> inWords = LoadHtml(
      u"<html><head></head><body><p id=q>ab<style>i{}</style>cd<link rel=stylesheet href=x.css>ef<b>g</b>"
      u"<style>b{}</style></p></body></html>");
  CDocHelper fourth;
  AttachTo(fourth, inWords);
  fourth.RemoveStyleSheetElements();
  // The engine's tree is read directly, because the HTML text cannot tell one text node from
  // several adjacent ones.
  const engine::Node* q = engine::Node::FromUnknown(static_cast<IHTMLElement*>(ById(inWords, u"q")));
  ASSERT_TRUE(q);
  // Without joining, the paragraph would hold ab, cd, ef and the B element, four children. Joined,
  // it holds one text and B; the STYLE after B is gone too.
  ASSERT_EQ(q->childCount(), 2u);
  EXPECT_EQ(U8(CString(q->firstChild()->data().c_str())), "abcdef");
  EXPECT_EQ(q->child(1)->kind(), engine::NodeKind::Element);
}

}  // namespace
