// The text model under many format changes: the format table found by content, positions
// found from the last one asked for, and layouts brought up to date only when asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichText.h"

namespace {

// Characters as wide as their format's size, lines as high; bold adds a pixel.
class RichTextFormatsSizedMeasure final : public IRichMeasure {
 public:
  explicit RichTextFormatsSizedMeasure(const CRichText& text) : m_text(text) {}
  int Advance(int format, char16_t) override {
    const RichCharFormat& f = m_text.Format(format);
    return static_cast<int>(f.height / 20) + (f.bold ? 1 : 0);
  }
  void Metrics(int format, int& ascent, int& descent) override {
    ascent = static_cast<int>(m_text.Format(format).height / 20);
    descent = 2;
  }
  int FromTwips(LONG twips) const override { return static_cast<int>(twips / 15); }

 private:
  const CRichText& m_text;
};

RichCharFormat Coloured(COLORREF color) {
  RichCharFormat f;
  f.color = color;
  f.autoColor = false;
  return f;
}

// The table answers with the first place of an equal format, whatever was interned, folded
// into the default or brought over from another text before.
TEST(RichTextFormats, InterningFindsTheFirstEqualFormatAlsoAfterTheTableWasReplaced) {
  CRichText t;
  const int red = t.Intern(Coloured(RGB(255, 0, 0)));
  const int green = t.Intern(Coloured(RGB(0, 255, 0)));
  EXPECT_EQ(red, 1);
  EXPECT_EQ(green, 2);
  EXPECT_EQ(t.Intern(Coloured(RGB(255, 0, 0))), red);
  EXPECT_EQ(t.Intern(RichCharFormat{}), 0);

  // The default becomes green: the table holds green twice, and green is found at the front.
  t.SetDefaultFormat(Coloured(RGB(0, 255, 0)));
  EXPECT_EQ(t.Intern(Coloured(RGB(0, 255, 0))), 0);
  EXPECT_EQ(t.Intern(RichCharFormat{}), 3);

  // A copy that interned formats of its own and is then brought up to date holds the other
  // text's table: what it finds and adds follows that table, not what it held.
  CRichText other;
  other.Replace(0, 0, u"abc", 0);
  const int blue = other.Intern(Coloured(RGB(0, 0, 255)));
  other.SetCharFormat(0, 2, CFM_COLOR, Coloured(RGB(0, 0, 255)));
  CRichText copy = t.ContentCopy();
  EXPECT_EQ(copy.Intern(Coloured(RGB(255, 0, 0))), red);
  other.RefreshContentCopy(copy);
  EXPECT_EQ(copy.Intern(Coloured(RGB(0, 0, 255))), blue);
  EXPECT_EQ(copy.Intern(Coloured(RGB(255, 0, 0))), 2);
  EXPECT_EQ(copy.Format(2), Coloured(RGB(255, 0, 0)));
}

// A value set over a format takes that format as it is now: what setting it gave before is not
// reused once the format was replaced in place, in this text or in a copy brought up to date
// from another; and each setting answers whether it changed a character and moved the text.
TEST(RichTextFormats, AValueSetAgainTakesTheFormatAsItIsNow) {
  CRichText t;
  t.Replace(0, 0, u"abcdef", 0);
  RichCharFormat big;
  big.height = 400;
  const CRichText::FormatResult first = t.SetCharFormat(0, 2, CFM_COLOR, Coloured(RGB(255, 0, 0)));
  EXPECT_TRUE(first.changed);
  EXPECT_FALSE(first.moved);
  const CRichText::FormatResult again = t.SetCharFormat(0, 2, CFM_COLOR, Coloured(RGB(255, 0, 0)));
  EXPECT_FALSE(again.changed);
  EXPECT_FALSE(again.moved);
  // The default (which "cdef" is in) becomes bold: red laid over it is bold red.
  RichCharFormat bold;
  bold.bold = true;
  t.SetDefaultFormat(bold);
  EXPECT_TRUE(t.SetCharFormat(2, 4, CFM_COLOR, Coloured(RGB(255, 0, 0))).changed);
  EXPECT_TRUE(t.Format(t.InsertionFormat(3)).bold);
  EXPECT_EQ(t.Format(t.InsertionFormat(3)).color, RGB(255, 0, 0));
  EXPECT_FALSE(t.Format(t.InsertionFormat(1)).bold);
  const CRichText::FormatResult sized = t.SetCharFormat(4, 6, CFM_SIZE, big);
  EXPECT_TRUE(sized.changed);
  EXPECT_TRUE(sized.moved);
  EXPECT_FALSE(t.SetCharFormat(4, 6, CFM_SIZE | CFM_COLOR, big).moved);

  // A copy that set red over its own default, brought up to date from a text whose format 0 is
  // italic: red set there again is italic red.
  CRichText copy = t.ContentCopy();
  copy.SetCharFormat(0, 6, CFM_COLOR, Coloured(RGB(255, 0, 0)));
  RichCharFormat italic;
  italic.italic = true;
  CRichText other;
  other.Replace(0, 0, u"uvwxyz", 0);
  other.SetDefaultFormat(italic);
  other.RefreshContentCopy(copy);
  copy.SetCharFormat(0, 6, CFM_COLOR, Coloured(RGB(255, 0, 0)));
  EXPECT_TRUE(copy.Format(copy.InsertionFormat(3)).italic);
  EXPECT_EQ(copy.Format(copy.InsertionFormat(3)).color, RGB(255, 0, 0));
}

// Formatting a range takes every run's format over with the value's attributes, however many
// runs and formats the range holds, and runs of one format join again.
TEST(RichTextFormats, ARangeOfManyFormatsTakesTheValueOverEachOfThem) {
  CRichText t;
  t.Replace(0, 0, u"abcdefghijklmnopqrst\ruvwxyz", 0);
  for (LONG i = 0; i < 20; ++i) t.SetCharFormat(i, i + 1, CFM_COLOR, Coloured(RGB(i * 10, 0, 0)));
  RichCharFormat big;
  big.height = 400;
  big.bold = true;
  t.SetCharFormat(2, 24, CFM_SIZE | CFM_BOLD, big);
  for (LONG i = 0; i < t.Length(); ++i) {
    RichCharFormat f;
    t.GetCharFormat(i, i + 1, f);
    SCOPED_TRACE(i);
    const bool inside = i >= 2 && i < 24;
    EXPECT_EQ(f.height, inside ? 400 : 200);
    EXPECT_EQ(f.bold, inside);
    if (i < 20) EXPECT_EQ(f.color, RGB(i * 10, 0, 0));
  }
  // The break inside the range took the format; the characters after the range did not.
  EXPECT_EQ(t.Format(t.Paragraph(0).markFormat).height, 400);
  // Colouring the second paragraph's formatted part alike joins its runs into one.
  t.SetCharFormat(21, 24, CFM_COLOR, Coloured(RGB(1, 1, 1)));
  EXPECT_EQ(t.Paragraph(1).runs.size(), 2u);
}

// Positions, tops and line numbers stay those a fresh text with the same content gives while
// edits, format changes of every kind and queries come in any order.
TEST(RichTextFormats, PositionsAndLayoutFollowEditsAndFormatsInAnyOrder) {
  CRichText t;
  std::u16string all;
  for (int i = 0; i < 200; ++i) all += std::u16string(static_cast<size_t>(i % 23), u'x') + u" yy zz\r";
  t.Replace(0, 0, all, 0);
  RichTextFormatsSizedMeasure measure(t);
  t.SetLayout(&measure, 300);
  unsigned seed = 4242;
  auto next = [&](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  // Where each position lies, counted from the paragraphs themselves.
  auto paragraphOf = [&](LONG cp) {
    size_t p = 0;
    LONG start = 0;
    while (p + 1 < t.ParagraphCount() && start + static_cast<LONG>(t.Paragraph(p).text.size()) < cp) {
      start += static_cast<LONG>(t.Paragraph(p).text.size()) + 1;
      ++p;
    }
    return std::make_pair(p, cp - start);
  };
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    const LONG length = t.Length();
    const LONG from = static_cast<LONG>(next(static_cast<unsigned>(length + 1)));
    const LONG to = std::min<LONG>(length, from + static_cast<LONG>(next(60)));
    RichCharFormat value;
    switch (next(6)) {
      case 0:
        t.Replace(from, to, next(2) ? u"new\rtext" : u"q", 0);
        break;
      case 1:
        value.height = 200 + 40 * static_cast<LONG>(next(5));
        t.SetCharFormat(from, to, CFM_SIZE, value);
        break;
      case 2:
        value.bold = next(2) != 0;
        t.SetCharFormat(from, to, CFM_BOLD, value);
        break;
      case 3:
        t.SetCharFormat(from, to, CFM_COLOR, Coloured(next(0xFFFFFF)));
        break;
      case 4: {
        RichParaFormat spacing;
        spacing.lineSpacingRule = 4;
        spacing.lineSpacing = 150 + 150 * static_cast<LONG>(next(3));
        t.SetParaFormat(from, to, PFM_LINESPACING, spacing);
        break;
      }
      default: {
        // Queries reach somewhere, so that later changes meet sums already made.
        const size_t asked = next(static_cast<unsigned>(t.ParagraphCount()));
        t.ParagraphTop(asked);
        t.FirstLineOf(asked);
      }
    }
    for (int k = 0; k < 4; ++k) {
      const LONG cp = static_cast<LONG>(next(static_cast<unsigned>(t.Length() + 1)));
      LONG offset = -1;
      const size_t p = t.ParagraphOf(cp, &offset);
      const auto expected = paragraphOf(cp);
      ASSERT_EQ(p, expected.first) << cp;
      ASSERT_EQ(offset, expected.second) << cp;
    }
    if (step % 10 != 9) continue;
    CRichText fresh = t.ContentCopy();
    RichTextFormatsSizedMeasure freshMeasure(fresh);
    fresh.SetLayout(&freshMeasure, 300);
    for (size_t i = 0; i < t.ParagraphCount(); i += 7) {
      ASSERT_EQ(t.ParagraphTop(i), fresh.ParagraphTop(i)) << i;
      ASSERT_EQ(t.FirstLineOf(i), fresh.FirstLineOf(i)) << i;
    }
    ASSERT_EQ(t.Height(), fresh.Height());
    ASSERT_EQ(t.LineCount(), fresh.LineCount());
  }
}

// Every run has characters, no two neighbours share a format, and each character has the
// colour given.
void ExpectRunsOfColours(const CRichText& t, const std::vector<COLORREF>& colours) {
  ASSERT_EQ(static_cast<size_t>(t.Length()), colours.size());
  size_t cp = 0;
  for (size_t i = 0; i < t.ParagraphCount(); ++i) {
    const RichParagraph& p = t.Paragraph(i);
    size_t at = 0;
    for (size_t r = 0; r < p.runs.size(); ++r) {
      const RichRun& run = p.runs[r];
      ASSERT_GT(run.length, 0) << i << " " << r;
      if (r > 0) ASSERT_NE(run.format, p.runs[r - 1].format) << i << " " << r;
      for (LONG k = 0; k < run.length; ++k, ++at)
        ASSERT_EQ(t.Format(run.format).color, colours[cp + at]) << i << " " << at;
    }
    ASSERT_EQ(at, p.text.size()) << i;
    cp += p.text.size() + 1;
  }
}

// Runs split and joined only around each change stay what one run per character would give:
// every character keeps the colour last set on it, no run is empty and no two neighbours
// share a format, whether the change lies near a paragraph's front or near its back.
TEST(RichTextFormats, RunsAfterEditsAndColoursMatchAColourPerCharacter) {
  CRichText t;
  t.Replace(0, 0, std::u16string(300, u'a') + u"\r" + std::u16string(40, u'b'), 0);
  const COLORREF plain = t.Format(0).color;
  std::vector<COLORREF> colours(static_cast<size_t>(t.Length()), plain);
  unsigned seed = 777;
  auto next = [&](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    const LONG length = t.Length();
    const LONG from = static_cast<LONG>(next(static_cast<unsigned>(length + 1)));
    const LONG to = std::min<LONG>(length, from + static_cast<LONG>(next(12)));
    if (next(4) == 0) {
      const std::u16string text = next(5) ? std::u16string(next(4), u'n') : std::u16string(u"p\rq");
      t.Replace(from, to, text, 0);
      colours.erase(colours.begin() + from, colours.begin() + to);
      colours.insert(colours.begin() + from, text.size(), plain);
    } else {
      // Few colours, so that neighbours often come to share one.
      const COLORREF colour = RGB(next(3) * 100, 0, 0);
      t.SetCharFormat(from, to, CFM_COLOR, Coloured(colour));
      std::fill(colours.begin() + from, colours.begin() + to, colour);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectRunsOfColours(t, colours));
  }
}

// A long line formatted range after range from its front, as the source writer colours a tag
// of many attributes (each range found from where the last one ended), now and then a range
// behind the last or text typed between them: the runs are those of a colour per character.
TEST(RichTextFormats, RangesFormattedFromTheFrontOfALongLineMatchAColourPerCharacter) {
  CRichText t;
  t.Replace(0, 0, std::u16string(2000, u'a') + u"\r" + std::u16string(300, u'b'), 0);
  std::vector<COLORREF> colours(static_cast<size_t>(t.Length()), t.Format(0).color);
  unsigned seed = 99;
  auto next = [&](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  LONG from = 0;
  for (int step = 0; step < 800 && from < t.Length(); ++step) {
    SCOPED_TRACE(step);
    const LONG to = std::min<LONG>(t.Length(), from + 1 + static_cast<LONG>(next(5)));
    const COLORREF colour = RGB(next(3) * 100, 0, 0);
    t.SetCharFormat(from, to, CFM_COLOR, Coloured(colour));
    std::fill(colours.begin() + from, colours.begin() + to, colour);
    if (next(10) == 0) {
      // A range again behind the last one.
      const LONG back = std::max<LONG>(0, from - static_cast<LONG>(next(8)));
      t.SetCharFormat(back, from, CFM_COLOR, Coloured(RGB(0, 0, 200)));
      std::fill(colours.begin() + back, colours.begin() + from, RGB(0, 0, 200));
    } else if (next(10) == 0) {
      t.Replace(to, to, u"nn", 0);
      colours.insert(colours.begin() + to, 2, t.Format(0).color);
    }
    from = to;
    ASSERT_NO_FATAL_FAILURE(ExpectRunsOfColours(t, colours));
  }
  EXPECT_GE(from, 2000);
}

}  // namespace
