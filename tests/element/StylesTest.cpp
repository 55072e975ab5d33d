#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

std::string Value(const CElementPtr& e, const char16_t* property) {
  CString value;
  e.GetStyleValue(property, value);
  return U8(value);
}

std::string Inline(const CElementPtr& e, const char16_t* property) {
  CString value;
  e.GetInlineStyleValue(property, value);
  return U8(value);
}

TEST(ElementStyles, ValueInForceThroughInlineCascadedAndInherited) {
  auto doc = LoadFixture("article.html");
  CElementPtr lead = ByTag(doc, u"p", 0);   // p.lead: cascaded font-weight and margin-left
  CElementPtr note = ByTag(doc, u"div");    // inline colour, cascaded border width
  CElementPtr mark = ByTag(doc, u"span");   // inside the note: nothing of its own
  CElementPtr bold = ByTag(doc, u"b");      // inside p.lead
  EXPECT_EQ(Value(lead, u"font-weight"), "bold");              // cascaded
  EXPECT_EQ(Value(note, u"color"), "green");                    // inline
  EXPECT_EQ(Value(note, u"margin-left"), "10px");                // inline wins over nothing
  EXPECT_EQ(Value(note, u"border-left-width"), "thin");          // cascaded
  EXPECT_EQ(Value(mark, u"color"), "green");                     // the parent's value in force
  EXPECT_EQ(Value(mark, u"text-indent"), "1em");                 // inherited from the note's rule
  CString none = u"kept";
  mark.GetInheritedStyleValue(u"no-such-property", none);
  EXPECT_EQ(none, u"kept");
  // Any property falls back on the nearest ancestor that has a cascaded value, inherited or not.
  EXPECT_EQ(Value(bold, u"margin-left"), "2em");
  CString untouched = u"kept";
  CElementPtr().GetStyleValue(u"color", untouched);
  EXPECT_EQ(untouched, u"kept");
}

TEST(ElementStyles, OwnValueInForceBeatsTheAncestors) {
  // Each level has a value of its own for some properties only: the element's own inline or
  // cascaded value comes first, an ancestor's only when the element has none.
  auto doc = LoadHtml(u"<head><style>p { color: blue } .deep { margin-left: 4px }</style></head><body>"
                      u"<div id=d style=\"color: red; margin-left: 8px; font-weight: bold\">"
                      u"<p id=p>x<b id=b class=deep>y</b><i id=i style=\"color: lime\">z</i></p></div></body>");
  struct Row {
    const char16_t* id;
    const char16_t* property;
    const char* expected;
  } rows[] = {
      {u"p", u"color", "blue"},           // own rule over the parent's inline value
      {u"b", u"color", "blue"},           // nothing of its own: the parent's rule
      {u"b", u"margin-left", "4px"},      // own rule over the grandparent's inline value
      {u"i", u"color", "lime"},           // own inline over the parent's rule
      {u"p", u"font-weight", "bold"},     // nothing of its own: the parent's inline value
  };
  for (const Row& row : rows) EXPECT_EQ(Value(ById(doc, row.id), row.property), row.expected) << U8(CString(row.id));
}

TEST(ElementStyles, BoxPropertiesAreNotWrittenOnTableSectionsRowsAndColumns) {
  auto doc = LoadHtml(u"<body><table><colgroup id=cg></colgroup><tbody><tr id=r><td id=d>x</td></tr></tbody></table></body>");
  CElementPtr row = ById(doc, u"r");
  CElementPtr cell = ById(doc, u"d");
  CElementPtr group = ById(doc, u"cg");
  row.SetStyleValueChecked(u"border-top", u"1px solid red");
  cell.SetStyleValueChecked(u"border-top", u"1px solid red");
  group.SetStyleValueChecked(u"margin-left", u"3px");
  group.SetStyleValueChecked(u"width", u"30px");
  EXPECT_EQ(Inline(row, u"border-top"), "");
  EXPECT_NE(Inline(cell, u"border-top"), "");
  EXPECT_EQ(Inline(group, u"margin-left"), "");
  EXPECT_EQ(Inline(group, u"width"), "30px");
  CStrArray pairs(u"color", u"red", u"padding", u"2px", u"orphan");
  row.SetStyleValuePairs(pairs);
  EXPECT_EQ(Inline(row, u"color"), "red");
  EXPECT_EQ(Inline(row, u"padding"), "");
}

TEST(ElementStyles, ApplyStyleTextWritesFontFamilyApart) {
  auto doc = LoadHtml(u"<body><p id=p>x</p></body>");
  CElementPtr p = ById(doc, u"p");
  CString text = u"color:red; font-family: Serif; margin:0";
  CString family;
  ASSERT_TRUE(CElementPtr::SplitFontFamily(text, family));
  EXPECT_EQ(text, u"color:red;  margin:0");
  EXPECT_EQ(family, u" Serif");
  p.ApplyStyleText(u"color:red; font-family: Serif; margin:0");
  EXPECT_EQ(Inline(p, u"color"), "red");
  EXPECT_EQ(Inline(p, u"margin"), "0");
  EXPECT_EQ(Inline(p, u"font-family"), "Serif");

  CString noColon = u"font-family";
  CString empty = u"x";
  ASSERT_TRUE(CElementPtr::SplitFontFamily(noColon, empty));
  EXPECT_TRUE(noColon.IsEmpty());
  EXPECT_TRUE(empty.IsEmpty());
  CString plain = u"color: red";
  EXPECT_FALSE(CElementPtr::SplitFontFamily(plain, empty));
  p.ClearStyle();
  EXPECT_FALSE(p.HasInlineStyle());
}

TEST(ElementStyles, StyleTextQuotesAnUnquotedImageUrl) {
  auto doc = LoadHtml(u"<body><p id=a style=\"background-image: url(a.png)\">x</p>"
                      u"<p id=b style=\"list-style-image: url(b.png)\">y</p><p id=c style=\"color: red\">z</p></body>");
  CString a, b, c;
  ById(doc, u"a").GetStyleText(a);
  ById(doc, u"b").GetStyleText(b);
  ById(doc, u"c").GetStyleText(c);
  EXPECT_NE(a.Find(u"url('a.png')"), -1) << U8(a);
  EXPECT_NE(b.Find(u"url('b.png')"), -1) << U8(b);
  EXPECT_EQ(U8(c), "color: red");
}

struct StepRow {
  const char16_t* style;     // inline style of the element
  const char16_t* property;
  int step;
  const char* expected;      // the inline value afterwards
};

TEST(ElementStyles, SteppingKeepsTheUnitTable) {
  const StepRow rows[] = {
      {u"margin-left: 12px", u"margin-left", -3, "9px"},
      {u"margin-left: 1.5em", u"margin-left", 1, "2.500000em"},
      {u"margin-left: 0px", u"margin-left", -1, "1px"},
      {u"font-weight: 700", u"font-weight", 300, "900"},
      {u"font-weight: 100", u"font-weight", -100, "100"},
      {u"border-left-width: thick", u"border-left-width", -2, "4.000000px"},
      {u"border-left-width: medium", u"border-left-width", 1, "4.000000px"},
      {u"", u"border-left-width", 1, "1.000000px"},
      // The step panels count in points: a length with no unit of its own is written in them,
      // as a browser drops a bare number; a bare number stored earlier is read as points.
      {u"", u"text-indent", -1, "1pt"},
      {u"", u"text-indent", 12, "12pt"},
      {u"", u"width", 3, "3pt"},
      {u"text-indent: 12", u"text-indent", 12, "24pt"},
      {u"margin-left: 0", u"margin-left", 5, "5pt"},
      {u"text-indent: 2em", u"text-indent", 1, "3em"},
      {u"line-height: 1", u"line-height", 1, "2"},
  };
  for (const StepRow& row : rows) {
    auto doc = LoadHtml(u"<body><div id=d>x</div></body>");
    CElementPtr d = ById(doc, u"d");
    d.SetStyleText(row.style);
    d.StepStyleValue(row.property, row.step);
    EXPECT_EQ(Inline(d, row.property), row.expected) << U8(row.style) << " by " << row.step;
  }
}

TEST(ElementStyles, SteppingInTreeStepsDescendantsBeforeTheElement) {
  auto doc = LoadHtml(u"<body><div id=d style=\"margin-left: 10px\"><p id=p style=\"margin-left: 2px\">"
                      u"<b id=b>x</b></p></div></body>");
  ById(doc, u"d").StepStyleValueInTree(u"margin-left", 1);
  EXPECT_EQ(Inline(ById(doc, u"d"), u"margin-left"), "11px");
  EXPECT_EQ(Inline(ById(doc, u"p"), u"margin-left"), "3px");
  // B had no value of its own: it took its parent's value in force before the parent was stepped.
  EXPECT_EQ(Inline(ById(doc, u"b"), u"margin-left"), "3px");
}

TEST(ElementStyles, KeywordFontSizesAndWeightsStepFromTheComputedStyle) {
  struct Row {
    const char16_t* style;
    const char16_t* property;
    int step;
    const char* expected;
  } rows[] = {
      {u"font-size: medium", u"font-size", 1, "13pt"},      // medium is 12 pt as laid out
      {u"font-size: medium", u"font-size", -20, "1pt"},     // never below 1
      {u"font-size: x-large", u"font-size", 2, "20pt"},     // 24 px = 18 pt
      {u"", u"font-size", 1, "16pt"},                       // nothing inline: the rule's 15pt steps
      {u"font-weight: bold", u"font-weight", 100, "800"},   // the computed 700
      {u"font-weight: bold", u"font-weight", 300, "900"},   // at most 900
      {u"font-weight: normal", u"font-weight", -1000, "100"},  // at least 100
      {u"font-weight: bolder", u"font-weight", -1, "699"},  // bolder than the parent's 400
  };
  for (const Row& row : rows) {
    auto doc = LoadHtml(u"<head><style>.big { font-size: 15pt }</style></head><body><div id=d class=big>x</div></body>");
    CElementPtr d = ById(doc, u"d");
    if (*row.style) d.SetStyleText(row.style);
    d.StepStyleValue(row.property, row.step);
    EXPECT_EQ(Inline(d, row.property), row.expected) << U8(row.style) << " by " << row.step;
  }
  // Without a computed style (an element outside the page) nothing is written.
  auto doc = LoadHtml(u"<body></body>");
  CComPtr<IHTMLElement> created;
  CComBSTR tag(u"div");
  Doc(doc)->createElement(tag, &created);
  CElementPtr detached(created);
  detached.SetStyleText(u"font-size: medium");
  detached.StepStyleValue(u"font-size", 1);
  EXPECT_EQ(Inline(detached, u"font-size"), "medium");
}

TEST(ElementStyles, ComputedFontOfElementsAsLaidOut) {
  auto doc = LoadHtml(
      u"<head><style>body { font-size: 12pt } .fam { font: italic 700 10px serif; font-family: \"IPAGothic\", serif }"
      u"</style></head><body><p id=plain>x</p><h1 id=h>x</h1><p id=half style=\"font-size: 12.5pt\">x</p>"
      u"<p id=fam class=fam><u id=u>u</u></p><img id=img src=a.png></body>");
  struct Row {
    const char16_t* id;
    const char* face;
    float points;
    LONG weight;
  } rows[] = {
      {u"plain", "sans-serif", 12.0f, 400}, {u"h", "sans-serif", 24.0f, 700}, {u"half", "sans-serif", 12.5f, 400},
      {u"fam", "IPAGothic", 7.5f, 700},     {u"u", "IPAGothic", 7.5f, 700},
  };
  for (const Row& row : rows) {
    CElementPtr e = ById(doc, row.id);
    CString face;
    e.GetComputedFontName(face);
    EXPECT_EQ(U8(face), row.face) << U8(CString(row.id));
    EXPECT_FLOAT_EQ(e.GetComputedFontSizePt(), row.points) << U8(CString(row.id));
    CComPtr<IHTMLComputedStyle> computed;
    e.GetComputedStyle(&computed);
    LONG weight = 0;
    ASSERT_TRUE(computed);
    computed->get_fontWeight(&weight);
    EXPECT_EQ(weight, row.weight) << U8(CString(row.id));
  }
  // Empty wrappers and elements outside the page give nothing and leave the name alone.
  CElementPtr empty;
  CComPtr<IHTMLElement> created;
  CComBSTR tag(u"p");
  Doc(doc)->createElement(tag, &created);
  for (const CElementPtr& none : {empty, CElementPtr(created)}) {
    CString face = u"kept";
    none.GetComputedFontName(face);
    EXPECT_EQ(face, u"kept");
    EXPECT_EQ(none.GetComputedFontSizePt(), 0.0f);
    IHTMLComputedStyle* style = reinterpret_cast<IHTMLComputedStyle*>(&face);  // must be reset
    none.GetComputedStyle(&style);
    EXPECT_EQ(style, nullptr);
  }
}

TEST(ElementStyles, RuntimeAndListReads) {
  auto doc = LoadHtml(u"<body><p id=p style=\"color: red\">x</p></body>");
  CElementPtr p = ById(doc, u"p");
  CStrArray names(u"color", u"width");
  CStrArray values;
  p.GetInlineStyleValues(names, values);
  ASSERT_EQ(values.GetSize(), 2);
  EXPECT_EQ(values[0], u"red");
  EXPECT_TRUE(values[1].IsEmpty());
  p.RemoveInlineStyleProperty(u"color");
  EXPECT_EQ(Inline(p, u"color"), "");
  CString runtime = u"kept";
  p.GetRuntimeStyleValue(u"color", runtime);
  EXPECT_TRUE(runtime.IsEmpty());
  p.SetCssProperty(u"color", u"blue");
  CString declared;
  p.GetCssPropertyValue(u"color", declared);
  EXPECT_EQ(declared, u"blue");
  p.RemoveCssProperty(u"color");
  EXPECT_EQ(Inline(p, u"color"), "");
}

}  // namespace

namespace {

TEST(ElementDeclarations, MergePrecedenceRemovalAndComparison) {
  auto doc = LoadHtml(u"<body><p id=a style=\"color: red; margin: 1px\">x</p><p id=b style=\"color: blue; width: 5px\">y</p>"
                      u"<p id=c style=\"color: blue; width: 5px\">z</p></body>");
  CElementPtr a = ById(doc, u"a"), b = ById(doc, u"b"), c = ById(doc, u"c");
  EXPECT_TRUE(b.IsSameStyleText(c.m_element));
  EXPECT_FALSE(a.IsSameStyleText(b.m_element));
  a.MergeStyleText(b.m_element);  // B keeps its own colour
  EXPECT_EQ(Inline(b, u"color"), "blue");
  EXPECT_EQ(Inline(b, u"margin"), "1px");
  a.MergeStyleInto(c.m_element);  // A's colour wins on C
  EXPECT_EQ(Inline(c, u"color"), "red");
  EXPECT_EQ(Inline(c, u"width"), "5px");
  CStrArray drop(u"color: red", u"margin");
  c.RemoveDeclarations(drop);
  EXPECT_EQ(Inline(c, u"color"), "");
  EXPECT_EQ(Inline(c, u"margin"), "");
  EXPECT_EQ(Inline(c, u"width"), "5px");
  CStrArray values;
  b.CollectInlineStyleValue(u"COLOR", values);
  a.CollectInlineStyleValueByDomName(u"color", values);
  c.CollectInlineStyleValue(u"color", values);
  EXPECT_EQ(values.GetSize(), 2);
  b.RemoveStyleProperty(u"margin");
  EXPECT_EQ(Inline(b, u"margin"), "");
}

}  // namespace
