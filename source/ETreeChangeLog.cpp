/*
 * Keeps a list of changed page nodes with the page version up to which that list is complete, and
 * answers questions about one element from it. Listen has to come first, because Hear ignores
 * everything until a page with a root element has been taken. The queries answer only while the
 * page's version equals the version reached, and Forget takes out a subtree's nodes so that later
 * answers cover newer changes alone.
 */
#include "source/ETreeChangeLog.h"

#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Node.h"

// The stored page pointer is only compared here, not followed, until the anchor confirms it.
engine::Document* CETreeChangeLog::LivePage() const {
  return m_anchor && m_anchor->ownerDocument() == m_document ? m_document : nullptr;
}

void CETreeChangeLog::Listen(IHTMLDocument2* document) {
  m_document = nullptr;
  m_anchor.Release();
  m_known = CPageMutations{nullptr, 0, 0, false, {}};
  engine::Node* node = engine::Node::FromUnknown(static_cast<IUnknown*>(document));
  if (!node || node->kind() != engine::NodeKind::Document) return;
  auto* page = static_cast<engine::Document*>(node);
  m_anchor = page->documentElement();
  if (!m_anchor) return;
  m_document = page;
  m_known = CPageMutations{page, page->version(), page->version(), true, {}};
}

void CETreeChangeLog::Hear(const CPageMutations& heard) {
  if (!m_known.complete || !heard.page || heard.page != LivePage()) return;
  // A stretch that begins after the last one known left changes out: nothing is known until
  // the next reading.
  if (!heard.complete || heard.from > m_known.to) {
    // With changes known up to 7, a stretch from 9 ends the log until Listen, while one from 5 or
    // 7 joins on.
    m_known.nodes.clear();
    m_known.complete = false;
    return;
  }
  for (const CComPtr<engine::Node>& node : heard.nodes) m_known.Add(node);
  // An overlapping stretch may end earlier than what is known, so the version never goes back.
  m_known.to = std::max(m_known.to, heard.to);
}

bool CETreeChangeLog::KnowsChangesIn(const engine::Node* top) const {
  engine::Document* page = LivePage();
  // A change not handed yet may lie anywhere.
  return m_known.complete && top && page && top->ownerDocument() == m_document && page->version() == m_known.to;
}

engine::Node* CETreeChangeLog::SoleChangedText(IUnknown* element) const {
  const engine::Node* top = engine::Node::FromUnknown(element);
  if (!KnowsChangesIn(top)) return nullptr;
  engine::Node* sole = nullptr;
  for (const CComPtr<engine::Node>& node : m_known.nodes) {
    if (!top->contains(node)) continue;
    // The same node listed twice still counts as one change.
    if (sole && sole != node.p) return nullptr;
    sole = node;
  }
  if (!sole || sole->kind() != engine::NodeKind::Text || sole->parent() != top) return nullptr;
  return sole;
}

std::vector<engine::Node*> CETreeChangeLog::ChangedChildElements(IUnknown* element) const {
  const engine::Node* top = engine::Node::FromUnknown(element);
  if (!KnowsChangesIn(top)) return {};
  std::vector<engine::Node*> children;
  for (const CComPtr<engine::Node>& node : m_known.nodes) {
    if (node.p == top || !top->contains(node)) continue;
    // The climb ends at a direct child, because top contains the node and is not the node itself.
    engine::Node* child = node;
    while (child->parent() != top) child = child->parent();
    if (!child->isElement()) continue;
    if (std::find(children.begin(), children.end(), child) == children.end()) children.push_back(child);
  }
  // The list is in the order changes were heard, not document order.
  std::sort(children.begin(), children.end(),
            [](const engine::Node* a, const engine::Node* b) { return a->indexInParent() < b->indexInParent(); });
  return children;
}

void CETreeChangeLog::Forget(IUnknown* element) {
  const engine::Node* top = engine::Node::FromUnknown(element);
  if (!top) return;
  std::erase_if(m_known.nodes, [&](const CComPtr<engine::Node>& node) { return top->contains(node); });
}
