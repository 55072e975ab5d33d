#pragma once
// A read-only text box of the widget tree, drawn with GDI+: an optional background, one line
// of text in "Meiryo UI" and an optional frame. Owners write the settings directly and repaint.
#include "platform/mfc/String.h"
#include "widgets/ColorF.h"
#include "widgets/MyArea.h"

class CMyA_Edit : public CMyArea {
 public:
  void SetText(LPCWSTR newText) { text = newText; }
  void SetCentred() { vAlign = hAlign = 2; }
  // One line, neither wrapped nor clipped: a long text runs over the edges. Without the font
  // only the background and the frame show.
  void DrawSelf(Gdiplus::Graphics* g) override;

  float fontSize = 8;  // points
  CColorF textColor = CColorF(0xFF000000);
  CColorF backColor = CColorF(0x00FFFFFF);
  CColorF frameColor = CColorF(0x00FFFFFF);
  CString text;
  int vAlign = 1;  // 1 top, 2 centre, 3 bottom
  int hAlign = 1;  // 1 left, 2 centre, 3 right
};
