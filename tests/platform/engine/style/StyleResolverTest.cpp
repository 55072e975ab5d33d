// The cascaded text the style computation reads: the answers that skip the lookup for
// properties nothing sets must equal the full lookup's, and the presentational hints the
// skip relies on must stay within the keys and tags it knows of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/style/Animations.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/DeclaredValues.h"
#include "platform/engine/style/DefaultStyle.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/PresentationalHints.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Every key the style computation may ask: the scripting names' keys, the shorthands' and
// the logical and grid names the layout reads.
std::vector<std::u16string> AllKeys() {
  std::vector<std::u16string> keys;
  for (const auto& n : StylePropertyScriptingNames()) keys.push_back(PropertyKey(n));
  for (const auto& k : ShorthandKeys()) keys.push_back(k);
  for (const char16_t* n : {u"flex", u"flex-flow", u"grid", u"grid-template", u"grid-area", u"gap", u"columns",
                            u"column-rule", u"margin-inline-start", u"transition", u"animation", u"opacity"})
    keys.push_back(PropertyKey(n));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::vector<Element*> StyleResolverElementsOf(Document* doc) {
  std::vector<Element*> out;
  for (Node* n = doc->firstChild(); n; n = n->nextInTree(doc))
    if (n->kind() == NodeKind::Element) out.push_back(static_cast<Element*>(n));
  return out;
}

}  // namespace

// The full lookup, written out without the skip: the element's own value (declarations,
// hints, built-in rules), else its tag's defaults, normalised.
TEST(StyleResolver, AnswersEqualTheFullLookupForEveryKeyAndElement) {
  auto doc = Load(
      u"<head><style>"
      u"div { flex-grow: 2; flex-shrink: 1; flex-basis: 0 }"  // a shorthand put together from longhands
      u".m { margin-top: 1px; margin-right: 2px; margin-bottom: 3px; margin-left: 4px }"
      u".b { border-top: 1px solid red; border-right: 1px solid red; border-bottom: 1px solid red;"
      u"     border-left: 1px solid red }"
      u"p { font: italic bold 12px/2 serif; background: url(x.png) no-repeat; list-style: square inside }"
      u"span { color:   red; /* a comment */ width: calc( 1px  +  2px ); font-family: 'A  B', serif }"
      u"em { margin-inline-start: 5px; outline: 1px dotted blue; grid-area: 1 / 2 / 3 / 4 }"
      u".t { transition: color 1s; text-align: center }"
      u"</style></head><body bgcolor=yellow text=navy link=red>"
      u"<div class=m>a<p class=b>b<span>c</span><em>d</em></p></div>"
      u"<table border=2 cellpadding=3 cellspacing=4 align=center width=50% bgcolor=#eee>"
      u"<tr valign=top bgcolor=red><td nowrap align=right width=10 height=20 background=y.png>x</td>"
      u"<th style='padding: 1px 2px'>y</th></tr></table>"
      u"<img src=a.png width=10 height=12 border=1 hspace=2 vspace=3 align=left>"
      u"<hr size=1 noshade align=right><font face=serif size=+2 color=green>f</font>"
      u"<a href=x>link</a><h1 align=center class=t>h</h1><ul><li>i</li></ul><pre>p</pre>"
      u"<div style='width: 1px ; height:2px;color:  blue'>s</div></body>");
  const std::vector<std::u16string> keys = AllKeys();
  Cascade& cascade = doc->cascade();
  for (Element* e : StyleResolverElementsOf(doc)) {
    StyleResolver r(cascade, e);
    const std::u16string tag = Lower(e->localName());
    const DeclaredValues* defaults = e->scope().empty() ? TagDefaultValues(tag) : nullptr;
    for (const auto& key : keys) {
      std::u16string expected = cascade.ownValue(e, key);
      if (expected.empty() && defaults) expected = defaults->value(key);
      expected = CssParser::NormaliseText(expected);
      EXPECT_EQ(Narrow(expected), Narrow(r.cascaded(key))) << Narrow(tag) << " " << Narrow(key);
    }
  }
}

// Whatever attributes an element has, a hint sets only a key the list names, and only for
// an element that may have hints.
TEST(StyleResolver, PresentationalHintsStayWithinTheirKeysAndTags) {
  const char16_t* attrs =
      u" width=10 height=20 align=center valign=middle bgcolor=red background=x.png text=blue color=green face=serif"
      u" size=3 nowrap border=2 hspace=4 vspace=5 noshade cellpadding=6 cellspacing=7 href=x link=red";
  const char16_t* tags[] = {u"a",      u"body",  u"canvas", u"caption", u"col",  u"div",    u"embed", u"font",
                            u"h1",     u"h6",    u"hr",     u"iframe",  u"img",  u"object", u"p",     u"table",
                            u"td",     u"th",    u"tr",     u"span",    u"li",   u"h7",     u"input", u"center",
                            u"tbody",  u"thead", u"button", u"textarea", u"pre", u"b"};
  std::u16string page = u"<body link=red><table border=1 cellpadding=2>";
  for (const char16_t* t : tags) page += std::u16string(u"<") + t + attrs + u">x</" + t + u">";
  page += u"<tr><td>bare cell</td></tr></table></body>";
  auto doc = Load(page);
  std::vector<std::u16string> hintKeys = PresentationalHintKeys();
  std::sort(hintKeys.begin(), hintKeys.end());
  const std::vector<std::u16string> keys = AllKeys();
  int hinted = 0;
  for (Element* e : StyleResolverElementsOf(doc)) {
    const bool may = MayHavePresentationalHints(e);
    for (const auto& key : keys) {
      if (PresentationalHint(e, key).empty()) continue;
      ++hinted;
      EXPECT_TRUE(may) << Narrow(e->localName()) << " " << Narrow(key);
      EXPECT_TRUE(std::binary_search(hintKeys.begin(), hintKeys.end(), key)) << Narrow(key);
    }
  }
  EXPECT_GT(hinted, 50);  // the page does ask for hints
  Element* span = nullptr;
  for (Element* e : StyleResolverElementsOf(doc))
    if (e->localName() == u"span") span = e;
  ASSERT_TRUE(span);
  EXPECT_FALSE(MayHavePresentationalHints(span));
}

// Only an attribute a hint reads makes an element one that may have hints: each alone,
// beside others no hint reads, must keep every hint it gives.
TEST(StyleResolver, EveryAttributeAHintReadsMakesHintsPossible) {
  const char16_t* read[] = {u"align",  u"background", u"bgcolor", u"border", u"clear",  u"color", u"face",
                            u"height", u"href",       u"hspace",  u"link",   u"noshade", u"nowrap", u"size",
                            u"text",   u"type",       u"valign",  u"vspace", u"width"};
  const char16_t* values[] = {u"center", u"x.png", u"red", u"2", u"left", u"green", u"serif", u"20", u"x", u"4",
                              u"red",    u"",      u"",    u"3", u"blue", u"image", u"top",   u"5",  u"10"};
  const char16_t* tags[] = {u"a",  u"body", u"br",    u"caption", u"col",    u"div",   u"embed", u"font", u"h1",
                            u"hr", u"iframe", u"img", u"input",   u"object", u"p",     u"table", u"tr",   u"canvas"};
  for (const char16_t* tag : tags)
    for (size_t i = 0; i < std::size(read); ++i) {
      auto doc = Load(u"<body link=red><table border=1 cellpadding=2><tr><td>c</td></tr></table></body>");
      CComPtr<Element> e = doc->createElement(tag);
      e->setAttribute(u"class", u"c");
      e->setAttribute(read[i], values[i]);
      e->setAttribute(u"style", u"color: red");
      Document::InsertNode(doc->body(), e, nullptr);
      const bool may = MayHavePresentationalHints(e);
      for (const auto& key : PresentationalHintKeys())
        EXPECT_TRUE(may || PresentationalHint(e, key).empty())
            << Narrow(tag) << " " << Narrow(read[i]) << " " << Narrow(key);
    }
  // Attributes no hint reads give none, on any tag but a cell.
  auto doc = Load(u"<body><p class=a id=b style='color: red' title=t>p</p><div lang=ja>d</div>"
                  u"<table border=1><tr><td class=c>c</td></tr></table></body>");
  for (Element* e : StyleResolverElementsOf(doc))
    if (e->is(u"p") || e->is(u"div")) EXPECT_FALSE(MayHavePresentationalHints(e)) << Narrow(e->localName());
    else if (e->is(u"td")) EXPECT_TRUE(MayHavePresentationalHints(e));
}

// An animated element is asked every key, and only those its animations name go through
// the timeline: each other key must answer as the timeline would.
TEST(StyleResolver, AnimatedElementsAnswerAsTheTimelineForEveryKey) {
  painttest::ManualClock clock;
  auto doc = Load(
      u"<head><style>"
      u"@keyframes a { from { opacity: 0; margin: 3px; background-color: red } to { border-left: 2px solid blue } }"
      u"@keyframes b { 50% { transform: translateX(4px); color: green; padding-inline-start: 2px } }"
      u"#one { animation: a 1s infinite; width: 5px; margin-top: 1px }"
      u"#two { animation: a 1s, b 2s infinite; color: red }"
      u"#three { animation: nothere 1s; display: block }"
      u"</style></head><body><div id=one>a</div><p id=two align=center class=x>b</p><span id=three>c</span>"
      u"</body>");
  clock.advance(250);
  const std::vector<std::u16string> keys = AllKeys();
  Cascade& cascade = doc->cascade();
  int animated = 0;
  for (Element* e : StyleResolverElementsOf(doc)) {
    StyleResolver r(cascade, e);
    AnimationTimeline::ElementState* state = cascade.animations().prepare(r);
    if (!state) continue;
    ++animated;
    for (const auto& key : keys)
      EXPECT_EQ(Narrow(cascade.animations().value(*state, key, r.cascaded(key))), Narrow(r.get(key)))
          << Narrow(e->localName()) << " " << Narrow(key);
  }
  EXPECT_GE(animated, 2);
}

TEST(StyleResolver, NormalTextIsTextNormalisingLeavesAsItIs) {
  const char16_t* texts[] = {u"",         u"red",       u"1px solid red", u" red",       u"red ",     u"a  b",
                             u"a\tb",     u"a\nb",      u"a/*c*/b",       u"a/b",        u"'a  b'",   u"\"x\"",
                             u"a\\ b",    u"calc(1px + 2px)", u"/",      u"*/",         u"url(a b)", u"a \f b"};
  for (const char16_t* t : texts) {
    const bool normal = CssParser::IsNormalText(t);
    if (normal) EXPECT_EQ(Narrow(t), Narrow(CssParser::NormaliseText(t))) << Narrow(t);
  }
  EXPECT_TRUE(CssParser::IsNormalText(u"1px solid red"));
  EXPECT_TRUE(CssParser::IsNormalText(u"calc(1px + 2px)"));
  EXPECT_FALSE(CssParser::IsNormalText(u"a  b"));
  EXPECT_FALSE(CssParser::IsNormalText(u" red"));
  EXPECT_FALSE(CssParser::IsNormalText(u"a/*c*/b"));
}

// A group of properties none of which an element may set is answered as a whole, its
// values left as a new style has them (StyleResolver::maySetAny): an element that sets one
// of them to its initial value reads every key of the group and must get the same style,
// below a parent without effects and below one whose shadows, lines and alpha it inherits.
TEST(StyleResolver, GroupsLeftUnsetComputeAsReadingEveryKey) {
  const char16_t* declarations[] = {
      u"order: 0", u"flex-grow: 0", u"align-self: auto", u"grid-auto-flow: row", u"grid-row-start: auto",
      u"margin-top: 0", u"padding-left: 0px", u"top: auto", u"border-top-style: none",
      u"border-left-color: currentColor", u"border-bottom-width: medium", u"opacity: 1", u"transform: none",
      u"outline-style: none", u"text-decoration: none", u"background-size: auto"};
  const char16_t* parents[] = {u"", u"text-decoration: underline; text-shadow: 1px 1px red; color: rgba(0, 0, 255, 0.5)"};
  for (const char16_t* parent : parents)
    for (const char16_t* tag : {u"div", u"i"})
      for (const char16_t* declaration : declarations) {
        const std::u16string t = tag;
        auto doc = Load(u"<body><p style='" + std::u16string(parent) + u"'><" + t + u" id=set style='" +
                        declaration + u"'>x</" + t + u"><" + t + u" id=unset>y</" + t + u"></p></body>");
        Element *set = nullptr, *unset = nullptr;
        for (Element* e : StyleResolverElementsOf(doc)) {
          if (e->attribute(u"id") == u"set") set = e;
          if (e->attribute(u"id") == u"unset") unset = e;
        }
        ASSERT_TRUE(set && unset);
        BoxStyle a = *ComputeElementStyle(doc->cascade(), set), b = *ComputeElementStyle(doc->cascade(), unset);
        const std::string what = Narrow(t) + " " + Narrow(declaration) + " below '" + Narrow(parent) + "'";
        ASSERT_EQ(a.effects != nullptr, b.effects != nullptr) << what;
        if (a.effects) {
          EXPECT_EQ(a.effects->textShadows.size(), b.effects->textShadows.size()) << what;
          EXPECT_EQ(a.effects->decorations.size(), b.effects->decorations.size()) << what;
          EXPECT_EQ(a.effects->colorAlpha, b.effects->colorAlpha) << what;
          EXPECT_EQ(a.effects->opacity, b.effects->opacity) << what;
        }
        a.effects = b.effects = nullptr;
        EXPECT_TRUE(a == b) << what;
      }
}
