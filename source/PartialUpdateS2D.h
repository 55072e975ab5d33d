#pragma once
// CPartialUpdateS2D: carries the source text of the smallest element-tree node around a
// source selection into the design page in place of its design element, then regenerates
// the parent's source so that the tree and the source agree again. Stateless.
//
// Threads: UI thread only.
#include "platform/base/Types.h"

struct IHTMLElement;

class CPartialUpdateS2D {
 public:
  // 1 when the design element was replaced and the parent's source regenerated (new and old
  // index of the parent's node set); 0 otherwise.
  int ReplaceElementFromSource(int start, int end, int& newIndex, int& oldIndex);
  // Replaces the element by the HTML (line breaks around tags removed); 1 only when the
  // element was replaced, so that a refused fragment never lets the caller regenerate the
  // source from the unchanged page over the user's text.
  int SetElementSource(LPCWSTR html, IHTMLElement* element);
};
