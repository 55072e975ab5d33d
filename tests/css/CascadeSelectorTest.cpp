// Selector text parsed into the style-sheet model's selector tree, and back.
#include <gtest/gtest.h>

#include "CssTestUtil.h"
#include "css/Cascade.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "text/StrArray.h"

using namespace csstest;

namespace {

std::string TextOf(const CCascade::sel& s) {
  CString t;
  s.Text(t);
  return U8(t);
}

// «type:source» of every simple selector of every step, steps separated by '|'.
std::string Steps(const CCascade::sel_el& el) {
  std::string out;
  for (const CCascade::context& step : el) {
    if (!out.empty()) out += '|';
    if (step.IsCombinator()) {
      out += "comb" + std::to_string(step.combinator);
      continue;
    }
    std::string inner;
    for (const CCascade::csubPtr& s : step.subs) {
      CString t;
      s->SourceText(t);
      if (!inner.empty()) inner += ' ';
      inner += std::to_string(s->type) + ":" + U8(t);
    }
    out += inner;
  }
  return out;
}

struct SelCase {
  const char* text;
  const char* readBack;
  const char* firstSteps;
};

class SelectorParse : public ::testing::TestWithParam<SelCase> {};

TEST_P(SelectorParse, ParsesAndReadsBack) {
  CCascade::sel s;
  s.Parse(W(GetParam().text).GetString());
  EXPECT_EQ(TextOf(s), GetParam().readBack) << GetParam().text;
  ASSERT_FALSE(s.IsEmpty());
  EXPECT_EQ(Steps(s[0]), GetParam().firstSteps) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, SelectorParse,
    ::testing::Values(
        SelCase{"a>b", "a > b", "3:a|comb1|3:b"},
        SelCase{"a > b", "a > b", "3:a|comb1|3:b"},
        SelCase{"a  >b", "a > b", "3:a|comb1|3:b"},
        SelCase{"ul li", "ul li", "3:ul|3:li"},
        SelCase{"h1,h2", "h1,h2", "3:h1"},
        SelCase{"ul>li.a, p", "ul > li.a,p", "3:ul|comb1|3:li 2:.a"},
        SelCase{"p.a#b[c]:hover::after", "p.a#b[c]:hover::after",
                "3:p 2:.a 1:#b 6:[c] 4::hover 5:::after"},
        SelCase{"p:after", "p:after", "3:p 5::after"},
        SelCase{"a[title='x,y']", "a[title='x,y']", "3:a 6:[title='x,y']"},
        SelCase{"a[title='x]y']", "a[title='x]y']", "3:a 6:[title='x]y']"},
        SelCase{"li:nth-child(2n+1", "li:nth-child(2n + ", "3:li 4::nth-child(2n|comb2|"},
        SelCase{"p:not(.a)", "p:not(.a)", "3:p 4::not(.a)"},
        SelCase{"", "", ""},
        SelCase{"a,", "a", "3:a"},
        SelCase{"a ~ b + c", "a ~ b + c", "3:a|comb3|3:b|comb2|3:c"}));

TEST(CascadeSelector, AttributeOperatorsAndParts) {
  const std::tuple<const char*, int, const char*, const char*> table[] = {
      {"[lang|=en]", 6, "lang", "en"}, {"[a~=b]", 2, "a", "b"}, {"[a^=b]", 3, "a", "b"},
      {"[a$=b]", 4, "a", "b"},         {"[a*=b]", 5, "a", "b"}, {"[a=b]", 0, "a", "b"},
      {"[a]", 0, "a", ""},             {"[ a = 'b' ]", 0, "a", "'b'"}};
  for (const auto& [text, op, name, value] : table) {
    CCascade::sel s;
    s.Parse(W(text).GetString());
    ASSERT_EQ(s.GetSize(), 1);
    ASSERT_FALSE(s[0].IsEmpty());
    ASSERT_EQ(s[0][0].subs.GetSize(), 1) << text;
    const auto& attr = static_cast<const CCascade::csub_attr&>(*s[0][0].subs[0]);
    CString n, v;
    int o = -1;
    attr.GetParts(n, v, o);
    EXPECT_EQ(o, op) << text;
    EXPECT_EQ(U8(n), name) << text;
    EXPECT_EQ(U8(v), value) << text;
  }
}

TEST(CascadeSelector, CollectionsSkipTheNotArgument) {
  CCascade::sel s;
  s.Parse(u"p:not(.a), div.b#i, p.b");
  CStrArray classes, ids, tags;
  EXPECT_EQ(s.CollectClassNames(classes), 3);
  s.CollectIds(ids);
  s.CollectTagNames(tags);
  EXPECT_EQ(U8(classes.Join(u",")), "b");
  EXPECT_EQ(U8(ids.Join(u",")), "i");
  EXPECT_EQ(U8(tags.Join(u",")), "p,div");
}

TEST(CascadeSelector, RenamingAClassChangesOnlyThatClass) {
  CCascade::sel s;
  s.Parse(u"p.a, .ab");
  s.RenameClass(u"a", u"b");
  EXPECT_EQ(TextOf(s), "p.b,.ab");
}

TEST(CascadeSelector, CopyHasItsOwnTextAndSelectors) {
  auto original = std::make_unique<CCascade::sel>();
  original->Parse(u"ul > li.a:not(.x)");
  CCascade::sel copy(*original);
  original.reset();
  EXPECT_EQ(TextOf(copy), "ul > li.a:not(.x)");
  CStrArray classes;
  copy.CollectClassNames(classes);
  EXPECT_EQ(U8(classes.Join(u",")), "a");
}

// Every ":not(" holds its argument a level deeper, parsed, copied, walked and freed in a frame
// of the stack each; a selector of them nested by the hundred thousand ran the stack out.
TEST(CascadeSelector, NotNestedByTheHundredThousandIsParsedCopiedAndWalked) {
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += ":not(";
  const std::string selector = "p" + nested + ".a";
  CCascade::sel s;
  s.Parse(W(selector.c_str()).GetString());
  ASSERT_EQ(s.GetSize(), 1);
  const CCascade::sel copy(s);
  EXPECT_EQ(TextOf(copy), TextOf(s));
  CStrArray tags;
  copy.CollectTagNames(tags);
  EXPECT_EQ(U8(tags.Join(u",")), "p");
  // The style-sheet parser reads the same selectors, and the rule after them as ever.
  Parsed p((selector + "{}q{color:red}").c_str());
  Dic::ColRangeA marks;
  p.css.Dic().CollectColourRanges(marks);
  EXPECT_FALSE(marks.IsEmpty());
  ASSERT_EQ(p.Root().children.GetSize(), 4);
  EXPECT_EQ(Tokens(*p.Root().children[3]), "111:color 112:red");
}

TEST(CascadeSelector, DescriptionsOfCombinatorsAndSelectors) {
  CHtmlStr text(u"a > b");
  CCascade::sel_el el;
  el.Parse(&text, 0, 4);
  ASSERT_EQ(el.GetSize(), 3);
  CString out;
  EXPECT_EQ(el[1].DescribeAt(2, out), 8);
  EXPECT_EQ(U8(out), "要素の関係を表す：　先祖要素 ＞ 当要素");
  EXPECT_EQ(el[2].DescribeAt(4, out), 3);
  EXPECT_EQ(U8(out), "b");
}

TEST(CascadeSelector, NthArguments) {
  const std::tuple<const char*, bool, int, int> table[] = {
      {":nth-child(2n+1)", true, 2, 1}, {":nth-child(odd)", true, 2, 1},
      {":nth-child(even)", true, 2, 0}, {":nth-child(-n+3)", true, -1, 3},
      {":nth-child(n)", true, 1, 0},    {":nth-child(5)", false, 0, 0}};
  for (const auto& [text, ok, a, b] : table) {
    CCascade::sel s;
    s.Parse(W(text).GetString());
    const auto& pc = static_cast<const CCascade::csub_pseudoclass&>(*s[0][0].subs[0]);
    int ra = 0, rb = 0;
    EXPECT_EQ(pc.ParseNthArgument(ra, rb) != FALSE, ok) << text;
    if (ok) {
      EXPECT_EQ(ra, a) << text;
      EXPECT_EQ(rb, b) << text;
    }
  }
}

// A type selector against page elements: the name by the element's tag name, the namespace
// prefix by the element's scope ("HTML" for every element without a prefix of its own).
TEST(CascadeSelector, TypeSelectorsMatchTagNamesAndScopes) {
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(u"<body><p id=h>x</p><o:p id=o>y</o:p></body>");
  const auto byId = [&](const char16_t* id) {
    CComPtr<IHTMLElement> e;
    doc->getElementById(CComBSTR(id), &e);
    return e;
  };
  const struct {
    const char* selector;
    const char16_t* id;
    bool name, space;
  } cases[] = {
      {"p", u"h", true, true},        {"P", u"h", true, true},      {"div", u"h", false, true},
      {"*|p", u"h", true, true},      {"|p", u"h", true, false},    {"html|p", u"h", true, true},
      {"o|p", u"o", true, false},     {"|p", u"o", true, true},     {"html|p", u"o", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    CCascade::sel s;
    s.Parse(W(c.selector).GetString());
    ASSERT_EQ(s[0][0].subs.GetSize(), 1);
    const auto& tag = static_cast<const CCascade::csub_tag&>(*s[0][0].subs[0]);
    CComPtr<IHTMLElement> element = byId(c.id);
    ASSERT_TRUE(element);
    EXPECT_EQ(tag.NameMatchesElement(element) != FALSE, c.name);
    EXPECT_EQ(tag.NamespaceMatchesElement(element) != FALSE, c.space);
    EXPECT_FALSE(tag.NameMatchesElement(nullptr));
  }
}

}  // namespace

TEST(CascadeSelector, AnAttributeSelectorInASheetEndsAtItsOwnBracketWhateverSurroundsIt) {
  // Quotes pair within the selector alone: an apostrophe in an earlier comment, or a quote
  // left open later in the sheet, used to move the end of the attribute selector.
  for (const char* before : {"", "/* don't */ ", "/* \" */ ", "p{content:'}'} "}) {
    for (const char* after : {"", " p { content: \"", " /* ' */"}) {
      const std::string sheet = std::string(before) + "a[title=\"x\"] { color: red }" + after;
      Parsed p(sheet.c_str());
      Dic::ColRangeA marks;
      p.css.Dic().CollectColourRanges(marks);
      const int bracket = static_cast<int>(std::string(before).size()) + 1;
      const std::string attribute = "+" + std::to_string(kCssAttributeSelector) + "[" + std::to_string(bracket) +
                                    "," + std::to_string(bracket + 10) + "]";
      EXPECT_NE(Marks(marks).find(attribute), std::string::npos)
          << "before «" << before << "» after «" << after << "»: " << Marks(marks);
    }
  }
}

namespace {

// «type:source» of every simple selector of every step, '|' between them, ":not(" arguments
// left out.
std::string SimpleSelectors(const CCascade::sel_el& el) {
  std::string out;
  for (const CCascade::context& step : el)
    for (const CCascade::csubPtr& s : step.subs) {
      CString t;
      s->SourceText(t);
      out += std::to_string(s->type) + ":" + U8(t) + "|";
    }
  return out;
}

struct LongSelectorCase {
  const char* unit;      // repeated kLongSelectorUnits times, with no '{' anywhere
  int period;            // how many units the selectors repeat over; 0 where they do not
  const char* selectors; // SimpleSelectors of one period, or of all with $ for the whole text
  int marks;             // colour marks of the whole text read as a sheet
};

constexpr int kLongSelectorUnits = 2000;

class LongSelector : public ::testing::TestWithParam<LongSelectorCase> {};

// Text with no '{' is one selector to the end. Each unclosed functional pseudo-class and
// attribute selector in it searches to that end for its ')', '=' or ']', quotes hiding them;
// these searches once started over from every selector. The selectors and marks are what
// they always were.
TEST_P(LongSelector, ParsesToTheEndIntoTheSameSelectors) {
  const LongSelectorCase& c = GetParam();
  std::string text;
  for (int i = 0; i < kLongSelectorUnits; ++i) text += c.unit;
  CCascade::sel s;
  s.Parse(W(text.c_str()).GetString());
  ASSERT_EQ(s.GetSize(), 1) << c.unit;
  if (c.period > 0) {
    std::string expected;
    for (int i = 0; i < kLongSelectorUnits / c.period; ++i) expected += c.selectors;
    EXPECT_EQ(SimpleSelectors(s[0]), expected) << c.unit;
  } else {
    std::string expected = c.selectors;
    const std::size_t whole = expected.find('$');
    if (whole != std::string::npos) expected.replace(whole, 1, text);
    EXPECT_EQ(SimpleSelectors(s[0]), expected) << c.unit;
  }
  Parsed p(text.c_str());
  EXPECT_EQ(Regions(p.Root()), "10[0," + std::to_string(p.css.Text().GetLength() - 1) + "]") << c.unit;
  Dic::ColRangeA marks;
  p.css.Dic().CollectColourRanges(marks);
  EXPECT_EQ(marks.GetSize(), c.marks) << c.unit;
}

INSTANTIATE_TEST_SUITE_P(
    UnclosedAndQuoted, LongSelector,
    ::testing::Values(
        LongSelectorCase{":lang([", 1, "4::lang(|6:[|", 8000},
        LongSelectorCase{":nth-child([", 1, "4::nth-child(|6:[|", 8000},
        LongSelectorCase{":nth-last-child(2n", 1, "4::nth-last-child(2n|", 4000},
        LongSelectorCase{"[\"x", 1, "6:[|", 4000},
        // Quotes pair across units: every other attribute selector runs into the next unit.
        LongSelectorCase{":nth-child('a[b\"c[d='e:lang(f ", 2,
                         "4::nth-child('a|6:[b\"c[d='e:lang(f :nth-child('a[b\"c[d=|4::lang(f |", 6000},
        // One attribute selector to the end, and one whose '=' comes in the next unit.
        LongSelectorCase{"[a", 0, "6:$|", 2},
        LongSelectorCase{"[a=", 0, "6:[a=[a|", 2},
        // A ']' inside quotes ends nothing: the rest is searched from each attribute selector.
        LongSelectorCase{"a:lang(x) [b='c]' ", 0, "3:a|4::lang(x)|6:[b=|", 6},
        LongSelectorCase{":not([a='b", 0, "4:$|", 8000}));

}  // namespace
