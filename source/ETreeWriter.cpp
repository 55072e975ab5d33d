// The element tree written into the source view one node per step: a node's start tag when it
// is entered, its children in order (each entered in turn), its end tag when it is closed.
#include "source/ETreeWriter.h"

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/ETreeTextSources.h"

namespace {

// A paragraph break: one character in the control.
void Break(CETreeNodeView& view) { view.AppendText(u"\r"); }

// Inside preformatted and raw text (m_inPre) every line break is the page's own, so the layout
// adds none there, but for one: the parser drops a line feed right after the start tag of PRE,
// LISTING and TEXTAREA, so one written there is never part of the page, and one must be written
// there when what comes first begins with a line feed (empty children before it write nothing).
bool FirstTextStartsWithLineFeed(const CETreeNode* node) {
  const int first = node->FirstNotEmptyChild(0, node->GetChildCount());
  return first >= 0 && node->GetChild(first)->BeginsWithLineFeed();
}

// Whether a line break follows the start tag of a node whose children follow.
bool BreaksAfterStartTag(const CETreeNode* node) {
  const CETreeNode* first = node->GetChild(0);
  if (!node->m_inPre) return node->m_break == 1 && !first->IsEmptyNode();
  if (!node->DropsLineFeedAfterStartTag()) return false;
  return (node->m_break == 1 && !first->IsEmptyNode()) || FirstTextStartsWithLineFeed(node);
}

// Whether the layout puts the node's content and end tag on lines of their own.
bool LaysOutLines(const CETreeNode* node) { return node->m_break == 1 && !node->m_inPre; }

}  // namespace

int CBreakKindMemo::Of(const CString& tag) {
  if (tag.IsEmpty()) return CETreeImpl::BreakKindOf(tag);
  auto found = m_kinds.find(tag.str());
  if (found == m_kinds.end()) found = m_kinds.emplace(tag.str(), CETreeImpl::BreakKindOf(tag)).first;
  return found->second;
}

CETreeWriter::CETreeWriter(CETreeImpl& tree, CETreeNodeView& view) : m_tree(&tree), m_view(view), m_first(&tree.m_root) {
  tree.m_building = true;
  view.ClearAll();
  view.MoveWritePosToEnd();
  view.ApplyBaseStyle();
  // A page is written in tens of thousands of pieces: they reach the control in runs.
  view.BeginBatch();
  view.AppendText(tree.PrologText());
  view.AppendText(u"\n");
  m_first->m_break = m_kinds.Of(m_first->m_tag);
  m_first->m_indent = 0;
}

CETreeWriter::CETreeWriter(CETreeNode& node, int indent, CETreeNodeView& view) : m_view(view), m_first(&node) {
  node.m_indent = indent;
  node.m_break = m_kinds.Of(node.m_tag);
}

CETreeWriter::~CETreeWriter() {
  if (m_done || !m_tree) return;
  m_view.EndBatch();
  m_tree->m_building = false;
  m_tree->m_outOfStep = 1;
}

bool CETreeWriter::Write(const std::function<bool()>& stop) {
  while (!m_done) {
    if (!Step()) break;
    if (stop && stop()) return false;
  }
  return true;
}

void CETreeWriter::Finish() {
  m_done = true;
  if (!m_tree) return;
  m_view.EndBatch();
  m_tree->m_building = false;
}

bool CETreeWriter::Step() {
  if (!m_started) {
    m_started = true;
    if (Enter(m_first)) return true;
    Finish();
    return false;
  }
  Frame& frame = m_frames.back();
  CETreeNode* node = frame.node;
  if (frame.next == node->GetChildCount()) {
    Close(node);
    m_frames.pop_back();
    if (m_frames.empty()) {
      Finish();
      return false;
    }
    ChildWritten(m_frames.back());
    return true;
  }
  CETreeNode* child = node->GetChild(frame.next);
  // In a block, an empty child holds no text: it sits where the writing is.
  if (node->m_break == 1 && child->IsEmptyNode()) {
    LayOutChildren(child, true);
    child->SetEmptyAt(m_view);
    ChildWritten(frame);
    return true;
  }
  // `frame` may move when the child pushes its own.
  if (!Enter(child)) ChildWritten(m_frames.back());
  return true;
}

void CETreeWriter::LayOutChildren(CETreeNode* node, bool whole) {
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CETreeNode* child = node->GetChild(i);
    if (whole) {
      child->ComputeLayout(m_kinds);
    } else {
      child->m_break = m_kinds.Of(child->m_tag);
      child->m_indent = node->m_indent + 10 * child->IndentStep();
    }
  }
}

bool CETreeWriter::Enter(CETreeNode* node) {
  ++m_written;
  CETreeNodeView& view = m_view;
  node->m_start = view.GetWritePos();
  node->ApplyIndent(view);

  // The children of a node written whole are laid out whole here; the others as they are
  // entered.
  if (node->type != CETreeNode::kElement) {
    LayOutChildren(node, true);
    node->m_contStart = view.GetWritePos();
    CString lent;
    if (m_sources && m_sources->SourceFor(*node, lent)) {
      // A text is one range of its holder's content colour, as its whole writing is.
      CETreeNodeText piece;
      piece.AddWholeText(lent, node->m_contAttr.m_tag);
      view.InsertStyledText(piece);
    } else {
      view.InsertStyledText(node->m_contAttr);
    }
    node->m_contEnd = node->m_end = view.GetWritePos() - 1;
    return false;
  }

  // An element without child nodes whose serialisation holds both tags but nothing between
  // them (an empty DIV or BODY) is laid out like any element without children.
  if (node->elem_type == CETreeNode::kRawText && !node->m_contAttr.m_text.IsEmpty()) {
    LayOutChildren(node, true);
    view.InsertStyledText(node->m_openAttr);
    if (LaysOutLines(node)) {
      Break(view);
      node->ApplyContentIndent(view);
    }
    node->m_contStart = view.GetWritePos();
    view.InsertStyledText(node->m_contAttr);
    Close(node);
    return false;
  }

  if (node->elem_type == CETreeNode::kTitle) {
    LayOutChildren(node, true);
    view.InsertStyledText(node->m_openAttr);
    node->m_contStart = view.GetWritePos();
    view.InsertStyledText(node->m_contAttr);
    node->m_contEnd = view.GetWritePos() - 1;
    view.InsertStyledText(node->m_closeAttr);
    node->m_end = view.GetWritePos() - 1;
    // The title's own child nodes are not written: they hold no text, at the content start.
    for (int i = 0; i < node->GetChildCount(); ++i) {
      CETreeNode* child = node->GetChild(i);
      child->m_start = child->m_contStart = node->m_contStart;
      child->m_end = child->m_contEnd = node->m_contStart - 1;
    }
    return false;
  }

  if (node->AllChildrenEmpty()) {
    LayOutChildren(node, true);
    // Empty children hold no text; they sit at the content start, inside their parent.
    if (node->m_break == 1) {
      view.InsertStyledText(node->m_openAttr);
      node->m_contStart = view.GetWritePos();
      node->SetEmptyChildrenAt(view);
      if (!node->m_closeAttr.m_text.IsEmpty()) {
        if (LaysOutLines(node)) {
          Break(view);
          node->ApplyIndent(view);
        }
        node->m_contEnd = view.GetWritePos() - 1;
        view.InsertStyledText(node->m_closeAttr);
      } else {
        node->m_contEnd = view.GetWritePos() - 1;
      }
      node->m_end = view.GetWritePos() - 1;
      return false;
    }
    if (node->m_break != 2) node->ApplyIndent(view);
    view.InsertStyledText(node->m_openAttr);
    node->m_contStart = view.GetWritePos();
    node->SetEmptyChildrenAt(view);
    node->m_contEnd = view.GetWritePos() - 1;
    view.InsertStyledText(node->m_closeAttr);
    node->m_end = view.GetWritePos() - 1;
    return false;
  }

  // Children follow: a block element puts each block child on its own line and its end tag on
  // a line of its own.
  LayOutChildren(node, false);
  view.InsertStyledText(node->m_openAttr);
  node->m_contStart = view.GetWritePos();
  if (BreaksAfterStartTag(node)) Break(view);
  m_frames.push_back(Frame{node, 0});
  return true;
}

void CETreeWriter::ChildWritten(Frame& frame) {
  const CETreeNode* node = frame.node;
  const int written = frame.next++;
  if (!LaysOutLines(node) || written == node->GetChildCount() - 1) return;
  const CETreeNode* next = node->GetChild(written + 1);
  if (!next->IsEmptyNode() && next->type == CETreeNode::kElement && (next->m_break == 1 || next->m_break == 3))
    Break(m_view);
}

void CETreeWriter::Close(CETreeNode* node) {
  if (node->m_tag.CompareNoCase(u"plaintext") == 0) m_plaintextWritten = true;
  if (m_plaintextWritten) {
    node->m_contEnd = node->m_end = m_view.GetWritePos() - 1;
    return;
  }
  if (LaysOutLines(node)) {
    Break(m_view);
    node->ApplyIndent(m_view);
  }
  node->m_contEnd = m_view.GetWritePos() - 1;
  m_view.InsertStyledText(node->m_closeAttr);
  node->m_end = m_view.GetWritePos() - 1;
}
