// The colour chooser of completion and of the colour command, and the colour notations.
#include "source/KeyPopColour.h"

#include "platform/mfc/WinApp.h"
#include "source/KeyPop.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"

// The prefix counts the opening characters of each notation, so 4 covers both "rgb(" and "hsl(",
// and 5 their alpha forms. A new format needs its own count here, or the cut below removes the
// wrong number of characters.
CString FormatColourText(COLORREF colour, int format, int prefixMode) {
  CString text;
  int prefix = 0;
  switch (format) {
    case 2:
      text = CHtmlStr::FormatHexColor(colour);
      prefix = 1;
      break;
    case 3:
      text = CHtmlStr::FormatRgbColor(colour);
      prefix = 4;
      break;
    case 4:
      text = CHtmlStr::FormatRgbaColor(colour);
      prefix = 5;
      break;
    case 5:
      text = CHtmlStr::FormatHslColor(colour);
      prefix = 4;
      break;
    case 6:
      text = CHtmlStr::FormatHslaColor(colour);
      prefix = 5;
      break;
    default:
      return CString();
  }
  // With format 3, "rgb(255,0,0)" becomes "255,0,0)": only the start is cut, and the closing
  // bracket stays.
  if (prefixMode != 1) text = text.Mid(prefix);
  return text;
}

int CKeyPop::PickColour(CString& text, int mode, int format, COLORREF preselected, CWnd* owner) {
  ColourChooser choose = g_colourChooser.Get();
  if (!choose) return 0;
  // The chooser takes a real colour by reference, so CLR_INVALID becomes 0 here and the FALSE flag
  // tells it that nothing is preselected.
  COLORREF colour = preselected == CLR_INVALID ? 0 : preselected;
  if (!choose(owner ? owner : AfxGetMainWnd(), colour, preselected != CLR_INVALID ? TRUE : FALSE)) return 0;
  const CString chosen = FormatColourText(colour, format, mode);
  // An OK with a format that has no text, such as 1, counts as cancelled and leaves the caller's
  // text alone.
  if (chosen.IsEmpty()) return 0;
  text = chosen;
  return 1;
}

void CKeyPop::InsertPickedColour(int mode, int format) {
  if (!m_source) return;
  CString text;
  if (!PickColour(text, mode, format, CLR_INVALID, m_source)) return;
  m_source->InsertAtSelectionStart(text.GetString());
}
