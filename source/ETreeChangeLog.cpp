#include "source/ETreeChangeLog.h"

#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Node.h"

CETreeChangeLog::~CETreeChangeLog() { StopListening(); }

engine::Document* CETreeChangeLog::LivePage() const {
  return m_anchor && m_anchor->ownerDocument() == m_document ? m_document : nullptr;
}

void CETreeChangeLog::StopListening() {
  if (engine::Document* page = LivePage()) page->removeObserver(this);
  m_document = nullptr;
  m_anchor.Release();
  m_changed.clear();
  m_complete = false;
}

void CETreeChangeLog::Listen(IHTMLDocument2* document) {
  StopListening();
  engine::Node* node = engine::Node::FromUnknown(static_cast<IUnknown*>(document));
  if (!node || node->kind() != engine::NodeKind::Document) return;
  auto* page = static_cast<engine::Document*>(node);
  m_anchor = page->documentElement();
  if (!m_anchor) return;
  m_document = page;
  m_document->addObserver(this, engine::MutationObserver::Collections);
  m_complete = true;
}

void CETreeChangeLog::Add(engine::Node* node) {
  if (!m_complete) return;
  // A run of keys changes the same text again and again.
  if (!m_changed.empty() && m_changed.back().p == node) return;
  if (m_changed.size() == kMostKept) {
    m_changed.clear();
    m_complete = false;
    return;
  }
  m_changed.emplace_back(node);
}

void CETreeChangeLog::nodeInserted(engine::Node* parent, engine::Node*, size_t) { Add(parent); }

void CETreeChangeLog::nodeWillBeRemoved(engine::Node* parent, engine::Node*, size_t) { Add(parent); }

void CETreeChangeLog::attributeChanged(engine::Element* element, const std::u16string&) {
  Add(static_cast<engine::Node*>(element));
}

void CETreeChangeLog::dataReplaced(engine::Node* node, size_t, size_t, size_t) { Add(node); }

engine::Node* CETreeChangeLog::SoleChangedText(IUnknown* element) const {
  const engine::Node* top = engine::Node::FromUnknown(element);
  if (!m_complete || !top || !LivePage() || top->ownerDocument() != m_document) return nullptr;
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
