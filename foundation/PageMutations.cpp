/*
 * Bounds the list of changed nodes and joins two stretches of it; once a stretch is unknown, only
 * another page's record replaces it here.
 */
#include "foundation/PageMutations.h"

void CPageMutations::Add(engine::Node* node) {
  if (!complete) return;
  // A run of keys changes the same text again and again.
  if (!nodes.empty() && nodes.back().p == node) return;
  if (nodes.size() == kMostKept) {
    nodes.clear();
    complete = false;
    return;
  }
  nodes.emplace_back(node);
}

void CPageMutations::Append(const CPageMutations& later) {
  if (!later.page) return;
  if (later.page != page) {
    *this = later;
    return;
  }
  if (later.from != to || !later.complete) {
    nodes.clear();
    complete = false;
  }
  // After a gap `complete` is false, so Add drops these.
  for (const CComPtr<engine::Node>& node : later.nodes) Add(node);
  to = later.to;
}
