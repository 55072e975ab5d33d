// The cascade: specificity, order, !important, inline and runtime layers,
// inheritance, the applied-declaration trace and the computed font.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CurrentStyle.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/engine/style/StyleSheet.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

const char16_t* kCascadePage =
    u"<head><style>"
    u"p { color: red; margin: 1px; font-size: 10pt }"
    u"#main p { color: green }"
    u".x { color: blue }"
    u"p.x { border-left: 2px solid navy }"
    u"div { font-family: 'Noto Serif', serif; background-color: #ffeecc; width: 50% }"
    u"em { color: orange !important; font-size: 2em }"
    u"span { color: inherit; font-weight: bolder }"
    u"@media print { p { color: black } }"
    u"</style><style>p { margin-left: 7px } .late { color: purple }</style></head>"
    u"<body><div id=main>"
    u"<p id=p1>a</p>"
    u"<p id=p2 class=x>b <em id=em1 style='color: lime'>e</em></p>"
    u"<p id=p3 class='x late' style='margin: 0 !important'>c <span id=s1>s</span></p>"
    u"</div><p id=p4 class=x>d <b id=b1>b</b><i id=i1>i</i></p></body>";

std::string CascadeCurrent(Document* doc, const char16_t* id, const char16_t* name) {
  Element* e = doc->elementById(id);
  EXPECT_TRUE(e) << Narrow(id);
  CComPtr<IHTMLCurrentStyle> current;
  EXPECT_EQ(S_OK, e->get_currentStyle(&current));
  CComVariant v;
  EXPECT_EQ(S_OK, current->getAttribute(CComBSTR(name), 0, &v));
  EXPECT_EQ(VT_BSTR, v.vt);
  return Narrow(CString(v).str());
}

}  // namespace

TEST(Cascade, CurrentStyleFromRulesInlineImportantAndInheritance) {
  auto doc = Load(kCascadePage);
  struct Case {
    const char16_t* id;
    const char16_t* name;
    const char* value;
  };
  const Case cases[] = {
      {u"p1", u"color", "green"},             // id selector beats the type selector
      {u"p2", u"color", "green"},             // (1,0,1) beats (0,1,0)
      {u"p4", u"color", "blue"},              // outside #main the class wins
      {u"p3", u"color", "green"},             // .late (0,1,0) comes later but is less specific
      {u"p1", u"margin-left", "7px"},         // the later sheet's longhand beats the shorthand
      {u"p1", u"margin-top", "1px"},
      {u"p1", u"margin", "1px 1px 1px 7px"},
      {u"p3", u"margin-left", "0"},           // inline !important beats everything but runtime
      {u"p2", u"border-left-color", "navy"},
      {u"p2", u"border-left-width", "2px"},
      {u"p1", u"border-left-width", ""},      // nothing applies
      {u"em1", u"color", "orange"},           // a rule's !important beats inline style
      {u"em1", u"fontSize", "2em"},
      {u"p2", u"font-size", "10pt"},
      {u"b1", u"font-size", "10pt"},          // inherited from the parent
      {u"b1", u"font-family", ""},            // no ancestor declares one
      {u"p1", u"font-family", "'Noto Serif', serif"},
      {u"p1", u"background-color", ""},       // not inherited
      {u"p1", u"width", ""},
      {u"s1", u"color", "green"},             // "inherit" takes the parent's value
      {u"s1", u"font-weight", "bolder"},
      {u"main", u"color", ""},
      {u"p4", u"COLOR", "blue"},
      {u"p4", u"unknown-thing", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CascadeCurrent(doc, c.id, c.name), c.value) << Narrow(c.id) << " " << Narrow(c.name);
}

// The current style tells what is in force: what the attributes ask for counts below
// the page's rules, and where a built-in value overrides the parent's (a link's
// colour, a heading's size, B's weight) the parent's value is not reported.
TEST(Cascade, CurrentStyleOfAttributesAndOverBuiltInValues) {
  auto doc = Load(
      u"<head><style>p { color: red; font-weight: 300; font-size: 12pt } .over { color: olive }</style></head>"
      u"<body text=teal><p id=p><a id=a href=x>link <span id=inA>in</span></a> <b id=b>b</b></p>"
      u"<h2 id=h2>h</h2><p><font id=font color=#00ff00 face=Georgia size=5>f</font>"
      u"<font id=over class=over color=#00ff00>o</font></p>"
      u"<table id=table border=2 cellpadding=3><tr><td id=td bgcolor=yellow width=40 nowrap>x</td></tr></table>"
      u"<a id=anchor>no href</a></body>");
  struct Case {
    const char16_t* id;
    const char16_t* name;
    const char* value;
  };
  const Case cases[] = {
      {u"font", u"color", "#00ff00"},       {u"font", u"font-family", "Georgia"},
      {u"font", u"font-size", "x-large"},   {u"over", u"color", "olive"},  // the page's rule beats the attribute
      {u"td", u"background-color", "yellow"}, {u"td", u"width", "40px"},
      {u"td", u"white-space", "nowrap"},    {u"td", u"padding-left", "3px"},
      {u"table", u"border-top-width", "2px"}, {u"h2", u"color", "teal"},  // BODY's text attribute, inherited
      {u"a", u"color", ""},                 {u"inA", u"color", ""},        // a link's own colour is in force
      {u"anchor", u"color", "teal"},        // no link without href
      {u"b", u"font-weight", ""},           {u"b", u"font-size", "12pt"},
      {u"h2", u"font-size", ""},            {u"p", u"font-weight", "300"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CascadeCurrent(doc, c.id, c.name), c.value) << Narrow(c.id) << " " << Narrow(c.name);
}

TEST(Cascade, FollowsEditsOfInlineStyleRulesAndTree) {
  auto doc = Load(kCascadePage);
  Element* p1 = doc->elementById(u"p1");
  EXPECT_EQ(CascadeCurrent(doc, u"p1", u"color"), "green");
  p1->setAttribute(u"style", u"color: maroon");
  EXPECT_EQ(CascadeCurrent(doc, u"p1", u"color"), "maroon");
  p1->setAttribute(u"class", u"x");
  p1->setAttribute(u"style", u"");
  EXPECT_EQ(CascadeCurrent(doc, u"p1", u"color"), "green");
  // Moving the paragraph out of #main.
  Document::InsertNode(doc->body(), p1, nullptr);
  EXPECT_EQ(CascadeCurrent(doc, u"p1", u"color"), "blue");
  // A rule added through the sheet applies at once.
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  doc->get_styleSheets(&sheets);
  CComVariant i(LONG(1), VT_I4), r;
  sheets->item(&i, &r);
  CComQIPtr<IHTMLStyleSheet> sheet(r.pdispVal);
  sheet->addRule(CComBSTR(u"body > p.x"), CComBSTR(u"color: silver"), -1, nullptr);
  EXPECT_EQ(CascadeCurrent(doc, u"p1", u"color"), "silver");
  sheet->removeRule(2);
  EXPECT_EQ(CascadeCurrent(doc, u"p1", u"color"), "blue");
}

TEST(Cascade, TraceNamesTheRulesOfAPropertyAndTheAncestorsItComesThrough) {
  auto doc = Load(kCascadePage);
  Cascade& cascade = doc->cascade();
  auto applied = cascade.appliedDeclarations(doc->elementById(u"p2"), u"color");
  ASSERT_EQ(applied.size(), 3u);
  EXPECT_EQ(Narrow(applied[0].rule->selectorText()), "#main p");
  EXPECT_EQ(Narrow(applied[1].rule->selectorText()), ".x");
  EXPECT_EQ(Narrow(applied[2].rule->selectorText()), "p");
  EXPECT_EQ(applied[0].specificity.a, 1u);

  auto margin = cascade.appliedDeclarations(doc->elementById(u"p3"), u"margin-left");
  ASSERT_EQ(margin.size(), 3u);
  EXPECT_EQ(margin[0].origin, StyleOrigin::Inline);
  EXPECT_TRUE(margin[0].important);
  EXPECT_EQ(Narrow(margin[0].name), "margin");
  EXPECT_EQ(Narrow(margin[0].value), "0");
  EXPECT_EQ(Narrow(margin[1].value), "7px");

  auto trace = cascade.inheritanceTrace(doc->elementById(u"b1"), u"font-size");
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], doc->elementById(u"p4"));
  auto spanTrace = cascade.inheritanceTrace(doc->elementById(u"s1"), u"color");
  ASSERT_EQ(spanTrace.size(), 1u);
  EXPECT_EQ(spanTrace[0], doc->elementById(u"p3"));
  EXPECT_TRUE(cascade.inheritanceTrace(doc->elementById(u"p1"), u"color").empty());
  EXPECT_TRUE(cascade.inheritanceTrace(doc->elementById(u"b1"), u"font-family").empty());

  auto properties = cascade.appliedProperties(doc->elementById(u"p2"));
  for (const char* name : {"color", "margin", "margin-left", "font-size", "border-left", "border-left-style"})
    EXPECT_NE(std::find(properties.begin(), properties.end(), Utf8ToUtf16(name)), properties.end()) << name;
}

TEST(Cascade, AnElementManyRulesMatchKeepsEveryAnswer) {
  // Each element once kept every declaration of every rule that matched it; now its winners,
  // with the full list built again for the questions that show the losers.
  std::u16string page = u"<head><style>";
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    page += u"div p span { color: #" + Utf8ToUtf16(std::string(6 - n.size(), '0') + n) + u"; margin: " +
            Utf8ToUtf16(n) + u"px }\n";
  }
  page += u"span.x { margin-left: 1em }</style></head><body><div><p><span id=s class=x>x</span></p></div>";
  auto doc = Load(page);
  Cascade& cascade = doc->cascade();
  Element* span = doc->elementById(u"s");
  EXPECT_EQ(Narrow(cascade.currentValue(span, u"color")), "#000299");
  EXPECT_EQ(Narrow(cascade.currentValue(span, u"margin-top")), "299px");
  EXPECT_EQ(Narrow(cascade.currentValue(span, u"margin-left")), "1em");
  EXPECT_EQ(Narrow(cascade.currentValue(span, u"margin")), "299px 299px 299px 1em");
  auto applied = cascade.appliedDeclarations(span, u"color");
  ASSERT_EQ(applied.size(), 300u);
  EXPECT_EQ(Narrow(applied[0].value), "#000299");
  EXPECT_EQ(Narrow(applied[299].value), "#000000");
  auto properties = cascade.appliedProperties(span);
  EXPECT_NE(std::find(properties.begin(), properties.end(), u"margin-left"), properties.end());
  // Still answered from what is kept after the lists were built.
  EXPECT_EQ(Narrow(cascade.currentValue(span, u"color")), "#000299");
}

TEST(Cascade, DetachedElementsHaveOnlyTheirOwnStyle) {
  auto doc = Load(u"<head><style>div { color: red }</style></head><body></body>");
  CComPtr<Element> div = doc->createElement(u"div");
  div->setAttribute(u"style", u"margin: 0");
  EXPECT_EQ(Narrow(doc->cascade().currentValue(div, u"color")), "");
  EXPECT_EQ(Narrow(doc->cascade().currentValue(div, u"margin-top")), "0");
  Document::InsertNode(doc->body(), div, nullptr);
  EXPECT_EQ(Narrow(doc->cascade().currentValue(div, u"color")), "red");
}

// Attributes of a foreign element keep the case they were given: the rules read the id, the
// class, the style attribute and attribute names in any case as the element's attribute() does,
// and the tag by its lower-case name.
TEST(Cascade, NamesInAnyCaseMatchAsTheElementReadsThem) {
  auto doc = Load(
      u"<head><style>#a { color: red } .b { font-weight: bold } [data-x] { font-style: italic }"
      u" lineargradient { margin-left: 3px } g { color: green }</style></head>"
      u"<body><svg><g id=g1></g><g id=g2></g><linearGradient id=lg></linearGradient></svg></body>");
  Cascade& cascade = doc->cascade();
  Element* g1 = doc->elementById(u"g1");
  Element* g2 = doc->elementById(u"g2");
  Element* lg = doc->elementById(u"lg");
  ASSERT_TRUE(g1 && g2 && lg);
  g1->removeAttribute(u"id");
  g1->setAttribute(u"ID", u"a", true);
  g1->setAttribute(u"Class", u"b", true);
  g1->setAttribute(u"DATA-X", u"", true);
  g2->setAttribute(u"STYLE", u"color: blue", true);
  ASSERT_EQ(Narrow(g1->attribute(u"id")), "a");
  EXPECT_EQ(Narrow(cascade.currentValue(g1, u"color")), "red");
  EXPECT_EQ(Narrow(cascade.currentValue(g1, u"font-weight")), "bold");
  EXPECT_EQ(Narrow(cascade.currentValue(g1, u"font-style")), "italic");
  EXPECT_EQ(Narrow(cascade.currentValue(g2, u"color")), "blue");
  EXPECT_EQ(Narrow(cascade.currentValue(g2, u"font-weight")), "");
  EXPECT_EQ(Narrow(lg->localName()), "linearGradient");
  EXPECT_EQ(Narrow(cascade.currentValue(lg, u"margin-left")), "3px");
}

// Rules written with the same selector are matched once per element; each still applies,
// and the same text in another place of a list is a selector of its own.
TEST(Cascade, RulesWithTheSameSelectorAllApplyInOrder) {
  auto doc = Load(
      u"<style>p.a{color:red} p.b, p.a{background-color:blue} p.a{color:green}</style>"
      u"<style>p.a{text-align:right} p.b{text-align:left}</style>"
      u"<body><p id=a class=a>a</p><p id=b class=b>b</p>");
  struct Case {
    const char16_t* id;
    const char16_t* property;
    const char* value;
  };
  const Case cases[] = {
      {u"a", u"color", "green"},  {u"a", u"background-color", "blue"}, {u"a", u"text-align", "right"},
      {u"b", u"color", ""},       {u"b", u"background-color", "blue"}, {u"b", u"text-align", "left"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(doc->cascade().currentValue(doc->elementById(c.id), c.property)), c.value)
        << Narrow(c.id) << " " << Narrow(c.property);
}

// Declarations that can win nothing are passed over when only winners are kept: the
// strongest of each name by importance, specificity, order and place in its rule wins, and
// shorthands still give way to longhands only where those are stronger.
TEST(Cascade, TheStrongestDeclarationOfEachNameWins) {
  auto doc = Load(
      u"<style>#a{color:red !important} p{color:blue} p{color:green;color:olive} "
      u".c{margin:1px} p.c{margin-left:7px} .c{margin:2px 3px} "
      u"p{background:blue} p{background-color:yellow} p.c{text-align:left} .c{text-align:right !important}</style>"
      u"<body><p id=a class=c>a</p><p id=b>b</p>");
  struct Case {
    const char16_t* id;
    const char16_t* property;
    const char* value;
  };
  const Case cases[] = {
      {u"a", u"color", "red"},          {u"b", u"color", "olive"},       {u"a", u"margin-left", "7px"},
      {u"a", u"margin-top", "2px"},     {u"a", u"margin-right", "3px"},  {u"a", u"background-color", "yellow"},
      {u"a", u"text-align", "right"},   {u"b", u"margin-left", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(doc->cascade().currentValue(doc->elementById(c.id), c.property)), c.value)
        << Narrow(c.id) << " " << Narrow(c.property);
}

// A declaration's place in a long rule still counts after its thousandth declaration, and
// however many rules come before it: the later of two declarations for one property wins.
TEST(Cascade, LaterDeclarationsOfALongRuleWin) {
  std::u16string filler;
  for (int i = 0; i < 1100; ++i) filler += u"--f" + Utf8ToUtf16(std::to_string(i)) + u": 1;";
  auto doc = Load(u"<style>p.a{" + filler + u"margin:1px; margin-left:7px} p.b{" + filler +
                  u"margin-left:7px; margin:1px} p.c{" + filler + u"color:red; color:green}</style>"
                  u"<body><p id=a class=a>a</p><p id=b class=b>b</p><p id=c class=c>c</p>");
  Cascade& cascade = doc->cascade();
  EXPECT_EQ(Narrow(cascade.currentValue(doc->elementById(u"a"), u"margin-left")), "7px");
  EXPECT_EQ(Narrow(cascade.currentValue(doc->elementById(u"b"), u"margin-left")), "1px");
  EXPECT_EQ(Narrow(cascade.currentValue(doc->elementById(u"c"), u"color")), "green");
  auto applied = cascade.appliedDeclarations(doc->elementById(u"c"), u"color");
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(Narrow(applied[0].value), "green");
}

// An element's class names are looked up as they stand in its attribute, each once however
// often it is written and whatever white space parts them: a rule applies once, and a name is
// never taken for another that it begins or ends.
TEST(Cascade, EachClassNameOfAnElementMatchesOnce) {
  struct Case {
    const char16_t* classes;
    size_t marginLeftRules;  // declarations listed for margin-left
    const char* marginLeft;
    const char* marginRight;
    const char* paddingLeft;
  };
  const Case cases[] = {
      {u"a a a", 1, "1px", "", ""},
      {u"ab", 1, "2px", "", ""},
      {u"b a ab b", 2, "2px", "3px", "5px"},
      {u"a\fb\ta\nb\ra", 1, "1px", "3px", "5px"},
      {u"xa bx", 0, "", "", ""},
      {u" \t ", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    auto doc = Load(u"<style>.a { margin-left: 1px } .ab { margin-left: 2px } .b { margin-right: 3px }"
                    u" .b.a { padding-left: 5px }</style><body><p id=p>p</p>");
    Element* p = doc->elementById(u"p");
    p->setAttribute(u"class", c.classes);
    Cascade& cascade = doc->cascade();
    const std::string row = Narrow(c.classes);
    EXPECT_EQ(cascade.appliedDeclarations(p, u"margin-left").size(), c.marginLeftRules) << row;
    EXPECT_EQ(Narrow(cascade.currentValue(p, u"margin-left")), c.marginLeft) << row;
    EXPECT_EQ(Narrow(cascade.currentValue(p, u"margin-right")), c.marginRight) << row;
    EXPECT_EQ(Narrow(cascade.currentValue(p, u"padding-left")), c.paddingLeft) << row;
    EXPECT_EQ(cascade.appliedDeclarations(p, u"padding-left").size(), c.paddingLeft[0] ? 1u : 0u) << row;
  }
}

// flex-flow and place-content, place-items and place-self against their longhands: whichever
// declaration the cascade puts later (by origin, importance, specificity, then order) gives the
// part the layout reads, the shorthand or the longhand.
TEST(Cascade, TheLaterOfAnAlignmentOrFlowShorthandAndItsLonghandWins) {
  auto doc = Load(
      u"<style>"
      u".a{align-items:center} .a{place-items:end}"
      u".b{place-items:end} .b{align-items:center}"
      u"#c{place-items:end start} div.c{align-items:center;justify-items:center}"
      u".d{align-items:center !important} #d{place-items:end}"
      u".e{justify-content:center;place-content:end start}"
      u".f{align-self:center} .f{place-self:start end}"
      u".g{flex-direction:column;flex-wrap:wrap} .g{flex-flow:row-reverse}"
      u".h{flex-flow:column wrap} .h{flex-wrap:wrap-reverse}"
      u"div.i{flex-direction:row-reverse}"
      u".j{place-items:center;place-items:first baseline}"
      u"</style><body>"
      u"<div id=a class=a></div><div id=b class=b></div><div id=c class=c></div><div id=d class=d></div>"
      u"<div id=e class=e></div><div id=f class=f></div><div id=g class=g></div><div id=h class=h></div>"
      u"<div id=i class=i style='flex-flow:column'></div><div id=j class=j></div>");
  struct Case {
    const char16_t* id;
    FlexAlign alignItems, justifyItems, alignContent, justifyContent, alignSelf, justifySelf;
    FlexDirection direction;
    FlexWrap wrap;
  };
  constexpr FlexAlign S = FlexAlign::Stretch, A = FlexAlign::Auto, St = FlexAlign::FlexStart, C = FlexAlign::Center,
                      E = FlexAlign::FlexEnd, B = FlexAlign::Baseline;
  constexpr FlexDirection Row = FlexDirection::Row;
  constexpr FlexWrap NoWrap = FlexWrap::NoWrap;
  const Case cases[] = {
      {u"a", E, E, S, St, A, A, Row, NoWrap},
      {u"b", C, E, S, St, A, A, Row, NoWrap},
      {u"c", E, St, S, St, A, A, Row, NoWrap},
      {u"d", C, E, S, St, A, A, Row, NoWrap},
      {u"e", S, S, E, St, A, A, Row, NoWrap},
      {u"f", S, S, S, St, St, E, Row, NoWrap},
      {u"g", S, S, S, St, A, A, FlexDirection::RowReverse, NoWrap},
      {u"h", S, S, S, St, A, A, FlexDirection::Column, FlexWrap::WrapReverse},
      {u"i", S, S, S, St, A, A, FlexDirection::Column, NoWrap},
      {u"j", B, B, S, St, A, A, Row, NoWrap},
  };
  for (const auto& c : cases) {
    auto s = ComputeElementStyle(doc->cascade(), doc->elementById(c.id));
    ASSERT_TRUE(s) << Narrow(c.id);
    EXPECT_EQ(s->alignItems, c.alignItems) << Narrow(c.id);
    EXPECT_EQ(s->justifyItems, c.justifyItems) << Narrow(c.id);
    EXPECT_EQ(s->alignContent, c.alignContent) << Narrow(c.id);
    EXPECT_EQ(s->justifyContent, c.justifyContent) << Narrow(c.id);
    EXPECT_EQ(s->alignSelf, c.alignSelf) << Narrow(c.id);
    EXPECT_EQ(s->justifySelf, c.justifySelf) << Narrow(c.id);
    EXPECT_EQ(s->flexDirection, c.direction) << Narrow(c.id);
    EXPECT_EQ(s->flexWrap, c.wrap) << Narrow(c.id);
  }
}

// flex against flex-grow, flex-shrink and flex-basis, the same way: the later declaration by
// the cascade's order wins, and a value the shorthand leaves out is its own default (a factor
// of one, a basis of zero), not what an earlier longhand gave.
TEST(Cascade, TheLaterOfFlexAndItsLonghandsWins) {
  auto doc = Load(
      u"<style>"
      u".k{flex-grow:2} .k{flex:none}"
      u".l{flex:none} .l{flex-grow:2}"
      u".m{flex:10px}"
      u".n{flex-basis:5px;flex-shrink:3;flex:2}"
      u".o{flex:1 2 0}"
      u"#p{flex:3} div.p{flex-shrink:0}"
      u".q{flex:auto 2}"
      u"</style><body>"
      u"<div id=k class=k></div><div id=l class=l></div><div id=m class=m></div><div id=n class=n></div>"
      u"<div id=o class=o></div><div id=p class=p></div><div id=q class=q></div>");
  struct Case {
    const char16_t* id;
    double grow, shrink;
    double basis;  // px; -1 for auto
  };
  const Case cases[] = {
      {u"k", 0, 0, -1}, {u"l", 2, 0, -1}, {u"m", 1, 1, 10}, {u"n", 2, 1, 0},
      {u"o", 1, 2, 0},  {u"p", 3, 1, 0},  {u"q", 2, 1, -1},
  };
  for (const auto& c : cases) {
    auto s = ComputeElementStyle(doc->cascade(), doc->elementById(c.id));
    ASSERT_TRUE(s) << Narrow(c.id);
    EXPECT_EQ(s->flexGrow, c.grow) << Narrow(c.id);
    EXPECT_EQ(s->flexShrink, c.shrink) << Narrow(c.id);
    EXPECT_EQ(s->flexBasis.isAuto() ? -1 : s->flexBasis.value, c.basis) << Narrow(c.id);
  }
}

// A flex, flex-flow or place-* value a browser drops sets none of the longhands, so that an
// earlier longhand stands; a valid one sets each, a sizing keyword being a basis; initial,
// unset and revert set each longhand to its initial value. Each row is a page of its own;
// a field left out is not looked at.
TEST(Cascade, ShorthandValuesSetTheirLonghandsOnlyWhenValid) {
  struct Row {
    const char16_t* css;  // rules for #t
    std::optional<double> grow, shrink, basis;  // basis in px, -1 for auto
    std::optional<FlexAlign> alignItems, justifyItems, alignContent, justifyContent, alignSelf, justifySelf;
    std::optional<FlexDirection> direction;
    std::optional<FlexWrap> wrap;
  };
  constexpr FlexAlign S = FlexAlign::Stretch, A = FlexAlign::Auto, St = FlexAlign::FlexStart, C = FlexAlign::Center,
                      E = FlexAlign::FlexEnd, B = FlexAlign::Baseline, Between = FlexAlign::SpaceBetween;
  const Row rows[] = {
      // Alignment words the longhand does not take.
      {.css = u"#t{align-items:center} #t{place-items:bogus}", .alignItems = C, .justifyItems = S},
      {.css = u"#t{align-items:center} #t{place-items:space-between}", .alignItems = C},
      {.css = u"#t{align-items:center} #t{place-items:left}", .alignItems = C},
      {.css = u"#t{align-items:center} #t{place-items:end bogus}", .alignItems = C},
      {.css = u"#t{align-items:center} #t{place-items:safe baseline}", .alignItems = C},
      {.css = u"#t{align-items:center} #t{place-items:auto}", .alignItems = C},
      {.css = u"#t{justify-content:center} #t{place-content:end auto}", .alignContent = S, .justifyContent = C},
      {.css = u"#t{justify-content:center} #t{place-content:end baseline}", .justifyContent = C},
      {.css = u"#t{justify-content:center} #t{place-content:self-start}", .justifyContent = C},
      {.css = u"#t{justify-content:center} #t{place-content:last baseline}", .justifyContent = C},
      {.css = u"#t{align-self:center} #t{place-self:auto space-around}", .alignSelf = C, .justifySelf = A},
      {.css = u"#t{align-self:center} #t{place-self:legacy}", .alignSelf = C},
      // Alignment values the longhands take.
      {.css = u"#t{align-items:center} #t{place-items:unsafe end left}", .alignItems = E, .justifyItems = S},
      {.css = u"#t{align-items:center} #t{place-items:first baseline legacy}", .alignItems = B},
      {.css = u"#t{align-items:center} #t{place-items:END}", .alignItems = E, .justifyItems = E},
      {.css = u"#t{justify-content:center} #t{place-content:space-between}", .alignContent = Between,
       .justifyContent = Between},
      {.css = u"#t{justify-content:center} #t{place-content:first baseline}", .justifyContent = St},
      {.css = u"#t{align-self:center} #t{place-self:auto self-end}", .alignSelf = A},
      // flex values a browser drops.
      {.css = u"#t{flex-basis:100px} #t{flex:1 1 1foo}", .grow = 0, .basis = 100},
      {.css = u"#t{flex:none} #t{flex:-1}", .grow = 0, .shrink = 0, .basis = -1},
      {.css = u"#t{flex:none} #t{flex:2 3 4}", .grow = 0, .shrink = 0, .basis = -1},
      {.css = u"#t{flex:none} #t{flex:1 -5px}", .grow = 0, .basis = -1},
      // flex values it takes: an exponent, the sizing keywords, a zero basis.
      {.css = u"#t{flex:none} #t{flex:1e0}", .grow = 1, .shrink = 1, .basis = 0},
      {.css = u"#t{flex-grow:2e1}", .grow = 20},
      {.css = u"#t{flex-grow:4} #t{flex:1 1 max-content}", .grow = 1, .shrink = 1, .basis = -1},
      {.css = u"#t{flex-basis:10px} #t{flex:2 min-content}", .grow = 2, .shrink = 1, .basis = -1},
      {.css = u"#t{flex:none} #t{flex:fit-content 3}", .grow = 3, .shrink = 1},
      {.css = u"#t{flex:none} #t{flex:2 0 0}", .grow = 2, .shrink = 0, .basis = 0},
      // The keywords every property takes.
      {.css = u"#t{flex-grow:2;flex-basis:10px} #t{flex:initial}", .grow = 0, .shrink = 1, .basis = -1},
      {.css = u"#t{flex-grow:2} #t{flex:unset}", .grow = 0},
      {.css = u"#t{flex-grow:2} #t{flex:Revert}", .grow = 0},
      {.css = u"#t{flex-direction:column} #t{flex-flow:initial}", .direction = FlexDirection::Row},
      {.css = u"#t{flex-wrap:wrap} #t{flex-flow:unset}", .wrap = FlexWrap::NoWrap},
      {.css = u"#t{align-items:center;justify-items:end} #t{place-items:initial}", .alignItems = S, .justifyItems = S},
      {.css = u"#t{justify-content:center} #t{place-content:revert}", .justifyContent = St},
      {.css = u"#t{align-self:center} #t{place-self:unset}", .alignSelf = A, .justifySelf = A},
  };
  for (const auto& row : rows) {
    auto doc = Load(std::u16string(u"<style>") + row.css + u"</style><div id=t></div>");
    auto s = ComputeElementStyle(doc->cascade(), doc->elementById(u"t"));
    ASSERT_TRUE(s) << Narrow(row.css);
    if (row.grow) EXPECT_EQ(s->flexGrow, *row.grow) << Narrow(row.css);
    if (row.shrink) EXPECT_EQ(s->flexShrink, *row.shrink) << Narrow(row.css);
    if (row.basis) EXPECT_EQ(s->flexBasis.isAuto() ? -1 : s->flexBasis.value, *row.basis) << Narrow(row.css);
    if (row.alignItems) EXPECT_EQ(s->alignItems, *row.alignItems) << Narrow(row.css);
    if (row.justifyItems) EXPECT_EQ(s->justifyItems, *row.justifyItems) << Narrow(row.css);
    if (row.alignContent) EXPECT_EQ(s->alignContent, *row.alignContent) << Narrow(row.css);
    if (row.justifyContent) EXPECT_EQ(s->justifyContent, *row.justifyContent) << Narrow(row.css);
    if (row.alignSelf) EXPECT_EQ(s->alignSelf, *row.alignSelf) << Narrow(row.css);
    if (row.justifySelf) EXPECT_EQ(s->justifySelf, *row.justifySelf) << Narrow(row.css);
    if (row.direction) EXPECT_EQ(s->flexDirection, *row.direction) << Narrow(row.css);
    if (row.wrap) EXPECT_EQ(s->flexWrap, *row.wrap) << Narrow(row.css);
  }
}
