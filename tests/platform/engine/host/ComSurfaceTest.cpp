// The engine as the program calls it: through the COM interfaces only.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Loads one small page and checks what its nodes answer through COM: object identity, the
// interfaces each kind of node hands out, property values, null out-pointers and lifetime. Each
// test starts from a fresh document from LoadCom and finds its elements with ById. Objects are
// compared with Identity, since two interface pointers to one object may differ in value while its
// IUnknown pointer may not. The ids, option order, attribute spelling and blanks in the markup are
// part of the expected results, so a change here must be carried into the tests.
const char16_t* kComSurfacePage =
    u"<html><head><title>t</title></head><body>"
    u"<div id=d class=\"a b\"><p id=p1>one <b>bold</b></p><!--note--><p id=p2>two</p></div>"
    u"<a id=link href=\"#top\" name=n>l</a><input id=in type=CHECKBOX value=v checked>"
    u"<select id=sel><option value=1>One</option><option selected> Two  words </option></select>"
    u"<table id=t cellspacing=3><tr><td id=c colspan=2 rowspan=x>c</td></tr></table>"
    u"<v:rect id=r></v:rect>"
    u"</body></html>";

CComPtr<IHTMLDocument2> LoadCom() {
  auto doc = Load(kComSurfacePage);
  // The new pointer takes its own reference before the local doc gives up its one, so the document
  // survives the return.
  return CComPtr<IHTMLDocument2>(static_cast<IHTMLDocument2*>(doc.p));
}

CComPtr<IHTMLElement> ById(IHTMLDocument2* doc, const char16_t* id) {
  CComPtr<IHTMLElement> e;
  // The result code is dropped: an id that isn't found shows only as a null pointer, so a caller
  // that needs the element must check it first.
  doc->getElementById(CComBSTR(id), &e);
  return e;
}

IUnknown* Identity(IUnknown* p) {
  IUnknown* u = nullptr;
  p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u));
  // The reference is given back at once, so the returned address is good for comparing only, and
  // only while something else keeps the object alive. p must not be null.
  u->Release();
  return u;
}

}  // namespace

TEST(ComSurface, SameNodeGivesSameIdentityWhateverThePath) {
  auto doc = LoadCom();
  auto div = ById(doc, u"d");
  ASSERT_TRUE(div);

  // Through children, all, childNodes, parentNode and parentElement.
  CComPtr<IDispatch> children;
  div->get_children(&children);
  CComQIPtr<IHTMLElementCollection> coll(children.p);
  CComPtr<IDispatch> first;
  coll->item(CComVariant(0), CComVariant(0), &first);
  auto p1 = ById(doc, u"p1");
  EXPECT_EQ(Identity(first), Identity(p1));

  CComQIPtr<IHTMLDOMNode> divNode(div.p);
  CComPtr<IHTMLDOMNode> firstChild;
  // No blank stands between the div's tag and the first paragraph, so the first child node is p1
  // itself; a blank there could put a text node first.
  divNode->get_firstChild(&firstChild);
  EXPECT_EQ(Identity(firstChild), Identity(p1));

  CComPtr<IHTMLElement> parent;
  p1->get_parentElement(&parent);
  EXPECT_EQ(Identity(parent), Identity(div));
  CComQIPtr<IHTMLDOMNode> p1Node(p1.p);
  CComPtr<IHTMLDOMNode> parentNode;
  p1Node->get_parentNode(&parentNode);
  EXPECT_EQ(Identity(parentNode), Identity(div));

  // Numbered versions of an interface are the same object.
  CComQIPtr<IHTMLElement2> e2(p1.p);
  CComQIPtr<IHTMLDOMNode2> n2(p1.p);
  ASSERT_TRUE(e2);
  ASSERT_TRUE(n2);
  EXPECT_EQ(Identity(e2), Identity(n2));
  IHTMLElement5* e5 = nullptr;
  EXPECT_EQ(p1->QueryInterface(IID_IHTMLElement5, reinterpret_cast<void**>(&e5)), S_OK);
  // e5 is a raw pointer, so the reference that QueryInterface added has to be released by hand.
  e5->Release();

  // The element's document is the document.
  CComPtr<IDispatch> owner;
  p1->get_document(&owner);
  EXPECT_EQ(Identity(owner), Identity(doc));
}

TEST(ComSurface, InterfacesAnswerByKindOfNode) {
  auto doc = LoadCom();
  // Each row asks one element for one interface. The refusals matter as much as the answers: a div
  // is no anchor, a table is no cell and an element is no document. The checkbox must also answer
  // as a text input, and the prefixed v:rect still answers a general element interface.
  struct Case {
    const char16_t* id;
    const IID* iid;
    bool answers;
  } cases[] = {
      {u"link", &IID_IHTMLAnchorElement, true},  {u"d", &IID_IHTMLAnchorElement, false},
      {u"in", &IID_IHTMLInputElement, true},     {u"in", &IID_IHTMLInputTextElement, true},
      {u"sel", &IID_IHTMLSelectElement, true},   {u"c", &IID_IHTMLTableCell, true},
      {u"t", &IID_IHTMLTable, true},             {u"t", &IID_IHTMLTableCell, false},
      {u"d", &IID_IHTMLDOMTextNode, false},      {u"r", &IID_IHTMLElement3, true},
      {u"d", &IID_IHTMLDocument2, false},
  };
  for (const auto& c : cases) {
    auto e = ById(doc, c.id);
    ASSERT_TRUE(e) << Narrow(c.id);
    // Starts as a non-null value so that the check below can tell that a refused QueryInterface
    // wrote null, and didn't just leave the pointer alone.
    void* pv = reinterpret_cast<void*>(1);
    HRESULT hr = e->QueryInterface(*c.iid, &pv);
    EXPECT_EQ(SUCCEEDED(hr), c.answers) << Narrow(c.id);
    if (SUCCEEDED(hr))
      static_cast<IUnknown*>(pv)->Release();
    else
      EXPECT_EQ(pv, nullptr);
  }
  // A text node is a node and a text node, never an element.
  auto p2 = ById(doc, u"p2");
  CComQIPtr<IHTMLDOMNode> p2Node(p2.p);
  CComPtr<IHTMLDOMNode> text;
  p2Node->get_firstChild(&text);
  LONG type = 0;
  text->get_nodeType(&type);
  // 3 is the DOM's node type for text.
  EXPECT_EQ(type, 3);
  EXPECT_FALSE(CComQIPtr<IHTMLElement>(text.p));
  CComQIPtr<IHTMLDOMTextNode> textNode(text.p);
  ASSERT_TRUE(textNode);
  EXPECT_EQ(GetText(textNode.p, &IHTMLDOMTextNode::get_data), "two");
}

TEST(ComSurface, ElementMembersAndTheirValues) {
  auto doc = LoadCom();
  auto r = ById(doc, u"r");
  // The tag v:rect is split at its colon: the name comes back as RECT, in capitals, and the prefix
  // as the scope name. An element without a prefix reports HTML as its scope, as the div shows
  // below.
  EXPECT_EQ(GetText<IHTMLElement>(r, &IHTMLElement::get_tagName), "RECT");
  EXPECT_EQ(GetText<IHTMLElement>(r, &IHTMLElement::get_scopeName), "v");
  auto div = ById(doc, u"d");
  EXPECT_EQ(GetText<IHTMLElement>(div, &IHTMLElement::get_scopeName), "HTML");
  EXPECT_EQ(GetText<IHTMLElement>(div, &IHTMLElement::get_className), "a b");

  CComQIPtr<IHTMLAnchorElement> a(ById(doc, u"link").p);
  // The href comes back as written, not resolved against the page's address.
  EXPECT_EQ(GetText<IHTMLAnchorElement>(a, &IHTMLAnchorElement::get_href), "#top");
  EXPECT_EQ(GetText<IHTMLAnchorElement>(a, &IHTMLAnchorElement::get_name), "n");

  CComQIPtr<IHTMLInputElement> in(ById(doc, u"in").p);
  EXPECT_EQ(GetText<IHTMLInputElement>(in, &IHTMLInputElement::get_type), "checkbox");
  VARIANT_BOOL checked = VARIANT_FALSE;
  in->get_checked(&checked);
  EXPECT_EQ(checked, VARIANT_TRUE);
  in->put_value(CComBSTR(u"w"));
  EXPECT_EQ(GetText<IHTMLInputElement>(in, &IHTMLInputElement::get_value), "w");

  CComQIPtr<IHTMLSelectElement> sel(ById(doc, u"sel").p);
  // Neither a valid index nor the -1 that means no selection, so a getter that wrote nothing would
  // be noticed.
  LONG index = -5;
  sel->get_selectedIndex(&index);
  EXPECT_EQ(index, 1);
  CComPtr<IDispatch> option;
  sel->item(CComVariant(1), CComVariant(1), &option);
  CComQIPtr<IHTMLOptionElement> opt(option.p);
  ASSERT_TRUE(opt);
  // The markup has " Two  words ": the outer blanks go and the inner run becomes one. The option
  // has no value attribute, so its value falls back to the same text.
  EXPECT_EQ(GetText<IHTMLOptionElement>(opt, &IHTMLOptionElement::get_text), "Two words");
  EXPECT_EQ(GetText<IHTMLOptionElement>(opt, &IHTMLOptionElement::get_value), "Two words");

  CComQIPtr<IHTMLTableCell> cell(ById(doc, u"c").p);
  LONG span = 0;
  cell->get_colSpan(&span);
  EXPECT_EQ(span, 2);
  // span still holds 2 from the column count, so reading 1 afterwards proves that the getter wrote
  // its default.
  cell->get_rowSpan(&span);
  EXPECT_EQ(span, 1);  // "x" is no number
  EXPECT_EQ(cell->put_colSpan(0), E_INVALIDARG);

  CComQIPtr<IHTMLTable> table(ById(doc, u"t").p);
  CComVariant spacing;
  table->get_cellSpacing(&spacing);
  // The variant is turned into text before comparing, so this checks the value and not which
  // variant type carries it.
  EXPECT_EQ(Narrow(CString(spacing).str()), "3");

  CComVariant state;
  div->get_readyState(&state);
  EXPECT_EQ(Narrow(CString(state).str()), "complete");
  EXPECT_EQ(GetText<IHTMLDocument2>(doc, &IHTMLDocument2::get_readyState), "complete");

  // Missing things are null, not failures.
  EXPECT_FALSE(ById(doc, u"nothing"));
  CComPtr<IHTMLElement> htmlParent;
  CComPtr<IHTMLElement> root;
  doc->get_documentElement(&root);
  // The parent of the html element is the document, which is a node but no element, so
  // parentElement has nothing to give.
  root->get_parentElement(&htmlParent);
  EXPECT_FALSE(htmlParent);
}

TEST(ComSurface, NullOutParametersAreRefused) {
  auto doc = LoadCom();
  auto div = ById(doc, u"d");
  // The other arguments of these calls are good, so the refusal can only be about the null
  // out-pointer.
  EXPECT_EQ(div->get_tagName(nullptr), E_POINTER);
  EXPECT_EQ(div->getAttribute(CComBSTR(u"id"), 0, nullptr), E_POINTER);
  EXPECT_EQ(doc->get_body(nullptr), E_POINTER);
  EXPECT_EQ(div->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// A particular element's interface is a small object of its own that answers for the element:
// it holds the element alive after every other holder let go, and asking it for IUnknown or any
// other interface reaches the element itself.
TEST(ComSurface, ParticularInterfacesAnswerForTheirElement) {
  CComPtr<IHTMLAnchorElement> anchor;
  CComPtr<IHTMLTableCell> cell;
  // A bare address with no reference behind it. Comparing against it after the block still means
  // something because anchor keeps the element alive, so the address can't pass to another object.
  IUnknown* anchorIdentity = nullptr;
  {
    auto doc = LoadCom();
    auto link = ById(doc, u"link");
    anchorIdentity = Identity(link);
    ASSERT_EQ(link->QueryInterface(IID_IHTMLAnchorElement, reinterpret_cast<void**>(&anchor)), S_OK);
    EXPECT_EQ(Identity(anchor), anchorIdentity);
    EXPECT_EQ(Node::FromUnknown(anchor), Node::FromUnknown(link));
    CComQIPtr<IHTMLAnchorElement> again(anchor.p);  // through the interface object itself
    ASSERT_TRUE(again);
    EXPECT_EQ(Identity(again), anchorIdentity);
    // The anchor's interface object must refuse what its element refuses, here the table cell
    // interface.
    CComQIPtr<IHTMLTableCell> notACell(anchor.p);
    EXPECT_FALSE(notACell);
    CComQIPtr<IHTMLTableCell> c(ById(doc, u"c").p);
    // The copy takes its own reference; c, link and the document pointer all go at the closing
    // brace.
    cell = c;
  }
  // The page and every other pointer are gone; the elements live on through these.
  EXPECT_EQ(GetText<IHTMLAnchorElement>(anchor, &IHTMLAnchorElement::get_href), "#top");
  CComQIPtr<IHTMLElement> element(anchor.p);
  ASSERT_TRUE(element);
  EXPECT_EQ(Identity(element), anchorIdentity);
  // The markup is rebuilt from the live element: attributes keep their order from the page but
  // gain quotes.
  EXPECT_EQ(GetText<IHTMLElement>(element, &IHTMLElement::get_outerHTML), "<a id=\"link\" href=\"#top\" name=\"n\">l</a>");
  ASSERT_EQ(cell->put_colSpan(3), S_OK);
  LONG span = 0;
  cell->get_colSpan(&span);
  EXPECT_EQ(span, 3);
}
