#pragma once
// Moving the text indexes of a parsed piece when the text before it grew or shrank.

// Moves [first, last] by delta. An unset first (below 0) stays unset, and so does an open
// last (-1 behind a set first); an empty range (last == first - 1) moves with its first.
inline void ShiftTextRange(int& first, int& last, int delta) {
  if (first < 0) return;
  const bool set = last >= first - 1;
  first += delta;
  if (set) last += delta;
}

// The index of the first of the items (pointers to pieces with start and end, in text order)
// that reaches the offset: it ends at or after the offset, or starts after it (an empty
// piece, last == first - 1, reaches the offsets from its first on). The count when none
// does. A piece and those after it never end or, being empty, start before the one ahead
// of it, so the answer is found by halving; it is the piece that holds the offset when one
// does.
template <typename Items>
auto FirstReaching(const Items& items, int offset) -> decltype(items.GetSize()) {
  decltype(items.GetSize()) low = 0, high = items.GetSize();
  while (low < high) {
    const auto middle = low + (high - low) / 2;
    const auto& item = *items[middle];
    if (item.end < offset && item.start <= offset)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}
