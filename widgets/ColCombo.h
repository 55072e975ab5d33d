#pragma once
// A drop-down list of texts; an item whose text holds a colour code ("#" and hexadecimal
// digits) shows a small swatch of that colour after its text.
#include "platform/mfc/ControlWnds.h"

class CColCombo : public CComboBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT d) override;
  // The colour of the first "#" colour code in `text`; FALSE when it holds none.
  static BOOL GetItemColor(LPCWSTR text, COLORREF& c);
};
