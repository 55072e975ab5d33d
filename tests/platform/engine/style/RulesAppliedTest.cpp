// The applied-rules service through the COM surface, as the analysis window walks it: which
// properties apply, through which elements they come, the inline flag and the rules in cascade
// order with their sheets, and its agreement with the value in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/RulesApplied.h"
#include "platform/engine/style/StyleSheet.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

const char16_t* kRulesAppliedPage =
    u"<head><style>"
    u"p { color: red; margin: 1px }"
    u"#main p { color: green }"
    u".x { color: blue !important }"
    u"@media screen { p { font-size: 12px } }"
    u"@media print { p { color: black } }"
    u"div { font-family: serif }"
    u"</style></head>"
    u"<body><div id=main style='letter-spacing: 2px'>"
    u"<p id=p1>a <b id=b1>b</b></p>"
    u"<p id=p2 class=x style='color: lime; margin-left: 3px'>b</p>"
    u"</div><p id=p3>c</p></body>";

CComPtr<IRulesAppliedCollection> Applied(Element* e) {
  CComPtr<IElementRulesApplied> service;
  EXPECT_EQ(S_OK, e->QueryInterface(IID_IElementRulesApplied, reinterpret_cast<void**>(&service)));
  CComPtr<IRulesAppliedCollection> c;
  if (service) EXPECT_EQ(S_OK, service->msGetRulesApplied(&c));
  return c;
}

std::vector<std::string> Properties(IRulesAppliedCollection* c) {
  std::vector<std::string> out;
  LONG n = 0;
  c->get_propertyCount(&n);
  for (LONG i = 0; i < n; ++i) {
    CComBSTR name;
    c->property(i, &name);
    out.push_back(Narrow(std::u16string(name)));
  }
  return out;
}

// Per trace entry: "ID:" then "inline" when inline, then each rule's selector.
std::vector<std::string> Trace(IRulesAppliedCollection* c, const char16_t* property) {
  std::vector<std::string> out;
  CComBSTR name(property);
  LONG n = 0;
  c->propertyInheritedTraceLength(name, &n);
  for (LONG j = 0; j < n; ++j) {
    CComPtr<IRulesApplied> entry;
    EXPECT_EQ(S_OK, c->propertyInheritedTrace(name, j, &entry));
    CComPtr<IHTMLElement> element;
    entry->get_element(&element);
    CComBSTR id;
    element->get_id(&id);
    std::string line = Narrow(std::u16string(id)) + ":";
    VARIANT_BOOL isInline = VARIANT_FALSE;
    entry->propertyIsInline(name, &isInline);
    if (isInline == VARIANT_TRUE) line += " inline";
    CComPtr<IHTMLStyleSheetRulesAppliedCollection> rules;
    entry->get_appliedRules(&rules);
    LONG k = 0;
    rules->propertyAppliedTraceLength(name, &k);
    for (LONG r = 0; r < k; ++r) {
      CComPtr<IHTMLStyleSheetRule> rule;
      rules->propertyAppliedTrace(name, r, &rule);
      CComBSTR selector;
      rule->get_selectorText(&selector);
      line += " [" + Narrow(std::u16string(selector)) + "]";
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

TEST(RulesApplied, ListsPropertiesOwnAndInheritedWithTheirChainAndRulesWinnerFirst) {
  auto doc = Load(kRulesAppliedPage);
  struct Case {
    const char16_t* id;
    const char16_t* property;
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      // !important class beats the inline style; then the id rule, then the type rule; the
      // print rule never applies.
      {u"p2", u"color", {"p2: inline [.x] [#main p] [p]"}},
      {u"p1", u"color", {"p1: [#main p] [p]"}},
      {u"p3", u"color", {"p3: [p]"}},
      // Inherited: through the paragraph to the element that declares it.
      {u"b1", u"color", {"p1: [#main p] [p]"}},
      {u"b1", u"font-family", {"main: [div]"}},
      {u"p1", u"letter-spacing", {"main: inline"}},
      // A rule inside @media for the screen applies.
      {u"p1", u"font-size", {"p1: [p]"}},
      // Not inherited: margin stays on the paragraph.
      {u"b1", u"margin-left", {}},
  };
  for (const Case& c : cases) {
    CComPtr<IRulesAppliedCollection> applied = Applied(doc->elementById(c.id));
    ASSERT_TRUE(applied);
    std::vector<std::string> trace = Trace(applied, c.property);
    EXPECT_EQ(trace, c.trace) << Narrow(c.id) << " " << Narrow(c.property);
  }
  std::vector<std::string> b1 = Properties(Applied(doc->elementById(u"b1")));
  for (const char* name : {"color", "font-family", "letter-spacing"})
    EXPECT_NE(std::find(b1.begin(), b1.end(), name), b1.end()) << name;
  EXPECT_EQ(std::find(b1.begin(), b1.end(), "margin-left"), b1.end());
  // A built-in value of the element stops what its parent passes down: an EM's own italic.
  auto italic = Load(u"<body><p id=p style='font-style: normal; color: red'><em id=em>e</em></p></body>");
  std::vector<std::string> em = Properties(Applied(italic->elementById(u"em")));
  EXPECT_EQ(std::find(em.begin(), em.end(), "font-style"), em.end());
  EXPECT_NE(std::find(em.begin(), em.end(), "color"), em.end());
  EXPECT_TRUE(std::is_sorted(b1.begin(), b1.end()));
}

TEST(RulesApplied, TheWinnerOfEveryListedPropertyIsTheValueInForce) {
  auto doc = Load(kRulesAppliedPage);
  Cascade& cascade = doc->cascade();
  for (const char16_t* id : {u"main", u"p1", u"b1", u"p2", u"p3"}) {
    Element* e = doc->elementById(id);
    CComPtr<IRulesAppliedCollection> applied = Applied(e);
    for (const std::string& p : Properties(applied)) {
      const std::u16string name = Utf8ToUtf16(p);
      CComBSTR bname(name.c_str());
      CComPtr<IRulesApplied> first;
      ASSERT_EQ(S_OK, applied->propertyInheritedTrace(bname, 0, &first)) << p;
      CComPtr<IHTMLElement> from;
      first->get_element(&from);
      auto* declaring = static_cast<Element*>(from.p);
      std::vector<AppliedDeclaration> declarations = cascade.appliedDeclarations(declaring, name);
      ASSERT_FALSE(declarations.empty()) << p;
      // A shorthand's part, or a shorthand whose parts other declarations set: its whole value
      // reads differently.
      if (declarations[0].name != name || !ShorthandLonghands(PropertyKey(name)).empty()) continue;
      EXPECT_EQ(Narrow(declarations[0].value), Narrow(cascade.currentValue(e, name))) << Narrow(id) << " " << p;
    }
  }
}

TEST(RulesApplied, RulesNameTheirOwnSheetAndMissingAnswersAreErrorsNotCrashes) {
  auto doc = Load(kRulesAppliedPage);
  CComPtr<IRulesAppliedCollection> applied = Applied(doc->elementById(u"p2"));
  CComBSTR color(u"color");
  CComPtr<IRulesApplied> entry;
  ASSERT_EQ(S_OK, applied->propertyInheritedTrace(color, 0, &entry));
  CComPtr<IHTMLStyleSheetRulesAppliedCollection> rules;
  entry->get_appliedRules(&rules);
  CComPtr<IHTMLStyleSheetRule> rule;
  ASSERT_EQ(S_OK, rules->propertyAppliedTrace(color, 0, &rule));
  CComQIPtr<IHTMLCSSRule> css(rule);
  ASSERT_TRUE(css);
  CComPtr<IHTMLStyleSheet> sheet;
  EXPECT_EQ(S_OK, css->get_parentStyleSheet(&sheet));
  EXPECT_TRUE(sheet);
  CComPtr<IHTMLStyle> inlineStyle;
  EXPECT_EQ(S_OK, entry->get_inlineStyles(&inlineStyle));
  CComBSTR text;
  inlineStyle->get_cssText(&text);
  EXPECT_NE(std::u16string(text).find(u"lime"), std::u16string::npos);

  CComPtr<IRulesApplied> none;
  EXPECT_EQ(E_INVALIDARG, applied->propertyInheritedTrace(color, 5, &none));
  EXPECT_FALSE(none);
  CComBSTR name;
  EXPECT_EQ(E_INVALIDARG, applied->property(-1, &name));
  CComPtr<IHTMLStyleSheetRule> noRule;
  EXPECT_EQ(E_INVALIDARG, rules->propertyAppliedTrace(color, 99, &noRule));
  // The service keeps the element's identity.
  CComPtr<IElementRulesApplied> service;
  doc->elementById(u"p2")->QueryInterface(IID_IElementRulesApplied, reinterpret_cast<void**>(&service));
  CComPtr<IUnknown> a, b;
  service->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  doc->elementById(u"p2")->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  EXPECT_EQ(a.p, b.p);
}

// Objects held across a change answer for the page as it is then, not as it was when the
// trace was first walked: an edit of the page and an edit of a sheet each show at once.
TEST(RulesApplied, HeldAnswersFollowAnEditOfThePageAndOfASheet) {
  auto doc = Load(kRulesAppliedPage);
  Element* p1 = doc->elementById(u"p1");
  CComPtr<IRulesAppliedCollection> applied = Applied(p1);
  ASSERT_TRUE(applied);
  EXPECT_EQ(Trace(applied, u"color"), std::vector<std::string>{"p1: [#main p] [p]"});
  CComBSTR color(u"color");
  CComPtr<IRulesApplied> entry;
  ASSERT_EQ(S_OK, applied->propertyInheritedTrace(color, 0, &entry));
  CComPtr<IHTMLStyleSheetRulesAppliedCollection> rules;
  entry->get_appliedRules(&rules);
  ASSERT_TRUE(rules);

  p1->setAttribute(u"style", u"color: navy");
  VARIANT_BOOL isInline = VARIANT_FALSE;
  entry->propertyIsInline(color, &isInline);
  EXPECT_EQ(isInline, VARIANT_TRUE);
  EXPECT_EQ(Trace(applied, u"color"), std::vector<std::string>{"p1: inline [#main p] [p]"});

  StyleSheet* sheet = doc->cascade().sheets().front();
  LONG at = 0;
  ASSERT_EQ(S_OK, sheet->insertRule(u"p", u"color: olive", 99, &at));
  LONG length = 0;
  rules->propertyAppliedTraceLength(color, &length);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(Trace(applied, u"color"), std::vector<std::string>{"p1: inline [#main p] [p] [p]"});

  doc->elementById(u"main")->removeAttribute(u"id");
  EXPECT_EQ(Trace(applied, u"color"), std::vector<std::string>{"p1: inline [p] [p]"});
}
