// The keys the design view leaves to its selection controller (caret steps, Home and End to the
// edges of the line or, with Ctrl, of the page, Shift extending), typing, deleting and line
// breaks at the own selection, and the input method's window placed at the caret. The steps walk
// the page item by item: a character of a text node, or an element without content (a line
// break, an image) that stands in the text as one item; text the page does not show is no item.
#include "foundation/IViewSync.h"
#include "design/DesignView.h"
#include "design/InlineLevel.h"
#include "design/ProcessSelectDrag.h"
#include "document/DOMNode.h"
#include "document/MarkupPtr.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/imm/Imm.h"
#include "platform/win/Input.h"
#include "text/CssLengthConv.h"
#include "text/HtmlStr.h"

namespace {

// ---- Nodes, as the COM surface shows them ----

LONG TypeOf(IHTMLDOMNode* node) {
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
  CComPtr<IHTMLDOMNode> child = FirstChild(node);
  for (LONG i = 0; child && i < offset; ++i) child = NextSibling(child);
  return child;
}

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

bool IsBody(IHTMLDOMNode* node) { return TypeOf(node) == 1 && NameOf(node) == u"BODY"; }

// Elements that hold no content and stand in the text as one item of their own. A rule (HR) is
// a block of its own: a caret beside it would stand between the blocks, outside any paragraph.
bool IsContentless(IHTMLDOMNode* node) {
  if (TypeOf(node) != 1) return false;
  const CString name = NameOf(node);
  static const char16_t* const kNames[] = {u"BR", u"IMG", u"INPUT", u"WBR", u"EMBED"};
  for (const char16_t* n : kNames)
    if (name == n) return true;
  return false;
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One item next to a boundary: a character of a text node (its index) or a contentless element.
struct Item {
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

// The item just before (after) a boundary, not leaving BODY; false at BODY's edge. Blanks the
// page does not show are passed over (see ItemBefore and ItemAfter below).
bool RawItemBefore(IHTMLDOMNode* container, LONG offset, Item& item) {
  CComPtr<IHTMLDOMNode> candidate;
  CComPtr<IHTMLDOMNode> from;  // the node whose predecessors come next
  if (IsText(container)) {
    if (offset > 0) {
      item.node = container;
      item.index = offset - 1;
      const CString text = TextOf(container);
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
    if (!parent || IsBody(parent) || TypeOf(parent) != 1) return false;
    from = parent;
  }
  return false;
}

bool RawItemAfter(IHTMLDOMNode* container, LONG offset, Item& item) {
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

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Where a boundary shows on the page; false when it is not laid out.
bool ShownAt(IHTMLDOMNode* container, LONG offset, LONG& x, LONG& y) {
  CMarkupPtr at;
  at.MoveToDomBoundary(container, offset);
  x = y = 0;
  if (!at.IsEmpty()) at.GetPixelPos(x, y, nullptr);
  return x != 0 || y != 0;
}

// Text the page does not show takes no room: the places before and after it show at the same
// spot. That is a script's code, the text of an element that is not displayed, and the blanks the
// page collapses away (the line breaks and indents of the source between blocks, a second blank
// in a row). A caret step or a deletion over it would change nothing the user sees (or change a
// script unseen), and a caret left in it would type outside the paragraphs. A page not laid out
// shows nothing to compare.
bool SameSpot(IHTMLDOMNode* node, LONG from, LONG to) {
  LONG fromX = 0, fromY = 0, toX = 0, toY = 0;
  if (!ShownAt(node, from, fromX, fromY) || !ShownAt(node, to, toX, toY)) return false;
  return fromX == toX && fromY == toY;
}

// A text inside a script or style, or inside an element that is not displayed, has no place on
// the page at all.
bool IsInUndisplayedElement(IHTMLDOMNode* text) {
  for (CComPtr<IHTMLDOMNode> node = Parent(text); node && TypeOf(node) == 1 && !IsBody(node); node = Parent(node)) {
    const CString name = NameOf(node);
    if (name == u"SCRIPT" || name == u"STYLE" || name == u"NOSCRIPT" || name == u"TEMPLATE" || name == u"TITLE")
      return true;
    CComQIPtr<IHTMLElement2> element(node.p);
    CComPtr<IHTMLCurrentStyle> style;
    if (element) element->get_currentStyle(&style);
    CComBSTR display;
    if (style) style->get_display(&display);
    if (CString(display).CompareNoCase(u"none") == 0) return true;
  }
  return false;
}

// Whether an item is a character the page does not show; `wholeNode` tells that its whole text
// shows nothing, so the walk may pass it at once.
bool IsHidden(const Item& item, bool& wholeNode) {
  wholeNode = false;
  if (item.index < 0) return false;
  const CString text = TextOf(item.node);
  if (item.index >= text.GetLength()) return false;
  // The layout gives no trustworthy place for a text it does not lay out: its elements tell. A
  // text of blanks alone shows nothing when its two ends stand at one spot; a text with more in it
  // is not asked so, since a place among blanks the line collapses may stand for the text's end.
  // Such a text the layout cannot place at all shows nothing either, nor does one beside a block
  // (the layout's places among blocks are no help there).
  bool blanksOnly = true;
  for (int i = 0; i < text.GetLength() && blanksOnly; ++i) blanksOnly = IsBlank(text[i]);
  LONG fromX = 0, fromY = 0, toX = 0, toY = 0;
  const bool blanksHidden = blanksOnly && (!ShownAt(item.node, 0, fromX, fromY) ||
                                           !ShownAt(item.node, text.GetLength(), toX, toY) ||
                                           (fromX == toX && fromY == toY) || IsBlanksBesideBlock(item.node));
  if (IsInUndisplayedElement(item.node) || blanksHidden) {
    wholeNode = true;
    return true;
  }
  // Of a text that shows, only blanks may collapse away: a blank the line collapsed stands at
  // one spot with the character after it.
  return IsBlank(text[item.index]) && SameSpot(item.node, item.index, item.index + 1);
}

// The items next to a boundary that the page shows.
bool ItemBefore(IHTMLDOMNode* container, LONG offset, Item& item) {
  if (!RawItemBefore(container, offset, item)) return false;
  bool wholeNode = false;
  for (int guard = 0; guard < 1000000 && IsHidden(item, wholeNode); ++guard) {
    const CComPtr<IHTMLDOMNode> node = item.node;
    if (!RawItemBefore(node, wholeNode ? 0 : item.index, item)) return false;
  }
  return true;
}

bool ItemAfter(IHTMLDOMNode* container, LONG offset, Item& item) {
  if (!RawItemAfter(container, offset, item)) return false;
  bool wholeNode = false;
  for (int guard = 0; guard < 1000000 && IsHidden(item, wholeNode); ++guard) {
    const CComPtr<IHTMLDOMNode> node = item.node;
    if (!RawItemAfter(node, wholeNode ? TextLength(node) : item.index + 1, item)) return false;
  }
  return true;
}

// The number of UTF-16 units the character at an index takes (2 for a surrogate pair).
LONG CharUnits(IHTMLDOMNode* text, LONG index) {
  const CString data = TextOf(text);
  if (index + 1 < data.GetLength() && IsHighSurrogate(data[index]) && IsLowSurrogate(data[index + 1])) return 2;
  return 1;
}

IDispatch* AsDispatch(IHTMLDOMNode* node) { return node; }

void SetCaret(IHTMLDOMRange* range, IHTMLDOMNode* container, LONG offset) {
  range->setStart(AsDispatch(container), offset);
  range->collapse(VARIANT_TRUE);
}

void Boundary(IHTMLDOMRange* range, bool start, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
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

// A markup pointer of the page at a DOM boundary.
void PointerAt(CMarkupPtr& pointer, IHTMLDOMNode* container, LONG offset) { pointer.MoveToDomBoundary(container, offset); }

// The DOM boundary where a markup pointer stands, read through a range of the page `like`
// belongs to; false when there is none.
bool BoundaryOfPointer(const DRange& like, CMarkupPtr& pointer, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
  DRange place = like.Clone();
  if (place.IsEmpty()) return false;
  place.FromMarkupPointers(pointer, pointer);
  Boundary(place, true, container, offset);
  return container != nullptr;
}

// ---- Blocks beside a paragraph ----

// The start tags before which the source's parser ends an open paragraph: a paragraph cannot
// hold the blocks they begin.
bool EndsParagraph(const CString& tag) {
  static const char16_t* const kNames[] = {
      u"ADDRESS", u"ARTICLE", u"ASIDE", u"BLOCKQUOTE", u"CENTER", u"DD",     u"DETAILS", u"DIALOG", u"DIR",
      u"DIV",     u"DL",      u"DT",    u"FIELDSET",   u"FIGCAPTION", u"FIGURE", u"FOOTER", u"FORM", u"H1",
      u"H2",      u"H3",      u"H4",    u"H5",         u"H6",     u"HEADER", u"HGROUP",  u"HR",     u"LI",
      u"LISTING", u"MAIN",    u"MENU",  u"NAV",        u"OL",     u"P",      u"PLAINTEXT", u"PRE", u"SEARCH",
      u"SECTION", u"SUMMARY", u"TABLE", u"UL",         u"XMP"};
  for (const char16_t* name : kNames)
    if (tag.CompareNoCase(name) == 0) return true;
  return false;
}

// The paragraph the parser would end before a block at the boundary: the nearest P above it,
// unless an element the parser does not look past (a button, a table or its cells) comes first.
CComPtr<IHTMLDOMNode> ParagraphAround(IHTMLDOMNode* container) {
  CComPtr<IHTMLDOMNode> node = IsText(container) ? Parent(container) : CComPtr<IHTMLDOMNode>(container);
  for (; node && TypeOf(node) == 1; node = Parent(node)) {
    const CString name = NameOf(node);
    if (name == u"P") return node;
    static const char16_t* const kScopes[] = {u"BUTTON", u"TABLE", u"TD",       u"TH",   u"CAPTION", u"OBJECT",
                                              u"MARQUEE", u"APPLET", u"TEMPLATE", u"BODY", u"HTML"};
    for (const char16_t* scope : kScopes)
      if (name == scope) return nullptr;
  }
  return nullptr;
}

bool Contains(IHTMLDOMNode* ancestor, IHTMLDOMNode* node) {
  for (CComPtr<IHTMLDOMNode> at = node; at; at = Parent(at))
    if (engine_com::SameObject(at, ancestor)) return true;
  return false;
}

LONG ChildCount(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> last = LastChild(node);
  return last ? IndexOf(last) + 1 : 0;
}

// A block inserted at the caret inside a paragraph's text goes in beside the paragraph, as the
// source's parser reads it: the paragraph ends at the caret and its rest goes on after the block
// in a paragraph of the same kind (its id stays with the first). Else the design page would hold
// the block inside the paragraph and the source, which is written from it, a different page.
// The caret stands after the block. False when the caret is in no paragraph or the markup
// begins no block; nothing was inserted then.
bool InsertBlockBesideParagraph(DRange& range, LPCWSTR html) {
  CString markup(html);
  markup.TrimLeft();
  if (markup.Left(1) != u"<" || !EndsParagraph(CHtmlStr(markup).GetFirstTagName())) return false;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(range, true, container, offset);
  CComPtr<IHTMLDOMNode> paragraph = container ? ParagraphAround(container) : nullptr;
  CComPtr<IHTMLDOMNode> parent = paragraph ? Parent(paragraph) : nullptr;
  CComQIPtr<IHTMLElement> paragraphElement(paragraph.p);
  if (!parent || !paragraphElement) return false;
  Item item;
  const bool textBefore = ItemBefore(container, offset, item) && Contains(paragraph, item.node);
  const bool textAfter = ItemAfter(container, offset, item) && Contains(paragraph, item.node);
  if (textBefore && textAfter) {
    // The rest moves to a paragraph of its own, right after this one.
    DRange rest = range.Clone();
    rest->setStart(AsDispatch(container), offset);
    rest->setEnd(AsDispatch(paragraph), ChildCount(paragraph));
    // The elements the caret stands in below the paragraph are split too: their second halves
    // lead the extracted rest, and like the paragraph's they leave the id to the first.
    int split = 0;
    for (CComPtr<IHTMLDOMNode> at = IsText(container) ? Parent(container) : CComPtr<IHTMLDOMNode>(container);
         at && !engine_com::SameObject(at, paragraph); at = Parent(at))
      ++split;
    CComPtr<IHTMLDOMNode> moved;
    rest->extractContents(&moved);
    CComPtr<IHTMLDOMNode> second;
    paragraph->cloneNode(VARIANT_FALSE, &second);
    if (!moved || !second) return false;
    CComPtr<IHTMLDOMNode> half = second;
    for (int level = 0; half && level <= split; ++level) {
      CComQIPtr<IHTMLElement> element(half.p);
      VARIANT_BOOL removed = VARIANT_FALSE;
      if (element) element->removeAttribute(CComBSTR(u"id"), 0, &removed);
      half = level == 0 ? FirstChild(moved) : FirstChild(half);
    }
    CComPtr<IHTMLDOMNode> appended;
    second->appendChild(moved, &appended);
    DRange after = range.Clone();
    SetCaret(after, parent, IndexOf(paragraph) + 1);
    after->insertNode(second);
  }
  // The block before the paragraph when the caret stands at its start, else after it.
  const bool before = !textBefore && textAfter;
  CComPtr<IHTMLDOMNode> next = before ? paragraph : NextSibling(paragraph);
  paragraphElement->insertAdjacentHTML(CComBSTR(before ? u"beforeBegin" : u"afterEnd"), CComBSTR(html));
  // The caret at the first character after the block, or just behind it.
  const LONG behind = next ? IndexOf(next) : ChildCount(parent);
  if (ItemAfter(parent, behind, item) && item.index >= 0)
    SetCaret(range, item.node, item.index);
  else
    SetCaret(range, parent, behind);
  return true;
}

}  // namespace

// ---- The selection the keys work on ------------------------------------------------------------

bool CProcessSelectDrag::EnsureSelection() {
  CComPtr<IHTMLDocument2> document = Document();
  if (!document) return false;
  if (!sel.range.IsEmpty()) {
    CComPtr<IHTMLDOMNode> container;
    sel.range->get_startContainer(&container);
    CComPtr<IDispatch> owner;
    if (container) container->get_ownerDocument(&owner);
    if (engine_com::SameObject(owner, document)) return true;
    // A page that is no longer shown: its selection and element go with it.
    sel.HideAll();
    sel.range.Release();
    ClearSelectedElement();
  }
  // A page still being made gets its caret once it is shown: placed now, the caret would lay
  // out the half-made page, and the whole page again when the rest came.
  CComBSTR state;
  document->get_readyState(&state);
  if (state && std::u16string_view(state.m_str) == std::u16string_view(u"loading")) return false;
  CComQIPtr<IDocumentRange> ranges(document.p);
  CComPtr<IHTMLElement> body;
  document->get_body(&body);
  CComPtr<IHTMLDOMRange> range;
  if (ranges) ranges->createRange(&range);
  if (!range || !body) return false;
  // The caret starts where the first text of the page begins.
  CComQIPtr<IHTMLDOMNode> bodyNode(body.p);
  Item first;
  if (ItemAfter(bodyNode, 0, first) && first.index >= 0)
    SetCaret(range, first.node, first.index);
  else
    SetCaret(range, bodyNode, 0);
  sel.SetRange(range, 0);
  return !sel.range.IsEmpty();
}

// ---- Keys --------------------------------------------------------------------------------------

namespace {

bool IsArrow(UINT key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

// Home and End: to the edge of the caret's line, with Ctrl to the edge of the page.
bool IsEdgeKey(UINT key) { return key == VK_HOME || key == VK_END; }

// The half-width / full-width key, as the keyboard reports it in either state.
bool IsHalfFullWidthKey(UINT key) { return key == 0xF3 || key == 0xF4; }

// Whether place a lies before place b in the page.
bool IsBefore(IHTMLDOMNode* aContainer, LONG aOffset, IHTMLDOMNode* bContainer, LONG bOffset) {
  CMarkupPtr a, b;
  PointerAt(a, aContainer, aOffset);
  PointerAt(b, bContainer, bOffset);
  return !a.IsEmpty() && !b.IsEmpty() && a.IsLeftOf(b);
}

}  // namespace

int CProcessSelectDrag::OnKeyDown(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return 0;
  const UINT key = static_cast<UINT>(msg->wParam);
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  HWND window = view ? view->GetSafeHwnd() : nullptr;
  if (IsHalfFullWidthKey(key)) {
    ime.AttachToView(window);
    ime.Renew();
    PlaceImeWindow();
  }
  const bool paging = key == VK_NEXT || key == VK_PRIOR;
  const bool edge = IsEdgeKey(key);
  if (!IsArrow(key) && !paging && !edge) {
    // The mode the user types with now is the one the next fresh context gets.
    ime.AttachToView(window);
    ime.RememberStatus();
    return 0;
  }
  if (paging) {
    PageBy(key == VK_NEXT, shift);
    return 1;
  }
  if (GetSelectedElement(nullptr)) {
    // Home and End belong to the caret: a chosen element has none, so they pass.
    if (edge) return 0;
    NavigateElement(key);
    return 1;
  }
  if (!EnsureSelection()) return 1;
  const bool startActive = sel.IsStartActive() == 1;
  CComPtr<IHTMLDOMNode> active, anchor;
  LONG activeOffset = 0, anchorOffset = 0;
  Boundary(sel.range, startActive, active, activeOffset);
  Boundary(sel.range, !startActive, anchor, anchorOffset);
  if (!active) return 1;
  // A step that finds nowhere to go leaves the place as it is; a selection still collapses
  // (or, with Shift, keeps its ends).
  const bool wholePage = edge && ::GetKeyState(VK_CONTROL) < 0;
  if (edge)
    MoveCaretToEdge(key == VK_END, wholePage, active, activeOffset);
  else
    MoveCaretPointer(key, active, activeOffset);
  DRange range = sel.range.Clone();
  if (range.IsEmpty()) return 1;
  if (shift) {
    if (IsBefore(active, activeOffset, anchor, anchorOffset)) {
      range->setStart(AsDispatch(active), activeOffset);
      range->setEnd(AsDispatch(anchor), anchorOffset);
      sel.SetRange(range, 1);
      sel.SetStartActive(1);
    } else {
      range->setStart(AsDispatch(anchor), anchorOffset);
      range->setEnd(AsDispatch(active), activeOffset);
      sel.SetRange(range, 1);
      sel.SetStartActive(0);
    }
  } else {
    SetCaret(range, active, activeOffset);
    sel.SetRange(range, 1);
  }
  CMarkupPtr shown;
  PointerAt(shown, active, activeOffset);
  if (!shown.IsEmpty()) shown.ScrollIntoView(20);
  // The page's first (last) character shows with the page's top (bottom), not just inside the
  // margin of the view's edge.
  if (wholePage) {
    constexpr int kFar = 1 << 28;
    if (key == VK_HOME)
      ScrollBy(-kFar, -kFar);
    else
      ScrollBy(0, kFar);
  }
  return 1;
}

bool CProcessSelectDrag::MoveCaretPointer(UINT key, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
  if (!container) return false;
  if (key == VK_LEFT || key == VK_RIGHT) {
    // Item by item: a character of a text (a surrogate pair as one), or an element without
    // content such as a line break or an image. BODY's edges end the walk.
    const bool forward = key == VK_RIGHT;
    Item item;
    if (!(forward ? ItemAfter(container, offset, item) : ItemBefore(container, offset, item))) return false;
    if (item.index >= 0) {
      container = item.node;
      offset = forward ? item.index + CharUnits(item.node, item.index) : item.index;
      return true;
    }
    CComPtr<IHTMLDOMNode> parent = Parent(item.node);
    if (!parent) return false;
    offset = IndexOf(item.node) + (forward ? 1 : 0);
    container = parent;
    return true;
  }
  if (key != VK_UP && key != VK_DOWN) return false;
  CMarkupPtr pointer;
  PointerAt(pointer, container, offset);
  if (pointer.IsEmpty()) return false;
  if (key == VK_UP)
    pointer.MoveCaretLeft();
  else
    pointer.MoveCaretRight();
  pointer.UpdateSelectionFromPointer(key == VK_UP ? 1 : 0);
  CComPtr<IHTMLDOMNode> to;
  LONG at = 0;
  if (!BoundaryOfPointer(sel.range, pointer, to, at)) return false;
  container = to;
  offset = at;
  return true;
}

namespace {

// Where a boundary shows: the baseline of its line and the element whose layout holds the line.
struct Shown {
  LONG x = 0, y = 0;
  CComPtr<IHTMLElement> flow;
  bool OnLine(LONG lineY, IHTMLElement* lineFlow) const {
    return (x != 0 || y != 0) && flow && y == lineY && engine_com::SameObject(flow, lineFlow);
  }
};

Shown ShownPlace(IHTMLDOMNode* container, LONG offset) {
  Shown shown;
  CMarkupPtr at;
  PointerAt(at, container, offset);
  if (!at.IsEmpty()) at.GetPixelPos(shown.x, shown.y, &shown.flow);
  return shown;
}

// The boundaries before and behind an item.
void BoundaryBefore(const Item& item, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
  if (item.index >= 0) {
    container = item.node;
    offset = item.index;
    return;
  }
  container = Parent(item.node);
  offset = IndexOf(item.node);
}

void BoundaryBehind(const Item& item, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
  if (item.index >= 0) {
    container = item.node;
    offset = item.index + CharUnits(item.node, item.index);
    return;
  }
  container = Parent(item.node);
  offset = IndexOf(item.node) + 1;
}

// Whether the item next to a boundary (before it, or behind it with `after`) begins on the line.
bool ItemStartsOnLine(IHTMLDOMNode* container, LONG offset, bool after, LONG lineY, IHTMLElement* lineFlow) {
  Item item;
  if (!(after ? ItemAfter(container, offset, item) : ItemBefore(container, offset, item))) return false;
  CComPtr<IHTMLDOMNode> start;
  LONG at = 0;
  BoundaryBefore(item, start, at);
  return start && ShownPlace(start, at).OnLine(lineY, lineFlow);
}

// Item by item along the line: Home passes every item that begins on it, End likewise onwards.
void WalkToLineEdge(bool end, LONG lineY, IHTMLElement* lineFlow, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
  for (int guard = 0; guard < 100000; ++guard) {
    Item item;
    if (!(end ? ItemAfter(container, offset, item) : ItemBefore(container, offset, item))) return;
    CComPtr<IHTMLDOMNode> start;
    LONG at = 0;
    BoundaryBefore(item, start, at);
    if (!start || !ShownPlace(start, at).OnLine(lineY, lineFlow)) return;
    if (end)
      BoundaryBehind(item, container, offset);
    else
      container = start, offset = at;
    if (!container) return;
  }
}

}  // namespace

bool CProcessSelectDrag::MoveCaretToEdge(bool end, bool wholePage, CComPtr<IHTMLDOMNode>& container, LONG& offset) {
  if (!container) return false;
  CMarkupPtr pointer;
  PointerAt(pointer, container, offset);
  if (pointer.IsEmpty()) return false;
  // The layout knows where lines begin and end: the place nearest a point left (right) of the
  // line is its start (end). For the whole page the point lies beyond the first (last) line.
  constexpr LONG kFar = 1 << 28;
  const Shown line = ShownPlace(container, offset);
  if (wholePage) {
    pointer.MoveToPoint(end ? kFar : -kFar, end ? kFar : -kFar);
  } else {
    if (!line.flow || (line.x == 0 && line.y == 0)) return false;
    // Within the box that holds the line, so that a neighbouring table cell or column on the
    // same height is not taken for it; a pixel above the baseline lies on the line.
    RECT box{};
    CElementPtr(line.flow.p).GetBoundingClientRect(box);
    pointer.MoveToPoint(end ? box.right - 1 : box.left, line.y - 1);
  }
  CComPtr<IHTMLDOMNode> to;
  LONG at = 0;
  if (!BoundaryOfPointer(sel.range, pointer, to, at)) return false;
  if (!wholePage) {
    // What stands over the box's edge may be another box's (a float beside the line, whose own
    // lines the point meets): the place found must begin (end) the caret's line, else the line
    // is walked item by item.
    const bool onLine = end ? ItemStartsOnLine(to, at, false, line.y, line.flow) || (to == container && at == offset)
                            : ShownPlace(to, at).OnLine(line.y, line.flow);
    if (!onLine) {
      to = container;
      at = offset;
      WalkToLineEdge(end, line.y, line.flow, to, at);
    }
  }
  if (!wholePage && end) {
    // A line that wraps at a blank ends behind the blank, where the next line begins and the
    // caret would show: it stays before the blank, behind the line's last word. A line that
    // wraps between two characters (Japanese text) ends where the next begins; that is where
    // typing at the line's end goes.
    const Shown shown = ShownPlace(to, at);
    Item item;
    if (shown.y != line.y && ItemBefore(to, at, item) && item.index >= 0 && item.node &&
        IsBlank(TextOf(item.node)[item.index])) {
      to = item.node;
      at = item.index;
    }
  }
  container = to;
  offset = at;
  return true;
}

void CProcessSelectDrag::NavigateElement(UINT key) {
  CComPtr<IHTMLElement> selected;
  if (!GetSelectedElement(&selected) || !view) return;
  CComQIPtr<IHTMLDOMNode> node(selected.p);
  auto counts = [](IHTMLDOMNode* candidate) {
    CComQIPtr<IHTMLElement> element(candidate);
    return element && CElementPtr(element.p).IsVisualBodyElement();
  };
  CComPtr<IHTMLDOMNode> next;
  switch (key) {
    case VK_LEFT:
      for (CComPtr<IHTMLDOMNode> s = PrevSibling(node); s && !next; s = PrevSibling(s))
        if (counts(s)) next = s;
      break;
    case VK_RIGHT:
      for (CComPtr<IHTMLDOMNode> s = NextSibling(node); s && !next; s = NextSibling(s))
        if (counts(s)) next = s;
      break;
    case VK_UP:
      if (CComPtr<IHTMLDOMNode> parent = Parent(node); counts(parent)) next = parent;
      break;
    case VK_DOWN:
      for (CComPtr<IHTMLDOMNode> c = FirstChild(node); c && !next; c = NextSibling(c))
        if (counts(c)) next = c;
      break;
    default:
      return;
  }
  CComQIPtr<IHTMLElement> element(next.p);
  if (!element) return;
  view->SelectElement(element);
  CElementPtr(element.p).ScrollIntoView();
  if (IViewSync* sync = Sync()) sync->OnDesignElementSelected(CElementPtr(element.p));
}

// ---- Typing and deleting -----------------------------------------------------------------------

// Typing never removes selected text: what is typed goes in before the selection, which stays
// in the page, and the caret stands behind the typed text. The same holds for an input
// method's result.
void CProcessSelectDrag::InsertChar(WCHAR character) {
  if (!EnsureSelection()) return;
  sel.InsertChar(character);
}

void CProcessSelectDrag::InsertText(LPCWSTR text) {
  if (!text || !*text || !EnsureSelection()) return;
  sel.InsertText(text);
}

void CProcessSelectDrag::InsertHtml(LPCWSTR html) {
  if (!html || !*html || !EnsureSelection()) return;
  if (!sel.range.IsCollapsed()) sel.range.DeleteContents();
  DRange range = sel.range.Clone();
  sel.HideAll();
  if (InsertBlockBesideParagraph(range, html))
    sel.SetRange(range, 0);
  else
    sel.InsertHtml(html);
}

void CProcessSelectDrag::PasteHtmlAtSelection(LPCWSTR html, IHTMLElement** element) {
  if (element) *element = nullptr;
  if (!html || !*html || !EnsureSelection()) return;
  if (!sel.range.IsCollapsed()) sel.range.DeleteContents();
  DRange clone = sel.range.Clone();
  if (clone.IsEmpty()) return;
  clone.Collapse(true);
  sel.HideAll();
  clone.InsertHtml(html);
  // The caret stands just behind what went in; its element is what changed.
  sel.SetRange(clone, 0);
  if (!element) return;
  CElementPtr at;
  sel.GetStartElement(at);
  if (!at.IsEmpty()) {
    *element = at.m_element;
    (*element)->AddRef();
  }
}

bool CProcessSelectDrag::InsertLineBreak() {
  if (!EnsureSelection()) return false;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(sel.range, true, container, offset);
  // A break right after another one (or at the start of the text) would leave an empty line
  // without height, so it gets a blank to hold it.
  Item before;
  const bool behindBreak = !ItemBefore(container, offset, before) || (before.index < 0 && NameOf(before.node) == u"BR");
  // Like a typed character the break goes in before a selection, which stays.
  sel.InsertHtml(behindBreak ? u"&nbsp;<br>" : u"<br>");
  return true;
}

bool CProcessSelectDrag::Backspace() {
  if (!EnsureSelection()) return false;
  if (!sel.range.IsCollapsed())
    DeleteSelection();
  else
    DeleteCharAt(false);
  return true;
}

bool CProcessSelectDrag::DeleteForward() {
  if (!EnsureSelection()) return false;
  if (!sel.range.IsCollapsed())
    DeleteSelection();
  else
    DeleteCharAt(true);
  return true;
}

void CProcessSelectDrag::DeleteSelection() { sel.DeleteContents(1); }

void CProcessSelectDrag::DeleteCharAt(bool forward) {
  DRange range = sel.range.Clone();
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  Boundary(range, true, container, offset);
  Item item;
  if (!(forward ? ItemAfter(container, offset, item) : ItemBefore(container, offset, item))) return;
  // A table cell's edge stops the key: the character beyond it is another cell's, which the
  // person does not see at the caret.
  if (!DRange::InSameCell(container, item.node)) return;
  // The key queued the element the caret stood in, but the item may have stood in another one
  // (Backspace at the start of a block or a button's text takes the character before it, Delete
  // at the end of a word in bold the one after it): that element's source follows as well. The
  // queue takes the element at the own selection, which stands there for that moment.
  const auto elementOf = [](IHTMLDOMNode* node) {
    return IsText(node) ? Parent(node) : CComPtr<IHTMLDOMNode>(node);
  };
  const CComPtr<IHTMLDOMNode> caretElement = elementOf(container);
  // Backspace leaves the caret where the character was; Delete leaves it where it stood, which
  // nothing before it moved (at a paragraph's end it stays there, not in the next one).
  // Where the item was: Backspace leaves the caret there.
  CComPtr<IHTMLDOMNode> changed;
  LONG changedOffset = 0;
  if (item.index >= 0) {
    CComQIPtr<IHTMLDOMTextNode> text(item.node.p);
    text->deleteData(item.index, CharUnits(item.node, item.index));
    changed = item.node;
    changedOffset = item.index;
  } else {
    changed = Parent(item.node);
    changedOffset = IndexOf(item.node);
    // A line break or an image between two texts leaves one text, as the page's source reads
    // back; the place where the item was is where the two meet.
    CComPtr<IHTMLDOMNode> joined;
    int at = 0;
    CDOMNode(static_cast<IUnknown*>(item.node.p)).RemoveJoiningTexts(&joined, &at);
    if (joined) {
      if (engine_com::SameObject(container, changed) && offset == changedOffset) {
        container = joined;
        offset = at;
      }
      changed = joined;
      changedOffset = at;
    }
  }
  const bool elsewhere = changed && !engine_com::SameObject(elementOf(changed), caretElement);
  if (IViewSync* sync = Sync(); sync && elsewhere) {
    DRange place = range.Clone();
    SetCaret(place, changed, changedOffset);
    sel.range = place;
    sync->QueueDesignCaret();
  }
  if (forward)
    SetCaret(range, container, offset);
  else if (changed)
    SetCaret(range, changed, changedOffset);
  sel.SetRange(range, 1);
}

// ---- The input method and the engine's caret -----------------------------------------------------

void CProcessSelectDrag::PreTranslateIme(const MSG* msg) {
  if (!msg) return;
  if (msg->message == WM_IME_STARTCOMPOSITION) {
    PlaceImeWindow();
    // The composition shows where the caret is; a blinking caret inside it would only hide it.
    sel.StopCaret();
  } else if (msg->message == WM_IME_ENDCOMPOSITION) {
    sel.ShowCaret();
  }
}

void CProcessSelectDrag::PlaceImeWindow() {
  if (!view) return;
  HWND window = view->GetSafeHwnd();
  HIMC context = ::ImmGetContext(window);
  if (!context) return;
  // The composition opens at the caret's upper left corner and wraps within the page's area
  // under it, so that a long one covers none of the text before the caret.
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_RECT;
  ::GetClientRect(window, &form.rcArea);
  LONG x = 0, y = 0;
  if (!sel.range.IsEmpty()) {
    sel.GetCaretPixelPos(x, y);
    // The caret's place is the baseline; the composition opens a font's height above it.
    CElementPtr element;
    sel.GetStartElement(element);
    if (!element.IsEmpty()) {
      const float pixels = GetElementFontPixelSize(element.m_element);
      y -= static_cast<LONG>(pixels);
      // The composition looks like the text it becomes: the size and face at the caret.
      LOGFONTW font{};
      font.lfHeight = -static_cast<LONG>(pixels + 0.5f);
      font.lfWeight = FW_NORMAL;
      CComQIPtr<IHTMLElement2> styled(element.m_element);
      CComPtr<IHTMLCurrentStyle> current;
      if (styled) styled->get_currentStyle(&current);
      CComBSTR families;
      if (current) current->get_fontFamily(&families);
      // The first family named, without its quotes.
      CString face = CString(families).SpanExcluding(u",");
      face.Trim();
      face.Trim(u"\"'");
      for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
      if (font.lfHeight < 0) ::ImmSetCompositionFontW(context, &font);
    }
  }
  form.ptCurrentPos = POINT{x < 0 ? 0 : x, y < 0 ? 0 : y};
  ::ImmSetCompositionWindow(context, &form);
  ::ImmReleaseContext(window, context);
}

void CProcessSelectDrag::HideEngineCaret() {
  CComPtr<IHTMLDocument2> document = Document();
  CComPtr<IHTMLCaret> caret;
  if (document && GetDocumentCaret(caret, document) && caret) caret->Hide();
}
