// The page's HTML element and its HEAD are the first of their tag in document order, however
// the page was rearranged: read from the root where it can be and searched where it cannot.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

// The first element of the tag in document order, by the full search.
CComPtr<IHTMLElement> FirstInOrder(engine::Document* doc, const char16_t* tag) {
  // This search goes through every element of the tag and doesn't use GetHtmlElement or GetHead,
  // so it can serve as the independent answer they are compared with.
  CDocHelper helper;
  helper.m_document = Doc(doc);
  CElementPtrA all;
  helper.GetElementsByTagName(tag, all);
  // The returned smart pointer holds its own reference, so the element stays valid after the local
  // array is gone.
  return all.GetSize() ? all[0].m_element : nullptr;
}

// A null element reads as "-", and an element without an id ends in a bare "#", so a wrong or
// absent result still prints as something readable.
std::string Name(IHTMLElement* element) {
  if (!element) return "-";
  CComBSTR id;
  element->get_id(&id);
  CElementPtr e(element);
  return U8(e.GetTagNameLower()) + "#" + U8(CString(id));
}

engine::Element* Tagged(engine::Document* doc, const char16_t* tag, int index = 0) {
  // The cast is unchecked and relies on the interface belonging to an engine element. The result
  // is a borrowed pointer: the temporary from ByTag drops its reference here, so the tree or the
  // caller must keep the element alive.
  return static_cast<engine::Element*>(static_cast<IHTMLElement*>(ByTag(doc, tag, index).m_element.p));
}

TEST(RootAndHead, TheFirstOfTheirTagInDocumentOrder) {
  using Change = std::function<void(engine::Document*)>;
  // Each change receives a freshly parsed page, and the expected names are written as tag#id in
  // the form Name gives.
  struct Case {
    const char* what;
    Change change;
    const char* html;
    const char* head;
  } cases[] = {
      {"as parsed", [](engine::Document*) {}, "html#r", "head#h"},
      {"the body moved before the head",
       [](engine::Document* d) { engine::Document::InsertNode(d->documentElement(), d->body(), Tagged(d, u"head")); },
       "html#r", "head#h"},
      {"no head under the root, one made in the body",
       [](engine::Document* d) {
         // With the parsed HEAD gone, the root has no HEAD child, and the one appended to BODY can
         // only be found by searching further down.
         engine::Document::RemoveNode(Tagged(d, u"head"));
         CComPtr<engine::Element> late = d->createElement(u"head");
         late->setAttribute(u"id", u"late");
         engine::Document::InsertNode(d->body(), late, nullptr);
       },
       "html#r", "head#late"},
      {"the page's root is not HTML",
       [](engine::Document* d) {
         // The smart pointer keeps the HTML element alive while it is outside the tree, between
         // its removal and its return under the DIV.
         CComPtr<engine::Element> root = d->documentElement();
         engine::Document::RemoveNode(root);
         CComPtr<engine::Element> outer = d->createElement(u"div");
         outer->setAttribute(u"id", u"outer");
         // Inserting into the document itself makes the DIV the root, so the HTML element has to
         // be looked for below the root.
         engine::Document::InsertNode(d, outer, nullptr);
         engine::Document::InsertNode(outer, root, nullptr);
       },
       "html#r", "head#h"},
      {"a second HTML and HEAD inside the body come after the first",
       [](engine::Document* d) {
         CComPtr<engine::Element> html = d->createElement(u"html");
         html->setAttribute(u"id", u"inner");
         CComPtr<engine::Element> head = d->createElement(u"head");
         head->setAttribute(u"id", u"innerhead");
         // The inner pair is joined before it enters the page. It then goes in at the end of BODY,
         // after the parsed HTML and HEAD in document order, so it must not be chosen.
         engine::Document::InsertNode(html, head, nullptr);
         engine::Document::InsertNode(d->body(), html, nullptr);
       },
       "html#r", "head#h"},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc =
        LoadHtml(u"<html id=r><head id=h><title>t</title></head><body id=b><p>x</p></body></html>");
    c.change(doc);
    CDocHelper helper;
    helper.m_document = Doc(doc);
    CElementPtr html, head;
    // Both lookups return 0 when they find their element and 1 when they don't, as the test below
    // shows.
    EXPECT_EQ(helper.GetHtmlElement(html), 0) << c.what;
    EXPECT_EQ(helper.GetHead(head), 0) << c.what;
    EXPECT_EQ(Name(html.m_element), c.html) << c.what;
    EXPECT_EQ(Name(head.m_element), c.head) << c.what;
    // The same elements as the search over every element finds.
    EXPECT_TRUE(engine_com::SameObject(html.m_element, FirstInOrder(doc, u"html"))) << c.what;
    // Comparing object identity is stricter than comparing names, since two different elements
    // could share a tag and an id.
    EXPECT_TRUE(engine_com::SameObject(head.m_element, FirstInOrder(doc, u"head"))) << c.what;
  }
}

TEST(RootAndHead, APageWithoutThemGivesNone) {
  CComPtr<engine::Document> doc = LoadHtml(u"<p>x</p>");
  // The HTML parser supplies a HEAD even for a page that is just a paragraph, so it has to be
  // taken out to get a page without one.
  engine::Document::RemoveNode(Tagged(doc, u"head"));
  CDocHelper helper;
  helper.m_document = Doc(doc);
  CElementPtr head;
  EXPECT_EQ(helper.GetHead(head), 1);
  EXPECT_TRUE(head.IsEmpty());
  // A document created without parsing has no elements, which is the way to get a page without an
  // HTML element.
  CComPtr<engine::Document> empty = engine::Document::Create();
  helper.m_document = Doc(empty);
  CElementPtr html;
  EXPECT_EQ(helper.GetHtmlElement(html), 1);
  EXPECT_TRUE(html.IsEmpty());
}

}  // namespace
