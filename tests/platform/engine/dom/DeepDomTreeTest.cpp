// Trees that a caller builds through the DOM, deeper than the parser lets a page nest, and
// selectors whose length the page decides: copying, serialising, styling, matching and
// taking them apart must not go one machine-stack level deeper per level of the tree or of
// the selector. Boxes nest no deeper than the parser lets a page nest: below that, the
// boxes of an element's content follow its box, as the parser places them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/base/NestingLimit.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/Selector.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Far deeper than any stack holds one call per level for.
constexpr int kDeep = 100000;

std::u16string DeepDomTreeRepeat(std::u16string_view s, int n) {
  std::u16string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A chain of `levels` B elements with the text "x" at the bottom, built from the bottom up
// (each insertion then costs the same) and placed in BODY. Returns the deepest B.
Element* AppendChain(Document* doc, int levels, const char16_t* tag = u"b") {
  CComPtr<Element> deepest = doc->createElement(tag);
  EXPECT_EQ(Document::InsertNode(deepest, doc->createTextNode(u"x"), nullptr), S_OK);
  CComPtr<Element> top = deepest;
  for (int i = 1; i < levels; ++i) {
    CComPtr<Element> outer = doc->createElement(tag);
    EXPECT_EQ(Document::InsertNode(outer, top, nullptr), S_OK);
    top = outer;
  }
  EXPECT_EQ(Document::InsertNode(doc->body(), top, nullptr), S_OK);
  return deepest;
}

void Paint(Document* doc) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 300, 200});
  PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  cairo_surface_destroy(surface);
}

bool Matches(const char16_t* selector, const Element* e) {
  auto parsed = Selector::Parse(selector);
  EXPECT_TRUE(parsed.has_value()) << Narrow(selector);
  return parsed && parsed->matches(e);
}

}  // namespace

TEST(DeepDomTree, SerialisesCopiesAndGoesAwayWhole) {
  CComPtr<Document> doc = Load(u"<body>");
  AppendChain(doc, kDeep);
  const std::u16string expected = u"<body>" + DeepDomTreeRepeat(u"<b>", kDeep) + u"x" + DeepDomTreeRepeat(u"</b>", kDeep) + u"</body>";
  EXPECT_EQ(doc->body()->serialisedLength(), expected.size());
  EXPECT_TRUE(doc->body()->outerHtml() == expected);
  // A deep copy is the same tree, measured and written the same.
  CComPtr<Node> copy = doc->body()->clone(true);
  EXPECT_EQ(copy->serialisedLength(), expected.size());
  EXPECT_TRUE(static_cast<Element*>(copy.p)->outerHtml() == expected);
  copy.Release();
  // The page goes with its chain.
  doc.Release();
}

TEST(DeepDomTree, ANodeHeldElsewhereKeepsItsSubtreeWhenThePageGoes) {
  CComPtr<Document> doc = Load(u"<body>");
  Element* deepest = AppendChain(doc, kDeep);
  // Held by us: the middle of the chain, with everything below it.
  CComPtr<Node> middle = deepest;
  for (int i = 0; i < kDeep / 2; ++i) middle = middle->parent();
  doc.Release();
  EXPECT_EQ(middle->parent(), nullptr);
  const std::u16string below = DeepDomTreeRepeat(u"<b>", kDeep / 2 + 1) + u"x" + DeepDomTreeRepeat(u"</b>", kDeep / 2 + 1);
  EXPECT_EQ(middle->serialisedLength(), below.size());
  EXPECT_TRUE(static_cast<Element*>(middle.p)->outerHtml() == below);
}

TEST(DeepDomTree, InheritedValuesComeFromAsFarUpAsTheyAre) {
  // Inheritance was looked up by one call per level and gave up after 512 levels.
  CComPtr<Document> doc = Load(u"<body style='color:#123456'>");
  Element* deepest = AppendChain(doc, 600);
  EXPECT_EQ(Narrow(doc->cascade().currentValue(deepest, u"color")), "#123456");
  deepest = AppendChain(doc, kDeep);
  EXPECT_EQ(Narrow(doc->cascade().currentValue(deepest, u"color")), "#123456");
}

TEST(DeepDomTree, SelectorsAsLongAsTheTreeIsDeepMatch) {
  CComPtr<Document> doc = Load(u"<body>");
  Element* deepest = AppendChain(doc, kDeep);
  std::u16string descendants = DeepDomTreeRepeat(u"b ", kDeep - 1) + u"b";
  std::u16string children = u"body > " + DeepDomTreeRepeat(u"b > ", kDeep - 1) + u"b";
  EXPECT_TRUE(Matches(descendants.c_str(), deepest));
  EXPECT_TRUE(Matches(children.c_str(), deepest));
  EXPECT_TRUE(Matches((u"html > " + children).c_str(), deepest));
  // One level too many, each way.
  EXPECT_FALSE(Matches((u"b " + descendants).c_str(), deepest));
  EXPECT_FALSE(Matches((u"b > " + children).c_str(), deepest));
}

// Descendant chains that fail tried every way of placing their compounds on the
// ancestors: a selector of 20 compounds over 40 levels took about 10^11 tries.
TEST(Selector, FailingDescendantChainsGiveUpAtOnce) {
  auto doc = Load(u"<body><div class=a>" + DeepDomTreeRepeat(u"<i>", 40) + u"<span id=s></span>");
  Element* s = doc->elementById(u"s");
  ASSERT_NE(s, nullptr);
  struct Case {
    std::u16string selector;
    bool match;
  };
  const Case cases[] = {
      {u".missing " + DeepDomTreeRepeat(u"i ", 20) + u"span", false},
      {u"span " + DeepDomTreeRepeat(u"i ", 20) + u"span", false},
      {u".a " + DeepDomTreeRepeat(u"i ", 20) + u"span", true},
      {u".a > " + DeepDomTreeRepeat(u"i ", 20) + u"span", true},
      {u".a > " + DeepDomTreeRepeat(u"i > ", 40) + u"span", true},
      {u".a > " + DeepDomTreeRepeat(u"i > ", 39) + u"span", false},
      {u"div " + DeepDomTreeRepeat(u"i ", 40) + u"span", true},
      {u"div " + DeepDomTreeRepeat(u"i ", 41) + u"span", false},
      {u"body > .a " + DeepDomTreeRepeat(u"i ", 19) + u"i > span", true},
      {u"html > .a " + DeepDomTreeRepeat(u"i ", 19) + u"span", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Matches(c.selector.c_str(), s), c.match) << Narrow(c.selector);
}

// The positions of siblings are counted once per parent and kept; every change of the
// child list must count them again.
TEST(Selector, SiblingPositionsFollowChangesOfTheChildList) {
  auto doc = Load(u"<body><ul id=list><li id=a>a</li> <li id=b>b</li><!--c--><p id=p>p</p><li id=c>c</li></ul>");
  Element* list = doc->elementById(u"list");
  Element* a = doc->elementById(u"a");
  Element* b = doc->elementById(u"b");
  Element* p = doc->elementById(u"p");
  Element* c = doc->elementById(u"c");
  ASSERT_TRUE(list && a && b && p && c);
  struct Case {
    const char16_t* selector;
    Element* element;
    bool match;
  };
  auto check = [&](const char* when, std::initializer_list<Case> cases) {
    for (const auto& k : cases)
      EXPECT_EQ(Matches(k.selector, k.element), k.match) << when << ": " << Narrow(k.selector) << " at "
                                                          << Narrow(k.element->attribute(u"id"));
  };
  check("as loaded", {{u":first-child", a, true},
                      {u":nth-child(2)", b, true},
                      {u":nth-child(3)", p, true},
                      {u"li:nth-of-type(3)", c, true},
                      {u":nth-last-child(1)", c, true},
                      {u":nth-last-child(2)", p, true},
                      {u"li:nth-last-of-type(2)", b, true},
                      {u"p:only-of-type", p, true},
                      {u":last-child", c, true},
                      {u":nth-child(2n+1)", c, false}});
  // A new first child moves everyone on.
  CComPtr<Element> first = doc->createElement(u"li");
  ASSERT_EQ(Document::InsertNode(list, first, a), S_OK);
  check("after an insertion", {{u":first-child", a, false},
                               {u":first-child", first, true},
                               {u":nth-child(3)", b, true},
                               {u"li:nth-of-type(4)", c, true},
                               {u":nth-child(2n+1)", c, true},
                               {u":nth-last-child(3)", b, true}});
  // The last goes: the one before it is last now.
  ASSERT_EQ(Document::RemoveNode(c), S_OK);
  check("after a removal", {{u":last-child", p, true},
                            {u"li:last-of-type", b, true},
                            {u":nth-last-child(3)", a, true},
                            {u"p:only-child", p, false}});
  // A parent of a different page asks again at once.
  auto other = Load(u"<body><ul><li id=x>x</li></ul>");
  check("another page", {{u":first-child", other->elementById(u"x"), true}, {u":last-child", p, true}});
  // Nodes outside the page count too.
  CComPtr<Element> loose = doc->createElement(u"div");
  CComPtr<Element> one = doc->createElement(u"i");
  CComPtr<Element> two = doc->createElement(u"i");
  ASSERT_EQ(Document::InsertNode(loose, one, nullptr), S_OK);
  ASSERT_EQ(Document::InsertNode(loose, two, nullptr), S_OK);
  check("outside the page", {{u":nth-child(2)", two, true}, {u":first-of-type", one, true}, {u":last-child", one, false}});
}

// The innermost element of a chain far deeper than the nesting limit is laid out, painted,
// found under a point of its text and measured, inline or block.
// Styling each element of the chain takes most of the time under the sanitizer: the depth is
// that of the shortest chain that overflowed the stack when boxes nested without a limit.
TEST(DeepDomTree, LaysOutHitsAndMeasuresTheInnermostElement) {
  constexpr int kLaidOutDepth = 5000;
  for (const char16_t* tag : {u"b", u"div"}) {
    SCOPED_TRACE(Narrow(tag));
    CComPtr<Document> doc = Load(u"<body style='margin:0'>");
    Element* deepest = AppendChain(doc, kLaidOutDepth, tag);
    LayoutView& view = FixedMetricLayout(doc, 300, 200);
    Paint(doc);
    CaretPlace place;
    ASSERT_TRUE(view.placeOf({deepest->firstChild(), 0}, place));
    POINT text = view.clientPositionOfPlace(place);
    const int x = text.x + 1, y = text.y + place.height / 2;
    EXPECT_EQ(view.elementFromPoint(x, y), deepest);
    RECT r = view.boundingClientRect(deepest);
    // Its content follows it: the box stands empty just before (inline) or above (block) its text.
    if (Narrow(tag) == "div") {
      EXPECT_EQ(r.bottom, text.y);
      EXPECT_GT(r.right, x);
    } else {
      EXPECT_EQ(r.right, text.x);
      EXPECT_LE(r.top, y);
      EXPECT_GT(r.bottom, y);
    }
    Boundary at;
    ASSERT_TRUE(view.positionFromPoint(x, y, at));
    EXPECT_EQ(at.node, deepest->firstChild());
  }
}

namespace {

// `levels` nested elements, each holding text before the next, in every kind of
// flow a box at the cut may stand in.
std::u16string NestedMarkup(int levels) {
  const char16_t* tags[] = {u"div", u"span", u"em", u"blockquote"};
  std::u16string open, close;
  for (int i = 0; i < levels; ++i) {
    const std::u16string tag = tags[i % 4];
    std::u16string n;
    for (char c : std::to_string(i)) n += char16_t(c);
    open += u"<" + tag + u" id=e" + n + u">t" + n;
    close = u"</" + tag + u">" + close;
  }
  return open + close;
}

// Builds the tree NestedMarkup(levels) describes through the DOM, which does not cut it.
void BuildThroughDom(Document* doc, Element* parent, int levels) {
  const char16_t* tags[] = {u"div", u"span", u"em", u"blockquote"};
  Element* at = parent;
  for (int i = 0; i < levels; ++i) {
    std::u16string n;
    for (char c : std::to_string(i)) n += char16_t(c);
    CComPtr<Element> e = doc->createElement(tags[i % 4]);
    e->setAttribute(u"id", u"e" + n);
    ASSERT_EQ(Document::InsertNode(e, doc->createTextNode(u"t" + n), nullptr), S_OK);
    ASSERT_EQ(Document::InsertNode(at, e, nullptr), S_OK);
    at = e;
  }
}

}  // namespace

// Past the limit, the boxes of a tree built through the DOM are those of the same markup
// read by the parser, which cuts the tree there: the content keeps its order in the flow.
TEST(DeepDomTree, BoxesPastTheLimitAreThoseOfTheParsedPage) {
  const std::u16string markup = NestedMarkup(kMaxNestingDepth + 40);
  CComPtr<Document> parsed = Load(u"<body>" + markup);
  CComPtr<Document> built = Load(u"<body>");
  BuildThroughDom(built, built->body(), kMaxNestingDepth + 40);
  const std::string expected = DumpBoxTree(FixedMetricLayout(parsed));
  EXPECT_EQ(DumpBoxTree(FixedMetricLayout(built)), expected);
}

// A change below the limit rebuilds the flat boxes where they stand: the page then shows as
// it does laid out afresh.
TEST(DeepDomTree, AChangePastTheLimitLaysOutAsAFreshLayoutDoes) {
  CComPtr<Document> doc = Load(u"<body>");
  BuildThroughDom(doc, doc->body(), kMaxNestingDepth + 40);
  LayoutView& view = FixedMetricLayout(doc);
  view.update();
  Element* deep = doc->elementById(u"e" + std::u16string(u"220"));
  ASSERT_NE(deep, nullptr);
  const uint64_t full = view.fullLayoutCount();
  deep->setAttribute(u"style", u"display:block;margin-left:7px");
  const std::string changed = DumpBoxTree(view);
  EXPECT_EQ(view.fullLayoutCount(), full);
  view.recalc(true);
  EXPECT_EQ(changed, DumpBoxTree(view));
}
