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
