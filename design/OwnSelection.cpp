// The least selection controller: the own selection as one DOM range, typing and deletion at it,
// caret steps, and the engine's caret and selection kept on it.
#include "design/OwnSelection.h"

#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/imm/Imm.h"
#include "platform/win/Input.h"

namespace {

// ---- Nodes, as the COM surface shows them ----

LONG TypeOf(IHTMLDOMNode* node) {
  // Null gives 0, which matches no node type. That is why callers can pass the result of ChildAt,
  // Parent or LastChild to IsText and IsContentless without checking it first.
  LONG type = 0;
  if (node) node->get_nodeType(&type);
  return type;
}

bool IsText(IHTMLDOMNode* node) { return TypeOf(node) == 3; }

CComPtr<IHTMLDOMNode> Parent(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> parent;
  if (node) node->get_parentNode(&parent);
  return parent;
}

CComPtr<IHTMLDOMNode> FirstChild(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> child;
  if (node) node->get_firstChild(&child);
  return child;
}

CComPtr<IHTMLDOMNode> LastChild(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> child;
  if (node) node->get_lastChild(&child);
  return child;
}

CComPtr<IHTMLDOMNode> PrevSibling(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> sibling;
  if (node) node->get_previousSibling(&sibling);
  return sibling;
}

CComPtr<IHTMLDOMNode> NextSibling(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> sibling;
  if (node) node->get_nextSibling(&sibling);
  return sibling;
}

// The child at a DOM offset (null past the last child).
CComPtr<IHTMLDOMNode> ChildAt(IHTMLDOMNode* node, LONG offset) {
  // An offset equal to the child count is a valid DOM boundary and yields null here. A negative
  // offset yields the first child, so callers that look behind a boundary test offset > 0 before
  // they ask for offset - 1.
  CComPtr<IHTMLDOMNode> child = FirstChild(node);
  for (LONG i = 0; child && i < offset; ++i) child = NextSibling(child);
  return child;
}

// Counts the siblings in front, text nodes included, so the result can serve as a DOM offset in
// the parent: the boundary before the node is the index, the one behind it index + 1. Null gives
// 0.
LONG IndexOf(IHTMLDOMNode* node) {
  LONG index = 0;
  for (CComPtr<IHTMLDOMNode> s = PrevSibling(node); s; s = PrevSibling(s)) ++index;
  return index;
}

CString TextOf(IHTMLDOMNode* node) {
  CComQIPtr<IHTMLDOMTextNode> text(node);
  CComBSTR data;
  if (text) text->get_data(&data);
  return CString(data);
}

// Counts UTF-16 units, the same unit as DOM text offsets, so the length is also the offset behind
// the last character. A node that is not text has length 0.
LONG TextLength(IHTMLDOMNode* node) {
  CComQIPtr<IHTMLDOMTextNode> text(node);
  LONG length = 0;
  if (text) text->get_length(&length);
  return length;
}

CString NameOf(IHTMLDOMNode* node) {
  CComBSTR name;
  if (node) node->get_nodeName(&name);
  return CString(name);
}

// The page's outer limit for the item walks. The comparison is with the upper-case name the engine
// reports for HTML elements.
bool IsBody(IHTMLDOMNode* node) { return TypeOf(node) == 1 && NameOf(node) == u"BODY"; }

// Elements that hold no content and stand in the text as one item of their own.
bool IsContentless(IHTMLDOMNode* node) {
  if (TypeOf(node) != 1) return false;
  // The caret steps over such an element, and deletion removes it, as a whole. An element left out
  // of this list is walked into when it has children and passed by when it has none.
  const CString name = NameOf(node);
  static const char16_t* const kNames[] = {u"BR", u"IMG", u"HR", u"INPUT", u"WBR", u"EMBED"};
  for (const char16_t* n : kNames)
    if (name == n) return true;
  return false;
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One item next to a boundary: a character of a text node (its index) or a contentless element.
struct Item {
  // For a surrogate pair the index is that of the high half. CharUnits relies on this to report 2
  // and so keep both halves together.
  CComPtr<IHTMLDOMNode> node;
  LONG index = -1;  // the character's index; -1 for an element
};

// The deepest first (last) descendant of a node, the node itself when it has no children.
CComPtr<IHTMLDOMNode> DeepFirst(CComPtr<IHTMLDOMNode> node) {
  while (CComPtr<IHTMLDOMNode> child = FirstChild(node)) node = child;
  return node;
}
CComPtr<IHTMLDOMNode> DeepLast(CComPtr<IHTMLDOMNode> node) {
  while (CComPtr<IHTMLDOMNode> child = LastChild(node)) node = child;
  return node;
}

// Whether a candidate met on the walk is an item; empty texts and empty elements are passed.
bool TakeBefore(IHTMLDOMNode* node, Item& item) {
  // The candidate is approached from behind, so the item is its last character. With a pair at the
  // end, as in 'a' plus one pair (length 3), unit 2 is a low half and unit 1 a high half, so the
  // index becomes 1 instead of 2.
  if (IsText(node)) {
    const LONG length = TextLength(node);
    if (length == 0) return false;
    item.node = node;
    item.index = length - 1;
    if (length >= 2) {
      const CString text = TextOf(node);
      if (IsLowSurrogate(text[length - 1]) && IsHighSurrogate(text[length - 2])) item.index = length - 2;
    }
    return true;
  }
  if (IsContentless(node)) {
    item.node = node;
    item.index = -1;
    return true;
  }
  return false;
}

// The mirror of TakeBefore needs no surrogate check: index 0 is already the first unit of the
// character, and CharUnits finds its width later.
bool TakeAfter(IHTMLDOMNode* node, Item& item) {
  if (IsText(node)) {
    if (TextLength(node) == 0) return false;
    item.node = node;
    item.index = 0;
    return true;
  }
  if (IsContentless(node)) {
    item.node = node;
    item.index = -1;
    return true;
  }
  return false;
}

// The item just before (after) a boundary, not leaving BODY; false at BODY's edge.
bool ItemBefore(IHTMLDOMNode* container, LONG offset, Item& item) {
  // There are three starting cases. Inside a text the answer is the unit in front of the offset;
  // behind a child of an element the search starts at that child's deepest last node; at the very
  // front of a container it goes on to what precedes the container itself.
  CComPtr<IHTMLDOMNode> candidate;
  CComPtr<IHTMLDOMNode> from;  // the node whose predecessors come next
  if (IsText(container)) {
    if (offset > 0) {
      item.node = container;
      item.index = offset - 1;
      const CString text = TextOf(container);
      // An offset behind a pair has to name the whole pair. With 'a' plus one pair and offset 3,
      // units 1 and 2 form the pair, so the index is 1.
      if (offset >= 2 && IsLowSurrogate(text[offset - 1]) && IsHighSurrogate(text[offset - 2])) item.index = offset - 2;
      return true;
    }
    from = container;
  } else if (offset > 0) {
    candidate = DeepLast(ChildAt(container, offset - 1));
  } else {
    if (IsBody(container)) return false;
    from = container;
  }
  // Walks backward in document order: try the candidate, else take the previous sibling's deepest
  // last node, else climb to the parent and repeat. For <p>ab</p><p>|cd</p> the text 'cd' has no
  // previous sibling, its P has one, and that one's deepest last node is 'ab', so the item is 'b'
  // at index 1. The counter bounds the loop.
  for (int guard = 0; guard < 1000000; ++guard) {
    if (candidate) {
      if (TakeBefore(candidate, item)) return true;
      from = candidate;
      candidate.Release();
    }
    if (CComPtr<IHTMLDOMNode> previous = PrevSibling(from)) {
      candidate = DeepLast(previous);
      continue;
    }
    CComPtr<IHTMLDOMNode> parent = Parent(from);
    // Reaching BODY from its first child means nothing lies in front. The type test also ends the
    // walk in a tree without BODY, where the climb would arrive at the document or a fragment.
    if (!parent || IsBody(parent) || TypeOf(parent) != 1) return false;
    from = parent;
  }
  return false;
}

// Mirrors ItemBefore with first children and next siblings. At offset n of a text the item is unit
// n, so offset 0 of 'abc' gives 'a', while offset 3 leaves the text and searches what follows it.
bool ItemAfter(IHTMLDOMNode* container, LONG offset, Item& item) {
  CComPtr<IHTMLDOMNode> candidate;
  CComPtr<IHTMLDOMNode> from;
  if (IsText(container)) {
    if (offset < TextLength(container)) {
      item.node = container;
      item.index = offset;
      return true;
    }
    from = container;
  } else if (CComPtr<IHTMLDOMNode> child = ChildAt(container, offset)) {
    candidate = DeepFirst(child);
  } else {
    if (IsBody(container)) return false;
    from = container;
  }
  for (int guard = 0; guard < 1000000; ++guard) {
    if (candidate) {
      if (TakeAfter(candidate, item)) return true;
      from = candidate;
      candidate.Release();
    }
    if (CComPtr<IHTMLDOMNode> next = NextSibling(from)) {
      candidate = DeepFirst(next);
      continue;
    }
    CComPtr<IHTMLDOMNode> parent = Parent(from);
    if (!parent || IsBody(parent) || TypeOf(parent) != 1) return false;
    from = parent;
  }
  return false;
}

// The number of UTF-16 units the character at an index takes (2 for a surrogate pair).
LONG CharUnits(IHTMLDOMNode* text, LONG index) {
  // Half a pair, or the last unit of the text, counts as 1, so a deletion of this many units stays
  // within the text.
  const CString data = TextOf(text);
  if (index + 1 < data.GetLength() && IsHighSurrogate(data[index]) && IsLowSurrogate(data[index + 1])) return 2;
  return 1;
}

IDispatch* AsDispatch(IHTMLDOMNode* node) { return node; }

// Changes the range in place. Collapsing to the start drops whatever end the range had before, so
// no selection survives a caret move.
void SetCaret(IHTMLDOMRange* range, IHTMLDOMNode* container, LONG offset) {
  range->setStart(AsDispatch(container), offset);
  range->collapse(VARIANT_TRUE);
}

void Boundary(IHTMLDOMRange* range, bool start, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
  // Both outputs are reset first, so after a null range or a failed call the caller finds a null
  // container and offset 0 instead of values from an earlier use.
  container.Release();
  offset = 0;
  if (!range) return;
  if (start) {
    range->get_startContainer(&container);
    range->get_startOffset(&offset);
  } else {
    range->get_endContainer(&container);
    range->get_endOffset(&offset);
  }
}

bool IsCollapsed(IHTMLDOMRange* range) {
  // The default makes a missing range or a failed call count as collapsed, so callers then skip
  // deleting its contents.
  VARIANT_BOOL collapsed = VARIANT_TRUE;
  if (range) range->get_collapsed(&collapsed);
  return collapsed != VARIANT_FALSE;
}

// A text node is no element, so its parent stands for it; any other container is asked directly.
// The result is null when that node has no IHTMLElement.
CComPtr<IHTMLElement> ElementAtBoundary(IHTMLDOMNode* container) {
  CComPtr<IHTMLDOMNode> node = IsText(container) ? Parent(container) : CComPtr<IHTMLDOMNode>(container);
  CComQIPtr<IHTMLElement> element(node.p);
  return CComPtr<IHTMLElement>(element.p);
}

// COM guarantees a stable pointer for IUnknown alone, so two interface pointers to one object may
// differ until both are asked for it. Two nulls do not count as the same object.
bool SameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return false;
  CComPtr<IUnknown> x, y;
  a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&x));
  b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&y));
  return x == y;
}

// A markup pointer of the range's document at a DOM boundary.
void PointerAt(CMarkupPtr& pointer, IHTMLDOMNode* container, LONG offset) { pointer.MoveToDomBoundary(container, offset); }

}  // namespace

// ---- The page and the range ----

CComPtr<IHTMLDocument2> COwnSelection::Document() const {
  CComPtr<IHTMLDocument2> document;
  if (m_view) m_view->GetDocument2(&document);
  return document;
}

// Every edit and caret step starts here, so the range is made on first use and made anew after the
// view has loaded another page. The returned pointer is borrowed from m_range: it must not be
// released, and it must not be used once m_range has been replaced. Null means there is no
// document, no body or no range support.
IHTMLDOMRange* COwnSelection::EnsureRange() {
  CComPtr<IHTMLDocument2> document = Document();
  if (!document) return nullptr;
  if (!m_range.IsEmpty()) {
    // The range belongs to the shown page only if the document that owns its start container is
    // the current one. The selected element is dropped along with a stale range, since it was
    // chosen in the same old page.
    CComPtr<IHTMLDOMNode> container;
    m_range->get_startContainer(&container);
    CComPtr<IDispatch> owner;
    if (container) container->get_ownerDocument(&owner);
    if (SameObject(owner, document)) return m_range;
    m_range.Release();  // a page that is no longer shown
    m_selected.Release();
  }
  CComQIPtr<IDocumentRange> ranges(document.p);
  CComPtr<IHTMLElement> body;
  document->get_body(&body);
  if (!ranges || !body) return nullptr;
  ranges->createRange(&m_range.m_range);
  if (m_range.IsEmpty()) return nullptr;
  // The caret starts where the first text of the page begins.
  CComQIPtr<IHTMLDOMNode> bodyNode(body.p);
  // A first item with an index is a character, and the caret goes in front of it inside its text.
  // When the page starts with an element such as an image (index -1), or has no item, the caret
  // goes to BODY at offset 0.
  Item first;
  if (ItemAfter(bodyNode, 0, first) && first.index >= 0)
    SetCaret(m_range, first.node, first.index);
  else
    SetCaret(m_range, bodyNode, 0);
  return m_range;
}

void COwnSelection::Notify() { RedrawSelection(); }

// ---- Messages ----

void COwnSelection::PreTranslateIme(const MSG* msg) {
  if (msg && msg->message == WM_IME_STARTCOMPOSITION) PlaceImeWindow();
}

void COwnSelection::OnMouseWheel(const MSG* msg) {
  if (!msg) return;
  CComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  // The wheel distance is the signed high word. Only its sign counts: -120 scrolls down by 100 and
  // 240 scrolls up by 100, the same as 120 would.
  const short delta = static_cast<short>(HIWORD(msg->wParam));
  helper.ScrollBy(0, delta < 0 ? 100 : -100);
}

// Returns 1 for a key that was consumed here and 0 for a message that should go on to the page.
// Left and right honour Shift; up and down move a plain caret.
int COwnSelection::HandleMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_LBUTTONDOWN) {
    // A click puts the caret under the mouse; the page still sees the press.
    CComPtr<IHTMLDocument2> document = Document();
    if (!document || !EnsureRange()) return 0;
    CMarkupPtr at;
    if (at.Create(document) != 0 || at.IsEmpty()) return 0;
    // The coordinates are signed 16-bit values. Without the casts a point left of or above the
    // client area would turn into a large positive one.
    at.MoveToPoint(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
    // A click that resolves outside BODY returns before anything changes, so the caret and the
    // selected element stay as they were.
    if (!at.IsInBody()) return 0;
    ClearSelectedElement();
    SetSelectionPointers(at, at, TRUE);
    return 0;
  }
  if (msg->message != WM_KEYDOWN) return 0;
  const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (msg->wParam) {
    case VK_LEFT:
      StepCaret(false, shift);
      return 1;
    case VK_RIGHT:
      StepCaret(true, shift);
      return 1;
    case VK_UP:
      StepLine(false);
      return 1;
    case VK_DOWN:
      StepLine(true);
      return 1;
    default:
      return 0;
  }
}

// Moves the element selection through the tree: left and right to the siblings, up to the parent,
// down to the first child that is an element. Without a neighbour that way the selection stays.
// The change goes through the view's SelectElement, not straight into m_selected.
void COwnSelection::OnArrowKey(UINT key) {
  if (!m_selected || !m_view) return;
  CElementPtr selected(m_selected.p);
  CElementPtr next;
  switch (key) {
    case VK_LEFT:
      selected.GetPrevSibling(next);
      break;
    case VK_UP: {
      CComPtr<IHTMLElement> parent;
      m_selected->get_parentElement(&parent);
      next = parent.p;
      break;
    }
    case VK_RIGHT:
      selected.GetNextSibling(next);
      break;
    case VK_DOWN: {
      CComQIPtr<IHTMLDOMNode> node(m_selected.p);
      // Text and comment nodes can come first among the children, so they are skipped: in
      // <p>ab<b>c</b></p> the step down from P reaches B.
      for (CComPtr<IHTMLDOMNode> child = FirstChild(node); child; child = NextSibling(child))
        if (TypeOf(child) == 1) {
          next = static_cast<IUnknown*>(child.p);
          break;
        }
      break;
    }
    default:
      return;
  }
  if (!next.IsEmpty()) m_view->SelectElement(next);
}

// ---- Typing ----

void COwnSelection::InsertChar(WCHAR character) {
  // Control characters, such as the carriage return, tab and backspace that arrive as character
  // messages, must not enter the text. 0x1F is refused and 0x20, the blank, is the first one
  // accepted.
  if (character < 0x20 || character == 0x7F) return;
  const WCHAR text[2] = {character, 0};
  InsertText(text);
}

void COwnSelection::InsertText(LPCWSTR text) {
  IHTMLDOMRange* range = EnsureRange();
  if (!range || !text || !*text) return;
  // Typing replaces a selection. The boundary is read only after the deletion, because deleting
  // can change both the container and the offset.
  if (!IsCollapsed(range)) {
    range->deleteContents();
    range->collapse(VARIANT_TRUE);
  }
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(range, true, container, offset);
  if (!container) return;
  CComBSTR data(text);
  const LONG length = static_cast<LONG>(SysStringLen(data));
  // Within a text the caret moves behind what was inserted: three units put in at offset 2 leave
  // it at offset 5. It is set explicitly rather than left to how the engine adjusts a range.
  if (IsText(container)) {
    CComQIPtr<IHTMLDOMTextNode> node(container.p);
    node->insertData(offset, data);
    SetCaret(range, container, offset + length);
    return;
  }
  // The caret stands between nodes here. A neighbouring text is extended when there is one, the
  // one in front before the one behind, so that typing does not add a new text node for each
  // character.
  if (offset > 0) {
    CComPtr<IHTMLDOMNode> before = ChildAt(container, offset - 1);
    if (IsText(before)) {
      CComQIPtr<IHTMLDOMTextNode> node(before.p);
      node->appendData(data);
      SetCaret(range, before, TextLength(before));
      return;
    }
  }
  CComPtr<IHTMLDOMNode> after = ChildAt(container, offset);
  if (IsText(after)) {
    CComQIPtr<IHTMLDOMTextNode> node(after.p);
    node->insertData(0, data);
    SetCaret(range, after, length);
    return;
  }
  // With no text on either side a new node is made. The caret goes inside it, so the next
  // character takes the text branch above.
  CComPtr<IHTMLDocument2> document = Document();
  CComPtr<IHTMLDOMNode> node;
  if (document) document->createTextNode(data, &node);
  if (!node) return;
  range->insertNode(AsDispatch(node));
  SetCaret(range, node, length);
}

void COwnSelection::InsertHtml(LPCWSTR html) { InsertHtmlAtSelection(html, nullptr); }

void COwnSelection::InsertHtmlAtSelection(LPCWSTR html, IHTMLElement** element) {
  // The out parameter is cleared before any early return, so the caller reads null when nothing
  // was inserted. Otherwise it receives a reference it has to release.
  if (element) *element = nullptr;
  IHTMLDOMRange* range = EnsureRange();
  if (!range || !html || !*html) return;
  CComPtr<IHTMLDocument2> document = Document();
  // The fragment is read in a scratch element that never enters the page, then its nodes go
  // in at the caret one after the other.
  CComPtr<IHTMLElement> scratch;
  document->createElement(CComBSTR(u"div"), &scratch);
  if (!scratch || FAILED(scratch->put_innerHTML(CComBSTR(html)))) return;
  // The selection is deleted only after the fragment has been parsed, so a failure up to this
  // point leaves the page untouched.
  if (!IsCollapsed(range)) {
    range->deleteContents();
    range->collapse(VARIANT_TRUE);
  }
  CComQIPtr<IHTMLDOMNode> scratchNode(scratch.p);
  CComPtr<IHTMLElement> produced;
  // Removing the first child moves the next one up, so asking for the first child each time visits
  // them in order. Each node goes in at the caret and the caret then moves behind it; without that
  // step 'a<b>c</b>' would go in reversed.
  while (CComPtr<IHTMLDOMNode> child = FirstChild(scratchNode)) {
    CComPtr<IHTMLDOMNode> removed;
    child->removeNode(VARIANT_TRUE, &removed);
    if (FAILED(range->insertNode(AsDispatch(child)))) break;
    if (!produced && TypeOf(child) == 1) produced = CComQIPtr<IHTMLElement>(child.p);
    range->setStartAfter(AsDispatch(child));
    range->collapse(VARIANT_TRUE);
  }
  if (!element) return;
  // A fragment of text alone produces no element, so the element around the caret is reported
  // instead.
  if (!produced) GetCaretElement(&produced);
  *element = produced.Detach();
}

void COwnSelection::InsertLineBreak() {
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(range, true, container, offset);
  // A break right after another one (or at the start of the text) would leave an empty line
  // without height, so it gets a blank to hold it.
  Item before;
  // Looks at the item in front of the selection's start. Behind 'a' the item is a character and a
  // plain break goes in; pressed again, the item is the BR (index -1) and the blank is added.
  // Finding no item means the start of BODY.
  const bool behindBreak = !ItemBefore(container, offset, before) || (before.index < 0 && NameOf(before.node) == u"BR");
  InsertHtml(behindBreak ? u"&nbsp;<br>" : u"<br>");
}

void COwnSelection::DeleteBackward() {
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  if (!IsCollapsed(range)) {
    range->deleteContents();
    range->collapse(VARIANT_TRUE);
    Notify();
    return;
  }
  DeleteCharAt(false);
}

void COwnSelection::DeleteForward() {
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  if (!IsCollapsed(range)) {
    range->deleteContents();
    range->collapse(VARIANT_TRUE);
    Notify();
    return;
  }
  DeleteCharAt(true);
}

// Expects a collapsed range that EnsureRange has already supplied; both callers delete a selection
// themselves. The item may lie in another element: at <b>a</b>|c a backward delete takes the 'a'
// out of B, and the caret follows into that text.
void COwnSelection::DeleteCharAt(bool forward) {
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(m_range, true, container, offset);
  Item item;
  if (!(forward ? ItemAfter(container, offset, item) : ItemBefore(container, offset, item))) return;
  if (item.index >= 0) {
    CComQIPtr<IHTMLDOMTextNode> text(item.node.p);
    // Removes a surrogate pair as one character. For 'a' plus a pair with the caret at 3, the
    // item's index is 1 and two units go, leaving the caret at 1.
    text->deleteData(item.index, CharUnits(item.node, item.index));
    SetCaret(m_range, item.node, item.index);
    return;
  }
  CComPtr<IHTMLDOMNode> parent = Parent(item.node);
  // Parent and index are read before the removal, since a node taken out of the tree has neither.
  // Afterwards the same index is the gap where the element stood.
  const LONG index = IndexOf(item.node);
  CComPtr<IHTMLDOMNode> removed;
  item.node->removeNode(VARIANT_TRUE, &removed);
  if (parent) SetCaret(m_range, parent, index);
}

void COwnSelection::StepCaret(bool forward, bool extend) {
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  // A selection collapses to the side stepped toward; Shift moves the end only.
  Boundary(range, !(forward || extend), container, offset);
  // Without Shift, an arrow key on a selection only collapses it and does not also move by a
  // character.
  if (!extend && !IsCollapsed(range)) {
    range->collapse(forward ? VARIANT_FALSE : VARIANT_TRUE);
    Notify();
    return;
  }
  Item item;
  if (!(forward ? ItemAfter(container, offset, item) : ItemBefore(container, offset, item))) return;
  CComPtr<IHTMLDOMNode> to = item.node;
  LONG at = 0;
  // The new boundary lies on the far side of the item. In 'abc' a step right from 1 lands at 2.
  // For an element it is expressed in the parent: an image that is child 2 gives offset 3 going
  // forward and 2 going back. Element edges between two characters cost no extra step.
  if (item.index >= 0) {
    at = forward ? item.index + CharUnits(item.node, item.index) : item.index;
  } else {
    to = Parent(item.node);
    at = IndexOf(item.node) + (forward ? 1 : 0);
  }
  if (!to) return;
  if (extend) {
    range->setEnd(AsDispatch(to), at);
  } else {
    SetCaret(range, to, at);
  }
  Notify();
}

void COwnSelection::StepLine(bool down) {
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  // Starts from the selection's end going down and from its start going up, so a selection is left
  // on the side of the key.
  Boundary(range, !down, container, offset);
  CMarkupPtr pointer;
  PointerAt(pointer, container, offset);
  if (pointer.IsEmpty()) return;
  if (down)
    pointer.MoveLineDown();
  else
    pointer.MoveLineUp();
  // A line move that ends outside BODY is given up, and the caret keeps its place.
  if (!pointer.IsInBody()) return;
  SetSelectionPointers(pointer, pointer, TRUE);
}

// Puts the composition window at the caret as a composition starts, so the text being composed
// appears where it will be inserted. Negative positions, as when the caret is scrolled out to the
// left or top, are clamped to 0.
void COwnSelection::PlaceImeWindow() {
  IHTMLDOMRange* range = EnsureRange();
  if (!range || !m_view) return;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(range, true, container, offset);
  CMarkupPtr pointer;
  PointerAt(pointer, container, offset);
  if (pointer.IsEmpty()) return;
  LONG x = 0, y = 0;
  CComPtr<IHTMLElement> flow;
  pointer.GetPixelPos(x, y, &flow);
  HWND window = m_view->GetSafeHwnd();
  HIMC context = ::ImmGetContext(window);
  // A window without an input context has nothing to place. Once obtained, the context has to be
  // released with the same window.
  if (!context) return;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = POINT{x < 0 ? 0 : x, y < 0 ? 0 : y};
  ::ImmSetCompositionWindow(context, &form);
  ::ImmReleaseContext(window, context);
}

void COwnSelection::HideEngineCaret() {
  CComPtr<IHTMLDocument2> document = Document();
  CComPtr<IHTMLCaret> caret;
  if (document && GetDocumentCaret(caret, document) && caret) caret->Hide();
}

// ---- The selected element ----

int COwnSelection::GetSelectedElement(IHTMLElement** element) {
  if (element) *element = nullptr;
  if (!m_selected) return 0;
  // An element that left the page is no longer selected.
  CComPtr<IHTMLDocument2> document = Document();
  CElementPtr selected(m_selected.p);
  CComPtr<IHTMLDocument2> owner;
  selected.GetDocument(&owner);
  CComPtr<IHTMLElement> parent;
  m_selected->get_parentElement(&parent);
  // HTML is exempt from the parent test because the root has no parent element even while it is in
  // the page. A selection found stale is dropped here, so a query can change m_selected.
  if (!SameObject(owner, document) || (!parent && selected.GetTagName() != u"HTML")) {
    m_selected.Release();
    return 0;
  }
  if (element) {
    *element = m_selected;
    (*element)->AddRef();
  }
  return 1;
}

void COwnSelection::SelectElement(IHTMLElement* element) { m_selected = element; }

void COwnSelection::ClearSelectedElement() { m_selected.Release(); }

// Counts only the innermost element at the point: over a child of the selected element the answer
// is 0. BODY also gives 0, although it can be the selected element.
int COwnSelection::IsPointOnSelectedElement(POINT point) {
  CComPtr<IHTMLElement> selected;
  if (!GetSelectedElement(&selected)) return 0;
  CComPtr<IHTMLDocument2> document = Document();
  CComPtr<IHTMLElement> under;
  if (document) document->elementFromPoint(point.x, point.y, &under);
  if (!under || !SameObject(under, selected)) return 0;
  return CElementPtr(selected.p).GetTagName() == u"BODY" ? 0 : 1;
}

// ---- The own selection ----

void COwnSelection::SetSelectionRange(IHTMLDOMRange* range, BOOL notify) {
  if (!range) return;
  // The range is cloned because DOM ranges are live objects: if the caller's own were kept, moving
  // it later would move this selection too.
  CComPtr<IHTMLDOMRange> copy;
  range->cloneRange(&copy);
  if (!copy) return;
  m_range.m_range = copy;
  if (notify) Notify();
  else RedrawSelection();
}

void COwnSelection::SetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end, BOOL notify) {
  if (!start || !end || !EnsureRange()) return;
  // Works on a clone, so a conversion that yields an empty range leaves the present selection as
  // it was. EnsureRange has to succeed first, as it supplies the range to clone.
  DRange placed = m_range.Clone();
  placed.FromMarkupPointers(start, end);
  if (placed.IsEmpty()) return;
  m_range = placed;
  if (notify) Notify();
  else RedrawSelection();
}

void COwnSelection::SetSelectionTxtRange(IHTMLTxtRange* range, BOOL notify) {
  // Takes the same path as SetSelectionPointers, with a text range of the engine as the source.
  if (!range || !EnsureRange()) return;
  DRange placed = m_range.Clone();
  placed.FromTxtRange(range);
  if (placed.IsEmpty()) return;
  m_range = placed;
  if (notify) Notify();
  else RedrawSelection();
}

void COwnSelection::GetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) {
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  // The first pass places the start and the second the end. Either pointer may be null when the
  // caller needs only one side.
  for (int i = 0; i < 2; ++i) {
    IMarkupPointer* target = i == 0 ? start : end;
    if (!target) continue;
    CComPtr<IHTMLDOMNode> container;
    LONG offset = 0;
    Boundary(range, i == 0, container, offset);
    CMarkupPtr pointer;
    PointerAt(pointer, container, offset);
    if (!pointer.IsEmpty()) target->MoveToPointer(pointer);
  }
}

// Moves the caller's existing range to the selection, where GetSelectionRange hands out a new one.
// The end is set last, so an end that setStart may have pulled along is put right.
void COwnSelection::CopySelectionTo(IHTMLDOMRange* target) {
  IHTMLDOMRange* range = EnsureRange();
  if (!range || !target) return;
  CComPtr<IHTMLDOMNode> startContainer, endContainer;
  LONG startOffset = 0, endOffset = 0;
  Boundary(range, true, startContainer, startOffset);
  Boundary(range, false, endContainer, endOffset);
  target->setStart(AsDispatch(startContainer), startOffset);
  target->setEnd(AsDispatch(endContainer), endOffset);
}

void COwnSelection::GetSelectionRange(IHTMLDOMRange** out) {
  if (!out) return;
  *out = nullptr;
  IHTMLDOMRange* range = EnsureRange();
  // The caller gets a clone that it owns, so changing it does not move the selection.
  if (range) range->cloneRange(out);
}

void COwnSelection::GetSelectionStartElement(IHTMLElement** element) {
  if (!element) return;
  *element = nullptr;
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(range, true, container, offset);
  *element = ElementAtBoundary(container).Detach();
}

void COwnSelection::GetCaretElement(IHTMLElement** element) { GetSelectionStartElement(element); }

void COwnSelection::PlaceCaretAtElementEnd(IHTMLElement* element) {
  CComQIPtr<IHTMLDOMNode> node(element);
  if (!node || !EnsureRange()) return;
  // Inside the last text of the element when it ends with text, so typing goes on there.
  CComPtr<IHTMLDOMNode> last = LastChild(node);
  if (IsText(last))
    SetCaret(m_range, last, TextLength(last));
  else
    SetCaret(m_range, node, IndexOf(last) + (last ? 1 : 0));
}

// Carries the own range over to the engine in two steps: first the engine's caret at the start
// boundary, then its selection from start to end. The own range is only read, so a failure on the
// way leaves it intact.
void COwnSelection::RedrawSelection() {
  IHTMLDOMRange* range = EnsureRange();
  if (!range) return;
  CComPtr<IHTMLDOMNode> startContainer, endContainer;
  LONG startOffset = 0, endOffset = 0;
  Boundary(range, true, startContainer, startOffset);
  Boundary(range, false, endContainer, endOffset);
  CMarkupPtr start, end;
  PointerAt(start, startContainer, startOffset);
  PointerAt(end, endContainer, endOffset);
  if (start.IsEmpty() || end.IsEmpty()) return;
  CComPtr<IHTMLCaret> caret;
  CMarkupPtr::ShowEngineCaret(caret, start);
  // The engine's selection follows, so that what reads the page's selection finds this one.
  CComPtr<IHTMLDocument2> document = Document();
  CComPtr<IHTMLElement> body;
  if (document) document->get_body(&body);
  CComQIPtr<IHTMLBodyElement> bodyElement(body.p);
  CComPtr<IHTMLTxtRange> text;
  if (bodyElement) bodyElement->createTextRange(&text);
  CComPtr<IMarkupServices> services;
  // Moving a text range to markup pointers is a markup service of the document. Without it, or
  // without a text range from BODY, the caret has been shown but the engine's selection stays
  // where it was.
  if (!text || GetMarkupServicesOf(services, document) != 0 || !services) return;
  if (SUCCEEDED(services->MoveRangeToPointers(start, end, text))) text->select();
}

void COwnSelection::ReleaseMouseCapture() {
  // Capture is a single state per thread, so it is released only while the view's own window holds
  // it; otherwise another window's drag would be cut off.
  if (m_view && ::GetCapture() == m_view->GetSafeHwnd()) ::ReleaseCapture();
}
