/*
 * Checks that the comma-separated family list DrawnFamilies returns for a face name leads to the
 * same fonts and the same picture as the name itself. The first test pins the lists for a table of
 * names. The second passes name and list through fontconfig's matching and sorting and compares
 * the results, and the third lays out mixed-script text with pango and compares widths and pixels.
 * All of them work on the object returned by CFontSystem::Get() and on its configuration, so the
 * results depend on the aliases and fonts set up there.
 */
#include "platform/gdi/FontSystem.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Drawn {
  const char* face;
  const char* families;
};

TEST(FontSystem, AliasedNamesAreDrawnWithTheirFacesByName) {
  // The lists below hold for the font system's own configuration, so the test stops here when
  // another one is in use.
  ASSERT_TRUE(CFontSystem::Get().UsesOwnConfig());
  const Drawn cases[] = {
      {"sans-serif", "IPAPGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},
      {"MS PMincho", "IPAPMincho"},
      {"monospace", "DejaVu Sans Mono,IPAGothic"},
      {"Times New Roman", "DejaVu Serif,IPAPMincho"},
      // A face's own name, also as fontconfig matches it (blanks and case ignored).
      {"IPAPGothic", "IPAPGothic"},
      {"ipap gothic", "ipap gothic"},
      // No alias: left to the catch-all family.
      {"No Such Face", "No Such Face"},
      // pango splits a name with a comma itself.
      {"Arial,serif", "Arial,serif"},
      {"", ""},
  };
  for (const Drawn& c : cases) {
    EXPECT_EQ(CFontSystem::Get().DrawnFamilies(c.face), c.families) << c.face;
    // The second answer comes from the kept table and is the same.
    EXPECT_EQ(CFontSystem::Get().DrawnFamilies(c.face), c.families) << c.face;
  }
}

// The fonts fontconfig offers for a family list, in pango's order of preference: the files
// and faces of its sorted list, and the best match with its synthesis (embolden, slant matrix).
std::vector<std::string> Offered(const std::string& families, const char* lang, int weight, int slant) {
  FcConfig* config = CFontSystem::Get().Config();
  FcPattern* pattern = FcPatternCreate();
  size_t start = 0;
  // The <= lets an empty list, or the end after a trailing comma, still add one empty family. For
  // "DejaVu Sans Mono,IPAGothic" the comma is at 16, so the second name starts at 17 and ends at
  // 26; start then becomes 27 and the loop ends.
  while (start <= families.size()) {
    size_t end = families.find(',', start);
    if (end == std::string::npos) end = families.size();
    // The substring is a temporary, which works because fontconfig copies the string into the
    // pattern. Families keep the order in which they are added, and that order is their
    // preference.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(families.substr(start, end - start).c_str()));
    start = end + 1;
  }
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, slant);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 16);
  // Both substitutions must come before matching and sorting: the first applies the
  // configuration's rules, aliases included, and the second fills in properties still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  std::vector<std::string> offered;
  // Turns a font into comparable text such as "path#0 embolden". The file name belongs to the
  // pattern, so it is copied into the string before the caller destroys the pattern.
  auto describe = [&](FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    FcPatternGetString(font, FC_FILE, 0, &file);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
    std::string text = std::string(file ? reinterpret_cast<const char*>(file) : "?") + "#" + std::to_string(index);
    if (embolden) text += " embolden";
    if (FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch)
      text += " matrix " + std::to_string(matrix->xy);
    offered.push_back(text);
  };
  FcResult result = FcResultNoMatch;
  // The best match goes in first, so a different first choice shows up even when the sorted lists
  // agree.
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    describe(match);
    FcPatternDestroy(match);
  }
  // FcTrue trims fonts that add no characters beyond those before them, so the order of the list
  // also affects which fonts remain.
  if (FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
    for (int i = 0; i < sorted->nfont; ++i) describe(sorted->fonts[i]);
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  return offered;
}

TEST(FontSystem, DrawnFamiliesAreOfferedTheSameFontsAsTheName) {
  const char* faces[] = {"sans-serif", "serif", "monospace", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic",
                         "メイリオ", "ＭＳ 明朝", "Courier New", "Times New Roman", "Arial", "No Such Face"};
  for (const char* face : faces) {
    const std::string drawn = CFontSystem::Get().DrawnFamilies(face);
    for (const char* lang : {"ja", "en", "el", "ko"})
      for (int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD})
        for (int slant : {FC_SLANT_ROMAN, FC_SLANT_ITALIC}) {
          const std::vector<std::string> asked = Offered(face, lang, weight, slant);
          // Needs the match and at least two sorted fonts; otherwise two nearly empty answers
          // could pass as equal.
          ASSERT_GT(asked.size(), 2u) << face;
          EXPECT_EQ(Offered(drawn, lang, weight, slant), asked) << face << " as " << drawn << " " << lang << " " << weight;
        }
  }
}

// Text in mixed scripts laid out by pango through the name and through its drawn families:
// the same width and the same pixels. The pictures through the drawn families are kept as
// font-drawn-families-<n>.png in the build folder.
TEST(FontSystem, TextThroughTheDrawnFamiliesLooksAsThroughTheName) {
  const char text[] = "Quorvane 漢字かなカナ ÄÖ Ωμέγα Жж €½→ 한글";
  int picture = 0;
  for (const char* face : {"sans-serif", "monospace", "serif", "ＭＳ 明朝"}) {
    std::vector<std::vector<unsigned char>> pictures;
    std::vector<int> widths;
    // The first round draws with the name and the second with the list, which gives indices 0 and
    // 1 in both vectors below.
    for (const std::string& family : {std::string(face), CFontSystem::Get().DrawnFamilies(face)}) {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 40);
      cairo_t* cr = cairo_create(surface);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      PangoLayout* layout = pango_layout_new(CFontSystem::Get().ThreadContext());
      PangoFontDescription* desc = pango_font_description_new();
      pango_font_description_set_family(desc, family.c_str());
      pango_font_description_set_absolute_size(desc, 17 * PANGO_SCALE);
      pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
      pango_layout_set_font_description(layout, desc);
      pango_font_description_free(desc);
      pango_layout_set_text(layout, text, -1);
      pango_cairo_show_layout(cr, layout);
      int width = 0, height = 0;
      pango_layout_get_size(layout, &width, &height);
      widths.push_back(width);
      g_object_unref(layout);
      // Cairo may hold back drawing, so the surface is flushed before its memory is read.
      cairo_surface_flush(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      // Copies all 40 rows, because the data goes away with the surface.
      pictures.emplace_back(data, data + cairo_image_surface_get_stride(surface) * 40);
      if (pictures.size() == 2)
        cairo_surface_write_to_png(
            surface, (std::string(QV_GDI_OUTPUT_DIR) + "/font-drawn-families-" + std::to_string(++picture) + ".png").c_str());
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
    // Without this, two layouts that both came out empty would count as equal.
    EXPECT_GT(widths[0], 0) << face;
    EXPECT_EQ(widths[0], widths[1]) << face;
    EXPECT_TRUE(pictures[0] == pictures[1]) << face;
  }
}

}  // namespace
