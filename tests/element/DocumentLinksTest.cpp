// The wrapper's operations that take the engine's document, DOM node and markup pointer
// interfaces (the document toolkit's holders pass straight in).
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

// The texts x and y lie directly in p, between its element children, so a pointer can stand inside
// p without being in any child.
constexpr char16_t kDocumentLinksPage[] =
    u"<body><p id=p><i id=i>a</i>x<b id=b>c</b>y<u id=u>d</u></p></body>";

// Answers null when the document gives no markup services or no pointer; callers have to check
// before use.
CComPtr<IMarkupPointer> PointerAt(engine::Document* doc, const char16_t* id, ELEMENT_ADJACENCY where) {
  CComQIPtr<IMarkupServices> services(Doc(doc));
  CComPtr<IMarkupPointer> pointer;
  if (services) services->CreateMarkupPointer(&pointer);
  if (pointer) pointer->MoveAdjacentToElement(ById(doc, id).m_element, where);
  return pointer;
}

// Only direct children of p are answered, and empty text stands for no child. A pointer just
// inside b gives i before it, since b has not ended yet, u after it, since b has already begun,
// and b as the child containing it. Between two children nothing contains the pointer.
TEST(ElementDocumentLinks, ChildrenAroundAPointer) {
  auto doc = LoadHtml(kDocumentLinksPage);
  const CElementPtr p = ById(doc, u"p");
  const struct Case {
    const char16_t* id;
    ELEMENT_ADJACENCY where;
    const char16_t* lastBefore;
    const char16_t* firstAfter;
    const char16_t* containing;
  } cases[] = {
      {u"p", ELEM_ADJ_AfterBegin, u"", u"i", u""},
      {u"i", ELEM_ADJ_AfterEnd, u"i", u"b", u""},  // in the text between two children
      {u"b", ELEM_ADJ_BeforeBegin, u"i", u"b", u""},
      {u"b", ELEM_ADJ_AfterBegin, u"i", u"u", u"b"},
      {u"b", ELEM_ADJ_BeforeEnd, u"i", u"u", u"b"},
      {u"u", ELEM_ADJ_BeforeBegin, u"b", u"u", u""},
      {u"p", ELEM_ADJ_BeforeEnd, u"u", u"", u""},
  };
  for (const Case& c : cases) {
    CComPtr<IMarkupPointer> pointer = PointerAt(doc, c.id, c.where);
    ASSERT_TRUE(pointer);
    CElementPtr lastBefore, firstAfter, containing;
    p.FindLastChildBefore(pointer, lastBefore);
    p.FindFirstChildAfter(pointer, firstAfter);
    p.FindChildContaining(pointer, containing);
    const std::string at = U8(c.id) + " " + std::to_string(c.where);
    EXPECT_EQ(U8(lastBefore.GetId()), U8(c.lastBefore)) << at;
    EXPECT_EQ(U8(firstAfter.GetId()), U8(c.firstAfter)) << at;
    EXPECT_EQ(U8(containing.GetId()), U8(c.containing)) << at;
  }
  CElementPtr none;
  // A null pointer is accepted and leaves the result empty.
  p.FindChildContaining(nullptr, none);
  EXPECT_TRUE(none.IsEmpty());
}

TEST(ElementDocumentLinks, DocumentAndNodeTags) {
  auto doc = LoadHtml(kDocumentLinksPage);
  CComPtr<IHTMLDocument2> document;
  ById(doc, u"b").GetDocument(&document);
  EXPECT_TRUE(engine_com::SameObject(document, Doc(doc)));
  // Starts out as a real document, because a null start would pass even if the call never wrote to
  // the slot.
  IHTMLDocument2* stale = Doc(doc);
  CElementPtr().GetDocument(&stale);
  EXPECT_EQ(stale, nullptr);  // an empty wrapper answers no document, not what the slot held

  CComQIPtr<IHTMLDOMNode> node(ById(doc, u"i").m_element.p);
  ASSERT_TRUE(node);
  CComPtr<IHTMLDOMNode> text;
  node->get_firstChild(&text);
  // The tag is compared without regard to case. A text node and a null node match no tag, so
  // callers need not test for them first.
  EXPECT_EQ(CElementPtr::NodeHasTag(node, u"I"), 1);
  EXPECT_EQ(CElementPtr::NodeHasTag(node, u"b"), 0);
  EXPECT_EQ(CElementPtr::NodeHasTag(text, u"i"), 0);
  EXPECT_EQ(CElementPtr::NodeHasTag(nullptr, u"i"), 0);
}

}  // namespace
