// The selection controller's mouse: what a press, a move and a release on the page mean, the
// hit tests they decide by, the selection following the mouse or extended by Shift+click,
// the drag of the selection or the selected element, and the hover cursor.
#include "foundation/IBarsAndPanels.h"
#include "foundation/IViewSync.h"
#include "design/DesignView.h"
#include "design/EditBehave.h"
#include "design/ProcessSelectDrag.h"
#include "document/MarkupPtr.h"
#include "element/ElementViewServices.h"
#include "platform/com/ComBSTR.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

#include <cwctype>
#include <string_view>
#include <utility>

namespace {

POINT MessagePoint(const MSG* msg) { return msg->pt; }

// The kind of a character for the words a double click selects: 0 for blanks and punctuation,
// which belong to no word; Japanese text, written without blanks, parts its words where the
// script changes between hiragana, katakana and kanji.
int WordKind(char16_t c) {
  if (c < 0x80) return std::iswalnum(static_cast<wint_t>(c)) || c == u'_' ? 1 : 0;
  // The iteration and closing marks and the kanji zero (々 〆 〇) belong to kanji words.
  if (c >= 0x3005 && c <= 0x3007) return 4;
  if (c == 0xA0 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
      (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65))
    return 0;
  if (c >= 0x3040 && c <= 0x309F) return 2;
  if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F)) return 3;
  if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xD800 && c <= 0xDFFF)) return 4;
  return 1;
}

// The word of a text at a place in it: the characters of one kind around the character after
// the place, or before it at a word's end. Empty when the place touches no word.
std::pair<LONG, LONG> WordAround(std::u16string_view text, LONG at) {
  const auto size = static_cast<LONG>(text.size());
  // At the text's end, its last character; on a blank or a mark, the word that ends there.
  if (at >= size) at = size - 1;
  else if (WordKind(text[at]) == 0) --at;
  if (at < 0) return {0, 0};
  const int kind = WordKind(text[at]);
  if (kind == 0) return {0, 0};
  LONG from = at, to = at + 1;
  while (from > 0 && WordKind(text[from - 1]) == kind) --from;
  while (to < size && WordKind(text[to]) == kind) ++to;
  return {from, to};
}

// The cursor over an element's edge, where a press selects the element.
HCURSOR EdgeCursor() {
  return ::LoadCursorW(nullptr, IDC_CROSS);
}

}  // namespace

int CProcessSelectDrag::HandleMessage(const MSG* msg) {
  if (!msg) return 0;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
      return OnButtonDown(MessagePoint(msg), msg->wParam);
    case WM_LBUTTONUP:
      return OnButtonUp(MessagePoint(msg));
    case WM_MOUSEMOVE:
      // The grid overlay that would hear of the edge element is not part of this view.
      return OnMouseMove(MessagePoint(msg), msg->wParam, nullptr);
    default:
      return OnKeyDown(msg);
  }
}

// ---- Hit tests ------------------------------------------------------------------------------------

void CProcessSelectDrag::ElementUnder(POINT client, CElementPtr& element) const {
  element = static_cast<IHTMLElement*>(nullptr);
  CComPtr<IHTMLDocument2> document = Document();
  CComPtr<IHTMLElement> hit;
  if (document) document->elementFromPoint(client.x, client.y, &hit);
  if (!hit) return;
  CElementPtr found(hit.p);
  if (found.GetTagName().CompareNoCase(u"HTML") == 0) {
    // The page's background outside BODY's box is BODY's: the root is never chosen.
    CComPtr<IHTMLElement> body;
    document->get_body(&body);
    if (body) found = CElementPtr(body.p);
  }
  if (found.GetTagName().CompareNoCase(u"BODY") == 0) {
    element = found;
    return;
  }
  CElementPtr deepest;
  found.ElementFromPoint(client, deepest);
  element = deepest.IsEmpty() ? found : deepest;
}

int CProcessSelectDrag::IsOnElementEdge(POINT client, CElementPtr* element) const {
  CElementPtr under;
  ElementUnder(client, under);
  if (under.IsEmpty() || !under.IsPointOnEdge(client)) return 0;
  if (element) *element = under;
  return 1;
}

int CProcessSelectDrag::IsOnText(POINT client) const {
  CElementPtr under;
  ElementUnder(client, under);
  if (under.IsEmpty() || !under.HasTextChild()) return 0;
  RECT box{};
  under.GetBoundingClientRect(box);
  return CRect(box).PtInRect(client) ? 1 : 0;
}

int CProcessSelectDrag::IsInSelectedText(POINT client, IHTMLDOMRange* selection) const {
  DRange range(static_cast<IUnknown*>(selection));
  if (range.IsEmpty() || !range.HasText()) return 0;
  CMarkupPtr at;
  if (at.Create(Document()) != 0 || at.IsEmpty()) return 0;
  at.MoveToPoint(client.x, client.y);
  DRange point;
  point.CreateForPointer(at);
  if (point.IsEmpty()) return 0;
  point.FromMarkupPointers(at, at);
  return point.StartLiesWithin(range) ? 1 : 0;
}

// ---- Press, move, release -----------------------------------------------------------------------

void CProcessSelectDrag::SetPressBox(POINT client) {
  pressBox = CRect(client.x - 2, client.y - 2, client.x + 2, client.y + 2);
}

int CProcessSelectDrag::OnButtonDown(POINT screen, WPARAM keys) {
  const POINT client = ToClient(screen);
  // Each press gives the view a fresh input context in the mode last typed with.
  ime.AttachToView(view ? view->GetSafeHwnd() : nullptr);
  ime.Renew();
  PlaceImeWindow();
  // What was selected before this press: a press on it arms a drag instead of a new caret.
  CComPtr<IHTMLDOMRange> before;
  sel.Clone(&before);
  HWND window = view ? view->GetSafeHwnd() : nullptr;

  if (IsOnScrollBar(screen)) {
    // The arrows and the track are the page's own bar's: it steps the page, and again while
    // the button is held. The thumb is the controller's, which moves the page in proportion to
    // the mouse's travel; the page's bar never sees that press, or the two would pull the page
    // to different places.
    if (!IsOnScrollBarThumb(screen)) return 0;
    BeginScrollBarDrag(screen);
    return 1;
  }
  if (IsOnBillboard(client)) {
    billboardDrag = 1;
    editBehave->BeginBillboardDrag(client);
    ::SetCapture(window);
    StartAutoScroll();
    return 0;
  }
  if (!(keys & (MK_SHIFT | MK_CONTROL)) && IsMainView()) {
    CElementPtr positioned;
    PositionedElementAt(client, positioned);
    if (!positioned.IsEmpty()) {
      BeginPositionDrag(positioned);
      // The engine takes the press: its drag moves the element.
      return 0;
    }
  }
  if (keys & MK_SHIFT) {
    if (IsOnText(client)) {
      selecting = 1;
      dragPending = 0;
      ExtendSelectionByClick(client);
      ::SetCapture(window);
      StartAutoScroll();
      ClearSelectedElement();
      return 1;
    }
    if (IsOnElementEdge(client)) {
      if (IsMainView()) {
        sel.CollapseToStart();
        // Choosing a whole element ends table editing: no table keeps its cell behaviour.
        if (IBarsAndPanels* bars = view->Roles().bars) bars->HideTableBar();
        SelectElementAtPoint(client);
      }
      return 1;
    }
  }
  CElementPtr edge;
  if (IsOnElementEdge(client, &edge) && IsMainView()) {
    if (!selectedElement.IsEmpty() && selectedElement.m_element.IsEqualObject(edge.m_element)) {
      dragPending = 1;
      SetPressBox(client);
    } else {
      SelectElementAtPoint(client);
    }
    return 1;
  }
  if (IsOnText(client)) {
    if (IsInSelectedText(client, before)) {
      selecting = 0;
      dragPending = 1;
      SetPressBox(client);
      return 1;
    }
    selecting = 1;
    dragPending = 0;
    CMarkupPtr at;
    if (at.Create(Document()) == 0 && !at.IsEmpty()) {
      at.MoveToPoint(client.x, client.y);
      SetSelectionPointers(at, at);
    }
    ::SetCapture(window);
    StartAutoScroll();
    ClearSelectedElement();
    return 1;
  }
  CElementPtr under;
  ElementUnder(client, under);
  if (!under.IsEmpty() && IsMainView()) {
    if (!selectedElement.IsEmpty() && selectedElement.m_element.IsEqualObject(under.m_element)) {
      dragPending = 1;
      SetPressBox(client);
    } else {
      SelectElementAtPoint(client);
    }
    return 1;
  }
  ClearSelectedElement();
  return 1;
}

int CProcessSelectDrag::OnMouseMove(POINT screen, WPARAM keys, CElementPtr* edgeElement) {
  ContinueScrollBarDrag(screen);
  const POINT client = ToClient(screen);
  if (IsMainView()) {
    if (IMainFrameStatusBar* bar = g_mainFrameStatusBar.Get())
      bar->SetStatusText(2, FormatString(u"(% 5d,% 5d)", static_cast<int>(client.x), static_cast<int>(client.y)));
  }
  if (positionDrag) {
    // The button came up where the view did not hear of it: the engine's drag is over too.
    if (!(keys & MK_LBUTTON)) EndPositionDrag();
    return 0;
  }
  if ((keys & MK_LBUTTON) && billboardDrag) {
    editBehave->DragBillboard(client);
    editBehave->InvalidateOverlay();
    return 0;
  }
  if ((keys & MK_LBUTTON) && dragPending && !pressBox.PtInRect(client)) {
    // Disarmed before the modal drag loop runs: a move handled inside it must not start a
    // second drag.
    dragPending = 0;
    StartDrag();
    return 0;
  }
  if (IsMainView()) UpdateHoverCursor(client, edgeElement);
  if (!selecting) return 0;
  if (keys & MK_LBUTTON) {
    ExtendSelectionToPoint(client);
    return 1;
  }
  // The button came up somewhere the view did not hear of: the selection drag is over.
  selecting = 0;
  StopAutoScroll();
  ::ReleaseCapture();
  return 0;
}

int CProcessSelectDrag::OnButtonUp(POINT screen) {
  EndScrollBarDrag();
  ::ReleaseCapture();
  StopAutoScroll();
  if (billboardDrag) {
    billboardDrag = 0;
    editBehave->EndBillboardDrag();
    editBehave->InvalidateOverlay();
  }
  if (positionDrag) {
    // The engine still sees the release, which ends its drag.
    EndPositionDrag();
    return 0;
  }
  if (!dragPending) {
    if (!selecting) return 0;
    selecting = 0;
    return 1;
  }
  // Pressed on the selection and released without moving out of the press box: a caret there.
  dragPending = 0;
  CComPtr<IHTMLDOMRange> selection;
  sel.Clone(&selection);
  if (!IsInSelectedText(ToClient(screen), selection)) return 0;
  PlaceCaretAtMessagePoint(screen);
  return 1;
}

int CProcessSelectDrag::OnDoubleClick(POINT screen) {
  const POINT client = ToClient(screen);
  if (IsOnScrollBar(screen) || IsOnElementEdge(client) || !IsOnText(client)) return 0;
  CMarkupPtr at;
  if (at.Create(Document()) != 0 || at.IsEmpty()) return 0;
  at.MoveToPoint(client.x, client.y);
  DRange word;
  word.CreateForPointer(at);
  if (word.IsEmpty()) return 0;
  word.FromMarkupPointers(at, at);
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  word->get_startContainer(&container);
  word->get_startOffset(&offset);
  CComQIPtr<IHTMLDOMTextNode> text(container.p);
  if (!text) return 0;
  CComBSTR data;
  text->get_data(&data);
  const auto [from, to] = WordAround(std::u16string_view(data ? data : u"", SysStringLen(data)), offset);
  if (from == to) return 0;
  // The press before this one began a selection drag that its release ended.
  selecting = 0;
  dragPending = 0;
  word->setStart(container, from);
  word->setEnd(container, to);
  ClearSelectedElement();
  sel.SetRange(word, 1);
  sel.SetStartActive(0);
  return 1;
}

void CProcessSelectDrag::PlaceCaretAtMessagePoint(POINT screen) { sel.PlaceCaretAtPoint(screen, 0); }

// ---- Dragging a positioned element ----------------------------------------------------------------

void CProcessSelectDrag::PositionedElementAt(POINT client, CElementPtr& element) const {
  element = static_cast<IHTMLElement*>(nullptr);
  CComPtr<IHTMLDocument2> document = Document();
  VARIANT_BOOL on = VARIANT_FALSE;
  if (!document || FAILED(document->queryCommandState(CComBSTR(u"2D-Position"), &on)) || on != VARIANT_TRUE) return;
  CElementPtr under;
  ElementUnder(client, under);
  // The engine's drag moves the same element: the nearest absolutely positioned one.
  for (CComPtr<IHTMLElement> at = under.m_element; at;) {
    CString position;
    CElementPtr(at.p).GetCurrentStyleValue(u"position", position);
    if (position.CompareNoCase(u"absolute") == 0) {
      element = at.p;
      return;
    }
    CComPtr<IHTMLElement> parent;
    at->get_parentElement(&parent);
    at = parent;
  }
}

void CProcessSelectDrag::BeginPositionDrag(const CElementPtr& element) {
  dragPending = 0;
  selecting = 0;
  if (selectedElement.IsEmpty() || !selectedElement.m_element.IsEqualObject(element.m_element)) {
    // Selected first, so that the 2-D Edit window follows it and its drag reaches the window.
    SelectElement(element.m_element);
    TellViewSyncSelected(element);
  }
  positionDrag = 1;
  positionElement = element;
  positionElement.GetStyleText(positionStyle);
}

void CProcessSelectDrag::EndPositionDrag() {
  positionDrag = 0;
  const CElementPtr element = positionElement;
  positionElement = static_cast<IHTMLElement*>(nullptr);
  if (element.IsEmpty()) return;
  CString style;
  element.GetStyleText(style);
  // A press without a move changed nothing and records nothing.
  if (style == positionStyle) return;
  IViewSync* sync = Sync();
  if (!sync) return;
  // As the 2-D Edit window's own edits: the page alone would lose the move on saving.
  CEditCommit commit{true, CEditCommit::Follow::Element, element.m_element, u"StyleEdit"};
  const CPageMutations heard = view ? view->TakePageMutations() : CPageMutations{};
  commit.pageMutations = &heard;
  sync->CommitEdit(commit);
  // The source selection and the 2-D Edit window follow the element to its new place.
  TellViewSyncSelected(element);
}

// ---- The selection and the mouse ------------------------------------------------------------------

void CProcessSelectDrag::ExtendSelectionToPoint(POINT client) {
  if (!EnsureSelection()) return;
  CComPtr<IHTMLDocument2> document = Document();
  CMarkupPtr at, start, end;
  if (at.Create(document) != 0 || start.Create(document) != 0 || end.Create(document) != 0) return;
  at.MoveToPoint(client.x, client.y);
  sel.GetPointers(start, end);
  if (sel.IsStartActive()) {
    // The anchor is the end.
    if (at.IsRightOf(end)) {
      sel.SetStartActive(0);
      SetSelectionPointersEx(end, at, 1);
    } else {
      SetSelectionPointersEx(at, end, 1);
    }
  } else if (at.IsLeftOf(start)) {
    sel.SetStartActive(1);
    SetSelectionPointersEx(at, start, 1);
  } else {
    SetSelectionPointersEx(start, at, 1);
  }
  sel.ScrollActiveEndIntoView();
}

void CProcessSelectDrag::ExtendSelectionByClick(POINT client) {
  if (!EnsureSelection()) return;
  DRange extended;
  extended.CreateForRange(sel.range);
  sel.CopyTo(extended);
  CMarkupPtr at;
  if (extended.IsEmpty() || at.Create(Document()) != 0 || at.IsEmpty()) return;
  at.MoveToPoint(client.x, client.y);
  DRange point;
  point.CreateForPointer(at);
  if (point.IsEmpty()) return;
  point.FromMarkupPointers(at, at);
  DPoint clicked;
  point.GetStart(clicked);
  int startActive = sel.IsStartActive();
  if (startActive) {
    // The anchor is the end: a point before it moves the start, any other point becomes the
    // new end with the old end as the anchor.
    if (point.Compare(DRange::kEndToStart, extended) < 0) {
      extended.SetStart(clicked);
    } else {
      extended.Collapse(false);
      extended.SetEnd(clicked);
      startActive = 0;
    }
  } else if (point.Compare(DRange::kStartToStart, extended) < 0) {
    extended.Collapse(true);
    extended.SetStart(clicked);
    startActive = 1;
  } else {
    extended.SetEnd(clicked);
  }
  sel.SetStartActive(startActive);
  SetSelectionRange(extended, 1);
}

void CProcessSelectDrag::StartDrag() {
  if (!IsMainView() || !view) return;
  CComPtr<IHTMLElement> element;
  if (GetSelectedElement(&element))
    view->DragElement(element);
  else
    view->DragSelection();
}

void CProcessSelectDrag::UpdateHoverCursor(POINT client, CElementPtr* edgeElement) {
  POINT screen = client;
  if (HWND window = PageWindow()) ::ClientToScreen(window, &screen);
  if (IsOnScrollBar(screen)) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return;
  }
  if (IsOnBillboard(client)) {
    editBehave->ShowBillboardPanel(client);
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    return;
  }
  CElementPtr edge;
  if (IsOnElementEdge(client, &edge)) {
    ::SetCursor(EdgeCursor());
    if (edgeElement) *edgeElement = edge;
    return;
  }
  CElementPtr under;
  ElementUnder(client, under);
  CString text;
  if (!under.IsEmpty()) under.GetInnerText(text);
  ::SetCursor(::LoadCursorW(nullptr, text.IsEmpty() ? IDC_ARROW : IDC_IBEAM));
}
