#pragma once
// CTBDataObj: the data object that carries one tool-bar button from a bar, or from the
// customisation dialog, to another bar.
#include "foundation/DataObj.h"

// The button a drag carries. On the data object it is 16 bytes of four 32-bit fields, the
// icon as an in-process token.
struct TBButtonRecord {
  UINT barId = 0;       // control id of the source bar; 0 from the customisation dialog
  UINT commandId = 0;
  HICON icon = nullptr;  // valid only in the writing process
  int stringIndex = 0;  // the button text's string index in the source bar
};

class CTBDataObj : public CDataObj {
 public:
  // Offers "DuvraToolBar_Information" from the start.
  CTBDataObj();

  // The button record, then the process id.
  void SetToolBarButton(UINT barId, UINT commandId, HICON icon, int stringIndex);

  CLIPFORMAT m_cfToolBarInformation = 0;

 protected:
  ~CTBDataObj() override = default;
  void InitFormats() override;
};
