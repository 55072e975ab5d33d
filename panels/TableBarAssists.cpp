#include "panels/TableBarAssists.h"

#include "panels/TL_CellSpDn.h"
#include "panels/TL_CellSpUp.h"
#include "panels/TL_CellStyle.h"
#include "panels/TL_Cut.h"
#include "panels/TL_EnlargeTable.h"
#include "panels/TL_Paste.h"

void CTableBarAssists::CreatePanels() {
  // The panels belong to the bar's window, as the bar belongs to the main frame: they stay
  // above the page they pop up over, so that their controls take the mouse there.
  CWnd* bar = m_owner;
  AddPanel(101, new CTL_Cut, CTL_Cut::IDD, bar);
  AddPanel(103, new CTL_Paste, CTL_Paste::IDD, bar);
  AddPanel(115, new CTL_EnlargeTable, CTL_EnlargeTable::IDD, bar);
  AddPanel(116, new CTL_CellStyle, CTL_CellStyle::IDD, bar);
  AddPanel(118, new CTL_CellSpDn, CTL_CellSpDn::IDD, bar);
  AddPanel(119, new CTL_CellSpUp, CTL_CellSpUp::IDD, bar);
}
