// The text and CSS toolkits ask laid-out sizes and computed fonts of page elements through
// the element toolkit's services, on pages loaded into the engine.
#include <gtest/gtest.h>

#include <string>

#include "element/EngineCom.h"
#include "element/PageElementServices.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/CssLengthConv.h"
#include "text/ElemLoc.h"
#include "text/IPageElementServices.h"

using namespace toolkittest;

namespace {

class PageElementServicesOnPages : public ::testing::Test {
 protected:
  void SetUp() override {
    services = g_pageElementServices.Get();
    doc = LoadHtml(
        u"<head><style>html { font-size: 15pt } body { margin: 0; font-size: 12pt }</style></head>"
        u"<body><div id=outer style='width: 200px; height: 100px; padding: 0'>"
        u"<div id=inner style='width: 50%; height: 20px; font: italic bold 9pt serif'>x</div>"
        u"<span id=plain>y</span><v:rect id=v></v:rect></div></body>");
    doc->layout().setTextMeasurer(engine::CreateFixedMetricMeasurer());
    doc->layout().setViewportSize(800, 600);
  }

  IUnknown* El(const char16_t* id) { return ById(doc, id).m_element.p; }

  IPageElementServices* services = nullptr;
  CComPtr<engine::Document> doc;
};

// Takes over a reference handed back by the services.
CComPtr<IUnknown> Adopt(IUnknown* given) {
  CComPtr<IUnknown> held;
  held.Attach(given);
  return held;
}

TEST_F(PageElementServicesOnPages, FamilySizesFontsAndTags) {
  ASSERT_NE(services, nullptr);
  CComPtr<IUnknown> parent = Adopt(services->GetParentElement(El(u"inner")));
  EXPECT_TRUE(engine_com::SameObject(parent, El(u"outer")));
  CComPtr<IUnknown> root = Adopt(services->GetRootElement(El(u"inner")));
  EXPECT_TRUE(engine_com::SameObject(root, ByTag(doc, u"html").m_element));
  CComPtr<IHTMLElement> created;
  CComBSTR tag(u"div");
  Doc(doc)->createElement(tag, &created);
  EXPECT_EQ(services->GetRootElement(created), nullptr);  // not in the page
  EXPECT_EQ(services->GetParentElement(created), nullptr);

  RECT rect{};
  services->GetOffsetRect(El(u"inner"), rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 99);  // right and bottom included
  EXPECT_EQ(rect.bottom, 19);
  float width = -1, height = -1;
  EXPECT_TRUE(services->GetStylePixelSize(El(u"inner"), width, height));
  EXPECT_EQ(width, 50.0f);  // the number of the inline value, whatever its unit
  EXPECT_EQ(height, 20.0f);
  EXPECT_TRUE(services->GetStylePixelSize(El(u"plain"), width, height));
  EXPECT_EQ(width, 0.0f);

  CString face;
  float points = 0;
  BOOL bold = FALSE, italic = FALSE;
  ASSERT_TRUE(services->GetComputedFont(El(u"inner"), face, points, bold, italic));
  EXPECT_EQ(U8(face), "serif");
  EXPECT_EQ(points, 9.0f);
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  ASSERT_TRUE(services->GetComputedFont(El(u"plain"), face, points, bold, italic));
  EXPECT_EQ(points, 12.0f);
  EXPECT_FALSE(bold);
  EXPECT_FALSE(services->GetComputedFont(created, face, points, bold, italic));

  EXPECT_EQ(U8(services->GetTagName(El(u"plain"))), "SPAN");
  EXPECT_EQ(U8(services->GetTagName(El(u"v"))), "v:RECT");
  services->SetEmptyAttribute(El(u"plain"), u"width");
  CString value = u"unset";
  EXPECT_TRUE(ById(doc, u"plain").GetSpecifiedAttribute(u"width", &value));
  EXPECT_TRUE(value.IsEmpty());
  services->RemoveAttribute(El(u"plain"), u"width");
  EXPECT_FALSE(ById(doc, u"plain").GetSpecifiedAttribute(u"width"));
  CElemLoc location;
  location.element = El(u"inner");
  EXPECT_EQ(U8(location.GetTagName()), "DIV");
}

TEST_F(PageElementServicesOnPages, LengthsInPixelsAgainstLaidOutElements) {
  const float dpi = static_cast<float>(GetScreenDpiX());
  CCssLengthConv conv;
  conv.SetElement(El(u"inner"));
  struct Row {
    float value;
    const char16_t* unit;
    int kind;
    float pixels;
  } rows[] = {
      {10, u"%", 1, 5.0f},                        // of the inline width's number 50
      {10, u"%", 2, 2.0f},                        // of the inline height 20
      {10, u"%", 6, 20.0f},                       // of the parent's inline width 200
      {10, u"%", 7, 10.0f},                       // of the parent's inline height 100
      {2, u"em", 1, 2 * 9 * dpi / 72},            // the element's computed 9 pt
      {2, u"rem", 1, 2 * 15 * dpi / 72},          // the root's 15 pt
      {10, u"%", 5, 0.1f * 12 * dpi / 72},        // of the parent's font size
      {3, u"fr", 1, 0.0f},                        // not a grid container
      {4, u"px", 1, 4.0f},
  };
  for (const Row& row : rows)
    EXPECT_NEAR(conv.CssLengthToPixels(row.value, row.unit, row.kind), row.pixels, 0.01)
        << row.value << " " << U8(CString(row.unit)) << " kind " << row.kind;
  // Without an inline size the laid-out size is the reference.
  CCssLengthConv plain;
  plain.SetElement(El(u"plain"));
  RECT box{};
  services->GetOffsetRect(El(u"plain"), box);
  EXPECT_NEAR(plain.CssLengthToPixels(50, u"%", 1), (box.right - box.left + 1) / 2.0f, 0.01);
  // The document is shown in no window: nothing to size by.
  EXPECT_EQ(GetElementFontPixelSize(El(u"inner")), 0.0f);
}

// One fr in pixels, from the grid layout of the element as a grid container: of
// the room the fixed tracks leave when the container's size is known, and of the
// largest share an item took of a fraction sized to its content when it is not.
TEST(PageElementServicesOnGrid, FrSizesComeFromTheGridLayout) {
  IPageElementServices* services = g_pageElementServices.Get();
  CComPtr<engine::Document> doc = LoadHtml(
      u"<body style='margin:0'>"
      u"<div id=fixed style='display:-ms-grid;width:410px;height:300px;"
      u"-ms-grid-columns:100px 1fr 2fr;-ms-grid-rows:1fr 1fr 50px'><div>a</div></div>"
      u"<div id=open style='display:-ms-grid;width:200px;-ms-grid-columns:50px 50px;-ms-grid-rows:1fr 2fr'>"
      u"<div style='height:30px'></div><div style='-ms-grid-row:2;height:50px'></div></div>"
      u"<div id=plain style='display:-ms-grid;width:100px;-ms-grid-columns:20px'><div>x</div></div>"
      u"<div id=block>x</div><div id=hidden style='display:none;-ms-grid-columns:1fr'></div></body>");
  doc->layout().setTextMeasurer(engine::CreateFixedMetricMeasurer());
  doc->layout().setViewportSize(800, 600);
  auto el = [&](const char16_t* id) { return ById(doc, id).m_element.p; };
  struct Case {
    const char16_t* id;
    BOOL answered;
    float column, row;
  } cases[] = {
      {u"fixed", TRUE, 310.0f / 3, 125.0f},  // (410 - 100) / 3 and (300 - 50) / 2
      {u"open", TRUE, 0.0f, 30.0f},          // rows sized to the items: 30 for 1fr, 50 / 2 for 2fr
      {u"plain", TRUE, 0.0f, 0.0f},          // no fractions
      {u"block", FALSE, 0.0f, 0.0f},         // not a grid container
      {u"hidden", FALSE, 0.0f, 0.0f},        // not laid out
  };
  for (const Case& c : cases) {
    float column = -1, row = -1;
    BOOL answered = services->GetGridFrSizes(el(c.id), column, row);
    EXPECT_EQ(answered, c.answered) << U8(CString(c.id));
    if (!answered) continue;
    EXPECT_NEAR(column, c.column, 0.01) << U8(CString(c.id));
    EXPECT_NEAR(row, c.row, 0.01) << U8(CString(c.id));
  }
  CCssLengthConv conv;
  conv.SetElement(el(u"fixed"));
  EXPECT_NEAR(conv.CssLengthToPixels(2, u"fr", 1), 2 * 310.0f / 3, 0.01);  // columns
  EXPECT_NEAR(conv.CssLengthToPixels(2, u"fr", 2), 250.0f, 0.01);         // rows
}

}  // namespace
