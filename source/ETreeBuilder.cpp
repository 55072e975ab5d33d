// The element tree read from the design document one node per step, in the order of a walk
// that reads each child's own children before its next sibling.
#include "source/ETreeBuilder.h"

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "source/ETreeImpl.h"

CETreeBuilder::CETreeBuilder(CETreeImpl& tree, IHTMLDocument2* document)
    : m_tree(tree), m_document(document), m_wholeTree(true) {
  ++m_tree.m_readers;
  CDocHelper helper;
  helper.m_document = document;
  CElementPtr html;
  if (document) helper.GetHtmlElement(html);
  m_tree.RefreshXmlMode();
  // Room for every element of the page in the dictionary at once.
  CComPtr<IHTMLElementCollection> all;
  LONG elements = 0;
  if (document && SUCCEEDED(document->get_all(&all)) && all && SUCCEEDED(all->get_length(&elements)) && elements > 0)
    m_tree.m_byElement.ReserveElements(static_cast<size_t>(elements));
  // Changes from now on, also while the reading goes on a piece at a time, are the tree's to hear.
  m_tree.m_changes.Listen(document);
  CComQIPtr<IHTMLDOMNode> root(static_cast<IUnknown*>(html.m_element.p));
  CETreeNode temporary;
  if (root) m_tree.BuildNode(root, &temporary, document, nullptr);
  // A document without an html element leaves a bare root.
  if (!root) temporary.type = CETreeNode::kOther;
  m_tree.SetRoot(temporary);
  temporary.DetachChildren();
  if (root) ReadChildrenOf(&m_tree.m_root, root);
  m_tree.m_building = !m_levels.empty();
}

CETreeBuilder::CETreeBuilder(CETreeImpl& tree, CETreeNode* parent, IHTMLDOMNode* domNode, IHTMLDocument2* document)
    : m_tree(tree), m_document(document) {
  ++m_tree.m_readers;
  if (parent && domNode) ReadChildrenOf(parent, domNode);
}

CETreeBuilder::~CETreeBuilder() {
  if (--m_tree.m_readers == 0) m_tree.m_startTagRanges.clear();
  if (m_levels.empty()) return;
  // From the deepest level up: each level's finished children join their parent, and that
  // parent, still unplaced, joins the level above as its last child.
  while (!m_levels.empty()) {
    EndLevel();
    if (m_levels.empty()) break;
    Level& level = m_levels.back();
    if (CETreeNode* node = level.node) {
      level.node = nullptr;
      m_tree.AttachChild(node);
    }
  }
  if (m_wholeTree) m_tree.m_building = false;
}

void CETreeBuilder::ReadChildrenOf(CETreeNode* parent, IHTMLDOMNode* domNode) {
  Level level;
  level.parent = parent;
  level.firstPending = m_tree.m_pendingChildren.size();
  if (FAILED(domNode->get_firstChild(&level.child))) level.child.Release();
  m_levels.push_back(std::move(level));
}

bool CETreeBuilder::Build(const std::function<bool()>& stop) {
  for (;;) {
    if (!Step()) {
      if (m_wholeTree) m_tree.m_building = false;
      return true;
    }
    if (stop && stop()) return false;
  }
}

void CETreeBuilder::NextSibling(Level& level) {
  CComPtr<IHTMLDOMNode> next;
  if (FAILED(level.child->get_nextSibling(&next))) next.Release();
  level.child = next;
}

void CETreeBuilder::EndLevel() {
  // The children reach their parent together, so that its array is sized once.
  Level& level = m_levels.back();
  std::vector<CETreeNode*>& pending = m_tree.m_pendingChildren;
  CETreeNode* parent = level.parent;
  parent->m_children.Reserve(parent->GetChildCount() + static_cast<int>(pending.size() - level.firstPending));
  for (size_t i = level.firstPending; i < pending.size(); ++i) parent->AddChild(pending[i]);
  pending.resize(level.firstPending);
  m_levels.pop_back();
}

bool CETreeBuilder::Step() {
  if (m_levels.empty()) return false;
  Level& level = m_levels.back();
  if (level.node) {
    // The child's own children are all read: it takes its number and waits for its siblings.
    CETreeNode* node = level.node;
    level.node = nullptr;
    m_tree.AttachChild(node);
    m_tree.FillRawTextChild(level.child, level.parent, node);
    NextSibling(level);
    return true;
  }
  if (!level.child) {
    EndLevel();
    return !m_levels.empty();
  }
  // The program's own marker elements never reach the source text (or the saved file).
  if (CDOMNode(static_cast<IUnknown*>(level.child.p)).IsProgramMarker()) {
    NextSibling(level);
    return true;
  }
  auto* node = new CETreeNode;
  m_tree.BuildNode(level.child, node, m_document, level.parent);
  level.node = node;
  CComPtr<IHTMLDOMNode> domNode = level.child;
  ReadChildrenOf(node, domNode);  // `level` may move: it is not used after this
  return true;
}
