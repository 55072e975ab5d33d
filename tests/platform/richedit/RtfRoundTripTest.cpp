// Everything a model can hold is written and read back unchanged: random texts with
// Japanese, astral and control characters, braces and backslashes, random runs of every
// character attribute and random paragraph formats. A range of a model comes back with
// the formats its characters and paragraphs had.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "tests/support/TestRegex.h"

namespace {

// Pieces the random texts are made of: each is a case the writer escapes differently.
const std::u16string kPieces[] = {
    u"a",  u"Zz", u"09", u" ",  u"  ", u"-",  u"{",  u"}",  u"\\", u";",  u"?",  u"'",  u"\r",
    u"\t", u"あ", u"漢字", u"ｱ", u"～", u"\u00E9", u"\u00A0", u"\U0001F600", u"\U00020B9F",
    u"\u0001", u"\u001F", u"\u007F", u"\uFFFF", std::u16string(1, char16_t{0xD800}), std::u16string(1, char16_t{0xDC00}), std::u16string(1, u'\0'),
    u"\\u12354", u"\\'82", u"\\par", u"\\li5 ", u"\\LI"};

// Besides the empty name, these hold what has meaning inside a font table: semicolons, braces and
// a backslash, which must come back as part of the name.
const std::u16string kFaces[] = {u"", u"Quill Sans", u"しずく明朝", u"草 ゴシック;{\\}", u"Mono\u00E9 ;"};

// Builds models already in the form the reader gives back, with no empty runs and no equal
// neighbours, so a round trip can be compared with plain equality. Models depend on the seed and
// on how many were drawn before.
class RandomModels {
 public:
  explicit RandomModels(unsigned seed) : rng_(seed) {}

  RtfModel Next() {
    RtfModel m;
    const int pieces = Pick(0, 40);
    // Pieces are joined blindly, so a lone high surrogate followed by a lone low one becomes a
    // real pair.
    for (int i = 0; i < pieces; ++i) m.text += kPieces[Pick(0, std::size(kPieces) - 1)];
    // Cleared so that the loop below gives exactly one format more than there are breaks, whatever
    // a new model starts with.
    m.paragraphs.clear();
    const auto breaks = std::count(m.text.begin(), m.text.end(), u'\r');
    for (long i = 0; i <= breaks; ++i)
      m.paragraphs.push_back({Pick(-2000, 20000) * Pick(0, 1), Pick(1, 2000) * Pick(0, 1)});
    for (std::size_t at = 0; at < m.text.size();) {
      // Lengths count UTF-16 units, so a run may end between the halves of an astral character and
      // give each its own format.
      const std::size_t length = std::min<std::size_t>(Pick(1, 12), m.text.size() - at);
      RtfCharFormat f = Format();
      // Two draws may give equal formats; the run is then lengthened, because the reader returns
      // such neighbours as one run.
      if (!m.runs.empty() && m.runs.back().format == f) {
        m.runs.back().length += length;
      } else {
        m.runs.push_back({length, f});
      }
      at += length;
    }
    return m;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  // No colour in about a third of the draws; that is the automatic colour and must stay distinct
  // from 0, which is black.
  std::optional<COLORREF> MaybeColor() {
    if (Pick(0, 2) == 0) return std::nullopt;
    return static_cast<COLORREF>(Pick(0, 0xFFFFFF));
  }

  RtfCharFormat Format() {
    static const RtfUnderline kKinds[] = {RtfUnderline::None,   RtfUnderline::Single, RtfUnderline::Double,
                                          RtfUnderline::Dotted, RtfUnderline::Dash,   RtfUnderline::Wave};
    RtfCharFormat f;
    f.face = kFaces[Pick(0, std::size(kFaces) - 1)];
    // Half the draws take 20, the size \plain resets to, so both a default and an explicit size
    // are written often.
    f.sizeHalfPoints = Pick(0, 1) ? Pick(1, 400) : 20;
    f.color = MaybeColor();
    f.backColor = MaybeColor();
    f.bold = Pick(0, 1);
    f.italic = Pick(0, 1);
    f.underline = kKinds[Pick(0, std::size(kKinds) - 1)];
    // Drawn even when there is no underline, so the stream has to carry the colour code on its
    // own.
    f.underlineColor = static_cast<BYTE>(Pick(0, 7));
    return f;
  }

  std::mt19937 rng_;
};

// The format of one character, found by walking the runs.
const RtfCharFormat& RtfRoundTripFormatAt(const RtfModel& m, std::size_t index) {
  for (const RtfCharRun& run : m.runs) {
    if (index < run.length) return run.format;
    index -= run.length;
  }
  // Recorded as a failure, with the first format returned because the function must return a
  // reference.
  ADD_FAILURE() << "no run covers the character";
  return m.runs.front().format;
}

// Returns a position in the whole string, not one relative to the start of the search. That start
// must not lie past the end; the loop below steps one on from a match three characters long, so it
// cannot.
std::size_t FindNoCase(const std::string& s, std::string_view what, std::size_t from) {
  const auto it = std::search(s.begin() + static_cast<long>(from), s.end(), what.begin(), what.end(),
                              [](char a, char b) { return std::tolower(a) == std::tolower(b); });
  return it == s.end() ? std::string::npos : static_cast<std::size_t>(it - s.begin());
}

TEST(RtfRoundTrip, RandomModelsComeBackIdentical) {
  RandomModels models(20261212);
  for (int n = 0; n < 400; ++n) {
    const RtfModel model = models.Next();
    SCOPED_TRACE(n);
    std::string rtf;
    ASSERT_TRUE(WriteRtf(model, rtf));
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << "the stream is 7-bit";
    // The indent normaliser finds every "\li" ignoring case and takes the digits and
    // blanks after it as its number: each must be an indent word ended by a control word
    // or the closing brace.
    const char* const indent = R"(\\li-?[0-9]+[\\}])";
    // Text pieces such as "\li5 " are the trap: written with a merely doubled backslash, the
    // second one would begin a false indent word followed by a blank, and the pattern would refuse
    // it. Sixteen characters are enough for the longest indent drawn, five digits, and what ends
    // it.
    for (std::size_t at = 0; (at = FindNoCase(rtf, "\\li", at)) != std::string::npos; ++at)
      ASSERT_TRUE(testregex::MatchesAtStart(rtf.substr(at, 16), indent, /*ignoreCase=*/true))
          << rtf.substr(at, 16) << " in " << rtf;
    RtfModel back;
    ASSERT_TRUE(ReadRtf(rtf, back)) << rtf;
    // Stops here on a difference, since runs and paragraphs say little once the text differs.
    ASSERT_EQ(back.text, model.text) << rtf;
    EXPECT_EQ(back.runs, model.runs) << rtf;
    EXPECT_EQ(back.paragraphs, model.paragraphs) << rtf;
  }
}

TEST(RtfRoundTrip, EmptyTextKeepsItsParagraphFormat) {
  RtfModel model;
  model.paragraphs = {{720, 360}};
  std::string rtf;
  ASSERT_TRUE(WriteRtf(model, rtf));
  RtfModel back;
  // Old content must be replaced by a successful read, even when the text read is empty.
  back.text = u"stale";
  ASSERT_TRUE(ReadRtf(rtf, back));
  EXPECT_EQ(back, model);
}

TEST(RtfRoundTrip, SplitAndRepeatedRunsComeBackMerged) {
  RtfCharFormat red;
  red.color = 0x0000FF;
  RtfModel model;
  model.text = u"abcdef";
  // The empty run lies between two red ones and the lengths 2, 0, 1 and 3 cover the six letters;
  // the writer has to accept this form, and it comes back as 3 and 3.
  model.runs = {{2, red}, {0, {}}, {1, red}, {3, {}}};
  std::string rtf;
  ASSERT_TRUE(WriteRtf(model, rtf));
  RtfModel back;
  ASSERT_TRUE(ReadRtf(rtf, back));
  EXPECT_EQ(back.runs, (std::vector<RtfCharRun>{{3, red}, {3, {}}}));
}

TEST(RtfRoundTrip, RangeKeepsTheFormatsOfItsCharactersAndParagraphs) {
  RandomModels models(7);
  // A generator apart from the models' own, so drawing ranges does not change which models come.
  std::mt19937 rng(11);
  for (int n = 0; n < 200; ++n) {
    const RtfModel model = models.Next();
    SCOPED_TRACE(n);
    std::size_t start = std::uniform_int_distribution<std::size_t>(0, model.text.size())(rng);
    std::size_t end = std::uniform_int_distribution<std::size_t>(0, model.text.size())(rng);
    // The two ends are drawn freely and put in order; equal ends give an empty range, which still
    // has one paragraph.
    if (start > end) std::swap(start, end);
    std::string rtf;
    ASSERT_TRUE(WriteRtf(model, start, end, rtf));
    RtfModel back;
    ASSERT_TRUE(ReadRtf(rtf, back)) << rtf;
    ASSERT_EQ(back.text, model.text.substr(start, end - start));
    // Compared character by character, because the range may cut runs at both ends and their
    // lengths then differ from the model's.
    for (std::size_t i = 0; i < back.text.size(); ++i) ASSERT_EQ(RtfRoundTripFormatAt(back, i), RtfRoundTripFormatAt(model, start + i)) << i;
    // The breaks before the start give the index of the paragraph it lies in. For "a\rb\rc" and
    // the range 2 to 4, that is 1: the text "b\r" comes back with two paragraphs, compared with
    // the model's 1 and 2, so the last keeps its format although none of its characters were
    // written.
    const auto first = std::count(model.text.begin(), model.text.begin() + static_cast<long>(start), u'\r');
    ASSERT_EQ(back.paragraphs.size(), 1 + std::count(back.text.begin(), back.text.end(), u'\r'));
    for (std::size_t p = 0; p < back.paragraphs.size(); ++p)
      EXPECT_EQ(back.paragraphs[p], model.paragraphs[first + p]) << p;
  }
}

}  // namespace
