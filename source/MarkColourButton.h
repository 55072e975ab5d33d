#pragma once
// CMarkColourButton: the find dialog's owner-drawn "色設定" button, which shows the mark
// colours: its face in the mark background colour, its caption in the mark text colour.
#include "platform/mfc/ControlWnds.h"

class CMarkColourButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT d) override;

  COLORREF faceColor = 0x00FF0000;  // blue
  COLORREF textColor = 0x00FFFFFF;  // white
};
