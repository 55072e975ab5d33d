// The reader on hand-written RTF: escapes, code pages, skipped destinations, group scope
// of formats, paragraph formats; and on broken RTF, where it must fail or give a model
// that keeps the model's rules, never crash or hang.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

using namespace std::string_view_literals;

namespace {

// The model's rules: runs cover the text without empty or repeated runs, one paragraph
// format per paragraph, no line feeds.
void ExpectSound(const RtfModel& m) {
  std::size_t covered = 0;
  for (std::size_t i = 0; i < m.runs.size(); ++i) {
    EXPECT_GT(m.runs[i].length, 0u);
    if (i > 0) {
      EXPECT_FALSE(m.runs[i].format == m.runs[i - 1].format) << "run " << i << " repeats its neighbour";
    }
    covered += m.runs[i].length;
  }
  // The lengths sum to the text size, so every character has a format and no run reaches past the
  // end; an empty text must therefore have no runs at all.
  EXPECT_EQ(covered, m.text.size());
  // One more than the breaks, so a text without any break, even an empty one, still has one
  // paragraph format.
  EXPECT_EQ(m.paragraphs.size(), 1 + std::count(m.text.begin(), m.text.end(), u'\r'));
  EXPECT_EQ(m.text.find(u'\n'), std::u16string::npos);
}

// Walks the runs, taking each passed length off the index: with runs of 3 and 3, index 4 becomes 1
// and falls in the second. The result refers into the model, which has to outlive it.
const RtfCharFormat& RtfReaderFormatAt(const RtfModel& m, std::size_t index) {
  for (const RtfCharRun& run : m.runs) {
    if (index < run.length) return run.format;
    index -= run.length;
  }
  // A reference has to be returned whatever happens, so the failure is recorded and the first
  // run's format stands in for the answer.
  ADD_FAILURE() << "no run covers the character";
  return m.runs.front().format;
}

// The input is a view with its own length, so a case written with the sv suffix can hold a zero
// byte in its middle.
struct TextCase {
  std::string_view rtf;
  std::u16string text;
};

TEST(RtfReader, TextOfHandWrittenSamples) {
  const TextCase cases[] = {
      {R"({\rtf1 a\{b\}c\\d})", u"a{b}c\\d"},
      {"{\\rtf1 a\\tab b\\par\r\nc\\line d}", u"a\tb\rc\rd"},
      {"{\\rtf1 a\r\nb\n\rc}", u"abc"},
      {R"({\rtf1 a\foo b\bar12 c\x-5 d})", u"abcd"},
      {R"({\rtf1 \b  x})", u" x"},
      {R"({\rtf1 \~\_\emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\-})",
       u"\u00A0\u2011\u2014\u2013\u2018\u2019\u201C\u201D\u2022"},
      // \u and its fallback
      {R"({\rtf1 \u12354?x})", u"あx"},
      {R"({\rtf1\uc2 \u12354\'82\'a0x})", u"あx"},
      {R"({\rtf1\uc0 \u12354 x})", u"あx"},
      {R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
      {R"({\rtf1 \u12354\'3fx})", u"あx"},
      {R"({\rtf1 \u12354\b x})", u"あx"},
      {R"({\rtf1\uc3 {\u12354?}x})", u"あx"},
      {R"({\rtf1\uc1 {\uc2 \u12354??}\u12356?x})", u"あいx"},
      // 8-bit text in the font's code page
      {R"({\rtf1{\fonttbl{\f0\fcharset128 J;}}\f0 \'82\'a0\'93\'fa})", u"あ日"},
      {R"({\rtf1{\fonttbl{\f0\fcharset128 J;}}\f0 \'83\\\'83})", u"ソ\x1A"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 J;}}\\f0 \\'82\xa0\x82\xa2}", u"あい"},
      {R"({\rtf1\ansi\ansicpg932 \'93\'fa})", u"日"},
      {R"({\rtf1 caf\'e9 \'80})", u"café €"},
      {R"({\rtf1{\fonttbl{\f0\fcharset128 J;}{\f1\fcharset204 C;}}\f0\'82\'a0\f1\'c4\'e0})", u"あДа"},
      // destinations that are not text
      {R"({\rtf1 a{\*\unknown hidden {nested} text}b})", u"ab"},
      {R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}x})", u"x"},
      {R"({\rtf1 a{\*\blob\bin3 }}}}b})", u"ab"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "u"}{\fldrslt link}}})", u"link"},
      {R"({\rtf1 {\pict\pngblip 89504e47}x})", u"x"},
      {R"({\rtf1 a}trailing}})", u"a"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.rtf);
    RtfModel m;
    ASSERT_TRUE(ReadRtf(c.rtf, m));
    EXPECT_EQ(m.text, c.text);
    ExpectSound(m);
  }
}

TEST(RtfReader, FontAndColourTables) {
  // Font 1's name is bytes in its own charset, so it has to be decoded as Shift JIS, and the
  // \panose group inside the entry adds nothing to it. In font 2 the escaped \'3b is part of the
  // name, while a bare semicolon ends the entry. The colour table opens with a semicolon, which
  // makes entry 0 the empty one and red entry 1.
  const char* rtf =
      R"({\rtf1\deff1{\fonttbl{\f0\fnil\fcharset0 Quill Sans;}{\f1\fcharset128{\*\panose 0}\'82\'b5\'82\'b8\'82\'ad;})"
      R"({\f2 Semi\'3bcolon;}}{\colortbl;\red255\green0\blue0;\red0\green128\blue255;\red300\green-4\blue7;})"
      R"(a\f0 b\f2 c\f9 d\plain e\cf1\cb2 f\cf0\highlight0 g\highlight2\chcbpat1 h\cf3 i\cf77 j})";
  RtfModel m;
  ASSERT_TRUE(ReadRtf(rtf, m));
  // Each letter stands for the state after the words before it, so the index in the checks below
  // is the letter's place: 0 is a, 9 is j.
  ASSERT_EQ(m.text, u"abcdefghij");
  ExpectSound(m);
  EXPECT_EQ(RtfReaderFormatAt(m, 0).face, u"しずく") << "\\deff names the font before any \\f";
  EXPECT_EQ(RtfReaderFormatAt(m, 1).face, u"Quill Sans");
  EXPECT_EQ(RtfReaderFormatAt(m, 2).face, u"Semi;colon");
  EXPECT_EQ(RtfReaderFormatAt(m, 3).face, u"しずく") << "an unknown font is the default font";
  EXPECT_EQ(RtfReaderFormatAt(m, 4).face, u"しずく");
  // A COLORREF keeps red in its lowest byte, so red 255 is 0x0000FF, and entry 2 with 0, 128, 255
  // is 0xFF8000.
  EXPECT_EQ(RtfReaderFormatAt(m, 5).color, COLORREF{0x0000FF});
  EXPECT_EQ(RtfReaderFormatAt(m, 5).backColor, COLORREF{0xFF8000});
  EXPECT_EQ(RtfReaderFormatAt(m, 6).color, std::nullopt) << "entry 0 is the automatic colour";
  EXPECT_EQ(RtfReaderFormatAt(m, 6).backColor, std::nullopt);
  EXPECT_EQ(RtfReaderFormatAt(m, 7).backColor, COLORREF{0x0000FF}) << "the last background word wins";
  // Entry 3 asks for 300, -4 and 7, which become 255, 0 and 7, hence 0x0700FF.
  EXPECT_EQ(RtfReaderFormatAt(m, 8).color, COLORREF{0x0700FF}) << "components are clamped to a byte";
  EXPECT_EQ(RtfReaderFormatAt(m, 9).color, std::nullopt) << "an index past the table";
}

TEST(RtfReader, CharacterFormatsFollowGroupsAndPlain) {
  RtfModel m;
  ASSERT_TRUE(ReadRtf(R"({\rtf1\fs30 a{\b b{\i\fs16 c}d}e\b\i f\plain g\b1 h\b0 i})", m));
  ASSERT_EQ(m.text, u"abcdefghi");
  ExpectSound(m);
  struct Expected {
    bool bold, italic;
    int size;
  };
  // A closing brace brings back the state from before its group: d is bold at 30 again after the
  // italic 16 of c, and e is plain at 30. \b and \i set outside a group last until \plain, which
  // also puts the size back to 20 half points rather than the 30 set at the start.
  const Expected expected[] = {{false, false, 30}, {true, false, 30},  {true, true, 16},
                               {true, false, 30},  {false, false, 30}, {true, true, 30},
                               {false, false, 20}, {true, false, 20},  {false, false, 20}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RtfReaderFormatAt(m, i).bold, expected[i].bold);
    EXPECT_EQ(RtfReaderFormatAt(m, i).italic, expected[i].italic);
    EXPECT_EQ(RtfReaderFormatAt(m, i).sizeHalfPoints, expected[i].size);
  }
}

TEST(RtfReader, UnderlineKindsAndColours) {
  struct Case {
    const char* words;
    RtfUnderline kind;
  };
  const Case kinds[] = {
      {"\\ul", RtfUnderline::Single},       {"\\ul1", RtfUnderline::Single},    {"\\ulw", RtfUnderline::Single},
      {"\\uldb", RtfUnderline::Double},     {"\\uld", RtfUnderline::Dotted},    {"\\ulthd", RtfUnderline::Dotted},
      {"\\uldash", RtfUnderline::Dash},     {"\\uldashdd", RtfUnderline::Dash}, {"\\ulwave", RtfUnderline::Wave},
      {"\\ululdbwave", RtfUnderline::Wave}, {"\\ul\\ulnone", RtfUnderline::None}, {"\\ulwave\\ul0", RtfUnderline::None},
  };
  for (const Case& c : kinds) {
    SCOPED_TRACE(c.words);
    RtfModel m;
    // The space after the words ends the last of them and is not text, so x is character 0.
    ASSERT_TRUE(ReadRtf(std::string("{\\rtf1") + c.words + " x}", m));
    EXPECT_EQ(RtfReaderFormatAt(m, 0).underline, c.kind);
  }

  // The colour code keeps the channels of at least half strength.
  const char* rtf =
      R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green255\blue255;\red128\green127\blue0;\red20\green20\blue20;})"
      R"(\ul\ulc1 a\ulc2 b\ulc3 c\ulc4 d\ulc0 e\ulc9 f})";
  RtfModel m;
  ASSERT_TRUE(ReadRtf(rtf, m));
  // Red counts 4, green 2 and blue 1, each from a strength of 128 up. Entry 2 has green and blue,
  // giving 3; entry 3 has red at 128 but green at 127, giving 4; entry 4 is too dark throughout.
  // Entry 0 and the index 9 past the table also give 0.
  const BYTE codes[] = {4, 3, 4, 0, 0, 0};
  for (std::size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(RtfReaderFormatAt(m, i).underlineColor, codes[i]) << i;
}

TEST(RtfReader, ParagraphFormatsBelongToTheParagraphTheyEnd) {
  const char* rtf =
      R"({\rtf1\pard\li720\sl-300\slmult0 a\par b\pard\li-40 c\par\sl360\slmult1 d\par\slmult0\sl240 e\par)"
      R"({\li99 f\par}\pard g}\li5)";
  RtfModel m;
  ASSERT_TRUE(ReadRtf(rtf, m));
  ASSERT_EQ(m.text, u"a\rbc\rd\re\rf\rg");
  ExpectSound(m);
  // Each pair is the indent and the line height as they stand at the paragraph's \par, so \li-40
  // in the middle of the second paragraph governs it whole. \sl-300 gives 300, \sl360 with
  // \slmult1 gives 0, and \sl240 with \slmult0 gives 240. The 99 is set inside a group but its
  // \par is there too, so it counts; the \li5 after the outer brace does not.
  const std::vector<RtfParaFormat> expected = {{720, 300}, {-40, 0}, {-40, 0}, {-40, 240}, {99, 240}, {0, 0}};
  EXPECT_EQ(m.paragraphs, expected);
}

TEST(RtfReader, FailsOnWhatIsNotWholeRtfAndLeavesTheModel) {
  // The braces balance, so nothing but the depth of the nesting can make this one fail.
  const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
  const std::string cases[] = {
      "",
      "hello",
      " {\\rtf1 a}",
      "{\\rtf",
      "{\\rtf1 abc",
      "{\\rtf1 {\\b abc}",
      "{\\rtf1 \\",
      "{\\rtf1 \\'8",
      "{\\rtf1 {\\*\\blob\\bin999999999 x}}",
      deep,
  };
  for (const std::string& rtf : cases) {
    // Cut to 40 characters because the deep case is over 200,000 long.
    SCOPED_TRACE(rtf.substr(0, 40));
    RtfModel m;
    // Filled before the read, so that anything a failing read stored on its way would show in the
    // text.
    m.text = u"kept";
    m.runs = {{4, {}}};
    EXPECT_FALSE(ReadRtf(rtf, m));
    EXPECT_EQ(m.text, u"kept");
  }
}

TEST(RtfReader, OddInputGivesASoundModel) {
  const TextCase cases[] = {
      {R"({\rtf1 \'zz a})", u"zz a"},
      {R"({\rtf1 \u99999999999999999999?a})", u"a"},
      {R"({\rtf1 \fs99999999999999 \li-99999999999999 \sl-2147483648 a\fs-4 \fs0 b})", u"ab"},
      {R"({\rtf1 {\uc999999999 \u65 abc}def})", u"Adef"},
      {R"({\rtf1\uc-3 \u65 b})", u"Ab"},
      {R"({\rtf1 \u13?x\'0ay\u10 ?z})", u"\rx\ry\rz"},
      {"{\\rtf1 a\0b\x01\x1f c}"sv, u"ab c"},
      {R"({\rtf1{\fonttbl{\f0\fcharset128 J;}}\f0 \'82})", u"\x1A"},
      {R"({\rtf1{\fonttbl{\f0\fcharset128 J;}}\f0 \'82{\b \'a0}})", u"\x1A\x1A"},
      {R"({\rtf1\ansicpg99999 caf\'e9})", u"café"},
      {R"({\rtf1 {\fonttbl{\f0 Unended}x}y})", u"y"},
      {R"({\rtf1 \*\foo a}b)", u""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.rtf);
    RtfModel m;
    ASSERT_TRUE(ReadRtf(c.rtf, m));
    EXPECT_EQ(m.text, c.text);
    ExpectSound(m);
  }
}

// Cut and scrambled copies of a written stream: each read fails or gives a sound model.
TEST(RtfReader, DamagedStreamsFailOrStaySound) {
  RtfModel model;
  model.text = u"あい{x}\\y\r\U0001F600 ;z\rend";
  RtfCharFormat a;
  a.face = u"しずく明朝";
  a.color = 0x123456;
  a.underline = RtfUnderline::Wave;
  a.underlineColor = 5;
  RtfCharFormat b;
  b.face = u"Quill";
  b.backColor = 0xABCDEF;
  b.bold = true;
  // The first run ends after y, seven UTF-16 units in; the second takes the rest. Two breaks in
  // the text call for the three paragraph formats.
  model.runs = {{7, a}, {model.text.size() - 7, b}};
  model.paragraphs = {{100, 0}, {0, 280}, {-20, 0}};
  std::string rtf;
  ASSERT_TRUE(WriteRtf(model, rtf));

  // Every shorter prefix has to fail, the empty one included, so the very last byte written must
  // be what completes the stream.
  for (std::size_t cut = 0; cut < rtf.size(); ++cut) {
    RtfModel m;
    EXPECT_FALSE(ReadRtf(std::string_view(rtf).substr(0, cut), m)) << "cut at " << cut;
  }
  std::mt19937 rng(3);
  // Mostly characters with a meaning to the reader, plus lead, trail and invalid bytes. The array
  // also holds a terminating zero, so the highest index drawn is its size less 2.
  const char noise[] = "{}\\';?-0129azu \x82\xa0\xff\r";
  for (int n = 0; n < 3000; ++n) {
    std::string damaged = rtf;
    // One to four places are overwritten, and a place may be drawn twice or get the byte it
    // already had.
    for (int k = std::uniform_int_distribution<int>(1, 4)(rng); k > 0; --k)
      damaged[std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(rng)] =
          noise[std::uniform_int_distribution<std::size_t>(0, sizeof noise - 2)(rng)];
    RtfModel m;
    // Either outcome of the read is accepted; a model is checked only when the read claims
    // success.
    if (ReadRtf(damaged, m)) {
      SCOPED_TRACE(damaged);
      ExpectSound(m);
      // ExpectSound does not stop the test, so this ends the loop at the first unsound model
      // instead of reporting thousands.
      if (HasFailure()) break;
    }
  }
}

}  // namespace
