// Which faces a page's font families are drawn in: the face pango actually takes for
// a Latin and a Japanese character of a style's font, through the engine's page fonts
// and the machine's font configuration, chosen as a browser on the machine chooses them.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <string>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/gdi/FontSystem.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GdiObject.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

// The family of the face that draws the first character of text in the font.
std::string FaceOf(const FontSpec& wanted, const std::string& text) {
  HFONT handle = CreatePageFont(PageFontFor(wanted));
  auto font = CGdiHandleTable::Get().FindAs<CGdiFont>(handle, GdiKind::Font);
  std::string family;
  if (font) {
    PangoLayout* layout = font->CreateLayout(text, false);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (line && line->runs) {
      auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
      PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
      family = pango_font_description_get_family(d);
      pango_font_description_free(d);
    }
    g_object_unref(layout);
  }
  DeleteObject(handle);
  return family;
}

FontSpec FontFor(const char16_t* list) {
  FontSpec s;
  s.family = ParseCssFontFamily(list);
  s.fallbacks = CssFontFamilyFallbacks(list);
  s.sizePx = 20;
  return s;
}

// What the machine's fontconfig gives for a bare name (the generic families' own faces). Page
// text loads the machine's configuration first, as the program does, so that fontconfig does
// not load it once more for this question: each load keeps a few hundred bytes for good, which
// the leak checker would find at the end and start a symbolizer only to match its suppression.
std::string Match(const char* name) {
  CFontSystem::Get().PageContext("en");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* family = nullptr;
  std::string out;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) out = reinterpret_cast<char*>(family);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return out;
}

// Whether fontconfig says the face is made for Japanese text.
bool IsJapaneseFace(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, wanted);
  bool japanese = false;
  for (int i = 0; fonts && i < fonts->nfont && !japanese; ++i) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(fonts->fonts[i], FC_LANG, 0, &langs) == FcResultMatch)
      japanese = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return japanese;
}

}  // namespace

// The faces of a desktop browser: the generic families ask for "Times New Roman", "Arial"
// and "Monospace", which take the faces the configuration gives them when those are the
// names themselves or faces of the same metrics (scripts/install-deps installs the
// Liberation faces); Japanese text falls back to a Japanese face.
TEST(FontMapping, FamiliesDrawInTheFacesABrowserTakes) {
  const std::string mono = Match("monospace");
  struct Case {
    const char16_t* family;
    std::string latin;  // the face of "A"
  } cases[] = {
      {u"serif", "Liberation Serif"},
      {u"sans-serif", "Liberation Sans"},
      {u"", "Liberation Serif"},  // the page's default
      {u"monospace", mono},
      {u"'Times New Roman'", "Liberation Serif"},
      {u"Times", "Liberation Serif"},
      {u"Arial", "Liberation Sans"},
      {u"Helvetica", "Liberation Sans"},
      {u"'Courier New'", "Liberation Mono"},
      {u"Courier", "Liberation Mono"},
      // Names no face answers for are passed over, down the list to the page's default.
      {u"'MS PGothic'", "Liberation Serif"},
      {u"Verdana, sans-serif", "Liberation Sans"},
      {u"'No Such Face', monospace, serif", mono},
      {u"\"No Such Face\", 'Another Missing'", "Liberation Serif"},
  };
  for (const auto& c : cases) {
    FontSpec wanted = FontFor(c.family);
    EXPECT_EQ(FaceOf(wanted, "A"), c.latin) << Utf16ToUtf8(c.family);
    const std::string japanese = FaceOf(wanted, "\xE3\x81\x82");
    EXPECT_TRUE(IsJapaneseFace(japanese)) << Utf16ToUtf8(c.family) << ": " << japanese;
    EXPECT_EQ(enginetest::Narrow(PageFontFace(PageFontFor(wanted).families)), c.latin) << Utf16ToUtf8(c.family);
  }
}

// A browser lays lines out with the face's ascent, descent and line gap each rounded to the
// nearest pixel (Liberation Serif at 16 px: 14.26, 3.46 and 0.68 give 14, 3 and 1).
TEST(FontMapping, MetricsAreTheFacesRoundedToWholePixels) {
  std::shared_ptr<TextMeasurer> m = CreateFontMeasurer();
  struct Case {
    const char16_t* family;
    double size;
    int ascent, descent, gap;
  } cases[] = {
      {u"serif", 16, 14, 3, 1},
      {u"serif", 18.72, 17, 4, 1},
      {u"sans-serif", 16, 14, 3, 1},
      {u"sans-serif", 13.333333, 12, 3, 0},
      {u"'Courier New'", 13, 11, 4, 0},
  };
  for (const auto& c : cases) {
    FontSpec font = FontFor(c.family);
    font.sizePx = c.size;
    FontMetrics fm = m->metrics(font);
    EXPECT_EQ(fm.ascent, c.ascent) << Utf16ToUtf8(c.family) << " " << c.size;
    EXPECT_EQ(fm.descent, c.descent) << Utf16ToUtf8(c.family) << " " << c.size;
    EXPECT_EQ(fm.lineGap, c.gap) << Utf16ToUtf8(c.family) << " " << c.size;
  }
}

TEST(FontMapping, MonospaceIsFixedPitch) {
  std::shared_ptr<TextMeasurer> m = CreateFontMeasurer();
  for (int size : {12, 13, 16, 20, 32}) {
    FontSpec mono = FontFor(u"monospace");
    mono.sizePx = size;
    EXPECT_EQ(m->width(mono, u"iiiiiiiiii"), m->width(mono, u"WWWWWWWWWW")) << size;
    // The proportional faces are not fixed pitch.
    FontSpec sans = FontFor(u"sans-serif");
    sans.sizePx = size;
    EXPECT_LT(m->width(sans, u"iiiiiiiiii"), m->width(sans, u"WWWWWWWWWW")) << size;
  }
}

// A face is given its size in 64ths of a pixel, cut down, as browsers give it: text at
// 12.87 px is as wide as at 12.859375 (39 characters of a fixed-pitch face 300.9 px, not
// 301.2), and a size already on that grid keeps it.
TEST(FontMapping, FractionalSizesAreCutToSixtyFourthsOfAPixel) {
  std::shared_ptr<TextMeasurer> m = CreateFontMeasurer();
  const std::u16string text = u"<most-recent-version-ever-in-Debian>+rm";
  struct Case {
    const char16_t* family;
    double size, same;
  } cases[] = {
      {u"monospace", 12.87, 12.859375},
      {u"sans-serif", 14.4, 14.390625},
      {u"serif", 18.72, 18.71875},
  };
  for (const auto& c : cases) {
    FontSpec asked = FontFor(c.family), grid = FontFor(c.family), above = FontFor(c.family);
    asked.sizePx = c.size;
    grid.sizePx = c.same;
    above.sizePx = c.same + 1.0 / 64;
    EXPECT_DOUBLE_EQ(m->exactWidth(asked, text), m->exactWidth(grid, text)) << Utf16ToUtf8(c.family);
    EXPECT_LT(m->exactWidth(asked, text), m->exactWidth(above, text)) << Utf16ToUtf8(c.family);
  }
}

TEST(FontMapping, PagesFallBackThroughTheirLists) {
  CComPtr<Document> doc = enginetest::Load(
      u"<p id=a style=\"font-family:'No Such Face', serif\">x</p>"
      u"<p id=b style='font-family:Courier New'><span id=c>x</span></p>"
      u"<p id=d style=\"font-family:'No Such Face'\">x</p>");
  doc->layout().update();
  // What is reported is the family the page names first; what is drawn follows the list.
  const BoxStyle* a = doc->layout().styleOf(doc->elementById(u"a"));
  EXPECT_EQ(enginetest::Narrow(a->font.family), "No Such Face");
  EXPECT_EQ(FaceOf(a->font, "A"), "Liberation Serif");
  // The list inherits with the family.
  const BoxStyle* c = doc->layout().styleOf(doc->elementById(u"c"));
  EXPECT_EQ(FaceOf(c->font, "A"), "Liberation Mono");
  EXPECT_EQ(FaceOf(doc->layout().styleOf(doc->elementById(u"d"))->font, "A"), "Liberation Serif");
}
