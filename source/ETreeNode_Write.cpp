// Layout and writing of a node into the source view. The writer only ever appends at the
// view's write position, so every offset it records is final.
#include <string>
#include <unordered_map>

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"

namespace {

// A paragraph break: one character in the control.
void Break(CETreeNodeView& view) { view.AppendText(u"\r"); }

}  // namespace

int CETreeNode::IndentStep() const {
  if (type == kElement) {
    if (m_break != 2) return 1;
    return !m_parent || m_parent->m_break == 1 ? 1 : 0;
  }
  return m_parent && m_parent->m_break == 1 ? 1 : 0;
}

// The line-break kind of each tag name a layout meets, asked of the settings once: a page's
// tree has a hundred thousand nodes and a few dozen tag names. For one layout only, so that a
// change of the settings counts from the next.
class CBreakKindMemo {
 public:
  int Of(const CString& tag) {
    if (tag.IsEmpty()) return CETreeImpl::BreakKindOf(tag);
    auto found = m_kinds.find(tag.str());
    if (found == m_kinds.end()) found = m_kinds.emplace(tag.str(), CETreeImpl::BreakKindOf(tag)).first;
    return found->second;
  }

 private:
  std::unordered_map<std::u16string, int> m_kinds;
};

void CETreeNode::ComputeLayout() {
  CBreakKindMemo kinds;
  ComputeLayout(kinds);
}

void CETreeNode::ComputeLayout(CBreakKindMemo& kinds) {
  m_break = kinds.Of(m_tag);
  m_indent = m_parent ? m_parent->m_indent + 10 * IndentStep() : 0;
  for (int i = 0; i < m_children.GetSize(); ++i) m_children.GetAt(i)->ComputeLayout(kinds);
}

void CETreeNode::SetIndentAndLayout(int indent) {
  m_indent = indent;
  CBreakKindMemo kinds;
  m_break = kinds.Of(m_tag);
  for (int i = 0; i < m_children.GetSize(); ++i) m_children.GetAt(i)->ComputeLayout(kinds);
}

bool CETreeNode::IsEmptyNode() const { return type != kElement && m_strHtml.IsEmpty(); }

bool CETreeNode::AllChildrenEmpty() const {
  for (int i = 0; i < m_children.GetSize(); ++i)
    if (!m_children.GetAt(i)->IsEmptyNode()) return false;
  return true;
}

void CETreeNode::SetEmptyAt(const CETreeNodeView& view) {
  m_start = m_contStart = view.GetWritePos();
  m_end = m_contEnd = view.GetWritePos() - 1;
}

void CETreeNode::SetEmptyChildrenAt(const CETreeNodeView& view) {
  for (int i = 0; i < m_children.GetSize(); ++i)
    if (m_children.GetAt(i)->IsEmptyNode()) m_children.GetAt(i)->SetEmptyAt(view);
}

void CETreeNode::ApplyIndent(const CETreeNodeView& view) const { view.SetStartIndent(m_indent); }

void CETreeNode::ApplyContentIndent(const CETreeNodeView& view) const { view.SetStartIndent(m_indent + 10); }

void CETreeNode::Write(CETreeNodeView& view) {
  m_start = view.GetWritePos();
  ApplyIndent(view);

  if (type != kElement) {
    m_contStart = view.GetWritePos();
    view.InsertStyledText(m_contAttr);
    m_contEnd = m_end = view.GetWritePos() - 1;
    return;
  }

  // An element without child nodes whose serialisation holds both tags but nothing between
  // them (an empty DIV or BODY) is laid out like any element without children.
  if (elem_type == kRawText && !m_contAttr.m_text.IsEmpty()) {
    view.InsertStyledText(m_openAttr);
    if (m_break == 1) {
      Break(view);
      ApplyContentIndent(view);
    }
    m_contStart = view.GetWritePos();
    view.InsertStyledText(m_contAttr);
    if (m_break == 1) {
      Break(view);
      ApplyIndent(view);
    }
    m_contEnd = view.GetWritePos() - 1;
    view.InsertStyledText(m_closeAttr);
    m_end = view.GetWritePos() - 1;
    return;
  }

  if (elem_type == kTitle) {
    view.InsertStyledText(m_openAttr);
    m_contStart = view.GetWritePos();
    view.InsertStyledText(m_contAttr);
    m_contEnd = view.GetWritePos() - 1;
    view.InsertStyledText(m_closeAttr);
    m_end = view.GetWritePos() - 1;
    // The title's own child nodes are not written: they hold no text, at the content start.
    for (int i = 0; i < m_children.GetSize(); ++i) {
      CETreeNode* child = m_children.GetAt(i);
      child->m_start = child->m_contStart = m_contStart;
      child->m_end = child->m_contEnd = m_contStart - 1;
    }
    return;
  }

  if (AllChildrenEmpty()) {
    // Empty children hold no text; they sit at the content start, inside their parent.
    if (m_break == 1) {
      view.InsertStyledText(m_openAttr);
      m_contStart = view.GetWritePos();
      SetEmptyChildrenAt(view);
      if (!m_closeAttr.m_text.IsEmpty()) {
        Break(view);
        ApplyIndent(view);
        m_contEnd = view.GetWritePos() - 1;
        view.InsertStyledText(m_closeAttr);
      } else {
        m_contEnd = view.GetWritePos() - 1;
      }
      m_end = view.GetWritePos() - 1;
      return;
    }
    if (m_break != 2) ApplyIndent(view);
    view.InsertStyledText(m_openAttr);
    m_contStart = view.GetWritePos();
    SetEmptyChildrenAt(view);
    m_contEnd = view.GetWritePos() - 1;
    view.InsertStyledText(m_closeAttr);
    m_end = view.GetWritePos() - 1;
    return;
  }

  if (m_break == 1) {
    WriteBlockChildren(view);
    return;
  }

  view.InsertStyledText(m_openAttr);
  m_contStart = view.GetWritePos();
  for (int i = 0; i < m_children.GetSize(); ++i) m_children.GetAt(i)->Write(view);
  m_contEnd = view.GetWritePos() - 1;
  view.InsertStyledText(m_closeAttr);
  m_end = view.GetWritePos() - 1;
}

// A block element with at least one non-empty child: each child on its own line when it is
// a block, the end tag on a line of its own.
void CETreeNode::WriteBlockChildren(CETreeNodeView& view) {
  view.InsertStyledText(m_openAttr);
  m_contStart = view.GetWritePos();
  const int count = m_children.GetSize();
  if (!m_children.GetAt(0)->IsEmptyNode()) Break(view);
  for (int i = 0; i < count; ++i) {
    CETreeNode* child = m_children.GetAt(i);
    if (child->IsEmptyNode())
      child->SetEmptyAt(view);
    else
      child->Write(view);
    if (i == count - 1) {
      Break(view);
      ApplyIndent(view);
      m_contEnd = view.GetWritePos() - 1;
      view.InsertStyledText(m_closeAttr);
      m_end = view.GetWritePos() - 1;
      return;
    }
    const CETreeNode* next = m_children.GetAt(i + 1);
    if (!next->IsEmptyNode() && next->type == kElement && (next->m_break == 1 || next->m_break == 3)) Break(view);
  }
}
