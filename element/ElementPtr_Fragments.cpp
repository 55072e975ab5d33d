// The text and HTML of one element: first text, structure-only HTML, the ancestors' tags
// for clipboard HTML, text writes, HTML fragments applied as inner HTML, attributes or
// nodes built one by one, insertion at the four places around an element, and the split
// markers that the paste code leaves in the page.
#include <vector>

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "text/TagAnal.h"

using engine_com::ChildNodeAt;
using engine_com::ChildNodesOf;
using engine_com::CollectionElement;
using engine_com::CollectionLength;
using engine_com::ParentElementOf;

namespace {

// Returns null both for a null object and for one that is no DOM node, so callers have just one
// case to test. The smart pointer holds the reference that QueryInterface hands out.
CComPtr<IHTMLDOMNode> FragmentNodeOf(IUnknown* object) {
  CComPtr<IHTMLDOMNode> node;
  if (object) object->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  return node;
}

// A null node answers 0, which matches none of the node types compared here. Callers can therefore
// ask about a missing sibling or child without testing for null first.
LONG NodeType(IHTMLDOMNode* node) {
  LONG type = 0;
  if (node) node->get_nodeType(&type);
  return type;
}

// Any node that is not a text node, and null as well, gives an empty string, so the result cannot
// tell an empty text node from another kind of node.
CString TextData(IHTMLDOMNode* node) {
  CComQIPtr<IHTMLDOMTextNode> text(node);
  CComBSTR data;
  if (text) text->get_data(&data);
  return CString(data.m_str ? data.m_str : u"");
}

// The where-text of insertAdjacentHTML for positions 1 to 4; null for any other.
LPCWSTR WhereText(int position) {
  // Also serves as the range check of the insertion methods, which do nothing when the answer is
  // null.
  switch (position) {
    case 1: return u"beforeBegin";
    case 2: return u"afterBegin";
    case 3: return u"beforeEnd";
    case 4: return u"afterEnd";
    default: return nullptr;
  }
}

// The first text node below the node in document order.
CComPtr<IHTMLDOMNode> FirstTextBelow(IHTMLDOMNode* node) {
  // Depth first: a child's whole subtree is searched before its next sibling. In
  // <p><b>one</b>two</p> the answer is "one". A text node counts even when its data is empty.
  for (CComPtr<IHTMLDOMNode> child = [&] {
         CComPtr<IHTMLDOMNode> c;
         if (node) node->get_firstChild(&c);
         return c;
       }();
       child;) {
    if (NodeType(child) == NODE_TEXT) return child;
    if (CComPtr<IHTMLDOMNode> found = FirstTextBelow(child)) return found;
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
  return nullptr;
}

// Joins each run of adjacent text nodes below the node into its first node; answers
// whether any run was found (without joining when `join` is false).
bool JoinTextRuns(IHTMLDOMNode* node, bool join) {
  bool found = false;
  CComPtr<IHTMLDOMNode> child;
  if (node) node->get_firstChild(&child);
  while (child) {
    CComPtr<IHTMLDOMNode> next;
    // Taken afresh on each pass, since the previous pass may have removed the old neighbour.
    child->get_nextSibling(&next);
    if (NodeType(child) == NODE_TEXT && NodeType(next) == NODE_TEXT) {
      found = true;
      if (!join) return true;
      CComQIPtr<IHTMLDOMTextNode> text(child.p);
      // The neighbour's data is copied out before the node is taken from the tree and its
      // reference is dropped.
      CComBSTR more(TextData(next));
      CComPtr<IHTMLDOMNode> removed;
      next->removeNode(VARIANT_TRUE, &removed);
      // Stops when a removal fails. The neighbour would otherwise still be there, and the loop
      // would meet the same pair again without end.
      if (!text || !removed) return found;
      text->appendData(more);
      // The child stays where it is, so that a longer run collapses into it: "a", "b", "c" becomes
      // "ab", "c" and then "abc". Moving on here would leave "c" as a second text node.
      continue;
    }
    // Only elements are entered. With join false the first run found at any depth ends the search,
    // and nothing in the tree has been changed by then.
    if (NodeType(child) == NODE_ELEMENT && JoinTextRuns(child, join)) {
      found = true;
      if (!join) return true;
    }
    child = next;
  }
  return found;
}

// The fragment's comment elements below the element or in its whole document.
CComPtr<IHTMLElementCollection> CommentsOf(const CElementPtr& self, bool wholeDocument) {
  CComPtr<IHTMLElementCollection> comments;
  // The engine lists comments as elements with the tag name "!", which is why a search by tag name
  // finds them.
  CComBSTR bang(u"!");
  if (wholeDocument) {
    CComPtr<IHTMLDocument2> document;
    self.GetDocument(&document);
    if (document) document->getElementsByTagName(bang, &comments);
  } else {
    self->getElementsByTagName(bang, &comments);
  }
  return comments;
}

// Looks for a comment whose text equals the marker exactly, puts the pointer where it stood and
// takes it out of the page. Returns 1 for the first match and 0 when there is none; in the latter
// case neither pointer nor page has changed. A marker can be found only once, because finding it
// consumes it.
int FindMarker(const CElementPtr& self, IMarkupPointer* pointer, LPCWSTR suffix, bool wholeDocument) {
  if (self.IsEmpty() || !pointer) return 0;
  CString marker;
  // The suffix tells several markers apart: "7" gives a comment ending in Split7, and a null
  // suffix gives the plain form. Whatever writes the markers must use exactly this spelling.
  if (suffix)
    marker.Format(u"<!--Quorvane-Marking-For-Split%s-->", suffix);
  else
    marker = u"<!--Quorvane-Marking-For-Split-->";
  CComPtr<IHTMLElementCollection> comments = CommentsOf(self, wholeDocument);
  const LONG length = CollectionLength(comments);
  for (LONG i = 0; i < length; ++i) {
    CElementPtr comment(CollectionElement(comments, i));
    if (comment.IsEmpty()) continue;
    CString html;
    comment.GetInnerHtml(html);
    if (html != marker) continue;
    // The pointer has to move while the comment is still in the tree, since the comment is what
    // gives the position.
    pointer->MoveAdjacentToElement(comment, ELEM_ADJ_BeforeBegin);
    comment.RemoveFromParent();
    return 1;
  }
  return 0;
}

// Analyses the fragment (mode 0) without its control characters.
void AnalyseWithoutControls(LPCWSTR html, CTagAnal2& anal) {
  CHtmlStr text(html ? html : u"");
  text.StripControlChars();
  anal.AnalyzeText(text.GetText().GetString(), 0);
}

// Shared by the three Set...FromHtml methods. Only the first top-level node of the fragment is
// used: for <p>a</p><p>b</p> the content is "a" and the second paragraph is ignored. A fragment
// without nodes leaves the element as it is.
void ApplyFirstNode(const CElementPtr& self, LPCWSTR html, bool inner, bool attributes) {
  if (self.IsEmpty()) return;
  CTagAnal2 anal;
  AnalyseWithoutControls(html, anal);
  if (anal.Root().ChildCount() == 0) return;
  CTagAnal::CFinder* first = anal.Root().ChildAt(0);
  if (inner) {
    CComBSTR content(first->GetInnerText());
    self->put_innerHTML(content);
  }
  if (attributes) first->attrs.ApplyToElement(self.m_element);
}

}  // namespace

// ---- Reading ----------------------------------------------------------------------------------

int CElementPtr::GetInnerTextLength() const {
  CString text;
  GetInnerText(text);
  return text.GetLength();
}

// Only the first child is looked at. If it is an element the result is empty, even when text
// follows or lies deeper; FindFirstTextNode is the method that searches the subtree. Normalising
// comes first so that text split over several nodes is read whole, which means that this const
// method can change the tree.
void CElementPtr::GetFirstText(CString& text) const {
  text.Empty();
  CComPtr<IHTMLDOMNode> node = FragmentNodeOf(m_element);
  if (!node) return;
  Normalize2();
  CComPtr<IHTMLDOMNode> first;
  node->get_firstChild(&first);
  if (first) text = TextData(first);
}

// Parses the element's own outer HTML to get its tags as text. Returns 1 when an end tag was found
// and 2 when there is none or no element. Each output may be null if it is not wanted.
int CElementPtr::AnalyseOwnTags(CString* startTag, CString* endTag, CString* textContent) const {
  if (!m_element) return 2;
  CString outer;
  GetOuterHtml(outer);
  CTagAnal2 anal;
  anal.AnalyzeText(outer.GetString(), 0);
  if (startTag) {
    CString tag;
    anal.GetLastStartTagText(tag);
    CHtmlStr clean(tag.GetString());
    clean.StripControlCharsOutsideValues();
    *startTag = clean.GetText();
  }
  // An element without an end tag, such as a BR, leaves here. The start tag has already been
  // delivered, while textContent and endTag keep what the caller had in them.
  if (!anal.LastNodeHasEndTag()) return 2;
  if (textContent) anal.GetTextContent(*textContent);
  if (endTag) {
    CString tag;
    anal.GetLastEndTagText(tag);
    CHtmlStr clean(tag.GetString());
    clean.StripControlChars();
    *endTag = clean.GetText();
  }
  return 1;
}

// The text is removed from a clone, so the page itself keeps its text. If no clone can be made,
// html is left as the caller passed it.
void CElementPtr::GetStructureHtml(CString& html) const {
  CElementPtr clone;
  clone.Clone(m_element);
  if (clone.IsEmpty()) return;
  clone.RemoveTextNodesInTree();
  clone.GetOuterHtml(html);
}

// Writes the element's HTML together with the tags that have to stand around it. The names are
// walked from the inside out, without the first entry. With B, P, DIV, BODY, HTML left, startTags
// is <DIV><P><B> and endTags is </B></P></DIV>. The tags carry names only, no attributes.
void CElementPtr::DumpTagPath(CString& outerHtml, CString& startTags, CString& endTags) const {
  GetOuterHtml(outerHtml);
  CStrArray names;
  GetAncestorTagNames(names);
  if (names.GetSize() > 0) names.RemoveAt(0);
  // Opened from the outermost ancestor inwards, closed from the innermost outwards; the
  // document's own html and body tags are never part of a copied fragment.
  startTags.Empty();
  endTags.Empty();
  for (INT_PTR i = names.GetSize() - 1; i >= 0; --i) {
    const CString& name = names[i];
    // This walk begins at the outer end, so html and body come first and must be skipped. The walk
    // below can stop at the first of them, since nothing inside them remains.
    if (name.CompareNoCase(u"html") == 0 || name.CompareNoCase(u"body") == 0) continue;
    startTags += u"<" + name + u">";
  }
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString& name = names[i];
    if (name.CompareNoCase(u"body") == 0 || name.CompareNoCase(u"html") == 0) break;
    endTags += u"</" + name + u">";
  }
}

int CElementPtr::IsTargetOfLocalAnchor() const {
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  if (!document) return 0;
  CComPtr<IHTMLElementCollection> anchors;
  CComBSTR tag(u"A");
  document->getElementsByTagName(tag, &anchors);
  const CString id = GetId();
  const LONG length = CollectionLength(anchors);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLElement> element = CollectionElement(anchors, i);
    CComQIPtr<IHTMLAnchorElement> anchor(element.p);
    CComBSTR href;
    if (anchor) anchor->get_href(&href);
    const CString text(href.m_str ? href.m_str : u"");
    // Only an href that begins with # counts as local. One given as a full address is passed over,
    // even if it ends in a matching fragment.
    if (text.IsEmpty() || text[0] != u'#') continue;
    // Compares without the #, and upper and lower case count as different.
    if (text.Mid(1) == id) return 1;
  }
  return 0;
}

void CElementPtr::DescribeForDebug(CString& text, int maximum) const {
  CComBSTR tag;
  if (m_element) m_element->get_tagName(&tag);
  CString outer;
  GetOuterHtml(outer);
  // A negative maximum means no limit. With a maximum of 5, <p>Hello</p> is shown as <p>He
  // followed by three dots, so the result can be longer than the maximum.
  if (maximum >= 0 && outer.GetLength() > maximum) outer = outer.Left(maximum) + u"...";
  text = u"{tag:" + CString(tag.m_str ? tag.m_str : u"") + u"-> " + outer + u"}";
}

void CElementPtr::DumpChildren(CString& text) const {
  text.Empty();
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(FragmentNodeOf(m_element));
  LONG length = 0;
  if (children) children->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> child = ChildNodeAt(children, i);
    CString entry;
    if (NodeType(child) == NODE_TEXT) {
      const CString data = TextData(child);
      entry.Format(u"[child %d (text %d : %s )]", static_cast<int>(i), data.GetLength(), data.GetString());
    } else {
      CString outer;
      CElementPtr(static_cast<IUnknown*>(child.p)).GetOuterHtml(outer);
      entry.Format(u"[child %d ( %s ) ]", static_cast<int>(i), outer.GetString());
    }
    text += entry;
  }
}

// ---- Writing text -----------------------------------------------------------------------------

void CElementPtr::AppendText(LPCWSTR text) const {
  // Extends a trailing text node instead of adding another beside it, so repeated calls do not
  // build up runs of adjacent text nodes. An element with no children, or whose last child is not
  // text, gets a new node.
  CComPtr<IHTMLDOMNode> node = FragmentNodeOf(m_element);
  if (!node) return;
  CComBSTR value(text ? text : u"");
  CComPtr<IHTMLDOMNode> last;
  node->get_lastChild(&last);
  if (NodeType(last) == NODE_TEXT) {
    CComQIPtr<IHTMLDOMTextNode> data(last.p);
    if (data) data->appendData(value);
    return;
  }
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLDOMNode> created;
  if (document) document->createTextNode(value, &created);
  CComPtr<IHTMLDOMNode> appended;
  if (created) node->appendChild(created, &appended);
}

void CElementPtr::AddText(LPCWSTR text) const {
  if (CanHoldText()) AppendText(text);
}

// With the children gone first, AppendText finds no last child and creates a fresh text node.
void CElementPtr::InsertNodeText2(LPCWSTR text) const {
  if (!m_element) return;
  RemoveAllChildren2();
  AppendText(text);
}

namespace {

// The engine's HTML form of the text, through a scratch DIV that is never inserted.
bool TextAsHtml(const CElementPtr& self, LPCWSTR text, CString& html) {
  // Setting innerText and reading back innerHTML lets the engine do the escaping: "a<b" comes back
  // as "a&lt;b". A false answer makes both callers leave the element's content alone.
  CComPtr<IHTMLDocument2> document;
  self.GetDocument(&document);
  if (!document) return false;
  CComPtr<IHTMLElement> scratch;
  CComBSTR div(u"div");
  document->createElement(div, &scratch);
  if (!scratch) return false;
  CComBSTR value(text ? text : u"");
  scratch->put_innerText(value);
  CElementPtr(scratch).GetInnerHtml(html);
  return true;
}

}  // namespace

void CElementPtr::SetTextKeepingEdgeSpaces(LPCWSTR text) const {
  CString html;
  if (!TextAsHtml(*this, text, html)) return;
  // Done on the HTML after escaping. Done on the plain text, the ampersand of the entity would
  // itself be escaped and show up on the page.
  ReplaceEdgeSpacesByNbsp(html);
  CComBSTR value(html);
  m_element->put_innerHTML(value);
}

void CElementPtr::SetTextWithLineBreak(LPCWSTR text) const {
  CString html;
  if (!TextAsHtml(*this, text, html)) return;
  html += u"<br>";
  CComBSTR value(html);
  m_element->put_innerHTML(value);
}

// Changes at most one space at each end: " a " becomes "&nbsp;a&nbsp;", and further spaces next to
// them stay plain.
void CElementPtr::ReplaceEdgeSpacesByNbsp(CString& html) {
  if (html.IsEmpty()) return;
  if (html[0] == u' ') html = u"&nbsp;" + html.Mid(1);
  // Computed after the front has been replaced, because the string has grown. A single space has
  // become an entity ending in a semicolon by now, so it is not replaced twice.
  const int last = html.GetLength() - 1;
  if (html[last] == u' ') html = html.Left(last) + u"&nbsp;";
}

// ---- Text nodes of a subtree ------------------------------------------------------------------

void CElementPtr::MergeAdjacentTextNodes() const { JoinTextRuns(FragmentNodeOf(m_element), true); }

int CElementPtr::HasAdjacentTextNodes() const { return JoinTextRuns(FragmentNodeOf(m_element), false) ? 1 : 0; }

// The caller receives a counted reference and must release it. The result is null when the subtree
// holds no text node.
void CElementPtr::FindFirstTextNode(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = FirstTextBelow(FragmentNodeOf(m_element)).Detach();
}

namespace {

void RemoveTextNodesBelow(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(node);
  LONG length = 0;
  if (children) children->get_length(&length);
  // Runs backwards because the child collection is live: removing an entry shifts those after it,
  // and a forward walk would skip the node following each removed one. Comments and other node
  // types are left in place.
  for (LONG i = length - 1; i >= 0; --i) {
    CComPtr<IHTMLDOMNode> child = ChildNodeAt(children, i);
    const LONG type = NodeType(child);
    if (type == NODE_TEXT) {
      CComPtr<IHTMLDOMNode> removed;
      child->removeNode(VARIANT_TRUE, &removed);
    } else if (type == NODE_ELEMENT) {
      RemoveTextNodesBelow(child);
    }
  }
}

}  // namespace

void CElementPtr::RemoveTextNodesInTree() const { RemoveTextNodesBelow(FragmentNodeOf(m_element)); }

// ---- HTML fragments ---------------------------------------------------------------------------

void CElementPtr::SetFromHtml(LPCWSTR html) const { ApplyFirstNode(*this, html, true, true); }

void CElementPtr::SetInnerFromHtml(LPCWSTR html) const { ApplyFirstNode(*this, html, true, false); }

void CElementPtr::SetAttributesFromHtml(LPCWSTR html) const { ApplyFirstNode(*this, html, false, true); }

// The engine parses the HTML itself here; a position outside 1 to 4 does nothing.
void CElementPtr::InsertAdjacentHtml(LPCWSTR html, int position) const {
  LPCWSTR where = WhereText(position);
  if (!m_element || !where) return;
  CComBSTR place(where);
  CComBSTR text(html ? html : u"");
  m_element->insertAdjacentHTML(place, text);
}

// Builds the nodes from the parsed fragment and inserts them through the DOM, for places where the
// engine does not accept HTML text. An invalid position is refused before any node is created.
void CElementPtr::InsertHtmlByNodes(LPCWSTR html, int position) const {
  if (!m_element || !WhereText(position)) return;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  if (!document) return;
  CTagAnal2 anal;
  anal.AnalyzeText(html ? html : u"", 0);
  DomNodeArray nodes;
  anal.CreateDomNodes(document, nodes);
  switch (position) {
    case 1: InsertBeforeAll(nodes); break;
    case 2: InsertAsFirstChildAll(nodes); break;
    case 3: AppendChildAll(nodes); break;
    case 4: InsertAfterAll(nodes); break;
  }
  // The array holds plain pointers with a reference each, which has to be given back here whether
  // or not the node was inserted. The tree keeps its own references to inserted nodes.
  for (IHTMLDOMNode* node : nodes) node->Release();
}

// Chooses between the two ways of inserting. An element without a parent is left alone, even for
// the two places inside it.
void CElementPtr::InsertHtml(LPCWSTR html, int position) const {
  if (!m_element || !WhereText(position)) return;
  CElementPtr parent(ParentElementOf(m_element));
  if (parent.IsEmpty()) return;
  // The element that receives the new content decides: before and after the element that is its
  // parent, at positions 2 and 3 it is the element itself.
  const CElementPtr& container = position == 1 || position == 4 ? parent : *this;
  if (container.CanSetInnerHtml())
    InsertAdjacentHtml(html, position);
  else
    InsertHtmlByNodes(html, position);
}

// The element serves as the anchor for the insertion and for the walk over its preceding siblings,
// so it is removed last. Taking it out earlier would lose the place.
void CElementPtr::ReplaceByHtml(LPCWSTR html) const {
  if (!m_element) return;
  if (ParentHasReadOnlyContent())
    InsertHtmlBeforeByNodes(html);
  else
    InsertAdjacentHtml(html, 1);
  RewriteLinksInPrecedingSiblings();
  RemoveFromParent();
}

// Covers every sibling in front of the element, not only nodes that were just inserted, so links
// that stood there before are processed too.
void CElementPtr::RewriteLinksInPrecedingSiblings() const {
  CComPtr<IHTMLDOMNode> node = FragmentNodeOf(m_element);
  CComPtr<IHTMLDOMNode> previous;
  if (node) node->get_previousSibling(&previous);
  while (previous) {
    RewriteLinksInTree(previous);
    CComPtr<IHTMLDOMNode> before;
    previous->get_previousSibling(&before);
    previous = before;
  }
}

// ---- Split markers ----------------------------------------------------------------------------

int CElementPtr::FindSplitMarker(IMarkupPointer* pointer, LPCWSTR suffix) const {
  return FindMarker(*this, pointer, suffix, false);
}

int CElementPtr::FindSplitMarkerInDocument(IMarkupPointer* pointer, LPCWSTR suffix) const {
  return FindMarker(*this, pointer, suffix, true);
}

// The element's own subtree is tried first, so a marker inside it wins over an equal one elsewhere
// in the document. At most one marker is consumed by a call.
int CElementPtr::TakeSplitMarker(IMarkupPointer* pointer, LPCWSTR suffix) const {
  if (FindSplitMarker(pointer, suffix)) return 1;
  return FindSplitMarkerInDocument(pointer, suffix);
}

// The pointer is set while the element still has a place in the tree, and afterwards marks the
// spot where it was.
void CElementPtr::RemoveLeavingPointer(IMarkupPointer* pointer) const {
  if (!m_element) return;
  if (pointer) pointer->MoveAdjacentToElement(m_element, ELEM_ADJ_BeforeBegin);
  RemoveFromParent();
}
