#include "panels/TableBarAssists.h"

#include "panels/TL_CellSpDn.h"
#include "panels/TL_CellSpUp.h"
#include "panels/TL_CellStyle.h"
#include "panels/TL_Cut.h"
#include "panels/TL_EnlargeTable.h"
#include "panels/TL_Paste.h"

void CTableBarAssists::CreatePanels() {
  AddPanel(101, new CTL_Cut, CTL_Cut::IDD);
  AddPanel(103, new CTL_Paste, CTL_Paste::IDD);
  AddPanel(115, new CTL_EnlargeTable, CTL_EnlargeTable::IDD);
  AddPanel(116, new CTL_CellStyle, CTL_CellStyle::IDD);
  AddPanel(118, new CTL_CellSpDn, CTL_CellSpDn::IDD);
  AddPanel(119, new CTL_CellSpUp, CTL_CellSpUp::IDD);
}
