// The design view's style and class commands act on the selected element when there is one,
// else over the own selection, and keep the own selection where it was.
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

class DesignStyles : public DesignViewPage {
 protected:
  CString Style(const char16_t* id) const {
    CComPtr<IHTMLStyle> style;
    El(id)->get_style(&style);
    CComBSTR text;
    if (style) style->get_cssText(&text);
    return CString(text);
  }
  static bool Has(const CString& text, const char16_t* part) { return text.Find(part) != -1; }
};

TEST_F(DesignStyles, TheSelectedElementTakesSetStepAndClear) {
  Show("<p id=p style='margin-left:10px' class='a b'>text</p>");
  view->SelectElement(El(u"p"));
  CComPtr<IHTMLElement> styled;
  view->ApplyStyleToSelection(u"color", u"red", &styled);
  EXPECT_TRUE(CElementPtr(styled.p).IsSameObject(El(u"p")));
  EXPECT_TRUE(Has(Style(u"p"), u"color: red")) << Utf16ToUtf8(Style(u"p").str());
  view->StepStyleOfSelection(u"margin-left", 5);
  EXPECT_TRUE(Has(Style(u"p"), u"margin-left: 15px")) << Utf16ToUtf8(Style(u"p").str());
  view->OnClearStyle();
  EXPECT_TRUE(Style(u"p").IsEmpty());
  view->OnClearClass();
  CComBSTR className;
  El(u"p")->get_className(&className);
  EXPECT_EQ(SysStringLen(className), 0u);
}

TEST_F(DesignStyles, ApplyingOverSelectedTextWrapsIt) {
  Show("<p id=p>abcdef</p>");
  SelectSpan(TextOf(u"p"), 1, TextOf(u"p"), 3);
  CComPtr<IHTMLElement> styled;
  view->ApplyStyleToSelection(u"color", u"red", &styled);
  const std::string inner = InnerUtf8(u"p");
  EXPECT_EQ(inner.find("a<span"), 0u) << inner;
  EXPECT_NE(inner.find("color"), std::string::npos) << inner;
  EXPECT_NE(inner.find(">bc</span>def"), std::string::npos) << inner;
  EXPECT_TRUE(styled);
}

// Over a selection across blocks the text of the first and last is wrapped, and a block between
// them takes the declaration itself; the line breaks and indents of the source between the
// blocks, which the page does not show, get no span of their own, and no span holds a block.
TEST_F(DesignStyles, ApplyingAcrossBlocksWrapsTheirTextButNotTheBlanksBetweenThem) {
  Show("<div id=d>\n  <p id=p>ab <b>cd</b> ef</p>\n  <ul id=u>\n    <li id=i>gh</li>\n  </ul>\n  <p id=q>ij</p>\n</div>");
  SelectSpan(TextOf(u"p"), 1, TextOf(u"q"), 1);
  view->ApplyStyleToSelection(u"color", u"red");
  const std::string whole = InnerUtf8(u"d");
  EXPECT_EQ(whole.find("</p><span"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("</ul><span"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("<ul id=\"u\"><span"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("</li><span"), std::string::npos) << whole;
  EXPECT_NE(InnerUtf8(u"p").find("color"), std::string::npos) << whole;
  // The list lies wholly inside: its own style takes the declaration.
  EXPECT_TRUE(Has(Style(u"u"), u"color: red")) << whole;
  EXPECT_NE(InnerUtf8(u"q").find("color"), std::string::npos) << whole;
  for (const char* blank : {"\n  <ul", "\n    <li", "\n  </ul>", "\n  <p id=\"q\""})
    EXPECT_NE(whole.find(blank), std::string::npos) << blank << " in " << whole;
}

// A script, a style sheet or a line break between the blocks shows no text: it takes no style.
TEST_F(DesignStyles, ElementsBetweenTheBlocksThatShowNoTextTakeNoStyle) {
  Show("<div id=d><p id=p>ab</p><script id=s>var x;</script><br id=r><style id=t>p{}</style><p id=q>cd</p></div>");
  SelectSpan(TextOf(u"p"), 1, TextOf(u"q"), 1);
  view->ApplyStyleToSelection(u"color", u"red");
  const std::string whole = InnerUtf8(u"d");
  for (const char16_t* id : {u"s", u"r", u"t"}) EXPECT_FALSE(Has(Style(id), u"color")) << whole;
  EXPECT_EQ(whole.find("<span style=\"color: red\"><script"), std::string::npos) << whole;
  EXPECT_NE(InnerUtf8(u"p").find("color"), std::string::npos) << whole;
  EXPECT_NE(InnerUtf8(u"q").find("color"), std::string::npos) << whole;
}

TEST_F(DesignStyles, ASelectionBesideAnImageIsNotStyled) {
  Show("<p id=p><img id=i src=x.png>abc</p>");
  SelectSpan(Node(u"p"), 0, Node(u"p"), 2);
  view->ApplyStyleToSelection(u"color", u"red");
  EXPECT_EQ(InnerUtf8(u"p"), "<img id=\"i\" src=\"x.png\">abc");
}

TEST_F(DesignStyles, SetAndStepOverTheSelectionStyleTheCaretsElementOrTheElementsHeldWhole) {
  Show("<p id=p>a<b id=b style='margin-left:2px'>bc</b>d</p>");
  CaretAt(TextOf(u"b"), 1);
  view->SetStyleOfSelection(u"color", u"blue");
  EXPECT_TRUE(Has(Style(u"b"), u"color: blue"));
  EXPECT_FALSE(Has(Style(u"p"), u"color"));
  CComPtr<IHTMLDOMNode> d;
  Node(u"b")->get_nextSibling(&d);
  SelectSpan(TextOf(u"p"), 0, d, 1);
  view->StepStyleOfSelection(u"margin-left", 3);
  EXPECT_TRUE(Has(Style(u"b"), u"margin-left: 5px")) << Utf16ToUtf8(Style(u"b").str());
  EXPECT_FALSE(Has(Style(u"p"), u"margin-left"));
}

TEST_F(DesignStyles, ClearingClassesOverTheSelectionTakesThemFromTheElementsItHolds) {
  Show("<p id=p class=keep>a<b id=b class=x>bc</b><i id=i class=y>d</i>e</p>");
  CComPtr<IHTMLDOMNode> e;
  Node(u"p")->get_lastChild(&e);
  // From after the paragraph's first letter: the paragraph itself is not held whole.
  SelectSpan(TextOf(u"p"), 1, e, 1);
  CComPtr<IHTMLElement> common;
  view->OnClearClass(&common);
  EXPECT_TRUE(CElementPtr(common.p).IsSameObject(El(u"p")));
  EXPECT_EQ(InnerUtf8(u"p"), "a<b id=\"b\">bc</b><i id=\"i\">d</i>e");
  CComBSTR kept;
  El(u"p")->get_className(&kept);
  EXPECT_EQ(CString(kept), CString(u"keep"));
}

TEST_F(DesignStyles, HtmlGoesAfterTheLastElementOfTheHead) {
  Show("<html><head><title>t</title></head><body><p id=p>a</p></body></html>");
  view->InsertHtmlAfterHeadEnd(u"<link rel=\"stylesheet\" href=\"a.css\">");
  CComPtr<IHTMLElement> html;
  Page()->get_documentElement(&html);
  CComBSTR outer;
  html->get_outerHTML(&outer);
  EXPECT_NE(CString(outer).Find(u"<title>t</title><link rel=\"stylesheet\" href=\"a.css\"></head>"), -1)
      << Utf16ToUtf8(CString(outer).str());
}

}  // namespace
