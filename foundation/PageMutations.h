#pragma once
// CPageMutations: the nodes of the design page whose own state changed (an attribute, a text's
// characters, a child list) between two of the page's versions, as the design view heard them
// from the page's mutation core. The view hands them on with its edits, so that whoever keeps a
// reading of the page learns what changed without listening to the page itself.
//
// Threads: UI thread only, like the page.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/dom/Node.h"

namespace engine {
class Document;
}  // namespace engine

struct CPageMutations {
  // More changes than this between two handings: the stretch is given up as unknown, rather
  // than kept and walked at every key.
  static constexpr size_t kMostKept = 256;

  // The page they were heard from, only compared (never followed: it may be gone); null for
  // none.
  engine::Document* page = nullptr;
  // The page's version before the first change and after the last: every change of the page
  // between the two is in `nodes`, unless `complete` is false.
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  bool complete = true;
  // In the order of their changes, a node changed again at once kept once.
  std::vector<CComPtr<engine::Node>> nodes;

  // A node changed: kept, or the stretch given up past kMostKept.
  void Add(engine::Node* node);
  // The changes heard after these, appended: a later page's replace them, and a stretch that
  // does not begin where these end leaves the whole unknown.
  void Append(const CPageMutations& later);
};
