#pragma once
// CRowCol and CLocElem: the two coordinate pairs of all table code. A cell position is
// (row, cell index among the TD/TH children of its TR); a grid position is (row, grid
// column) once row and column spans are spread out. Which one a value holds is the
// caller's to know; both share the same type.
#include "element/ElementPtr.h"

struct CRowCol {
  int row = 0;
  int col = 0;

  CRowCol() = default;
  CRowCol(int r, int c) : row(r), col(c) {}

  bool operator==(const CRowCol& other) const { return row == other.row && col == other.col; }
  bool operator!=(const CRowCol& other) const { return !(*this == other); }
  // Row-major order: row first, then column.
  bool operator<(const CRowCol& other) const {
    return row < other.row || (row == other.row && col < other.col);
  }
  bool operator>(const CRowCol& other) const { return other < *this; }
  // Column-major order: column first, then row.
  bool IsBeforeColumnWise(const CRowCol& other) const {
    return col < other.col || (col == other.col && row < other.row);
  }
  CRowCol operator+(const CRowCol& offset) const { return {row + offset.row, col + offset.col}; }
  CRowCol operator-(const CRowCol& offset) const { return {row - offset.row, col - offset.col}; }
};

// A position with the cell element standing there (one reference held, copied by value).
class CLocElem : public CRowCol {
 public:
  CLocElem() = default;
  CLocElem(int r, int c, const CElementPtr& element) : CRowCol(r, c), elem(element) {}

  // Row and column become the cell position of elem; (0, 0) when it cannot be found.
  void SetFromElement();
  // "(row,col,rowSpan,colSpan)", the spans as the page reports them.
  void GetText(CString& text) const;
  void GetOuterHtml(CString& html) const;
  void GetInnerText(CString& text) const;
  void SetStyle(LPCWSTR property, LPCWSTR value) const;
  // Sides are 1 left, 2 top, 3 right, 4 bottom; see CLocElemA for the rules.
  void SetOuterBorder(int side, LPCWSTR property, LPCWSTR value, const class CLocElemA& list,
                      const class CGrid& grid) const;
  void SetInnerBorder(int side, LPCWSTR property, LPCWSTR value, const class CLocElemA& list,
                      const class CGrid& grid) const;
  // Width and height attributes and inline style emptied on the cell and on its TR.
  void ClearSizes() const;

  CElementPtr elem;
};
