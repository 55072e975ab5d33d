// Node-level edits on real pages in the engine: each edit must leave the tree a table of
// cases expects, with text node boundaries shown, since several edits exist to split or
// join text nodes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/DOMNode.h"
#include "document/DOMNodeA.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

using NodeEditsPage = engine::Document*;

// The id is looked up at each call, so a case can name an element again after an earlier step has
// moved it to another parent.
CDOMNode Node(NodeEditsPage doc, const char16_t* id) { return CDOMNode(static_cast<IUnknown*>(ById(doc, id).m_element.p)); }

// The index counts text nodes as well as elements. Where no child is found the local stays null,
// and the result is a node without content that Shape writes as "-".
CDOMNode Child(const CDOMNode& parent, int index) {
  CComPtr<IHTMLDOMNode> child;
  parent.GetChildAt(index, &child);
  return CDOMNode(static_cast<IUnknown*>(child.p));
}

// The subtree with every text node in quotes, so two adjacent text nodes show as 'a''b'.
std::string Shape(const CDOMNode& node) {
  // Comes first because the questions below need a node. The mark also lets a test expect "nothing
  // found" through the same string comparison.
  if (!node.m_node) return "-";
  if (node.IsText()) return "'" + U8(node.GetTextData()) + "'";
  // Whatever is neither text nor element, such as a comment, becomes one sign, so a stray node
  // still shows up in the comparison.
  if (!node.IsElement()) return "!";
  // The name opens the entry and a bare closing mark ends it, since the nesting already tells
  // which element closes. Attributes are not written, so edits to them need another check.
  std::string out = "<" + U8(node.GetRawTagName()) + ">";
  // Goes down depth first in document order. <P><I>0</I></P> becomes "<P><I>'0'</></>".
  for (int i = 0; i < node.GetChildCount(); ++i) out += Shape(Child(node, i));
  return out + "</>";
}

// Reads the page at the moment of the call, so it must come after the edit under test. It finds
// elements by id and suits those still in the page; for a removed node the tests pass the held
// node to Shape.
std::string ShapeOf(NodeEditsPage doc, const char16_t* id) { return Shape(Node(doc, id)); }

// A text node made by the page and appended to the element, so that runs of adjacent
// text nodes (which the parser never makes) can be built.
void AddText(NodeEditsPage doc, const char16_t* id, const char16_t* text) {
  // In the ATL manner Attach takes over a reference, so one is added right after it for the helper
  // to own and later give up.
  CDocHelper helper;
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  Doc(doc)->AddRef();
  CComPtr<IHTMLDOMNode> node;
  // The text is created through the page's own document and then appended as a new last child. It
  // stays a separate node even if the child before it is text too.
  helper.CreateTextNode(text, &node);
  Node(doc, id).AppendChild(node);
}

// The three elements already stand in #parts, so inserting them elsewhere moves them, as the DOM
// does with a node that has a parent. The order a, b, c is what the insert cases check.
CDOMNodeA Spans(NodeEditsPage doc) {
  CDOMNodeA nodes;
  for (const char16_t* id : {u"a", u"b", u"c"}) nodes.Add(Node(doc, id));
  return nodes;
}

// No blanks stand between the tags, so no extra text nodes shift the child indexes. #x sits inside
// #box so that edits beside it can be shown, #t starts with an element and #s with a text.
constexpr char16_t kNodeEditsPage[] =
    u"<body><div id=box><p id=x><i>0</i><u>1</u></p></div>"
    u"<div id=parts><span id=a>a</span><span id=b>b</span><span id=c>c</span></div>"
    u"<div id=t><b>B</b></div><div id=s>s</div></body>";

// Each case edits a page and compares one subtree. The element shown is often not the one edited:
// inserting before #x has to be seen from its parent #box.
TEST(NodeEdits, EditsLeaveTheExpectedTree) {
  struct Case {
    const char* what;
    const char16_t* shown;
    std::function<void(NodeEditsPage)> edit;
    const char* shape;
  } cases[] = {
      {"insert all before", u"box", [](NodeEditsPage d) { Node(d, u"x").InsertBeforeAll(Spans(d)); },
       "<DIV><SPAN>'a'</><SPAN>'b'</><SPAN>'c'</><P><I>'0'</><U>'1'</></></>"},
      {"insert all after", u"box", [](NodeEditsPage d) { Node(d, u"x").InsertAfterAll(Spans(d)); },
       "<DIV><P><I>'0'</><U>'1'</></><SPAN>'a'</><SPAN>'b'</><SPAN>'c'</></>"},
      {"insert all as first children", u"box", [](NodeEditsPage d) { Node(d, u"x").InsertAsFirstChildAll(Spans(d)); },
       "<DIV><P><SPAN>'a'</><SPAN>'b'</><SPAN>'c'</><I>'0'</><U>'1'</></></>"},
      {"append all", u"box", [](NodeEditsPage d) { Node(d, u"x").AppendChildAll(Spans(d)); },
       "<DIV><P><I>'0'</><U>'1'</><SPAN>'a'</><SPAN>'b'</><SPAN>'c'</></></>"},
      {"insert after the last child appends", u"x", [](NodeEditsPage d) { Child(Node(d, u"x"), 1).InsertAfter(Node(d, u"a")); },
       "<P><I>'0'</><U>'1'</><SPAN>'a'</></>"},
      {"placeholders around a node", u"x",
       [](NodeEditsPage d) {
         // The texts belong to the methods and not to the order of calls: the one before gets -2-,
         // the one after -3- and the appended one -1-, although it is made last.
         const CDOMNode i = Child(Node(d, u"x"), 0);
         i.InsertTextNodeBefore();
         i.InsertTextNodeAfter();
         Node(d, u"x").AppendTextNode();
       },
       "<P>'-2-'<I>'0'</>'-3-'<U>'1'</>'-1-'</>"},
      {"remove keeping the children", u"box", [](NodeEditsPage d) { Node(d, u"x").RemoveKeepChildren(); },
       "<DIV><I>'0'</><U>'1'</></>"},
      {"remove all children", u"x", [](NodeEditsPage d) { Node(d, u"x").RemoveAllChildren(); }, "<P></>"},
      {"move children to the end of another", u"parts", [](NodeEditsPage d) { Node(d, u"x").MoveChildrenTo(Node(d, u"parts")); },
       "<DIV><SPAN>'a'</><SPAN>'b'</><SPAN>'c'</><I>'0'</><U>'1'</></>"},
      {"move children to the start of another", u"parts",
       [](NodeEditsPage d) { Node(d, u"x").MoveChildrenToStartOf(Node(d, u"parts")); },
       "<DIV><I>'0'</><U>'1'</><SPAN>'a'</><SPAN>'b'</><SPAN>'c'</></>"},
      {"move the following siblings", u"x", [](NodeEditsPage d) { Node(d, u"a").MoveFollowingSiblings(Node(d, u"x")); },
       "<P><I>'0'</><U>'1'</><SPAN>'b'</><SPAN>'c'</></>"},
      {"remove following text nodes only", u"t",
       [](NodeEditsPage d) {
         // The children become B, '1', '2', the span and '3'. Starting from B the removal takes
         // '1' and '2' and stops at the span, so '3' behind it survives.
         AddText(d, u"t", u"1");
         AddText(d, u"t", u"2");
         Node(d, u"t").AppendChild(Node(d, u"a"));
         AddText(d, u"t", u"3");
         Child(Node(d, u"t"), 0).RemoveFollowingTextNodes();
       },
       "<DIV><B>'B'</><SPAN>'a'</>'3'</>"},
      {"set text on an element", u"x", [](NodeEditsPage d) { Node(d, u"x").SetText(u"new"); }, "<P>'new'</>"},
      {"set text on a text node among text nodes", u"t",
       [](NodeEditsPage d) {
         // Child 2 is the text '2', with a text on either side. Setting it replaces the whole run
         // of three by one node, while B in front of the run is untouched.
         AddText(d, u"t", u"1");
         AddText(d, u"t", u"2");
         AddText(d, u"t", u"3");
         Child(Node(d, u"t"), 2).SetText(u"one");
       },
       "<DIV><B>'B'</>'one'</>"},
      {"text at the end after an element", u"t", [](NodeEditsPage d) { Node(d, u"t").AppendTextAtEnd(u"+"); },
       "<DIV><B>'B'</>'+'</>"},
      {"text at the end of a text child", u"s", [](NodeEditsPage d) { Node(d, u"s").AppendTextAtEnd(u"+"); }, "<DIV>'s+'</>"},
      {"merge adjacent text nodes", u"t",
       [](NodeEditsPage d) {
         // Emptied first so that the children are exactly 'a', 'b', the span and 'e'. The span
         // gets a second text of its own, which checks the merge inside an element. The expected
         // 'ab' and 'e' stay apart because the element lies between them.
         Node(d, u"t").RemoveAllChildren();
         AddText(d, u"t", u"a");
         AddText(d, u"t", u"b");
         Node(d, u"t").AppendChild(Node(d, u"a"));
         Node(d, u"a").AppendNewTextNode(u"d");
         AddText(d, u"t", u"e");
         Node(d, u"t").MergeAdjacentTextNodes();
       },
       "<DIV>'ab'<SPAN>'ad'</>'e'</>"},
      {"join the following text siblings", u"s",
       [](NodeEditsPage d) {
         // The run is 's', '2', '3'. Started at its first node, the call leaves one text with the
         // three joined in order.
         AddText(d, u"s", u"2");
         AddText(d, u"s", u"3");
         Child(Node(d, u"s"), 0).MergeFollowingTextSiblings();
       },
       "<DIV>'s23'</>"},
      {"text after no reference replaces the opening run", u"s",
       [](NodeEditsPage d) {
         // Without a reference the place meant is the start of the children. The opening run 's',
         // '2' is replaced as a whole, and the span that ends the run keeps its place after the
         // new text.
         AddText(d, u"s", u"2");
         Node(d, u"s").AppendChild(Node(d, u"a"));
         Node(d, u"s").ReplaceTextAfter(nullptr, u"new");
       },
       "<DIV>'new'<SPAN>'a'</></>"},
      {"text after no reference before an element", u"t", [](NodeEditsPage d) { Node(d, u"t").ReplaceTextAfter(nullptr, u"new"); },
       "<DIV>'new'<B>'B'</></>"},
      {"text after an element", u"t",
       [](NodeEditsPage d) {
         // With B as reference the text right after it is replaced, not added to, so 'old' must be
         // gone.
         AddText(d, u"t", u"old");
         Node(d, u"t").ReplaceTextAfter(Child(Node(d, u"t"), 0), u"new");
       },
       "<DIV><B>'B'</>'new'</>"},
      // The replacing text must not be lost when the reference is itself a text node.
      {"text after a text node", u"s",
       [](NodeEditsPage d) {
         // The reference 's' is kept and is not counted into the run behind it. 'old' and 'older'
         // give way to one new node, which remains separate from 's'.
         AddText(d, u"s", u"old");
         AddText(d, u"s", u"older");
         Node(d, u"s").ReplaceTextAfter(Child(Node(d, u"s"), 0), u"new");
       },
       "<DIV>'s''new'</>"},
      // An empty text leaves no node where the run stood, as a reading of the markup has none.
      {"empty text after no reference", u"s",
       [](NodeEditsPage d) {
         // The same start as the case with a text above, so the difference lies in the empty
         // string alone: the run goes and the span becomes the first child.
         AddText(d, u"s", u"2");
         Node(d, u"s").AppendChild(Node(d, u"a"));
         Node(d, u"s").ReplaceTextAfter(nullptr, u"");
       },
       "<DIV><SPAN>'a'</></>"},
      {"empty text after no reference before an element", u"t",
       [](NodeEditsPage d) { Node(d, u"t").ReplaceTextAfter(nullptr, u""); }, "<DIV><B>'B'</></>"},
      {"empty text after an element", u"t",
       [](NodeEditsPage d) {
         // Two texts follow B, so the case also shows that the whole run is removed, not just its
         // first node.
         AddText(d, u"t", u"old");
         AddText(d, u"t", u"older");
         Node(d, u"t").ReplaceTextAfter(Child(Node(d, u"t"), 0), u"");
       },
       "<DIV><B>'B'</></>"},
  };
  // The edits move and remove nodes, so each case starts from a freshly read page. The element
  // shown is looked up after the edit, and the name of the case goes into the failure message.
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(kNodeEditsPage);
    c.edit(doc);
    EXPECT_EQ(Shape(Node(doc, c.shown)), c.shape) << c.what;
  }
}

// Follows one paragraph through removal: the page must lose it, the held node and its copy must
// both keep their content, and neither may have a parent.
TEST(NodeEdits, RemovalKeepsTheNodeAndCloningCopiesTheSubtree) {
  CComPtr<engine::Document> doc = LoadHtml(kNodeEditsPage);
  // Held as an object before the removal, because afterwards the element is no longer in the page
  // to be found by its id.
  CDOMNode p = Node(doc, u"x");
  CComPtr<IHTMLDOMNode> copy;
  // Copied while the paragraph is still in the page. The copy nevertheless starts outside any
  // parent, which is checked below.
  p.CloneDeep(&copy);
  p.Remove();
  EXPECT_EQ(ShapeOf(doc, u"box"), "<DIV></>");
  EXPECT_EQ(Shape(p), "<P><I>'0'</><U>'1'</></>");
  EXPECT_EQ(p.HasNoParent(), 1);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(copy.p))), "<P><I>'0'</><U>'1'</></>");
  EXPECT_EQ(CDOMNode(static_cast<IUnknown*>(copy.p)).HasNoParent(), 1);

  // A node without parent takes nothing after it.
  CComPtr<IHTMLDOMNode> inserted;
  // There is no parent to insert into, so nothing is handed back. The span must also stay where it
  // was: the call may not take it out of #parts first and then fail.
  p.InsertAfter(Node(doc, u"a"), &inserted);
  EXPECT_EQ(inserted.p, nullptr);
  EXPECT_EQ(ShapeOf(doc, u"parts"), "<DIV><SPAN>'a'</><SPAN>'b'</><SPAN>'c'</></>");
}

// A node removed from between two texts leaves one text, as the page written out and read
// back holds it, and says where the two met; beside an element nothing is joined.
TEST(NodeEdits, RemovalBetweenTwoTextsJoinsThem) {
  // The last field gives the offset in the joined text where the second part begins. In the first
  // two cases it is 2, the length of "ab", whatever stood between the texts.
  struct Case {
    const char* what;
    const char16_t* page;
    const char16_t* removed;
    const char* shape;  // #p afterwards
    int at;             // where the texts met, -1 when none were joined
  } cases[] = {
      {"a line break between texts", u"<p id=p>ab<br id=r>\ncd</p>", u"r", "<P>'ab\ncd'</>", 2},
      {"an element with content between texts", u"<p id=p>ab<b id=r>x</b>cd</p>", u"r", "<P>'abcd'</>", 2},
      {"an element after another element", u"<p id=p><i>ab</i><br id=r>cd</p>", u"r", "<P><I>'ab'</>'cd'</>", -1},
      {"the last child", u"<p id=p>ab<br id=r></p>", u"r", "<P>'ab'</>", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<engine::Document> doc = LoadHtml(c.page);
    // Keeps the node reachable after it has left the page, so that its missing parent can be
    // checked.
    CDOMNode removed = Node(doc, c.removed);
    CComPtr<IHTMLDOMNode> joined;
    // Starts at -1 although the cases without a join expect 0, so the method has to write the 0
    // itself even when it joins nothing.
    int at = -1;
    removed.RemoveJoiningTexts(&joined, &at);
    EXPECT_EQ(ShapeOf(doc, u"p"), c.shape);
    EXPECT_EQ(removed.HasNoParent(), 1);
    if (c.at < 0) {
      EXPECT_EQ(joined.p, nullptr);
      EXPECT_EQ(at, 0);
    } else {
      // Compares the node itself and not its text: the one handed back has to be the paragraph's
      // first child, which now holds both parts.
      EXPECT_EQ(joined.p, Child(Node(doc, u"p"), 0).m_node.p);
      EXPECT_EQ(at, c.at);
    }
  }
}

// Name and value come in with quotes around them. The check reads the markup written out, since
// Shape does not show attributes.
TEST(NodeEdits, StyleFromAQuotedNameReachesTheInlineStyle) {
  CComPtr<engine::Document> doc = LoadHtml(kNodeEditsPage);
  // The name is quoted and in capitals and still has to be taken as the style, whose value loses
  // its double quotes.
  Node(doc, u"a").SetAttributeOrStyle(u"'STYLE'", u"\"color: red\"");
  // The stray double quote at the end of the value is dropped, while the single quotes within the
  // text remain.
  Node(doc, u"b").SetAttributeOrStyle(u"\"title\"", u"say 'hi'\"");
  CString html;
  ById(doc, u"parts").GetInnerHtml(html);
  EXPECT_EQ(U8(html),
            "<span id=\"a\" style=\"color: red\">a</span><span id=\"b\" title=\"say 'hi'\">b</span>"
            "<span id=\"c\">c</span>");
}

TEST(NodeCounts, MeasuresOfOneText) {
  CComPtr<engine::Document> doc = LoadHtml(u"<p id=p></p>");
  // The text is added through the DOM because an HTML parser would turn the CR LF pair into one
  // line feed. The seven characters are a, blank, b, no-break space, c, CR and LF: three are
  // visible, five are not control characters.
  AddText(doc, u"p", u"a b\u00A0c\r\n");
  const CDOMNode text = Child(Node(doc, u"p"), 0);
  EXPECT_EQ(text.CountVisibleChars(), 3);
  EXPECT_EQ(text.CountNonControlChars(), 5);
  EXPECT_EQ(text.GetTextLength(), 7);
}

TEST(NodeCounts, CountsBecomeTextNodesAndOffsets) {
  CComPtr<engine::Document> doc = LoadHtml(u"<div id=d><p id=p></p><p id=q><img>x</p><p id=r>tail</p></div>");
  AddText(doc, u"p", u"ab");
  AddText(doc, u"p", u" cd");
  const CDOMNode p = Node(doc, u"p");
  const CDOMNode first = Child(p, 0), second = Child(p, 1);
  // The count leaves blanks out, so 'ab' and ' cd' hold two each. Count 2 stays at the end of the
  // first text; 3 leaves one for the second, and offset 2 passes its blank and the c; 5 exceeds
  // the four there are and finds nothing.
  struct Case {
    int count;
    IHTMLDOMNode* node;
    int offset;
  } cases[] = {{2, first, 2}, {3, second, 2}, {4, second, 3}, {5, nullptr, -1}};
  for (const Case& c : cases) {
    CComPtr<IHTMLDOMNode> found;
    int offset = -1;
    p.FindTextOffset(c.count, &found, &offset);
    EXPECT_EQ(found.p, c.node) << c.count;
    EXPECT_EQ(offset, c.offset) << c.count;
  }
  // The raw measure counts the blank.
  CComPtr<IHTMLDOMNode> found;
  int offset = -1;
  // The first text uses up two of the three, and the one left over is the blank, so the offset is
  // 1. The visible count of 3 ended at offset 2 in the same node.
  p.FindTextOffsetRaw(3, &found, &offset);
  EXPECT_EQ(found.p, second.m_node.p);
  EXPECT_EQ(offset, 1);

  // An image first gives no text at all.
  found.Release();
  offset = -1;
  // The x after the image is not reached even with a count of 0. The offset was set back to -1
  // before the call and must still be -1 after it.
  Node(doc, u"q").FindTextOffset(0, &found, &offset);
  EXPECT_EQ(found.p, nullptr);
  EXPECT_EQ(offset, -1);

  // Forward over whole subtrees; a count equal to the node's own stays there.
  found.Release();
  // The result is a whole sibling and an offset into its text, not a text node. Here #p counts as
  // 4, its blank left out, so 5 goes one into #q and 6, after the single x there, one into #r.
  p.AdvanceByChars(0, &offset, &found);
  EXPECT_EQ(found.p, p.m_node.p);
  EXPECT_EQ(offset, 0);
  // ATL's CComPtr expects to be empty when its address is taken for an output. Releasing it also
  // ensures that a null found later is the answer of that call and not a leftover.
  found.Release();
  p.AdvanceByChars(4, &offset, &found);
  EXPECT_EQ(found.p, p.m_node.p);
  EXPECT_EQ(offset, 4);
  found.Release();
  p.AdvanceByChars(5, &offset, &found);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(found.p))), "<P><IMG></>'x'</>");
  EXPECT_EQ(offset, 1);
  found.Release();
  p.AdvanceByChars(6, &offset, &found);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(found.p))), "<P>'tail'</>");
  EXPECT_EQ(offset, 1);
  found.Release();
  p.AdvanceByChars(100, &offset, &found);
  EXPECT_EQ(found.p, nullptr);

  // Backward over whole subtrees: one character back from the last paragraph is the start
  // of the one before it, two characters back lies in the first.
  found.Release();
  // Unlike the way forward, the blank counts here. #q has one character, so -1 reaches its start;
  // -2 leaves one more for #p, whose length is 5, and 5 - 1 gives offset 4.
  Node(doc, u"r").MoveBackByTextLength(-1, &offset, &found);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(found.p))), "<P><IMG></>'x'</>");
  EXPECT_EQ(offset, 0);
  found.Release();
  Node(doc, u"r").MoveBackByTextLength(-2, &offset, &found);
  EXPECT_EQ(found.p, p.m_node.p);
  EXPECT_EQ(offset, 4);
}

// The raw count descends through nested elements, each level choosing the first child whose
// text reaches the count; an empty element that reaches a count of 0 holds no text, so nothing
// is found there. The lengths summed on the way down are kept for the levels below.
TEST(NodeCounts, RawCountsDescendThroughNesting) {
  // The lengths are 0 for the b, 2 for the i and 3 for the s, 5 in all. The empty b and the empty
  // second u are there to be passed over by counts above 0.
  CComPtr<engine::Document> doc =
      LoadHtml(u"<div id=n><b></b><i><u>ab</u><u></u></i><s>cd<em>e</em></s></div>");
  const CDOMNode n = Node(doc, u"n");
  struct Case {
    int count;
    const char* text;  // the text node found, quoted; "-" for none
    // For count 5 the i takes 2 and leaves 3 for the s, 'cd' takes 2 more, and the 1 that remains
    // gives offset 1 in 'e'. Count 6 is past the total, so the offset keeps its starting -1.
    int offset;
  } cases[] = {{0, "-", -1}, {1, "'ab'", 1}, {2, "'ab'", 2}, {3, "'cd'", 1}, {4, "'cd'", 2}, {5, "'e'", 1}, {6, "-", -1}};
  for (const Case& c : cases) {
    CComPtr<IHTMLDOMNode> found;
    int offset = -1;
    n.FindTextOffsetRaw(c.count, &found, &offset);
    EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(found.p))), c.text) << c.count;
    EXPECT_EQ(offset, c.offset) << c.count;
  }
  // 150 levels, each with a text before the next level: the count past all of them reaches
  // the text at the bottom.
  std::u16string deep = u"<div id=deep>";
  // The spans are never closed, so each one opens inside the one before it. That gives the depth
  // without having to write the end tags.
  for (int i = 0; i < 150; ++i) deep += u"z<span>";
  deep += u"y";
  CComPtr<engine::Document> page = LoadHtml(deep.c_str());
  CComPtr<IHTMLDOMNode> found;
  int offset = -1;
  // The 150 letters z use up one count per level, and the last of the 151 falls on the y.
  Node(page, u"deep").FindTextOffsetRaw(151, &found, &offset);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(found.p))), "'y'");
  EXPECT_EQ(offset, 1);
}

TEST(MarkedRuns, TextAndSiblingsUpToTheNextMark) {
  CComPtr<engine::Document> doc = LoadHtml(
      u"<div id=d><span id=n>n</span>T1<b id=x>T2</b><i id=e12>no</i>T3</div>"
      u"<div id=c><p id=cont>in<b id=e1>no</b></p><p id=Cont>x</p><p id=contx>y</p></div>");
  // The text of #n itself is left out. The run takes T1 and the content of #x and ends at #e12,
  // whose id is a mark, so T3 behind it is not reached.
  EXPECT_EQ(U8(Node(doc, u"n").GetTextUntilMarkedSibling()), "T1T2");

  CDOMNodeA run;
  // Child 1 is the text T1. The start node is itself part of the run here, so the two nodes added
  // are T1 and #x.
  run.AddSiblingsUntilMarked(Child(Node(doc, u"d"), 1));
  EXPECT_EQ(run.GetSize(), 2);
  CDOMNodeA none;
  // A run that starts on a marked element is empty, even though an unmarked text follows it.
  none.AddSiblingsUntilMarked(Node(doc, u"e12"));
  EXPECT_EQ(none.GetSize(), 0);

  CDOMNodeA nodes;
  nodes.Add(Node(doc, u"n"));
  // The array's own node comes first, then the text up to the next mark: "n" and "T1T2". An empty
  // array has nothing to start from and gives an empty string.
  EXPECT_EQ(U8(nodes.GetTextWithFollowing()), "nT1T2");
  EXPECT_EQ(U8(CDOMNodeA().GetTextWithFollowing()), "");

  CComPtr<IHTMLElement> cont;
  Node(doc, u"c").FindContChild(&cont);
  EXPECT_EQ(U8(CElementPtr(cont).GetId()), "cont");
  CDOMNodeA inside;
  // Handed the container and no reference node, the call goes into the child that FindContChild
  // finds and stops before the marked #e1, leaving just the text.
  inside.CollectRunAfter(Node(doc, u"c"), nullptr);
  // An ASSERT, because the next line reads entry 0 and must not run on an empty array.
  ASSERT_EQ(inside.GetSize(), 1);
  EXPECT_EQ(Shape(inside[0]), "'in'");
  // Emptied first, so the null checked below is the outcome of the second search: #d has no such
  // child.
  cont.Release();
  Node(doc, u"d").FindContChild(&cont);
  EXPECT_EQ(cont.p, nullptr);
}

TEST(MarkedRuns, ArrayOperations) {
  CComPtr<engine::Document> doc = LoadHtml(u"<div id=d><i id=a>a</i>t<b id=b>b</b><u id=c>c</u><i id=e>e</i></div>");
  const CDOMNode d = Node(doc, u"d");
  CDOMNodeA all;
  for (int i = 0; i < 5; ++i) all.Add(Child(d, i));
  CElementPtrA elements;
  // A text node still gets an entry, with a null element, so the indexes of the two arrays stay in
  // step: entry 1 is the text and entry 2 is still the b element.
  all.AddElementsTo(elements);
  ASSERT_EQ(elements.GetSize(), 5);
  EXPECT_TRUE(elements[1].m_element == nullptr);
  EXPECT_EQ(U8(elements[2].GetId()), "b");

  // Reversing works on a copy. The joined text of the source is read afterwards to show that its
  // order has not changed.
  CDOMNodeA reversed(all);
  reversed.Reverse();
  EXPECT_EQ(U8(reversed.GetJoinedText()), "ecbta");
  EXPECT_EQ(U8(all.GetJoinedText()), "atbce");
  CDOMNodeA one;
  one.Add(Child(d, 0));
  one.Reverse();
  EXPECT_EQ(U8(one.GetJoinedText()), "a");

  CDOMNodeA italics;
  // The tag is given in lower case and still matches. Only the two i elements are taken, in
  // document order, which gives "ae".
  italics.AddChildrenWithTag(u"i", d);
  EXPECT_EQ(U8(italics.GetJoinedText()), "ae");
}

TEST(NodeSearch, TextForwardGoesOnPastElementsWithoutText) {
  auto doc = LoadHtml(u"<body><p id=p><b id=b><img></b><i id=i></i><u>found</u></p><p id=q>x</p></body>");
  CComPtr<IHTMLDOMNode> text;
  // The b holds an image and no text, and the i after it is empty. The search must leave the start
  // element, pass both and go into the u.
  Node(doc, u"b").FindTextForward(&text);
  EXPECT_EQ(U8(CDOMNode(text.p).GetTextData()), "found");
  text.Release();
  // The start element's own subtree is searched first, so a paragraph with a text answers with
  // that text.
  Node(doc, u"q").FindTextForward(&text);
  EXPECT_EQ(U8(CDOMNode(text.p).GetTextData()), "x");
  text.Release();
  // A wrapper without a node must leave the output null. The release before it keeps the earlier
  // text from being taken for a result.
  CDOMNode().FindTextForward(&text);
  EXPECT_EQ(text, nullptr);
}

TEST(NodeSearch, ElementsCreatedForARangeAndProgramMarkers) {
  auto doc = LoadHtml(u"<body><p id=p>x</p><comment id=Quorvane_cursor_location></comment>"
                      u"<comment id=author></comment><span id=Quorvane_CursorLikeSpan></span>"
                      u"<b id=DragDropStartSelectionMarks_End></b></body>");
  CDocHelper helper;
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  Doc(doc)->AddRef();
  CComPtr<IHTMLDOMRange> range;
  helper.CreateRange(&range);
  CDOMNode made;
  // The range supplies the document in which the element is made. The element is created but not
  // inserted, which the check for a missing parent confirms.
  made.CreateElementForRange(range, u"span");
  // Compares the length of the name, four letters, so the check does not depend on whether the
  // engine writes tag names in capitals.
  EXPECT_EQ(U8(made.GetRawTagName()).size(), 4u);
  EXPECT_TRUE(made.HasNoParent());
  CDOMNode kept = Node(doc, u"p");
  kept.CreateElementForRange(Node(doc, u"p"), u"span");  // not a range: unchanged
  EXPECT_EQ(U8(kept.GetId()), "p");
  // The marker can be a comment element or, as the next check shows, a span with a suitable id.
  // Being a comment element is not enough: #author has another id and gives 0.
  EXPECT_EQ(Node(doc, u"Quorvane_cursor_location").IsProgramMarker(), 1);
  EXPECT_EQ(Node(doc, u"Quorvane_CursorLikeSpan").IsProgramMarker(), 1);
  EXPECT_EQ(Node(doc, u"author").IsProgramMarker(), 0);
  EXPECT_EQ(Node(doc, u"DragDropStartSelectionMarks_End").IsProgramMarker(), 0);  // not a comment element
  EXPECT_EQ(Node(doc, u"p").IsProgramMarker(), 0);
}

}  // namespace
