// The element array's operations over all its entries, on pages in the engine.
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

// The nesting decides the expected results: BODY holds d, d holds the paragraphs p and q, p holds
// b, i and br, and q holds s.
constexpr char16_t kArrayOperationsPage[] =
    u"<body id=body><div id=d><p id=p style='color: red; margin: 1px'>a<b id=b class='x tag'>b</b>"
    u"<i id=i style='color: blue'>i</i><br id=br></p><p id=q class=x><span id=s class=x>s</span></p></div></body>";

std::string Ids(const CElementPtrA& array) {
  std::string out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) out += (i ? "," : "") + U8(array[i].GetId());
  return out;
}

CElementPtrA Entries(engine::Document* doc, std::initializer_list<const char16_t*> ids) {
  CElementPtrA array;
  // A null id adds an empty entry on purpose, so the tests can check how each operation treats
  // one.
  for (const char16_t* id : ids) array.Add(id ? ById(doc, id).m_element.p : nullptr);
  return array;
}

TEST(ElementArrayOperations, Pruning) {
  auto doc = LoadHtml(kArrayOperationsPage);
  // BODY, the BR and the empty entry are dropped, and the remaining entries keep their order.
  CElementPtrA visual = Entries(doc, {u"body", u"p", u"br", nullptr, u"b"});
  visual.RemoveNonVisual();
  EXPECT_EQ(Ids(visual), "p,b");

  CElementPtrA attached = Entries(doc, {u"p", nullptr, u"b", u"i"});
  // The element leaves the page after the array has taken it, so the array still holds an entry
  // for it, now detached.
  ById(doc, u"i").RemoveFromParent();
  attached.RemoveDetached();
  EXPECT_EQ(Ids(attached), "p,b");
}

TEST(ElementArrayOperations, CommonAncestorAndContainer) {
  auto doc = LoadHtml(kArrayOperationsPage);
  // The two answers differ when the common ancestor is itself an entry. For p and b the ancestor
  // is p, but a container must lie outside all entries, so it is d. For b and i both answers are
  // p.
  struct Case {
    std::initializer_list<const char16_t*> entries;
    const char* ancestor;
    const char* container;
  } cases[] = {
      {{u"b", u"i"}, "p", "p"},
      {{u"p", u"b"}, "p", "d"},
      {{u"b"}, "b", "p"},
      {{u"b", nullptr, u"s"}, "d", "d"},  // an empty entry is passed over
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    CElementPtrA array = Entries(doc, c.entries);
    CElementPtr ancestor, container;
    array.GetCommonAncestor(ancestor);
    array.GetCommonContainer(container);
    EXPECT_EQ(U8(ancestor.GetId()), c.ancestor) << Ids(array);
    EXPECT_EQ(U8(container.GetId()), c.container) << Ids(array);
  }
}

TEST(ElementArrayOperations, RangeCoversEveryEntry) {
  auto doc = LoadHtml(kArrayOperationsPage);
  CComQIPtr<IDocumentRange> ranges(Doc(doc));
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  // The entries are given out of document order. The range must still run from the start of b to
  // the end of s, which gives "bis" and leaves out the "a" before b.
  Entries(doc, {u"i", u"b", u"s"}).SetRangeToCover(range);
  CComBSTR text;
  range->toString(&text);
  EXPECT_EQ(CString(text.m_str).str(), u"bis");
}

TEST(ElementArrayOperations, AppliedToEveryEntry) {
  auto doc = LoadHtml(kArrayOperationsPage);
  // The empty entry stands in the middle, so i is reached only if the operations pass over it and
  // go on.
  CElementPtrA array = Entries(doc, {u"p", nullptr, u"i"});
  CStrArray none;
  array.ApplyDeclarationsAll(none);  // an empty list clears the whole inline style
  EXPECT_FALSE(ById(doc, u"p").HasInlineStyle());
  EXPECT_FALSE(ById(doc, u"i").HasInlineStyle());

  array.AddClassNameAll(u"k");
  EXPECT_TRUE(ById(doc, u"p").HasClassName(u"k"));
  EXPECT_TRUE(ById(doc, u"i").HasClassName(u"k"));

  // The raw pointer comes back with a reference that the caller has to release. Of the three
  // entries only b has the class "tag", next to "x".
  IHTMLElement* tagged = nullptr;
  Entries(doc, {u"p", u"b", u"i"}).FindWithTagClass(&tagged);
  EXPECT_EQ(CElementPtr(tagged).GetId().str(), u"b");
  tagged->Release();

  CStrArray x;
  x.Add(u"x");
  // b and q carry the class at different depths under d, and s lies inside q, so the removal has
  // to reach all descendants and not just the children.
  Entries(doc, {u"d"}).ApplyClassRuleAll(x);  // below each entry, not the entry itself
  EXPECT_FALSE(ById(doc, u"b").HasClassName(u"x"));
  EXPECT_FALSE(ById(doc, u"s").HasClassName(u"x"));
  EXPECT_FALSE(ById(doc, u"q").HasClassName(u"x"));
}

}  // namespace
