// The colour notations the colour chooser's answer is written in, with and without the
// prefix a caret may already stand behind.
#include <gtest/gtest.h>

#include "platform/gdi/GdiTypes.h"
#include "source/KeyPop.h"
#include "source/KeyPopColour.h"

namespace {

TEST(KeyPopColour, EveryFormatWithAndWithoutItsPrefix) {
  struct Case {
    int format, mode;
    const char16_t* text;
  };
  // Mode 1 writes the whole notation and mode 2 leaves out the part already typed, so format 3
  // gives "rgb(255,0,0)" or "255,0,0)". Formats 1 and 7 lie just outside the range 2 to 6 and give
  // empty text.
  const COLORREF red = RGB(255, 0, 0);
  const Case cases[] = {
      {2, 1, u"#ff0000"},          {2, 2, u"ff0000"},
      {3, 1, u"rgb(255,0,0)"},     {3, 2, u"255,0,0)"},
      {4, 1, u"rgba(255,0,0,1.0)"}, {4, 2, u"255,0,0,1.0)"},
      {5, 1, u"hsl(0,100%,50%)"},  {5, 2, u"0,100%,50%)"},
      {6, 1, u"hsla(0,100%,50%,1.0)"}, {6, 2, u"0,100%,50%,1.0)"},
      {1, 1, u""},                 {7, 1, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatColourText(red, c.format, c.mode), CString(c.text)) << c.format << "/" << c.mode;
}

TEST(KeyPopColour, WithoutAChooserNothingIsPicked) {
  // The override puts a null chooser in the global for this scope. The text is filled beforehand
  // so that any write on this path would show.
  ScopedServiceOverride<ColourChooser> none(g_colourChooser, nullptr);
  CString text = u"kept";
  EXPECT_EQ(CKeyPop::PickColour(text, 1, 2, CLR_INVALID), 0);
  EXPECT_EQ(text, CString(u"kept"));
}

TEST(KeyPopColour, TheChoosersAnswerIsWrittenAndItsStartIsThePreselection) {
  // Static, so that the lambda can write to them without a capture.
  static COLORREF offered = 0;
  static BOOL preselected = FALSE;
  ScopedServiceOverride<ColourChooser> chooser(g_colourChooser, [](CWnd*, COLORREF& colour, BOOL preselect) -> BOOL {
    offered = colour;
    preselected = preselect;
    colour = RGB(1, 2, 3);
    return TRUE;
  });
  CString text;
  EXPECT_EQ(CKeyPop::PickColour(text, 1, 3, RGB(9, 8, 7)), 1);
  EXPECT_EQ(text, CString(u"rgb(1,2,3)"));
  EXPECT_EQ(offered, RGB(9, 8, 7));
  EXPECT_TRUE(preselected);
  // CLR_INVALID offers no starting colour, so the chooser is told not to preselect. Each component
  // takes two hex digits: 1, 2, 3 become 010203.
  EXPECT_EQ(CKeyPop::PickColour(text, 2, 2, CLR_INVALID), 1);
  EXPECT_EQ(text, CString(u"010203"));
  EXPECT_FALSE(preselected);
}

}  // namespace
