// Every operation of the DOM node wrapper, once each, on a real page: a table with a row per
// operation and the answer it must give for nodes of article.html, whose whitespace text
// nodes and comment are part of the tree like any other node.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

using DOMNodeTablePage = engine::Document*;

// A node by a path: a tag name with an optional ":index" among the elements of that tag in
// document order, then "/n" steps down to the n-th child node.
CDOMNode N(DOMNodeTablePage doc, const std::string& path) {
  // A path without a slash leaves npos here, so substr takes the whole text as the head and the
  // stepping loop never runs: "li:1" is just the second LI.
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  const size_t colon = head.find(':');
  const std::u16string tag = Utf8ToUtf16(head.substr(0, colon));
  // Without a colon the first element of the tag is meant, so "p" and "p:0" name the same node.
  const int index = colon == std::string::npos ? 0 : std::atoi(head.c_str() + colon + 1);
  CDOMNode node(static_cast<IUnknown*>(ByTag(doc, tag.c_str(), index).m_element.p));
  // Each pass starts on a slash and atoi stops at the next one. "li:1/2/0" therefore takes the
  // second LI, its child 2 (STRONG) and that element's child 0 (the text 'second'). Whitespace
  // texts count as steps, which is why the first LI is child 1 of its UL.
  for (size_t at = slash; at != std::string::npos; at = path.find('/', at + 1)) {
    CComPtr<IHTMLDOMNode> child;
    node.GetChildAt(std::atoi(path.c_str() + at + 1), &child);
    // A step beyond the last child leaves the pointer null, and the wrapper then holds no node,
    // which the describing function shows as "-".
    node = static_cast<IUnknown*>(child.p);
  }
  return node;
}

// 'data' for a text node, the raw tag name for any other node ("!" for a comment), - for none.
std::string D(IHTMLDOMNode* node) {
  // The null check comes first because many rows pass on an out-parameter that the operation left
  // unset; "-" is the expected answer there, not an error.
  CDOMNode n(node);
  if (!n.m_node) return "-";
  // The quotes keep a text apart from a tag of the same letters, and make an empty or blank text
  // visible in the expected string.
  if (n.IsText()) return "'" + U8(n.GetTextData()) + "'";
  return U8(n.GetRawTagName());
}

// Elements go through the node wrapper so that they are described by the same rules as nodes, a
// missing one included.
std::string D(const CElementPtr& element) { return D(CDOMNode(static_cast<IUnknown*>(element.m_element.p))); }

// The answers must be joined as text: adding the two ints of the StartsAfter row would give 1,
// where the row expects "10".
std::string DOMNodeTableNum(long long n) { return std::to_string(n); }

// One kind test over every child node of a node, as a string of digits.
std::string OverChildren(const CDOMNode& parent, int (CDOMNode::*test)() const) {
  // The position of a digit is the child's index. The lead paragraph holds text, B, text, I, text,
  // so IsElement gives 01010 and IsText 10101; the sixth digit in those rows is a separate test of
  // the comment.
  std::string digits;
  for (int i = 0; i < parent.GetChildCount(); ++i) {
    CComPtr<IHTMLDOMNode> child;
    parent.GetChildAt(i, &child);
    digits += DOMNodeTableNum((CDOMNode(child.p).*test)());
  }
  return digits;
}

// The answer of an out-parameter search, described.
std::string Out(const CDOMNode& node, void (CDOMNode::*search)(IHTMLDOMNode**) const) {
  // The pointer starts out null, so a search that finds nothing and writes nothing is described as
  // "-".
  CComPtr<IHTMLDOMNode> found;
  (node.*search)(&found);
  // Only the node found is described, not where it sits, so the expected strings rely on texts and
  // tags that tell the candidates apart.
  return D(found);
}

// A text node "X" appended to the lead paragraph, after its last text node.
CDOMNode AppendX(DOMNodeTablePage doc) {
  // The helper is bound to the same page first, because the new text node has to come from the
  // document it will be appended to.
  CDocHelper helper;
  helper.m_document = Doc(doc);
  CComPtr<IHTMLDOMNode> text;
  helper.CreateTextNode(u"X", &text);
  CComPtr<IHTMLDOMNode> added;
  // The paragraph now has six children, the last two being separate text nodes side by side. The
  // page as loaded has no such pair in its body, and the rows on neighbouring texts depend on this
  // one. The node handed back by the append is the one returned.
  N(doc, "p:0")->appendChild(text, &added);
  return CDOMNode(added.p);
}

// The node must be a text node, since the queried interface is used unchecked. Setting empty data
// leaves the node in the tree with length zero, which is what the emptiness rows need.
void PutData(const CDOMNode& node, const char16_t* data) {
  CComQIPtr<IHTMLDOMTextNode> text(node.m_node.p);
  CComBSTR value(data);
  text->put_data(value);
}

// The rows are lambdas without captures, so they convert to the plain function pointer; all a row
// needs must come from the page it is given. The operation's name serves only as the label of a
// failure.
struct NodeRow {
  const char* operation;
  std::string (*run)(DOMNodeTablePage doc);
  const char* expected;
};

// Paths into article.html: body/3 is the comment, p:0 the lead paragraph (text, B, text, I,
// text), p:1 the paragraph with the link and the BR, p:2 the one in the note DIV, ul/li:0
// "a b  c", li:1 EM, " and ", STRONG. Rows that change the page get a fresh copy.
const NodeRow kNodeRows[] = {
    {"ToElement",
     [](DOMNodeTablePage d) {
       // A text node answers with its parent element, an element with itself. The class is added
       // so that the P is known to be the lead paragraph and not another one.
       CElementPtr parent, self;
       N(d, "p:0/0").ToElement(parent);
       N(d, "b").ToElement(self);
       return D(parent) + "." + U8(CDOMNode(static_cast<IUnknown*>(parent.m_element.p)).GetClassText()) + " " + D(self);
     },
     "P.lead B"},
    {"SetAttributeOrStyle",
     [](DOMNodeTablePage d) {
       // One outer pair of quotes is taken off the name and the value, whether single or double.
       // Quotes of the other kind inside stay, so "say 'hi'" in double quotes becomes say 'hi'.
       CDOMNode note = N(d, "div");
       note.SetAttributeOrStyle(u"\"style\"", u"'color: red'");
       note.SetAttributeOrStyle(u"title", u"\"say 'hi'\"");
       CElementPtr e;
       note.ToElement(e);
       CString style, title;
       e.GetStyleText(style);
       e.GetSpecifiedAttribute(u"title", &title);
       return U8(style) + "|" + U8(title);
     },
     "color: red|say 'hi'"},
    {"GetOwnerDocument",
     [](DOMNodeTablePage d) {
       // The start is the text 'first', two levels inside the second LI; the body's id then shows
       // that the document reached is this page.
       CDocHelper owner;
       N(d, "li:1/0/0").GetOwnerDocument(owner);
       CElementPtr body;
       owner.GetBody(body);
       return U8(body.GetId());
     },
     "top"},
    {"CreateContentsRange",
     [](DOMNodeTablePage d) {
       // The offsets count child nodes, not characters: A has a single text child, so its contents
       // run from 0 to 1 with A itself as the container.
       CComPtr<IHTMLDOMRange> range;
       N(d, "a").CreateContentsRange(&range);
       CComBSTR text;
       range->toString(&text);
       CComPtr<IHTMLDOMNode> start;
       range->get_startContainer(&start);
       LONG from = -1, to = -1;
       range->get_startOffset(&from);
       range->get_endOffset(&to);
       return U8(CString(text)) + " " + D(start) + " " + DOMNodeTableNum(from) + "-" + DOMNodeTableNum(to);
     },
     "北口の地図 A 0-1"},
    {"CreateNodeRange",
     [](DOMNodeTablePage d) {
       // Here the range lies around the node, so the container is the parent P, and A, being its
       // child 1, spans 1 to 2. Compare the contents range of the same link in the row before.
       CComPtr<IHTMLDOMRange> range;
       N(d, "a").CreateNodeRange(&range);
       CComPtr<IHTMLDOMNode> start;
       range->get_startContainer(&start);
       LONG from = -1, to = -1;
       range->get_startOffset(&from);
       range->get_endOffset(&to);
       return D(start) + " " + DOMNodeTableNum(from) + "-" + DOMNodeTableNum(to);
     },
     "P 1-2"},
    {"StartsAfter",
     [](DOMNodeTablePage d) { return DOMNodeTableNum(N(d, "i").StartsAfter(N(d, "b"))) + DOMNodeTableNum(N(d, "b").StartsAfter(N(d, "i"))); }, "10"},
    {"IsElement",
     [](DOMNodeTablePage d) { return OverChildren(N(d, "p:0"), &CDOMNode::IsElement) + DOMNodeTableNum(N(d, "body/3").IsElement()); },
     "010100"},
    {"IsText", [](DOMNodeTablePage d) { return OverChildren(N(d, "p:0"), &CDOMNode::IsText) + DOMNodeTableNum(N(d, "body/3").IsText()); },
     "101010"},
    {"IsSpan", [](DOMNodeTablePage d) { return OverChildren(N(d, "p:2"), &CDOMNode::IsSpan); }, "010"},
    {"IsBr", [](DOMNodeTablePage d) { return OverChildren(N(d, "p:1"), &CDOMNode::IsBr); }, "00010"},
    {"IsEmptyText",
     [](DOMNodeTablePage d) {
       // The wrapper holds on to the same node, so the second call sees the changed data. The last
       // digit asks the LI, whose only text is empty by then: an element is never an empty text.
       CDOMNode text = N(d, "li:0/0");
       const int before = text.IsEmptyText();
       PutData(text, u"");
       return DOMNodeTableNum(before) + DOMNodeTableNum(text.IsEmptyText()) + DOMNodeTableNum(N(d, "li:0").IsEmptyText());
     },
     "010"},
    {"IsEmptyContent",
     [](DOMNodeTablePage d) {
       // The SPAN becomes empty once its text has no characters, although the text node is still
       // its child. An IMG has no children at all and yet does not count as empty content.
       CDOMNode mark = N(d, "span");
       const int before = mark.IsEmptyContent();
       PutData(N(d, "span/0"), u"");
       return DOMNodeTableNum(before) + DOMNodeTableNum(mark.IsEmptyContent()) + DOMNodeTableNum(N(d, "img").IsEmptyContent());
     },
     "010"},
    {"HasNoParent",
     [](DOMNodeTablePage d) {
       // The wrapper keeps its reference to the IMG, so the node can still be asked after it has
       // left the tree.
       CDOMNode img = N(d, "img");
       const int before = img.HasNoParent();
       CComPtr<IHTMLDOMNode> removed;
       img->removeNode(VARIANT_TRUE, &removed);
       return DOMNodeTableNum(before) + DOMNodeTableNum(img.HasNoParent());
     },
     "01"},
    {"HasChildNodes", [](DOMNodeTablePage d) { return OverChildren(N(d, "ul"), &CDOMNode::HasChildNodes); }, "01010"},
    {"IsInBody", [](DOMNodeTablePage d) { return OverChildren(N(d, "html"), &CDOMNode::IsInBody); }, "001"},
    {"IsTextInHead",
     [](DOMNodeTablePage d) { return OverChildren(N(d, "head"), &CDOMNode::IsTextInHead) + DOMNodeTableNum(N(d, "h1/0").IsTextInHead()); },
     "10101010"},
    {"IsFirstInParent", [](DOMNodeTablePage d) { return OverChildren(N(d, "div"), &CDOMNode::IsFirstInParent); }, "10000"},
    {"IsLastInParent", [](DOMNodeTablePage d) { return OverChildren(N(d, "div"), &CDOMNode::IsLastInParent); }, "00001"},
    {"HasTextBefore",
     [](DOMNodeTablePage d) {
       // Only X has a text directly before it; the other texts of the paragraph are parted by B
       // and I. Without the appended node all digits would be 0.
       AppendX(d);
       return OverChildren(N(d, "p:0"), &CDOMNode::HasTextBefore);
     },
     "000001"},
    {"HasTextAfter",
     [](DOMNodeTablePage d) {
       // The mirror of the row before: the digit moves to the fifth child, the text that X
       // follows.
       AppendX(d);
       return OverChildren(N(d, "p:0"), &CDOMNode::HasTextAfter);
     },
     "000010"},
    {"HasAttributesBesidesStyle",
     [](DOMNodeTablePage d) {
       std::string digits;
       // The last two paths are a comment and a text node. They answer 0 themselves; the question
       // is not passed on to the parent element.
       for (const char* path : {"div", "a", "p:1", "body/3", "p:0/0"})
         digits += DOMNodeTableNum(N(d, path).HasAttributesBesidesStyle());
       return digits;
     },
     "11000"},
    {"HasAttributesBesidesStyleIdClass",
     [](DOMNodeTablePage d) {
       std::string digits;
       // The DIV answers 1 in the row before and 0 here, so an id or a class is all it carries
       // besides a style. The body's id and class are likewise left out of account.
       for (const char* path : {"div", "a", "p:1", "body", "img"})
         digits += DOMNodeTableNum(N(d, path).HasAttributesBesidesStyleIdClass());
       return digits;
     },
     "01001"},
    {"HasSameStyleText",
     [](DOMNodeTablePage d) {
       return DOMNodeTableNum(N(d, "p:1").HasSameStyleText(N(d, "p:3"))) + DOMNodeTableNum(N(d, "div").HasSameStyleText(N(d, "p:1")));
     },
     "10"},
    {"HasSameClassNames",
     [](DOMNodeTablePage d) {
       return DOMNodeTableNum(N(d, "p:1").HasSameClassNames(N(d, "p:3"))) + DOMNodeTableNum(N(d, "p:0").HasSameClassNames(N(d, "p:1")));
     },
     "10"},
    {"HasSameStyleAndClasses",
     [](DOMNodeTablePage d) {
       // Each failing pair fails for one known reason: by the two rows before, the lead paragraph
       // differs in its classes and the DIV in its style.
       return DOMNodeTableNum(N(d, "p:1").HasSameStyleAndClasses(N(d, "p:3"))) +
              DOMNodeTableNum(N(d, "p:0").HasSameStyleAndClasses(N(d, "p:3"))) +
              DOMNodeTableNum(N(d, "div").HasSameStyleAndClasses(N(d, "p:3")));
     },
     "100"},
    {"GetValue", [](DOMNodeTablePage d) { return "[" + U8(N(d, "body/3").GetValue()) + "][" + U8(N(d, "li:0").GetValue()) + "]"; },
     "[ 記事の本文 ][]"},
    {"GetId", [](DOMNodeTablePage d) { return U8(N(d, "body").GetId()) + "|" + U8(N(d, "body/0").GetId()); }, "top|"},
    {"GetElementId", [](DOMNodeTablePage d) { return U8(N(d, "body/0").GetElementId()); }, "top"},
    {"GetRawTagName",
     [](DOMNodeTablePage d) {
       // A text node has no tag name, so the expected string ends right after the second bar.
       return U8(N(d, "body/3").GetRawTagName()) + "|" + U8(N(d, "li:1/0").GetRawTagName()) + "|" +
              U8(N(d, "li:0/0").GetRawTagName());
     },
     "!|EM|"},
    {"GetClassText", [](DOMNodeTablePage d) { return U8(N(d, "body").GetClassText()) + "|" + U8(N(d, "h1/0").GetClassText()); },
     "page  article|"},
    {"GetElementClassText", [](DOMNodeTablePage d) { return U8(N(d, "h1/0").GetElementClassText()); }, "title"},
    {"GetOuterHtml", [](DOMNodeTablePage d) { return U8(N(d, "li:0").GetOuterHtml()); }, "<li>a b  c</li>"},
    {"GetOuterHtmlOfElement", [](DOMNodeTablePage d) { return U8(N(d, "li:0/0").GetOuterHtmlOfElement()); }, "<li>a b  c</li>"},
    {"GetInnerHtml", [](DOMNodeTablePage d) { return U8(N(d, "li:1/1").GetInnerHtml()); },
     "<em>first</em> and <strong>second</strong>"},
    {"GetInnerText", [](DOMNodeTablePage d) { return U8(N(d, "li:1").GetInnerText()) + "|" + U8(N(d, "li:1/1").GetInnerText()); },
     "first and second| and "},
    {"GetNodeText",
     [](DOMNodeTablePage d) {
       // The second string is filled beforehand to tell "left alone" from "emptied": a comment
       // does not touch it. The paragraph's text is joined across the SPAN inside it.
       CString text, comment = u"kept";
       N(d, "p:2").GetNodeText(text);
       N(d, "body/3").GetNodeText(comment);
       return U8(text) + "|" + U8(comment);
     },
     "注意：自転車は押して歩いてください。|kept"},
    {"GetTextData", [](DOMNodeTablePage d) { return U8(N(d, "li:0/0").GetTextData()) + "|" + U8(N(d, "li:0").GetTextData()); },
     "a b  c|"},
    {"GetTextLength", [](DOMNodeTablePage d) { return DOMNodeTableNum(N(d, "li:1").GetTextLength()) + " " + DOMNodeTableNum(N(d, "p:2").GetTextLength()); },
     "16 18"},
    {"GetBoundaryLength",
     [](DOMNodeTablePage d) { return DOMNodeTableNum(N(d, "ul").GetBoundaryLength()) + " " + DOMNodeTableNum(N(d, "li:0/0").GetBoundaryLength()); }, "5 6"},
    // The engine's nodes offer no late binding by name: the property reads find nothing.
    {"GetDispatchProperty",
     [](DOMNodeTablePage d) {
       // Both signs of failure are checked, the result 0 and the pointer still null.
       CComPtr<IDispatch> parent;
       return DOMNodeTableNum(N(d, "b").GetDispatchProperty(u"parentNode", &parent)) + (parent ? "+" : "-");
     },
     "0-"},
    {"GetStringProperty",
     [](DOMNodeTablePage d) {
       // The value set beforehand must survive, so a failed read does not clear the caller's
       // string.
       CString value = u"kept";
       N(d, "a").GetStringProperty(u"title", value);
       return U8(value);
     },
     "kept"},
    {"GetStringPropertyById",
     [](DOMNodeTablePage d) {
       CString value = u"kept";
       N(d, "a").GetStringPropertyById(0, value);
       return U8(value);
     },
     "kept"},
    {"GetChildren",
     [](DOMNodeTablePage d) {
       // Five children for two items: a whitespace text stands before, between and after the LIs.
       CComPtr<IHTMLDOMChildrenCollection> children;
       N(d, "ul").GetChildren(&children);
       LONG length = 0;
       children->get_length(&length);
       return DOMNodeTableNum(length);
     },
     "5"},
    {"GetChildCount", [](DOMNodeTablePage d) { return DOMNodeTableNum(N(d, "p:1").GetChildCount()); }, "5"},
    {"GetChildAt",
     [](DOMNodeTablePage d) {
       // The paragraph has children 0 to 4, so index 5 is the first one outside; it gives no node.
       CComPtr<IHTMLDOMNode> br, beyond;
       N(d, "p:1").GetChildAt(3, &br);
       N(d, "p:1").GetChildAt(5, &beyond);
       return D(br) + " " + D(beyond);
     },
     "BR -"},
    {"FindIndexInParent",
     [](DOMNodeTablePage d) { return DOMNodeTableNum(N(d, "ul").FindIndexInParent()) + " " + DOMNodeTableNum(N(d, "body/3").FindIndexInParent()); },
     "11 3"},
    {"FindElementChildBackward",
     [](DOMNodeTablePage d) {
       // Child 2 is the whitespace between the items, and the search goes back from it to the LI
       // at 1. A start far past the end is accepted and finds the last LI, at 3.
       CComPtr<IHTMLDOMNode> fromText, fromBeyond;
       N(d, "ul").FindElementChildBackward(2, &fromText);
       N(d, "ul").FindElementChildBackward(99, &fromBeyond);
       return U8(CDOMNode(fromText.p).GetInnerText()) + "|" + U8(CDOMNode(fromBeyond.p).GetInnerText());
     },
     "a b c|first and second"},  // inner text as rendered: the blanks collapse
    {"GetLastChildIfText",
     [](DOMNodeTablePage d) {
       // The search does not look further back: the last child of the LI is STRONG, so the answer
       // is 0 and no node, although a text stands just before it.
       CComPtr<IHTMLDOMNode> last, none;
       const int text = N(d, "p:1").GetLastChildIfText(&last);
       const int element = N(d, "li:1").GetLastChildIfText(&none);
       return DOMNodeTableNum(text) + D(last) + DOMNodeTableNum(element) + D(none);
     },
     "1'\n休憩所は 2 か所 & 売店が 1 か所。'0-"},
    {"GetDeepestLastChild",
     [](DOMNodeTablePage d) {
       // From the LI the way leads over STRONG to its text. A node without children is its own
       // answer, unlike in the next row, where the IMG gives nothing because only texts count.
       return Out(N(d, "li:1"), &CDOMNode::GetDeepestLastChild) + " " +
              Out(N(d, "img"), &CDOMNode::GetDeepestLastChild);
     },
     "'second' IMG"},
    {"GetLastTextLeaf",
     [](DOMNodeTablePage d) {
       return Out(N(d, "p:0"), &CDOMNode::GetLastTextLeaf) + " " + Out(N(d, "img"), &CDOMNode::GetLastTextLeaf);
     },
     "'にかけて桜が見ごろです。' -"},
    {"GetFirstLeaf",
     [](DOMNodeTablePage d) {
       // The answer is an element even where a text lies deepest: EM and not 'first', and the P
       // for a start on its text. In the row after this one the UL ends in a whitespace text, so
       // the UL itself is the answer.
       return Out(N(d, "li:1"), &CDOMNode::GetFirstLeaf) + " " + Out(N(d, "p:0/0"), &CDOMNode::GetFirstLeaf);
     },
     "EM P"},
    {"GetLastLeaf",
     [](DOMNodeTablePage d) { return Out(N(d, "li:1"), &CDOMNode::GetLastLeaf) + " " + Out(N(d, "ul"), &CDOMNode::GetLastLeaf); },
     "STRONG UL"},
    {"GetAncestorAt",
     [](DOMNodeTablePage d) {
       // The level counts from the node itself: 1 is the parent, 2 the parent's parent.
       CComPtr<IHTMLDOMNode> parent, grandparent;
       N(d, "b").GetAncestorAt(1, &parent);
       N(d, "b").GetAncestorAt(2, &grandparent);
       return D(parent) + " " + D(grandparent);
     },
     "P BODY"},
    {"GetPrevElementSibling",
     [](DOMNodeTablePage d) {
       // Whitespace texts between the siblings are passed over, so the second LI finds the first.
       CElementPtr beforeLead, beforeItem;
       N(d, "p:0").GetPrevElementSibling(beforeLead);  // the comment answers as an element
       N(d, "li:1").GetPrevElementSibling(beforeItem);
       CString item;
       beforeItem.GetInnerText(item);
       return D(beforeLead) + " " + U8(item);
     },
     "! a b c"},
    {"ClimbWhileParentIsLast",
     [](DOMNodeTablePage d) {
       // The climb starts at the text 'second' and passes STRONG. It ends at the LI, which is not
       // last in its UL because a whitespace text follows; the pair given is the LI and the child
       // the climb came from.
       CComPtr<IHTMLDOMNode> parent, child;
       N(d, "li:1/2/0").ClimbWhileParentIsLast(&parent, &child);  // STRONG is the last child of its LI
       return D(parent) + " " + D(child);
     },
     "LI STRONG"},
    {"CollectDescendantElements",
     [](DOMNodeTablePage d) {
       // The elements come in document order and at any depth: the SPAN lies inside the P and is
       // listed before the IMG. Texts are left out.
       CElementPtrA below;
       N(d, "div").CollectDescendantElements(below);
       std::string tags;
       for (INT_PTR i = 0; i < below.GetSize(); ++i) tags += D(below[i]) + " ";
       return tags;
     },
     "P SPAN IMG "},
    {"GetNextInDocument",
     [](DOMNodeTablePage d) {
       // The node's own content is skipped: B leads to the text behind it, not to the one within.
       // The text of the first LI has no next sibling, so the search climbs and gives the
       // whitespace after that LI.
       return Out(N(d, "b"), &CDOMNode::GetNextInDocument) + " " + Out(N(d, "li:0/0"), &CDOMNode::GetNextInDocument);
     },
     "'から' '\n  '"},
    {"GetPrevInDocument",
     [](DOMNodeTablePage d) {
       // EM is the first child of its LI, so the search climbs to the LI and gives the whitespace
       // before it.
       return Out(N(d, "li:1/0"), &CDOMNode::GetPrevInDocument) + " " + Out(N(d, "h1"), &CDOMNode::GetPrevInDocument);
     },
     "'\n  ' '\n'"},
    {"FindFirstTextDescendant",
     [](DOMNodeTablePage d) {
       return Out(N(d, "li:1"), &CDOMNode::FindFirstTextDescendant) + " " +
              Out(N(d, "img"), &CDOMNode::FindFirstTextDescendant);
     },
     "'first' -"},
    {"FindLastTextDescendant", [](DOMNodeTablePage d) { return Out(N(d, "li:1"), &CDOMNode::FindLastTextDescendant); }, "'second'"},
    // The search looks into the next node's descendants only: the text after the IMG is not found.
    {"GetNextTextNode",
     [](DOMNodeTablePage d) {
       // The start counts as well: the link gives the text inside itself, and the heading's text
       // gives itself.
       return Out(N(d, "a"), &CDOMNode::GetNextTextNode) + " " + Out(N(d, "img"), &CDOMNode::GetNextTextNode) + " " +
              Out(N(d, "h1/0"), &CDOMNode::GetNextTextNode);
     },
     "'北口の地図' - '春の散歩道'"},
    {"GetPrevTextNode",
     [](DOMNodeTablePage d) {
       // In this direction the start's own content is not considered: B gives the text before it.
       return Out(N(d, "b"), &CDOMNode::GetPrevTextNode) + " " + Out(N(d, "img"), &CDOMNode::GetPrevTextNode);
     },
     "'三月の終わり' '\n  '"},
    {"FindFirstTextOrBr", [](DOMNodeTablePage d) { return Out(N(d, "li:1"), &CDOMNode::FindFirstTextOrBr); }, "'first'"},
    {"FindLastTextOrBr", [](DOMNodeTablePage d) { return Out(N(d, "p:0"), &CDOMNode::FindLastTextOrBr); },
     "'にかけて桜が見ごろです。'"},
    {"GetNextTextOrBr", [](DOMNodeTablePage d) { return Out(N(d, "p:1/2"), &CDOMNode::GetNextTextOrBr); }, "BR"},
    {"GetPrevTextOrBr", [](DOMNodeTablePage d) { return Out(N(d, "p:1/4"), &CDOMNode::GetPrevTextOrBr); }, "BR"},
    {"GetFirstOfTextRun",
     [](DOMNodeTablePage d) {
       // X and the text before it form one run, so a start on X gives the older text. B is no text
       // and has no run.
       return Out(AppendX(d), &CDOMNode::GetFirstOfTextRun) + " " + Out(N(d, "b"), &CDOMNode::GetFirstOfTextRun);
     },
     "'にかけて桜が見ごろです。' -"},
    {"FindTextAfterText",
     [](DOMNodeTablePage d) {
       // The result is the second text of the pair, the one that directly follows another. The
       // first call passes no pointer, for callers that only need the yes or no.
       const int before = N(d, "body").FindTextAfterText();
       AppendX(d);
       CComPtr<IHTMLDOMNode> found;
       const int after = N(d, "body").FindTextAfterText(&found);
       return DOMNodeTableNum(before) + DOMNodeTableNum(after) + D(found);
     },
     "01'X'"},
    {"DumpChildren", [](DOMNodeTablePage d) { return U8(N(d, "li:0").DumpChildren()) + U8(N(d, "img").DumpChildren()); },
     "[cld:1 : \r\n (0t) a b  c\r\n ]\r\n[ (3t)'' ]\r\n"},
    {"GetDumpLabel", [](DOMNodeTablePage d) { return U8(N(d, "li:0/0").GetDumpLabel()) + " " + U8(N(d, "li:1/0").GetDumpLabel()); },
     "txt EM"},
    {"DumpPosition", [](DOMNodeTablePage d) { return U8(N(d, "li:1/2").DumpPosition()); }, "[ 2 : STRONG ]"},
    {"GetDebugText", [](DOMNodeTablePage d) { return U8(N(d, "li:0/0").GetDebugText()) + " " + U8(N(d, "li:1/0").GetDebugText()); },
     "(txt=a b  c) <em>first</em>"},
    {"FormatTree",
     [](DOMNodeTablePage d) {
       // The calls append to the string, so the bars part their results. The number falls by one
       // for each level down and is written before the tag unless it is 0: from 1 the heading's
       // text is still written out, from 0 the children at -1 are shortened, and from -2 nothing
       // is written.
       CString out;
       N(d, "h1").FormatTree(out, 1);
       out += u"|";
       N(d, "li:1").FormatTree(out, 0);  // children one level past: " ... ", their children nothing
       out += u"|";
       N(d, "li:1").FormatTree(out, -2);
       return U8(out);
     },
     "< 1 : H1 # .title >< text >春の散歩道</ text ></ 1 : H1 # .title >|"
     "< LI # . >< -1 : EM # . > ... </ -1 : EM # . >< -1 : text > ... </ -1 : text >"
     "< -1 : STRONG # . > ... </ -1 : STRONG # . ></ LI # . >|"},
    {"FormatTreeLine",
     [](DOMNodeTablePage d) {
       // For an element only the children are written, one level lower and without the LI's own
       // tags; for a text the bare value is written, whatever the level.
       CString out;
       N(d, "li:0").FormatTreeLine(out, 1);
       N(d, "li:0/0").FormatTreeLine(out, 5);  // a text's content is its value
       return U8(out);
     },
     "< text >a b  c</ text >a b  c"},
};

TEST(DOMNode, EveryOperationOnAPage) {
  // The rows do not depend on each other or on their order, so one can be added, moved or removed
  // alone.
  for (const NodeRow& row : kNodeRows) {
    // The page is loaded anew for each row because some rows change it. With one shared page, the
    // X appended for HasTextBefore would still be there for HasTextAfter, which would add another
    // and get one digit more.
    auto doc = LoadFixture("article.html");
    // A failed row is reported by its operation's name and the loop goes on, so one run shows all
    // the wrong answers.
    EXPECT_EQ(row.run(doc), row.expected) << row.operation;
  }
}

}  // namespace
