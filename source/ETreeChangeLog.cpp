#include "source/ETreeChangeLog.h"

#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Node.h"

engine::Document* CETreeChangeLog::LivePage() const {
  return m_anchor && m_anchor->ownerDocument() == m_document ? m_document : nullptr;
}

void CETreeChangeLog::Listen(IHTMLDocument2* document) {
  m_document = nullptr;
  m_anchor.Release();
  m_changed.clear();
  m_complete = false;
  engine::Node* node = engine::Node::FromUnknown(static_cast<IUnknown*>(document));
  if (!node || node->kind() != engine::NodeKind::Document) return;
  auto* page = static_cast<engine::Document*>(node);
  m_anchor = page->documentElement();
  if (!m_anchor) return;
  m_document = page;
  m_version = page->version();
  m_complete = true;
}

void CETreeChangeLog::Hear(const CPageMutations& heard) {
  if (!m_complete || !heard.page || heard.page != LivePage()) return;
  // A stretch that begins after the last one known left changes out: nothing is known until
  // the next reading.
  if (!heard.complete || heard.from > m_version) {
    m_changed.clear();
    m_complete = false;
    return;
  }
  for (const CComPtr<engine::Node>& node : heard.nodes) Add(node);
  m_version = std::max(m_version, heard.to);
}

void CETreeChangeLog::Add(engine::Node* node) {
  if (!m_complete) return;
  // A run of keys changes the same text again and again.
  if (!m_changed.empty() && m_changed.back().p == node) return;
  if (m_changed.size() == CPageMutations::kMostKept) {
    m_changed.clear();
    m_complete = false;
    return;
  }
  m_changed.emplace_back(node);
}

engine::Node* CETreeChangeLog::SoleChangedText(IUnknown* element) const {
  const engine::Node* top = engine::Node::FromUnknown(element);
  engine::Document* page = LivePage();
  // A change not handed yet may lie anywhere.
  if (!m_complete || !top || !page || top->ownerDocument() != m_document || page->version() != m_version)
    return nullptr;
  engine::Node* sole = nullptr;
  for (const CComPtr<engine::Node>& node : m_changed) {
    if (!top->contains(node)) continue;
    if (sole && sole != node.p) return nullptr;
    sole = node;
  }
  if (!sole || sole->kind() != engine::NodeKind::Text || sole->parent() != top) return nullptr;
  return sole;
}

void CETreeChangeLog::Forget(IUnknown* element) {
  const engine::Node* top = engine::Node::FromUnknown(element);
  if (!top) return;
  m_changed.erase(std::remove_if(m_changed.begin(), m_changed.end(),
                                 [&](const CComPtr<engine::Node>& node) { return top->contains(node); }),
                  m_changed.end());
}
