/*
 * Checks a table of named characters through lookups, a full walk over its entries and the display
 * texts it produces. The first two tests read the shared table that Table() hands out by const
 * reference, while the last fills in an entry of its own and so needs no table contents. Sizes and
 * positions are pinned exactly, so adding or reordering an entry means changing the numbers here.
 */
#include "text/NamedChar.h"

#include <gtest/gtest.h>

#include <string>

#include "text/StrArray.h"

namespace {

const CNamedChar::ncA& Table() { return CNamedChar::GetTable(); }

TEST(NamedChar, LookupTakesTheExactName) {
  struct Case { const char16_t* name; int found; std::u16string chars; };
  const Case cases[] = {
      {u"amp", 1, u"&"},
      {u"AMP", 1, u"&"},
      {u"Amp", 0, u""},
      {u"amp;", 0, u""},
      {u" amp", 0, u""},
      {u"", 0, u""},
      {u"Aacute", 1, u"\u00C1"},
      {u"nbsp", 1, u"\u00A0"},
      {u"zwnj", 1, u"\u200C"},
      {u"Afr", 1, u"\U0001D504"},          // astral: a surrogate pair
      {u"bne", 1, u"=\u20E5"},              // two code points
      {u"acE", 1, u"\u223E\u0333"},
      {u"NotEqualTilde", 1, u"\u2242\u0338"},
      {u"fjlig", 1, u"fj"},
      {u"nvlt", 1, u"<\u20D2"},
      {u"zopf", 1, u"\U0001D56B"},
  };
  for (const Case& c : cases) {
    // Starts non-empty so that a miss must clear it: "Amp" expects 0 and an empty text.
    CString out(u"stale");
    EXPECT_EQ(Table().Lookup(c.name, &out), c.found);
    EXPECT_EQ(out.str(), c.chars);
  }
  EXPECT_EQ(Table().Lookup(u"lt"), 1);
  EXPECT_EQ(Table().Lookup(nullptr), 0);
  EXPECT_EQ(CString(u"\U0001D504").GetLength(), 2);
}

TEST(NamedChar, TableHoldsEveryNameInOrderWithDisplayTexts) {
  ASSERT_EQ(Table().GetSize(), 2125);
  EXPECT_EQ(Table()[0].name.str(), u"Aacute");
  EXPECT_EQ(Table()[1].name.str(), u"aacute");
  EXPECT_EQ(Table()[2124].name.str(), u"zwnj");
  int twoPoints = 0, astral = 0;
  for (const auto& entry : Table()) {
    ASSERT_FALSE(entry.chars.IsEmpty()) << entry.name.ToUtf8();
    const std::u16string& s = entry.chars.str();
    int points = 0;
    bool high = false;
    // A high surrogate moves i one unit further, so a pair counts as one point: U+1D504 gives 1,
    // "=" with U+20E5 gives 2.
    for (std::size_t i = 0; i < s.size(); ++i, ++points) {
      if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
        high = true;
        ++i;
      }
    }
    twoPoints += points == 2;
    astral += high;
  }
  EXPECT_EQ(twoPoints, 93);
  EXPECT_EQ(astral, 133);

  CStrArray list(u"first");
  // Appends behind "first" and returns only the number added, hence 1 + 2125 = 2126 entries.
  EXPECT_EQ(Table().CollectDisplayTexts(list), 2125);
  ASSERT_EQ(list.GetSize(), 2126);
  EXPECT_EQ(list[0].str(), u"first");
  EXPECT_EQ(list[1].str(), u"Aacute;⇒【\u00C1:U+000C1】");
  const int amp = list.Find(u"amp;⇒【&:U+00026】");
  EXPECT_GT(amp, 0);
  EXPECT_GE(list.Find(u"acE;⇒【\u223E\u0333:U+0223E U+00333】"), 0);
  EXPECT_GE(list.Find(u"Afr;⇒【\U0001D504:U+1D504】"), 0);
}

TEST(NamedChar, DisplayTextOfAnyEntry) {
  CNamedChar::name_code entry;
  entry.name = u"x";
  entry.chars = u"A\U0010FFFF";
  CNamedChar::ncA::MakeDisplayText(entry);
  // Each code point is padded to five hex digits, and a surrogate pair is shown as one value of
  // six.
  EXPECT_EQ(entry.disp.str(), u"x;⇒【A\U0010FFFF:U+00041 U+10FFFF】");
}

}  // namespace
