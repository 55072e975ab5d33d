// The table bar's show, hide and commands.
#include "tables/EditTableLive.h"

#include "app/foundation/IMainFrameHost.h"
#include "design/DesignView.h"
#include "platform/mfc/WinApp.h"
#include "tables/Grid.h"
#include "tables/TableBA.h"

// The cast also gives null when the view's behaviours are of another type, so callers need only
// one null check.
CTableBA* CEditTableLive::GetTableBA() const {
  CDesignView* view = m_frame ? m_frame->GetDesignView() : nullptr;
  return view ? dynamic_cast<CTableBA*>(view->GetTableBehaviors()) : nullptr;
}

void CEditTableLive::ShowBar() {
  // A repeated call stops here, so AttachAll runs once for each change from hidden to shown.
  if (m_shown) return;
  m_shown = 1;
  if (CTableBA* set = GetTableBA()) set->AttachAll();
}

void CEditTableLive::HideBar() {
  if (!m_shown) return;
  m_shown = 0;
  if (CTableBA* set = GetTableBA()) set->DetachAll();
}

void CEditTableLive::OnCommand(UINT id) {
  if (id < 101 || id > 120) return;
  CTableBA* set = GetTableBA();
  if (!set) return;
  // Copying leaves before the snapshot and the notice to the frame, since neither is wanted for a
  // command that leaves the page as it is.
  if (id == 102) {
    set->CopyCells();
    return;
  }
  // The snapshot comes before the switch so that it holds the state the command is about to
  // change. Undo and redo (104 and 105) record none, as they move through the snapshots already
  // recorded.
  if (id != 104 && id != 105) set->RecordSnapshot();
  CComPtr<IHTMLElement> target;
  // Fetched before the command runs, so the frame is told of the table that was the target
  // beforehand.
  set->GetTargetTableElement(&target);
  switch (id) {
    case 101: set->CutCells(m_cutMode); break;
    case 103: set->PasteCells(m_pasteMode); break;
    case 104: set->Undo(); break;
    case 105: set->Redo(); break;
    // The braces end the wait cursor's life with the command, before the frame refreshes, and keep
    // the later case labels from jumping past its initialisation.
    case 106: {
      CWaitCursor wait;
      set->InsertColumn();
      break;
    }
    case 107: {
      CWaitCursor wait;
      set->InsertRow();
      break;
    }
    case 108: set->ClearCellContents(2); break;
    case 109: set->MergeCellsHorizontally(); break;
    case 110: set->MergeCellsVertically(); break;
    case 111: set->ClearCellStyle(); break;
    case 112: set->ClearTableStyle(); break;
    case 113: set->DeleteColumn(); break;
    case 114: set->DeleteRow(); break;
    case 115: set->EnlargeTable(m_enlargeRows, m_enlargeColumns); break;
    case 116: {
      CWaitCursor wait;
      RunCellStyle(*set);
      break;
    }
    case 117: set->UnmergeCells(); break;
    case 118: set->DecreaseCellSpacing(m_spacingDownStep); break;
    case 119: set->IncreaseCellSpacing(m_spacingUpStep); break;
    case 120: set->ClearCellSizeAttributes(); break;
    default: break;
  }
  if (m_frame) m_frame->SetModifiedAndRefresh(target);
}

// Text style goes first, then the borders, all six steps sharing the one grid. The index into the
// three border arrays picks the side: 0 left, 1 top, 2 right, 3 bottom, 4 between rows, 5 between
// columns; a new order here must match the members' order.
void CEditTableLive::RunCellStyle(CTableBA& set) {
  // One look for the target: without one the user hears of it once, not once per step.
  CGrid grid;
  if (!set.BuildTargetGrid(grid)) return;
  set.SetCellTextStyle(m_textColor, m_fontSize, m_fontFamily, m_textAlign, m_verticalAlign, m_backgroundColor);
  set.SetCellBorderLeft(m_borderWidth[0], m_borderColor[0], m_borderStyle[0], grid);
  set.SetCellBorderTop(m_borderWidth[1], m_borderColor[1], m_borderStyle[1], grid);
  set.SetCellBorderRight(m_borderWidth[2], m_borderColor[2], m_borderStyle[2], grid);
  set.SetCellBorderBottom(m_borderWidth[3], m_borderColor[3], m_borderStyle[3], grid);
  set.SetCellBordersTopBottom(m_borderWidth[4], m_borderColor[4], m_borderStyle[4], grid);
  set.SetCellBordersLeftRight(m_borderWidth[5], m_borderColor[5], m_borderStyle[5], grid);
}
