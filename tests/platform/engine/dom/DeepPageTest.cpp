// Pages nested deeper than any reader of HTML in the program allows: the tree is cut at
// the shared nesting limit, with the deep content following the element at the limit, so
// building, styling, laying out, painting, hit testing and serialising never go that deep.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/base/NestingLimit.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

std::u16string DeepPageRepeat(std::u16string_view s, int n) {
  std::u16string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The deepest nesting level of any node below root (the document's children at 1).
int MaxDepth(Node* root) {
  int deepest = 0;
  for (Node* n = root->firstChild(); n; n = n->nextInTree(root)) {
    int d = 0;
    for (Node* p = n; p && p != root; p = p->parent()) ++d;
    deepest = std::max(deepest, d);
  }
  return deepest;
}

void LayOutPaintAndHit(Document* doc) {
  doc->layout().setViewportSize(200, 200);
  doc->layout().update();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 200, 200});
  PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  cairo_surface_destroy(surface);
  EXPECT_NE(doc->layout().elementFromPoint(5, 5), nullptr);
}

}  // namespace

TEST(DeepPage, NestingStopsAtTheLimitAndKeepsEveryNodeInOrder) {
  const int levels = kMaxNestingDepth + 300;
  CComPtr<Document> doc = Load(u"<body>" + DeepPageRepeat(u"<div>", levels) + u"x" + DeepPageRepeat(u"</div>", levels) + u"<p>end</p>");
  EXPECT_EQ(MaxDepth(doc), kMaxNestingDepth);
  // Every DIV is kept; the text ends up after them in the element one above the limit.
  int divs = 0;
  for (Element* e : ElementsUnder(doc)) divs += e->localName() == u"div";
  EXPECT_EQ(divs, levels);
  Node* x = FindText(doc, u"x");
  ASSERT_NE(x, nullptr);
  EXPECT_NE(Narrow(doc->body()->innerText()).find("x"), std::string::npos);
  EXPECT_NE(Narrow(doc->body()->innerText()).find("end"), std::string::npos);
  LayOutPaintAndHit(doc);
  // The serialised page reads back to the same shape.
  CComPtr<Document> again = Load(doc->documentElement()->outerHtml());
  EXPECT_EQ(MaxDepth(again), kMaxNestingDepth);
  EXPECT_EQ(Narrow(again->body()->innerText()), Narrow(doc->body()->innerText()));
}

TEST(DeepPage, TextAroundTheCutStaysOneRun) {
  // The element at the limit stands alone; its content and the text after it are one run.
  std::u16string html = u"<body>" + DeepPageRepeat(u"<b>", kMaxNestingDepth + 1) + u"a<i>b</i>c";
  CComPtr<Document> doc = Load(html);
  EXPECT_EQ(MaxDepth(doc), kMaxNestingDepth);
  Node* a = FindText(doc, u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->data(), u"a");
  Node* i = a->nextSibling();
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->nodeName(), u"I");
  EXPECT_EQ(i->childCount(), 0u);
  ASSERT_NE(i->nextSibling(), nullptr);
  EXPECT_EQ(i->nextSibling()->data(), u"bc");
}

TEST(DeepPage, FragmentsCountTheDepthOfWhereTheyGo) {
  CComPtr<Document> doc = Load(u"<body>" + DeepPageRepeat(u"<div>", kMaxNestingDepth - 10) + u"<span id=deep></span>");
  Element* deep = doc->elementById(u"deep");
  ASSERT_NE(deep, nullptr);
  ASSERT_EQ(deep->setInnerHtml(DeepPageRepeat(u"<i>", 50) + u"y"), S_OK);
  EXPECT_EQ(MaxDepth(doc), kMaxNestingDepth);
  EXPECT_EQ(Narrow(deep->innerText()), "y");
  LayOutPaintAndHit(doc);
}

TEST(DeepPage, ThousandsOfUnclosedTagsKeepTheirText) {
  // The parser once kept a copy of its open-element stack for each of the page's errors:
  // quadratic time and memory in the number of unclosed elements (the hostile-pages
  // benchmark measures them); the page still reads whole.
  CComPtr<Document> doc = Load(u"<body>" + DeepPageRepeat(u"<div>", 3000) + u"x");
  EXPECT_EQ(Narrow(doc->body()->innerText()), "x");
  EXPECT_EQ(MaxDepth(doc), kMaxNestingDepth);
}
