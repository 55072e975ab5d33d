// Node content taken from the design DOM: kinds, tag repairs and colour classes.
#include <gtest/gtest.h>

#include "platform/engine/dom/Serializer.h"
#include "source/ETreeImpl.h"
#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

std::string Classes(const CETreeNodeText& styled) {
  std::string out;
  for (const auto& r : styled.m_ranges)
    out += U8(styled.m_text.Mid(r.start, r.end - r.start)) + "=" + U8(r.className) + " ";
  return out;
}

TEST(BuildNodeTags, RepairEndTag) {
  struct Case {
    const char16_t* start;
    const char16_t* end;
    const char* repaired;
  } cases[] = {
      {u"<li class=\"x\">", u"</b>", "</li>"},  // the outer HTML ended with a child's end tag
      {u"<DIV>", u"</div>", "</DIV>"},          // names compared with case
      {u"<div>", u"</div>", "</div>"},
      {u"<br>", u"</br>", ""},                  // never has an end tag
      {u"<img src=\"a\">", u"</b>", ""},
      {u"<p>", u"", "</p>"},
      {u"no tag", u"</b>", "</b>"},  // without markers the text is left as it was
  };
  for (const auto& c : cases) {
    CString end = c.end;
    CETreeImpl::RepairEndTag(c.start, end);
    EXPECT_EQ(U8(end), c.repaired) << U8(c.start);
  }
  EXPECT_EQ(U8(CETreeImpl::StartTagName(u"<p class=\"a\">")), "p");
  EXPECT_EQ(U8(CETreeImpl::StartTagName(u"<p>")), "p");
  EXPECT_EQ(U8(CETreeImpl::EndTagName(u"</p>")), "p");
  EXPECT_EQ(U8(CETreeImpl::EndTagName(u"<p>")), "");
}

TEST(BuildNodeTags, QuotingEmptyTagsAndLowerCase) {
  EXPECT_EQ(U8(CETreeImpl::QuoteUrl(u"<p style=\"background-image: url(a.png)\">", u"url(a.png)")),
            "<p style=\"background-image: url('a.png')\">");
  EXPECT_EQ(U8(CETreeImpl::QuoteUrl(u"<p style=\"x: url('a.png')\">", u"url('a.png')")),
            "<p style=\"x: url('a.png')\">");
  EXPECT_EQ(U8(CETreeImpl::XmlEmptyTag(u"<br>")), "<br />");
  EXPECT_EQ(U8(CETreeImpl::LowerCaseTagNames(u"<DIV CLASS=\"A\">")), "<div class=\"A\">");
  EXPECT_EQ(U8(CETreeImpl::TrimLayoutLineBreaks(u"\np{}\n")), "p{}");
  EXPECT_EQ(U8(CETreeImpl::TrimLayoutLineBreaks(u"\n\np{}")), "\np{}");
  EXPECT_EQ(U8(CETreeImpl::TrimLayoutLineBreaks(u"\tp{}\t")), "\tp{}\t") << "the page's own tabs";
}

TEST(BuildNodeColours, TagsCommentsAndCss) {
  CETreeNodeText styled;
  CETreeImpl::ColourEndTag(styled, u"</div>", u"DIV");
  EXPECT_EQ(Classes(styled), "</=tag_brace div=tag_name >=tag_brace ");
  EXPECT_EQ(U8(styled.m_tag), "DIV");
  CETreeImpl::ColourEndTag(styled, u"", u"BR");
  EXPECT_EQ(Classes(styled), "");
  CETreeImpl::ColourComment(styled, u"<!-- a -->");
  EXPECT_EQ(Classes(styled), "<!-- a -->=comment ");
  // Without its markers the comment keeps its text, so it is still written.
  CETreeImpl::ColourComment(styled, u"<!-- a");
  EXPECT_EQ(U8(styled.m_text), "<!-- a");
  EXPECT_EQ(Classes(styled), "");
  CETreeImpl::ColourStartTag(styled, u"<a href=\"x\">", u"A");
  EXPECT_NE(Classes(styled).find("a=tag_name"), std::string::npos);
  EXPECT_NE(Classes(styled).find("href=attr_name"), std::string::npos);
  CETreeImpl::ColourCss(styled, u"p { color: red }", u"STYLE");
  EXPECT_FALSE(styled.m_ranges.empty());
  EXPECT_EQ(U8(styled.m_tag), "STYLE");
}

TEST_F(ETreeTest, KindsOfNodes) {
  Load(u"<body><p id=\"p\">x</p><br id=\"br\"><div id=\"d\"></div><!--c--><pre id=\"pre\"><b>a</b></pre>"
       u"<noscript id=\"ns\">n</noscript></body>");
  tree.BuildFromDocument(Doc());
  EXPECT_EQ(NodeById(u"p")->elem_type, CETreeNode::kWithChildren);
  EXPECT_EQ(NodeById(u"br")->elem_type, CETreeNode::kEmptyElement);
  EXPECT_EQ(U8(NodeById(u"br")->m_strCloseTag), "");
  EXPECT_EQ(NodeById(u"d")->elem_type, CETreeNode::kRawText);
  EXPECT_EQ(U8(NodeById(u"p")->m_tag), "P");
  EXPECT_EQ(U8(NodeById(u"p")->m_strOpenTag), "<p id=\"p\">");
  EXPECT_EQ(U8(NodeById(u"p")->m_strCloseTag), "</p>");
  CETreeNode* pre = NodeById(u"pre");
  EXPECT_EQ(pre->m_inPre, 1);
  EXPECT_EQ(pre->GetChild(0)->m_inPre, 1);
  EXPECT_EQ(pre->GetChild(0)->GetChild(0)->m_inPre, 1);
  EXPECT_EQ(NodeById(u"p")->m_inPre, 0);
  CETreeNode* comment = nullptr;
  Walk(&tree.Root(), [&](CETreeNode* n) {
    if (n->m_tag == u"!") comment = n;
  });
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(U8(comment->m_strOpenTag), "<!--c-->");
  EXPECT_EQ(comment->type, CETreeNode::kElement);
  EXPECT_EQ(U8(NodeById(u"ns")->GetChild(0)->m_strHtml), "n");
}

// The tags of an element with children, read from a copy without them, are those its whole
// serialisation gives, for every element of a page with quotes, '>' and '<' in values, a quote
// in an attribute's name, nesting and foreign elements; wrappers are read from the copy.
TEST_F(ETreeTest, TagsFromAChildlessCopyAreThoseOfTheWholeElement) {
  Load(u"<body id=\"body\"><div id=\"outer\" class=\"a b\"><div id=\"inner\"><p id=\"p\">x<b>y</b></p></div></div>"
       u"<div id=\"gt\" title=\"a>b\" data-x='it\"s'>g<i>t</i></div>"
       u"<span id=\"lt\" title=\"a<b\">y</span>"
       u"<div id=\"apos\" a'b=\"c\">q<em>r</em>s</div>"
       u"<ul id=\"list\"><li>one<li>two</ul>"
       u"<svg id=\"svg\" viewBox=\"0 0 10 10\"><g><circle r=\"1\"></circle></g></svg>"
       u"<table id=\"t\"><tr><td>c</td></tr></table></body>");
  tree.BuildFromDocument(Doc());
  int compared = 0;
  Walk(&tree.Root(), [&](CETreeNode* node) {
    if (node->m_elem.IsEmpty() || node->elem_type != CETreeNode::kWithChildren) return;
    CString start, end;
    if (!CETreeImpl::OwnTagsOfCopy(node->m_elem, start, end)) return;
    ++compared;
    EXPECT_EQ(U8(start), U8(CETreeImpl::GetStartTagText(node->m_elem))) << U8(node->m_tag);
    EXPECT_EQ(U8(end), U8(CETreeImpl::GetEndTagText(node->m_elem))) << U8(node->m_tag);
  });
  EXPECT_GE(compared, 10);
  for (const char16_t* id : {u"body", u"outer", u"inner", u"gt", u"lt", u"svg"}) {
    CString start, end;
    EXPECT_TRUE(CETreeImpl::OwnTagsOfCopy(ById(id), start, end)) << U8(id);
  }
  EXPECT_EQ(U8(NodeById(u"gt")->m_strOpenTag), "<div id=\"gt\" title=\"a>b\" data-x=\"it&quot;s\">");
  EXPECT_EQ(U8(NodeById(u"outer")->m_strCloseTag), "</div>");
}

// A key in the source that takes a tag's '>' leaves a start tag run into its text, whose
// element's name holds characters a tag name is not made of. The source written from that
// page must read as the same tree again: an element that is not void keeps its end tag even
// when its name holds '<', a quote or '='.
TEST_F(ETreeTest, WrittenSourceReadsAsThePagesTreeWhateverAnElementsName) {
  const char16_t* const pages[] = {
      u"<body><table><tr><th>Q2</th><thQ3</th><th>Q4</th></tr></table><p>after</p></body>",
      u"<body><p>a</p><pb</p><p>c</p></body>",
      u"<body><div><spanx\"y</span>z</div><p>after</p></body>",
      u"<body><ul><li>one</li><lix=</li><li>three</li></ul></body>",
      u"<body><p>an empty element of an unknown name <custom-tag></custom-tag> stays closed</p></body>",
  };
  // The body's markup without white space, which the writer's layout adds between elements.
  const auto structure = [this] {
    std::string out = Utf16ToUtf8(engine::OuterHtml(doc->body()));
    std::erase_if(out, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
    return out;
  };
  for (const char16_t* page : pages) {
    Load(page);
    const std::string shown = structure();
    BuildAndWrite();
    Load(Text().str());
    EXPECT_EQ(structure(), shown) << U8(Text());
  }
}

TEST_F(ETreeTest, LinksInStartTagsAreQuotedAndTheRestLeftAlone) {
  Load(u"<body><p id=\"a\" style=\"background-image: url(i.png)\">x</p>"
       u"<ul id=\"b\" style=\"list-style-image: url(dot.gif)\"><li>y</li></ul><p id=\"c\" style=\"color: red\">z</p>"
       u"</body>");
  tree.BuildFromDocument(Doc());
  EXPECT_NE(NodeById(u"a")->m_strOpenTag.Find(u"url('i.png')"), -1) << U8(NodeById(u"a")->m_strOpenTag);
  EXPECT_NE(NodeById(u"b")->m_strOpenTag.Find(u"url('dot.gif')"), -1) << U8(NodeById(u"b")->m_strOpenTag);
  EXPECT_EQ(U8(NodeById(u"c")->m_strOpenTag), "<p id=\"c\" style=\"color: red\">");
}

TEST_F(ETreeTest, XmlModeSpellsTagsInLowerCase) {
  xml = 1;
  Load(u"<body><p id=\"p\">x<br id=\"br\"></p></body>");
  tree.BuildFromDocument(Doc());
  EXPECT_EQ(tree.GetXmlMode(), 1);
  EXPECT_EQ(U8(NodeById(u"p")->m_tag), "p");
  EXPECT_EQ(U8(NodeById(u"br")->m_strOpenTag), "<br id=\"br\" />");
  EXPECT_EQ(U8(NodeById(u"br")->m_tag), "br");
}

}  // namespace
