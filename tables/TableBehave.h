#pragma once
// CTableBehave: what the table behaviour of one page TABLE does when the table bar's
// commands reach it: the cell selection it holds, its snapshot history, and the clipboard,
// structural and style commands. Everything works on the live page and builds the cell
// grid afresh; nothing of the table is cached between commands. UI thread only.
#include "tables/CellSelect.h"
#include "tables/TableClip.h"
#include "tables/TableLog.h"

class CTableBehave {
 public:
  CTableBehave();
  virtual ~CTableBehave() = default;

  // Takes the table once; the snapshot history follows it.
  void SetTable(const CElementPtr& element);
  // Drops the table, its selection and the drag flags.
  void ReleaseTable();
  bool IsOnTable(const CElementPtr& element) const { return m_table.IsSameObject(element.m_element) != 0; }
  bool HasSelection() const { return m_selection.HasCellInTable(); }
  // The token that names this behaviour in the clipboard's source format: unique in the
  // process and never an address.
  DWORD GetSourceToken() const { return m_sourceToken; }

  // ---- Cut, copy, paste and drop (TableBehave_Clipboard.cpp) --------------------------------
  void CopyCells();
  // Mode 1 shifts the rest of each row left, 2 the cells below up.
  void CutCells(int mode);
  // Mode 1 content and attributes, 2 content only, anything else attributes only.
  void PasteCells(int mode);
  void DropCells(POINT point, const CTableCellBlock& block);
  void PasteBlock(const CTableCellBlock& block, const CRowCol& target, int mode);
  void PasteCellAll(const CElementPtr& cell, LPCWSTR text);
  void PasteCellAllKeepSpan(const CElementPtr& cell, LPCWSTR text);
  void PasteCellContent(const CElementPtr& cell, LPCWSTR text);
  void PasteCellStyle(const CElementPtr& cell, LPCWSTR text);
  void PasteCellStyleKeepSpan(const CElementPtr& cell, LPCWSTR text);
  void RemoveCellsUnderSpan(const CElementPtr& cell, int rs, int cs);
  bool HasMergedCellsInWay(const CRowCol& target, const CRowCol& reference, const CTableCellBlock& block,
                           const CGrid& grid) const;
  bool FindMergedCellsIn(const CGrid& grid, const CRowCol& at, const CRowCol& span,
                         CArray<CRowCol, const CRowCol&>* positions) const;
  void SplitMergedCellsInWay(const CRowCol& target, const CRowCol& reference, const CTableCellBlock& block,
                             CGrid& grid);
  static CRowCol GetTopLeftOfPositions(const CArray<CRowCol, const CRowCol&>& positions);
  CElementPtr GetCellAtGridOffset(const CGrid& grid, const CRowCol& target, const CRowCol& position,
                                  const CRowCol& reference) const;
  // The cell under a page point, depth first from the element; a nested table's cells are
  // not searched by the outer table.
  static CElementPtr GetCellAtPoint(POINT point, const CElementPtr& element);
  virtual void ShowCutRefusal();
  // The question before merged cells are split; true for OK.
  virtual bool AskSplitMergedCells();

  // ---- Rows, columns, merge and split (TableBehave_Structure.cpp) ---------------------------
  void InsertColumn();
  void InsertRow();
  void DeleteColumn();
  void DeleteColumns(const CIntArray& columns);
  void DeleteRow();
  void DeleteRows(const CIntArray& rows);
  // Takes out those of the deleted rows that were left without cells. Other empty rows stay:
  // a row whose positions are all covered by cells from above holds up their row spans.
  void RemoveEmptyRows(const CElementPtrA& rows);
  void MergeCellsHorizontally();
  void MergeCellsVertically();
  void UnmergeCells();
  void EnlargeTable(int rows, int columns);
  void AppendRows(int count);
  void AppendColumns(int count);

  // ---- Cell and table style (TableBehave_Style.cpp) ------------------------------------------
  void Undo() { m_log.Undo(); }
  void Redo() { m_log.Redo(); }
  void ClearCellContents(int mode);
  void ClearCellStyle();
  void ClearTableStyle();
  void SetCellTextStyle(LPCWSTR color, LPCWSTR fontSize, LPCWSTR fontFamily, LPCWSTR textAlign,
                        LPCWSTR verticalAlign, LPCWSTR backgroundColor);
  void SetCellBorderLeft(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderTop(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetInnerBordersTopBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetInnerBordersLeftRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void StepCellSpacing(int step);
  void DecreaseCellSpacing(int step) { StepCellSpacing(step); }
  void IncreaseCellSpacing(int step) { StepCellSpacing(step); }
  int GetCellSpacing() const;
  void PutCellSpacing(int value);
  void ClearCellSizeAttributes();

  CElementPtr m_table;
  int m_tableSet = 0;
  CCellSelComb m_selection;
  int m_dragging = 0;
  int m_dragPending = 0;
  int m_selecting = 0;
  CTableLog m_log;

 private:
  void SetBorder(int side, bool inner, LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void WriteCell(int mode, bool block, const CElementPtr& cell, LPCWSTR text);

  DWORD m_sourceToken;
};
