// Form controls' own defaults and sizes: their small font whatever the page around them
// uses, their paddings and borders, check boxes' margins and the legend's padding, each
// overridden by the page's sheet; the sizes of fields, lists, text areas and buttons from
// their attributes and text; and the picture: the fieldset's top border open behind its
// legend, controls filled inside their border only, and not at all under a background
// the page gives them.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/win/ControlLook.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using engine::Document;
using enginetest::ExpectPlaces;
using enginetest::LayoutCase;
using painttest::Picture;

namespace {

// With the fixed metrics, a control's 13.33-px font has characters 7 px wide (a full-width
// one 13 px), a stated average of 7 px, a glyph box 19 px wide and lines 14 px high, as the
// face they stand for has in a browser.
const LayoutCase kFormControlLayoutCases[] = {
    {"a field is `size` average characters and the excess of the face's glyph box, in the control's font",
     u"<input id=a size=10 style='position:absolute;left:0;top:0'>"
     u"<input id=b style='position:absolute;left:0;top:40px'>"
     u"<div style='font-size:40px;font-family:serif'>"
     u"<input id=c size=10 style='position:absolute;left:0;top:80px'></div>",
     {{u"a", "0,0,90,20"}, {u"b", "0,40,160,20"}, {u"c", "0,80,90,20"}}},
    {"the page's sheet overrides the control's font, padding and border",
     u"<style>input{font-size:20px;padding:0;border:1px solid}</style>"
     u"<input id=a size=10 style='position:absolute;left:0;top:0'>",
     {{u"a", "0,0,121,22"}}},
    {"buttons are their label with 6-px paddings on either side",
     u"<button id=a style='position:absolute;left:0;top:0'>Go</button>"
     u"<input id=b type=submit value=Go style='position:absolute;left:0;top:40px'>"
     u"<input id=c type=button value=Go style='position:absolute;left:0;top:80px'>",
     {{u"a", "0,0,30,20"}, {u"b", "0,40,30,20"}, {u"c", "0,80,30,20"}}},
    {"a list is its widest option, its inset and its arrow; a list box its rows",
     u"<select id=a style='position:absolute;left:0;top:0'><option>ab<option>abcdef</select>"
     u"<select id=b size=3 style='position:absolute;left:0;top:40px'><option>ab<option>abcdef</select>",
     {{u"a", "0,0,65,18"}, {u"b", "0,40,65,44"}}},
    {"an option of a group counts four spaces in",
     u"<select id=a style='position:absolute;left:0;top:0'><optgroup label=g><option>ab</optgroup></select>"
     u"<select id=b style='position:absolute;left:0;top:40px'><option>ab</select>",
     {{u"a", "0,0,65,18"}, {u"b", "0,40,37,18"}}},
    {"a width set on a button or a list is its border box's, on a field too in quirks mode",
     u"<button id=a style='position:absolute;left:0;top:0;width:70px'>Go</button>"
     u"<input id=b type=reset style='position:absolute;left:0;top:40px;width:70px'>"
     u"<select id=c style='position:absolute;left:0;top:80px;width:92px'><option>ab</select>"
     u"<input id=d style='position:absolute;left:0;top:120px;width:70px'>",
     {{u"a", "0,0,70,20"}, {u"b", "0,40,70,20"}, {u"c", "0,80,92,18"}, {u"d", "0,120,70,20"}}},
    {"a text area is its columns and a scroll bar wide, its rows high",
     u"<textarea id=a cols=10 rows=3 style='position:absolute;left:0;top:0'></textarea>",
     {{u"a", "0,0,93,48"}}},
    {"check boxes and radio buttons keep margins, 4 px on the left, unless the page says otherwise",
     u"<style>#c{margin:0}</style>"
     u"<input id=a type=checkbox style='position:absolute;left:0;top:0'>"
     u"<input id=b type=radio style='position:absolute;left:0;top:40px'>"
     u"<input id=c type=checkbox style='position:absolute;left:0;top:80px'>",
     {{u"a", "4,3,13,13"}, {u"b", "4,43,13,13"}, {u"c", "0,80,13,13"}}},
    {"a legend has 2 px of padding on either side",
     u"<fieldset style='margin:0;padding:0;border:2px solid'><legend id=a>Ab</legend></fieldset>"
     u"<fieldset style='margin:0;padding:0;border:2px solid'><legend id=b style='padding:0'>Ab</legend></fieldset>",
     {{u"a", "2,0,20,16"}, {u"b", "2,18,16,16"}}},
};

// 0xRRGGBB of a colour of the controls' look.
uint32_t LookColor(look::Role role) {
  COLORREF c = look::Color(role);
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

TEST(FormControlLayout, DefaultsAndIntrinsicSizes) {
  for (const LayoutCase& c : kFormControlLayoutCases) ExpectPlaces(c);
}

// Characters 7 px wide and the average and glyph box a face states, to size fields by.
class StatedWidthsMeasurer final : public engine::TextMeasurer {
 public:
  StatedWidthsMeasurer(double average, double box) : m_average(average), m_box(box) {}
  engine::FontMetrics metrics(const engine::FontSpec&) override { return {11, 3, 0, m_average, m_box}; }
  int width(const engine::FontSpec&, std::u16string_view text) override { return 7 * static_cast<int>(text.size()); }

 private:
  double m_average, m_box;
};

TEST(FormControlLayout, FieldsAreSizedByTheAverageAndGlyphBoxTheirFaceStates) {
  struct Case {
    const char* name;
    double average, box;
    const char* field;  // <input size=10>, "left,top,width,height"
    const char* area;   // <textarea cols=10>
  };
  const Case cases[] = {
      {"the stated average and box, each rounded", 7.6, 16.7, "0,0,97,20", "0,40,103,34"},
      {"a face that states no average counts its '0's", 0, 16.7, "0,0,78,20", "0,40,93,34"},
      {"an average of full-width characters counts '0's", 12.5, 16.7, "0,0,78,20", "0,40,93,34"},
      {"a face that states no box has no room beyond", 7.6, 0, "0,0,88,20", "0,40,103,34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = enginetest::Load(
        u"<body style='margin:0'><input id=f size=10 style='position:absolute;left:0;top:0'>"
        u"<textarea id=t cols=10 rows=2 style='position:absolute;left:0;top:40px'></textarea></body>");
    engine::LayoutView& view = doc->layout();
    view.setTextMeasurer(std::make_shared<StatedWidthsMeasurer>(c.average, c.box));
    view.setViewportSize(800, 600);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"f")), c.field);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"t")), c.area);
  }
}

TEST(FormControlLayout, FieldsInTheInstalledFacesAreAsWideAsABrowsersFields) {
  // The controls' own face (Liberation Sans at 13.33 px) states an average of 7.86 px and a
  // glyph box 16.7 px wide: a browser makes a field of 20 characters 177 px wide, one of 10
  // characters 97 px.
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><input id=a style='position:absolute;left:0;top:0'>"
      u"<input id=b size=10 style='position:absolute;left:0;top:40px'></body>");
  engine::LayoutView& view = doc->layout();
  view.setTextMeasurer(engine::CreateFontMeasurer());
  view.setViewportSize(800, 600);
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "0,0,177,21");
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"b")), "0,40,97,21");
}

TEST(FormControlLayout, FieldsAndTextAreasTakeTheirBorderAndPaddingIntoTheirSizeInQuirksMode) {
  // A field's border and padding are 8 px across and 6 high, a text area's 6 and 6; a page's
  // own box-sizing keeps its own.
  const char16_t* controls =
      u"<body style='margin:0'><input id=f style='position:absolute;top:0;width:100px;height:30px'>"
      u"<textarea id=t style='position:absolute;top:40px;width:100px;height:50px'></textarea>"
      u"<input id=p type=PASSWORD style='position:absolute;top:100px;width:100px'>"
      u"<input id=c style='position:absolute;top:130px;width:100px;box-sizing:content-box'></body>";
  struct Case {
    const char16_t* doctype;
    const char* f;
    const char* t;
    const char* p;
  };
  const Case cases[] = {{u"", "0,0,100,30", "0,40,100,50", "0,100,100,20"},
                        {u"<!DOCTYPE html>", "0,0,108,36", "0,40,106,56", "0,100,108,20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doctype[0] ? "standards" : "quirks");
    CComPtr<Document> doc = enginetest::LoadFixedMetric(std::u16string(c.doctype) + controls);
    engine::LayoutView& view = doc->layout();
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"f")), c.f);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"t")), c.t);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"p")), c.p);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"c")), "0,130,108,20");
  }
}

TEST(FormControlLayout, FieldsetTopBorderOpensBehindItsLegend) {
  for (const char16_t* radius : {u"0", u"6px"}) {
    SCOPED_TRACE(enginetest::Narrow(radius));
    // The legend spans x 24..74 across the 4-px top border; it has no background.
    CComPtr<Document> doc = enginetest::Load(
        std::u16string(u"<body style='margin:0;background:#ffffff'>"
                       u"<fieldset style='margin:0;padding:0 20px;border:4px solid #000000;width:200px;height:40px;"
                       u"border-radius:") +
        radius + u"'><legend style='width:50px;height:4px;padding:0;margin:0'></legend></fieldset></body>");
    Picture pic(doc, 260, 60);
    for (int x : {24, 50, 73}) EXPECT_EQ(pic.at(x, 1), 0xFFFFFFu) << x;
    for (int x : {12, 23, 74, 200}) EXPECT_EQ(pic.at(x, 1), 0x000000u) << x;
    // The other sides are whole.
    EXPECT_EQ(pic.at(1, 24), 0x000000u);
    EXPECT_EQ(pic.at(50, 46), 0x000000u);
  }
}

// A legend taller than the fieldset's top border stands across it by its middle: the border,
// and the background with it, begin there, as browsers draw them; the legend keeps its place.
TEST(FormControlLayout, FieldsetBorderRunsThroughTheMiddleOfATallLegend) {
  for (const char16_t* radius : {u"0", u"6px"}) {
    SCOPED_TRACE(enginetest::Narrow(radius));
    // The legend is 20 px high at the top: the 2-px border runs from y 9 to 11.
    CComPtr<Document> doc = enginetest::Load(
        std::u16string(u"<body style='margin:0;background:#ffffff'>"
                       u"<fieldset id=f style='margin:0;padding:0 20px;border:2px solid #0000ff;background:#ffff00;"
                       u"width:200px;height:40px;border-radius:") +
        radius + u"'><legend id=l style='width:50px;height:20px;padding:0;margin:0'></legend></fieldset></body>");
    Picture pic(doc, 260, 80);
    EXPECT_EQ(enginetest::OffsetRectText(doc->layout(), doc->elementById(u"l")), "22,0,50,20");
    for (int y : {0, 5, 8}) EXPECT_EQ(pic.at(100, y), 0xFFFFFFu) << "above the border, y " << y;
    for (int y : {9, 10}) EXPECT_EQ(pic.at(100, y), 0x0000FFu) << "the top border, y " << y;
    EXPECT_EQ(pic.at(100, 14), 0xFFFF00u) << "the background below it";
    EXPECT_EQ(pic.at(1, 30), 0x0000FFu) << "the left border";
    EXPECT_EQ(pic.at(40, 5), 0xFFFFFFu) << "beside the legend, above the border";
  }
}

TEST(FormControlLayout, ControlsFillOnlyInsideTheirBorder) {
  // In standards mode, where a field's width is its content's.
  CComPtr<Document> doc = enginetest::Load(
      u"<!DOCTYPE html><body style='margin:0;background:#00ff00'>"
      u"<input style='position:absolute;left:10px;top:10px;width:60px;border:2px solid #000000;padding:1px'>"
      u"<input type=radio style='position:absolute;left:100px;top:10px;margin:0'>"
      u"<input type=checkbox style='position:absolute;left:140px;top:10px'>"
      u"<button style='position:absolute;left:10px;top:40px;border:2px solid #000000'>Go</button>"
      u"<input style='position:absolute;left:100px;top:40px;width:40px;background:transparent'>"
      u"<button style='position:absolute;left:10px;top:70px;width:40px;background:none'></button>"
      u"<input type=submit value='' style='position:absolute;left:100px;top:70px;width:40px;"
      u"background:rgba(255,0,0,0.5)'></body>");
  Picture pic(doc, 200, 100);
  // The field: the page around it, its border, the field's colour inside.
  EXPECT_EQ(pic.at(9, 9), 0x00FF00u);
  EXPECT_EQ(pic.at(76, 20), 0x00FF00u);
  EXPECT_EQ(pic.at(10, 10), 0x000000u);
  EXPECT_EQ(pic.at(75, 20), 0x000000u);
  EXPECT_EQ(pic.at(68, 14), LookColor(look::Role::Field));
  // A radio button is round: its corners show the page.
  EXPECT_EQ(pic.at(100, 10), 0x00FF00u);
  EXPECT_NE(pic.at(106, 16), 0x00FF00u);
  // A check box's margins show the page; the box itself is drawn.
  EXPECT_EQ(pic.at(142, 11), 0x00FF00u);
  EXPECT_NE(pic.at(150, 19), 0x00FF00u);
  // A button: the page just outside its border, its face inside.
  EXPECT_EQ(pic.at(9, 45), 0x00FF00u);
  EXPECT_EQ(pic.at(10, 45), 0x000000u);
  EXPECT_EQ(pic.at(13, 43), LookColor(look::Role::Face));
  // A background the page gives a control replaces the control's own fill: a transparent
  // one shows the page, a translucent one the page through its colour.
  EXPECT_EQ(pic.at(120, 50), 0x00FF00u);
  EXPECT_EQ(pic.at(30, 80), 0x00FF00u);
  EXPECT_TRUE(painttest::Near(pic.at(120, 80), 0x808000u, 2)) << std::hex << pic.at(120, 80);
}

// A text area sets its text in the fixed-pitch face, as browsers do, unless the page's sheet
// names another; the other controls keep their proportional face.
TEST(FormControlLayout, ATextAreaSetsItsTextInTheFixedPitchFace) {
  CComPtr<Document> doc = enginetest::Load(
      u"<style>#b{font-family:serif}</style><textarea id=a></textarea><textarea id=b></textarea><input id=c>");
  auto family = [&](const char16_t* id) {
    return enginetest::Narrow(doc->layout().styleOf(doc->elementById(id))->font.family);
  };
  EXPECT_EQ(family(u"a"), "monospace");
  EXPECT_EQ(family(u"b"), "serif");
  EXPECT_EQ(family(u"c"), "sans-serif");
}
