#pragma once
// CTableBarAssists: the table bar's registry of its six assist panels: cut (101), paste (103),
// enlarge (115), cell style (116), spacing down (118) and up (119). The bar reads their
// choices when its buttons are pressed.
//
// Threads: UI thread only.
#include "panels/Assists.h"

class CTableBarAssists : public CAssists {
 public:
  using CAssists::CAssists;
  void CreatePanels() override;
};
