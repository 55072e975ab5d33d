// Colour marks of the tree without CSS, and page nodes built through the document toolkit's
// services (a fake here that records what it is asked to build).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/text/TagAnalTestUtil.h"
#include "text/IPageNodeServices.h"

namespace {

using taganal_test::Marks;
using taganal_test::Utf8;

TEST(TagAnalColour, CommentsAreMarkedWholeAndTagsByPart) {
  CTagAnal2 anal;
  const CString text = u"<!--c--><b id=1>x</b >";
  anal.AnalyzeText(text.GetString(), 0);
  Marks m;
  anal.ReportColorRanges(m, m);
  // One class for each of the 22 characters. The comment takes 0 to 7, its marks included; in the
  // start tag the blank and the '=' are plain "tag". In the end tag '<' and '/' are both braces,
  // and the blank before '>' counts to the name.
  std::vector<std::string> expected = {"comment", "comment", "comment", "comment",
                                       "comment", "comment", "comment", "comment",
                                       "tag_brace", "tag_name", "tag", "attr_name",
                                       "attr_name", "tag", "attr_val", "tag_brace",
                                       "cont", "tag_brace", "tag_brace", "tag_name",
                                       "tag_name", "tag_brace"};
  EXPECT_EQ(m.classes, expected);
}

TEST(TagAnalColour, JobRangesHaveExclusiveEnds) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<i>a</i>", 0);
  Marks m;
  anal.ReportColorRangesOnly(m);
  ASSERT_FALSE(m.entries.empty());
  // The root's content first, then the element's content and its start tag.
  EXPECT_EQ(m.entries[0], "0-8:cont");
  EXPECT_EQ(m.entries[1], "0-8:cont");
  EXPECT_EQ(m.entries[2], "0-3:tag");
}

// The last index given is part of the range, the stored end is not: 2..5 becomes 2-6 and the
// single character 4..4 becomes 4-5. A last before the first, or a negative index, adds no entry.
TEST(TagAnalColour, StyledRangeListTakesInclusiveRangesAndDropsBadOnes) {
  struct Case {
    int first, last;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {2, 5, {"2-6:c"}}, {4, 4, {"4-5:c"}}, {5, 4, {}}, {-1, 3, {}}, {0, -1, {}},
  };
  for (const Case& c : cases) {
    Marks m;
    m.AddRange(c.first, c.last, u"c", u"unused");
    EXPECT_EQ(m.entries, c.entries) << c.first << ".." << c.last;
  }
}

TEST(TagAnalColour, ContentRangesCarryClassValues) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<p>ab<b class='k'>cd</b></p>", 0);
  Marks m;
  anal.ReportContentRanges(m, m);
  ASSERT_EQ(m.classes.size(), 4u);
  EXPECT_EQ(m.classes[0], "text");
  EXPECT_EQ(m.classes[2], "k");
  EXPECT_EQ(m.classes[3], "k");
}

// ---- Page nodes ---------------------------------------------------------------------------------

struct FakeNode {
  std::string kind;  // element, comment, text
  std::string text;  // tag name, comment text or text
  std::vector<std::string> attrs;
  std::vector<FakeNode*> children;
  // Starts at 1 for the reference the creating call hands out. AppendChild adds the parent's own,
  // so a builder still has to release its reference to a child it has appended.
  int refs = 1;
};

class FakeServices : public IPageNodeServices {
 public:
  // Fake nodes pass through the interface as bare addresses. They may only be cast back with
  // AsFake, since no COM object stands behind the pointer and a method call through it would be
  // undefined.
  static IHTMLDOMNode* AsNode(FakeNode* n) { return reinterpret_cast<IHTMLDOMNode*>(n); }
  static FakeNode* AsFake(IHTMLDOMNode* n) { return reinterpret_cast<FakeNode*>(n); }

  IHTMLDOMNode* Make(const std::string& kind, const CString& text) {
    // The vector owns the nodes through unique_ptr, so addresses already handed out stay valid
    // when it grows. Release only counts down and frees nothing, so Build can still read a node
    // and its count afterwards.
    nodes.push_back(std::make_unique<FakeNode>());
    nodes.back()->kind = kind;
    nodes.back()->text = Utf8(text);
    return AsNode(nodes.back().get());
  }
  IHTMLDOMNode* CreateElementNode(IHTMLDocument2*, LPCWSTR tag) override {
    return Make("element", tag);
  }
  IHTMLDOMNode* CreateCommentNode(IHTMLDocument2*, LPCWSTR text) override {
    return Make("comment", text);
  }
  IHTMLDOMNode* CreateTextNodeFromHtml(IHTMLDocument2*, LPCWSTR html) override {
    CHtmlStr decoded(html);
    return Make("text", decoded.DecodeEntities(html));
  }
  void SetNodeAttribute(IHTMLDOMNode* node, LPCWSTR name, LPCWSTR value) override {
    AsFake(node)->attrs.push_back(Utf8(name) + "=" + Utf8(value));
  }
  void SetElementStyleText(IHTMLElement*, LPCWSTR) override {}
  void SetElementAttribute(IHTMLElement*, LPCWSTR, LPCWSTR) override {}
  void AppendChild(IHTMLDOMNode* parent, IHTMLDOMNode* child) override {
    AsFake(parent)->children.push_back(AsFake(child));
    ++AsFake(child)->refs;
  }
  void AddRef(IHTMLDOMNode* node) override { ++AsFake(node)->refs; }
  void Release(IHTMLDOMNode* node) override { --AsFake(node)->refs; }

  std::vector<std::unique_ptr<FakeNode>> nodes;
};

std::string Dump(const FakeNode* n) {
  std::string out = n->kind + "(" + n->text;
  for (const std::string& a : n->attrs) out += " " + a;
  for (const FakeNode* c : n->children) out += " " + Dump(c);
  return out + ")";
}

class PageNodes : public ::testing::Test {
 protected:
  std::string Build(const char16_t* text) {
    CTagAnal2 anal;
    anal.AnalyzeText(text, 0);
    CArray<IHTMLDOMNode*, IHTMLDOMNode*> out;
    anal.CreateDomNodes(document, out);
    std::string dump;
    for (IHTMLDOMNode* n : out) {
      dump += (dump.empty() ? "" : " ") + Dump(FakeServices::AsFake(n));
      // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and does not compile
      // in a function that returns a string. Only the top nodes are counted here, not their
      // children.
      EXPECT_EQ(FakeServices::AsFake(n)->refs, 1);  // one reference, the caller's
    }
    return dump;
  }

  // Declared before the override that takes its address. Members are destroyed in reverse order,
  // so the override goes before the fake it points to.
  FakeServices services;
  ScopedServiceOverride<IPageNodeServices*> registered{g_pageNodeServices, &services};
  int documentObject = 0;
  IHTMLDocument2* document = reinterpret_cast<IHTMLDocument2*>(&documentObject);
};

TEST_F(PageNodes, AnElementWithItsText) {
  EXPECT_EQ(Build(u"<div>x</div>"), "element(div text(x))");
}

TEST_F(PageNodes, AttributesAndNestedElementsInOrder) {
  EXPECT_EQ(Build(u"a<p class=k>b<i>c</i>&amp;</p>"),
            "text(a) element(p class=k text(b) element(i text(c)) text(&))");
}

// A comment keeps its text; an empty one would lose it from the page and the saved file.
TEST_F(PageNodes, CommentsKeepTheirText) {
  EXPECT_EQ(Build(u"<!--note--><b>x</b>"), "comment(note) element(b text(x))");
  // The comment runs on to the "-->", so the b element between the conditional marks is comment
  // text and makes no node of its own.
  EXPECT_EQ(Build(u"<!--[if IE]><b>x</b><![endif]-->"),
            "comment([if IE]><b>x</b><![endif])");
}

TEST_F(PageNodes, NothingWithoutTheServices) {
  // Takes the place of the fixture's fake inside this test. With a null pointer registered
  // CreateDomNodes adds no nodes, so Build has nothing to join.
  ScopedServiceOverride<IPageNodeServices*> none(g_pageNodeServices, nullptr);
  EXPECT_EQ(Build(u"<div>x</div>"), "");
}

}  // namespace
