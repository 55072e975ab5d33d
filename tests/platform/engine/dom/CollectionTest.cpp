// Live collections: the same collection object answers from the tree as it is now.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {
// Loads small pages, takes COM collections from them and compares lengths and items with the tree.
// The first test holds three collections across edits of one page, the second looks items up by
// index, name and tag, and the third walks child nodes of several kinds. The helpers drop the
// HRESULT, so a call that leaves its out value untouched shows up as -1 or "<null>" in the
// comparison.
LONG CollectionLength(IHTMLElementCollection* c) {
  LONG n = -1;
  c->get_length(&n);
  return n;
}
std::string IdAt(IHTMLElementCollection* c, int i) {
  CComPtr<IDispatch> item;
  c->item(CComVariant(i), CComVariant(i), &item);
  CComQIPtr<IHTMLElement> e(item.p);
  return e ? GetText<IHTMLElement>(e, &IHTMLElement::get_id) : "<null>";
}
}  // namespace

TEST(Collections, StayLiveAfterMutations) {
  auto doc = Load(u"<body><div id=d><a id=a1 name=x></a><span id=s></span><a id=a2></a></div></body>");
  auto* d = static_cast<IHTMLDocument2*>(doc.p);
  CComPtr<IHTMLElementCollection> anchors;
  // The uppercase name has to find the lowercase tags of the markup.
  d->getElementsByTagName(CComBSTR(u"A"), &anchors);
  CComPtr<IDispatch> childrenDisp;
  static_cast<IHTMLElement*>(doc->elementById(u"d"))->get_children(&childrenDisp);
  CComQIPtr<IHTMLElementCollection> children(childrenDisp.p);
  CComPtr<IHTMLElementCollection> named;
  d->getElementsByName(CComBSTR(u"x"), &named);
  EXPECT_EQ(CollectionLength(anchors), 2);
  EXPECT_EQ(CollectionLength(children), 3);
  EXPECT_EQ(CollectionLength(named), 1);

  // The new anchor lands inside the span, between a1 and a2 in document order, so anchors reads
  // a1, a3, a2 and index 1 is a3. It is a grandchild of the div, so children stays at 3.
  doc->elementById(u"s")->setInnerHtml(u"<a id=a3 name=x></a><!--c-->");
  EXPECT_EQ(CollectionLength(anchors), 3);
  EXPECT_EQ(IdAt(anchors, 1), "a3");
  EXPECT_EQ(CollectionLength(named), 2);
  EXPECT_EQ(CollectionLength(children), 3);

  Document::RemoveNode(doc->elementById(u"a1"));
  EXPECT_EQ(CollectionLength(anchors), 2);
  EXPECT_EQ(IdAt(anchors, 0), "a3");
  EXPECT_EQ(CollectionLength(children), 2);
  // Removing a1 left a3 as the one element named x; naming a2 makes it 2 again, so an attribute
  // change alone must reach the collection.
  doc->elementById(u"a2")->setAttribute(u"name", u"x");
  EXPECT_EQ(CollectionLength(named), 2);
  EXPECT_EQ(IdAt(anchors, 5), "<null>");
}

TEST(Collections, NamesTagsAndNamedItems) {
  auto doc = Load(u"<body><p id=one>1</p><div id=two name=n></div><p name=n id=three></p><v:rect id=r></v:rect></body>");
  CComPtr<IHTMLElementCollection> all;
  static_cast<IHTMLDocument2*>(doc.p)->get_all(&all);
  EXPECT_EQ(CollectionLength(all), 7);  // html head body p div p v:rect
  EXPECT_EQ(IdAt(all, 3), "one");

  // A name shared by two elements gives a collection; one element gives the element.
  CComPtr<IDispatch> result;
  all->item(CComVariant(u"n"), CComVariant(), &result);
  CComQIPtr<IHTMLElementCollection> both(result.p);
  ASSERT_TRUE(both);
  EXPECT_EQ(CollectionLength(both), 2);
  result.Release();
  // The second argument picks among the matches of the name: 0 is the div, 1 the later paragraph.
  all->item(CComVariant(u"n"), CComVariant(1), &result);
  EXPECT_EQ(GetText<IHTMLElement>(CComQIPtr<IHTMLElement>(result.p), &IHTMLElement::get_id), "three");
  result.Release();
  all->namedItem(CComBSTR(u"one"), &result);
  EXPECT_TRUE(CComQIPtr<IHTMLElement>(result.p));
  result.Release();
  all->namedItem(CComBSTR(u"none"), &result);
  EXPECT_FALSE(result);

  result.Release();
  all->tags(CComVariant(u"p"), &result);
  CComQIPtr<IHTMLElementCollection> ps(result.p);
  EXPECT_EQ(CollectionLength(ps), 2);
  CComPtr<IDispatch> none;
  // Searches only the two paragraphs in ps, so the page's div is not found. The answer must still
  // be a collection object, because CollectionLength calls through it unchecked.
  ps->tags(CComVariant(u"div"), &none);
  EXPECT_EQ(CollectionLength(CComQIPtr<IHTMLElementCollection>(none.p)), 0);

  // Prefixed tags match by local or qualified name.
  CComPtr<IHTMLElementCollection> rects;
  static_cast<IHTMLDocument2*>(doc.p)->getElementsByTagName(CComBSTR(u"v:rect"), &rects);
  EXPECT_EQ(CollectionLength(rects), 1);
  EXPECT_EQ(all->item(CComVariant(), CComVariant(), &result), E_INVALIDARG);
}

TEST(Collections, ChildNodesListEveryKindOfNode) {
  auto doc = Load(u"<body><p id=p>a<!--c--><b>b</b></p></body>");
  CComPtr<IDispatch> disp;
  static_cast<IHTMLDOMNode*>(doc->elementById(u"p"))->get_childNodes(&disp);
  CComQIPtr<IHTMLDOMChildrenCollection> nodes(disp.p);
  LONG length = 0;
  nodes->get_length(&length);
  EXPECT_EQ(length, 3);
  LONG types[3] = {};
  for (LONG i = 0; i < 3; ++i) {
    CComPtr<IDispatch> item;
    nodes->item(i, &item);
    CComQIPtr<IHTMLDOMNode>(item.p)->get_nodeType(&types[i]);
  }
  EXPECT_EQ(types[0], 3);
  EXPECT_EQ(types[1], 8);
  EXPECT_EQ(types[2], 1);
  CComPtr<IDispatch> past;
  EXPECT_EQ(nodes->item(3, &past), E_INVALIDARG);
  EXPECT_FALSE(past);
  // The test holds no reference to the paragraph itself, only the collection over its children,
  // which must still answer after the removal.
  static_cast<IHTMLDOMNode*>(doc->elementById(u"p"))->removeNode(VARIANT_TRUE, nullptr);
  nodes->get_length(&length);
  EXPECT_EQ(length, 3);  // the detached paragraph keeps its children
}
