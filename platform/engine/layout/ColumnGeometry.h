#pragma once
// The columns of a multi-column box: how many, how wide, how far apart. Layout deals the
// content out over them and painting draws the rules between them, from this one reckoning.

namespace engine {

struct BoxStyle;

struct ColumnGeometry {
  int count = 1;
  int width = 0;  // of one column
  int gap = 0;
};

// The columns a multi-column style makes of a content box `available` pixels wide: a column
// width gives as many columns as fit, a column count at most that many; the gap never wider
// than the box.
ColumnGeometry ColumnsFor(const BoxStyle& style, int available);

}  // namespace engine
