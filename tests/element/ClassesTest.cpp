/*
 * Exercises the element wrapper's edits and queries of the class attribute and its automatic ids.
 * The class tests put a className on an element, run one wrapper operation and read the attribute
 * back through the element interface. The id tests draw a number from NextCssSpanId first and
 * state the expected ids relative to it, because that counter is shared by the whole program and
 * its value depends on what ran before. Pages are loaded anew in each test, so only the counter
 * carries over.
 */
#include <gtest/gtest.h>

#include "css/NextCssSpanId.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

CString ClassOf(const CElementPtr& e) {
  CComBSTR name;
  e.m_element->get_className(&name);
  return CString(name);
}

// Tells a missing attribute from an empty one; ClassOf gives empty text for both.
bool HasClassAttribute(const CElementPtr& e) { return e.GetSpecifiedAttribute(u"className") != 0; }

struct EditRow {
  const char16_t* before;
  const char* op;
  const char16_t* a;
  const char16_t* b;
  const char16_t* after;  // null: the class attribute is gone
};

// In "ab b" and "bold b" the letter b also occurs inside the first word, so an edit that searched
// for plain text would hit the wrong place. A rename of a name that is not there changes nothing,
// and added names are trimmed and never doubled.
TEST(ElementClasses, ClassWordEditsTable) {
  const EditRow rows[] = {
      {u"a b c", "remove", u"b", nullptr, u"a c"},
      {u"a b", "remove", u"b", nullptr, u"a"},
      {u"b", "remove", u"b", nullptr, nullptr},
      {u"ab b", "remove", u"b", nullptr, u"ab"},
      {u"bold b", "remove", u"b", nullptr, u"bold"},
      {u" a b", "rename", u"b", u"x", u"a x"},
      {u"bold b", "rename", u"b", u"x", u"bold x"},
      {u"a", "add", u" x ", nullptr, u"a x"},
      {u"a x", "add", u"x", nullptr, u"a x"},
      {u"", "addnames", u"a b a", nullptr, u"a b"},
      {u"a b", "rename", u"z", u"x", u"a b"},
  };
  for (const EditRow& row : rows) {
    auto doc = LoadHtml(u"<body><span id=s>x</span></body>");
    CElementPtr s = ById(doc, u"s");
    // For an empty start the attribute is not written at all, so the row begins without a class
    // attribute rather than with an empty one.
    if (*row.before) {
      CComBSTR value(row.before);
      s.m_element->put_className(value);
    }
    const std::string op = row.op;
    if (op == "remove") s.RemoveClassName(row.a);
    if (op == "rename") s.RenameClass(row.a, row.b);
    if (op == "add") s.AddClassName(row.a);
    if (op == "addnames") s.AddClassNames(row.a);
    // A null result asks for more than empty text: removing "b" from "b" has to take the attribute
    // away too.
    if (row.after) {
      EXPECT_EQ(U8(ClassOf(s)), U8(row.after)) << op << " on '" << U8(row.before) << "'";
    } else {
      EXPECT_FALSE(HasClassAttribute(s)) << op << " on '" << U8(row.before) << "'";
    }
  }
}

// The position is the character offset of the whole word. In "ab b" the b at offset 1 belongs to
// "ab", so the answer is 3. A tab does not separate words, which makes "a\tb" a single word
// without a match.
TEST(ElementClasses, WholeWordsAreSeparatedByBlanksOnly) {
  auto doc = LoadHtml(u"<body><span id=s>x</span></body>");
  CElementPtr s = ById(doc, u"s");
  struct Row {
    const char16_t* className;
    const char16_t* name;
    int found;
    int position;
  } rows[] = {{u"a  b", u"b", 1, 3}, {u"ab b", u"b", 1, 3}, {u"a\tb", u"b", 0, -1}, {u"a b", u" ", 0, -1},
              {u"bold b", u"b", 1, 5}, {u"bold", u"b", 0, -1},
              {u"  c  ", u"c", 1, 0}};
  for (const Row& row : rows) {
    CComBSTR value(row.className);
    s.m_element->put_className(value);
    int position = -1;
    EXPECT_EQ(s.HasClassName(row.name, &position), row.found) << U8(row.className);
    EXPECT_EQ(position, row.position) << U8(row.className);
  }
  CComBSTR two(u"a  b");
  s.m_element->put_className(two);
  CStrArray names;
  // Each blank ends an entry, so "a  b" splits into "a", an empty entry and "b".
  EXPECT_EQ(s.GetClassNames(names), 3);
  EXPECT_TRUE(names[1].IsEmpty());
}

TEST(ElementClasses, ListsAndOtherElements) {
  auto doc = LoadFixture("article.html");
  CElementPtr body = ByTag(doc, u"body");
  CElementPtr h1 = ByTag(doc, u"h1");
  CStrArray names;
  EXPECT_EQ(body.GetClassNames(names), 3);  // "page  article": a doubled blank
  // The list of the element compared drops its empty entries, the other list keeps them.
  body.SetClassNamesOf(h1.m_element);
  EXPECT_EQ(h1.HasSameClassNames(body.m_element), 0);
  // With no empty entry in the list, both sides compare equal below.
  body.SetClassNameList(CStrArray(u"page", u"article"));
  body.SetClassNamesOf(h1.m_element);
  EXPECT_EQ(h1.HasSameClassNames(body.m_element), 1);
  body.RemoveClassNameList(CStrArray(u"page"));
  EXPECT_EQ(ClassOf(body), u"article");
  // Copying adds to what the target has: h1 keeps "page", which body has just lost, and "article"
  // is not doubled.
  body.CopyClassNamesTo(h1.m_element);
  EXPECT_EQ(ClassOf(h1), u"page article");
  EXPECT_EQ(h1.HasClassWord(u"article"), 1);
  EXPECT_EQ(CElementPtr::TextHasWord(u"art", u"article x"), 0);

  CElementPtrA marked;
  body.CollectElementsWithClass(u"article", marked);
  EXPECT_EQ(marked.GetSize(), 2);  // BODY itself first, then the H1
  EXPECT_EQ(marked[0].IsSameObject(body.m_element), 1);

  body.RenameClassInTree(u"article", u"story");
  EXPECT_EQ(ClassOf(body), u"story");
  EXPECT_EQ(ClassOf(h1), u"page story");
}

TEST(ElementIds, AutomaticIdsFollowTheProgramWideCounter) {
  auto doc = LoadHtml(u"<body><div id=d><p>1</p><p id=e12>2</p><p id=main>3</p><p id=E3>4</p></div></body>");
  CElementPtr d = ById(doc, u"d");
  d.SetIdPrefix(u"e");
  // Drawing a number uses it up, so the next one handed out is first.
  const int first = NextCssSpanId() + 1;
  // A missing id and an id made of the prefix and digits both get a new number; other ids stay. If
  // first is 5, the paragraph without id becomes e5 and e12 becomes e6, while "main" and "E3" are
  // kept, as the prefix is matched by case.
  d.EnsureIdsInTree();
  CElementPtr p0 = ByTag(doc, u"p", 0), p1 = ByTag(doc, u"p", 1), p2 = ByTag(doc, u"p", 2), p3 = ByTag(doc, u"p", 3);
  CString expected0, expected1;
  expected0.Format(u"e%d", first);
  expected1.Format(u"e%d", first + 1);
  EXPECT_EQ(p0.GetId(), expected0);
  EXPECT_EQ(p1.GetId(), expected1);
  EXPECT_EQ(p2.GetId(), u"main");
  EXPECT_EQ(p3.GetId(), u"E3");
  EXPECT_EQ(d.GetId(), u"d");  // the element itself is not treated

  // Two span ids drawn in between leave a gap of two.
  NextCssSpanId();
  NextCssSpanId();
  CElementPtr again(p0);
  again.SetIdPrefix(u"e");
  // This paragraph already has an automatic id and still gets a new one. The tree used first and
  // first + 1, the two loose draws first + 2 and first + 3, so first + 4 is next.
  again.EnsureId();
  CString expected2;
  expected2.Format(u"e%d", first + 4);
  EXPECT_EQ(again.GetId(), expected2);

  CElementPtr off = p2;  // a plain wrapper: automatic ids off
  off.EnsureId();
  EXPECT_EQ(off.GetId(), u"main");
  EXPECT_EQ(CElementPtr().HasEmptyId(), 1);
  EXPECT_EQ(p3.GetIdNumber(), 3);
}

// A page that already holds the ids the counter gives next (saved in an earlier run,
// or written so by hand) keeps them unique: those numbers are passed over.
TEST(ElementIds, AutomaticIdsPassOverIdsThePageAlreadyHolds) {
  // If next is 7, the page holds x7 and x8, and the third paragraph has to get x9.
  const int next = NextCssSpanId() + 1;
  CString taken0, taken1, fresh;
  taken0.Format(u"x%d", next);
  taken1.Format(u"x%d", next + 1);
  fresh.Format(u"x%d", next + 2);
  CString html;
  html.Format(u"<body><p id=%s>a</p><p id=%s>b</p><p>c</p></body>", taken0.GetString(), taken1.GetString());
  auto doc = LoadHtml(html.GetString());
  CElementPtr plain = ByTag(doc, u"p", 2);
  plain.SetIdPrefix(u"x");
  plain.EnsureId();
  EXPECT_EQ(plain.GetId(), fresh);
}

TEST(ElementClasses, AddingNoNamesLeavesNoEmptyClassAttribute) {
  auto doc = LoadHtml(u"<body><span id=s>x</span><span id=t class=k>y</span></body>");
  CStrArray none;
  // An empty list must not cause a write, or the span would end up with an empty class attribute.
  ById(doc, u"s").AddClassNameList(none);
  EXPECT_FALSE(HasClassAttribute(ById(doc, u"s")));
  ById(doc, u"t").CopyClassNamesTo(ById(doc, u"s"));
  EXPECT_EQ(U8(ClassOf(ById(doc, u"s"))), "k");
  ById(doc, u"t").AddClassNameList(none);
  EXPECT_EQ(U8(ClassOf(ById(doc, u"t"))), "k");
}

}  // namespace
