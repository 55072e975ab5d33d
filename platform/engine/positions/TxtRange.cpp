/*
 * Implements a text range as two live boundaries that are read out as plain Boundary values, moved
 * or compared, and then written back. Order between ends is judged by markup position, and each
 * operation that changes an end keeps start from passing end, either through set or by collapsing
 * the range where the ends would cross. Reading text or HTML works on a cloned copy of the
 * content, while writing deletes the content and inserts nodes at the place left over. Movement
 * and searching go character by character over the text and pass over the tags between. Operations
 * taking another range first recover the engine object through a private interface id.
 */
#include "platform/engine/positions/TxtRange.h"

#include <algorithm>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/InnerText.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "platform/engine/positions/RangeContent.h"
#include "platform/engine/dom/Serializer.h"

namespace engine {

namespace {

// Known only to QueryInterfaceImpl and FromUnknown here; it tells the engine's own ranges from
// other objects behind an IHTMLTxtRange pointer.
const IID IID_EngineTxtRange = {0x51a7ff04, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};

// A null BSTR gives an empty view, since SysStringLen answers 0 for it. The length comes from the
// BSTR, so embedded zero characters are kept.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }

// -1, 0, 1 by markup position; ends outside a document compare as equal.
int Compare(const Boundary& a, const Boundary& b) {
  long pa = MarkupPositionOf(a), pb = MarkupPositionOf(b);
  return pa < pb ? -1 : pa > pb ? 1 : 0;
}

// "StartToEnd" and the like: which end of this range, which of the other.
bool ParseHow(BSTR how, bool& mineStart, bool& theirsStart) {
  std::u16string_view h = View(how);
  if (EqualNoCase(h, u"StartToStart")) { mineStart = true; theirsStart = true; return true; }
  if (EqualNoCase(h, u"StartToEnd")) { mineStart = true; theirsStart = false; return true; }
  if (EqualNoCase(h, u"EndToStart")) { mineStart = false; theirsStart = true; return true; }
  if (EqualNoCase(h, u"EndToEnd")) { mineStart = false; theirsStart = false; return true; }
  return false;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == 0xA0; }
// Below 0x80 only letters, digits and the underscore count; from 0x80 up everything but the
// no-break space does. So "_" joins words and "-" parts them. Only findText uses this; the word
// steps below part words at blanks alone.
bool IsWordChar(char16_t c) { return !IsBlank(c) && !(c < 0x80 && (c < u'0' || (c > u'9' && c < u'A') || (c > u'Z' && c < u'a') || c > u'z') && c != u'_'); }

// The character the next (previous) character step would pass.
bool CharRight(Boundary b, char16_t& c) {
  // b is a copy, so this looks ahead without moving the caller's boundary. Items that are not text
  // are passed over until a character or the end of the markup is met.
  for (;;) {
    MarkupItem item = PeekRight(b);
    if (item.context == CONTEXT_TYPE_None) return false;
    if (item.context == CONTEXT_TYPE_Text) {
      c = item.textStart.node->data()[item.textStart.offset];
      return true;
    }
    b = item.past;
  }
}

bool CharLeft(Boundary b, char16_t& c) {
  for (;;) {
    MarkupItem item = PeekLeft(b);
    if (item.context == CONTEXT_TYPE_None) return false;
    if (item.context == CONTEXT_TYPE_Text) {
      // Looking left, textStart lies behind the character to be passed, hence the offset less one.
      c = item.textStart.node->data()[item.textStart.offset - 1];
      return true;
    }
    b = item.past;
  }
}

// A word step: the rest of the word and the blanks after it (forward), or the
// blanks before and the word before them (backward).
bool WordRight(Boundary& b) {
  // The step stands before "|| moved" so that it runs on every turn; the other way round it would
  // be skipped after the first success and the loop would not end. In "one  two" a step from
  // offset 0 passes three letters and two blanks and stops at 5.
  bool moved = false;
  char16_t c = 0;
  while (CharRight(b, c) && !IsBlank(c)) moved = StepCharRight(b) || moved;
  while (CharRight(b, c) && IsBlank(c)) moved = StepCharRight(b) || moved;
  return moved;
}

// The mirror of WordRight, blanks first: from offset 5 in "one  two" it goes back over the blanks
// to 3 and over the word to 0.
bool WordLeft(Boundary& b) {
  bool moved = false;
  char16_t c = 0;
  while (CharLeft(b, c) && IsBlank(c)) moved = StepCharLeft(b) || moved;
  while (CharLeft(b, c) && !IsBlank(c)) moved = StepCharLeft(b) || moved;
  return moved;
}

}  // namespace

CComPtr<TxtRange> TxtRange::Create(const Boundary& start, const Boundary& end) {
  CComPtr<TxtRange> r(new TxtRange());
  r->set(start, end);
  return r;
}

CComPtr<TxtRange> CreateBodyTextRange(Element* body) {
  if (!body) return nullptr;
  return TxtRange::Create({body, 0}, {body, body->childCount()});
}

// The reference QueryInterface added is given back at once, so the result is borrowed and good
// only while the caller's own pointer keeps the object alive.
TxtRange* TxtRange::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  void* pv = nullptr;
  if (FAILED(unknown->QueryInterface(IID_EngineTxtRange, &pv)) || !pv) return nullptr;
  auto* r = static_cast<TxtRange*>(pv);
  r->Release();
  return r;
}

// The private id must answer this as a plain TxtRange pointer, because FromUnknown casts the void
// pointer straight back to that type.
HRESULT TxtRange::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLTxtRange)
    *ppv = static_cast<IHTMLTxtRange*>(this);
  else if (riid == IID_EngineTxtRange)
    *ppv = this;
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

void TxtRange::set(const Boundary& start, const Boundary& end) {
  // Ends given in the wrong order are swapped. Ends that compare as equal, such as those outside a
  // document, stay as given.
  if (Compare(start, end) > 0) {
    m_start.set(end);
    m_end.set(start);
  } else {
    m_start.set(start);
    m_end.set(end);
  }
}

// Rendering works on a copy, so the page is not touched; htmlText serialises the same kind of
// copy.
std::u16string TxtRange::text() const {
  CComPtr<Node> copy = CloneContents(start(), end());
  return copy ? RenderedText(copy) : std::u16string();
}

std::u16string TxtRange::htmlText() const {
  CComPtr<Node> copy = CloneContents(start(), end());
  return copy ? InnerHtml(copy) : std::u16string();
}

HRESULT TxtRange::get_htmlText(BSTR* p) {
  if (!p) return E_POINTER;
  std::u16string html = htmlText();
  *p = SysAllocStringLen(html.data(), static_cast<UINT>(html.size()));
  return S_OK;
}

HRESULT TxtRange::get_text(BSTR* p) {
  if (!p) return E_POINTER;
  std::u16string t = text();
  *p = SysAllocStringLen(t.data(), static_cast<UINT>(t.size()));
  return S_OK;
}

// Deletion comes first and answers the place for the insertion; with no nodes this is a plain
// delete. The ends are set explicitly afterwards because markup pointers at the insertion point
// can stay before the new nodes.
HRESULT TxtRange::replaceWith(const std::vector<CComPtr<Node>>& nodes) {
  if (!m_start.positioned() || !m_end.positioned()) return E_UNEXPECTED;
  Boundary at = DeleteContents(start(), end());
  Boundary after = at;
  if (!nodes.empty()) {
    HRESULT hr = InsertNodesAt(at, nodes, &after);
    if (FAILED(hr)) return hr;
  }
  set(after, after);
  return S_OK;
}

HRESULT TxtRange::put_text(BSTR v) {
  Document* doc = document();
  if (!doc) return E_UNEXPECTED;
  std::vector<CComPtr<Node>> nodes;
  // Empty text makes no node, so assigning it only deletes the content.
  if (!View(v).empty()) nodes.emplace_back(doc->createTextNode(std::u16string(View(v))));
  return replaceWith(nodes);
}

HRESULT TxtRange::pasteHTML(BSTR html) {
  Document* doc = document();
  if (!doc || !m_start.positioned()) return E_UNEXPECTED;
  // Parsed as the content of the element the range starts in, as it will stand.
  Element* scope = ScopeOf(start());
  if (!scope) return E_UNEXPECTED;
  // Parsing is done before replaceWith deletes anything, while the scope element still stands
  // around the start.
  std::vector<CComPtr<Node>> nodes = doc->parseFragment(View(html), scope);
  return replaceWith(nodes);
}

HRESULT TxtRange::parentElement(IHTMLElement** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  Element* a = ScopeOf(start());
  Element* b = ScopeOf(end());
  // When only one end has an element around it, that element is the answer.
  if (!a || !b) return HandOutElement(a ? a : b, p);
  // The common ancestor may be a node other than an element, so the loop climbs to the nearest
  // element, or to null.
  Node* common = CommonAncestor(a, b);
  while (common && common->kind() != NodeKind::Element) common = common->parent();
  return HandOutElement(common ? common->asElement() : nullptr, p);
}

HRESULT TxtRange::duplicate(IHTMLTxtRange** p) {
  if (!p) return E_POINTER;
  *p = Create(start(), end()).Detach();
  return S_OK;
}

HRESULT TxtRange::inRange(IHTMLTxtRange* other, VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = VARIANT_FALSE;
  TxtRange* o = FromUnknown(other);
  if (!o) return E_INVALIDARG;
  // A range in another document is a valid question with the answer false, not an error.
  if (o->document() != document()) return S_OK;
  // Shared ends count as inside: for a range over positions 3 to 8, one over 3 to 5 is in range
  // and one over 3 to 9 is not.
  if (Compare(start(), o->start()) <= 0 && Compare(o->end(), end()) <= 0) *p = VARIANT_TRUE;
  return S_OK;
}

HRESULT TxtRange::isEqual(IHTMLTxtRange* other, VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = VARIANT_FALSE;
  TxtRange* o = FromUnknown(other);
  if (!o) return E_INVALIDARG;
  if (o->document() != document()) return S_OK;
  if (Compare(start(), o->start()) == 0 && Compare(end(), o->end()) == 0) *p = VARIANT_TRUE;
  return S_OK;
}

HRESULT TxtRange::collapse(VARIANT_BOOL toStart) {
  Boundary b = toStart == VARIANT_TRUE ? start() : end();
  set(b, b);
  return S_OK;
}

// Works on the caller's local boundary, so the range itself changes only when the caller writes b
// back after success. The unit is compared without regard to case.
HRESULT TxtRange::MoveBy(Boundary& b, BSTR unit, LONG count, LONG* moved) {
  LONG done = 0;
  std::u16string_view u = View(unit);
  bool character = EqualNoCase(u, u"character");
  if (!character && !EqualNoCase(u, u"word")) {
    if (moved) *moved = 0;
    return E_INVALIDARG;
  }
  if (!b.node) {
    if (moved) *moved = 0;
    return E_UNEXPECTED;
  }
  // The count is widened before it is negated, since the smallest LONG has no positive counterpart
  // in that type.
  for (LONG i = 0; i < (count < 0 ? -static_cast<long long>(count) : count); ++i) {
    bool ok = count > 0 ? (character ? StepCharRight(b) : WordRight(b)) : (character ? StepCharLeft(b) : WordLeft(b));
    // Running out of text is not an error: a count of -5 with three characters before b answers
    // S_OK and -3.
    if (!ok) break;
    done += count > 0 ? 1 : -1;
  }
  if (moved) *moved = done;
  return S_OK;
}

// Movement starts from the start of the range, and the range ends up collapsed even when nothing
// was moved.
HRESULT TxtRange::move(BSTR unit, LONG count, LONG* actual) {
  Boundary b = start();
  HRESULT hr = MoveBy(b, unit, count, actual);
  if (FAILED(hr)) return hr;
  set(b, b);
  return S_OK;
}

HRESULT TxtRange::moveStart(BSTR unit, LONG count, LONG* actual) {
  Boundary b = start();
  HRESULT hr = MoveBy(b, unit, count, actual);
  if (FAILED(hr)) return hr;
  // A start that passes the end takes the end with it: positions 2 to 5 with the start moved to 8
  // become 8 to 8. moveEnd does the same the other way.
  if (Compare(b, end()) > 0)
    set(b, b);
  else
    m_start.set(b);
  return S_OK;
}

HRESULT TxtRange::moveEnd(BSTR unit, LONG count, LONG* actual) {
  Boundary b = end();
  HRESULT hr = MoveBy(b, unit, count, actual);
  if (FAILED(hr)) return hr;
  if (Compare(b, start()) < 0)
    set(b, b);
  else
    m_end.set(b);
  return S_OK;
}

HRESULT TxtRange::select() {
  Document* doc = document();
  if (!doc) return E_UNEXPECTED;
  // The selection gets its own copy, so later moves of this range do not change it. The type is
  // Text even when the range is collapsed.
  doc->markupState().setSelection(SELECTION_TYPE_Text, Create(start(), end()), nullptr);
  return S_OK;
}

HRESULT TxtRange::moveToElementText(IHTMLElement* element) {
  Node* n = Node::FromUnknown(element);
  Element* e = n ? n->asElement() : nullptr;
  // The element must stand in a document's tree, which also guarantees the parent used below.
  if (!e || TreeRoot(e)->kind() != NodeKind::Document) return E_INVALIDARG;
  // An element without scope is covered from outside, by the gaps around it in its parent: for
  // child index 2 the range runs from 2 to 3. Others are covered from inside, without their own
  // tags.
  if (e->isNoScope())
    set({e->parent(), e->indexInParent()}, {e->parent(), e->indexInParent() + 1});
  else
    set({e, 0}, {e, e->childCount()});
  return S_OK;
}

HRESULT TxtRange::setEndPoint(BSTR how, IHTMLTxtRange* other) {
  bool mineStart = false, theirsStart = false;
  if (!ParseHow(how, mineStart, theirsStart)) return E_INVALIDARG;
  TxtRange* o = FromUnknown(other);
  if (!o || o->document() != document()) return E_INVALIDARG;
  // The first word of how names the end of this range that moves, the second the end of the other
  // range it goes to. If the ends would cross, both land there: 2 to 5 with "StartToStart" against
  // 7 to 9 becomes 7 to 7.
  Boundary b = theirsStart ? o->start() : o->end();
  if (mineStart) {
    if (Compare(b, end()) > 0) set(b, b);
    else m_start.set(b);
  } else {
    if (Compare(b, start()) < 0) set(b, b);
    else m_end.set(b);
  }
  return S_OK;
}

// The sign is seen from this range: -1 when its end lies before the other's, 1 when after it.
HRESULT TxtRange::compareEndPoints(BSTR how, IHTMLTxtRange* other, LONG* result) {
  if (!result) return E_POINTER;
  *result = 0;
  bool mineStart = false, theirsStart = false;
  if (!ParseHow(how, mineStart, theirsStart)) return E_INVALIDARG;
  TxtRange* o = FromUnknown(other);
  if (!o || o->document() != document()) return E_INVALIDARG;
  *result = Compare(mineStart ? start() : end(), theirsStart ? o->start() : o->end());
  return S_OK;
}

// A positive count searches that many characters forward from the start, even beyond the range's
// end; a negative one searches backward from the end. The characters are gathered first and
// matched afterwards, and the range moves only on a match.
HRESULT TxtRange::findText(BSTR text, LONG count, LONG flags, VARIANT_BOOL* found) {
  if (!found) return E_POINTER;
  *found = VARIANT_FALSE;
  std::u16string_view needle = View(text);
  if (needle.empty() || !m_start.positioned()) return S_OK;
  bool matchCase = (flags & FINDTEXT_MATCHCASE) != 0;
  bool wholeWord = (flags & FINDTEXT_WHOLEWORD) != 0;
  bool forward = count >= 0;
  // The characters to search, each with the places before and after it; count 0
  // searches the range itself.
  std::u16string hay;
  // Both run parallel to hay, one entry per character. Tags add no entry, so a match may run
  // across elements and still be turned back into boundaries.
  std::vector<Boundary> before, after;
  // For count 0 the limit is the largest size_t, which leaves stop to end the gathering; otherwise
  // stop is -1 and switched off.
  size_t limit = count == 0 ? static_cast<size_t>(-1) : static_cast<size_t>(count < 0 ? -static_cast<long long>(count) : count);
  Boundary b = forward ? start() : end();
  long stop = count == 0 ? MarkupPositionOf(end()) : -1;
  while (hay.size() < limit) {
    if (!(forward ? StepCharRight(b) : StepCharLeft(b))) break;
    if (stop >= 0 && MarkupPositionOf(b) > stop) break;
    // After a step forward b stands just behind the character in its text node, after a step
    // backward just before it.
    Boundary charAt = forward ? Boundary{b.node, b.offset - 1} : b;
    hay.push_back(charAt.node->data()[charAt.offset]);
    before.push_back(forward ? charAt : b);
    after.push_back(forward ? b : Boundary{b.node, b.offset + 1});
  }
  // A backward walk gathers the characters last to first, so all three lists are turned into
  // document order before matching.
  if (!forward) {
    std::reverse(hay.begin(), hay.end());
    std::reverse(before.begin(), before.end());
    std::reverse(after.begin(), after.end());
  }
  auto same = [&](char16_t a, char16_t c) { return matchCase ? a == c : CharFoldCase(a) == CharFoldCase(c); };
  auto matchesAt = [&](size_t i) {
    for (size_t k = 0; k < needle.size(); ++k)
      if (!same(hay[i + k], needle[k])) return false;
    if (wholeWord) {
      // Only gathered characters are looked at, so both ends of hay count as word edges.
      if (i > 0 && IsWordChar(hay[i - 1])) return false;
      if (i + needle.size() < hay.size() && IsWordChar(hay[i + needle.size()])) return false;
    }
    return true;
  };
  // Needed before the unsigned subtraction below, which would wrap. It also keeps matchesAt within
  // hay.
  if (hay.size() < needle.size()) return S_OK;
  size_t last = hay.size() - needle.size();
  for (size_t n = 0; n <= last; ++n) {
    // The match nearest to where the search began wins: for "ab" in "abcab", last is 3, so forward
    // finds index 0 and backward index 3.
    size_t i = forward ? n : last - n;
    if (!matchesAt(i)) continue;
    set(before[i], after[i + needle.size() - 1]);
    *found = VARIANT_TRUE;
    return S_OK;
  }
  return S_OK;
}

}  // namespace engine
