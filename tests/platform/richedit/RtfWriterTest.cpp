// What the writer refuses, and what a reader that skips \u escapes sees: the Shift JIS
// fallbacks of text and face names in Japanese fonts, '?' elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "tests/support/TestRegex.h"

namespace {

// Two runs of two characters each. The first ends before the \r, so the second covers the break
// and the c; one break makes two paragraphs.
RtfModel TwoParagraphs() {
  RtfModel m;
  m.text = u"ab\rc";
  m.runs = {{2, {}}, {2, {}}};
  m.paragraphs = {{}, {}};
  return m;
}

TEST(RtfWriter, RefusesModelsThatBreakTheirRules) {
  struct Case {
    const char* what;
    void (*spoil)(RtfModel&);
  };
  const Case cases[] = {
      {"runs too short", [](RtfModel& m) { m.runs.pop_back(); }},
      {"runs too long", [](RtfModel& m) { m.runs.back().length = 3; }},
      {"a run past the text", [](RtfModel& m) { m.runs.front().length = static_cast<std::size_t>(-1); }},
      {"a paragraph missing", [](RtfModel& m) { m.paragraphs.pop_back(); }},
      {"a paragraph too many", [](RtfModel& m) { m.paragraphs.emplace_back(); }},
      {"a line feed", [](RtfModel& m) { m.text[1] = u'\n'; }},
      {"size zero", [](RtfModel& m) { m.runs[1].format.sizeHalfPoints = 0; }},
      {"negative spacing", [](RtfModel& m) { m.paragraphs[1].exactLineSpacing = -1; }},
      {"unknown underline", [](RtfModel& m) { m.runs[0].format.underline = static_cast<RtfUnderline>(2); }},
      {"underline colour code", [](RtfModel& m) { m.runs[0].format.underlineColor = 8; }},
  };
  std::string rtf;
  // The unspoiled model must pass, or the refusals below would prove nothing.
  ASSERT_TRUE(WriteRtf(TwoParagraphs(), rtf));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RtfModel m = TwoParagraphs();
    c.spoil(m);
    // Old contents show that a refusal empties the string.
    rtf = "stale";
    EXPECT_FALSE(WriteRtf(m, rtf));
    EXPECT_TRUE(rtf.empty());
    rtf = "stale";
    // The range holds only the a, yet a fault beyond it, such as the last run's length, still
    // refuses.
    EXPECT_FALSE(WriteRtf(m, 0, 1, rtf));
    EXPECT_TRUE(rtf.empty());
  }
  // The text has 4 characters: 5 is past its end, 3 to 2 runs backwards, and 5 to 5 is empty but
  // outside.
  for (const auto& [start, end] : {std::pair<std::size_t, std::size_t>{0, 5}, {3, 2}, {5, 5}}) {
    EXPECT_FALSE(WriteRtf(TwoParagraphs(), start, end, rtf)) << start << "," << end;
  }
  EXPECT_TRUE(WriteRtf(TwoParagraphs(), 4, 4, rtf));
}

TEST(RtfWriter, ReadersWithoutUnicodeSeeTheFallbacks) {
  RtfCharFormat japanese;
  japanese.face = u"しずく明朝";
  RtfCharFormat latin;
  latin.face = u"Quill";
  RtfModel m;
  m.text = u"あ｢ｱ｣漢\U0001F600é\rあé";
  // Lengths count UTF-16 units: the astral character takes two, so seven characters make 8.
  m.runs = {{8, japanese}, {3, latin}};
  m.paragraphs = {{}, {}};
  std::string rtf;
  ASSERT_TRUE(WriteRtf(m, rtf));
  EXPECT_NE(rtf.find("\\fcharset128"), std::string::npos);
  EXPECT_NE(rtf.find("\\fcharset0"), std::string::npos);

  // Without its \u escapes the stream still reads: the fallbacks take their place.
  const std::string legacy = testregex::Replace(rtf, R"(\\u-?[0-9]+ ?)", "");
  RtfModel back;
  ASSERT_TRUE(ReadRtf(legacy, back)) << legacy;
  // The astral character gives one ? for each of its two units, é the third. After the break even
  // あ gives ?, as its run has the Latin face.
  EXPECT_EQ(back.text, u"あ｢ｱ｣漢???\r??") << "no Shift JIS for the astral character and é";
  ASSERT_FALSE(back.runs.empty());
  EXPECT_EQ(back.runs.front().format.face, u"しずく明朝");
}

}  // namespace
