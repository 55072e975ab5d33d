// The declaration list: parsing (split only outside quotes, brackets and comments),
// formatting, merging, lookups, names, border parts, colours, and inline styles of a page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "css/Cascade.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "tests/text/CssTextTestUtil.h"
#include "text/StrArray.h"

namespace {

using CascadeCssPairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Copies the declarations out in list order, with names and values exactly as stored, so a
// comparison also catches changes in order, letter case or duplicates.
CascadeCssPairs Of(const CCascade::css& list) {
  CascadeCssPairs out;
  for (const CCascade::attr_val& d : list) out.emplace_back(d.name.str(), d.value.str());
  return out;
}

CCascade::css CascadeCssParsed(LPCWSTR text) {
  CCascade::css list;
  list.Parse(text);
  return list;
}

// The string starts with other text so that a Format which appended, or left its output alone for
// an empty list, would be noticed.
std::u16string Formatted(const CCascade::css& list) {
  CString out = u"stale";
  list.Format(out);
  return out.str();
}

using csstext_test::V;

struct ParseCase {
  const char16_t* text;
  CascadeCssPairs pairs;
};

// The first ':' outside comments ends the name, so "a:b:c" is a with the value "b:c". A piece
// without a colon is dropped, while ":x" is kept with an empty name. Repeated properties stay as
// separate declarations, and a comment in a value remains part of it.
const ParseCase kParseCases[] = {
    {u"color:red;;margin : 0 ;", {{u"color", u"red"}, {u"margin", u"0"}}},
    {u":x", {{u"", u"x"}}},
    {u"a:b:c", {{u"a", u"b:c"}}},
    {u"color:red;color:blue", {{u"color", u"red"}, {u"color", u"blue"}}},
    {u"", {}},
    {u"no colon; ;", {}},
    // Every ';' outside quotes, brackets and comments ends a declaration; the others stay.
    {u"background:url(a;b)", {{u"background", u"url(a;b)"}}},
    {u"background-image:url(data:image/png;base64,iVBORw0KGgo=);color:red",
     {{u"background-image", u"url(data:image/png;base64,iVBORw0KGgo=)"}, {u"color", u"red"}}},
    {u"content:\"a;b\";quotes:'x;\\'y'", {{u"content", u"\"a;b\""}, {u"quotes", u"'x;\\'y'"}}},
    {u"color:red /* ; */;x:[a;b]", {{u"color", u"red /* ; */"}, {u"x", u"[a;b]"}}},
    {u"a:b !important ; c : d", {{u"a", u"b !important"}, {u"c", u"d"}}},
    {u"a:url(unclosed;b:c", {{u"a", u"url(unclosed;b:c"}}},  // an open bracket runs to the end
    {u"a:b;c:\"open", {{u"a", u"b"}, {u"c", u"\"open"}}},
    // A name is read outside comments: neither their text nor a ':' in them belongs to it.
    {u"/* c */ color: red", {{u"color", u"red"}}},
    {u"/* a: b */ x: y", {{u"x", u"y"}}},
    {u"x:y; /* a: b */", {{u"x", u"y"}}},
    {u"margin/**/: 0;/*x*/padding /* : */ :1px", {{u"margin", u"0"}, {u"padding", u"1px"}}},
    {u"/* open: x", {}},
};

TEST(DeclarationList, ParseSplitsOnlyBetweenDeclarations) {
  for (const ParseCase& c : kParseCases)
    EXPECT_EQ(Of(CascadeCssParsed(c.text)), c.pairs) << CString(c.text).ToUtf8();
  // Null text is accepted and gives an empty list.
  CCascade::css list;
  list.Parse(nullptr);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(DeclarationList, PropertyAfterACommentIsFoundByName) {
  const CCascade::css list = CascadeCssParsed(u"/* c */ color: red; /* d */ margin: 0");
  EXPECT_EQ(list.FindProperty(u"color"), 0);
  EXPECT_EQ(list.FindProperty(u"margin"), 1);
}

// The ';' inside the data URL is the risk here: a split at it would cut the URL in two. The value
// is followed through parsing, formatting, a second parse, and then a write to a page element and
// a read back from it.
TEST(DeclarationList, DataUrlSurvivesParseFormatAndWriteBack) {
  const char16_t* text =
      u"background:url(data:image/png;base64,iVBORw0KGgo=) no-repeat;color:red";
  CCascade::css list = CascadeCssParsed(text);
  const std::u16string formatted = Formatted(list);
  EXPECT_EQ(formatted,
            u"background : url(data:image/png;base64,iVBORw0KGgo=) no-repeat ; color : red");
  // Formatted text must parse to the same declarations, even though the separators now have spaces
  // around them.
  EXPECT_EQ(Of(CascadeCssParsed(formatted.c_str())), Of(list));

  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(u"<body><div id=d>x</div></body>");
  CComPtr<IHTMLElement> div;
  doc->getElementById(CComBSTR(u"d"), &div);
  ASSERT_TRUE(div);
  list.WriteInlineStyle(div);
  CCascade::css back;
  back.ReadInlineStyle(div);
  // This has to stop the test on failure, since back[0] is indexed next.
  ASSERT_EQ(back.FindProperty(u"background"), 0);
  // The URL alone is searched for, so the rest of the value may be spelled differently when it
  // comes back from the page.
  EXPECT_NE(back[0].value.Find(u"data:image/png;base64,iVBORw0KGgo="), -1)
      << back[0].value.ToUtf8();
  EXPECT_EQ(back.FindProperty(u"color"), 1);
}

// The separators stand between declarations and not after the last one, so the final ';' of the
// input is gone.
TEST(DeclarationList, FormatJoinsWithSpacedSeparators) {
  EXPECT_EQ(Formatted(CascadeCssParsed(u"color:red;;margin : 0 ;")), u"color : red ; margin : 0");
  EXPECT_EQ(Formatted(CCascade::css()), u"");
  EXPECT_EQ(Formatted(CascadeCssParsed(u"a:b")), u"a : b");
}

// color is at 0 and 2, and the value blue at 1 and 2, so the lower index is expected both times.
// FindDomName takes the script style of name, without the hyphen, and finds background-color at 1.
TEST(DeclarationList, LookupsIgnoreCaseAndAnswerTheFirst) {
  const CCascade::css list = CascadeCssParsed(u"color:red;background-color:Blue;color:blue");
  EXPECT_EQ(list.FindProperty(u"COLOR"), 0);
  EXPECT_EQ(list.FindProperty(u"margin"), -1);
  EXPECT_EQ(list.FindValue(u"BLUE"), 1);
  EXPECT_EQ(list.FindDomName(u"backgroundcolor"), 1);
  EXPECT_EQ(list.FindDomName(u"zoom"), -1);
}

// A match ignores case and keeps its position, but takes over the incoming spelling, so color
// becomes Color. Declarations are merged one after another: padding:1px is appended, then
// padding:2px finds that new entry and replaces its value.
TEST(DeclarationList, MergeReplacesInPlaceAndAppendsTheRest) {
  CCascade::css list = CascadeCssParsed(u"color:red;margin:0");
  list.Merge(CascadeCssParsed(u"Color:blue"));
  EXPECT_EQ(Of(list), (CascadeCssPairs{{u"Color", u"blue"}, {u"margin", u"0"}}));
  list.MergeText(u"padding:1px;padding:2px;margin:3px");
  EXPECT_EQ(Of(list), (CascadeCssPairs{{u"Color", u"blue"}, {u"margin", u"3px"}, {u"padding", u"2px"}}));
}

// The argument is a whole declaration, but its name alone is matched: no margin here has the value
// 4px, yet the first one goes. The later margin stays.
TEST(DeclarationList, RemovalByDeclarationAndByList) {
  CCascade::css list = CascadeCssParsed(u"margin:1px;color:red;margin:2px");
  list.RemoveProperty(u"margin : 4px");
  EXPECT_EQ(Of(list), (CascadeCssPairs{{u"color", u"red"}, {u"margin", u"2px"}}));

  CCascade::css two = CascadeCssParsed(u"margin:1px;margin:2px;x:y");
  // Each declaration in the argument takes away at most one match. Two margins remove both entries
  // and z removes none, so the result is 2; below, the second margin finds nothing left and the
  // result is 1.
  EXPECT_EQ(two.RemoveAllOf(CascadeCssParsed(u"margin:0;margin:0;z:0")), 2);
  EXPECT_EQ(Of(two), (CascadeCssPairs{{u"x", u"y"}}));
  CCascade::css one = CascadeCssParsed(u"margin:1px");
  EXPECT_EQ(one.RemoveAllOf(CascadeCssParsed(u"margin:0;margin:0")), 1);
  EXPECT_EQ(one.GetSize(), 0);
}

// These lists are filled with Add because Parse would already have trimmed the spaces around the
// value. The comparison itself must ignore them, along with letter case and order.
TEST(DeclarationList, EqualsAsSetTrimsAndIgnoresCase) {
  CCascade::css a;
  a.Add(CCascade::attr_val(u"a", u" 1 "));
  CCascade::css b;
  b.Add(CCascade::attr_val(u"A", u"1"));
  EXPECT_TRUE(a.EqualsAsSet(b));
  EXPECT_TRUE(CascadeCssParsed(u"x:Red;y:1").EqualsAsSet(CascadeCssParsed(u"y:1;X:red")));
  EXPECT_FALSE(CascadeCssParsed(u"x:1").EqualsAsSet(CascadeCssParsed(u"x:1;y:2")));
  // Equal sizes are not enough: y has no partner in the other list.
  EXPECT_FALSE(CascadeCssParsed(u"x:1;y:2").EqualsAsSet(CascadeCssParsed(u"x:1;z:2")));
}

TEST(DeclarationList, PropertyValuesAndNames) {
  CStrArray values;
  values.AddStr(u"1px");
  // The array already holds 1px, and values that are present are not added again, so the three
  // margin values bring in just 2px. The returned 4 is therefore not the size of the array, which
  // ends with two entries.
  EXPECT_EQ(CascadeCssParsed(u"margin: 1px ;MARGIN:2px;color:red;margin:2px").CollectPropertyValues(u"margin", values), 4);
  EXPECT_EQ(V(values), (std::vector<std::u16string>{u"1px", u"2px"}));
  CCascade::css list;
  list.AppendNames(CStrArray(u"a", u"b"));
  EXPECT_EQ(Of(list), (CascadeCssPairs{{u"a", u""}, {u"b", u""}}));
}

// Whether a value is searched depends on its property: blue under width is ignored, while a colour
// inside border, background or text-shadow is picked out from the other parts. rgb(1,2,3) stays
// whole despite its commas, and the second red is not added again.
TEST(DeclarationList, ColoursOfColourPropertiesOnly) {
  CStrArray colors;
  CascadeCssParsed(u"color:red;border:1px solid #abc;width:blue;background:url(x.png) rgb(1,2,3);"
         u"outline-color:red;text-shadow:1px 1px navy")
      .CollectColors(colors);
  EXPECT_EQ(V(colors), (std::vector<std::u16string>{u"red", u"#abc", u"rgb(1,2,3)", u"navy"}));
}

struct NameCase {
  const char16_t* from;
  const char16_t* to;
};

// The two directions are not exact inverses. Both "filter" and "-ms-filter" become "filter", but
// "filter" goes back to "-ms-filter". Towards the DOM, a letter after an inner hyphen is raised
// and the others are lowered, so "BORDER-TOP" gives "borderTop"; the hyphen that opens "-ms-"
// raises nothing.
TEST(DeclarationList, CssAndDomStyleNames) {
  const NameCase toDom[] = {{u"background-color", u"backgroundColor"},
                            {u"-ms-transform", u"msTransform"},
                            {u"BORDER-TOP", u"borderTop"},
                            {u"float", u"styleFloat"},
                            {u"a-", u"a"},
                            {u"-ms-filter", u"filter"},
                            {u"filter", u"filter"},
                            {u"-ms-zoom", u"zoom"}};
  for (const NameCase& c : toDom) {
    CString out;
    CCascade::css::CssNameToDomName(c.from, out);
    EXPECT_EQ(out.str(), c.to) << CString(c.from).ToUtf8();
  }
  const NameCase toCss[] = {{u"backgroundColor", u"background-color"},
                            {u"msTransformOrigin", u"-ms-transform-origin"},
                            {u"textAlign", u"text-align"},
                            {u"styleFloat", u"float"},
                            {u"zoom", u"-ms-zoom"},
                            {u"filter", u"-ms-filter"},
                            {u"overflow", u"overflow"},
                            {u"backgroundPosition", u"background-position"},
                            {u"msTransform", u"-ms-transform"}};
  for (const NameCase& c : toCss) {
    CString out;
    CCascade::css::DomNameToCssName(c.from, out);
    EXPECT_EQ(out.str(), c.to) << CString(c.from).ToUtf8();
  }
  // A name that the table does not match returns FALSE and leaves the output string untouched, so
  // a caller can keep its own default there.
  CString partner = u"kept";
  EXPECT_FALSE(CCascade::css::MapCssNameByTable(u"Float", partner));
  EXPECT_EQ(partner, CString(u"kept"));
  EXPECT_TRUE(CCascade::css::MapDomNameByTable(u"wordWrap", partner));
  EXPECT_EQ(partner, CString(u"-ms-word-wrap"));
}

// The new value replaces the part of the same kind in the side's shorthand: setting the colour in
// "1px solid red" to blue gives "1px solid blue". If there is no such part it is added at the end,
// so "solid" with a width of 2px becomes "solid 2px". Double spaces between parts become single.
TEST(DeclarationList, BorderParts) {
  struct {
    const char16_t* list;
    const char16_t* property;
    const char16_t* value;
    const char16_t* result;
  } cases[] = {
      {u"border-left:1px solid red", u"border-left-color", u"blue", u"1px solid blue"},
      {u"border-left:1px solid red", u"border-left-style", u"dashed", u"1px dashed red"},
      {u"border-left:solid", u"border-left-width", u"2px", u"solid 2px"},
      {u"border-top:red", u"border-top-width", u"thin", u"red thin"},
      {u"BORDER-BOTTOM:thick  none", u"Border-Bottom-Width", u"1px", u"1px none"},
      {u"border:1px;border-right:medium", u"border-right-width", u"3px", u"3px"},
  };
  for (const auto& c : cases) {
    CCascade::css list = CascadeCssParsed(c.list);
    EXPECT_TRUE(list.HasBorderSideShorthand());
    list.SetBorderPart(c.property, c.value);
    // The side shorthand is the last declaration in each case; in the final row it follows a plain
    // border, which must not be the one that changes.
    EXPECT_EQ(list[list.GetSize() - 1].value.str(), c.result) << CString(c.list).ToUtf8();
  }
  // A plain border does not count as a side shorthand, so SetBorderPart has nothing to change, and
  // it does not append a declaration either.
  CCascade::css none = CascadeCssParsed(u"border:1px solid red");
  EXPECT_FALSE(none.HasBorderSideShorthand());
  none.SetBorderPart(u"border-left-color", u"blue");
  EXPECT_EQ(Of(none), (CascadeCssPairs{{u"border", u"1px solid red"}}));

  // The kinds are 1 for a colour, 2 for a width and 3 for a style, with -1 for none. BorderPartOf,
  // which takes a property name instead of a value, uses the same 3 for style.
  EXPECT_EQ(CCascade::attr_val::BorderTokenKind(u""), -1);
  EXPECT_EQ(CCascade::attr_val::BorderTokenKind(u"0"), 2);
  EXPECT_EQ(CCascade::attr_val::BorderTokenKind(u"THIN"), 2);
  EXPECT_EQ(CCascade::attr_val::BorderTokenKind(u"Outset"), 3);
  EXPECT_EQ(CCascade::attr_val::BorderTokenKind(u"transparent"), 1);
  EXPECT_EQ(CCascade::attr_val::BorderPartOf(u"color"), -1);  // not after the first character
  EXPECT_EQ(CCascade::attr_val::BorderPartOf(u"border-style"), 3);
}

// Loads a page with one paragraph that already has two inline declarations, and keeps its style
// object so that tests can read the effect of a write from the page and not from the list. A
// failed ASSERT in SetUp keeps the test body from running with null pointers.
class InlineStyle : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = engine::Document::Create();
    doc->loadFromString(u"<body><p id=p style=\"color: red; margin: 0\">x</p></body>");
    doc->getElementById(CComBSTR(u"p"), &p);
    ASSERT_TRUE(p);
    p->get_style(&style);
    ASSERT_TRUE(style);
  }
  // A property that is not set reads as an empty string, which is how the tests below see that a
  // declaration has gone.
  std::u16string Get(LPCWSTR name) {
    CComVariant v;
    style->getAttribute(CComBSTR(name), 1, &v);
    return CString(v).str();
  }
  CComPtr<engine::Document> doc;
  CComPtr<IHTMLElement> p;
  CComPtr<IHTMLStyle> style;
};

// Reading adds to the list and does not clear it first, so x:y stays in front. A null element adds
// nothing.
TEST_F(InlineStyle, ReadAppendsTheInlineDeclarations) {
  CCascade::css list = CascadeCssParsed(u"x:y");
  list.ReadInlineStyle(p);
  EXPECT_EQ(Of(list), (CascadeCssPairs{{u"x", u"y"}, {u"color", u"red"}, {u"margin", u"0"}}));
  CCascade::css viaUnknown;
  viaUnknown.ReadInlineStyleOf(p);
  EXPECT_EQ(viaUnknown.GetSize(), 2);
  CCascade::css empty;
  empty.ReadInlineStyle(nullptr);
  empty.ReadInlineStyleOf(nullptr);
  // The runtime style is separate from the inline style: this paragraph has inline declarations,
  // yet no runtime ones are read.
  empty.ReadRuntimeStyle(p);
  EXPECT_EQ(empty.GetSize(), 0);
}

// Padding is new to the element and is added, while properties already there are compared with
// their current values.
TEST_F(InlineStyle, ApplyWritesOnlyWhatDiffers) {
  CascadeCssParsed(u"color:RED;padding:2px;margin:0").ApplyToElementStyle(p);
  EXPECT_EQ(Get(u"color"), u"RED");  // differs in case only: written
  EXPECT_EQ(Get(u"padding"), u"2px");
  EXPECT_EQ(Get(u"margin"), u"0");
}

// Unlike ApplyToElementStyle, this drops what the list does not mention, so the color from the
// page's markup is gone afterwards.
TEST_F(InlineStyle, WriteReplacesTheWholeStyleWithFontFamilyLast) {
  CascadeCssParsed(u"font-family:'ＭＳ ゴシック', serif;font-weight:bold").WriteInlineStyle(p);
  EXPECT_EQ(Get(u"color"), u"");
  EXPECT_EQ(Get(u"font-weight"), u"bold");
  // The search for serif shows that the fallback after the quoted font name and comma was kept,
  // without depending on how the page spells the quotes.
  EXPECT_NE(Get(u"font-family").find(u"serif"), std::u16string::npos);
  CCascade::css::ClearElementStyle(p);
  CCascade::css after;
  after.ReadInlineStyle(p);
  EXPECT_EQ(after.GetSize(), 0);
  CascadeCssParsed(u"color:blue").ReplaceElementStyle(p);
  EXPECT_EQ(Get(u"color"), u"blue");
  EXPECT_EQ(Get(u"font-weight"), u"");
  // With no element the call must simply return.
  CascadeCssParsed(u"color:blue").WriteInlineStyle(nullptr);
}

}  // namespace
