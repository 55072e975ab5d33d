// Character counts over nodes in three measures (raw text length, characters that are not
// control characters, visible characters) and the conversions between such a count and a
// text node with an index into its data.
#include "document/DOMNode.h"

#include <unordered_map>

#include "element/EngineCom.h"
#include "text/HtmlStr.h"

using engine_com::ChildNodeAt;
using engine_com::ChildNodesOf;

namespace {

enum class Measure { Raw, NonControl, Visible };

// The raw lengths of the elements under the node a search descends from, each summed once.
// The descent asks for every child's length at each level it passes; summed afresh there, a
// subtree was walked once for every level above it, and a key in a page of deeply nested
// elements spent over a second placing the design selection. Lives for one search, while the
// page does not change.
class RawLengths {
 public:
  int Of(const CDOMNode& node) {
    if (node.IsText()) return node.GetTextLength();
    const auto known = m_sums.find(node.m_node.p);
    if (known != m_sums.end()) return known->second;
    CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(node.m_node);
    LONG length = 0;
    if (children) children->get_length(&length);
    int sum = 0;
    for (LONG i = 0; i < length; ++i)
      if (CComPtr<IHTMLDOMNode> child = ChildNodeAt(children, i)) sum += Of(CDOMNode(child.p));
    if (length > 0) m_sums.emplace(node.m_node.p, sum);
    return sum;
  }

 private:
  std::unordered_map<IHTMLDOMNode*, int> m_sums;
};

int MeasureOf(const CDOMNode& node, Measure measure, RawLengths* raw = nullptr) {
  switch (measure) {
    case Measure::Raw:
      return raw ? raw->Of(node) : node.GetTextLength();
    case Measure::NonControl:
      return node.CountNonControlChars();
    case Measure::Visible:
      return node.CountVisibleChars();
  }
  return 0;
}

int IndexOf(const CDOMNode& node, int count, Measure measure) {
  switch (measure) {
    case Measure::Raw:
      return count;
    case Measure::NonControl:
      return node.IndexOfNthNonControlChar(count);
    case Measure::Visible:
      return node.IndexOfNthVisibleChar(count);
  }
  return count;
}

// The text node holding the count inside the subtree; a count ending at a child's end
// stays in that child.
void FindIn(const CDOMNode& node, int count, Measure measure, RawLengths* raw, IHTMLDOMNode** found, int* offset) {
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(node.m_node);
  LONG length = 0;
  if (children) children->get_length(&length);
  if (length < 1) {
    if (node.IsText() && MeasureOf(node, measure, raw) >= count) {
      *found = node.m_node;
      (*found)->AddRef();
      if (offset) *offset = IndexOf(node, count, measure);
    }
    return;
  }
  int total = 0;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> child = ChildNodeAt(children, i);
    if (!child) continue;
    const CDOMNode childNode(child.p);
    const int size = MeasureOf(childNode, measure, raw);
    if (total + size >= count) {
      FindIn(childNode, count - total, measure, raw, found, offset);
      return;
    }
    total += size;
  }
}

void Find(const CDOMNode& node, int count, Measure measure, IHTMLDOMNode** found, int* offset) {
  if (!found) return;
  *found = nullptr;
  if (!node.m_node) return;
  RawLengths raw;
  FindIn(node, count, measure, measure == Measure::Raw ? &raw : nullptr, found, offset);
}

// Whole subtrees in document order, from the node on, until one holds the count.
void Advance(const CDOMNode& start, int count, Measure measure, int* offset, IHTMLDOMNode** found) {
  if (!found) return;
  *found = nullptr;
  CDOMNode node = start;
  while (node.m_node) {
    const int size = MeasureOf(node, measure);
    if (count <= size) {
      *found = node.m_node;
      (*found)->AddRef();
      if (offset) *offset = count;
      return;
    }
    count -= size;
    CComPtr<IHTMLDOMNode> next;
    node.GetNextInDocument(&next);
    node = CDOMNode(next.p);
  }
}

}  // namespace

int CDOMNode::CountNonControlChars() const {
  if (!m_node) return 0;
  return CHtmlStr(GetInnerText().GetString()).CountNonControlChars();
}

int CDOMNode::CountVisibleChars() const {
  if (!m_node) return 0;
  return CHtmlStr(GetInnerText().GetString()).CountNonBlankChars();
}

int CDOMNode::IndexOfNthNonControlChar(int count) const {
  return CHtmlStr(GetInnerText().GetString()).IndexOfNthNonControlChar(count);
}

int CDOMNode::IndexOfNthVisibleChar(int count) const {
  return CHtmlStr(GetInnerText().GetString()).IndexOfNthVisibleChar(count);
}

void CDOMNode::FindTextOffset(int count, IHTMLDOMNode** node, int* offset) const {
  Find(*this, count, Measure::Visible, node, offset);
}

void CDOMNode::FindTextOffsetNoControl(int count, IHTMLDOMNode** node, int* offset) const {
  Find(*this, count, Measure::NonControl, node, offset);
}

void CDOMNode::FindTextOffsetRaw(int count, IHTMLDOMNode** node, int* offset) const {
  Find(*this, count, Measure::Raw, node, offset);
}

void CDOMNode::AdvanceByChars(int count, int* offset, IHTMLDOMNode** node) const {
  Advance(*this, count, Measure::Visible, offset, node);
}

void CDOMNode::AdvanceByCharsNoControl(int count, int* offset, IHTMLDOMNode** node) const {
  Advance(*this, count, Measure::NonControl, offset, node);
}

void CDOMNode::AdvanceByTextLength(int count, int* offset, IHTMLDOMNode** node) const {
  Advance(*this, count, Measure::Raw, offset, node);
}

void CDOMNode::MoveBackByTextLength(int count, int* offset, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!m_node || count > 0) return;
  CDOMNode current = *this;
  for (;;) {
    CComPtr<IHTMLDOMNode> previous;
    current.GetPrevInDocument(&previous);
    if (!previous) return;
    current = CDOMNode(previous.p);
    count += current.GetTextLength();
    if (count >= 0) {
      current.AdvanceByTextLength(count, offset, node);
      return;
    }
  }
}
