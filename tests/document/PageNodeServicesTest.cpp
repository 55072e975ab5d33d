// The tag analyser builds page nodes through the document toolkit's services, on pages
// loaded into the engine.
#include <gtest/gtest.h>

#include <string>

#include "document/DOMNode.h"
#include "document/PageNodeServices.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/IPageNodeServices.h"
#include "text/TagAnal.h"

using namespace toolkittest;

namespace {

class PageNodeServicesOnPages : public ::testing::Test {
 protected:
  // The page nodes of the text, put in order into a scratch DIV of the page's document:
  // the DIV's inner HTML. Each node must come with exactly the caller's reference.
  std::string Build(engine::Document* doc, const char16_t* text) {
    CTagAnal2 anal;
    anal.AnalyzeText(text, 0);
    CArray<IHTMLDOMNode*, IHTMLDOMNode*> out;
    anal.CreateDomNodes(Doc(doc), out);
    CComPtr<IHTMLElement> scratch;
    CComBSTR tag(u"div");
    Doc(doc)->createElement(tag, &scratch);
    CComQIPtr<IHTMLDOMNode> holder(scratch.p);
    for (IHTMLDOMNode* node : out) {
      EXPECT_EQ(node->AddRef(), 2u);  // ours and the one handed over
      node->Release();
      CComPtr<IHTMLDOMNode> appended;
      holder->appendChild(node, &appended);
      node->Release();
    }
    CElementPtr div(scratch);
    CString html;
    div.GetInnerHtml(html);
    return U8(html);
  }
};

TEST_F(PageNodeServicesOnPages, AnalysedTextBecomesNodesOfThePage) {
  auto doc = LoadHtml(u"<body><p id=p>x</p></body>");
  struct Row {
    const char16_t* text;
    const char* html;
  } rows[] = {
      {u"<div>x</div>", "<div>x</div>"},
      // an attribute value keeps the apostrophes inside its double quotes
      {u"a<p class=k title=\"t 'q'\">b<i>c</i>&amp;</p>", "a<p class=\"k\" title=\"t 'q'\">b<i>c</i>&amp;</p>"},
      {u"<!--note--><b>x</b>", "<!--note--><b>x</b>"},
      {u"x &lt; y&nbsp;z", "x &lt; y&nbsp;z"},
      {u"<span style='color: red; font-family: serif'>s</span>", "<span style=\"color: red; font-family: serif\">s</span>"},
      {u"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(Build(doc, row.text), row.html) << U8(CString(row.text));
}

TEST_F(PageNodeServicesOnPages, AttributeTextLosesItsQuotesAndStyleReplacesTheInlineStyle) {
  auto doc = LoadHtml(u"<body><p id=p style=\"margin: 1px\">x</p></body>");
  CDOMNode p(static_cast<IUnknown*>(ById(doc, u"p").m_element.p));
  IPageNodeServices* services = g_pageNodeServices.Get();
  ASSERT_NE(services, nullptr);
  services->SetNodeAttribute(p, u"'STYLE'", u"\"color: blue\"");
  services->SetNodeAttribute(p, u"title", u"'it''s'");
  CString style;
  ById(doc, u"p").GetStyleText(style);
  EXPECT_EQ(U8(style), "color: blue");
  EXPECT_EQ(U8(ById(doc, u"p").GetAttributeNodeValue(u"title")), "it''s");
  // A text node takes no attribute.
  CComPtr<IHTMLDOMNode> text;
  p->get_firstChild(&text);
  services->SetNodeAttribute(text, u"title", u"x");
  services->SetElementAttribute(ById(doc, u"p").m_element, u"lang", u"ja");
  services->SetElementStyleText(ById(doc, u"p").m_element, u"width: 5px");
  EXPECT_EQ(U8(ById(doc, u"p").GetAttributeNodeValue(u"lang")), "ja");
  ById(doc, u"p").GetStyleText(style);
  EXPECT_EQ(U8(style), "width: 5px");
  // Nothing to make without a document.
  EXPECT_EQ(services->CreateElementNode(nullptr, u"p"), nullptr);
  EXPECT_EQ(services->CreateTextNodeFromHtml(Doc(doc), u""), nullptr);
  EXPECT_EQ(services->CreateCommentNode(nullptr, u"x"), nullptr);
}

}  // namespace
