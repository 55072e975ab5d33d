#include "source/ETreeNode.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/base/Sanitizer.h"
#include "source/ETreeImpl.h"
#include "text/HtmlEscInfo.h"

namespace {

// Slots of the size of a node, cut from blocks that are kept for the process's life: freed
// slots are reused by the next tree, so the memory held is that of the largest tree built.
// A new block is handed out from its front, a slot at a time: threading a free list through
// all of its slots at once would touch the whole block before the first node needs it.
// Threads: nodes belong to the UI thread, but a test may build trees on others; the lock
// guards the free list and the blocks.
class CNodePool {
 public:
  static CNodePool& Get() {
    static CNodePool* pool = new CNodePool;  // outlives every node, static ones included
    return *pool;
  }
  void* Allocate() {
    std::lock_guard<std::mutex> guard(m_lock);
    Slot* slot = m_free;
    if (slot) {
      QV_UNPOISON(slot, sizeof(Slot));
      m_free = slot->next;
      return slot;
    }
    if (m_unused == m_blockEnd) Grow();
    slot = m_unused++;
    QV_UNPOISON(slot, sizeof(Slot));
    return slot;
  }
  void Free(void* node) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto* slot = static_cast<Slot*>(node);
    slot->next = m_free;
    m_free = slot;
    // A freed node read or written again is still caught by the address checker.
    QV_POISON(slot, sizeof(Slot));
  }

 private:
  union Slot {
    Slot* next;
    alignas(CETreeNode) unsigned char bytes[sizeof(CETreeNode)];
  };
  static constexpr std::size_t kSlotsPerBlock = 1024;

  void Grow() {
    m_blocks.push_back(std::unique_ptr<Slot[]>(new Slot[kSlotsPerBlock]));
    m_unused = m_blocks.back().get();
    m_blockEnd = m_unused + kSlotsPerBlock;
    QV_POISON(m_unused, sizeof(Slot) * kSlotsPerBlock);
  }

  std::mutex m_lock;
  Slot* m_free = nullptr;
  // The newest block's slots never handed out: [m_unused, m_blockEnd).
  Slot* m_unused = nullptr;
  Slot* m_blockEnd = nullptr;
  std::vector<std::unique_ptr<Slot[]>> m_blocks;
};

}  // namespace

void* CETreeNode::operator new(std::size_t size) {
  // A class derived from the node (none is) would not fit a slot.
  if (size != sizeof(CETreeNode)) return ::operator new(size);
  return CNodePool::Get().Allocate();
}

void CETreeNode::operator delete(void* node, std::size_t size) noexcept {
  if (!node) return;
  if (size != sizeof(CETreeNode)) {
    ::operator delete(node);
    return;
  }
  CNodePool::Get().Free(node);
}

CETreeNode::CETreeNode() = default;

CETreeNode::~CETreeNode() {
  delete m_contInfo;
  delete m_nextInfo;
}

void CETreeNode::Reset() {
  m_elem = CElementPtr();
  type = -1;
  elem_type = -1;
  m_children.RemoveAll();
  m_strOpenTag.Empty();
  m_strCloseTag.Empty();
  m_strHtml.Empty();
  m_tag.Empty();
  m_className.Empty();
  m_id.Empty();
  delete m_contInfo;
  m_contInfo = nullptr;
  delete m_nextInfo;
  m_nextInfo = nullptr;
  m_inPre = 0;
}

void CETreeNode::CopyFrom(CETreeNode& source) {
  m_elem = source.m_elem;
  type = source.type;
  elem_type = source.elem_type;
  m_children.TakeFrom(source.m_children);
  m_children.SetParentOfAll(this);
  m_strOpenTag = source.m_strOpenTag;
  m_strCloseTag = source.m_strCloseTag;
  m_strHtml = source.m_strHtml;
  m_tag = source.m_tag;
  m_className = source.m_className;
  m_id = source.m_id;
  m_inPre = source.m_inPre;
  m_contAttr.TakeFrom(source.m_contAttr);
  m_openAttr.TakeFrom(source.m_openAttr);
  m_closeAttr.TakeFrom(source.m_closeAttr);
}

CETreeNode* CETreeNode::AddChild(CETreeNode* child) {
  m_children.Add(child, 1);
  child->SetParent(this, m_children.GetSize() - 1);
  return child;
}

void CETreeNode::SetParent(CETreeNode* parent, int index) {
  m_parent = parent;
  const CNodeOffset* base = parent ? parent->ChildBase(index) : nullptr;
  m_start.Rebase(base);
  m_contStart.Rebase(base);
  m_contEnd.Rebase(base);
  m_end.Rebase(base);
}

const CNodeOffset* CETreeNode::ChildBase(int index) {
  const auto run = static_cast<std::size_t>(index / kChildRun);
  while (RunBaseCount() <= run) m_laterRunBases.push_back(std::make_unique<CNodeOffset>(0, &m_contStart));
  return &RunBase(run);
}

CETreeNode* CETreeNode::GetChild(int index) const {
  if (index < 0 || index >= m_children.GetSize()) return nullptr;
  return m_children.GetAt(index);
}

int CETreeNode::IndexOfChild(const CETreeNode* node) const { return m_children.Find(node); }

CETreeNode* CETreeNode::ReplaceChild(CETreeNode* oldNode, CETreeNode* newNode) {
  const int at = m_children.Find(oldNode);
  if (at < 0 || !oldNode) return nullptr;
  m_children.SetAt(at, newNode);
  newNode->SetParent(this, at);
  return oldNode;
}

void CETreeNode::DetachChildren() { m_children.Detach(); }

// A child's offsets are read from the base of its run of kChildRun children. When the children
// from `index` on move one place, only the one that crosses into another run at each run's edge
// takes that run's base; the others keep theirs.
void CETreeNode::RemoveChild(int index) {
  if (index < 0 || index >= m_children.GetSize()) return;
  m_children.RemoveAt(index);
  for (int i = index + (kChildRun - 1 - index % kChildRun); i < m_children.GetSize(); i += kChildRun)
    m_children.GetAt(i)->SetParent(this, i);
}

void CETreeNode::InsertChild(int index, CETreeNode* child) {
  index = std::clamp(index, 0, m_children.GetSize());
  m_children.InsertAt(index, child, 1);
  child->SetParent(this, index);
  for (int i = index + (kChildRun - index % kChildRun); i < m_children.GetSize(); i += kChildRun)
    m_children.GetAt(i)->SetParent(this, i);
}


// ---- Relations and lookups ------------------------------------------------------------------------

CETreeNode* CETreeNode::NodeOfIndex(int index) const { return m_tree ? m_tree->GetNode(index) : nullptr; }

CETreeNode* CETreeNode::NodeOfElement(IUnknown* element) const { return m_tree ? m_tree->FindNode(element) : nullptr; }

bool CETreeNode::IsTag(LPCWSTR name) const { return m_tag.CompareNoCase(name) == 0; }

bool CETreeNode::IsAncestorOf(const CETreeNode* node) const {
  if (!node) return false;
  for (const CETreeNode* up = node->m_parent; up; up = up->m_parent)
    if (up == this) return true;
  return false;
}

CETreeNode* CETreeNode::NextSibling() const {
  if (!m_parent) return nullptr;
  const int at = m_parent->IndexOfChild(this);
  return at < 0 ? nullptr : m_parent->GetChild(at + 1);
}

CETreeNode* CETreeNode::NextElementSibling() const {
  CETreeNode* next = NextSibling();
  while (next && next->type != kElement) next = next->NextSibling();
  return next;
}

CETreeNode* CETreeNode::FirstElementChild() const {
  for (int i = 0; i < m_children.GetSize(); ++i)
    if (m_children.GetAt(i)->type == kElement) return m_children.GetAt(i);
  return nullptr;
}

CETreeNode* CETreeNode::LastElementChildBefore(int offset) const {
  for (int i = FirstChildEndingAtOrAfter(offset) - 1; i >= 0; --i) {
    CETreeNode* child = m_children.GetAt(i);
    if (child->type == kElement) return child;
  }
  return nullptr;
}

bool CETreeNode::IsInHead() const {
  for (const CETreeNode* node = this; node; node = node->m_parent)
    if (node->m_tag.CompareNoCase(u"head") == 0) return true;
  return false;
}
