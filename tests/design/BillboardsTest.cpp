// The billboards over a captured design view: their labels and colours, a layout without
// overlaps whose direction follows the target's place in the view, the tails to their
// elements, the show flags, and dragging a label with its clamp at the release.
#include <cmath>

#include "document/DocHelper.h"
#include "tests/design/OverlayFixture.h"

using namespace designtest;

namespace {

class BillboardsTest : public OverlayPage {
 protected:
  CBillboards& Boards() { return behave->GetBillboards(); }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int i = 0; i < Boards().GetSize(); ++i) labels.push_back(Utf16ToUtf8(Boards().GetAt(i).m_label.str()));
    return labels;
  }
  // Where the label at the index is placed: its element's natural place moved by its offset.
  POINT Place(int i) {
    const CBillboard& b = Boards().GetAt(i);
    const POINT natural = b.GetNaturalPlace();
    return POINT{natural.x + b.m_offsetX, natural.y + b.m_offsetY};
  }
  POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  SIZE ViewSize() {
    CDocHelper helper;
    Page()->AddRef();
    helper.Attach(static_cast<IHTMLDocument2*>(Page()));
    SIZE size{0, 0};
    helper.GetViewClientSize(size);
    return size;
  }
};

// Whether a pixel is mostly of the colour's one channel (faces are shaded, tails smoothed).
bool Tinted(uint32_t px, COLORREF colour) {
  const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  if (colour == kBillboardRed) return r > 150 && r > g + 60 && r > b + 60;
  if (colour == kBillboardBlue) return b > 150 && b > r + 60 && b > g + 60;
  return g > 150 && g > r + 60 && g > b + 60;
}

TEST_F(BillboardsTest, TargetAncestorsAndSiblingsAreLabelledWithoutOverlapAndTiedByTails) {
  Attach(El(u"target"));
  Keep("billboards.png");
  // BODY (ancestor 2) and HTML have none; the BR and SCRIPT siblings (2 and 4) neither, and
  // the others keep their place numbers.
  ASSERT_EQ(Labels(), (std::vector<std::string>{"0 P", "1 DIV", "1 P", "3 P", "5 P"}));
  const COLORREF colours[] = {kBillboardRed, kBillboardBlue, kBillboardGreen, kBillboardGreen, kBillboardGreen};
  const char16_t* elements[] = {u"target", u"outer", u"first", u"third", u"only"};
  OverlayPixels px(PageWindow());
  for (int i = 0; i < Boards().GetSize(); ++i) {
    const CBillboard& b = Boards().GetAt(i);
    EXPECT_EQ(b.m_colour, colours[i]) << i;
    EXPECT_TRUE(CElementPtr(El(elements[i])).IsSameObject(b.m_element)) << i;
    const CMyRect& hit = b.m_hitRect;
    EXPECT_GT(hit.Width(), 15) << i;
    EXPECT_GT(hit.Height(), 8) << i;
    for (int j = 0; j < i; ++j) {
      const CMyRect& other = Boards().GetAt(j).m_hitRect;
      const bool overlap = hit.left < other.right && other.left < hit.right && hit.top < other.bottom &&
                           other.top < hit.bottom;
      EXPECT_FALSE(overlap) << i << " covers " << j;
    }
    // The face shows the label's colour.
    int tinted = 0;
    for (int y = hit.top; y <= hit.bottom; ++y)
      for (int x = hit.left; x <= hit.right; ++x) tinted += Tinted(px.At(x, y), b.m_colour);
    EXPECT_GT(tinted, 20) << i;
    // The tail runs from the element's top-left corner towards the label.
    const RECT r = RectOf(b.m_element);
    const POINT c = Centre(hit);
    int onTail = 0;
    for (double t = 0.1; t < 0.5; t += 0.05) {
      const int x = static_cast<int>(std::lround(r.left + t * (c.x - r.left)));
      const int y = static_cast<int>(std::lround(r.top + t * (c.y - r.top)));
      for (int dx = -1; dx <= 1; ++dx) onTail += Tinted(px.At(x + dx, y), b.m_colour);
    }
    EXPECT_GT(onTail, 0) << "tail of " << i;
  }
  // The mouse finds them, the topmost (first) where they would meet.
  EXPECT_EQ(behave->HitTestBillboard(Centre(Boards().GetAt(0).m_hitRect)), 1);
  EXPECT_EQ(Boards().HitTest(Centre(Boards().GetAt(3).m_hitRect)), 3);
  EXPECT_EQ(behave->HitTestBillboard(POINT{600, 460}), 0);
  EXPECT_EQ(behave->ShowBillboardPanel(Centre(Boards().GetAt(2).m_hitRect)), 2);
}

TEST_F(BillboardsTest, ShowFlagsChooseTheLabelsAndFramesStay) {
  Attach(El(u"target"));
  struct Case {
    int selected, ancestors, siblings;
    std::vector<std::string> labels;
  } cases[] = {
      {1, 0, 0, {"0 P"}},
      {0, 1, 0, {"1 DIV"}},
      {0, 0, 1, {"1 P", "3 P", "5 P"}},
      {0, 0, 0, {}},
      {1, 1, 1, {"0 P", "1 DIV", "1 P", "3 P", "5 P"}},
  };
  for (const Case& c : cases) {
    Boards().m_showSelected = c.selected;
    Boards().m_showAncestors = c.ancestors;
    Boards().m_showSiblings = c.siblings;
    Boards().Refresh();
    PumpPending();
    EXPECT_EQ(Labels(), c.labels) << c.selected << c.ancestors << c.siblings;
    OverlayPixels px(PageWindow());
    const RECT target = RectOf(El(u"target"));
    EXPECT_GT(px.Count(kRed, RECT{target.left - 1, target.top + 5, target.left + 1, target.bottom - 5}), 20);
  }
}

TEST_F(BillboardsTest, LayoutStacksAwayFromTheViewEdgesAndNeverDividesByZero) {
  // Four boxes under BODY: the target and three siblings, so four labels (BODY and HTML have none).
  auto page = [](int left, int top) {
    std::string html;
    html += "<div id=t style='position:absolute;left:" + std::to_string(left) + "px;top:" + std::to_string(top) +
            "px;width:40px;height:20px'>t</div>";
    for (int i = 0; i < 3; ++i)
      html += "<div style='position:absolute;left:" + std::to_string(10 + 60 * i) + "px;top:440px;width:40px;height:20px'>s</div>";
    return "<html><head><meta charset=\"utf-8\"><title>t</title></head><body style='margin:0'>" + html +
           "</body></html>";
  };
  struct Case {
    const char* what;
    int left, top;
    int viewHeight;  // 0: as it is
    int dx, dy;      // column and row steps seen between labels 0, 1 and 3
  } cases[] = {
      {"near the top: downwards", 100, 30, 0, 0, 20},
      {"further down: upwards", 100, 300, 0, 0, -20},
      {"right half: columns open to the left", 500, 90, 0, -100, -20},
      {"left half: columns open to the right", 100, 90, 0, 100, -20},
      // The label's place lies 40 px down a view 40 px high: no row fits.
      {"a view too short for one row: one row", 100, 60, 40, 100, 0},
  };
  for (const Case& c : cases) {
    if (c.viewHeight) view->MoveWindow(0, 0, 640, c.viewHeight, TRUE);
    Show(page(c.left, c.top));
    Attach(El(u"t"));
    // Built here too: a view this short may not paint at all.
    Boards().Build(El(u"t"));
    ASSERT_EQ(Boards().GetSize(), 4) << c.what;
    const SIZE size = ViewSize();
    const POINT a{c.left - 5, c.top - 20};
    // The first label keeps a column's width and a row's height inside the view.
    const POINT origin{std::clamp<LONG>(a.x, 0, std::max<LONG>(0, size.cx - 100)),
                       std::clamp<LONG>(a.y, 0, std::max<LONG>(0, size.cy - 20))};
    EXPECT_EQ(Place(0).x, origin.x) << c.what;
    EXPECT_EQ(Place(0).y, origin.y) << c.what;
    if (c.dy) EXPECT_EQ(Place(1).y - Place(0).y, c.dy) << c.what;
    // With A.y = 70 three labels fit in a column (70 / 20); the fourth opens the next column.
    if (c.top == 90) {
      EXPECT_EQ(Place(3).x - Place(0).x, c.dx) << c.what;
      EXPECT_EQ(Place(3).y, Place(0).y) << c.what;
    }
    if (c.viewHeight) {
      for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(Place(i).x - Place(i - 1).x, c.dx) << c.what;
        EXPECT_EQ(Place(i).y, Place(0).y) << c.what;
      }
    }
    Detach();
  }
}

TEST_F(BillboardsTest, DraggedLabelMovesWithinThePageAndSnapsIntoTheViewAtRelease) {
  Attach(El(u"target"));
  const CMyRect start = Boards().GetAt(0).m_hitRect;
  const POINT grip = Centre(start);
  const POINT place = Place(0);
  ASSERT_EQ(behave->HitTestBillboard(grip), 1);
  behave->BeginBillboardDrag(grip);
  EXPECT_EQ(Boards().GetDragIndex(), 0);
  behave->DragBillboard(POINT{grip.x + 150, grip.y + 120});
  behave->InvalidateOverlay();
  PumpPending();
  Keep("billboard-dragged.png");
  EXPECT_EQ(Place(0).x, place.x + 150);
  EXPECT_EQ(Place(0).y, place.y + 120);
  {
    // The label is painted at its new place, and the mouse finds it there.
    OverlayPixels px(PageWindow());
    const CMyRect moved = Boards().GetAt(0).m_hitRect;
    EXPECT_EQ(moved.left, start.left + 150);
    EXPECT_EQ(moved.top, start.top + 120);
    int tinted = 0;
    for (int y = moved.top; y <= moved.bottom; ++y)
      for (int x = moved.left; x <= moved.right; ++x) tinted += Tinted(px.At(x, y), kBillboardRed);
    EXPECT_GT(tinted, 20);
    EXPECT_EQ(behave->HitTestBillboard(Centre(moved)), 1);
  }
  // Outside the scrollable page the move is ignored.
  behave->DragBillboard(POINT{-30, grip.y});
  EXPECT_EQ(Place(0).x, place.x + 150);
  // The view scrolled by 10 during the drag: the same mouse point moves the label 10 further.
  behave->ShiftBillboardDragOrigin(-10, 0);
  behave->DragBillboard(POINT{grip.x + 150, grip.y + 120});
  EXPECT_EQ(Place(0).x, place.x + 160);
  // Far right, still within the wide page; the release puts it back at the view's edge.
  behave->DragBillboard(POINT{1200, grip.y});
  ASSERT_GT(Place(0).x, ViewSize().cx);
  behave->EndBillboardDrag();
  EXPECT_EQ(Place(0).x, ViewSize().cx);
  EXPECT_EQ(Place(0).y, place.y);
}

TEST_F(BillboardsTest, MovedToAPointTheLabelPutsThePanelOriginThere) {
  Attach(El(u"target"));
  CBillboard& board = Boards().GetAt(1);
  const RECT r = RectOf(board.m_element);
  board.MoveTo(POINT{300, 200});
  // The panel's origin is the element's corner moved by (-9, -24) and by the offset.
  EXPECT_EQ(r.left - 9 + board.m_offsetX, 300);
  EXPECT_EQ(r.top - 24 + board.m_offsetY, 200);
  PumpPending();  // the whole page window was invalidated and repaints with the label there
  EXPECT_EQ(Boards().GetAt(1).m_hitRect.left, r.left - 5 + board.m_offsetX - 4);
}

TEST_F(BillboardsTest, DragWithoutALabelOrAfterTheListShrankDoesNothing) {
  Attach(El(u"target"));
  std::vector<POINT> before;
  for (int i = 0; i < Boards().GetSize(); ++i) before.push_back(Place(i));
  // A press beside every label drags nothing, and the release clamps nothing.
  behave->BeginBillboardDrag(POINT{600, 460});
  EXPECT_EQ(Boards().GetDragIndex(), -1);
  behave->DragBillboard(POINT{300, 300});
  behave->EndBillboardDrag();
  for (int i = 0; i < Boards().GetSize(); ++i) EXPECT_EQ(Place(i).x, before[i].x) << i;
  // The last label is pressed, then the list is rebuilt with fewer labels under the drag.
  behave->BeginBillboardDrag(Centre(Boards().GetAt(4).m_hitRect));
  ASSERT_EQ(Boards().GetDragIndex(), 4);
  Boards().m_showSiblings = 0;
  Boards().Refresh();
  ASSERT_EQ(Boards().GetSize(), 2);
  behave->DragBillboard(POINT{300, 300});
  behave->EndBillboardDrag();
  EXPECT_EQ(Place(0).x, before[0].x);
  EXPECT_EQ(Place(1).x, before[1].x);
  // Cleared, nothing is hit.
  behave->ClearBillboards();
  EXPECT_EQ(Boards().GetDragIndex(), -1);
  EXPECT_EQ(behave->HitTestBillboard(POINT{0, 0}), 0);
  EXPECT_EQ(Boards().HitTest(POINT{0, 0}), -1);
}

}  // namespace
