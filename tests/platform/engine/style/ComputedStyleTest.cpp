// The computed style an element reports (at a place of the page, and through its
// current style) against the style the layout draws it with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/CurrentStyle.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;
using namespace enginetest;
using enginetest::PointerBy;

namespace {

std::u16string Text(const VARIANT& v) { return v.vt == VT_BSTR && v.bstrVal ? std::u16string(v.bstrVal) : u""; }

struct ComputedStyleCurrent {
  std::u16string color, fontSize, fontWeight, fontFamily;
};

ComputedStyleCurrent CurrentOf(Element* e) {
  CComPtr<IHTMLCurrentStyle> style;
  e->get_currentStyle(&style);
  ComputedStyleCurrent out;
  if (!style) return out;
  CComVariant color, size, weight;
  CComBSTR family;
  style->get_color(&color);
  style->get_fontSize(&size);
  style->get_fontWeight(&weight);
  style->get_fontFamily(&family);
  return {Text(color), Text(size), Text(weight), CString(family).str()};
}

}  // namespace

// Every element of a zoomed page: the font and colour the layout draws, the computed
// style at the element, and the current (cascaded) text read with the value parsers
// all tell the same. Colours come without '#', with alpha, as hsl() and by name;
// sizes by percentages, ems, keywords and larger; weights by bolder and lighter.
TEST(ComputedStyle, AgreesWithTheDrawnFontOnAZoomedPage) {
  CComPtr<Document> doc = Document::Create();
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(std::string(QV_FIXTURES) + "/style/zoomed-fonts.html")));
  struct Row {
    const char16_t* id;
    double px;            // drawn: the exact size
    double twips;         // reported: the unrounded size
    int weight;
    const char* family;   // reported
    uint32_t color;       // COLORREF
  };
  const Row rows[] = {
      {u"plain", 32, 480, 400, "IPA Gothic", 0x302010},  // 12pt at zoom 2; "102030" without '#'
      {u"h1", 64, 960, 700, "IPA Gothic", 0x302010},
      {u"big", 48, 720, 400, "IPA Gothic", 0x0080FF},     // #ff800080: half transparent, drawn opaque
      {u"em", 72, 1080, 300, "IPA Gothic", 0x0080FF},
      {u"b", 72, 1080, 700, "IPA Gothic", 0x0080FF},
      {u"bolder", 72, 1080, 900, "IPA Gothic", 0x008000},  // hsl(120, 100%, 25%)
      {u"half", 16, 240, 400, "IPA Gothic", 0x302010},   // zoom back to 1
      {u"kw", 24, 360, 400, "Courier New", 0x0000FF},
      {u"larger", 28.8, 432, 400, "Courier New", 0x800000},
      {u"lighter", 32, 480, 100, "IPA Gothic", 0x302010},  // a transparent colour leaves the parent's
      {u"w650", 32, 480, 700, "IPA Gothic", 0xCCBBAA},
      {u"font", 48, 720, 400, "Georgia", 0x00FF00},
      {u"pre", 32, 480, 400, "monospace", 0x302010},
  };
  CComPtr<IDisplayServices> display;
  ASSERT_EQ(doc->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&display)), S_OK);
  for (const Row& row : rows) {
    SCOPED_TRACE(Narrow(row.id));
    Element* e = doc->elementById(row.id);
    ASSERT_TRUE(e);
    const BoxStyle* drawn = doc->layout().styleOf(e);
    ASSERT_TRUE(drawn);
    EXPECT_DOUBLE_EQ(drawn->font.sizePx, row.px);
    EXPECT_EQ(drawn->font.weight, row.weight);
    EXPECT_EQ(Narrow(drawn->font.family), row.family);
    EXPECT_EQ(drawn->color, row.color);

    // As the toolkits ask: at a pointer just inside the element.
    CComPtr<IHTMLComputedStyle> computed;
    ASSERT_EQ(display->GetComputedStyle(PointerBy(doc, row.id, ELEM_ADJ_AfterBegin), &computed), S_OK);
    ASSERT_TRUE(computed);
    LONG twips = 0, weight = 0;
    DWORD color = 0;
    VARIANT_BOOL bold = VARIANT_FALSE;
    OLECHAR name[500] = {};
    computed->get_fontSize(&twips);
    computed->get_fontWeight(&weight);
    computed->get_bold(&bold);
    computed->get_fontName(name);
    computed->get_textColor(&color);
    EXPECT_EQ(twips, row.twips);
    EXPECT_EQ(std::lround(twips / 15.0), std::lround(drawn->font.sizePx));
    EXPECT_EQ(weight, drawn->font.weight);
    EXPECT_EQ(bold == VARIANT_TRUE, drawn->font.weight >= 600);
    EXPECT_EQ(Narrow(name), row.family);
    EXPECT_EQ(color, drawn->color);

    // The current style is the cascaded text (the FONT element's attributes among it);
    // read at the element it gives what is drawn. Relative sizes and weights are read
    // where they are set, against the parent's. Where a built-in value is in force it
    // is empty, never the parent's value.
    const BoxStyle* parent = doc->layout().styleOf(e->parentElement());
    ASSERT_TRUE(parent);
    ComputedStyleCurrent current = CurrentOf(e), parentCurrent = CurrentOf(e->parentElement());
    uint32_t parsed = 0;
    if (!current.color.empty()) {
      EXPECT_EQ(ParseCssColor(current.color, parsed) ? parsed : parent->color, drawn->color) << Narrow(current.color);
    }
    if (!current.fontFamily.empty()) {
      EXPECT_EQ(ParseCssFontFamily(current.fontFamily), drawn->font.family);
    }
    if (!current.fontWeight.empty() && current.fontWeight != parentCurrent.fontWeight) {
      int w = 0;
      EXPECT_TRUE(ParseCssFontWeight(current.fontWeight, parent->font.weight, w));
      EXPECT_EQ(w, drawn->font.weight);
    }
    if (!current.fontSize.empty() && current.fontSize != parentCurrent.fontSize) {
      double px = 0;
      EXPECT_TRUE(ParseCssFontSize(current.fontSize, parent->fontSizePx, drawn->zoom, px));
      EXPECT_DOUBLE_EQ(px, drawn->font.sizePx);
    }
  }
  EXPECT_EQ(Narrow(CurrentOf(doc->elementById(u"h1")).fontSize), "");
  EXPECT_EQ(Narrow(CurrentOf(doc->elementById(u"b")).fontWeight), "");
  EXPECT_EQ(Narrow(CurrentOf(doc->elementById(u"pre")).fontFamily), "");
  EXPECT_EQ(Narrow(CurrentOf(doc->elementById(u"font")).fontFamily), "Georgia");
}

TEST(ComputedStyle, ResolvesSizesWeightsFamiliesAndColours) {
  auto doc = Load(
      u"<head><style>body { font-size: 12pt } .big { font-size: 150% } .rel { font-size: 2em; font-weight: 300 }"
      u" .fam { font: italic 700 10px/1.2 \"MS Mincho\", serif; color: #102030; background: #ff0000 }"
      u" .kw { font-size: larger; font-weight: bolder }</style></head>"
      u"<body><p id=plain>x</p><h1 id=h>x</h1><div class=big><span id=big>x</span>"
      u"<span class=rel id=rel>y<b id=b>z</b><i class=kw id=kw>k</i></span></div><p class=fam id=fam><u id=u>u</u></p></body>");
  struct Case {
    const char16_t* id;
    int twips;
    int weight;
  };
  const Case cases[] = {{u"plain", 240, 400}, {u"h", 480, 700}, {u"big", 360, 400}, {u"rel", 720, 300},
                        {u"b", 720, 700},     {u"kw", 864, 400}, {u"fam", 150, 700}, {u"u", 150, 700}};
  for (const auto& c : cases) {
    auto style = ComputedStyle::ForElement(doc->elementById(c.id));
    ASSERT_TRUE(style);
    LONG twips = 0, weight = 0;
    style->get_fontSize(&twips);
    style->get_fontWeight(&weight);
    EXPECT_EQ(twips, c.twips) << Narrow(c.id);
    EXPECT_EQ(weight, c.weight) << Narrow(c.id);
  }
  auto fam = ComputedStyle::ForElement(doc->elementById(u"fam"));
  OLECHAR name[500] = {};
  fam->get_fontName(name);
  EXPECT_EQ(Narrow(name), "MS Mincho");
  VARIANT_BOOL italic = VARIANT_FALSE, bg = VARIANT_FALSE, bold = VARIANT_FALSE;
  fam->get_italic(&italic);
  fam->get_bold(&bold);
  fam->get_hasBgColor(&bg);
  EXPECT_EQ(italic, VARIANT_TRUE);
  EXPECT_EQ(bold, VARIANT_TRUE);
  EXPECT_EQ(bg, VARIANT_TRUE);
  DWORD color = 0, back = 0;
  fam->get_textColor(&color);
  fam->get_backgroundColor(&back);
  EXPECT_EQ(color, 0x302010u);
  EXPECT_EQ(back, 0x0000FFu);
  // Decorations pass down; backgrounds do not.
  auto u = ComputedStyle::ForElement(doc->elementById(u"u"));
  VARIANT_BOOL underline = VARIANT_FALSE;
  u->get_underline(&underline);
  u->get_hasBgColor(&bg);
  u->get_backgroundColor(&back);
  EXPECT_EQ(underline, VARIANT_TRUE);
  EXPECT_EQ(bg, VARIANT_FALSE);
  EXPECT_EQ(back, 0xFFFFFFu);
  // The built-in defaults make the font, never the current style.
  EXPECT_EQ(Narrow(doc->cascade().currentValue(doc->elementById(u"h"), u"font-weight")), "");
  auto plain = ComputedStyle::ForElement(doc->elementById(u"plain"));
  plain->get_fontName(name);
  EXPECT_EQ(Narrow(name), "sans-serif");
}

// An element outside the page has the style of its own declarations over the initial one.
TEST(ComputedStyle, OfAnElementOutsideThePage) {
  auto doc = Load(u"<head><style>p { color: red }</style></head><body></body>");
  CComPtr<Element> p = doc->createElement(u"p");
  CComPtr<Element> span = doc->createElement(u"span");
  p->setAttribute(u"style", u"font-size: 20px; color: blue; font-weight: bolder");
  Document::InsertNode(p, span, nullptr);
  auto style = ComputedStyle::ForElement(span);
  ASSERT_TRUE(style);
  LONG twips = 0, weight = 0;
  DWORD color = 0;
  style->get_fontSize(&twips);
  style->get_fontWeight(&weight);
  style->get_textColor(&color);
  EXPECT_EQ(twips, 300);
  EXPECT_EQ(weight, 700);
  EXPECT_EQ(color, 0xFF0000u);
}
