// The rules between the columns of multi-column boxes, read back by pixel.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Picture;

namespace {

// Three columns of 60px with gaps of 20px in a 220px wide box at (0,0): the gaps are
// 60..80 and 140..160, their middles at 70 and 150. Each column holds a 40px high block.
CComPtr<Document> Columns(const std::u16string& rule, int blocks = 3) {
  std::u16string body = u"<body style='margin:0;background:#ffffff'><div style='width:220px;column-count:3;"
                        u"column-gap:20px;color:#008000;" + rule + u"'>";
  for (int i = 0; i < blocks; ++i) body += u"<div style='height:40px;background:#c0c0c0'></div>";
  return enginetest::Load(body + u"</div></body>");
}

}  // namespace

TEST(ColumnRulePaint, SolidRuleStandsAtTheMiddleOfEachGapAsTallAsTheColumns) {
  CComPtr<Document> doc = Columns(u"column-rule:4px solid #ff0000");
  Picture pic(doc, 240, 80);
  for (int middle : {70, 150}) {
    // 4px wide, centred: 68..71.
    EXPECT_EQ(pic.at(middle - 2, 0), 0xFF0000u) << middle;
    EXPECT_EQ(pic.at(middle + 1, 20), 0xFF0000u) << middle;
    EXPECT_EQ(pic.at(middle, 39), 0xFF0000u) << middle;
    EXPECT_EQ(pic.at(middle - 3, 20), 0xFFFFFFu) << middle;
    EXPECT_EQ(pic.at(middle + 2, 20), 0xFFFFFFu) << middle;
    EXPECT_EQ(pic.at(middle, 41), 0xFFFFFFu) << middle;  // no taller than the columns
  }
  // The columns' content is untouched.
  EXPECT_EQ(pic.at(30, 20), 0xC0C0C0u);
  EXPECT_EQ(pic.at(110, 20), 0xC0C0C0u);
}

TEST(ColumnRulePaint, StylesWidthsAndColours) {
  struct Case {
    const char16_t* rule;
    int x;          // a column to look at, in the first gap
    uint32_t want;  // its colour at the middle of the columns' height
  } cases[] = {
      {u"column-rule:thick solid blue", 72, 0x0000FFu},                  // 5px: 68..72
      {u"column-rule:thick solid blue", 73, 0xFFFFFFu},
      {u"column-rule:solid 2px", 69, 0x008000u},                         // the text colour
      {u"column-rule:solid 2px currentColor", 70, 0x008000u},
      {u"column-rule:2px solid rgb(255, 0, 255)", 70, 0xFF00FFu},
      {u"column-rule:2px solid red;column-rule-color:#0000ff", 70, 0x0000FFu},  // the longhand wins
      {u"column-rule:2px none red", 70, 0xFFFFFFu},
      {u"column-rule:2px hidden red", 70, 0xFFFFFFu},
      {u"column-rule:2px red", 70, 0xFFFFFFu},                           // no style: none
      {u"column-rule-style:solid;column-rule-color:red", 69, 0xFF0000u}, // medium: 3px
      {u"column-rule:2px solid nonsense", 70, 0xFFFFFFu},                // an unreadable word
      {u"column-rule:-3px solid red", 70, 0xFFFFFFu},
      {u"column-rule:2px solid rgba(0, 0, 255, 0.5)", 70, 0x7F7FFFu},     // half over the white gap
      {u"column-rule:2px solid transparent", 70, 0xFFFFFFu},
  };
  for (const auto& c : cases) {
    CComPtr<Document> doc = Columns(c.rule);
    Picture pic(doc, 240, 80);
    EXPECT_EQ(pic.at(c.x, 20), c.want) << std::string(c.rule, c.rule + std::char_traits<char16_t>::length(c.rule));
  }
}

TEST(ColumnRulePaint, DashedRuleLeavesOpenings) {
  CComPtr<Document> doc = Columns(u"column-rule:4px dashed #ff0000");
  Picture pic(doc, 240, 80);
  int red = pic.count({68, 0, 72, 40}, 0xFF0000), white = pic.count({68, 0, 72, 40}, 0xFFFFFF);
  EXPECT_GT(red, 0);
  EXPECT_GT(white, 0);
  EXPECT_EQ(red + white, 4 * 40);
}

TEST(ColumnRulePaint, NoRuleBeforeAnEmptyColumnOrWithOneColumn) {
  // Two blocks fill only two of the three columns: a rule in the first gap only.
  CComPtr<Document> two = Columns(u"column-rule:4px solid #ff0000", 2);
  Picture pic(two, 240, 80);
  EXPECT_EQ(pic.at(70, 10), 0xFF0000u);
  EXPECT_EQ(pic.at(150, 10), 0xFFFFFFu);

  CComPtr<Document> one = enginetest::Load(
      u"<body style='margin:0;background:#ffffff'><div style='width:220px;column-count:1;"
      u"column-rule:4px solid #ff0000'><div style='height:40px'></div></div></body>");
  Picture single(one, 240, 80);
  EXPECT_EQ(single.count({0, 0, 240, 80}, 0xFF0000), 0);
}

TEST(ColumnRulePaint, RulesBetweenColumnsOfText) {
  // Lines dealt out over two columns of 100px with a 20px gap: the rule at x 110 (padding 10 included).
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:#ffffff'><div style='width:220px;padding:10px;column-count:2;"
      u"column-gap:20px;column-rule:2px solid #0000ff;font-size:10px;line-height:12px'>"
      u"a<br>b<br>c<br>d</div></body>");
  Picture pic(doc, 260, 80);
  EXPECT_EQ(pic.at(119, 15), 0x0000FFu);
  EXPECT_EQ(pic.at(120, 15), 0x0000FFu);
  EXPECT_EQ(pic.at(121, 15), 0xFFFFFFu);
  EXPECT_EQ(pic.at(120, 5), 0xFFFFFFu);  // not over the padding
}

// The rule is read with the rest of the box's style: a change of the element's style,
// or of a sheet, shows at the next paint, and a box that stops being in columns loses it.
TEST(ColumnRulePaint, AChangedRuleShowsAtTheNextPaint) {
  CComPtr<Document> doc = Columns(u"column-rule:4px solid #ff0000");
  Element* columns = doc->body()->firstChild()->asElement();
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(Picture(doc, 240, 80).at(70, 20), 0xFF0000u);
  const std::u16string base = u"width:220px;column-count:3;column-gap:20px;color:#008000;";
  struct Step {
    const char16_t* style;
    uint32_t want;  // at the middle of the first gap
  } steps[] = {
      {u"column-rule:4px solid #0000ff", 0x0000FFu},
      {u"column-rule-style:solid;column-rule-width:4px", 0x008000u},
      {u"", 0xFFFFFFu},
      {u"column-rule:4px solid #0000ff", 0x0000FFu},
  };
  for (const Step& step : steps) {
    Document::SetAttribute(columns, u"style", base + step.style);
    EXPECT_EQ(Picture(doc, 240, 80).at(70, 20), step.want) << enginetest::Narrow(step.style);
  }
  // No longer in columns: no rule, even where one is set.
  Document::SetAttribute(columns, u"style", u"width:220px;column-rule:4px solid #0000ff");
  EXPECT_EQ(Picture(doc, 240, 80).count({60, 0, 80, 40}, 0x0000FFu), 0);
}
