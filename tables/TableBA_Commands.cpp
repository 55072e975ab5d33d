// The table bar's commands on the target table: each finds the target (telling the user when
// there is none or the choice is ambiguous) and hands the command to its behaviour.
#include "foundation/DataObjReader.h"
#include "tables/Grid.h"
#include "tables/TableBA.h"
#include "tables/TableClip.h"

void CTableBA::CutCells(int mode) {
  // Target has already told the user when it returns null, so this command and those below that
  // use it just do nothing then.
  if (CTableBehave* b = Target()) b->CutCells(mode);
}

void CTableBA::CopyCells() {
  if (CTableBehave* b = Target()) b->CopyCells();
}

void CTableBA::PasteCells(int mode) {
  if (CTableBehave* b = Target()) b->PasteCells(mode);
}

void CTableBA::InsertColumn() {
  if (CTableBehave* b = Target()) b->InsertColumn();
}

void CTableBA::InsertRow() {
  if (CTableBehave* b = Target()) b->InsertRow();
}

void CTableBA::ClearCellContents(int mode) {
  if (CTableBehave* b = Target()) b->ClearCellContents(mode);
}

void CTableBA::MergeCellsHorizontally() {
  if (CTableBehave* b = Target()) b->MergeCellsHorizontally();
}

void CTableBA::MergeCellsVertically() {
  if (CTableBehave* b = Target()) b->MergeCellsVertically();
}

void CTableBA::ClearCellStyle() {
  if (CTableBehave* b = Target()) b->ClearCellStyle();
}

void CTableBA::ClearTableStyle() {
  if (CTableBehave* b = Target()) b->ClearTableStyle();
}

void CTableBA::DeleteColumn() {
  if (CTableBehave* b = Target()) b->DeleteColumn();
}

void CTableBA::DeleteRow() {
  if (CTableBehave* b = Target()) b->DeleteRow();
}

void CTableBA::EnlargeTable(int rows, int columns) {
  if (CTableBehave* b = Target()) b->EnlargeTable(rows, columns);
}

bool CTableBA::BuildTargetGrid(CGrid& grid) {
  // On false the grid is left as the caller passed it. On true it describes the target's table at
  // this moment, so a later change to the table's structure calls for building it again.
  CTableBehave* b = Target();
  if (!b) return false;
  grid.Build(b->m_table);
  return true;
}

void CTableBA::SetCellTextStyle(LPCWSTR color, LPCWSTR fontSize, LPCWSTR fontFamily, LPCWSTR textAlign,
                                LPCWSTR verticalAlign, LPCWSTR backgroundColor) {
  if (CTableBehave* b = Target())
    b->SetCellTextStyle(color, fontSize, fontFamily, textAlign, verticalAlign, backgroundColor);
}

// The target is looked up again here, apart from the grid. The grid must therefore come from the
// same table, and the selection must not move to another table between BuildTargetGrid and this
// call; the same holds for the other border commands.
void CTableBA::SetCellBorderLeft(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  if (CTableBehave* b = Target()) b->SetCellBorderLeft(width, color, style, grid);
}

void CTableBA::SetCellBorderTop(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  if (CTableBehave* b = Target()) b->SetCellBorderTop(width, color, style, grid);
}

void CTableBA::SetCellBorderRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  if (CTableBehave* b = Target()) b->SetCellBorderRight(width, color, style, grid);
}

void CTableBA::SetCellBorderBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  if (CTableBehave* b = Target()) b->SetCellBorderBottom(width, color, style, grid);
}

void CTableBA::SetCellBordersTopBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  // The paired commands go to the behaviour's inner-border methods, unlike the four single sides
  // above.
  if (CTableBehave* b = Target()) b->SetInnerBordersTopBottom(width, color, style, grid);
}

void CTableBA::SetCellBordersLeftRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  if (CTableBehave* b = Target()) b->SetInnerBordersLeftRight(width, color, style, grid);
}

void CTableBA::UnmergeCells() {
  if (CTableBehave* b = Target()) b->UnmergeCells();
}

void CTableBA::DecreaseCellSpacing(int step) {
  // The step is passed on as given. The behaviour's decrease and increase both hand it to
  // StepCellSpacing, so the direction has to lie in the caller's value.
  if (CTableBehave* b = Target()) b->DecreaseCellSpacing(step);
}

void CTableBA::IncreaseCellSpacing(int step) {
  if (CTableBehave* b = Target()) b->IncreaseCellSpacing(step);
}

void CTableBA::ClearCellSizeAttributes() {
  if (CTableBehave* b = Target()) b->ClearCellSizeAttributes();
}

void CTableBA::RecordSnapshot() {
  // The quiet search is used so that recording a snapshot never brings up a message; without a
  // target nothing is recorded.
  const int index = FindTargetTableQuiet();
  if (index >= 0 && ElementAt(index).m_behave) ElementAt(index).m_behave->m_log.Record();
}

void CTableBA::Undo() {
  const int index = FindTargetTableQuiet();
  if (index >= 0) {
    // The index is remembered because the selection may be gone by the next call. With three
    // tables and a selection in the last, Undo stores 2; if no table is selected afterwards, the
    // next Undo finds -1 and goes to entry 2 again.
    m_lastTarget = index;
    if (CTableBehave* b = ElementAt(index).m_behave) b->Undo();
  } else if (m_lastTarget >= 0 && m_lastTarget < GetSize()) {
    if (CTableBehave* b = ElementAt(m_lastTarget).m_behave) b->Undo();
  } else {
    // Called only for its message: the quiet search has just failed, so no target is expected and
    // the result is ignored.
    FindTargetTable();
  }
}

// Shares m_lastTarget with Undo, so a Redo that finds no selection goes to the table last undone.
void CTableBA::Redo() {
  const int index = FindTargetTableQuiet();
  if (index >= 0) {
    m_lastTarget = index;
    if (CTableBehave* b = ElementAt(index).m_behave) b->Redo();
  } else if (m_lastTarget >= 0 && m_lastTarget < GetSize()) {
    if (CTableBehave* b = ElementAt(m_lastTarget).m_behave) b->Redo();
  } else {
    FindTargetTable();
  }
}

bool CTableBA::DropCellsAt(IHTMLElement* table, POINT point, const CTableCellBlock& block) {
  // A drop goes to the table it landed on, whatever table is selected, and shows no message when
  // that table has no entry.
  CTBehaveAndFactory* entry = FindEntry(table);
  if (!entry || !entry->m_behave) return false;
  // Holds the behaviour through the drop, even if its entry is released meanwhile.
  CComPtr<CTableBehave> keep(entry->m_behave);
  return keep->DropCells(point, block);
}

bool CTableBA::DropCellsAt(IHTMLElement* table, POINT point, IDataObject* data) {
  if (!table || !data) return false;
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  CTableCellBlock block;
  // Data without table cells, or with an empty block, is refused before any table is touched, and
  // the caller sees false.
  if (!CTableClip::GetTableCells(reader, block) || block.texts.IsEmpty()) return false;
  return DropCellsAt(table, point, block);
}
