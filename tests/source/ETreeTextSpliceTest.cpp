// A typed change to a text replaces only the characters that differ in its source, keeping the
// runs of blanks and line breaks the user wrote and the character references that stand for
// the writing's characters; a source that does not read as the text's writing is refused, to be
// written whole.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Utf.h"
#include "source/ETreeTextSplice.h"

namespace {

TEST(ETreeTextSplice, OnlyTheChangedCharactersAreReplacedAndTheUsersRunsStay) {
  const struct {
    const char* name;
    std::u16string shown, before, after;
    bool collapsed;
    std::u16string result;  // the source after the splice; empty when refused
  } cases[] = {
      {"typed at the end after a double space", u"a b  c", u"a b c", u"a b cXYZ", true, u"a b  cXYZ"},
      {"typed after a line break and indent", u"a\r  b", u"a b", u"aX b", true, u"aX\r  b"},
      {"typed into a run", u"a   b", u"a b", u"a X b", true, u"a   X b"},
      {"a doubled letter", u"aa  b", u"aa b", u"aaa b", true, u"aaa  b"},
      {"deleted before a run", u"abc  def", u"abc def", u"ab def", true, u"ab  def"},
      {"a run made a no-break space", u"a \r b", u"a b", u"a&nbsp;b", true, u"a&nbsp;b"},
      {"unchanged", u"x\r\ty", u"x y", u"x y", true, u"x\r\ty"},
      {"everything replaced", u" a ", u" a ", u"b", true, u"b"},
      {"preformatted, character for character", u"a  b\r", u"a  b\r", u"a  bc\r", false, u"a  bc\r"},
      {"a reference the writing spells otherwise", u"&#x3042;", u"\u3042", u"\u3042\u3044", true, u"&#x3042;\u3044"},
      {"typed after a named reference", u"&copy; 2005 Ann", u"\u00a9 2005 Ann", u"\u00a9 2005 Anne", true,
       u"&copy; 2005 Anne"},
      {"the referenced character deleted", u"a&copy;b", u"a\u00a9b", u"ab", true, u"ab"},
      {"typed before a reference", u"&copy;", u"\u00a9", u"x\u00a9", true, u"x&copy;"},
      {"a reference for another character", u"&reg;", u"\u00a9", u"\u00a9x", true, u""},
      {"an ampersand that begins no reference", u"a & b", u"a \u00a9 b", u"a \u00a9 bc", true, u""},
      {"a reference for two characters", u"&NotEqualTilde;", u"\u2242\u0338", u"\u2242\u0338x", true, u""},
      {"a run where the writing has none", u"a b", u"ab", u"abc", true, u""},
      {"preformatted runs are not collapsed", u"a  b", u"a b", u"a bc", false, u""},
      {"preformatted, the view's line break for a line feed", u"&copy;\rb", u"\u00a9\nb", u"\u00a9\nbc", false,
       u"&copy;\rbc"},
      {"a source longer than the writing", u"a bx", u"a b", u"a bc", true, u""},
      // The page drops the blanks at a block's edges; the source keeps them.
      {"typed at the end before the line break the page dropped", u"a b\r   ", u"a b", u"a bc", true, u"a bc\r   "},
      {"typed at the start after the indent the page dropped", u"\r\ta b", u"a b", u"xa b", true, u"\r\txa b"},
      {"everything deleted between them", u"\t\ta\r", u"a", u"", true, u"\t\t\r"},
      {"preformatted edges are characters", u"\ta", u"a", u"ab", false, u""},
      // Two keys in one pass, far apart: what lies between them keeps its source.
      {"typed at the start and at the end", u"cell\r   two", u"cell two", u"Kcell twoL", true, u"Kcell\r   twoL"},
      {"a reference kept between two changes", u"ab &copy;\r  cd", u"ab \u00a9 cd", u"xab \u00a9 cdy", true,
       u"xab &copy;\r  cdy"},
      {"little kept between them", u"a\r b", u"a b", u"xa by", true, u"xa\r by"},
      {"a reference alone between them", u"&copy; 2", u"\u00a9 2", u"X\u00a9 2Y", true, u"X&copy; 2Y"},
      {"characters taken from both ends", u"ab &copy;\r  cd", u"ab \u00a9 cd", u"b \u00a9 c", true, u"b &copy;\r  c"},
      // A blank after a no-break space is written as a second one.
      {"typed after a blank after a no-break space", u"a&nbsp; b", u"a&nbsp;&nbsp;b", u"a&nbsp;&nbsp;bc", true,
       u"a&nbsp; bc"},
      {"typed before it", u"a&nbsp;\r  b", u"a&nbsp;&nbsp;b", u"xa&nbsp;&nbsp;b", true, u"xa&nbsp;\r  b"},
      {"typed between the two", u"a&nbsp; b", u"a&nbsp;&nbsp;b", u"a&nbsp;x b", true, u"a&nbsp;x b"},
      {"a blank read as a no-break space no longer after one", u"a&nbsp; b", u"a&nbsp;&nbsp;b", u"a&nbsp;x&nbsp;b",
       true, u"a&nbsp;x&nbsp;b"},
      {"the blank deleted", u"a&nbsp; b", u"a&nbsp;&nbsp;b", u"a&nbsp;b", true, u"a&nbsp;b"},
      {"a no-break space the source holds as the character", u"a\u00a0 b", u"a&nbsp;&nbsp;b", u"a&nbsp;&nbsp;bc",
       true, u"a\u00a0 bc"},
      {"a no-break space the source spells by number", u"a&#160;b", u"a&nbsp;b", u"ya&nbsp;b", true, u"ya&#160;b"},
      {"a blank after a letter is no no-break space", u"a b", u"a&nbsp;b", u"a&nbsp;bc", true, u""},
      {"preformatted blanks are no no-break spaces", u"a&nbsp; b", u"a&nbsp;&nbsp;b", u"a&nbsp;&nbsp;bc", false, u""},
  };
  // A long text with keys at both ends: what lies between them is found whole, far past the
  // stretches compared character by character.
  std::u16string longShown, longText;
  for (int i = 0; i < 150; ++i) {
    longShown += u"word &copy;\r  ";
    longText += u"word \u00a9 ";
  }
  longShown += u"end";
  longText += u"end";
  std::vector<std::remove_cvref_t<decltype(cases[0])>> all(std::begin(cases), std::end(cases));
  const std::remove_cvref_t<decltype(cases[0])> longCase{"keys at both ends of a long text", longShown, longText, u"K" + longText + u"L", true,
                                    u"K" + longShown + u"L"};
  all.push_back(longCase);
  for (const auto& c : all) {
    SCOPED_TRACE(c.name);
    const auto splice = SpliceTextChange(c.shown, c.before, c.after, c.collapsed);
    if (c.result.empty()) {
      EXPECT_FALSE(splice.has_value());
      continue;
    }
    ASSERT_TRUE(splice.has_value());
    ASSERT_LE(splice->from, splice->to);
    std::u16string result = c.shown;
    result.replace(static_cast<size_t>(splice->from), static_cast<size_t>(splice->to - splice->from), splice->text.str());
    EXPECT_EQ(Utf16ToUtf8(result), Utf16ToUtf8(c.result));
  }
}

}  // namespace
