#pragma once
// CTB_BackImage: the background image panel, the image line panel with a repeat kind and a
// position for the image; its value is the declaration its preview last showed.
//
// Threads: UI thread only.
#include "panels/TB_BmpULine.h"

class CTB_BackImage : public CTB_BmpULine {
 public:
  static constexpr UINT IDD = 260;
  static constexpr int IDC_REPEAT = 1013;

  CTB_BackImage() : CTB_BmpULine(IDD) {}

  // "url('path') <position> <repeat>" as the preview last showed it; "" before the first.
  CString& GetParameter(CString& out) override;
  // By the repeat and position lists; "" (and an emptied position list) for a tiled image or
  // a position list without a valid choice.
  CString GetPositionText() override;
  void UpdatePreview() override;

  BOOL OnInitDialog() override;

  // The repeat value of the repeat list's choice ("repeat" without one).
  CString GetRepeatText();

 protected:
  // Fills the position list with the positions the repeat kind offers and selects the middle.
  void FillPositions();

  DECLARE_MESSAGE_MAP()
  void OnRepeatChanged();
};
