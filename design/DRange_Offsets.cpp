// DRange: placing ends by character counts, caret steps, typing text into the page.
#include "design/DRange.h"

#include <algorithm>
#include <climits>

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "text/HtmlStr.h"

namespace {

// The end that a setter places: the start when which is 0 or 1, the end when 0 or 2.
bool Places(int which, bool start) { return which == 0 || which == (start ? 1 : 2); }

// An offset moved by a count, held within int: a count from a caller can be anything.
int Shifted(LONG offset, int count) {
  const long long sum = static_cast<long long>(offset) + count;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

// Places one boundary by walking whole nodes from the node in document order and then
// descending to the text node that holds the rest of the count. false when no text node
// holds it (the boundary is then left alone).
void DRange::SetByOffsets(IHTMLDOMNode* node, int start, int end, int which, Counting counting) {
  if (!node) return;
  if (!m_range) CreateForNode(node);
  if (!m_range) return;
  const CDOMNode from(static_cast<IUnknown*>(node));
  auto locate = [&](int count, CComPtr<IHTMLDOMNode>& text, int& offset) {
    CComPtr<IHTMLDOMNode> holder;
    int rest = 0;
    if (counting == Counting::Raw) {
      if (count >= 0)
        from.AdvanceByRawChars(count, &rest, &holder);
      else
        from.RetreatByRawChars(count, &rest, &holder);
      if (holder) CDOMNode(static_cast<IUnknown*>(holder.p)).FindRawTextOffset(rest, &text, &offset);
    } else {
      // Control-free counting runs forward only: a negative count cannot be placed.
      if (count < 0) return;
      from.AdvanceByControlFreeChars(count, &rest, &holder);
      if (holder) CDOMNode(static_cast<IUnknown*>(holder.p)).FindControlFreeTextOffset(rest, &text, &offset);
    }
  };
  if (Places(which, true)) {
    CComPtr<IHTMLDOMNode> text;
    int offset = 0;
    locate(start, text, offset);
    if (!text) return;
    m_range->setStart(text, offset);
  }
  if (Places(which, false)) {
    CComPtr<IHTMLDOMNode> text;
    int offset = 0;
    locate(end, text, offset);
    if (text) m_range->setEnd(text, offset);
  }
}

void DRange::SetByCharOffsets(IHTMLDOMNode* node, int start, int end, int which) {
  SetByOffsets(node, start, end, which, Counting::Raw);
}

void DRange::SetByCharOffsetsAfter(IHTMLDOMNode* node, int start, int end, int which) {
  if (!node) return;
  CComPtr<IHTMLDOMNode> next;
  CDOMNode(static_cast<IUnknown*>(node)).GetNextInDocument(&next);
  if (next) SetByOffsets(next, start, end, which, Counting::Raw);
}

void DRange::SetByControlFreeOffsets(IHTMLDOMNode* node, int start, int end, int which) {
  SetByOffsets(node, start, end, which, Counting::ControlFree);
}

void DRange::SetByControlFreeOffsetsAfter(IHTMLDOMNode* node, int start, int end, int which) {
  if (!node) return;
  CComPtr<IHTMLDOMNode> next;
  CDOMNode(static_cast<IUnknown*>(node)).GetNextInDocument(&next);
  if (next) SetByOffsets(next, start, end, which, Counting::ControlFree);
}

void DRange::CollapseAtVisibleChar(IHTMLDOMNode* node, int n) {
  if (!node) return;
  if (!m_range) CreateForNode(node);
  if (!m_range || n < 0) return;
  // The children before the place are counted first: counting the whole node would build
  // the rendered text of all of it (all of BODY's megabytes) only to learn that the place
  // lies inside. Only a place past the node's children walks on through the document.
  CComPtr<IHTMLDOMNode> text;
  int offset = 0;
  CDOMNode(static_cast<IUnknown*>(node)).FindTextOffset(n, &text, &offset);
  if (!text) {
    CComPtr<IHTMLDOMNode> holder;
    int rest = 0;
    CDOMNode(static_cast<IUnknown*>(node)).AdvanceByChars(n, &rest, &holder);
    if (!holder) return;
    CDOMNode(static_cast<IUnknown*>(holder.p)).FindTextOffset(rest, &text, &offset);
    if (!text) return;
  }
  m_range->setStart(text, offset);
  Collapse(true);
}

void DRange::CollapseAtVisibleCharAfter(IHTMLDOMNode* node, int n) {
  if (!node) return;
  CComPtr<IHTMLDOMNode> next;
  CDOMNode(static_cast<IUnknown*>(node)).GetNextInDocument(&next);
  if (next) CollapseAtVisibleChar(next, n);
}

// ---- Caret steps ----------------------------------------------------------------------------

void DRange::MoveCaretByChars(int n) {
  if (!m_range) return;
  if (n < 0)
    MoveCaretIntoPrecedingText();
  else
    MoveCaretIntoFollowingText();
  DPoint start;
  GetStart(start);
  if (start.container.IsEmpty()) return;
  SetByCharOffsets(start.container, Shifted(start.offset, n), 0, 1);
  Collapse(true);
}

void DRange::ExtendByChars(int n) {
  if (!m_range) return;
  DPoint start;
  if (n <= 0) {
    MoveCaretIntoPrecedingText();
    GetStart(start);
    if (start.container.IsEmpty()) return;
    SetByCharOffsets(start.container, Shifted(start.offset, n), start.offset, 1);
  } else {
    MoveCaretIntoFollowingText();
    GetStart(start);
    if (start.container.IsEmpty()) return;
    SetByCharOffsets(start.container, start.offset, Shifted(start.offset, n), 2);
  }
}

void DRange::ExtendForward() {
  if (!HasStartContainer()) return;
  auto extendOver = [this](IHTMLDOMNode* node) {
    if (!node) return;
    if (CDOMNode(static_cast<IUnknown*>(node)).IsText())
      ExtendByChars(1);
    else
      m_range->setEndAfter(node);
  };
  if (!StartIsInText()) {
    CComPtr<IHTMLDOMNode> next;
    GetTextOrBrAfterStart(&next);
    extendOver(next);
  } else if (StartIsAtContainerEnd()) {
    CComPtr<IHTMLDOMNode> container, next;
    GetStartContainer(&container);
    CDOMNode(static_cast<IUnknown*>(container.p)).GetNextTextOrBr(&next);
    extendOver(next);
  } else {
    ExtendByChars(1);
  }
}

void DRange::ExtendBackward() {
  if (!HasStartContainer()) return;
  auto extendOver = [this](IHTMLDOMNode* node) {
    if (!node) return;
    if (CDOMNode(static_cast<IUnknown*>(node)).IsText())
      ExtendByChars(-1);
    else
      m_range->setStartBefore(node);
  };
  if (!StartIsInText()) {
    CComPtr<IHTMLDOMNode> previous;
    GetTextOrBrPrecedingStart(&previous);
    extendOver(previous);
  } else if (StartIsAtContainerStart()) {
    CComPtr<IHTMLDOMNode> container, previous;
    GetStartContainer(&container);
    CDOMNode(static_cast<IUnknown*>(container.p)).GetPrevTextOrBr(&previous);
    extendOver(previous);
  } else {
    ExtendByChars(-1);
  }
}

void DRange::SkipBlanksForward(int maxChars) {
  if (!m_range) return;
  DPoint end;
  GetEnd(end);
  if (end.container.IsEmpty()) return;
  // Near the end of the page fewer characters than asked may follow; the look-ahead then
  // stops at the last one instead of failing, so that trailing blanks are still passed.
  int reach = maxChars;
  CDocHelper document;
  GetDocument(document);
  CElementPtr html;
  if (!document.IsEmpty()) document.GetHtmlElement(html);
  if (!html.IsEmpty()) {
    DRange tail = Clone();
    CDOMNode root(static_cast<IUnknown*>(html.m_element.p));
    tail.SetEnd(DPoint(root, root.GetChildCount()));
    tail.SetStart(end);
    reach = std::min(reach, tail.GetText().GetLength());
  }
  SetByCharOffsets(end.container, 0, Shifted(end.offset, reach), 2);
  const int firstNonBlank = CHtmlStr(GetText()).FindFirstNonBlank();
  SetByCharOffsets(end.container, 0, Shifted(end.offset, firstNonBlank), 2);
  Collapse(false);
}

// ---- Text insertion -------------------------------------------------------------------------------

void DRange::InsertText(LPCWSTR text, BOOL deleteFirst) {
  if (!m_range || !text) return;
  if (deleteFirst && HasText()) m_range->deleteContents();
  CComPtr<IHTMLDOMNode> container;
  GetStartContainer(&container);
  if (!container) return;
  const CDOMNode node(static_cast<IUnknown*>(container.p));
  if (!node.IsText()) {
    CComPtr<IHTMLDOMNode> before;
    GetNodePrecedingStart(&before);
    if (before && CDOMNode(static_cast<IUnknown*>(before.p)).IsText())
      CDOMNode(static_cast<IUnknown*>(before.p)).AppendData(text);
    else
      InsertTextNode(text);
    return;
  }
  CComPtr<IHTMLDOMTextNode> textNode;
  container->QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&textNode));
  if (!textNode) return;
  const LONG offset = GetStartOffset();
  textNode->insertData(offset, CComBSTR(text));
  m_range->setStart(container, offset + CString(text).GetLength());
  Collapse(true);
}

void DRange::WrapInSpan(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  if (!m_range) return;
  CDOMNode span;
  span.CreateElementForRange(m_range, u"span");
  if (span.IsEmpty()) return;
  CComPtr<IHTMLDOMNode> fragment;
  m_range->extractContents(&fragment);
  if (!fragment) return;
  CComPtr<IHTMLDOMNode> appended;
  span->appendChild(fragment, &appended);
  span.NormalizeElement();
  m_range->insertNode(span);
  *out = span.m_node;
  (*out)->AddRef();
}

void DRange::CollapseAfterEndContainer() const {
  if (!m_range) return;
  Collapse(false);
  CComPtr<IHTMLDOMNode> end;
  GetEndContainer(&end);
  if (end) m_range->setEndAfter(end);
  Collapse(false);
}

void DRange::CollapseIntoNodeAfterEnd() const {
  CComPtr<IHTMLDOMNode> after;
  GetNodeAfterEnd(&after);
  if (!after) return;
  SelectNodeContents(after);
  Collapse(true);
}
