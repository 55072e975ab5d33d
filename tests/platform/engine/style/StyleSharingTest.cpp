// Elements styled alike share one computed style object (and one set of kept declarations):
// what they get must equal what each would get computed on its own, and elements that
// differ in anything the style reads (the rules they match, inline style, attributes the
// hints or the style read, their parent's style, the table or BODY their hints read) must
// not share.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/Style.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

std::vector<Element*> StyleSharingElementsOf(Document* doc) {
  std::vector<Element*> out;
  for (Node* n = doc->documentElement(); n; n = n->nextInTree(doc))
    if (Element* e = n->asElement()) out.push_back(e);
  return out;
}

// Equal values: the custom properties and paint effects compared by what they hold, as the
// two styles may come from two pages.
::testing::AssertionResult SameValues(const BoxStyle* a, const BoxStyle* b) {
  if (!a || !b) return ::testing::AssertionFailure() << "no style";
  BoxStyle x = *a, y = *b;
  const bool customAlike = (!x.custom && !y.custom) || (x.custom && y.custom && *x.custom == *y.custom);
  const bool effectsAlike = !x.effects == !y.effects;
  x.custom = y.custom = nullptr;
  x.effects = y.effects = nullptr;
  if (!customAlike) return ::testing::AssertionFailure() << "custom properties differ";
  if (!effectsAlike) return ::testing::AssertionFailure() << "paint effects differ";
  if (!(x == y))
    return ::testing::AssertionFailure() << "values differ (display " << int(x.display) << "/" << int(y.display)
                                         << ", color " << x.color << "/" << y.color << ", font " << x.font.sizePx
                                         << "/" << y.font.sizePx << ", padding-top " << x.padding[0].value << "/"
                                         << y.padding[0].value << ", text-align " << int(x.textAlign) << "/"
                                         << int(y.textAlign) << ")";
  return ::testing::AssertionSuccess();
}

// The page again, with an empty style attribute on every element: nothing shares there (an
// element with a style attribute keeps declarations of its own), so each style is computed
// alone, from its own cascade.
CComPtr<Document> LoadUnshared(const std::u16string& html) {
  CComPtr<Document> doc = Load(html);
  for (Element* e : StyleSharingElementsOf(doc))
    if (!e->hasAttribute(u"style")) e->setAttribute(u"style", u"");
  FixedMetricLayout(doc);
  return doc;
}

// Every element's style in the page laid out as it is and laid out with nothing shared,
// matched by place.
void ExpectSameAsUnshared(const std::u16string& html, size_t* distinct = nullptr) {
  CComPtr<Document> shared = Load(html);
  LayoutView& view = FixedMetricLayout(shared);
  CComPtr<Document> alone = LoadUnshared(html);
  std::vector<Element*> a = StyleSharingElementsOf(shared), b = StyleSharingElementsOf(alone);
  ASSERT_EQ(a.size(), b.size());
  std::set<const BoxStyle*> objects;
  for (size_t i = 0; i < a.size(); ++i) {
    const BoxStyle* s = view.styleOf(a[i]);
    const BoxStyle* t = alone->layout().styleOf(b[i]);
    if (!s && !t) continue;  // under a hidden element
    objects.insert(s);
    EXPECT_TRUE(SameValues(s, t)) << Narrow(a[i]->localName()) << " #" << i << " class="
                                  << Narrow(a[i]->attribute(u"class"));
  }
  if (distinct) *distinct = objects.size();
}

}  // namespace

// A page of many elements alike, and of pairs differing in one thing the style reads.
TEST(StyleSharing, SharedStylesEqualStylesComputedAlone) {
  const std::u16string page =
      u"<html><head><style>"
      u".a { color: red } p[title] { margin-left: 7px } li:first-child { font-weight: bold }"
      u"h2 + p { padding-top: 3px } .x p { font-size: 20px } span:empty { border: 1px solid blue }"
      u"div.v { --w: 9px } div.v i { width: var(--w) }"
      u"</style></head><body link=#00ff00>"
      u"<p>one</p><p>two</p><p class=a>red</p><p title=t>titled</p><p style='color:blue'>inline</p>"
      u"<h2>h</h2><p>after a heading</p><p>and the next</p>"
      u"<ul><li>1</li><li>2</li><li>3</li></ul><ol><li>a</li><li type=a>b</li><li type=I>c</li></ol>"
      u"<div class=x><p>big</p></div><div><p>small</p></div>"
      u"<p>links: <a href=#1>with</a> <a>without</a> <a href=#2>with</a></p>"
      u"<p hidden>hidden</p><p>shown</p>"
      u"<span></span><span>full</span><span></span>"
      u"<div class=v><i>w</i></div><div><i>w</i></div>"
      u"<table cellpadding=5 border=1><tr><td>a</td><td width=40>b</td><td bgcolor=#123456>c</td></tr>"
      u"<tr><td align=right>d</td><td>e</td><td nowrap>f</td></tr></table>"
      u"<table cellpadding=1><tr><td>a</td><td width=40>b</td><td>c</td></tr></table>"
      u"<table><tr><td>a</td><td valign=top>b</td></tr></table>"
      u"<font color=red><b>r</b></font><font color=green><b>g</b></font><font size=5><b>s</b></font>"
      u"<img src=x.png width=10 height=10><img src=y.png width=20 height=10 hspace=3>"
      u"<hr><hr size=1><hr noshade>"
      u"</body></html>";
  size_t distinct = 0;
  ExpectSameAsUnshared(page, &distinct);
  // The like elements do share: fewer objects than elements with a style.
  CComPtr<Document> doc = Load(page);
  FixedMetricLayout(doc);
  size_t styled = 0;
  for (Element* e : StyleSharingElementsOf(doc)) styled += doc->layout().styleOf(e) != nullptr;
  EXPECT_LT(distinct, styled * 3 / 4);
}

// Pairs of elements side by side (or cousins) that differ in one input: the second must get
// its own values, which differ from the first's.
TEST(StyleSharing, ElementsDifferingInWhatTheStyleReadsDoNotShare) {
  struct Case {
    const char* what;
    const char16_t* html;  // the two elements have ids one and two
    const char16_t* sheet;
  };
  const Case cases[] = {
      {"a class a rule matches", u"<p id=one>x</p><p id=two class=c>x</p>", u".c { color: red }"},
      {"an attribute a selector reads", u"<p id=one>x</p><p id=two lang=fr>x</p>", u"p[lang] { color: red }"},
      {"inline style", u"<p id=one>x</p><p id=two style='color:red'>x</p>", u""},
      {"a place a selector reads", u"<p id=one>x</p><p id=two>x</p>", u"p:first-child { color: red }"},
      {"a sibling a selector reads", u"<p id=one>x</p><h2>h</h2><p id=two>x</p>", u"h2 + p { color: red }"},
      {"emptiness a selector reads", u"<p id=one>x</p><p id=two></p>", u"p:empty { height: 9px }"},
      {"the parent's style", u"<div><p id=one>x</p></div><div class=c><p id=two>x</p></div>",
       u".c { color: red }"},
      {"a hint attribute", u"<table><tr><td id=one>x</td><td id=two bgcolor=red>x</td></tr></table>", u""},
      {"the hidden attribute", u"<p id=one>x</p><p id=two hidden>x</p>", u""},
      {"a list item's type", u"<ol><li id=one>x</li><li id=two type=a>x</li></ol>", u""},
      {"the table a cell's hints read",
       u"<table cellpadding=2><tr><td id=one>x</td></tr></table><table cellpadding=9><tr><td id=two>x</td></tr></table>",
       u""},
      {"whether a link has an href", u"<a id=one>x</a> <a id=two href=#>x</a>", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string html = std::u16string(u"<html><head><style>") + c.sheet +
                          u"</style></head><body link=#00ff00>" + c.html + u"</body></html>";
    CComPtr<Document> doc = Load(html);
    LayoutView& view = FixedMetricLayout(doc);
    Element* one = doc->elementById(u"one");
    Element* two = doc->elementById(u"two");
    ASSERT_TRUE(one && two);
    const BoxStyle* a = view.styleOf(one);
    const BoxStyle* b = view.styleOf(two);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(SameValues(a, b));
    CComPtr<Document> alone = LoadUnshared(html);
    EXPECT_TRUE(SameValues(b, alone->layout().styleOf(alone->elementById(u"two"))));
  }
}

// A shared style stays right when what it was computed from changes: the attributes of the
// table whose cells share it, an element's class, a rule's text.
TEST(StyleSharing, ChangesAfterLayoutRestyleSharers) {
  CComPtr<Document> doc = Load(
      u"<html><head><style id=sheet>.c { color: red }</style></head><body>"
      u"<table id=t cellpadding=2><tr><td id=a>x</td><td id=b>y</td></tr></table>"
      u"<p id=p>1</p><p id=q>2</p></body></html>");
  LayoutView& view = FixedMetricLayout(doc);
  Element* a = doc->elementById(u"a");
  Element* b = doc->elementById(u"b");
  Element* p = doc->elementById(u"p");
  Element* q = doc->elementById(u"q");
  EXPECT_EQ(view.styleOf(a), view.styleOf(b));
  EXPECT_EQ(view.styleOf(p), view.styleOf(q));
  EXPECT_EQ(view.styleOf(a)->padding[0].value, 2);

  doc->elementById(u"t")->setAttribute(u"cellpadding", u"7");
  EXPECT_EQ(view.styleOf(a)->padding[0].value, 7);
  EXPECT_EQ(view.styleOf(b)->padding[0].value, 7);

  q->setAttribute(u"class", u"c");
  EXPECT_NE(view.styleOf(p)->color, view.styleOf(q)->color);
  EXPECT_EQ(view.styleOf(q)->color, 0x0000FFu);  // red as COLORREF
  q->removeAttribute(u"class");
  EXPECT_EQ(view.styleOf(p)->color, view.styleOf(q)->color);
}

// The cascade shares the kept declarations of elements the same rules match, and never
// those of an element with inline or runtime style of its own.
TEST(StyleSharing, CascadeSharesDeclarationsOfElementsMatchedAlike) {
  CComPtr<Document> doc = Load(
      u"<html><head><style>.c { color: red } #i { color: blue }</style></head><body>"
      u"<p id=p1>1</p><p id=p2>2</p><p id=c1 class=c>3</p><p id=c2 class='c'>4</p><p id=i>5</p>"
      u"<p id=s style='color:green'>6</p><p id=r>7</p><p id=t style='transition: color 1s'>8</p></body></html>");
  Cascade& cascade = doc->cascade();
  auto shared = [&](const char16_t* id) { return cascade.sharedDeclarations(doc->elementById(id)); };
  ASSERT_NE(shared(u"p1"), nullptr);
  EXPECT_EQ(shared(u"p1"), shared(u"p2"));
  EXPECT_EQ(shared(u"c1"), shared(u"c2"));
  EXPECT_NE(shared(u"p1"), shared(u"c1"));
  // An id selector matches: declarations of their own kind, still shareable.
  EXPECT_NE(shared(u"i"), shared(u"p1"));
  EXPECT_EQ(shared(u"s"), nullptr);
  EXPECT_EQ(shared(u"t"), nullptr);
  EXPECT_EQ(cascade.currentValue(doc->elementById(u"c2"), u"color"), u"red");
  EXPECT_EQ(cascade.currentValue(doc->elementById(u"i"), u"color"), u"blue");

  EXPECT_TRUE(Style::ForElement(doc->elementById(u"r"), Style::Binding::Runtime)->setValue(u"color", u"olive"));
  EXPECT_EQ(shared(u"r"), nullptr);
  EXPECT_EQ(cascade.currentValue(doc->elementById(u"r"), u"color"), u"olive");
  EXPECT_EQ(cascade.currentValue(doc->elementById(u"p2"), u"color"), u"");
}

// The styles of anonymous boxes are made once per parent style; a copy of a style (which
// may then be changed) keeps none of those made for the original.
TEST(StyleSharing, AnonymousStylesAreMadeOncePerParent) {
  auto parent = std::make_shared<BoxStyle>();
  parent->color = 0x123456;
  auto first = AnonymousBoxStyle(*parent, Display::Inline);
  EXPECT_EQ(first, AnonymousBoxStyle(*parent, Display::Inline));
  EXPECT_NE(first, AnonymousBoxStyle(*parent, Display::Block));
  BoxStyle copy = *parent;
  copy.color = 0x654321;
  auto fromCopy = AnonymousBoxStyle(copy, Display::Inline);
  EXPECT_EQ(fromCopy->color, 0x654321u);
  EXPECT_EQ(first->color, 0x123456u);
}
