// Which faces a page's font families are drawn in: the face pango actually takes for
// a Latin and a Japanese character of a style's font, through the engine's LOGFONT
// and the drawing layer's font configuration, and the advances that follow from it.
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <string>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GdiObject.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

// The family of the face that draws the first character of text in the font.
std::string FaceOf(const FontSpec& wanted, const std::string& text) {
  LOGFONTW log{};
  FillLogFont(wanted, log);
  HFONT handle = CreateFontIndirectW(&log);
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

}  // namespace

TEST(FontMapping, FamiliesDrawInFacesThatLookLikeThem) {
  struct Case {
    const char16_t* family;
    const char* latin;     // the face of "A"
    const char* japanese;  // the face of "あ"
  } cases[] = {
      {u"serif", "IPAPMincho", "IPAPMincho"},
      {u"sans-serif", "IPAPGothic", "IPAPGothic"},
      {u"", "IPAPGothic", "IPAPGothic"},
      {u"monospace", "DejaVu Sans Mono", "IPAGothic"},
      {u"'MS Mincho'", "IPAMincho", "IPAMincho"},
      {u"ＭＳ Ｐ明朝", "IPAPMincho", "IPAPMincho"},
      {u"ＭＳ ゴシック", "IPAGothic", "IPAGothic"},
      {u"Meiryo", "IPAPGothic", "IPAPGothic"},
      {u"'Times New Roman'", "DejaVu Serif", "IPAPMincho"},
      {u"'Courier New'", "DejaVu Sans Mono", "IPAGothic"},
      // Fallback lists: the first family the configuration knows.
      {u"'No Such Face', serif", "IPAPMincho", "IPAPMincho"},
      {u"\"No Such Face\", 'Another Missing', Georgia, sans-serif", "DejaVu Serif", "IPAPMincho"},
      {u"'No Such Face', monospace, serif", "DejaVu Sans Mono", "IPAGothic"},
      {u"Arial, serif", "IPAPGothic", "IPAPGothic"},
      // A list of unknown faces draws in the proportional Gothic face.
      {u"'No Such Face', 'Another Missing'", "IPAPGothic", "IPAPGothic"},
  };
  for (const auto& c : cases) {
    FontSpec wanted = FontFor(c.family);
    EXPECT_EQ(FaceOf(wanted, "A"), c.latin) << Utf16ToUtf8(c.family);
    EXPECT_EQ(FaceOf(wanted, "\xE3\x81\x82"), c.japanese) << Utf16ToUtf8(c.family);
  }
}

TEST(FontMapping, MonospaceIsFixedPitchWithFullEmJapanese) {
  std::shared_ptr<TextMeasurer> m = CreateFontMeasurer();
  for (int size : {12, 16, 20, 32}) {
    FontSpec mono = FontFor(u"monospace");
    mono.sizePx = size;
    int narrow = m->width(mono, u"i"), wide = m->width(mono, u"W");
    EXPECT_EQ(narrow, wide) << size;
    EXPECT_EQ(m->width(mono, u"iiiiiiiiii"), m->width(mono, u"WWWWWWWWWW")) << size;
    // Full-width characters take one em each, kana and ideographs alike.
    EXPECT_EQ(m->width(mono, u"あ漢字ア"), 4 * size) << size;
    // The proportional faces are not fixed pitch.
    FontSpec sans = FontFor(u"sans-serif");
    sans.sizePx = size;
    EXPECT_LT(m->width(sans, u"iiiiiiiiii"), m->width(sans, u"WWWWWWWWWW")) << size;
  }
}

TEST(FontMapping, PagesFallBackThroughTheirLists) {
  CComPtr<Document> doc = enginetest::Load(
      u"<p id=a style=\"font-family:'No Such Face', serif\">x</p>"
      u"<p id=b style='font-family:monospace'><span id=c>x</span></p>"
      u"<p id=d style=\"font-family:'No Such Face'\">x</p>");
  doc->layout().update();
  // What is reported is the family the page names first; what is drawn follows the list.
  const BoxStyle* a = doc->layout().styleOf(doc->elementById(u"a"));
  EXPECT_EQ(enginetest::Narrow(a->font.family), "No Such Face");
  EXPECT_EQ(FaceOf(a->font, "A"), "IPAPMincho");
  // The list inherits with the family.
  const BoxStyle* c = doc->layout().styleOf(doc->elementById(u"c"));
  EXPECT_EQ(FaceOf(c->font, "A"), "DejaVu Sans Mono");
  EXPECT_EQ(FaceOf(doc->layout().styleOf(doc->elementById(u"d"))->font, "A"), "IPAPGothic");
}
