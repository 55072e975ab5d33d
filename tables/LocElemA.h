#pragma once
// CLocElemA: a list of cells with their positions, what the table commands and the
// clipboard texts work on instead of the selection blocks. Its locations are cell positions
// unless a step converts them to grid positions (CGrid::ToGridPositions).
#include "tables/RowCol.h"
#include "text/IntArray.h"

class CGrid;

class CLocElemA : public CArray<CLocElem, const CLocElem&> {
 public:
  // Inserted before the first greater location (row-major); equal ones keep arrival order.
  void AddElementSorted(const CElementPtr& cell);
  // Not inserted when an equal (row, col) is present; else kept in row-major order.
  void InsertSortedUnique(const CLocElem& location);
  void InsertColumnWise(const CLocElem& location);
  void MergeColumnWise(const CLocElemA& other);
  bool FindAt(const CRowCol& position, CLocElem* found = nullptr) const;
  bool HasRow(int row) const;
  int IndexOfElement(IUnknown* object) const;
  int IndexOfPosition(const CRowCol& position) const;
  // Smallest and largest col and row, inclusive; the rectangle is untouched for no locations.
  void GetBounds(RECT& rect) const;
  void GetGridBounds(RECT& rect) const;
  void GetListText(CString& text) const;
  void GetGridListText(CString& text, const CGrid& grid) const;
  // The cells' outer HTML, one after the other, as the engine writes them.
  void GetOuterHtml(CString& text) const;
  void GetInnerText(CString& text) const;
  void SetStyle(LPCWSTR property, LPCWSTR value) const;
  void SetOuterBorder(int side, LPCWSTR property, LPCWSTR value, const CGrid& grid) const;
  void SetInnerBorder(int side, LPCWSTR property, LPCWSTR value, const CGrid& grid) const;
  bool ContainsGridPosition(const CRowCol& cell, const CGrid& grid, int* index = nullptr) const;
  void ClearSizes() const;
  void CollectRows(CIntArray& rows) const;
  void CollectGridColumns(CIntArray& columns) const;
  void DeleteCellsShiftLeft() const;
  void DeleteCellsShiftUp() const;

  // Merging (LocElemA_Merge.cpp): a run of listed cells collapses into its first cell.
  void MergeHorizontally(int row, const CElementPtr& tableElement);
  void MergeVertically();
  void MergeCellsH(int kept, int removed) const;
  void MergeCellsV(int kept, int removed) const;
};
