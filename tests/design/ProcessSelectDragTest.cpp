// The selection controller's mouse on a page shown in a design view: presses, moves and
// releases injected as the display delivers them, through the view's pre-translation.
#include "design/EditBehave.h"
#include "design/ProcessSelectDrag.h"
#include <cairo.h>

#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementViewServices.h"
#include "platform/display/WindowCapture.h"
#include "platform/win/Input.h"
#include "tests/design/DesignInputFixture.h"
#include "tests/design/DropCaretTarget.h"

using namespace designtest;

namespace {

constexpr const char* kTwoParagraphs =
    "<p id=a style='margin:0 20px;font:16px monospace'>abcdefgh</p>"
    "<p id=b style='margin:10px 20px;font:16px monospace'>ijklmnop</p>";

class ProcessSelectDragTest : public DesignViewPage {
 protected:
  CProcessSelectDrag& Controller() const { return *view->GetSelectDrag(); }

  // A point a little right of a text boundary (so that the boundary is the nearest one),
  // halfway up its line, in screen coordinates.
  POINT At(IHTMLDOMNode* text, LONG offset, int right = 2) const {
    CMarkupPtr pointer;
    pointer.Create(static_cast<IHTMLDocument2*>(Page()));
    pointer.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    pointer.GetPixelPos(x, y, nullptr);
    return Screen(POINT{x + right, y - 5});
  }
  POINT Screen(POINT client) const {
    ::ClientToScreen(PageWindow(), &client);
    return client;
  }
  // An element's box in the page window's client coordinates.
  RECT Box(const char16_t* id) const {
    RECT box{};
    CElementPtr(El(id)).GetBoundingClientRect(box);
    return box;
  }

  void Press(POINT at) {
    // Far enough from the last press that no double click is made of the two.
    s_now += 1000;
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    PumpPending();
  }
  void MoveTo(POINT at) {
    InjectMouseMove(at);
    PumpPending();
  }
  void Release(POINT at) {
    InjectMouseButton(MouseButton::Left, false, at);
    PumpPending();
  }
  void Click(POINT at) {
    Press(at);
    Release(at);
  }
  void ShiftClick(POINT at) {
    InjectKey(VK_SHIFT, true);
    Click(at);
    InjectKey(VK_SHIFT, false);
    PumpPending();
  }

  // The own selection's two ends as (node id of the parent, offset) pairs.
  std::pair<DPoint, DPoint> Ends() const {
    DPoint start, end;
    Controller().sel.range.GetStart(start);
    Controller().sel.range.GetEnd(end);
    return {start, end};
  }
  bool IsAt(const DPoint& point, const char16_t* id, LONG offset) const {
    return DPoint(TextOf(id), offset).Equals(point);
  }
  void Select(const char16_t* id, LONG from, LONG to, int startActive) {
    SelectSpan(TextOf(id), from, TextOf(id), to);
    Controller().sel.SetStartActive(startActive);
  }
  int SelectedIs(const char16_t* id) {
    CComPtr<IHTMLElement> selected;
    if (!view->GetSelectedElement(&selected)) return 0;
    return CElementPtr(selected.p).IsSameObject(El(id));
  }
  int ScrollTop() const {
    CDocHelper helper;
    helper.m_document = static_cast<IHTMLDocument2*>(Page());
    int left = 0, top = 0;
    helper.GetScrollPos(left, top);
    return top;
  }
  void ScrollToTop() const {
    CDocHelper helper;
    helper.m_document = static_cast<IHTMLDocument2*>(Page());
    helper.SetScrollPos(0, 0);
  }
  std::string TallPage() const {
    std::string html = "<div style='font:16px monospace'>";
    for (int i = 0; i < 120; ++i) html += "<p id=p" + std::to_string(i) + " style='margin:0 20px'>line " + std::to_string(i) + "</p>";
    return html + "</div>";
  }
};

TEST_F(ProcessSelectDragTest, DraggingSelectsTextAcrossElementsAndFollowsTheMouseBothWays) {
  Show(kTwoParagraphs);
  Press(At(TextOf(u"a"), 2));
  EXPECT_EQ(Controller().selecting, 1);
  EXPECT_EQ(::GetCapture(), view->GetSafeHwnd()) << "the view keeps the mouse while selecting";
  MoveTo(At(TextOf(u"b"), 3));
  auto [start, end] = Ends();
  EXPECT_TRUE(IsAt(start, u"a", 2));
  EXPECT_TRUE(IsAt(end, u"b", 3));
  EXPECT_EQ(Controller().sel.IsStartActive(), 0) << "the end follows the mouse";
  CString text;
  Controller().sel.range.ToString(text);
  EXPECT_NE(text.Find(u"cdefgh"), -1);
  EXPECT_NE(text.Find(u"ijk"), -1);

  // Back past the anchor: the anchor stays, the other end is now the start.
  MoveTo(At(TextOf(u"a"), 1));
  std::tie(start, end) = Ends();
  EXPECT_TRUE(IsAt(start, u"a", 1));
  EXPECT_TRUE(IsAt(end, u"a", 2));
  EXPECT_EQ(Controller().sel.IsStartActive(), 1);

  Release(At(TextOf(u"a"), 1));
  EXPECT_EQ(Controller().selecting, 0);
  EXPECT_NE(::GetCapture(), view->GetSafeHwnd());
  std::tie(start, end) = Ends();
  EXPECT_TRUE(IsAt(start, u"a", 1)) << "the release keeps what was selected";
  EXPECT_TRUE(IsAt(end, u"a", 2));
}

TEST_F(ProcessSelectDragTest, ShiftClickMovesTheActiveEndAndKeepsTheAnchor) {
  struct Case {
    const char* what;
    int startActive;
    LONG clicked;
    LONG start, end;
    int startActiveAfter;
  } const cases[] = {
      {"beyond the end, start active: from the old end to the point", 1, 6, 4, 6, 0},
      {"inside, start active: the start moves", 1, 3, 3, 4, 1},
      {"before the start, end active: from the point to the old start", 0, 1, 1, 2, 1},
      {"inside, end active: the end moves", 0, 3, 2, 3, 0},
      {"at the anchor, start active: a caret there", 1, 4, 4, 4, 0},
      {"at the anchor, end active: a caret there", 0, 2, 2, 2, 0},
  };
  Show(kTwoParagraphs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(u"a", 2, 4, c.startActive);
    ShiftClick(At(TextOf(u"a"), c.clicked));
    const auto [start, end] = Ends();
    EXPECT_TRUE(IsAt(start, u"a", c.start)) << start.offset;
    EXPECT_TRUE(IsAt(end, u"a", c.end)) << end.offset;
    EXPECT_EQ(Controller().sel.IsStartActive(), c.startActiveAfter);
  }
}

TEST_F(ProcessSelectDragTest, APressOnTheSelectionDragsItOnlyOnceTheMouseLeavesThePressBox) {
  struct Case {
    int dx, dy;
    bool drags;
  } const cases[] = {{2, 0, true}, {0, 2, true}, {-2, 0, false}, {0, -2, false}, {1, 0, false}, {1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    Show(kTwoParagraphs);
    CComPtr<DropCaretTarget> target(new DropCaretTarget(view, PageWindow()));
    ASSERT_EQ(::RegisterDragDrop(PageWindow(), target), S_OK);
    Select(u"a", 2, 6, 1);
    const POINT press = At(TextOf(u"a"), 4);
    Press(press);
    EXPECT_EQ(Controller().dragPending, 1) << "armed, not selecting";
    EXPECT_EQ(Controller().selecting, 0);
    const POINT to{press.x + c.dx, press.y + c.dy};
    // The release is queued with the move: a drag that starts finds the button up at once.
    InjectMouseMove(to);
    InjectMouseButton(MouseButton::Left, false, to);
    PumpPending();
    EXPECT_EQ(Controller().dragPending, 0);
    EXPECT_EQ(target->enters > 0, c.drags);
    EXPECT_EQ(InnerUtf8(u"a"), "abcdefgh") << "a drop onto the selection itself changes nothing";
    const auto [start, end] = Ends();
    if (c.drags) {
      CString text;
      Controller().sel.range.ToString(text);
      EXPECT_EQ(text, CString(u"cdef")) << "a refused drag leaves the selection";
    } else {
      // Released without leaving the box: a caret where the button came up.
      EXPECT_TRUE(start.Equals(end));
      EXPECT_TRUE(IsAt(start, u"a", 4));
    }
    ::RevokeDragDrop(PageWindow());
  }
}

TEST_F(ProcessSelectDragTest, ASelectionDraggedElsewhereMovesThereWithTheDropCaret) {
  Show(kTwoParagraphs);
  CComPtr<DropCaretTarget> target(new DropCaretTarget(view, PageWindow()));
  ASSERT_EQ(::RegisterDragDrop(PageWindow(), target), S_OK);
  Select(u"a", 2, 4, 1);  // "cd"
  const POINT press = At(TextOf(u"a"), 3);
  Press(press);
  InjectMouseMove(POINT{press.x + 4, press.y});
  const POINT to = At(TextOf(u"b"), 4);
  InjectMouseMove(to);
  InjectMouseButton(MouseButton::Left, false, to);
  PumpPending();
  ::RevokeDragDrop(PageWindow());
  EXPECT_EQ(target->drops, 1);
  ASSERT_FALSE(target->caretOffsets.empty());
  EXPECT_EQ(target->caretOffsets.back(), 4) << "the drop caret stood where the pointer was";
  EXPECT_EQ(InnerUtf8(u"a"), "abefgh");
  EXPECT_EQ(InnerUtf8(u"b"), "ijklcdmnop");
  EXPECT_EQ(Controller().IsDropCaretOpen(), 0);
  EXPECT_FALSE(Controller().drop.highlight.HasSegment()) << "the drop caret is gone after the drop";
}

TEST_F(ProcessSelectDragTest, EdgesSelectElementsAndAPressOnTheSelectedOnesEdgeDragsIt) {
  Show(kTwoParagraphs);
  const RECT a = Box(u"a"), b = Box(u"b");
  const LONG middleA = (a.top + a.bottom) / 2, middleB = (b.top + b.bottom) / 2;
  Click(Screen(POINT{a.left + 1, middleA}));
  EXPECT_TRUE(SelectedIs(u"a"));
  EXPECT_EQ(Controller().IsPointOnSelectedElement(POINT{a.left + 40, middleA}), 1);
  EXPECT_EQ(Controller().IsPointOnSelectedElement(POINT{b.left + 40, middleB}), 0);
  Click(Screen(POINT{b.right - 1, middleB}));
  EXPECT_TRUE(SelectedIs(u"b")) << "an edge of another element selects that one";
  // A click on text clears the selected element and puts the caret there.
  Click(At(TextOf(u"a"), 3));
  EXPECT_FALSE(view->GetSelectedElement(nullptr));
  const auto [start, end] = Ends();
  EXPECT_TRUE(IsAt(start, u"a", 3));

  // A press on the selected element's edge arms a drag of the element; dropped in the other
  // paragraph it moves there.
  Click(Screen(POINT{a.left + 1, middleA}));
  ASSERT_TRUE(SelectedIs(u"a"));
  CComPtr<DropCaretTarget> target(new DropCaretTarget(view, PageWindow()));
  ASSERT_EQ(::RegisterDragDrop(PageWindow(), target), S_OK);
  // The right edge: the labels that name the element and its parent lie over its left one.
  const POINT press = Screen(POINT{a.right - 1, middleA});
  Press(press);
  EXPECT_EQ(Controller().dragPending, 1);
  const POINT to = At(TextOf(u"b"), 2);
  InjectMouseMove(POINT{press.x - 3, press.y});
  InjectMouseMove(to);
  InjectMouseButton(MouseButton::Left, false, to);
  PumpPending();
  ::RevokeDragDrop(PageWindow());
  EXPECT_EQ(target->drops, 1);
  const std::string body = Utf16ToUtf8(BodyHtml().str());
  const size_t moved = body.find("abcdefgh");
  ASSERT_NE(moved, std::string::npos);
  EXPECT_GT(moved, body.find("ij")) << "the element left its place for the drop's: " << body;
  EXPECT_EQ(body.find("abcdefgh", moved + 1), std::string::npos) << "once";
}

// Pixels of one colour in the page window's picture.
int CountColour(HWND window, uint32_t colour) {
  PumpPending();
  cairo_surface_t* surface = CaptureWindow(window);
  if (!surface) return -1;
  cairo_surface_flush(surface);
  int n = 0;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  y * cairo_image_surface_get_stride(surface));
    for (int x = 0; x < width; ++x)
      if ((row[x] & 0xFFFFFF) == colour) ++n;
  }
  cairo_surface_destroy(surface);
  return n;
}

TEST_F(ProcessSelectDragTest, TheEditBehaviourFramesTheSelectedElementFromBodyUntilTheSelectionGoes) {
  constexpr uint32_t kRed = 0xFF0000;
  Show(kTwoParagraphs);
  CEditBehave& behave = *Controller().GetEditBehave();
  EXPECT_EQ(CountColour(PageWindow(), kRed), 0);
  const RECT b = Box(u"b");
  Click(Screen(POINT{b.right - 1, (b.top + b.bottom) / 2}));
  ASSERT_TRUE(SelectedIs(u"b"));
  EXPECT_EQ(behave.IsAttached(), 1);
  EXPECT_NE(Controller().behaviourCookie, -1);
  CComPtr<IHTMLElement> body;
  Page()->get_body(&body);
  EXPECT_TRUE(CElementPtr(behave.GetBody()).IsSameObject(body));
  EXPECT_TRUE(CElementPtr(behave.GetTarget()).IsSameObject(El(u"b")));
  EXPECT_GT(CountColour(PageWindow(), kRed), 20) << "the red frame around the element";
  ASSERT_GT(behave.GetBillboards().GetSize(), 0);

  // A label dragged with the mouse follows it; the release ends the drag.
  const RECT label = behave.GetBillboards().GetAt(0).m_hitRect;
  const POINT grip = Screen(POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2});
  Press(grip);
  EXPECT_EQ(Controller().billboardDrag, 1);
  MoveTo(POINT{grip.x + 30, grip.y + 20});
  Release(POINT{grip.x + 30, grip.y + 20});
  EXPECT_EQ(Controller().billboardDrag, 0);
  const RECT moved = behave.GetBillboards().GetAt(0).m_hitRect;
  EXPECT_EQ(moved.left - label.left, 30);
  EXPECT_EQ(moved.top - label.top, 20);
  EXPECT_TRUE(SelectedIs(u"b")) << "dragging a label keeps the element";

  // A click on text: the element and the behaviour go, and so does the frame.
  Click(At(TextOf(u"a"), 2));
  EXPECT_FALSE(view->GetSelectedElement(nullptr));
  EXPECT_EQ(behave.IsAttached(), 0);
  EXPECT_EQ(Controller().behaviourCookie, -1);
  EXPECT_EQ(CountColour(PageWindow(), kRed), 0);

  // On the next page the behaviour goes to that page's BODY.
  Show(kTwoParagraphs);
  view->SelectElement(El(u"a"));
  CComPtr<IHTMLElement> newBody;
  Page()->get_body(&newBody);
  EXPECT_TRUE(CElementPtr(behave.GetBody()).IsSameObject(newBody));
}

TEST_F(ProcessSelectDragTest, TheStatusBarShowsTheMousePositionInTheView) {
  struct Bar : IMainFrameStatusBar {
    void SetStatusText(int part, LPCWSTR text) override {
      if (part == 2) last = text;
    }
    CString last;
  } bar;
  ScopedServiceOverride<IMainFrameStatusBar*> slot{g_mainFrameStatusBar, &bar};
  Show(kTwoParagraphs);
  MoveTo(Screen(POINT{5, 12}));
  EXPECT_EQ(bar.last, CString(u"(    5,   12)"));
  MoveTo(Screen(POINT{123, 67}));
  EXPECT_EQ(bar.last, CString(u"(  123,   67)"));
}

TEST(ProcessSelectDragScroll, BandsGiveStepsOfEightPixelsTowardTheEdgeTheMouseLeft) {
  struct Case {
    int coordinate, extent, pixels;
  } const cases[] = {
      {-10, 400, -16},  // 10 pixels before the view
      {430, 400, 24},   // 30 pixels past it
      {450, 400, 32},   // 50 pixels past it
      {5, 400, -8},     // 5 pixels inside the near edge
      {395, 400, 8},    // 5 pixels inside the far edge
      {200, 400, 0},    // the middle
      {-30, 400, -24}, {-41, 400, -32}, {419, 400, 16},
      {10, 30, -8},  // a view narrower than two bands: the near edge wins
  };
  for (const Case& c : cases)
    EXPECT_EQ(CProcessSelectDrag::AutoScrollBand(c.coordinate, c.extent) * CProcessSelectDrag::kStepUnit, c.pixels)
        << c.coordinate << " in " << c.extent;
  struct Clamp {
    int delta, position, size, client, result;
  } const clamps[] = {
      {-8, 0, 2000, 400, 0},      // at the top nothing is left above
      {-24, 10, 2000, 400, -10},  // only what is left
      {32, 1590, 2000, 400, 10},  // near the end, what is left
      {32, 0, 300, 400, 0},       // a page shorter than the view
      {0, 50, 2000, 400, 0},
  };
  for (const Clamp& c : clamps)
    EXPECT_EQ(CProcessSelectDrag::ClampScrollDelta(c.delta, c.position, c.size, c.client), c.result) << c.delta;
}

TEST_F(ProcessSelectDragTest, ASelectionDragBelowTheViewScrollsEveryFiftyMilliseconds) {
  Show(TallPage());
  ASSERT_EQ(ScrollTop(), 0);
  Press(At(TextOf(u"p1"), 2));
  ASSERT_EQ(Controller().selecting, 1);
  RECT client{};
  ::GetClientRect(view->GetSafeHwnd(), &client);
  POINT below{100, client.bottom + 50};
  ::ClientToScreen(view->GetSafeHwnd(), &below);
  MoveTo(below);
  const int before = ScrollTop();
  for (int tick = 1; tick <= 3; ++tick) {
    s_now += 50;
    PumpPending();
    EXPECT_EQ(ScrollTop(), before + 32 * tick) << "tick " << tick;
  }
  Release(below);
  const int stopped = ScrollTop();
  s_now += 200;
  PumpPending();
  EXPECT_EQ(ScrollTop(), stopped) << "the release stops the timer";
}

TEST_F(ProcessSelectDragTest, TheWheelScrollsTwentyPixelsWhateverTheDelta) {
  Show(TallPage());
  const POINT over = Screen(POINT{200, 200});
  struct Step {
    int delta, moved;
  } const steps[] = {{-120, 20}, {-240, 20}, {120, -20}, {240, -20}};
  CDocHelper helper;
  helper.m_document = static_cast<IHTMLDocument2*>(Page());
  helper.SetScrollPos(0, 100);
  for (const Step& s : steps) {
    const int before = ScrollTop();
    InjectMouseWheel(s.delta, over);
    PumpPending();
    EXPECT_EQ(ScrollTop() - before, s.moved) << s.delta;
  }
}

TEST_F(ProcessSelectDragTest, DraggingTheScrollBarMovesThePageInProportionAndTheReleaseEndsIt) {
  Show(TallPage());
  RECT client{};
  ::GetClientRect(view->GetSafeHwnd(), &client);
  SIZE size{};
  CDocHelper helper;
  helper.m_document = static_cast<IHTMLDocument2*>(Page());
  helper.GetScrollSize(size);
  ASSERT_GT(size.cy, client.bottom);
  POINT bar{client.right - 4, 40};
  ::ClientToScreen(view->GetSafeHwnd(), &bar);
  Press(bar);
  ASSERT_EQ(Controller().scrollBarDrag, 1);
  EXPECT_EQ(Controller().scrollBar, 0);
  // A quarter of the view's height of travel moves the page by a quarter of its height.
  MoveTo(POINT{bar.x, bar.y + client.bottom / 4});
  EXPECT_NEAR(ScrollTop(), size.cy / 4, 2);
  Release(POINT{bar.x, bar.y + client.bottom / 4});
  EXPECT_EQ(Controller().scrollBarDrag, 0);
  EXPECT_NE(::GetCapture(), view->GetSafeHwnd());
  const int after = ScrollTop();
  MoveTo(POINT{bar.x, bar.y + 100});
  EXPECT_EQ(ScrollTop(), after) << "moves after the release leave the page alone";
}

TEST_F(ProcessSelectDragTest, AGoneControllerIsNeverFoundByALaterTimerTick) {
  Show(kTwoParagraphs);
  EXPECT_EQ(CProcessSelectDrag::FindByWindow(view->GetSafeHwnd()), &Controller());
  CDesignView* second = static_cast<CDesignView*>(RUNTIME_CLASS(CDesignView)->CreateObject());
  ASSERT_TRUE(second->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frame, AFX_IDW_PANE_FIRST + 1));
  const HWND gone = second->GetSafeHwnd();
  ASSERT_NE(CProcessSelectDrag::FindByWindow(gone), nullptr);
  second->DestroyWindow();  // the view deletes itself with its window
  PumpPending();
  EXPECT_EQ(CProcessSelectDrag::FindByWindow(gone), nullptr);
  // A tick for that window is ignored.
  CProcessSelectDrag::OnAutoScrollTimer(gone, WM_TIMER, CProcessSelectDrag::kAutoScrollTimer, 0);
}

}  // namespace
