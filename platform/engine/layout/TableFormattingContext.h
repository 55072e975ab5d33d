#pragma once
// Tables (CSS 2.1 §17 Tables): rows and cells put in a grid of slots (§17.5),
// columns sized by the automatic table layout (§17.5.2.2), rows by their cells
// (§17.5.3), captions above the grid (§17.4), cells apart by border-spacing in the
// separated borders model (§17.6.1). Private to the layout.
#include <utility>
#include <vector>

#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;

class TableFormattingContext {
 public:
  explicit TableFormattingContext(LayoutPass& pass) : m_pass(pass) {}

  // Lays out the table t, whose width layoutBox has set: captions, row groups, rows
  // and cells; t grows to the width and height of its grid.
  void layout(LayoutBox* t);
  // Of the table's content: the sums of its columns' widths and spacing.
  std::pair<int, int> intrinsicWidths(LayoutBox* t);

 private:
  struct TableGrid {
    int columns = 0;
    std::vector<LayoutBox*> rows;   // in grid order
    std::vector<LayoutBox*> cells;  // with row, column and spans set
    std::vector<LayoutBox*> captions;
  };
  // CSS 2.1 §17.5 Visual layout of table contents: each cell in the slots its row and
  // its colspan and rowspan give.
  void buildGrid(LayoutBox* table, TableGrid& grid);
  // Moves a cell's content down by dy (vertical-align in the cell).
  void shiftContent(LayoutBox* b, int dy);

  LayoutPass& m_pass;
};

}  // namespace engine
