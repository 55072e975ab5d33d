/*
 * Collects the nodes that a page's changes touch and hands them over in batches tied to page
 * versions. Observer callbacks add to m_gathered, which Take empties and restarts. Taking for
 * another page first moves the listening there.
 */
#include "design/DesignPageMutations.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Node.h"

CDesignPageMutations::~CDesignPageMutations() { StopListening(); }

engine::Document* CDesignPageMutations::LivePage() const {
  return m_anchor && m_anchor->ownerDocument() == m_gathered.page ? m_gathered.page : nullptr;
}

void CDesignPageMutations::StopListening() {
  // LivePage reads both members reset below, so the observer must be removed first.
  if (engine::Document* page = LivePage()) page->removeObserver(this);
  m_anchor.Release();
  m_gathered = CPageMutations{};
}

void CDesignPageMutations::Listen(engine::Document* page) {
  StopListening();
  if (!page || !page->documentElement()) return;
  m_anchor = page->documentElement();
  m_gathered.page = page;
  m_gathered.from = m_gathered.to = page->version();
  page->addObserver(this, engine::MutationObserver::Collections);
}

CPageMutations CDesignPageMutations::Take(engine::Document* page) {
  if (!page || page != LivePage()) Listen(page);
  CPageMutations taken = std::move(m_gathered);
  m_gathered = CPageMutations{};
  if (!taken.page) return taken;
  taken.to = taken.page->version();
  m_gathered.page = taken.page;
  // The next batch starts where this one ended: after 5 to 9 comes 9 onward, without gap or
  // overlap.
  m_gathered.from = m_gathered.to = taken.to;
  return taken;
}

void CDesignPageMutations::nodeInserted(engine::Node* parent, engine::Node*, size_t) { m_gathered.Add(parent); }

// The parent is recorded because it stays in the page, unlike the child.
void CDesignPageMutations::nodeWillBeRemoved(engine::Node* parent, engine::Node*, size_t) { m_gathered.Add(parent); }

void CDesignPageMutations::attributeChanged(engine::Element* element, const std::u16string&) {
  m_gathered.Add(static_cast<engine::Node*>(element));
}

void CDesignPageMutations::dataReplaced(engine::Node* node, size_t, size_t, size_t) { m_gathered.Add(node); }
