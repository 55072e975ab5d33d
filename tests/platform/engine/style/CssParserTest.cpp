// The scanners under the CSS parser: they pass over plain characters by a table of the
// ASCII ones they stop at, so characters beyond ASCII (plain text, or a stop of the caller's),
// and plain runs next to escapes, comments and strings, must read as every character did.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/style/CssParser.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

TEST(CssParserScan, FindTopLevelStopsOnlyOutsideNestingStringsCommentsAndEscapes) {
  struct Case {
    const char16_t* text;
    const char16_t* stops;
    size_t expected;
  };
  const Case cases[] = {
      {u"a;b", u";", 1},
      {u"abc", u";", 3},
      {u"x(;)[;]{;}y;", u";", 11},
      {u"'a;b';c", u";", 5},
      {u"\"a;\\\";b\";c", u";", 8},
      {u"a/*;*/;", u";", 6},
      {u"a/;", u";", 2},
      {u"a\\;b;", u";", 4},
      {u"é;", u";", 1},
      {u"aé→b", u"→", 2},
      {u"(→)→", u"→", 3},
      {u"ü{é}@", u"@{", 1},
  };
  for (const Case& c : cases) {
    const std::u16string_view text = c.text;
    EXPECT_EQ(CssParser::FindTopLevel(text, 0, text.size(), c.stops), c.expected) << Narrow(c.text);
  }
}

TEST(CssParserScan, MatchingBraceSkipsStringsCommentsAndEscapes) {
  struct Case {
    const char16_t* text;
    size_t expected;
  };
  const Case cases[] = {
      {u"{a{b}'}'c}d", 9},
      {u"{é/*}*/}", 7},
      {u"{\\}}", 3},
      {u"{\"}\n}", 4},
      {u"{ü{", 3},
  };
  for (const Case& c : cases) {
    const std::u16string_view text = c.text;
    EXPECT_EQ(CssParser::MatchingBrace(text, 0, text.size()), c.expected) << Narrow(c.text);
  }
}

TEST(CssParserScan, NormalisingFoldsBlanksAndDropsCommentsAroundPlainRuns) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"  a \t b  ", u"a b"},
      {u"é  ü", u"é ü"},
      {u"a/*x*/b", u"ab"},
      {u"a/b", u"a/b"},
      {u"'a  b'  c", u"'a  b' c"},
      {u"a\\  b", u"a\\  b"},
      {u"名前\n\f値", u"名前 値"},
      {u"x\\", u"x\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(CssParser::NormaliseText(c.text)), Narrow(c.expected)) << Narrow(c.text);
    if (CssParser::IsNormalText(c.text)) EXPECT_EQ(Narrow(c.text), Narrow(c.expected));
  }
}

TEST(CssParserScan, DeclarationValuesCloseStringsBrokenByALineOnly) {
  const CssDeclarations d = CssParser::ParseDeclarations(u"a: 'x\ny; b: c  /*z*/ d; c: \"é\" ü");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(Narrow(d[0].value), "'x' y");
  EXPECT_EQ(Narrow(d[1].value), "c d");
  EXPECT_EQ(Narrow(d[2].value), Narrow(u"\"é\" ü"));
}
