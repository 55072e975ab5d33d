// Comments in the element view, and the legacy COMMENT element.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

// Reads comments through the same COM interfaces as elements and checks where the two differ. A
// comment from markup or createComment answers IHTMLElement yet keeps node type 8 and refuses
// content and attributes. An element created with the tag name "comment" has node type 1 and takes
// an id, but cannot hold HTML.
TEST(Comments, AreElementsWithTagBangButKeepNodeType8) {
  auto doc = Load(u"<body><div id=d>a<!--x-->b<span></span></div></body>");
  Element* div = doc->elementById(u"d");
  // The children of the div are text a, the comment, text b and the span, so index 1 is the
  // comment.
  Node* comment = div->child(1);
  ASSERT_EQ(comment->kind(), NodeKind::Comment);

  CComQIPtr<IHTMLElement> asElement(static_cast<IHTMLDOMNode*>(comment));
  ASSERT_TRUE(asElement);
  EXPECT_EQ(GetText<IHTMLElement>(asElement, &IHTMLElement::get_tagName), "!");
  EXPECT_EQ(GetText<IHTMLElement>(asElement, &IHTMLElement::get_innerHTML), "<!--x-->");
  EXPECT_EQ(GetText<IHTMLElement>(asElement, &IHTMLElement::get_outerHTML), "<!--x-->");
  EXPECT_EQ(GetText<IHTMLElement>(asElement, &IHTMLElement::get_innerText), "");
  LONG type = 0;
  CComQIPtr<IHTMLDOMNode>(asElement.p)->get_nodeType(&type);
  EXPECT_EQ(type, 8);
  CComVariant value;
  CComQIPtr<IHTMLDOMNode>(asElement.p)->get_nodeValue(&value);
  EXPECT_EQ(Narrow(CString(value).str()), "x");
  EXPECT_FALSE(CComQIPtr<IHTMLDOMTextNode>(asElement.p));
  CComPtr<IHTMLElement> parent;
  asElement->get_parentElement(&parent);
  // IsEqualObject compares COM identity, so the result does not depend on which interface pointer
  // each side holds.
  EXPECT_TRUE(parent.IsEqualObject(static_cast<IHTMLElement*>(div)));
  // No content: nothing goes inside a comment.
  EXPECT_EQ(asElement->put_innerHTML(CComBSTR(u"<b>x</b>")), E_INVALIDARG);
  EXPECT_EQ(asElement->insertAdjacentHTML(CComBSTR(u"beforeEnd"), CComBSTR(u"x")), E_INVALIDARG);
  EXPECT_EQ(asElement->setAttribute(CComBSTR(u"id"), CComVariant(u"c"), 0), E_INVALIDARG);

  // Listed in children, all, and getElementsByTagName("!").
  CComPtr<IDispatch> children;
  static_cast<IHTMLElement*>(div)->get_children(&children);
  LONG length = 0;
  CComQIPtr<IHTMLElementCollection>(children.p)->get_length(&length);
  // The comment and the span; the two text nodes are not listed.
  EXPECT_EQ(length, 2);
  CComPtr<IHTMLElementCollection> bangs;
  static_cast<IHTMLDocument2*>(doc.p)->getElementsByTagName(CComBSTR(u"!"), &bangs);
  bangs->get_length(&length);
  EXPECT_EQ(length, 1);
  CComPtr<IHTMLElementCollection> all;
  static_cast<IHTMLDocument2*>(doc.p)->get_all(&all);
  all->get_length(&length);
  EXPECT_EQ(length, 6);  // html head body div comment span
}

TEST(Comments, CreateCommentGivesAnElementReadyToInsert) {
  auto doc = Load(u"<body><p id=p>x</p></body>");
  CComPtr<IHTMLDOMNode> comment;
  static_cast<IHTMLDocument2*>(doc.p)->createComment(CComBSTR(u"marker"), &comment);
  ASSERT_TRUE(comment);
  // The new comment must answer as an element before it is in any tree.
  CComQIPtr<IHTMLElement> element(comment.p);
  ASSERT_TRUE(element);
  CComPtr<IHTMLDOMNode> inserted;
  static_cast<IHTMLDOMNode*>(doc->elementById(u"p"))->appendChild(comment, &inserted);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\">x<!--marker--></p>");
}

TEST(Comments, LegacyCommentElementHoldsAttributesAndIsFoundById) {
  auto doc = Load(u"<body><p id=p>ab</p></body>");
  CComPtr<IHTMLElement> marker;
  static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u"comment"), &marker);
  ASSERT_TRUE(marker);
  EXPECT_EQ(GetText<IHTMLElement>(marker, &IHTMLElement::get_tagName), "COMMENT");
  marker->put_id(CComBSTR(u"Marks_Start"));
  // An empty variant means no reference child, so insertBefore puts the marker at the end, after
  // the text ab.
  CComVariant none;
  CComPtr<IHTMLDOMNode> inserted;
  static_cast<IHTMLDOMNode*>(doc->elementById(u"p"))->insertBefore(CComQIPtr<IHTMLDOMNode>(marker.p), none, &inserted);
  ASSERT_TRUE(inserted);
  CComPtr<IHTMLElement> found;
  static_cast<IHTMLDocument2*>(doc.p)->getElementById(CComBSTR(u"Marks_Start"), &found);
  EXPECT_TRUE(found.IsEqualObject(marker));
  LONG type = 0;
  CComQIPtr<IHTMLDOMNode>(marker.p)->get_nodeType(&type);
  EXPECT_EQ(type, 1);
  // Starts as the opposite of the expected answer, so a call that leaves it untouched fails the
  // check.
  VARIANT_BOOL canHave = VARIANT_TRUE;
  marker->get_canHaveHTML(&canHave);
  EXPECT_EQ(canHave, VARIANT_FALSE);
  // FromUnknown leads from the COM pointer back to the engine's node; the downcast relies on the
  // marker being an element, as node type 1 above shows.
  EXPECT_TRUE(static_cast<Element*>(Node::FromUnknown(marker))->isNoScope());
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\">ab<comment id=\"Marks_Start\"></comment></p>");
  // The marker sits inside the paragraph but adds nothing to its text.
  EXPECT_EQ(GetText<IHTMLElement>(static_cast<IHTMLElement*>(doc->elementById(u"p")), &IHTMLElement::get_innerText), "ab");
}
