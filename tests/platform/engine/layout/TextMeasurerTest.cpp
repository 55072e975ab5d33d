// The font measurer's kept fonts and word widths: what it answers does not depend on
// what it has kept, and what it keeps stays within its bounds however many faces,
// sizes and words the pages bring.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "platform/engine/layout/TextMeasurer.h"

#include "platform/base/Sanitizer.h"
#ifdef QV_ADDRESS_SANITIZER
// The sanitizer's own count of the heap in use (its malloc statistics stay empty).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace engine;

namespace {

size_t HeapInUse() {
#ifdef QV_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

FontSpec Font(const char16_t* family, int size, int weight = 400, bool italic = false) {
  FontSpec f;
  f.family = family;
  f.sizePx = size;
  f.weight = weight;
  f.italic = italic;
  return f;
}

// A word of its own for each number, of 6 to 20 characters.
std::u16string WordOf(int n) {
  std::u16string w = u"w";
  for (int k = n; k > 0 || w.size() < 6; k /= 7) w += static_cast<char16_t>(u'a' + k % 7);
  return w;
}

// A line of its own for each number, of 33 to 256 characters.
std::u16string LineOf(int n) {
  std::u16string line = WordOf(n);
  while (line.size() < 33 + static_cast<size_t>(n) % 224) line += u' ' + WordOf(n);
  return line.substr(0, 33 + static_cast<size_t>(n) % 224);
}

// Many fonts, words and lines: more than the measurer keeps of each.
void Churn(TextMeasurer& m, int fonts, int words) {
  for (int i = 0; i < fonts; ++i) m.width(Font(u"serif", 5 + i % 90, 100 + 100 * (i / 90 % 9), i % 2), u"churn");
  FontSpec sans = Font(u"sans-serif", 13);
  for (int i = 0; i < words; ++i) m.width(sans, WordOf(i));
  for (int i = 0; i < words / 2; ++i) m.width(sans, LineOf(i));
}

TEST(TextMeasurer, WidthsAreTheSameFromFullAndEmptyKeeping) {
  // Pairs a keeping keyed wrongly would confuse: one word in faces, sizes, weights and
  // slants apart; words alike but for their end or their length; the longest kept
  // word and one character more; a surrogate pair; Japanese.
  const std::vector<FontSpec> fonts = {Font(u"sans-serif", 10), Font(u"sans-serif", 40), Font(u"serif", 40),
                                       Font(u"monospace", 40),  Font(u"sans-serif", 40, 700),
                                       Font(u"sans-serif", 40, 400, true)};
  const std::vector<std::u16string> words = {u"Wm",
                                             u"Wmi",
                                             u"Wmii",
                                             u"iiiiiiii",
                                             u"WWWWWWWW",
                                             std::u16string(32, u'W'),
                                             std::u16string(33, u'W'),
                                             std::u16string(31, u'i') + u"W",
                                             std::u16string(31, u'i') + u"i",
                                             u"a\U0001F600b",
                                             u"日本語の文",
                                             std::u16string(200, u'i') + u"W",
                                             std::u16string(200, u'i') + u"i",
                                             std::u16string(256, u'W'),
                                             std::u16string(257, u'W'),
                                             u"2026-12-12 13:57:35 INFO request handled in 12 ms for /index.html"};
  // The truth: each pair measured once, by a measurer of the font's own, so from nothing kept.
  std::vector<int> truth;
  std::vector<FontMetrics> truthMetrics;
  for (const auto& f : fonts) {
    std::shared_ptr<TextMeasurer> fresh = CreateFontMeasurer();
    truthMetrics.push_back(fresh->metrics(f));
    for (const auto& w : words) truth.push_back(fresh->width(f, w));
  }
  EXPECT_NE(truth[0], truth[words.size()]) << "the sizes must measure apart for the test to mean anything";

  std::shared_ptr<TextMeasurer> m = CreateFontMeasurer();
  // Kept while fresh, then again after the fonts and words kept were all replaced, each
  // twice: the second answer comes from what the first kept.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) Churn(*m, 140, 20000);
    for (int twice = 0; twice < 2; ++twice) {
      size_t k = 0;
      for (size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_EQ(m->metrics(fonts[i]).ascent, truthMetrics[i].ascent) << i;
        EXPECT_EQ(m->metrics(fonts[i]).descent, truthMetrics[i].descent) << i;
        for (const auto& w : words) {
          EXPECT_EQ(m->width(fonts[i], w), truth[k]) << "round " << round << " font " << i << " word " << w.size();
          ++k;
        }
      }
    }
  }
}

TEST(TextMeasurer, AFontMadeInAnEvictedFontsPlaceMeasuresItsOwnWidths) {
  std::shared_ptr<TextMeasurer> m = CreateFontMeasurer();
  const FontSpec small = Font(u"sans-serif", 8);
  const FontSpec large = Font(u"sans-serif", 64);
  const int smallWidth = m->width(small, u"Wide words");
  // Every font but the last made goes, the small one first, and its words with it.
  for (int i = 0; i < 140; ++i) m->width(Font(u"serif", 100 + i), u"x");
  EXPECT_EQ(m->width(large, u"Wide words"), CreateFontMeasurer()->width(large, u"Wide words"));
  EXPECT_GT(m->width(large, u"Wide words"), smallWidth);
  EXPECT_EQ(m->width(small, u"Wide words"), smallWidth);
}

TEST(TextMeasurer, KeepingStaysBoundedOverManyFontsAndWords) {
  std::shared_ptr<TextMeasurer> m = CreateFontMeasurer();
  // The drawing layer and font configuration keep what they keep per face the first
  // time: let them meet every face and size first. The slots of lines take their room when
  // first used (each set of them has been used by 20,000 lines).
  Churn(*m, 140, 40000);
  const size_t before = HeapInUse();
  Churn(*m, 140, 30000);
  Churn(*m, 140, 30000);
  const size_t after = HeapInUse();
  // 30,000 words kept as strings would take some 3 MB, 15,000 lines more.
  EXPECT_LT(after, before + (size_t{1} << 20)) << (after - before) << " bytes more";
}

}  // namespace
