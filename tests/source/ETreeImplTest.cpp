// The element tree built from the design DOM: numbering, nesting and lookups.
#include <gtest/gtest.h>

#include "text/ElemLoc.h"
#include "text/HtmlEscInfo.h"
#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

// Counts the DOM nodes below (and including) a node.
int CountDomNodes(IHTMLDOMNode* node) {
  int count = 1;
  CComPtr<IHTMLDOMNode> child;
  node->get_firstChild(&child);
  while (child) {
    count += CountDomNodes(child);
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
  return count;
}

// The tree mirrors the DOM: same child counts in the same order, elements on the same
// element, children numbered before their parent and siblings in order.
void ExpectMirrorsDom(CETreeNode* node, IHTMLDOMNode* dom) {
  CComPtr<IHTMLDOMNode> child;
  dom->get_firstChild(&child);
  int i = 0;
  int previousIndex = 0;
  while (child) {
    CETreeNode* n = node->GetChild(i);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_parent, node);
    CElementPtr element(static_cast<IUnknown*>(child.p));
    if (!element.IsEmpty()) {
      EXPECT_TRUE(n->m_elem.IsSameObject(element.m_element));
    }
    EXPECT_GT(n->m_idx, previousIndex);
    if (node->m_idx != 0) {
      EXPECT_LT(n->m_idx, node->m_idx);
    }
    previousIndex = n->m_idx;
    ExpectMirrorsDom(n, child);
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
    ++i;
  }
  EXPECT_EQ(node->GetChildCount(), i);
}

TEST_F(ETreeTest, PostOrderNumberingOfAParagraph) {
  Load(u"<html><head><title>T</title></head><body id=\"b\"><p id=\"p\">a<b id=\"x\">b</b>c</p></body></html>");
  tree.BuildFromDocument(Doc());
  CETreeNode* p = NodeById(u"p");
  CETreeNode* b = NodeById(u"x");
  CETreeNode* body = NodeById(u"b");
  ASSERT_TRUE(p && b && body);
  // title text 1, title 2, head 3, "a" 4, B's text 5, B 6, "c" 7, P 8, BODY 9, root 0.
  EXPECT_EQ(p->GetChild(0)->m_idx, 4);
  EXPECT_EQ(b->GetChild(0)->m_idx, 5);
  EXPECT_EQ(b->m_idx, 6);
  EXPECT_EQ(p->GetChild(2)->m_idx, 7);
  EXPECT_EQ(p->m_idx, 8);
  EXPECT_EQ(body->m_idx, 9);
  EXPECT_EQ(tree.Root().m_idx, 0);
  EXPECT_EQ(tree.GetCounter(), 9);
  EXPECT_EQ(p->GetChild(0)->type, CETreeNode::kText);
  EXPECT_EQ(p->elem_type, CETreeNode::kWithChildren);
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(tree.GetNode(i) ? tree.GetNode(i)->m_idx : -1, i);
  EXPECT_EQ(tree.GetNode(10), nullptr);
  EXPECT_EQ(tree.GetNode(-1), nullptr);
}

TEST_F(ETreeTest, TreeOfARealPageHasTheDomsNodesAndNesting) {
  LoadFixturePage("The-Closure-API.html");
  tree.BuildFromDocument(Doc());
  CElementPtr html;
  CComPtr<IHTMLElement> documentElement;
  CComQIPtr<IHTMLDocument3> doc3(Doc());
  ASSERT_TRUE(doc3);
  doc3->get_documentElement(&documentElement);
  CComQIPtr<IHTMLDOMNode> htmlNode(documentElement.p);
  ASSERT_TRUE(htmlNode);
  EXPECT_EQ(tree.GetCounter() + 1, CountDomNodes(htmlNode));
  EXPECT_TRUE(tree.Root().m_elem.IsSameObject(documentElement));
  ExpectMirrorsDom(&tree.Root(), htmlNode);
  // A second build starts the numbering again.
  tree.BuildFromDocument(Doc());
  EXPECT_EQ(tree.GetCounter() + 1, CountDomNodes(htmlNode));
}

TEST_F(ETreeTest, LookupsByElementIndexAndOffset) {
  Load(u"<body><div id=\"d\"><p id=\"p\">ab<b id=\"b\">cd</b></p></div></body>");
  BuildAndWrite();
  CElementPtr b = ById(u"b");
  CETreeNode* bn = tree.FindNode(b.m_element);
  ASSERT_NE(bn, nullptr);
  // Another interface of the same element finds the same node.
  CComQIPtr<IHTMLDOMNode> asNode(b.m_element.p);
  EXPECT_NE(static_cast<IUnknown*>(asNode.p), static_cast<IUnknown*>(b.m_element.p));
  EXPECT_EQ(tree.FindNode(asNode), bn);
  EXPECT_EQ(tree.IndexOfElement(asNode), bn->m_idx);
  CElementPtr out = ById(u"p");
  EXPECT_EQ(tree.ElementOfIndex(bn->m_idx, out), 1);
  EXPECT_TRUE(out.IsSameObject(b.m_element));
  EXPECT_EQ(tree.ElementOfIndex(bn->GetChild(0)->m_idx, out), -1);  // a text node
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(tree.IndexOfElement(nullptr), -1);

  int index = -1;
  // Inside B's text, B's start tag and just inside the root's start tag.
  EXPECT_EQ(tree.FindNodeAtOffset(bn->m_contStart + 1, index), bn);
  EXPECT_EQ(index, bn->m_idx);
  EXPECT_EQ(tree.FindNodeAtOffset(bn->m_start + 1, index), bn);
  EXPECT_EQ(tree.FindNodeAtOffset(bn->m_start, index), NodeById(u"p"));  // in P's text "ab"
  EXPECT_EQ(tree.FindNodeAtOffset(tree.Root().m_start, index), nullptr);
  EXPECT_EQ(tree.FindNodeAtOffset(tree.Root().m_start + 1, index), &tree.Root());
  EXPECT_EQ(tree.FindNodeAtOffset(tree.Root().m_end + 1, index), nullptr);
  // Position codes around B.
  EXPECT_EQ(bn->PositionCode(bn->m_start), CETreeNode::kOutside);
  EXPECT_EQ(bn->PositionCode(bn->m_start + 1), CETreeNode::kInStartTag);
  EXPECT_EQ(bn->PositionCode(bn->m_contStart), CETreeNode::kInContent);
  EXPECT_EQ(bn->PositionCode(bn->m_contEnd + 1), CETreeNode::kInContent);
  EXPECT_EQ(bn->PositionCode(bn->m_contEnd + 2), CETreeNode::kInEndTag);
  EXPECT_EQ(bn->PositionCode(bn->m_end), CETreeNode::kInEndTag);
  EXPECT_EQ(bn->PositionCode(bn->m_end + 1), CETreeNode::kOutside);

  EXPECT_FALSE(tree.IsNodeInHead(bn->m_idx));
  EXPECT_FALSE(tree.IsNodeInHead(999));
}

TEST_F(ETreeTest, CommonAncestorsAndSiblingWalks) {
  Load(u"<body><div id=\"d\"><p id=\"p\">a</p>t<p id=\"q\">b</p></div></body>");
  BuildAndWrite();
  CETreeNode* d = NodeById(u"d");
  CETreeNode* p = NodeById(u"p");
  CETreeNode* q = NodeById(u"q");
  CETreeNode* root = &tree.Root();
  EXPECT_EQ(tree.CommonAncestor(p, q), d);
  EXPECT_EQ(tree.CommonAncestor(p, p), d);
  EXPECT_EQ(tree.CommonAncestor(root, root), nullptr);
  EXPECT_EQ(tree.CommonAncestor(root, p), root);
  EXPECT_EQ(tree.CommonAncestor(p->GetChild(0), p), d);
  EXPECT_EQ(p->NextSibling()->type, CETreeNode::kText);
  EXPECT_EQ(p->NextElementSibling(), q);
  EXPECT_EQ(q->NextElementSibling(), nullptr);
  EXPECT_EQ(d->FirstElementChild(), p);
  EXPECT_EQ(d->LastElementChildBefore(q->m_start), p);
  EXPECT_EQ(d->LastElementChildBefore(p->m_end), nullptr);
  EXPECT_TRUE(d->IsAncestorOf(p->GetChild(0)));
  EXPECT_FALSE(p->IsAncestorOf(p));

  CString text = u"untouched";
  root->GetTrailingText(*view, text);
  EXPECT_EQ(U8(text), "untouched");
  p->GetTrailingText(*view, text);
  EXPECT_EQ(Shown(text), "t|");
  q->GetTrailingText(*view, text);  // the last child reads up to the parent's content end
  EXPECT_EQ(Shown(text), "|");
  d->GetChildRangeSource(-1, *view, text);
  EXPECT_EQ(Shown(text), "|");
  p->GetChildRangeSource(-1, *view, text);  // only text children: the whole content
  EXPECT_EQ(Shown(text), "|a|");
  d->GetChildRangeSource(p->m_idx, *view, text);
  EXPECT_EQ(Shown(text), "t|");
  text = u"kept";
  d->GetChildRangeSource(12345, *view, text);
  EXPECT_EQ(U8(text), "kept");
  EXPECT_EQ(Shown(d->GetTagOutline(*view)), "<div id=\"d\"><p id=\"p\"></p><p id=\"q\"></p></div>");
}

TEST_F(ETreeTest, LocationsMapThroughTheEscapeAnalyses) {
  Load(u"<body><p id=\"p\">a&amp;b <b id=\"b\">x</b> c&lt;d</p></body>");
  BuildAndWrite();
  CETreeNode* p = NodeById(u"p");
  CETreeNode* b = NodeById(u"b");
  CElemLoc from, to;
  from.element = static_cast<IUnknown*>(ById(u"p").m_element.p);
  from.element2 = static_cast<IUnknown*>(ById(u"b").m_element.p);
  ASSERT_EQ(tree.MapLocToNodes(*view, from, to), &to);
  EXPECT_EQ(to.node, p->m_idx);
  EXPECT_EQ(to.node2, b->m_idx);
  // The place after B is found through B's trailing text; P's content is not analysed for it.
  EXPECT_EQ(to.analysis, nullptr);
  EXPECT_EQ(p->m_contInfo, nullptr);
  ASSERT_NE(to.analysis2, nullptr);
  EXPECT_EQ(to.analysis2, b->m_nextInfo);

  CElemLoc out;
  // In P's content "|a&amp;b <b>x</b> c&lt;d|", index 7 lies just after the reference "&amp;".
  ASSERT_EQ(tree.ContentLocOfOffset(p->m_idx, 7, *view, out), 1);
  EXPECT_EQ(out.visible, 2);
  EXPECT_EQ(tree.ContentLocOfOffset(12345, 0, *view, out), -1);
  ASSERT_EQ(tree.TrailingLocOfOffset(*view, p->m_idx, 2, b, out), 1);
  EXPECT_TRUE(CElementPtr(out.element2.p).IsSameObject(ById(u"b").m_element));
  // The trailing text " c&lt;d|": index 2 is after " c", one visible character.
  EXPECT_EQ(out.visible2, 1);

  CElemLoc missing;
  missing.element = static_cast<IUnknown*>(ById(u"p").m_element.p);
  EXPECT_EQ(tree.MapLocToNodes(*view, missing, to), nullptr);
}

// Without the content's analysis a place in a node's content is counted from only the text
// before it: every index of each content (texts, references, between and inside the children,
// both ends) gives what the analysis of the whole content gives. Some pages have text typed
// into the source after they were written: a lone '&' whose reference the whole content
// closes only inside a later element, or never.
TEST_F(ETreeTest, ContentLocationsMatchTheWholeContentsAnalysis) {
  struct Case {
    const char16_t* page;
    const char16_t* id;
    // Typed into the source after the node's first content character; none when empty.
    const char16_t* typed;
  } cases[] = {
      {u"<body id=\"n\">a&amp;b&nbsp; c&#x3042;<p>x&lt;y</p> y &lt;  z<b>w</b></body>", u"n", u""},
      {u"<body id=\"n\">x<p>one; two</p>end</body>", u"n", u" Tom & Jerry &nbsp "},
      {u"<body id=\"n\">x<p>no stop</p>at all</body>", u"n", u" a & b "},
      {u"<body id=\"n\">x<p>a&amp;b</p></body>", u"n", u"&x; & "},
      {u"<body><pre id=\"n\">a  b\n\n  c&gt;d\n</pre></body>", u"n", u""},
      {u"<body><p id=\"n\">日本　語&quot;</p></body>", u"n", u"\t&"},
      {u"<body><p id=\"n\"></p></body>", u"n", u""},
  };
  for (const Case& c : cases) {
    Load(c.page);
    BuildAndWrite();
    CETreeNode* node = NodeById(c.id);
    ASSERT_NE(node, nullptr) << U8(CString(c.page));
    const CString typed(c.typed);
    if (!typed.IsEmpty()) {
      const int at = node->m_contStart + 1;
      view->SetSel(at, at);
      view->ReplaceSel(typed);
      tree.Shift(at, typed.GetLength());
    }
    const CString content = node->GetContentText(*view);
    CHtmlEscInfo whole;
    whole.Analyze(CHtmlStr(content));
    for (int i = 0; i <= content.GetLength(); ++i) {
      CETreeImpl::DropEscInfo(node->m_contInfo);
      CElemLoc out;
      ASSERT_EQ(tree.ContentLocOfOffset(node->m_idx, i, *view, out), 1);
      EXPECT_EQ(out.visible, whole.GetCharOffset(i)) << Shown(content) << " at " << i;
      EXPECT_EQ(out.blanks, whole.CountUnitsBefore(i)) << Shown(content) << " at " << i;
      EXPECT_TRUE(CElementPtr(out.element.p).IsSameObject(ById(c.id).m_element));
    }
  }
}

TEST_F(ETreeTest, DocumentWithoutHtmlElementLeavesABareRoot) {
  tree.BuildFromDocument(nullptr);
  EXPECT_EQ(tree.Root().type, CETreeNode::kOther);
  EXPECT_EQ(tree.Root().GetChildCount(), 0);
  EXPECT_EQ(tree.GetCounter(), 0);
  EXPECT_EQ(tree.GetNode(0), &tree.Root());
}

}  // namespace
