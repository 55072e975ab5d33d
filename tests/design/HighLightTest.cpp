// Highlight segments and the blinking caret on a real page: the segment's colours over the text it
// covers, one segment after repeated placing, the caret as the engine's bar and its blink on the
// application's timer table under a manual clock, and the variant helper.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/QuorvaneApp.h"
#include "design/CursorBlinker.h"
#include "design/DRange.h"
#include "design/HighlightCaret.h"
#include "document/MarkupPtr.h"
#include "platform/base/Time.h"
#include "platform/com/ComVariant.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "tests/element/ToolkitTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace toolkittest;

namespace {

constexpr uint32_t kHighLightGreen = 0x008000, kHighLightBlue = 0x0000FF;
constexpr int kWidth = 400, kHeight = 60;

CComPtr<engine::Document> HighLightLoadPage(const char* name) {
  std::ifstream in(std::string(QV_FIXTURES) + "/design/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return LoadHtml(engine::Document::DecodePage(bytes.str()));
}

class HighLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    s_now = 1000;
    app = std::make_unique<CQuorvaneApp>();
    // The application passes thread-timer ticks on only while it has a main window.
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}));
    app->m_pMainWnd = frame;
    page = HighLightLoadPage("highlight-page.html");
  }
  void TearDown() override {
    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    Pump();
    app.reset();
  }
  int Pump() {
    int count = 0;
    MSG msg{};
    while (count < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!app->PreTranslateMessage(&msg)) ::DispatchMessageW(&msg);
      ++count;
    }
    return count;
  }
  void Advance(DWORD ms) {
    for (DWORD done = 0; done < ms; done += 10) {
      s_now += 10;
      Pump();
    }
  }
  // A range over characters [from, to) of the first text of the element.
  DRange Chars(const char16_t* id, int from, int to) {
    CComQIPtr<IHTMLDOMNode> element(ById(page, id).m_element.p);
    CComPtr<IHTMLDOMNode> text;
    element->get_firstChild(&text);
    DRange range;
    range.CreateForNode(text);
    range.SetStart(DPoint(text, from));
    range.SetEnd(DPoint(text, to));
    return range;
  }
  // How many pixels of the first line (y 0..h) have the colour, and where the first and last are.
  int Count(uint32_t colour, int* left = nullptr, int* right = nullptr, int top = 0, int bottom = 18) {
    painttest::Picture pic(page, kWidth, kHeight);
    int n = 0, lo = kWidth, hi = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pic.at(x, y) == colour) ++n, lo = std::min(lo, x), hi = std::max(hi, x);
    if (left) *left = lo;
    if (right) *right = hi;
    return n;
  }

  // Whether the engine's caret, the design caret's bar, is shown; where it stands.
  bool BarShown(POINT* at = nullptr) {
    CComQIPtr<IDisplayServices> services(page.p);
    CComPtr<IHTMLCaret> bar;
    if (services) services->GetCaret(&bar);
    BOOL visible = FALSE;
    if (bar) bar->IsVisible(&visible);
    if (bar && at) bar->GetLocation(at, FALSE);
    return visible != FALSE;
  }
  // The pixel position of the boundary before character `offset` of the element's first text.
  POINT BoundaryAt(const char16_t* id, int offset) {
    CComPtr<IHTMLDOMNode> text;
    Chars(id, 0, 0)->get_startContainer(&text);
    CMarkupPtr at;
    at.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    at.GetPixelPos(x, y, nullptr);
    return POINT{x, y};
  }

  static inline DWORD s_now = 0;  // the manual clock; the test thread only
  ScopedServiceOverride<TimeSource> clock{g_timeSource, [] { return s_now; }};
  std::unique_ptr<CQuorvaneApp> app;
  CFrameWnd* frame = nullptr;  // deletes itself with its window
  CComPtr<engine::Document> page;
};

TEST_F(HighLightTest, TheSegmentShowsWhiteOnGreenOverItsSpanAndIsReplacedNotAdded) {
  CHighLight highlight;
  EXPECT_EQ(0, Count(kHighLightGreen));
  highlight.SetRange(Chars(u"p1", 6, 10));  // "bold"
  ASSERT_TRUE(highlight.HasSegment());
  int left = 0, right = 0;
  const int bold = Count(kHighLightGreen, &left, &right);
  EXPECT_GT(bold, 0);
  // "Hello " lies before the segment and the line's rest after it.
  EXPECT_GT(left, 10);
  EXPECT_LT(right, 200);
  {
    painttest::Picture pic(page, kWidth, kHeight);
    cairo_surface_write_to_png(pic.surface, "highlight-segment.png");
    int white = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = left; x <= right; ++x) white += pic.at(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 5) << "the covered letters are white";
  }

  // Placed again and again: one segment, so removing it leaves no green at all.
  highlight.SetRange(Chars(u"p1", 0, 5));
  highlight.SetRange(Chars(u"p1", 0, 5));
  int left2 = 0;
  EXPECT_GT(Count(kHighLightGreen, &left2), 0);
  EXPECT_LT(left2, 4);
  highlight.RemoveSegment();
  EXPECT_FALSE(highlight.HasSegment());
  EXPECT_EQ(0, Count(kHighLightGreen));
  EXPECT_EQ(0, Count(kHighLightGreen, nullptr, nullptr, 18, kHeight));
}

TEST_F(HighLightTest, ANullPointerLeavesTheSegmentAsItWas) {
  CHighLight highlight;
  highlight.SetRange(Chars(u"p1", 6, 10));
  const int before = Count(kHighLightGreen);
  DRange other = Chars(u"p1", 0, 5);
  CMarkupPtr start;
  start.CreateForRangeStart(other);
  highlight.SetPointers(start, nullptr);
  highlight.SetPointers(nullptr, start);
  highlight.SetRange(nullptr);
  EXPECT_EQ(before, Count(kHighLightGreen));
  highlight.RemoveSegment();
}

TEST_F(HighLightTest, InsideATextTheCaretIsTheEnginesBarAndBlinksEveryHalfSecond) {
  CHighlightCaret caret;
  // A caret that never blinked stops without removing anything.
  caret.Stop();
  EXPECT_EQ(0, caret.IsBlinking());
  EXPECT_EQ(0, app->GetAppTimerCount());

  caret.SetRange(Chars(u"p1", 6, 6));  // before "bold"
  EXPECT_EQ(1, caret.IsBlinking());
  EXPECT_EQ(1, app->GetAppTimerCount());
  EXPECT_EQ(0, Count(kHighLightBlue)) << "no character is highlighted as if selected";
  POINT at{};
  ASSERT_TRUE(BarShown(&at)) << "visible at once";
  EXPECT_EQ(at.x, BoundaryAt(u"p1", 6).x) << "between the two characters";
  {
    painttest::Picture pic(page, kWidth, kHeight);
    cairo_surface_write_to_png(pic.surface, "highlight-caret.png");
  }
  // On the clock: the first tick shows it again, the second hides it, then it alternates.
  const char* expected[] = {"shown", "hidden", "shown", "hidden", "shown"};
  for (const char* phase : expected) {
    Advance(500);
    EXPECT_EQ(std::string(phase), BarShown() ? "shown" : "hidden") << "at " << s_now;
  }
  // Between ticks nothing changes.
  Advance(200);
  EXPECT_TRUE(BarShown());

  caret.Stop();
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(0, app->GetAppTimerCount());
  Advance(1500);
  EXPECT_FALSE(BarShown()) << "no tick shows a stopped caret";

  // Placed again it blinks again, at its new place.
  caret.SetRange(Chars(u"p2", 0, 0));
  EXPECT_EQ(1, app->GetAppTimerCount());
  ASSERT_TRUE(BarShown(&at));
  EXPECT_EQ(at.x, BoundaryAt(u"p2", 0).x);
  EXPECT_GE(at.y, 18) << "on the second paragraph's line";
  EXPECT_EQ(0, Count(kHighLightBlue, nullptr, nullptr, 18, kHeight));
  caret.Stop();
}

// Where no character follows on the caret's line, the bar stands at the end of the text, not
// over the next paragraph's first character; it blinks with the same blinker, follows the caret
// and goes out when the caret stops.
TEST_F(HighLightTest, AtTheEndOfATextTheCaretIsTheEnginesBarThere) {
  CComQIPtr<IDisplayServices> services(page.p);
  ASSERT_TRUE(services);
  CComPtr<IHTMLCaret> engineCaret;
  services->GetCaret(&engineCaret);
  ASSERT_TRUE(engineCaret);
  auto barShown = [&] {
    BOOL visible = FALSE;
    engineCaret->IsVisible(&visible);
    return visible != FALSE;
  };
  CHighlightCaret caret;
  caret.SetRange(Chars(u"p1", 16, 16));  // behind "world", the paragraph's end
  EXPECT_EQ(0, Count(kHighLightBlue)) << "the next paragraph's first character is not highlighted";
  EXPECT_TRUE(barShown());
  // The bar stands behind the last letter, on its line.
  POINT at{};
  ASSERT_EQ(S_OK, engineCaret->GetLocation(&at, FALSE));
  DRange word = Chars(u"p1", 11, 16);
  CComPtr<IHTMLDOMNode> text;
  word->get_startContainer(&text);
  CMarkupPtr before, after;
  before.MoveToDomBoundary(text, 15);
  after.MoveToDomBoundary(text, 16);
  LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  before.GetPixelPos(x0, y0, nullptr);
  after.GetPixelPos(x1, y1, nullptr);
  EXPECT_EQ(at.x, x1);
  EXPECT_GT(at.x, x0);
  EXPECT_LT(at.y, 18) << "on the first line";
  // It blinks on the caret's clock.
  Advance(500);
  EXPECT_TRUE(barShown());
  Advance(500);
  EXPECT_FALSE(barShown());
  Advance(500);
  EXPECT_TRUE(barShown());
  // Moved before a character, the bar moves with it and still nothing is highlighted.
  caret.SetRange(Chars(u"p1", 0, 0));
  EXPECT_EQ(0, Count(kHighLightBlue));
  EXPECT_TRUE(barShown());
  ASSERT_EQ(S_OK, engineCaret->GetLocation(&at, FALSE));
  EXPECT_LT(at.x, x0);
  caret.SetRange(Chars(u"p2", 19, 19));
  EXPECT_TRUE(barShown());
  caret.Stop();
  EXPECT_FALSE(barShown());
  EXPECT_EQ(0, Count(kHighLightBlue));
}

// At the end of a table cell's text the next character stands in the next cell, on the same
// height: highlighting it would show the caret in a cell where nothing typed would go.
TEST_F(HighLightTest, AtTheEndOfACellTheCaretIsTheBarNotTheNextCellsCharacter) {
  page = LoadHtml(u"<body style='margin:0;font:16px monospace'><table cellspacing=0><tr>"
                  u"<td id=c1>abc</td><td id=c2>def</td></tr></table></body>");
  CComQIPtr<IDisplayServices> services(page.p);
  ASSERT_TRUE(services);
  CComPtr<IHTMLCaret> engineCaret;
  services->GetCaret(&engineCaret);
  ASSERT_TRUE(engineCaret);
  CHighlightCaret caret;
  caret.SetRange(Chars(u"c1", 3, 3));
  EXPECT_EQ(0, Count(kHighLightBlue, nullptr, nullptr, 0, 30)) << "nothing of the second cell is highlighted";
  BOOL visible = FALSE;
  engineCaret->IsVisible(&visible);
  EXPECT_TRUE(visible) << "the bar behind the first cell's text";
  // Between the cell's children: behind the text typed after a line break the caret is the bar
  // at that text's end; behind a line break that ends the cell it shows nothing at all.
  CComQIPtr<IHTMLDOMNode> first(ById(page, u"c1").m_element.p);
  CComPtr<IHTMLDOMNode> text;
  first->get_firstChild(&text);
  CComPtr<IHTMLElement> br;
  static_cast<IHTMLDocument2*>(page.p)->createElement(CComBSTR(u"br"), &br);
  CComQIPtr<IHTMLDOMNode> brNode(br.p);
  CComPtr<IHTMLDOMNode> added;
  first->appendChild(brNode, &added);
  DRange afterBreak;
  afterBreak.CreateForNode(text);
  afterBreak.SetStart(DPoint(first, 2));
  afterBreak.SetEnd(DPoint(first, 2));
  caret.SetRange(afterBreak);
  EXPECT_EQ(0, Count(kHighLightBlue, nullptr, nullptr, 0, 60)) << "nothing of the second cell is highlighted";
  engineCaret->IsVisible(&visible);
  EXPECT_FALSE(visible);
  CComPtr<IHTMLDOMNode> typed;
  static_cast<IHTMLDocument2*>(page.p)->createTextNode(CComBSTR(u"gh"), &typed);
  added.Release();
  first->appendChild(typed, &added);
  DRange afterTyped;
  afterTyped.CreateForNode(text);
  afterTyped.SetStart(DPoint(first, 3));
  afterTyped.SetEnd(DPoint(first, 3));
  caret.SetRange(afterTyped);
  EXPECT_EQ(0, Count(kHighLightBlue, nullptr, nullptr, 0, 60)) << "nothing of the second cell is highlighted";
  engineCaret->IsVisible(&visible);
  EXPECT_TRUE(visible) << "the bar behind the typed text";
  // Inside the cell's text the caret is the bar there, in the first cell.
  caret.SetRange(Chars(u"c1", 1, 1));
  EXPECT_EQ(0, Count(kHighLightBlue, nullptr, nullptr, 0, 30));
  POINT at{};
  ASSERT_TRUE(BarShown(&at));
  RECT second{};
  ById(page, u"c2").GetBoundingClientRect(second);
  EXPECT_LT(at.x, second.left);
  caret.Stop();
}

// Placed and left alone, the caret (the engine's bar, inside a text or at its end) blinks
// for the desktop's time-out, then rests shown with its timer stopped: an idle editor repaints
// nothing. The next placing blinks it again.
TEST_F(HighLightTest, ACaretLeftAloneRestsShownAndBlinksAgainWhenPlaced) {
  CComQIPtr<IDisplayServices> services(page.p);
  ASSERT_TRUE(services);
  CComPtr<IHTMLCaret> engineCaret;
  services->GetCaret(&engineCaret);
  const struct {
    const char* where;
    int offset;
  } places[] = {{"before a character", 6}, {"at the paragraph's end", 16}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    auto shown = [&] {
      BOOL visible = FALSE;
      engineCaret->IsVisible(&visible);
      return visible != FALSE;
    };
    CHighlightCaret caret;
    caret.SetRange(Chars(u"p1", place.offset, place.offset));
    Advance(kCaretBlinkTimeout + 1000);
    EXPECT_EQ(0, app->GetAppTimerCount()) << "the blinker stopped";
    EXPECT_EQ(1, caret.IsBlinking());
    EXPECT_TRUE(shown());
    Advance(2000);
    EXPECT_TRUE(shown()) << "it stays shown";
    caret.SetRange(Chars(u"p1", place.offset - 1, place.offset - 1));
    EXPECT_EQ(1, app->GetAppTimerCount()) << "placed again, it blinks again";
    bool hid = false;
    for (int tick = 0; tick < 4; ++tick) {
      Advance(500);
      hid = hid || !shown();
    }
    EXPECT_TRUE(hid);
    caret.Stop();
  }
}

TEST_F(HighLightTest, ATickFindingTheCaretNotBlinkingHidesItAndStopsTheTimer) {
  CHighlightCaret caret;
  caret.SetRange(Chars(u"p1", 0, 0));
  ASSERT_TRUE(BarShown());
  caret.blinking = 0;  // as if stopped between two ticks without stopping the timer
  Advance(500);
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(0, app->GetAppTimerCount());
  EXPECT_EQ(0, caret.timerRunning);
  // The blink starts again on the next placing.
  caret.SetRange(Chars(u"p1", 2, 2));
  EXPECT_EQ(1, app->GetAppTimerCount());
  caret.Stop();
}

TEST_F(HighLightTest, ADestroyedCaretGetsNoTicks) {
  CComPtr<CCursorBlinker> blinker;
  {
    CHighlightCaret caret;
    caret.SetRange(Chars(u"p1", 0, 0));
    blinker = caret.blinker;
    caret.RemoveSegment();
  }
  EXPECT_EQ(nullptr, blinker->Target());
  EXPECT_EQ(0, app->GetAppTimerCount());
  Advance(1000);  // would reach a destroyed caret if the timer were left
  EXPECT_EQ(0, Count(kHighLightBlue));
}

TEST(SetVariantBstr, ReplacesWhatTheVariantHeld) {
  CComVariant variant(u"old");
  SetVariantBstr(variant, u"green");
  ASSERT_EQ(VT_BSTR, variant.vt);
  EXPECT_EQ(std::u16string(u"green"), std::u16string(variant.bstrVal));
  CComVariant number;
  number.vt = VT_I4;
  number.lVal = 7;
  SetVariantBstr(number, u"");
  ASSERT_EQ(VT_BSTR, number.vt);
  EXPECT_EQ(0u, SysStringLen(number.bstrVal));
}

}  // namespace
