#pragma once
// CGrid: the cell grid of one page TABLE, with row and column spans spread out. Built on
// demand from the live table, used by one operation and thrown away; an operation that
// changes the table in several steps rebuilds it in between (Rebuild). Grid rows may have
// different lengths. An entry is an origin (kind 1 with a cell; row/col hold the cell
// position), a covered entry (kind 2, a copy of its origin with originRow/originCol), or a
// hole (kind 1 without a cell) that pads a short row before a covered entry.
#include "tables/RowCol.h"
#include "text/IntArray.h"

class CLocElemA;

class CGrid {
 public:
  class CEL : public CLocElem {
   public:
    bool IsSpanning() const { return rowSpan > 1 || colSpan > 1; }
    bool IsCovered() const { return kind == 2; }
    bool IsHole() const { return kind == 1 && elem.IsEmpty(); }

    int rowSpan = 1;
    int colSpan = 1;
    int kind = 1;
    int originRow = 0;
    int originCol = 0;
    int mark = -1;  // work mark of the shift-up cut; -1 otherwise
  };

  class CELa : public CArray<CEL, const CEL&> {
   public:
    void BuildRow(const CElementPtrA& cells, int row);
    // Span repair of one grid row (see Grid_SpanRepair.cpp).
    void InsertRowBefore(int a, CGrid& grid) const;
    void InsertColumnBefore(int a, const CIntArray& columns, CGrid& grid) const;
    void DeleteColumns(const CIntArray& columns) const;
    void DeleteRows(int i, const CIntArray& rows, CGrid& grid) const;
    CElementPtr MoveCellToRow(int fromRow, int fromCol, int toRow, CGrid& grid) const;
  };

  using CELaa = CArray<CELa, const CELa&>;

  // The largest spans the table code takes from a page: a page may claim any number, and
  // the grid must stay small enough to build and its arithmetic within int (the bounds
  // the HTML parser applies).
  static constexpr int kMaxColSpan = 1000;
  static constexpr int kMaxRowSpan = 65534;
  static int RowSpanOf(const CElementPtr& cell);
  static int ColSpanOf(const CElementPtr& cell);

  // ---- Building ---------------------------------------------------------------------------
  void Build(const CElementPtr& element);
  void Rebuild();
  bool SetTable(const CElementPtr& element);
  void BuildRows(const CElementPtr& element);
  void ExpandSpans();
  void ExpandSpanAt(int row, int c);
  void InsertCovered(int r, int c, const CEL& covered, int count);

  // ---- Queries ------------------------------------------------------------------------------
  int GetRowCount() const { return static_cast<int>(rows.GetSize()); }
  int GetRowLength(int row) const;
  int GetMaxRowLength() const;
  bool GetColumnOfCell(const CRowCol& cell, int& column, CEL* entry = nullptr) const;
  bool GetCellIndexAt(int row, int column, int& cellIndex, CEL* entry = nullptr) const;
  CElementPtr GetElementAt(int row, int column) const;
  bool GetEntry(int row, int column, CEL& entry) const;
  void SetEntry(int row, int column, const CEL& entry);
  bool GetOrigin(int row, int column, int& originRow, int& originCol) const;
  bool GetLeftNeighbour(const CRowCol& cell, CRowCol& neighbour) const;
  bool GetUpperNeighbour(const CRowCol& cell, CRowCol& neighbour) const;
  bool GetRightNeighbour(const CRowCol& cell, CRowCol& neighbour) const;
  bool GetLowerNeighbour(const CRowCol& cell, CRowCol& neighbour) const;
  CElementPtr GetLeftCellOfSameHeight(const CLocElem& location) const;
  CRowCol GetGridPosition(const CElementPtr& cell, int* failed = nullptr) const;
  int GetClippedRowSpan(int row, int column) const;
  int GetClippedColSpan(int row, int column) const;
  int GetInsertIndex(int row, int column) const;
  bool GetInsertIndexLive(int row, int column, int& index) const;
  void ToGridPositions(const CLocElemA& in, CLocElemA& out) const;

  // ---- Span repair (Grid_SpanRepair.cpp) ---------------------------------------------------
  void InsertRows(const CIntArray& rowList);
  void InsertColumns(const CIntArray& columnList);
  void WidenSpanEntries(int a, int c, const CEL& entry, int newColSpan);
  void DeleteColumns(const CIntArray& columnList);
  void DeleteRows(const CIntArray& rowList);
  void SplitCells(const CLocElemA& cells);
  void SplitCell(int row, int c);
  void AddCellsAt(int r, int c, int n);
  bool GetUpperCellOfSameWidth(const CRowCol& cell, CRowCol& upper) const;

  // ---- Cutting with shift (Grid_Cut.cpp) ------------------------------------------------------
  bool CutCells(CLocElemA& cutList, int mode);
  bool CutCellsShiftLeft(CLocElemA& cutList);
  bool CutCellsShiftUp(CLocElemA& cutList);
  bool CanShiftLeft(const CLocElemA& cutList) const;
  bool CanShiftUp(const CLocElemA& cutList) const;
  void CollectRightBlockers(const CLocElemA& gridCuts, CLocElemA& blockers) const;
  void CollectLowerBlockers(const CLocElemA& gridCuts, CLocElemA& blockers) const;
  bool CheckRowWidths(const CLocElemA& gridCuts, const CLocElemA& blockers) const;
  bool CheckColumnHeights(const CLocElemA& gridCuts, const CLocElemA& blockers) const;
  void ShiftUp(CLocElemA& cutList);
  void MarkShifts(const CLocElemA& gridCuts);
  bool IsCutPosition(const CLocElemA& gridCuts, int row, int column) const;
  void MoveCellsUp();
  void MoveEntry(const CRowCol& s, const CRowCol& d);
  void FillVacated();

  CELaa rows;
  CElementPtr table;

 private:
  // A new element of the tag in the table's document; empty when it cannot be made.
  CElementPtr CreateInTable(LPCWSTR tag) const;
  // A new cell of an inserted row or column. It holds a no-break space: an empty cell is drawn
  // almost without height or width, and the insertion would look as if nothing happened.
  CElementPtr CreateInsertedCell() const;
  bool InGrid(int row, int column) const;
};
