// Highlight segments drawn over the text they cover in their render style's
// colours, and the engine caret blinking on the clock at a display pointer's place.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/HighlightInterfaces.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/win/Input.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Picture;

namespace {

constexpr uint32_t kGreen = 0x008000, kBlue = 0x0000FF, kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

// A line of ten letters without descenders: with the fixed metric each is 8 px
// wide and the line 16 px high, so y 15 shows only what lies behind the text.
CComPtr<Document> Line() {
  return enginetest::LoadFixedMetric(u"<body style='margin:0'><p id=p style='margin:0'>aaaaaaaaaa</p></body>", 200, 40);
}

CComPtr<IDisplayPointer> DisplayAt(Document* doc, size_t offset) {
  CComPtr<IDisplayServices> services;
  doc->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&services));
  CComPtr<IDisplayPointer> dp;
  services->CreateDisplayPointer(&dp);
  CComPtr<IMarkupPointer> mp = enginetest::PointerAt(doc, u"aaaaaaaaaa", offset);
  EXPECT_EQ(dp->MoveToMarkupPointer(mp, nullptr), S_OK);
  return dp;
}

// A render style made and coloured as the program does it.
CComPtr<IHTMLRenderStyle> Style(Document* doc, const char16_t* text, const char16_t* background, LONG priority = 0) {
  CComPtr<IHTMLDocument4> doc4;
  doc->QueryInterface(IID_IHTMLDocument4, reinterpret_cast<void**>(&doc4));
  CComPtr<IHTMLRenderStyle> style;
  EXPECT_EQ(doc4->createRenderStyle(nullptr, &style), S_OK);
  EXPECT_EQ(style->put_defaultTextSelection(CComBSTR(u"false")), S_OK);
  EXPECT_EQ(style->put_textColor(CComVariant(text)), S_OK);
  EXPECT_EQ(style->put_textBackgroundColor(CComVariant(background)), S_OK);
  style->put_renderingPriority(priority);
  return style;
}

CComPtr<IHighlightRenderingServices> Highlights(Document* doc) {
  CComPtr<IHighlightRenderingServices> services;
  EXPECT_EQ(doc->QueryInterface(IID_IHighlightRenderingServices, reinterpret_cast<void**>(&services)), S_OK);
  return services;
}

CComPtr<IHighlightSegment> Add(Document* doc, size_t from, size_t to, IHTMLRenderStyle* style) {
  CComPtr<IHighlightSegment> segment;
  EXPECT_EQ(Highlights(doc)->AddSegment(DisplayAt(doc, from), DisplayAt(doc, to), style, &segment), S_OK);
  return segment;
}

// Which of the ten letter cells show a colour behind the text.
std::string Cells(Document* doc, uint32_t color) {
  Picture pic(doc, 200, 40);
  std::string out;
  for (int i = 0; i < 10; ++i) out += pic.at(i * 8 + 4, 15) == color ? '#' : '.';
  return out;
}

bool Light(uint32_t c) { return (c >> 16) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) > 0xC0; }
bool Dark(uint32_t c) { return (c >> 16) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }

}  // namespace

TEST(HighlightSegment, ShowsItsColoursOverTheTextItCovers) {
  CComPtr<Document> doc = Line();
  CComPtr<IHighlightSegment> segment = Add(doc, 2, 5, Style(doc, u"white", u"green"));
  EXPECT_EQ(Cells(doc, kGreen), "..###.....");
  {
    Picture pic(doc, 200, 40);
    int lightInside = 0, darkInside = 0, darkBefore = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 16; x < 40; ++x) {
        lightInside += Light(pic.at(x, y)) && pic.at(x, y) != kGreen;
        darkInside += Dark(pic.at(x, y));
      }
      for (int x = 0; x < 16; ++x) darkBefore += Dark(pic.at(x, y));
    }
    EXPECT_GT(lightInside, 5);  // the covered letters turn white
    EXPECT_EQ(darkInside, 0);
    EXPECT_GT(darkBefore, 5);   // the others stay black
  }
  // The segment's ends live with the page: text put before it moves it along.
  CComPtr<IHTMLDOMTextNode> text;
  enginetest::FindText(doc, u"aaaaaaaaaa")->QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&text));
  ASSERT_EQ(text->insertData(0, CComBSTR(u"aa")), S_OK);
  EXPECT_EQ(Cells(doc, kGreen), "....###...");
  // Moved to other pointers, then removed.
  ASSERT_EQ(Highlights(doc)->MoveSegmentToPointers(segment, DisplayAt(doc, 7), DisplayAt(doc, 9)), S_OK);
  EXPECT_EQ(Cells(doc, kGreen), ".......##.");
  ASSERT_EQ(Highlights(doc)->RemoveSegment(segment), S_OK);
  EXPECT_EQ(Cells(doc, kGreen), "..........");
  EXPECT_EQ(Highlights(doc)->RemoveSegment(segment), E_INVALIDARG);
  EXPECT_EQ(Highlights(doc)->MoveSegmentToPointers(segment, DisplayAt(doc, 1), DisplayAt(doc, 2)), E_INVALIDARG);
}

TEST(HighlightSegment, OverlapsPaintByPriorityThenOrderAdded) {
  struct Case {
    const char* name;
    LONG firstPriority, secondPriority;
    const char* blue;
    const char* yellow;
  };
  const Case cases[] = {
      {"equal: the later on top", 0, 0, "..##......", "....####.."},
      {"the higher on top though added first", 1, 0, "..####....", "......##.."},
  };
  for (const Case& c : cases) {
    CComPtr<Document> doc = Line();
    CComPtr<IHighlightSegment> first = Add(doc, 2, 6, Style(doc, u"transparent", u"#0000ff", c.firstPriority));
    CComPtr<IHighlightSegment> second = Add(doc, 8, 4, Style(doc, u"transparent", u"yellow", c.secondPriority));  // given backwards
    EXPECT_EQ(Cells(doc, kBlue), c.blue) << c.name;
    EXPECT_EQ(Cells(doc, kYellow), c.yellow) << c.name;
  }
}

TEST(HighlightSegment, RenderStyleKeepsWhatItCanShowAndRefusesTheRest) {
  CComPtr<Document> doc = Line();
  CComPtr<IHTMLRenderStyle> style = Style(doc, u"white", u"green");
  EXPECT_EQ(style->put_textBackgroundColor(CComVariant(u"no colour")), E_INVALIDARG);
  EXPECT_EQ(style->put_textBackgroundColor(CComVariant(0x00FF00)), E_INVALIDARG);
  EXPECT_EQ(style->put_defaultTextSelection(CComBSTR(u"maybe")), E_INVALIDARG);
  CComVariant kept;
  style->get_textBackgroundColor(&kept);
  EXPECT_EQ(kept.vt, VT_BSTR);
  EXPECT_EQ(CString(kept.bstrVal).str(), u"green");
  CComPtr<IHighlightSegment> segment = Add(doc, 0, 2, style);
  EXPECT_EQ(Cells(doc, kGreen), "##........");
  // a change of the style shows at the next painting; the default selection takes the system's colours
  ASSERT_EQ(style->put_defaultTextSelection(CComBSTR(u"TRUE")), S_OK);
  COLORREF system = GetSysColor(COLOR_HIGHLIGHT);
  uint32_t rgb = (GetRValue(system) << 16) | (GetGValue(system) << 8) | GetBValue(system);
  EXPECT_EQ(Cells(doc, rgb), "##........");

  // what cannot make a segment
  CComPtr<IHighlightSegment> none;
  CComPtr<IDisplayServices> services;
  doc->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&services));
  CComPtr<IDisplayPointer> nowhere;
  services->CreateDisplayPointer(&nowhere);
  EXPECT_EQ(Highlights(doc)->AddSegment(DisplayAt(doc, 0), DisplayAt(doc, 1), nullptr, &none), E_INVALIDARG);
  EXPECT_EQ(Highlights(doc)->AddSegment(DisplayAt(doc, 0), nowhere, style, &none), E_INVALIDARG);
  CComPtr<Document> other = Line();
  EXPECT_EQ(Highlights(doc)->AddSegment(DisplayAt(other, 0), DisplayAt(other, 1), style, &none), E_INVALIDARG);
  EXPECT_FALSE(none);
}

namespace {

CComPtr<IHTMLCaret> CaretOf(Document* doc) {
  CComPtr<IDisplayServices> services;
  doc->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&services));
  CComPtr<IHTMLCaret> caret;
  EXPECT_EQ(services->GetCaret(&caret), S_OK);
  return caret;
}

// Whether the caret's column at x is drawn in red over the whole line.
bool CaretAt(Document* doc, int x) {
  Picture pic(doc, 200, 40);
  for (int y = 0; y < 16; ++y)
    if (pic.at(x, y) != 0xFF0000) return false;
  return true;
}

CComPtr<Document> RedLine() {
  return enginetest::LoadFixedMetric(u"<body style='margin:0'><p style='margin:0;color:#ff0000'>aaaaaaaaaa</p></body>", 200, 40);
}

}  // namespace

TEST(EngineCaret, BlinksOnTheClockAtTheDisplayPointersPlace) {
  painttest::ManualClock clock;
  const DWORD blink = GetCaretBlinkTime();
  ASSERT_GT(blink, 0u);
  CComPtr<Document> doc = RedLine();
  CComPtr<IHTMLCaret> caret = CaretOf(doc);
  ASSERT_EQ(caret->MoveCaretToPointerEx(DisplayAt(doc, 3), TRUE, FALSE, CARET_DIRECTION_SAME), S_OK);
  ASSERT_EQ(caret->Show(FALSE), S_OK);
  POINT at{};
  ASSERT_EQ(caret->GetLocation(&at, FALSE), S_OK);
  EXPECT_EQ(at.x, 24);
  EXPECT_EQ(at.y, 0);
  LONG height = 0;
  caret->GetHeight(&height);
  EXPECT_EQ(height, 16);

  EXPECT_TRUE(CaretAt(doc, 24));
  clock.advance(blink - 1);
  EXPECT_TRUE(CaretAt(doc, 24));
  clock.advance(1);
  EXPECT_FALSE(CaretAt(doc, 24));
  clock.advance(blink);
  EXPECT_TRUE(CaretAt(doc, 24));

  // moved while dark, it shows at once at its new place
  clock.advance(blink);
  ASSERT_EQ(caret->MoveCaretToPointer(DisplayAt(doc, 5), FALSE, CARET_DIRECTION_SAME), S_OK);
  EXPECT_TRUE(CaretAt(doc, 40));
  EXPECT_FALSE(CaretAt(doc, 24));

  // hidden, it stays away whatever the clock says; another caret object drives the same caret
  ASSERT_EQ(CaretOf(doc)->Hide(), S_OK);
  BOOL visible = TRUE;
  caret->IsVisible(&visible);
  EXPECT_FALSE(visible);
  for (int i = 0; i < 3; ++i, clock.advance(blink)) EXPECT_FALSE(CaretAt(doc, 40)) << i;
  // a caret cannot stand on another page
  CComPtr<Document> other = RedLine();
  EXPECT_EQ(caret->MoveCaretToPointerEx(DisplayAt(other, 1), TRUE, FALSE, CARET_DIRECTION_SAME), E_INVALIDARG);
}

TEST(EngineCaret, BlinkTimerRepaintsItInTheWindowUntilHidden) {
  painttest::ManualClock clock;
  const DWORD blink = GetCaretBlinkTime();
  CComPtr<Document> doc = RedLine();
  painttest::PlainWindow window(200, 40);
  SetPaintWindow(doc, window.hwnd);
  window.pump();
  window.validate();
  CComPtr<IHTMLCaret> caret = CaretOf(doc);
  ASSERT_EQ(caret->MoveCaretToPointerEx(DisplayAt(doc, 2), TRUE, FALSE, CARET_DIRECTION_SAME), S_OK);
  EXPECT_EQ(enginetest::RectText(window.pending()), "16,0,17,16");
  window.validate();
  for (int tick = 0; tick < 3; ++tick) {
    clock.advance(blink);
    window.pump();
    EXPECT_EQ(enginetest::RectText(window.pending()), "16,0,17,16") << tick;
    window.validate();
  }
  ASSERT_EQ(caret->Hide(), S_OK);
  EXPECT_EQ(enginetest::RectText(window.pending()), "16,0,17,16");  // erased
  window.validate();
  clock.advance(blink * 2);
  window.pump();
  EXPECT_EQ(enginetest::RectText(window.pending()), "0,0,0,0");
  SetPaintWindow(doc, nullptr);
}

// Left alone, the caret blinks for the desktop's time-out and then rests lit: its timer stops
// and the window gets no more repaints; moving it blinks it again.
TEST(EngineCaret, RestsLitAfterTheTimeOutAndBlinksAgainWhenMoved) {
  painttest::ManualClock clock;
  const DWORD blink = GetCaretBlinkTime();
  CComPtr<Document> doc = RedLine();
  painttest::PlainWindow window(200, 40);
  SetPaintWindow(doc, window.hwnd);
  window.pump();
  CComPtr<IHTMLCaret> caret = CaretOf(doc);
  ASSERT_EQ(caret->MoveCaretToPointerEx(DisplayAt(doc, 2), TRUE, FALSE, CARET_DIRECTION_SAME), S_OK);
  window.validate();
  int repaints = 0;
  for (DWORD passed = 0; passed < kCaretBlinkTimeout + 4 * blink; passed += blink) {
    clock.advance(blink);
    window.pump();
    if (enginetest::RectText(window.pending()) != "0,0,0,0") ++repaints;
    window.validate();
  }
  EXPECT_EQ(static_cast<DWORD>(repaints), (kCaretBlinkTimeout + blink - 1) / blink) << "one repaint per blink, none after";
  for (int i = 0; i < 4; ++i, clock.advance(blink)) EXPECT_TRUE(CaretAt(doc, 16)) << "resting lit " << i;
  ASSERT_EQ(caret->MoveCaretToPointer(DisplayAt(doc, 5), FALSE, CARET_DIRECTION_SAME), S_OK);
  window.validate();
  clock.advance(blink);
  window.pump();
  EXPECT_EQ(enginetest::RectText(window.pending()), "40,0,41,16") << "moved, it blinks again";
  EXPECT_FALSE(CaretAt(doc, 40));
  SetPaintWindow(doc, nullptr);
}
