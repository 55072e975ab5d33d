// Links rewritten relative to the page on pages in nested folders, and the form controls
// of a dialog page read and set.
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

// Ends with a slash, so relative names are appended as they are.
std::string Fixtures() { return std::string(QV_FIXTURES) + "/toolkit/"; }

// Loading from a file gives the page a location, which relative links are worked out from. EXPECT
// is used because ASSERT cannot return from a function that has a result.
CComPtr<engine::Document> LoadFile(const std::string& relative) {
  CComPtr<engine::Document> doc = engine::Document::Create();
  EXPECT_EQ(doc->loadFromFile(Fixtures() + relative), S_OK) << relative;
  return doc;
}

// Uses the same root as LoadFile, so the page and its link targets share the folders a relative
// path needs.
std::u16string LinksFormsFileUrl(const std::string& relative) { return u"file://" + Utf8ToUtf16(Fixtures() + relative); }

std::string Attribute(engine::Document* doc, const char16_t* id, const char16_t* name) {
  CString value;
  ById(doc, id).GetSpecifiedAttribute(name, &value);
  return U8(value);
}

// From site/docs/guide to site/img the path climbs two folders, giving "../../img/logo.png". A
// link to the page itself shrinks to its fragment, "#top", while the same target seen from
// site/index.html keeps its folders and file name.
TEST(ElementLinks, PastedFileLinksBecomeRelativeToThePage) {
  struct Case {
    const char* page;
    const char* target;  // a file of the site, pointed to by a file: URL
    const char* relative;
  } cases[] = {
      {"site/docs/guide/page.html", "site/img/logo.png", "../../img/logo.png"},
      {"site/docs/guide/page.html", "site/docs/guide/shot.png", "shot.png"},
      {"site/docs/guide/page.html", "site/docs/other/a.html", "../other/a.html"},
      {"site/docs/guide/page.html", "site/docs/guide/page.html#top", "#top"},
      {"site/index.html", "site/img/logo.png", "img/logo.png"},
      {"site/index.html", "site/docs/guide/page.html#s2", "docs/guide/page.html#s2"},
  };
  for (const Case& c : cases) {
    auto doc = LoadFile(c.page);
    const std::u16string url = LinksFormsFileUrl(c.target);
    // The last two links are controls: an http address and a link that is already relative must
    // come through unchanged.
    const std::u16string html = u"<div><img id=i src=\"" + url + u"\"><a id=a href=\"" + url +
                                u"\">t</a><a id=w href=\"http://example.org/x.png\">w</a>"
                                u"<a id=r href=\"img/z.png\">r</a></div>";
    ById(doc, u"slot").ReplaceByHtml(html.c_str());
    // The slot is gone from the page once its replacement is in, so looking it up gives an empty
    // wrapper.
    EXPECT_TRUE(ById(doc, u"slot").IsEmpty());
    EXPECT_EQ(Attribute(doc, u"i", u"src"), c.relative) << c.page << " " << c.target;
    EXPECT_EQ(Attribute(doc, u"a", u"href"), c.relative) << c.page << " " << c.target;
    EXPECT_EQ(Attribute(doc, u"w", u"href"), "http://example.org/x.png");
    EXPECT_EQ(Attribute(doc, u"r", u"href"), "img/z.png");
  }
}

TEST(ElementLinks, WhatCountsAsALink) {
  auto doc = LoadHtml(
      u"<body><a id=both href=h.html src=s.png>x</a><div id=bg style=\"background-image: URL(b.png)\">"
      u"<!--c--></div><p id=none>t</p><a id=empty href=\"\">e</a><a id=o href=o.html><b id=b>x</b>"
      u"<a id=in href=i.html>y</a></a></body>");
  CElementPtr any = ById(doc, u"none");
  // The preset text shows whether a call wrote to its outputs or left them alone.
  CString href(u"untouched"), src(u"untouched");
  EXPECT_EQ(any.GetLinks(ById(doc, u"both").m_element, &href, &src), 1);
  EXPECT_EQ(U8(href), "h.html");
  EXPECT_EQ(U8(src), "s.png");
  href = src = u"untouched";
  // A background image in the style counts as a link, in whatever case "url" is written, but it
  // fills neither output: the return value is the only sign of it.
  EXPECT_EQ(any.GetLinks(ById(doc, u"bg").m_element, &href, &src), 1);
  EXPECT_EQ(U8(href), "untouched");
  EXPECT_EQ(U8(src), "untouched");
  EXPECT_EQ(any.GetLinks(ById(doc, u"none").m_element), 0);
  CComQIPtr<IHTMLDOMNode> p(ById(doc, u"none").m_element.p);
  CComPtr<IHTMLDOMNode> text;
  p->get_firstChild(&text);
  // Text and comment nodes are accepted and have no links, so a tree walk can pass in each node it
  // meets.
  EXPECT_EQ(any.GetLinks(text), 0);
  CComQIPtr<IHTMLDOMNode> bg(ById(doc, u"bg").m_element.p);
  CComPtr<IHTMLDOMNode> comment;
  bg->get_firstChild(&comment);
  EXPECT_EQ(any.GetLinks(comment), 0);

  CString target;
  EXPECT_EQ(ById(doc, u"both").GetLinkTarget(&target), 1);
  // With both attributes present, href is preferred to src.
  EXPECT_EQ(U8(target), "h.html");
  EXPECT_EQ(ById(doc, u"none").GetLinkTarget(), 0);

  EXPECT_EQ(ById(doc, u"both").AnchorHasHref(), 1);
  // An empty href counts as none, and an element that is not an anchor answers 0 as well.
  EXPECT_EQ(ById(doc, u"empty").AnchorHasHref(), 0);
  EXPECT_EQ(ById(doc, u"bg").AnchorHasHref(), 0);
}

TEST(ElementLinks, NearestEnclosingAnchorWins) {
  auto doc = LoadHtml(u"<body><a id=o href=o.html><b id=b>x</b></a><a id=alone>y</a></body>");
  // Nested anchors cannot come from the parser; build them.
  CElementPtr inner;
  inner.CreateElementIn(u"a", Doc(doc));
  inner.SetId(u"in");
  ById(doc, u"o").AppendChild(inner.m_element);
  // An anchor inside another answers the outer one, so "in" gives o. Only without an outer anchor
  // does it answer itself, as "alone" does, and it needs no href for that.
  struct Case {
    const char16_t* id;
    const char16_t* anchor;
  } cases[] = {{u"b", u"o"}, {u"in", u"o"}, {u"alone", u"alone"}};
  for (const Case& c : cases) {
    CElementPtr found;
    EXPECT_EQ(ById(doc, c.id).GetEnclosingAnchor(found), 1);
    EXPECT_EQ(found.GetId().str(), c.anchor);
  }
  CElementPtr body = ByTag(doc, u"body");
  CElementPtr nothing;
  // Without an anchor around it the result stays 0 and the output stays empty.
  EXPECT_EQ(body.GetEnclosingAnchor(nothing), 0);
  EXPECT_TRUE(nothing.IsEmpty());
}

TEST(ElementLinks, RewritingWalksTheWholeTreeFromTheNode) {
  auto doc = LoadFile("site/index.html");
  const std::u16string url = LinksFormsFileUrl("site/img/logo.png");
  CElementPtr slot = ById(doc, u"slot");
  // Written through the element interface, so the links are still absolute file URLs when the
  // rewriting starts.
  slot->put_innerHTML(CComBSTR((u"<ul><li><a id=deep href=\"" + url + u"\"><img id=deeper src=\"" + url +
                               u"\"></a></li></ul>").c_str()));
  // Puts a link on the start node itself, to show that the walk covers it along with the nested
  // levels.
  slot.SetAttribute(u"src", url.c_str());
  slot.RewriteLinksInTree(slot.m_element);
  EXPECT_EQ(Attribute(doc, u"slot", u"src"), "img/logo.png");
  EXPECT_EQ(Attribute(doc, u"deep", u"href"), "img/logo.png");
  EXPECT_EQ(Attribute(doc, u"deeper", u"src"), "img/logo.png");
}

TEST(ElementForms, ControlValuesReadAndSet) {
  auto doc = LoadFixture("dialog.html");
  struct Case {
    const char16_t* id;
    const char* value;
  } cases[] = {
      {u"size", "12px"}, {u"show", "block"}, {u"hide", "none"}, {u"runs", "b"},
      // A one-piece value names the checked state only.
      {u"singleOn", "on"}, {u"single", ""},
      {u"notes", ""},     {u"unit", "em"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(ById(doc, c.id).GetControlValue()), c.value) << U8(CString(c.id));
  EXPECT_EQ(U8(ById(doc, u"unit").GetInputControlValue()), "ems");

  ById(doc, u"size").SetControlValue(u"3em");
  EXPECT_EQ(U8(ById(doc, u"size").GetControlValue()), "3em");
  // A value of two pieces joined by an underscore holds the checked text first and the unchecked
  // text second. The control stays checked, so "inline_none" reads back as "inline"; unchecked it
  // would read "none".
  ById(doc, u"show").SetControlValue(u"inline_none");  // the value, not the checked state
  EXPECT_EQ(U8(ById(doc, u"show").GetControlValue()), "inline");
  EXPECT_EQ(ById(doc, u"show").IsChecked(), 1);
  EXPECT_EQ(ById(doc, u"hide").IsChecked(), 0);
}

TEST(ElementForms, OptionsSelectedByValueAndText) {
  auto doc = LoadFixture("dialog.html");
  CElementPtr unit = ById(doc, u"unit");
  unit.SelectOptionByValue(u"px");
  // Positions count the option tags of the document: 0 is "px", 1 and 2 are both "em", and 3 has
  // no value attribute.
  EXPECT_EQ(ByTag(doc, u"option", 0).GetSpecifiedAttribute(u"selected"), 1);
  // Two options carry "em": only the first is marked.
  unit = ById(doc, u"unit");
  unit.SelectOptionByValue(u"em");
  EXPECT_EQ(ByTag(doc, u"option", 2).GetSpecifiedAttribute(u"selected"), 0);
  // An option without value never matches, not even empty text.
  unit.SelectOptionByValue(u"");
  EXPECT_EQ(ByTag(doc, u"option", 3).GetSpecifiedAttribute(u"selected"), 0);
  // The text is the only way to reach the option without a value.
  unit.SelectOptionByText(u"no value");
  EXPECT_EQ(ByTag(doc, u"option", 3).GetSpecifiedAttribute(u"selected"), 1);
  CString untouched(u"untouched");
  // The size field is no select, so the output keeps what it held.
  ById(doc, u"size").GetSelectedOptionText(untouched);
  EXPECT_EQ(U8(untouched), "untouched");
}

TEST(ElementForms, TablePartsAndSpans) {
  auto doc = LoadFixture("dialog.html");
  // Two rows of three cells; a null class name leaves the cells without a class attribute.
  ById(doc, u"tb").FillTable(2, 3, u"cell", nullptr);
  CString html;
  ById(doc, u"tb").GetInnerHtml(html);
  EXPECT_EQ(U8(html), "<tr><td>cell</td><td>cell</td><td>cell</td></tr><tr><td>cell</td><td>cell</td><td>cell</td></tr>");
  // The new body goes after the existing one instead of filling it, and the class lands on the
  // cell.
  ById(doc, u"t").AddTBody(1, 1, u"x", u"k");
  ById(doc, u"t").GetInnerHtml(html);
  EXPECT_NE(U8(html).find("</tbody><tbody><tr><td class=\"k\">x</td></tr></tbody>"), std::string::npos) << U8(html);

  EXPECT_EQ(ById(doc, u"plain").GetColSpan(), 1);
  EXPECT_EQ(ById(doc, u"wide").GetColSpan(), 2);
  EXPECT_EQ(ById(doc, u"wide").GetRowSpan(), 3);
  EXPECT_EQ(ById(doc, u"wide").IsSpanningCell(), 1);
  EXPECT_EQ(ById(doc, u"plain").IsSpanningCell(), 0);
  // -1 means there is no cell to ask, which keeps it apart from a cell that spans 1.
  EXPECT_EQ(ById(doc, u"grid").GetColSpan(), -1);
  EXPECT_EQ(CElementPtr().GetRowSpan(), -1);
}

TEST(ElementForms, ChildNodePositions) {
  // The index counts child nodes, text included: p holds a, b and c, so 1 lands before the b
  // element. 3 and 9 are past the last node and append; a negative index inserts nothing and
  // leaves the output empty.
  struct Case {
    int index;
    const char* html;
  } cases[] = {{0, "<i>n</i>a<b>b</b>c"}, {1, "a<i>n</i><b>b</b>c"}, {3, "a<b>b</b>c<i>n</i>"}, {9, "a<b>b</b>c<i>n</i>"},
               {-1, "a<b>b</b>c"}};
  for (const Case& c : cases) {
    auto doc = LoadHtml(u"<body><p id=p>a<b>b</b>c</p></body>");
    CElementPtr node;
    node.CreateElementIn(u"i", Doc(doc));
    node->put_innerText(CComBSTR(u"n"));
    CElementPtr inserted;
    ById(doc, u"p").InsertTableCells(c.index, node.m_element, inserted);
    CString html;
    ById(doc, u"p").GetInnerHtml(html);
    EXPECT_EQ(U8(html), c.html) << c.index;
    EXPECT_EQ(inserted.IsEmpty(), c.index < 0);
  }
}

TEST(ElementForms, GridCellsCarryTheirPlace) {
  auto doc = LoadFixture("dialog.html");
  // A flat list in which each style name is followed by its value, so entries have to be added in
  // twos.
  CStrArray pairs;
  pairs.Add(u"color");
  pairs.Add(u"red");
  // The first number becomes the row and the second the column, both stored as inline styles next
  // to those from the list.
  ById(doc, u"grid").AppendGridCell(2, 3, u"cell", pairs);
  CElementPtr cell;
  // Finds the appended cell only because grid has no child element before it.
  ById(doc, u"grid").GetFirstChild(cell);
  ASSERT_FALSE(cell.IsEmpty());
  EXPECT_TRUE(cell.HasClassName(u"cell"));
  CString value;
  cell.GetInlineStyleValue(u"-ms-grid-row", value);
  EXPECT_EQ(U8(value), "2");
  cell.GetInlineStyleValue(u"-ms-grid-column", value);
  EXPECT_EQ(U8(value), "3");
  cell.GetInlineStyleValue(u"color", value);
  EXPECT_EQ(U8(value), "red");
}

}  // namespace
