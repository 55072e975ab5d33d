#pragma once
// Layout cases: a page (inside <body style='margin:0'>) and the offset rectangles
// "left,top,width,height" its elements must get, laid out with the fixed-metric text
// measurer (a character of a 16-px font is 8 px wide, a line 16 px high) in an 800 × 600 view.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Document.h"
#include "platform/engine/LayoutView.h"
#include "platform/engine/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

namespace enginetest {

struct LayoutCase {
  const char* name;
  const char16_t* html;
  std::vector<std::pair<const char16_t*, const char*>> expected;  // id, "left,top,width,height"
};

inline std::string OffsetRectText(engine::LayoutView& view, engine::Element* e) {
  RECT r = view.offsetRect(e);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
         std::to_string(r.bottom - r.top);
}

inline void ExpectPlaces(const LayoutCase& c) {
  SCOPED_TRACE(c.name);
  std::u16string html = u"<body style='margin:0'>";
  html += c.html;
  html += u"</body>";
  CComPtr<engine::Document> doc = Load(html);
  engine::LayoutView& view = doc->layout();
  view.setTextMeasurer(engine::CreateFixedMetricMeasurer());
  view.setViewportSize(800, 600);
  for (const auto& [id, rect] : c.expected) {
    engine::Element* e = doc->elementById(id);
    ASSERT_NE(e, nullptr) << Narrow(id);
    EXPECT_EQ(OffsetRectText(view, e), rect) << Narrow(id);
  }
}

}  // namespace enginetest
