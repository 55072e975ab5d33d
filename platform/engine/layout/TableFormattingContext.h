#pragma once
// Tables (CSS 2.1 §17 Tables): rows and cells put in a grid of slots (§17.5),
// columns sized by the automatic table layout (§17.5.2.2), rows by their cells
// (§17.5.3), captions above the grid (§17.4), cells apart by border-spacing in the
// separated borders model (§17.6.1) or their borders merged (§17.6.2), column widths from <col> and <colgroup>, and
// the fixed table layout (§17.5.2.1). Private to the layout.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;
class Element;

// A <col> or <colgroup> of a table and the columns it stands for (CSS 2.1 §17.2,
// §17.3): a group spans its <col>s, or columns of its own span when it has none.
struct ColumnElement {
  Element* element;
  const BoxStyle* style;
  const BoxStyle* group;  // a <col>'s group, if it has one
  int first, span;
  bool ownSpan;  // a group without <col>s
};
std::vector<ColumnElement> TableColumnElements(Element* table, const std::function<const BoxStyle*(Element*)>& styleOf);

class TableFormattingContext {
 public:
  explicit TableFormattingContext(LayoutPass& pass) : m_pass(pass) {}

  // Lays out the table t, whose width layoutBox has set: captions, row groups, rows
  // and cells; t grows to the width and height of its grid.
  void layout(LayoutBox* t);
  // Of the table's content: the sums of its columns' widths and spacing.
  std::pair<int, int> intrinsicWidths(LayoutBox* t);
  // CSS 2.1 §17.6.2.1 Border conflict resolution: each edge between cells, and
  // between cells and the table, is as wide as the widest border meeting there; the
  // boxes on either side take half of it (the table the outer half of its first row's
  // side edges and of the widest top and bottom edges).
  void collapseBorders(LayoutBox* t);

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
  // The widths the table's <col> and <colgroup> elements give its first cols
  // columns (auto where none does).
  std::vector<Length> columnWidths(LayoutBox* table, int cols);
  // Widens the columns' minimum and maximum widths to what columns and cells of a
  // fixed width ask (fixed[k]: the column keeps its width when room is left over), and
  // notes the percentages.
  void applyColumnWidths(LayoutBox* table, const TableGrid& grid, std::vector<int>& colMin,
                         std::vector<int>& colMax, std::vector<int>& colPct, std::vector<bool>& fixed);
  // table-layout: fixed (CSS 2.1 §17.5.2.1): the columns' widths from the columns and
  // the first row's cells alone; the others share what is left.
  std::vector<int> fixedColumns(LayoutBox* table, const TableGrid& grid, int avail);
  // Moves a cell's content down by dy (vertical-align in the cell).
  void shiftContent(LayoutBox* b, int dy);

  struct Run;  // one table's layout: its grid, columns and rows

  // CSS 2.1 §17.5.2.2 Automatic table layout, steps 1 and 2: each column's minimum and
  // maximum width from its cells, spanning cells spread over their columns, then the
  // widths of columns and cells of a fixed width.
  void columnMinMax(Run& run);
  // Columns of a percentage take their share of the table's width.
  void sharePercentages(Run& run);
  // CSS 2.1 §17.5.2 Width algorithms: the table's width shared out between the columns,
  // by the fixed layout (§17.5.2.1) or by the columns' minimum and maximum widths.
  void shareTableWidth(Run& run);
  // The room left over beyond the columns' maximum widths, shared out between them.
  void widenColumns(Run& run, long long extra);
  // CSS 2.1 §17.4: captions above the table, outside its border (the box of the table keeps
  // them, as browsers answer its rectangle), as wide as its border box.
  void placeCaptions(Run& run);
  // CSS 2.1 §17.5.3 Table height algorithms: cells at the width of the columns they span; a
  // row is as high as its tallest cell of that row alone.
  void layoutCells(Run& run);
  // CSS 2.1 §17.5.3: the rows whose cells are aligned by their baselines, as high as that
  // alignment needs.
  void alignRowBaselines(Run& run);
  // CSS 2.1 §17.5.3: cells spanning rows add what they need beyond them to their rows.
  void spreadRowSpans(Run& run);
  // Each row's top and height in whole pixels.
  void positionRows(Run& run);
  // The row groups and rows over the grid.
  void placeRows(Run& run);
  // Each cell in its slots and as high as its rows; CSS 2.1 §17.5.3: vertical-align moves
  // the content within the stretched cell.
  void placeCells(Run& run);
  // The table's border box around its grid and captions, no lower than its own height.
  void sizeTable(Run& run);

  LayoutPass& m_pass;
};

}  // namespace engine
