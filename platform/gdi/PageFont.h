#pragma once
// Fonts for the text of pages, chosen as a desktop browser on the same machine chooses them,
// apart from the program's own windows, whose fonts resolve through the program's own
// configuration to the Japanese faces (FontSystem.h).
//
// A page's family list resolves through the machine's own fontconfig configuration: each
// family of the list in turn is taken when fontconfig's match for it is one of the faces the
// configuration binds to that name (the name itself or a face it stands for, as "Arial" for
// Liberation Sans); the generic families ask for the faces browsers ask for ("Times New Roman"
// for serif and the page's default, "Arial" for sans-serif, "Monospace" for monospace). A
// character the face lacks is drawn in the first face of fontconfig's own preference order for
// the text's language that has it (Japanese text in the IPA faces). Sizes are exact (fractions
// of a pixel); metrics are those browsers lay lines out with: ascent, descent and line gap each
// rounded to the nearest pixel, reported as the text metrics' ascent, descent and external
// leading.
#include <string>
#include <string_view>

#include "platform/gdi/Gdi.h"

struct PageFontRequest {
  std::u16string families;  // a CSS font-family list as written; "" for the page's default
  double sizePx = 16;
  LONG weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  // Pixels set between every two characters (letter-spacing), with their fractions.
  double letterSpacing = 0;
  std::string lang;  // the text's language ("" for the browser's own, English)
  bool operator==(const PageFontRequest&) const = default;
};

// A font for the request; delete it with DeleteObject. Its LOGFONT names the face chosen.
HFONT CreatePageFont(const PageFontRequest& request);

// The advance of the text in a page font, in pixels with their fractions (a browser adds the
// exact advances of a line's words); 0 for what is no page font.
double PageTextWidth(HFONT font, std::u16string_view text);

// What browsers size a text field by in a page font's face, in pixels at its size with their
// fractions: the average character width the face states (its OS/2 table) and the width of the
// box all its glyphs fit in (its head table); 0 where the face states none.
struct PageFieldWidths {
  double average = 0;
  double box = 0;
};
PageFieldWidths PageFontFieldWidths(HFONT font);

// What the font-relative units ch and ex stand for in a page font's face, in pixels at its size
// with their fractions: the advance of "0" and the x-height (the one the face states, else the
// height of its "x"); 0 for what is no page font.
struct PageFontUnits {
  double zero = 0;
  double xHeight = 0;
};
PageFontUnits PageFontUnitsOf(HFONT font);

// The face a page's family list is drawn in (its first choice, before any per-character
// fallback). Any thread may ask.
std::u16string PageFontFace(std::u16string_view families, LONG weight = FW_NORMAL, bool italic = false);

// Makes the face of a page's own font file (TrueType, OpenType, WOFF or WOFF2, as an @font-face
// rule names it) known to page text under family, at the weight and slant the rule gives it,
// for the life of the process. family is a name of the caller's making that no face of the
// machine has, so that the face reaches only the page whose rule it is. False when the file
// holds no face the font library reads. Any thread; a page's faces are best added before its
// text is measured.
bool AddPageFontFile(const std::string& path, const std::string& family, int weight, bool italic);
