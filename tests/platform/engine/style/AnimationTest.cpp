// Transitions and keyframe animations stepped on the manual clock: the values mixed
// between two ends, the computed style at chosen moments, and the pixels painted then.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/style/Animations.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/CurrentStyle.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using enginetest::Narrow;
using painttest::ManualClock;
using painttest::Channel;
using painttest::Near;
using painttest::Picture;

namespace {

std::shared_ptr<const BoxStyle> StyleOf(Document* doc, const char16_t* id) {
  return ComputeElementStyle(doc->cascade(), doc->elementById(id));
}

double WidthOf(Document* doc, const char16_t* id) { return StyleOf(doc, id)->width.value; }

double OpacityOf(Document* doc, const char16_t* id) {
  auto s = StyleOf(doc, id);
  return s->effects ? s->effects->opacity : 1.0;
}

}  // namespace

TEST(Animations, ValuesMixBetweenTheirEnds) {
  struct Case {
    const char16_t* property;
    const char16_t* from;
    const char16_t* to;
    double p;
    const char* expected;
  } cases[] = {
      {u"width", u"100px", u"200px", 0.5, "150px"},
      {u"width", u"100px", u"200px", 0.25, "125px"},
      {u"width", u"0", u"40px", 0.5, "20px"},
      {u"width", u"10px", u"50%", 0.5, "calc(10px * 0.5 + 50% * 0.5)"},
      {u"opacity", u"1", u"0", 0.3, "0.7"},
      {u"z-index", u"1", u"4", 0.5, "3"},
      {u"color", u"#000000", u"#ffffff", 0.5, "rgb(128, 128, 128)"},
      {u"background-color", u"transparent", u"rgb(0, 0, 255)", 0.5, "rgba(0, 0, 255, 0.5)"},
      {u"margin-top", u"1em", u"3em", 0.5, "2em"},
      {u"transform", u"rotate(0deg)", u"rotate(90deg)", 0.5, "rotate(45deg)"},
      {u"transform", u"none", u"translate(40px, 10px) scale(3)", 0.5, "translate(20px, 5px) scale(2)"},
      {u"transform", u"scale(2)", u"none", 0.5, "scale(1.5)"},
      {u"transform", u"translateX(10px)", u"rotate(180deg)", 1, "matrix(-1, 0, 0, -1, 0, 0)"},
      {u"box-shadow", u"0 0 4px red, 1px 1px 0 blue", u"10px 0 4px red, 1px 1px 0 blue", 0.5,
       "5px 0 4px red, 1px 1px 0 blue"},
      // What cannot be mixed changes at the half.
      {u"display", u"block", u"none", 0.4, "block"},
      {u"display", u"block", u"none", 0.6, "none"},
      {u"width", u"auto", u"100px", 0.6, "100px"},
      {u"box-shadow", u"0 0 red", u"0 0 red, 1px 1px blue", 0.2, "0 0 red"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(InterpolateCssValue(PropertyKey(c.property), c.from, c.to, c.p)), c.expected)
        << Narrow(c.property) << ": " << Narrow(c.from) << " -> " << Narrow(c.to) << " at " << c.p;
}

TEST(Animations, MixedTransformsTurnTheShortWayThroughTheirMatrices) {
  // A quarter turn against a move: half way is an eighth of a turn, half the move.
  std::u16string mid = InterpolateCssValue(PropertyKey(u"transform"), u"translate(20px, 0)", u"rotate(90deg)", 0.5);
  PaintEffects fx;
  ASSERT_TRUE(ParseCssTransform(mid, LengthContext(), fx.transform)) << Narrow(mid);
  fx.origin[0] = fx.origin[1] = Length::Px(0);
  Affine m = TransformMatrix(fx, RECT{0, 0, 0, 0});
  EXPECT_NEAR(m.a, std::cos(M_PI / 4), 1e-3);
  EXPECT_NEAR(m.b, std::sin(M_PI / 4), 1e-3);
  EXPECT_NEAR(m.e, 10, 1e-3);
  // From 350° to 10° is 20° forwards, not 340° back.
  mid = InterpolateCssValue(PropertyKey(u"transform"), u"rotate(350deg) translate(1px)", u"rotate(10deg)", 0.5);
  ASSERT_TRUE(ParseCssTransform(mid, LengthContext(), fx.transform)) << Narrow(mid);
  m = TransformMatrix(fx, RECT{0, 0, 0, 0});
  EXPECT_NEAR(m.a, 1, 1e-3);
  EXPECT_NEAR(m.b, 0, 1e-3);
}

TEST(Animations, TimingFunctionsTable) {
  struct Case {
    const char16_t* text;
    double p;
    double expected;
  } cases[] = {
      {u"linear", 0.3, 0.3},
      {u"ease", 0.5, 0.8024},
      {u"ease-in", 0.5, 0.3153},
      {u"ease-out", 0.5, 0.6847},
      {u"ease-in-out", 0.5, 0.5},
      {u"cubic-bezier(0, 0, 1, 1)", 0.75, 0.75},
      {u"steps(4)", 0.3, 0.25},
      {u"steps(4, start)", 0.3, 0.5},
      {u"step-start", 0.01, 1},
      {u"step-end", 0.99, 0},
      {u"LINEAR", 1, 1},
  };
  for (const auto& c : cases) {
    TimingFunction t;
    ASSERT_TRUE(ParseTimingFunction(c.text, t)) << Narrow(c.text);
    EXPECT_NEAR(t.apply(c.p), c.expected, 1e-3) << Narrow(c.text) << " at " << c.p;
  }
  for (const char16_t* bad : {u"", u"fast", u"cubic-bezier(2, 0, 1, 1)", u"cubic-bezier(0, 0, 1)", u"steps(0)",
                              u"steps(2.5)", u"steps(2, middle)", u"cubic-bezier(0, nan, 1, 1)"}) {
    TimingFunction t;
    EXPECT_FALSE(ParseTimingFunction(bad, t)) << Narrow(bad);
  }
}

TEST(Animations, TransitionListsAndShorthand) {
  auto entries = ParseTransitions(u"width 2s ease-in 0.5s, opacity 300ms", u"", u"", u"", u"");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, PropertyKey(u"width"));
  EXPECT_EQ(entries[0].duration, 2000);
  EXPECT_EQ(entries[0].delay, 500);
  EXPECT_NEAR(entries[0].timing.apply(0.5), 0.3153, 1e-3);
  EXPECT_EQ(entries[1].key, PropertyKey(u"opacity"));
  EXPECT_EQ(entries[1].duration, 300);
  // Longhands: the shorter lists repeat; "none" and zero durations run nothing.
  entries = ParseTransitions(u"", u"width, height, color", u"1s, 2s", u"", u"linear");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].key, PropertyKey(u"color"));
  EXPECT_EQ(entries[2].duration, 1000);
  EXPECT_TRUE(ParseTransitions(u"none", u"", u"", u"", u"").empty());
  EXPECT_TRUE(ParseTransitions(u"width 0s", u"", u"", u"", u"").empty());
  EXPECT_TRUE(ParseTransitions(u"width 1s 1s 1s", u"", u"", u"", u"").empty());

  auto anims = ParseAnimations(u"spin 2s linear 1s infinite alternate both paused", {});
  ASSERT_EQ(anims.size(), 1u);
  EXPECT_EQ(anims[0].name, u"spin");
  EXPECT_EQ(anims[0].duration, 2000);
  EXPECT_EQ(anims[0].delay, 1000);
  EXPECT_TRUE(std::isinf(anims[0].iterations));
  EXPECT_EQ(anims[0].direction, AnimationEntry::Direction::Alternate);
  EXPECT_EQ(anims[0].fill, AnimationEntry::Fill::Both);
  EXPECT_TRUE(anims[0].paused);
  AnimationLonghands l;
  l.name = u"a, b";
  l.duration = u"3s";
  l.iterations = u"2, 0.5";
  anims = ParseAnimations(u"", l);
  ASSERT_EQ(anims.size(), 2u);
  EXPECT_EQ(anims[1].duration, 3000);
  EXPECT_EQ(anims[1].iterations, 0.5);
}

// The @keyframes rules of a sheet, read as the sheet reads them with its font faces.
std::vector<CssKeyframes> KeyframesOf(std::u16string_view sheet) {
  std::vector<CssKeyframes> keyframes;
  std::vector<CssFontFace> fontFaces;
  CssParser::ParseKeyframesAndFontFaces(sheet, keyframes, fontFaces);
  return keyframes;
}

TEST(Animations, KeyframesAreReadFromSheets) {
  auto rules = KeyframesOf(
      u"p { color: red } @keyframes fade { from { opacity: 0 } 50%, 75% { opacity: .5 } to { opacity: 1 } }"
      u"@media screen { @-webkit-keyframes 'slide' { 0% { left: 0 } 100% { left: 10px } } }"
      u"@keyframes bad { 120% { opacity: 1 } middle { opacity: 0 } 10% { opacity: .1 } }");
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_EQ(rules[0].name, u"fade");
  ASSERT_EQ(rules[0].frames.size(), 3u);
  EXPECT_EQ(rules[0].frames[1].offsets, (std::vector<double>{0.5, 0.75}));
  EXPECT_EQ(rules[1].name, u"slide");
  // Blocks with an offset out of range or no offset are dropped, the rest kept.
  ASSERT_EQ(rules[2].frames.size(), 1u);
  EXPECT_EQ(rules[2].frames[0].offsets, (std::vector<double>{0.1}));
  // Unclosed and empty input ends without harm.
  EXPECT_TRUE(KeyframesOf(u"@keyframes").empty());
  EXPECT_EQ(KeyframesOf(u"@keyframes x { from { opacity: 0 ").size(), 1u);
}

TEST(Animations, TransitionSteppedHalfWayInStyleAndPixels) {
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<style>#box { width: 100px; height: 20px; background: #000000; opacity: 1;"
      u" transition: width 1s linear, opacity 1s linear, background-color 1s linear }"
      u"#box.wide { width: 200px; opacity: 0; background: #ff0000 }</style>"
      u"<body style='margin:0;background:#ffffff'><div id=box></div></body>");
  Element* box = doc->elementById(u"box");
  { Picture before(doc, 300, 40); }  // the page shown before the change
  EXPECT_EQ(WidthOf(doc, u"box"), 100);
  box->setAttribute(u"class", u"wide");
  { Picture atChange(doc, 300, 40); }
  clock.advance(500);
  EXPECT_EQ(WidthOf(doc, u"box"), 150);
  EXPECT_NEAR(OpacityOf(doc, u"box"), 0.5, 1e-6);
  {
    Picture half(doc, 300, 40);
    // 150 px wide, half transparent over white: the colour half way from black to red, then half faded.
    uint32_t inside = half.at(140, 10);
    EXPECT_NEAR(Channel(inside, 16), 191, 3);
    EXPECT_NEAR(Channel(inside, 8), 128, 3);
    EXPECT_EQ(half.at(160, 10), 0xFFFFFFu);
  }
  clock.advance(600);
  EXPECT_EQ(WidthOf(doc, u"box"), 200);
  EXPECT_NEAR(OpacityOf(doc, u"box"), 0, 1e-6);
  {
    Picture done(doc, 300, 40);
    EXPECT_EQ(done.at(190, 10), 0xFFFFFFu);  // fully transparent now
  }
  EXPECT_FALSE(doc->cascade().animations().running());
}

TEST(Animations, ReversedTransitionStartsFromWhatIsShown) {
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<div id=a style='width:100px;transition:width 1000ms linear'></div>");
  Element* a = doc->elementById(u"a");
  doc->layout().update();
  a->setAttribute(u"style", u"width:300px;transition:width 1000ms linear");
  doc->layout().update();
  clock.advance(250);
  EXPECT_EQ(doc->layout().styleOf(a)->width.value, 150);
  // Back while at 150: the new transition runs from 150 to 100.
  a->setAttribute(u"style", u"width:100px;transition:width 1000ms linear");
  doc->layout().update();
  EXPECT_EQ(doc->layout().styleOf(a)->width.value, 150);
  clock.advance(500);
  EXPECT_EQ(doc->layout().styleOf(a)->width.value, 125);
  clock.advance(600);
  EXPECT_EQ(doc->layout().styleOf(a)->width.value, 100);
}

TEST(Animations, DelayHoldsTheStartAndUnlistedPropertiesJump) {
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<div id=a style='width:100px;height:10px;transition:width 1s linear 500ms'></div>");
  Element* a = doc->elementById(u"a");
  doc->layout().update();
  a->setAttribute(u"style", u"width:200px;height:30px;transition:width 1s linear 500ms");
  doc->layout().update();
  clock.advance(400);
  EXPECT_EQ(doc->layout().styleOf(a)->width.value, 100);
  EXPECT_EQ(doc->layout().styleOf(a)->height.value, 30);
  clock.advance(600);
  EXPECT_EQ(doc->layout().styleOf(a)->width.value, 150);
}

TEST(Animations, KeyframeAnimationTable) {
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<style>@keyframes grow { from { width: 0px } 25% { width: 100px } to { width: 200px } }"
      u"@keyframes hue { to { background-color: #0000ff } }"
      u"#a { animation: grow 1000ms linear 2 alternate }"
      u"#b { width: 50px; animation: grow 1000ms linear 500ms forwards }"
      u"#c { width: 50px; animation-name: grow; animation-duration: 1s; animation-timing-function: linear;"
      u" animation-play-state: paused }"
      u"#d { width: 10px; animation: missing 1s }</style>"
      u"<div id=a></div><div id=b></div><div id=c></div><div id=d></div>");
  doc->layout().update();
  struct Step {
    DWORD advance;
    double a, b, c, d;
  } steps[] = {
      {0, 0, 50, 0, 10},        // b waits for its delay without a backwards fill
      {125, 50, 50, 0, 10},     // half of the first keyframe gap
      {500, 150, 50, 0, 10},         // a at 62.5 %; b 125 ms in
      {375, 200, 400.0 / 3, 0, 10},  // a at its end; b half way
      {250, 500.0 / 3, 500.0 / 3, 0, 10},  // a alternates back to 75 %; b at 75 %
      {1000, 0, 200, 0, 10},    // a has run twice and has no fill; b holds its end
  };
  for (const auto& s : steps) {
    clock.advance(s.advance);
    doc->layout().update();
    EXPECT_NEAR(doc->layout().styleOf(doc->elementById(u"a"))->width.value, s.a, 0.01) << "after +" << s.advance;
    EXPECT_NEAR(doc->layout().styleOf(doc->elementById(u"b"))->width.value, s.b, 0.01) << "after +" << s.advance;
    EXPECT_NEAR(doc->layout().styleOf(doc->elementById(u"c"))->width.value, s.c, 0.01) << "after +" << s.advance;
    EXPECT_NEAR(doc->layout().styleOf(doc->elementById(u"d"))->width.value, s.d, 0.01) << "after +" << s.advance;
  }
}

// A running animation keeps its keyframes from one moment to the next only while its rule
// reads the same: each edit below lands between two moments, and the next moment shows the
// rule as it reads then.
TEST(Animations, KeyframesEditedWhileRunningShowAtTheNextMoment) {
  const std::u16string sheet = u"@keyframes grow { from { width: 0px } to { width: 200px } }";
  struct Case {
    const char* name;
    std::function<void(Document*)> edit;
    double width;  // at the half of the 1 s animation
  } cases[] = {
      {"nothing", [](Document*) {}, 100},
      {"the rule's end rewritten in place",
       [&](Document* d) {
         Node* text = d->elementById(u"s")->firstChild();
         const size_t at = text->data().find(u"200px");
         Document::ReplaceData(text, at, 5, u"600px");
       },
       300},
      {"an offset rewritten, same length",
       [&](Document* d) {
         Node* text = d->elementById(u"s")->firstChild();
         Document::ReplaceData(text, text->data().find(u"from"), 4, u"50% ");
       },
       0},
      {"a later rule of the name",
       [](Document* d) {
         CComPtr<Element> style = d->createElement(u"style");
         Document::InsertNode(style, d->createTextNode(u"@keyframes grow { to { width: 20px } }"), nullptr);
         Document::InsertNode(d->body(), style, nullptr);
       },
       30},
      {"the rule gone",
       [](Document* d) { Document::RemoveNode(d->elementById(u"s")); }, 40},
  };
  for (const auto& c : cases) {
    ManualClock clock;
    CComPtr<Document> doc = enginetest::Load(u"<style id=s>" + sheet +
                                             u"</style><style>#a { width: 40px; animation: grow 1000ms linear }</style>"
                                             u"<div id=a></div>");
    doc->layout().update();
    clock.advance(250);
    doc->layout().update();
    c.edit(doc);
    clock.advance(250);
    doc->layout().update();
    EXPECT_NEAR(doc->layout().styleOf(doc->elementById(u"a"))->width.value, c.width, 0.01) << c.name;
  }
}

// An element's animation values are read again only when they change between restyles: each
// change below lands at a quarter of the run, and the value at the half shows it.
TEST(Animations, AnimationValuesChangedWhileRunningShowAtTheNextMoment) {
  struct Case {
    const char16_t* style;
    double width;
  } cases[] = {
      {u"width: 40px; animation: grow 1000ms linear", 100},
      {u"width: 40px; animation: grow 2000ms linear", 50},
      {u"width: 40px; animation: grow 1000ms linear; animation-play-state: paused", 50},
      {u"width: 40px; animation: grow 1000ms linear; animation-timing-function: step-start", 200},
      {u"width: 40px; animation: grow 1000ms linear; animation-name: none", 40},
      {u"width: 40px; transition: width 1000ms linear", 40},
  };
  for (const auto& c : cases) {
    ManualClock clock;
    CComPtr<Document> doc = enginetest::Load(
        u"<style>@keyframes grow { from { width: 0px } to { width: 200px } }</style>"
        u"<div id=a style='width: 40px; animation: grow 1000ms linear'></div>");
    doc->layout().update();
    clock.advance(250);
    doc->layout().update();
    Document::SetAttribute(doc->elementById(u"a"), u"style", c.style);
    doc->layout().update();
    clock.advance(250);
    doc->layout().update();
    EXPECT_NEAR(doc->layout().styleOf(doc->elementById(u"a"))->width.value, c.width, 0.01) << Narrow(c.style);
  }
}

TEST(Animations, HostileValuesRunWithoutHarm) {
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<style>@keyframes k { from { width: calc(1px/0) } 50% { transform: rotate(1e308deg) } to { width: } }"
      u"#a { transition: all 1e30s steps(999999999) -1e30s, width nan; animation: k 0s infinite,"
      u" k 1e40s -5s infinite reverse both; width: 10px }"
      u"#b { transition: width 1s cubic-bezier(0, 1e300, 1, -1e300); width: 10px }</style>"
      u"<div id=a></div><div id=b></div>");
  doc->layout().update();
  doc->elementById(u"a")->setAttribute(u"style", u"width: 20px; transform: scale(1e300) translate(1e300px)");
  doc->elementById(u"b")->setAttribute(u"style", u"width: 20px");
  for (int i = 0; i < 5; ++i) {
    clock.advance(i == 3 ? 0x7FFFFFFFu : 100);
    Picture pic(doc, 100, 50);
    auto s = StyleOf(doc, u"b");
    EXPECT_TRUE(std::isfinite(s->width.value));
  }
  // A removed element's transitions go with it.
  CComPtr<IHTMLDOMNode> removed;
  doc->elementById(u"a")->removeNode(VARIANT_TRUE, &removed);
  doc->layout().update();
  SUCCEED();
}

TEST(Animations, WindowIsRepaintedFrameByFrameWhileSomethingRuns) {
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div id=a style='width:10px;height:10px;transition:width 100ms linear'></div></body>");
  painttest::PlainWindow window(200, 40);
  SetPaintWindow(doc, window.hwnd);
  { Picture first(doc, 200, 40); }
  window.pump();
  window.validate();
  EXPECT_FALSE(doc->paintState().frames.pending());  // nothing runs: no frames
  doc->elementById(u"a")->setAttribute(u"style", u"width:50px;height:10px;transition:width 100ms linear");
  window.validate();
  { Picture changed(doc, 200, 40); }
  EXPECT_TRUE(doc->paintState().frames.pending());
  clock.advance(20);
  window.pump();
  EXPECT_EQ(enginetest::RectText(window.pending()), "0,0,200,40");
  window.validate();
  clock.advance(200);
  { Picture last(doc, 200, 40); }  // the transition's end is painted; no frame after it
  EXPECT_FALSE(doc->paintState().frames.pending());
  clock.advance(20);
  window.pump();
  EXPECT_EQ(enginetest::RectText(window.pending()), "0,0,0,0");
  SetPaintWindow(doc, nullptr);
}

TEST(Animations, FixturePageOfEveryPaintedPropertyShowsItsAnimationHalfWay) {
  // The page's animation is paused half way by a negative delay, so any browser shows the same moment.
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(QV_FIXTURES "/paint/painted-properties.html"), S_OK);
  Picture pic(doc, 860, 560);
  cairo_surface_write_to_png(pic.surface, QV_OUTPUT_DIR "/painted-properties.png");
  auto half = StyleOf(doc, u"half");
  EXPECT_EQ(half->width.value, 140);
  EXPECT_EQ(half->backgroundColor, RGB(128, 0, 128));
  RECT r = doc->layout().boundingClientRect(doc->elementById(u"half"));
  EXPECT_EQ(r.right - r.left, 140);
  EXPECT_EQ(pic.at(r.left + 70, (r.top + r.bottom) / 2), 0x800080u);
  // The broken picture shows its icon's sky in its top left corner.
  RECT broken = doc->layout().boundingClientRect(doc->elementById(u"broken"));
  EXPECT_EQ(pic.at(broken.left + 6, broken.top + 6), 0x78B4E6u);
}

TEST(Animations, KeyframesReadTheAnimatedElementsCustomProperties) {
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<style>:root { --far: 200px }"
      u"@keyframes grow { from { width: var(--near, 0px) } to { width: var(--far) } }"
      u"@keyframes shade { from { background: var(--from) } to { background: var(--to) } }"
      u"@keyframes lost { to { width: var(--nowhere) } }"
      u"#a { animation: grow 1000ms linear }"
      u"#b { --far: 100px; --near: 50px; animation: grow 1000ms linear }"
      u"#c { --from: #ff0000; --to: #0000ff; animation: shade 1000ms linear }"
      u"#d { width: 10px; animation: lost 1000ms linear }</style>"
      u"<div id=a></div><div id=b></div><div id=c>c</div><div id=d></div>");
  doc->layout().update();
  clock.advance(500);
  doc->layout().update();
  EXPECT_NEAR(StyleOf(doc, u"a")->width.value, 100, 0.01);
  EXPECT_NEAR(StyleOf(doc, u"b")->width.value, 75, 0.01);
  // A shorthand with var() is split once its references have values.
  auto c = StyleOf(doc, u"c");
  EXPECT_TRUE(c->hasBackground);
  EXPECT_NEAR(Channel(c->backgroundColor, 0), 128, 2);   // red
  EXPECT_NEAR(Channel(c->backgroundColor, 16), 128, 2);  // blue
  // A reference without a value leaves the keyframe without effect.
  EXPECT_NEAR(StyleOf(doc, u"d")->width.value, 10, 0.01);
}

TEST(Animations, CurrentStyleKeepsTheCascadedValueWhileTheComputedStyleMoves) {
  // The style panels read currentStyle to show and edit what the page says, so a running
  // transition must not leak its passing values into them; the computed style and the
  // picture show the moment.
  ManualClock clock;
  CComPtr<Document> doc = enginetest::Load(
      u"<style>#a { color: #000000; transition: color 1s linear } #a.red { color: #ff0000 }</style>"
      u"<div id=a>text</div>");
  Element* a = doc->elementById(u"a");
  doc->layout().update();
  a->setAttribute(u"class", u"red");
  doc->layout().update();
  clock.advance(500);
  doc->layout().update();
  EXPECT_EQ(CurrentStyle::ForElement(a)->value(u"color"), u"#ff0000");
  DWORD color = 0;
  ASSERT_EQ(ComputedStyle::ForElement(a)->get_textColor(&color), S_OK);
  EXPECT_NEAR(Channel(color, 0), 128, 2);
}

TEST(Animations, EachFrameShowsWhatMakingEveryBoxAnewShowsAndKeepsTheBoxes) {
  // At each moment the page brought up to it frame by frame must give the boxes and pixels
  // that making every box anew gives; an animation that leaves the kind of its boxes alone
  // must not make any box anew, and one that changes only what painting reads must not lay
  // anything out again.
  enum class Expect { PaintOnly, Relayout, Rebuild };
  struct Case {
    const char* what;
    const char16_t* page;
    Expect expect;
  } cases[] = {
      {"colour inherited by text, background, opacity and a transform",
       u"<style>@keyframes ink { to { color: #ff0000; background-color: #00ff00 } }"
       u" @keyframes fade { to { opacity: 0.2 } } @keyframes turn { to { transform: rotate(40deg) } }"
       u" #a { animation: ink 1s linear infinite } #b { position: absolute; left: 90px; top: 4px; width: 30px;"
       u" height: 30px; background: #0000ff; animation: fade 1s linear infinite }"
       u" #c { position: relative; width: 40px; height: 12px; background: #000000; animation: turn 1s linear }</style>"
       u"<body style='margin:4px'><div id=a>text <span>and more</span></div><div id=b></div>"
       u"<div id=c></div><p>after</p></body>",
       Expect::PaintOnly},
      {"a transition of a colour that a child's own transition takes on",
       u"<style>#a { color: #000000; transition: color 1s linear } #a.on { color: #ff00ff }"
       u" #b { transition: color 400ms linear }</style>"
       u"<div id=a>outer <b id=b>inner</b></div>",
       Expect::PaintOnly},
      {"margins of an inline box, widths of a cell and a placed box, an inherited font size, a float's "
       "padding, a relative offset",
       u"<style>@keyframes push { to { margin-left: 30px } } @keyframes wide { to { width: 90px } }"
       u" @keyframes big { to { font-size: 24px } } @keyframes pad { to { padding: 12px } }"
       u" @keyframes nudge { to { left: 25px } }"
       u" #a { animation: push 1s linear infinite } #cell { width: 20px; animation: wide 1s linear }"
       u" #li { animation: big 1s steps(4) infinite } #f { float: right; background: #00ffff;"
       u" animation: pad 1s linear } #abs { position: absolute; left: 100px; top: 70px; height: 8px;"
       u" width: 10px; background: #ff00ff; animation: wide 1s linear infinite }"
       u" #rel { position: relative; left: 0; animation: nudge 1s linear infinite }</style>"
       u"<p>one <span id=a>two</span> three</p><table border=1><tr><td id=cell>x</td><td>y</td></tr></table>"
       u"<div id=f>float</div><ul><li id=li>item <i>text</i></li><li>next</li></ul><div id=abs></div>"
       u"<p id=rel>moved</p>",
       Expect::Relayout},
      {"the root's and the body's margins, as the fuzz target animates them",
       u"<style>@keyframes move { from { margin-left: 3px } } html, body { animation: move 1s infinite }</style>"
       u"<p>some <b>text</b></p><p style='position:absolute;top:40px'>placed</p>",
       Expect::Relayout},
      {"display flipping half way, and a colour a ::before inherits",
       u"<style>@keyframes flip { to { display: inline } } @keyframes ink { to { color: #0000ff } }"
       u" #a { animation: flip 1s infinite } #b::before { content: '> ' } #b { animation: ink 1s infinite }</style>"
       u"<div id=a>first</div><div>second</div><div id=b>third</div>",
       Expect::Rebuild},
  };
  ManualClock clock;
  constexpr int kWidth = 200, kHeight = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CComPtr<Document> doc = enginetest::Load(c.page);
    LayoutView& view = doc->layout();
    { Picture first(doc, kWidth, kHeight); }
    if (Element* a = doc->elementById(u"a")) a->setAttribute(u"class", u"on");
    { Picture changed(doc, kWidth, kHeight); }
    for (DWORD step : {100u, 250u, 300u, 500u}) {
      clock.advance(step);
      const uint64_t full = view.fullLayoutCount(), layouts = view.layoutCount();
      const std::string boxes = DumpBoxTree(view);
      Picture frame(doc, kWidth, kHeight);
      if (c.expect != Expect::Rebuild) EXPECT_EQ(view.fullLayoutCount(), full) << "after +" << step;
      if (c.expect == Expect::PaintOnly) EXPECT_EQ(view.layoutCount(), layouts) << "after +" << step;
      view.recalc(true);
      EXPECT_EQ(boxes, DumpBoxTree(view)) << "after +" << step;
      Picture anew(doc, kWidth, kHeight);
      int differing = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differing += frame.at(x, y) != anew.at(x, y);
      EXPECT_EQ(differing, 0) << "after +" << step;
    }
  }
}

// Keyframes, like rules, come only from sheets the screen shows: not from a STYLE or LINK for
// print, nor from what such a sheet imports, nor from an @import or @media for print. Each row's page
// animates the box with keyframes read from one place, beside a rule giving it a colour; the
// box keeps its own width and no colour where they are not the screen's.
TEST(Animations, KeyframesAndRulesOfASheetForOtherMediaDoNotApply) {
  ManualClock clock;
  struct Row {
    const char* name;
    const char* head;
    bool shown;  // the sheet with the keyframes and the rule is the screen's
  } rows[] = {
      {"style for print", "<style media=print>@keyframes W { from, to { width: 10px } } #box { color: red }</style>",
       false},
      {"import of a style for print", "<style media=print>@import url(k.css);</style>", false},
      {"import of a link for print", "<link rel=stylesheet media=print href=i.css>", false},
      {"import for print", "<style>@import 'k.css' print;</style>", false},
      {"import of an import for print", "<style>@import 'i.css' print;</style>", false},
      {"import for the screen", "<style media='screen, print'>@import 'i.css' screen;</style>", true},
      {"@media print", "<style>@media print { @keyframes W { from, to { width: 10px } } #box { color: red } }</style>",
       false},
      {"@media screen", "<style>@media screen { @keyframes W { from, to { width: 10px } } #box { color: red } }</style>",
       true},
  };
  for (const auto& row : rows) {
    enginetest::ScratchFolder dir("qv_keyframes_");
    dir.write("k.css", "@keyframes W { from, to { width: 10px } } #box { color: red }");
    dir.write("i.css", "@import 'k.css';");
    dir.write("page.html", std::string("<head>") + row.head +
                               "<style>#box { width: 100px; animation: W 10s infinite }</style></head>"
                               "<body><div id=box></div></body>");
    CComPtr<Document> doc = Document::Create();
    ASSERT_EQ(S_OK, doc->loadFromFile(dir.file("page.html"))) << row.name;
    clock.advance(100);
    EXPECT_EQ(WidthOf(doc, u"box"), row.shown ? 10 : 100) << row.name;
    EXPECT_EQ(Narrow(doc->cascade().currentValue(doc->elementById(u"box"), u"color")), row.shown ? "red" : "")
        << row.name;
  }
}
