// Construction of the element tree from the design document and its lookups.
#include "source/ETreeImpl.h"

#include "source/ETreeBuilder.h"
#include "text/HtmlEscInfo.h"

CETreeImpl::CETreeImpl() {
  m_root.m_idx = 0;
  m_root.m_tree = this;
}

// The dictionaries go before the root, which takes every node with it.
CETreeImpl::~CETreeImpl() = default;

int CETreeImpl::RefreshXmlMode() {
  m_xml = m_services.isSourceXml ? (m_services.isSourceXml() ? 1 : 0) : 0;
  return m_xml;
}

void CETreeImpl::BuildFromDocument(IHTMLDocument2* document) { CETreeBuilder(*this, document).Build(); }

void CETreeImpl::SetRoot(CETreeNode& temporary) {
  m_root.Reset();
  ClearDictionaries();
  m_counter = 0;
  m_outOfStep = 0;
  m_root.CopyFrom(temporary);
  m_root.m_idx = 0;
  m_root.SetParent(nullptr, 0);
  m_root.m_tree = this;
  Register(&m_root);
}

void CETreeImpl::BuildChildren(CETreeNode* parent, IHTMLDOMNode* domNode, IHTMLDocument2* document) {
  CETreeBuilder(*this, parent, domNode, document).Build();
}

void CETreeImpl::AttachChild(CETreeNode* child) {
  child->m_idx = ++m_counter;
  Register(child);
  m_pendingChildren.push_back(child);
}

void CETreeImpl::Register(CETreeNode* node) {
  m_byIndex.SetByIndex(node);
  m_byElement.SetByElement(node);
}

void CETreeImpl::ClearDictionaries() {
  m_byIndex.Clear();
  m_byElement.Clear();
}

// ---- Lookups ------------------------------------------------------------------------------------

int CETreeImpl::IndexOfElement(IUnknown* element) const {
  const CETreeNode* node = FindNode(element);
  return node ? node->m_idx : -1;
}

int CETreeImpl::ElementOfIndex(int index, CElementPtr& element) const {
  element = CElementPtr();
  const CETreeNode* node = GetNode(index);
  if (!node || node->m_elem.IsEmpty()) return -1;
  element = node->m_elem;
  return 1;
}

bool CETreeImpl::IsNodeInHead(int index) const {
  const CETreeNode* node = GetNode(index);
  return node && node->IsInHead();
}

// The deepest element whose text holds the offset (the character before it, that is): down
// from the root, at each level the one child that can hold it is found by halving; a text or
// other node holding it answers with its parent.
CETreeNode* CETreeImpl::FindNodeAtOffset(int offset, int& index) const {
  auto* node = const_cast<CETreeNode*>(&m_root);
  if (offset <= node->m_start || offset > node->m_end || node->type != CETreeNode::kElement) return nullptr;
  for (;;) {
    const int at = node->FirstChildEndingAtOrAfter(offset);
    CETreeNode* child = node->GetChild(at);
    if (!child || offset <= child->m_start || child->type != CETreeNode::kElement) break;
    node = child;
  }
  index = node->m_idx;
  return node;
}

CETreeNode* CETreeImpl::CommonAncestor(CETreeNode* a, CETreeNode* b) const {
  for (CETreeNode* up = a; up; up = up->m_parent)
    if (up->IsAncestorOf(b)) return up;
  return nullptr;
}

void CETreeImpl::DropEscInfo(CHtmlEscInfo*& slot) {
  delete slot;
  slot = nullptr;
}

void CETreeImpl::MakeEscInfo(const CString& text, CHtmlEscInfo*& slot) {
  delete slot;
  slot = nullptr;
  slot = new CHtmlEscInfo;
  slot->Analyze(CHtmlStr(text));
}
