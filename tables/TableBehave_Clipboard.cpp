// Cut, copy, paste and drop of cell blocks.
#include <algorithm>

#include "foundation/DataObj.h"
#include "platform/com/ComBSTR.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "tables/Grid.h"
#include "tables/TableBehave.h"
#include "tables/TableElementPtr.h"
#include "text/TagAnal.h"

namespace {

// A copied cell brings its id along. When another element of the page has that id (the cell
// was copied, not cut, or dropped from the same page), the cell keeps its own id instead: a
// page must never hold two elements with one id.
void KeepIdUnique(const CElementPtr& cell, const CString& ownId) {
  const CString id = cell.GetId();
  if (id.IsEmpty() || id == ownId) return;
  CComPtr<IHTMLDocument2> document;
  cell.GetDocument(&document);
  if (!document) return;
  cell.RemoveAttribute(u"id");
  CComPtr<IHTMLElement> holder;
  CComBSTR name(id.GetString());
  document->getElementById(name, &holder);
  if (!holder) {
    cell.SetAttribute(u"id", id.GetString());
  } else if (!ownId.IsEmpty()) {
    cell.SetAttribute(u"id", ownId.GetString());
  }
}

// The first construct of the text gives the cell its inner HTML and/or its attributes. The
// text is taken as copied: line breaks inside PRE or TEXTAREA content, and those between
// words, stay what they were.
void ApplyCellHtml(const CElementPtr& cell, LPCWSTR html, bool inner, bool attributes) {
  if (cell.IsEmpty()) return;
  CTagAnal2 anal;
  anal.AnalyzeText(html ? html : u"", 0);
  if (anal.Root().ChildCount() == 0) return;
  CTagAnal::CFinder* first = anal.Root().ChildAt(0);
  if (inner) {
    CComBSTR content(first->GetInnerText());
    cell->put_innerHTML(content);
  }
  if (!attributes) return;
  const CString ownId = cell.GetId();
  first->attrs.ApplyToElement(cell.m_element);
  KeepIdUnique(cell, ownId);
}

void SetSpans(const CElementPtr& cell, int rs, int cs) {
  CString text;
  text.Format(u"%d", rs);
  cell.SetAttribute(u"rowSpan", text.GetString());
  text.Format(u"%d", cs);
  cell.SetAttribute(u"colSpan", text.GetString());
}

bool IsSpan(const CRowCol& span) { return span.row > 1 || span.col > 1; }

}  // namespace

// ---- Copy and cut -----------------------------------------------------------------------------

void CTableBehave::CopyCells() {
  // The same data object and formats a drag of the cells carries.
  CComPtr<CDataObj> data(new CDataObj);
  FillCellData(*data, m_selection.GetTopLeftCell());
  data->CopyToClipboard();
}

void CTableBehave::CutCells(int mode) {
  CopyCells();
  CLocElemA list;
  m_selection.GetCellLocations(list);
  CGrid grid;
  grid.Build(m_table);
  if (!grid.CutCells(list, mode)) ShowCutRefusal();
}

void CTableBehave::ShowCutRefusal() { AfxMessageBox(u"結合セルが邪魔でカットできません！", MB_ICONERROR | MB_OK); }

bool CTableBehave::AskSplitMergedCells() {
  return AfxMessageBox(u"セルの結合を解除します。よろしいですか？", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

// ---- Cell writers ------------------------------------------------------------------------------

void CTableBehave::PasteCellAll(const CElementPtr& cell, LPCWSTR text) {
  ApplyCellHtml(cell, text, true, true);
  const int rs = CGrid::RowSpanOf(cell), cs = CGrid::ColSpanOf(cell);
  cell.RemoveAttribute(u"rowSpan");
  cell.RemoveAttribute(u"colSpan");
  if (rs > 1 || cs > 1) {
    RemoveCellsUnderSpan(cell, rs, cs);
    SetSpans(cell, rs, cs);
  }
}

void CTableBehave::PasteCellAllKeepSpan(const CElementPtr& cell, LPCWSTR text) {
  const int rs = CGrid::RowSpanOf(cell), cs = CGrid::ColSpanOf(cell);
  ApplyCellHtml(cell, text, true, true);
  cell.RemoveAttribute(u"rowSpan");
  cell.RemoveAttribute(u"colSpan");
  if (rs > 1 || cs > 1) SetSpans(cell, rs, cs);
}

void CTableBehave::PasteCellContent(const CElementPtr& cell, LPCWSTR text) {
  ApplyCellHtml(cell, text, true, false);
}

void CTableBehave::PasteCellStyle(const CElementPtr& cell, LPCWSTR text) {
  ApplyCellHtml(cell, text, false, true);
  const int rs = CGrid::RowSpanOf(cell), cs = CGrid::ColSpanOf(cell);
  cell.RemoveAttribute(u"rowSpan");
  cell.RemoveAttribute(u"colSpan");
  if (rs > 1 || cs > 1) {
    RemoveCellsUnderSpan(cell, rs, cs);
    SetSpans(cell, rs, cs);
  }
}

void CTableBehave::PasteCellStyleKeepSpan(const CElementPtr& cell, LPCWSTR text) {
  const int rs = CGrid::RowSpanOf(cell), cs = CGrid::ColSpanOf(cell);
  ApplyCellHtml(cell, text, false, true);
  cell.RemoveAttribute(u"rowSpan");
  cell.RemoveAttribute(u"colSpan");
  if (rs > 1 || cs > 1) SetSpans(cell, rs, cs);
}

void CTableBehave::WriteCell(int mode, bool block, const CElementPtr& cell, LPCWSTR text) {
  if (mode == 1)
    block ? PasteCellAll(cell, text) : PasteCellAllKeepSpan(cell, text);
  else if (mode == 2)
    PasteCellContent(cell, text);
  else
    block ? PasteCellStyle(cell, text) : PasteCellStyleKeepSpan(cell, text);
}

void CTableBehave::RemoveCellsUnderSpan(const CElementPtr& cell, int rs, int cs) {
  CGrid grid;
  grid.Build(cell);
  int failed = 0;
  const CRowCol p = grid.GetGridPosition(cell, &failed);
  if (failed) return;
  const int lastRow = std::min(p.row + rs, grid.GetRowCount());
  for (int r = p.row; r < lastRow; ++r) {
    const int first = r == p.row ? p.col + 1 : p.col;
    const int last = std::min(p.col + cs, grid.GetRowLength(r));
    for (int c = first; c < last; ++c) {
      CGrid::CEL e;
      // Never the pasted cell itself, which a span from above may name.
      if (grid.GetEntry(r, c, e) && !e.elem.IsSameObject(cell.m_element)) e.elem.RemoveFromParent();
    }
  }
}

// ---- Placing a block -----------------------------------------------------------------------------

CRowCol CTableBehave::GetTopLeftOfPositions(const CArray<CRowCol, const CRowCol&>& positions) {
  if (positions.IsEmpty()) return {0, 0};
  CRowCol least = positions[0];
  for (const CRowCol& p : positions) {
    least.row = std::min(least.row, p.row);
    least.col = std::min(least.col, p.col);
  }
  return least;
}

CElementPtr CTableBehave::GetCellAtGridOffset(const CGrid& grid, const CRowCol& target, const CRowCol& position,
                                              const CRowCol& reference) const {
  const CRowCol q = target + (position - reference);
  CGrid::CEL e;
  if (!grid.GetEntry(q.row, q.col, e)) return CElementPtr();
  return e.elem;
}

bool CTableBehave::FindMergedCellsIn(const CGrid& grid, const CRowCol& at, const CRowCol& span,
                                     CArray<CRowCol, const CRowCol&>* positions) const {
  int count = 0;
  const int lastRow = std::min(at.row + std::max(span.row, 1), grid.GetRowCount());
  for (int r = at.row; r < lastRow; ++r) {
    const int lastCol = std::min(at.col + std::max(span.col, 1), grid.GetRowLength(r));
    for (int c = at.col; c < lastCol; ++c) {
      CGrid::CEL e;
      if (!grid.GetEntry(r, c, e) || e.elem.IsEmpty()) continue;
      if (e.IsCovered()) {
        ++count;
        if (positions) positions->Add(CRowCol(r, c));
      }
      if (e.IsSpanning()) {
        ++count;
        if (positions) positions->Add(CRowCol(r, c));
      }
    }
  }
  return count >= 1;
}

bool CTableBehave::HasMergedCellsInWay(const CRowCol& target, const CRowCol& reference,
                                       const CTableCellBlock& block, const CGrid& grid) const {
  for (INT_PTR j = 0; j < block.positions.GetSize(); ++j) {
    const CRowCol q = target + (block.positions[j] - reference);
    CGrid::CEL e;
    if (!grid.GetEntry(q.row, q.col, e)) continue;
    const CRowCol span = j < block.spans.GetSize() ? block.spans[j] : CRowCol(1, 1);
    if (IsSpan(span)) {
      if (FindMergedCellsIn(grid, q, span, nullptr)) return true;
    } else if (e.IsCovered() || e.IsSpanning()) {
      return true;
    }
  }
  return false;
}

void CTableBehave::SplitMergedCellsInWay(const CRowCol& target, const CRowCol& reference,
                                         const CTableCellBlock& block, CGrid& grid) {
  CArray<CRowCol, const CRowCol&> found;
  for (INT_PTR j = 0; j < block.positions.GetSize(); ++j) {
    const CRowCol q = target + (block.positions[j] - reference);
    CGrid::CEL e;
    if (!grid.GetEntry(q.row, q.col, e)) continue;
    const CRowCol span = j < block.spans.GetSize() ? block.spans[j] : CRowCol(1, 1);
    if (!IsSpan(span)) {
      if (e.IsCovered() || e.IsSpanning()) {
        grid.SplitCell(q.row, q.col);
        grid.Rebuild();
      }
      continue;
    }
    if (!FindMergedCellsIn(grid, q, span, &found)) continue;
    for (const CRowCol& p : found) {
      grid.SplitCell(p.row, p.col);
      grid.Rebuild();
    }
  }
}

void CTableBehave::PasteBlock(const CTableCellBlock& block, const CRowCol& target, int mode) {
  const CRowCol reference = block.reference;
  const INT_PTR n = std::min<INT_PTR>({static_cast<INT_PTR>(std::max(block.count, 0)), block.positions.GetSize(),
                                       block.texts.GetSize()});
  for (INT_PTR j = 0; j < n; ++j) {
    // Each write may take cells out under a span: the grid is read afresh for every cell.
    CGrid grid;
    grid.Build(m_table);
    CElementPtr cell = GetCellAtGridOffset(grid, target, block.positions[j], reference);
    if (!cell.IsEmpty()) WriteCell(mode, true, cell, block.texts[j].GetString());
  }
}

void CTableBehave::PasteCells(int mode) {
  if (!CTableClip::HasCells()) return;
  CRowCol target(0, 0);
  m_selection.GetTopLeftGridPos(target);
  CTableCellBlock block;
  if (!CTableClip::GetTableCells(block)) return;
  block.reference = GetTopLeftOfPositions(block.positions);
  // A single cell goes into every selected cell, each keeping its own spans. Without a span
  // list (a location text that lost it) the cell's spans are unknown, and keeping the
  // targets' spans is the choice that cannot tear the table.
  const bool plainSpan = block.spans.IsEmpty() || !IsSpan(block.spans[0]);
  if (block.count == 1 && !block.texts.IsEmpty() && (mode == 2 || plainSpan)) {
    CLocElemA list;
    m_selection.GetCellLocations(list);
    for (const CLocElem& location : list) WriteCell(mode, false, location.elem, block.texts[0].GetString());
    return;
  }
  CGrid grid;
  grid.Build(m_table);
  if (HasMergedCellsInWay(target, block.reference, block, grid)) {
    if (!AskSplitMergedCells()) return;
    SplitMergedCellsInWay(target, block.reference, block, grid);
  }
  PasteBlock(block, target, mode);
}

bool CTableBehave::DropCells(POINT point, const CTableCellBlock& block) {
  CElementPtr cell = GetCellAtPoint(point, m_table);
  // Nothing to change, so nothing to undo: a snapshot here would make the next undo seem idle.
  if (cell.IsEmpty()) return false;
  CGrid grid;
  grid.Build(m_table);
  int failed = 0;
  const CRowCol target = grid.GetGridPosition(cell, &failed);
  if (failed) return false;
  const bool merged = HasMergedCellsInWay(target, block.reference, block, grid);
  if (merged && !AskSplitMergedCells()) return false;
  m_log.Record();
  if (merged) SplitMergedCellsInWay(target, block.reference, block, grid);
  PasteBlock(block, target, 1);
  return true;
}
