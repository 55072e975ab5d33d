// The numbers list items show: an OL's start, counted on by the list items before each item
// in its parent, and an item's own value for itself alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// The markers of the page's LI elements in document order, joined by spaces.
std::string Markers(const std::u16string& html) {
  CComPtr<Document> doc = LoadFixedMetric(html);
  LayoutView& view = doc->layout();
  std::string out;
  for (Element* e : ElementsUnder(doc->body())) {
    if (!e->is(u"li")) continue;
    LayoutBox* box = view.boxOf(e);
    if (!out.empty()) out += ' ';
    out += box ? Narrow(box->marker()) : "(none)";
  }
  return out;
}

TEST(LayoutListNumber, ItemsCountOnFromTheStartAndAValueNumbersOnlyItsItem) {
  struct Case {
    const char16_t* html;
    const char* markers;
  } cases[] = {
      {u"<ol><li>a<li>b<li>c</ol>", "1. 2. 3."},
      {u"<ol start=\"5\"><li>a<li value=\"10\">b<li>c<li>d</ol>", "5. 10. 7. 8."},
      {u"<ol start=\"-2\"><li>a<li>b<li>c</ol>", "-2. -1. 0."},
      {u"<ol start=\"x\"><li>a<li>b</ol>", "0. 1."},
      {u"<ol start=\"3\"><li value=\"\">a<li value=\"7y\">b</ol>", "3. 7."},
      // Only an OL has a start.
      {u"<ul start=\"5\" style=\"list-style-type:decimal\"><li>a<li>b</ul>", "1. 2."},
      // Other children are not counted.
      {u"<ol><li>a</li><div>x</div><li>b</li><li style=\"display:block\">c</li><li>d</li></ol>", "1. 2.  3."},
      // Each list numbers its own items.
      {u"<ol><li>a<ol start=\"4\"><li>x<li>y</ol><li>b<ol><li>z</ol><li>c</ol>", "1. 4. 5. 2. 1. 3."},
      // A list starting at the greatest number keeps showing it.
      {u"<ol start=\"2147483646\"><li>a<li>b<li>c</ol>", "2147483646. 2147483647. 2147483647."},
  };
  for (const Case& c : cases) EXPECT_EQ(Markers(c.html), c.markers) << Narrow(c.html);
}

TEST(LayoutListNumber, ALongListIsNumberedAsItemByItem) {
  constexpr int kItems = 3000;
  std::u16string html = u"<ol start=\"7\">";
  std::string expected;
  for (int i = 0; i < kItems; ++i) {
    const bool own = i == kItems / 2 || i == kItems - 1;
    html += own ? u"<li value=\"" + Utf8ToUtf16(std::to_string(100 * i)) + u"\">x" : std::u16string(u"<li>x");
    if (i % 100 == 50) html += u"<div>between</div>";
    if (!expected.empty()) expected += ' ';
    expected += std::to_string(own ? 100 * i : 7 + i) + ".";
  }
  html += u"</ol>";
  EXPECT_EQ(Markers(html), expected);
}

}  // namespace
