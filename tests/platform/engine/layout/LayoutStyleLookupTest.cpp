// The computed style the layout answers for an element: its box's when it has one, kept
// apart for one without a box (hidden, a table column), through edits that give an element
// a box or take it away.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

TEST(LayoutStyleLookup, ElementsWithAndWithoutBoxesAnswerTheirStylesThroughEdits) {
  auto doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div id=shown style='width:50px'>a<span id=in style='width:7px'>b</span></div>"
      u"<div id=hidden style='display:none;width:60px'><p id=under>c</p></div>"
      u"<table><colgroup id=group style='width:30px'><col id=col style='width:40px'></colgroup><tr><td>d</td></tr></table>");
  LayoutView& view = doc->layout();
  auto style = [&](const char16_t* id) { return view.styleOf(doc->elementById(id)); };
  auto box = [&](const char16_t* id) { return view.boxOf(doc->elementById(id)); };
  struct Case {
    const char16_t* id;
    bool boxed;
    Display display;
    float width;
  } cases[] = {
      {u"shown", true, Display::Block, 50},         {u"in", true, Display::Inline, 7},
      {u"hidden", false, Display::None, 60},        {u"group", false, Display::TableColumnGroup, 30},
      {u"col", false, Display::TableColumn, 40},
  };
  for (const Case& c : cases) {
    const BoxStyle* s = style(c.id);
    ASSERT_NE(s, nullptr) << enginetest::Narrow(c.id);
    EXPECT_EQ(s->display, c.display) << enginetest::Narrow(c.id);
    EXPECT_EQ(s->width.value, c.width) << enginetest::Narrow(c.id);
    EXPECT_EQ(box(c.id) != nullptr, c.boxed) << enginetest::Narrow(c.id);
    if (c.boxed) EXPECT_EQ(box(c.id)->style.get(), s);
  }
  // Under a hidden element nothing was met.
  EXPECT_EQ(style(u"under"), nullptr);

  // Shown and hidden again: the style follows each time, with or without its box.
  Document::SetAttribute(doc->elementById(u"hidden"), u"style", u"width:61px");
  ASSERT_NE(box(u"hidden"), nullptr);
  EXPECT_EQ(style(u"hidden")->display, Display::Block);
  EXPECT_EQ(style(u"hidden")->width.value, 61);
  EXPECT_NE(style(u"under"), nullptr);
  Document::SetAttribute(doc->elementById(u"shown"), u"style", u"display:none;width:51px");
  EXPECT_EQ(box(u"shown"), nullptr);
  EXPECT_EQ(box(u"in"), nullptr);
  EXPECT_EQ(style(u"shown")->display, Display::None);
  EXPECT_EQ(style(u"shown")->width.value, 51);
  EXPECT_EQ(style(u"in"), nullptr);
  Document::SetAttribute(doc->elementById(u"shown"), u"style", u"width:52px");
  ASSERT_NE(box(u"shown"), nullptr);
  EXPECT_EQ(style(u"shown")->width.value, 52);
  EXPECT_EQ(style(u"in")->width.value, 7);
  // A removed element is forgotten with its box.
  Element* col = doc->elementById(u"col");
  CComPtr<Element> keep(col);
  Document::RemoveNode(col);
  EXPECT_EQ(view.styleOf(col), nullptr);
}
