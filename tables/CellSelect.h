#pragma once
// The cell selection of one table: CCellSelComb holds one or more blocks (CCellSelect), each
// a list of CCell. The selection lives in memory only and refers to live cells of the page;
// the last block is the current one. An element stands in at most one cell of the whole
// combination. Used on the UI thread only, like the table behaviour that owns it.
#include "element/ElementPtrA.h"
#include "tables/LocElemA.h"

class CCell {
 public:
  // Stores a deep clone of the cell (never put in the page) as the copy.
  void TakeCopy();
  // A fresh clone of the copy goes into the cell at this cell's position plus the offset.
  void PasteAtOffset(const CRowCol& offset) const;
  void PasteIntoTable(const CElementPtr& tableElement, const CRowCol& offset) const;

  CElementPtr elem;
  CElementPtr copy;
};

class CCellSelect : public CArray<CCell, const CCell&> {
 public:
  void AddCell(const CElementPtr& element);
  bool Contains(IUnknown* object) const;
  bool FindCellAt(POINT point, int* index = nullptr) const;
  static bool IsInCorner(const RECT& rect, POINT point);
  bool HitCellCorner(POINT point) const;
  void TakeCopies();
  void SetAnchor(const CElementPtr& cell);
  POINT TranslateAnchor(POINT point, POINT origin) const;
  bool IsAnchorCell(const CElementPtr& element, POINT origin) const;
  CElementPtr GetAnchorCell(POINT origin) const;
  RECT GetRect() const;
  void Copy(const CCellSelect& other) { *this = other; }

  int anchored = 0;
  POINT anchor{0, 0};
  POINT tableOrigin{0, 0};
  int unit = 0;
};

class CCellSelComb : public CArray<CCellSelect, const CCellSelect&> {
 public:
  void ClearAll() { RemoveAll(); }
  void AddBlock() { Add(CCellSelect()); }
  void SetLastBlockCells(const CElementPtrA& cells);
  void SelectCells(const CElementPtrA& cells);
  void AddUnselectedCells(CCellSelect& block, const CElementPtrA& cells) const;
  bool IsSelected(IUnknown* element) const;
  bool HitCell(POINT point) const;
  bool HitCellCorner(POINT point) const;
  void TakeCopies();
  void PasteCopiesAtOffset(const CRowCol& offset) const;
  void PasteCopiesIntoTable(const CElementPtr& element, const CRowCol& offset) const;
  void ClearCells(int mode) const;
  void ClearCellAttributes() const;
  bool HasCellInTable() const;
  void GetCellLocations(CLocElemA& list) const;
  void GetLocationBounds(RECT& rect) const;
  CElementPtr GetTopLeftCell() const;
  void GetTopLeftGridPos(CRowCol& position) const;
  bool IsAnchorCell(const CElementPtr& element, POINT origin) const;
  CElementPtr GetAnchorCell(POINT origin) const;
  POINT GetAnchorPoint(POINT origin) const;
  RECT GetLastBlockRect() const;
  CCellSelect* GetLastBlock();

  // ---- Clipboard texts (CellSelComb_Clip.cpp) ------------------------------------------------
  // The selected cells' outer HTML in CF_HTML, the program's own block format.
  void GetHtmlClipText(CString& text) const;
  // The selection's bounding block in CF_HTML for other programs, one TR per row.
  void GetCellBlockClipText(CString& text) const;
  void GetCellBlockHtml(CString& html) const;
  void GetCellLocationText(CString& text, const CElementPtr& referenceCell) const;
  // Plain text for other programs: cells of a row separated by tabs, rows by line breaks.
  void GetCellListText(CString& text) const;
  static void MakeCfHtml(const CString& fragment, CString& text);
  static void EncodeUtf8(const CString& text, CByteArray& bytes);
  static void SetHeaderNumber(CString& line, int number);
};
