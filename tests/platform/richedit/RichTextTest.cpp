// The text model on its own: offsets with one-character breaks, runs, paragraph formats and
// which layouts an edit drops.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichEditRtf.h"
#include "platform/richedit/RichText.h"

namespace {

// Every character is 10 pixels wide, every line 10 + 4 high.
class FixedMeasure final : public IRichMeasure {
 public:
  int Advance(int, char16_t) override { return 10; }
  void Metrics(int, int& ascent, int& descent) override { ascent = 10, descent = 4; }
  int FromTwips(LONG twips) const override { return static_cast<int>(twips / 15); }
};

std::u16string All(const CRichText& t) { return t.Text(0, t.Length()); }

TEST(RichText, BreaksOfEveryKindBecomeOneCharacter) {
  struct Case {
    std::u16string in;
    std::u16string stored;
    size_t paragraphs;
  } cases[] = {
      {u"a\r\nb", u"a\rb", 2},
      {u"a\nb\rc", u"a\rb\rc", 3},
      {u"\r\n\r\n", u"\r\r", 3},
      {u"x\r\r\ny", u"x\r\ry", 3},
      {u"", u"", 1},
  };
  for (const Case& c : cases) {
    CRichText t;
    EXPECT_EQ(t.Replace(0, 0, c.in, 0), static_cast<LONG>(c.stored.size()));
    EXPECT_EQ(All(t), c.stored);
    EXPECT_EQ(t.Length(), static_cast<LONG>(c.stored.size()));
    EXPECT_EQ(t.ParagraphCount(), c.paragraphs);
  }
}

TEST(RichText, ReplaceAcrossParagraphsKeepsOffsetsAndTheLastParagraphsFormat) {
  CRichText t;
  t.Replace(0, 0, u"one\rtwo\rthree", 0);
  RichParaFormat indented;
  indented.startIndent = 720;
  t.SetParaFormat(8, 8, PFM_STARTINDENT, indented);  // "three"
  EXPECT_EQ(t.ParagraphStart(2), 8);
  // Deleting "e\rtwo\rth" joins the first and last paragraph; the join ends with the last
  // paragraph's break and so has its format.
  t.Replace(2, 10, u"", 0);
  EXPECT_EQ(All(t), u"onree");
  ASSERT_EQ(t.ParagraphCount(), 1u);
  EXPECT_EQ(t.Paragraph(0).format.startIndent, 720);
  // Inserting breaks splits it; every piece keeps the format.
  t.Replace(2, 2, u"A\r\nB\nC", 0);
  EXPECT_EQ(All(t), u"onA\rB\rCree");
  ASSERT_EQ(t.ParagraphCount(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t.Paragraph(i).format.startIndent, 720);
  EXPECT_EQ(t.ParagraphOf(4), 1u);
  LONG offset = -1;
  EXPECT_EQ(t.ParagraphOf(10, &offset), 2u);
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(t.Text(1, 6), u"nA\rB\r");
}

TEST(RichText, RunsSplitAndJoinWithTheFormatsSet) {
  CRichText t;
  t.Replace(0, 0, u"abcdef\rgh", 0);
  RichCharFormat red;
  red.color = 0x0000FF;
  red.autoColor = false;
  t.SetCharFormat(2, 8, CFM_COLOR, red);  // "cdef\rg"
  const RichParagraph& first = t.Paragraph(0);
  ASSERT_EQ(first.runs.size(), 2u);
  EXPECT_EQ(first.runs[0].length, 2);
  EXPECT_EQ(t.Format(first.runs[1].format).color, 0x0000FFu);
  // The break was inside the range, so it took the colour too.
  EXPECT_EQ(t.Format(first.markFormat).color, 0x0000FFu);
  ASSERT_EQ(t.Paragraph(1).runs.size(), 2u);

  RichCharFormat out;
  EXPECT_EQ(t.GetCharFormat(2, 5, out) & CFM_COLOR, CFM_COLOR);
  EXPECT_EQ(t.GetCharFormat(1, 5, out) & CFM_COLOR, 0u);
  // Setting the same colour on the rest joins everything into one run per paragraph.
  t.SetCharFormat(0, t.Length(), CFM_COLOR, red);
  EXPECT_EQ(t.Paragraph(0).runs.size(), 1u);
  EXPECT_EQ(t.Paragraph(1).runs.size(), 1u);
  // Typed text takes the format before it, at a paragraph's start the one after it.
  EXPECT_EQ(t.Format(t.InsertionFormat(3)).color, 0x0000FFu);
  EXPECT_EQ(t.InsertionFormat(7), t.Paragraph(1).runs[0].format);
}

// Text written at the end of the text (as a page is written, piece by piece) leaves the
// paragraphs, runs, paragraph formats and break formats that writing it before a last
// character and then deleting that character leaves.
TEST(RichText, TextWrittenAtTheEndEndsAsTextWrittenInsideTheLastParagraph) {
  auto colour = [](COLORREF c) {
    RichCharFormat f;
    f.color = c;
    f.autoColor = false;
    return f;
  };
  struct Case {
    const char16_t* before;  // the text, then its last paragraph indented and coloured 1
    const char16_t* written;
    int format;  // 1, 2 or 3
  } cases[] = {
      {u"", u"cd", 1},           {u"ab", u"cd", 1},        {u"ab", u"cd", 2},
      {u"ab", u"c\rd", 2},        {u"ab\r", u"\r", 1},      {u"ab", u"\r\r", 2},
      {u"x\rab", u"c\r\rd\r", 3}, {u"ab", u"\rcd\r\ref", 1}, {u"a\r\r", u"b", 2},
  };
  RichParaFormat indented;
  indented.startIndent = 360;
  for (const Case& c : cases) {
    CRichText atEnd, inside;
    int formats[4] = {0, 0, 0, 0};
    for (CRichText* t : {&atEnd, &inside}) {
      for (int k = 1; k <= 3; ++k) formats[k] = t->Intern(colour(static_cast<COLORREF>(k)));
      t->Replace(0, 0, c.before, formats[1]);
      t->SetParaFormat(t->Length(), t->Length(), PFM_STARTINDENT, indented);
    }
    const LONG end = atEnd.Length();
    inside.Replace(end, end, u"Q", inside.Intern(colour(9)));
    EXPECT_EQ(atEnd.Replace(end, end, c.written, formats[c.format]), inside.Replace(end, end, c.written, formats[c.format]));
    inside.Replace(inside.Length() - 1, inside.Length(), u"", 0);
    const std::u16string label = std::u16string(c.before) + u" + " + c.written;
    SCOPED_TRACE(std::string(label.begin(), label.end()));
    ASSERT_EQ(All(atEnd), All(inside));
    ASSERT_EQ(atEnd.ParagraphCount(), inside.ParagraphCount());
    for (size_t i = 0; i < atEnd.ParagraphCount(); ++i) {
      const RichParagraph& a = atEnd.Paragraph(i);
      const RichParagraph& b = inside.Paragraph(i);
      EXPECT_EQ(a.format, b.format) << "paragraph " << i;
      EXPECT_EQ(atEnd.Format(a.markFormat), inside.Format(b.markFormat)) << "paragraph " << i;
      ASSERT_EQ(a.runs.size(), b.runs.size()) << "paragraph " << i;
      for (size_t r = 0; r < a.runs.size(); ++r) {
        EXPECT_EQ(a.runs[r].length, b.runs[r].length) << "paragraph " << i << " run " << r;
        EXPECT_EQ(atEnd.Format(a.runs[r].format), inside.Format(b.runs[r].format)) << "paragraph " << i << " run " << r;
      }
    }
  }
}

// A copy brought up to date after edits of every kind is the copy taken afresh: the same
// paragraphs, runs, formats and RTF, whether the edit was at the front, the back, in the middle
// of paragraphs that repeat, or whether the copy was several edits behind.
TEST(RichText, ARefreshedContentCopyIsTheFreshCopy) {
  RichCharFormat red;
  red.color = 0x0000FF;
  red.autoColor = false;
  RichParaFormat indented;
  indented.startIndent = 400;
  const std::u16string start = u"one\rtwo\rtwo\rtwo\rthree\rfour";
  struct Case {
    const char* name;
    std::function<void(CRichText&)> edit;
  } cases[] = {
      {"character typed", [](CRichText& t) { t.Replace(5, 5, u"x", 0); }},
      {"paragraphs put in among repeats", [](CRichText& t) { t.Replace(8, 8, u"two\rtwo\r", 0); }},
      {"paragraphs taken out among repeats", [](CRichText& t) { t.Replace(4, 12, u"", 0); }},
      {"first paragraph", [](CRichText& t) { t.Replace(0, 1, u"O", 0); }},
      {"last paragraph", [](CRichText& t) { t.Replace(t.Length(), t.Length(), u"\rfive", 0); }},
      {"colour only", [&](CRichText& t) { t.SetCharFormat(9, 11, CFM_COLOR, red); }},
      {"paragraph format only", [&](CRichText& t) { t.SetParaFormat(9, 9, PFM_STARTINDENT, indented); }},
      {"emptied", [](CRichText& t) { t.Replace(0, t.Length(), u"", 0); }},
      {"all replaced", [](CRichText& t) { t.Replace(0, t.Length(), u"a\rb", 0); }},
  };
  auto expectSame = [](const CRichText& got, const CRichText& want, const char* name) {
    ASSERT_EQ(got.ParagraphCount(), want.ParagraphCount()) << name;
    EXPECT_EQ(got.Length(), want.Length()) << name;
    for (size_t i = 0; i < want.ParagraphCount(); ++i) {
      const RichParagraph& a = got.Paragraph(i);
      const RichParagraph& b = want.Paragraph(i);
      EXPECT_EQ(a.text, b.text) << name << " paragraph " << i;
      EXPECT_TRUE(a.format == b.format) << name << " paragraph " << i;
      ASSERT_EQ(a.runs.size(), b.runs.size()) << name << " paragraph " << i;
      for (size_t r = 0; r < a.runs.size(); ++r) {
        EXPECT_EQ(a.runs[r].length, b.runs[r].length) << name << " paragraph " << i;
        EXPECT_TRUE(got.Format(a.runs[r].format) == want.Format(b.runs[r].format)) << name << " paragraph " << i;
      }
    }
    std::string gotRtf, wantRtf;
    EXPECT_TRUE(richedit::WriteRtfOfCopy(got, gotRtf));
    EXPECT_TRUE(richedit::WriteRtfOfCopy(want, wantRtf));
    EXPECT_EQ(gotRtf, wantRtf) << name;
  };
  for (const Case& c : cases) {
    CRichText t;
    t.Replace(0, 0, start, 0);
    t.SetCharFormat(0, 2, CFM_COLOR, red);
    CRichText copy = t.ContentCopy();
    c.edit(t);
    t.RefreshContentCopy(copy);
    expectSame(copy, t.ContentCopy(), c.name);
  }
  // One copy following every edit in turn, brought up to date only after every second one.
  CRichText t;
  t.Replace(0, 0, start, 0);
  CRichText copy = t.ContentCopy();
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].edit(t);
    if (i % 2 == 1) {
      t.RefreshContentCopy(copy);
      expectSame(copy, t.ContentCopy(), cases[i].name);
    }
  }
}

TEST(RichText, AnEditLaysOutOnlyItsParagraphAgain) {
  CRichText t;
  std::u16string text;
  for (int i = 0; i < 50; ++i) text += u"0123456789\r";
  t.Replace(0, 0, text, 0);
  FixedMeasure measure;
  t.SetLayout(&measure, 0);
  EXPECT_EQ(t.Height(), 51 * 14);
  for (size_t i = 0; i < t.ParagraphCount(); ++i) EXPECT_TRUE(t.Paragraph(i).laidOut);
  t.Replace(t.ParagraphStart(20) + 3, t.ParagraphStart(20) + 3, u"x", 0);
  for (size_t i = 0; i < t.ParagraphCount(); ++i) EXPECT_EQ(t.Paragraph(i).laidOut, i != 20) << i;
  EXPECT_EQ(t.ParagraphTop(30), 30 * 14);
  EXPECT_TRUE(t.Paragraph(20).laidOut);
}

TEST(RichText, LinesWrapAtSpacesAndBetweenWideCharactersAndExactSpacingSetsTheirHeight) {
  CRichText t;
  t.Replace(0, 0, u"aaa bbb ccc\r漢字漢字漢字漢字漢字", 0);
  RichParaFormat exact;
  exact.lineSpacingRule = 4;
  exact.lineSpacing = 300;  // 20 pixels
  t.SetParaFormat(12, 12, PFM_LINESPACING, exact);
  FixedMeasure measure;
  t.SetLayout(&measure, 75);
  const RichParagraph& words = t.LaidOut(0);
  ASSERT_EQ(words.lines.size(), 2u);
  EXPECT_EQ(words.lines[0].length, 8);  // "aaa bbb " with its space
  EXPECT_EQ(words.lines[1].start, 8);
  const RichParagraph& wide = t.LaidOut(1);
  ASSERT_EQ(wide.lines.size(), 2u);
  EXPECT_EQ(wide.lines[0].length, 7);
  EXPECT_EQ(wide.lines[1].top, 20);
  EXPECT_EQ(wide.height, 40);
  EXPECT_EQ(t.LineCount(), 4);
  EXPECT_EQ(t.FirstLineOf(1), 2);
  EXPECT_EQ(t.ParagraphOfLine(3), 1u);
  EXPECT_EQ(t.ParagraphAtY(28), 1u);
}

}  // namespace

namespace {

// Characters as wide and lines as high as their format's size, so that a format change can
// change a paragraph's height and, through wrapping, its number of lines.
class RichTextSizedMeasure final : public IRichMeasure {
 public:
  explicit RichTextSizedMeasure(const CRichText& text) : m_text(text) {}
  int Advance(int format, char16_t) override { return static_cast<int>(m_text.Format(format).height / 20); }
  void Metrics(int format, int& ascent, int& descent) override {
    ascent = static_cast<int>(m_text.Format(format).height / 20);
    descent = 2;
  }
  int FromTwips(LONG twips) const override { return static_cast<int>(twips / 15); }

 private:
  const CRichText& m_text;
};

}  // namespace

TEST(RichText, TopsAndLineNumbersFollowFormatChangesWherevertheQueriesReach) {
  CRichText t;
  std::u16string all;
  for (int i = 0; i < 300; ++i) all += std::u16string(static_cast<size_t>(i % 37), u'x') + u" yy zz\r";
  t.Replace(0, 0, all, 0);
  RichTextSizedMeasure measure(t);
  t.SetLayout(&measure, 400);
  const size_t n = t.ParagraphCount();
  // The sums recomputed from every paragraph's own layout.
  auto top = [&](size_t k) {
    int y = 0;
    for (size_t i = 0; i < k; ++i) y += t.LaidOut(i).height;
    return y;
  };
  auto firstLine = [&](size_t k) {
    LONG line = 0;
    for (size_t i = 0; i < k; ++i) line += static_cast<LONG>(t.LaidOut(i).lines.size());
    return line;
  };
  unsigned seed = 12345;
  auto next = [&](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int step = 0; step < 400; ++step) {
    // A query somewhere first, so that the sums reach that far before the change.
    const size_t asked = next(static_cast<unsigned>(n));
    ASSERT_EQ(t.ParagraphTop(asked), top(asked)) << "step " << step;
    ASSERT_EQ(t.FirstLineOf(asked), firstLine(asked)) << "step " << step;
    const int y = top(asked) + static_cast<int>(next(5));
    const size_t atY = t.ParagraphAtY(y);
    ASSERT_TRUE(top(atY) <= y && (atY + 1 == n || y < top(atY + 1))) << "step " << step;
    const LONG line = firstLine(asked);
    const size_t ofLine = t.ParagraphOfLine(line);
    ASSERT_TRUE(firstLine(ofLine) <= line && line < firstLine(ofLine + 1)) << "step " << step;
    // Then a change of size, of colour or of line spacing over a stretch before or after it.
    const LONG from = static_cast<LONG>(next(static_cast<unsigned>(t.Length())));
    const LONG to = from + static_cast<LONG>(next(120));
    RichCharFormat value;
    switch (next(3)) {
      case 0:
        value.height = 200 + 20 * static_cast<LONG>(next(10));
        t.SetCharFormat(from, to, CFM_SIZE, value);
        break;
      case 1:
        value.color = next(0xFFFFFF);
        value.autoColor = false;
        t.SetCharFormat(from, to, CFM_COLOR, value);
        break;
      default: {
        RichParaFormat spacing;
        spacing.lineSpacingRule = next(2) ? 4 : 0;
        spacing.lineSpacing = 300;
        t.SetParaFormat(from, to, PFM_LINESPACING, spacing);
      }
    }
  }
  EXPECT_EQ(t.Height(), top(n - 1) + t.LaidOut(n - 1).height);
  EXPECT_EQ(t.LineCount(), firstLine(n));
}
