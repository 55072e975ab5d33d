// Labels on a crowded or changing page: none covers another where the view shows them, the
// selected element's label shows in the view wherever its element went, and the grid is laid
// out again after an edit or a scroll moved the elements under it.
#include <string>

#include "tests/design/OverlayFixture.h"

using namespace designtest;

namespace {

// What changes after the first paint.
enum class Change { kNothing, kSiblingMovedOntoALabel, kScrolledDown, kLabelDraggedOntoAnother };

class BillboardsCrowd : public OverlayPage {
 protected:
  CBillboards& Boards() { return behave->GetBillboards(); }
  POINT Place(int i) {
    const CBillboard& b = Boards().GetAt(i);
    const POINT natural = b.GetNaturalPlace();
    return POINT{natural.x + b.m_offsetX, natural.y + b.m_offsetY};
  }
  void Repaint() {
    behave->InvalidateOverlay();
    PumpPending();
  }
  void ScrollTo(LONG x, LONG y) {
    CComQIPtr<IHTMLElement2> scroller(static_cast<IHTMLElement*>(Page()->documentElement()));
    scroller->put_scrollLeft(x);
    scroller->put_scrollTop(y);
    PumpPending();
  }
  void Apply(Change change) {
    switch (change) {
      case Change::kNothing:
        return;
      case Change::kSiblingMovedOntoALabel:
        CElementPtr(El(u"s2")).SetStyleValue(u"top", u"320px");
        PumpPending();
        break;
      case Change::kScrolledDown:
        ScrollTo(0, 600);
        break;
      case Change::kLabelDraggedOntoAnother: {
        const CMyRect from = Boards().GetAt(2).m_hitRect, onto = Boards().GetAt(1).m_hitRect;
        behave->BeginBillboardDrag(POINT{from.left + 3, from.top + 3});
        behave->DragBillboard(POINT{onto.left + 8, onto.top + 4});
        behave->EndBillboardDrag();
        break;
      }
    }
    Repaint();
  }
  RECT ViewRect() {
    RECT client{};
    ::GetClientRect(PageWindow(), &client);
    return client;
  }
};

std::string Absolute(const char* tag, const char* id, int left, int top) {
  return std::string("<") + tag + " id=" + id + " style='display:block;position:absolute;left:" + std::to_string(left) +
         "px;top:" + std::to_string(top) + "px;width:60px;height:18px;margin:0'>" + id + "</" + tag + ">";
}

std::string PageOf(const std::string& inside) {
  return "<html><head><meta charset=\"utf-8\"><title>t</title></head><body style='margin:0;font:12px sans-serif'>" +
         inside + "</body></html>";
}

TEST_F(BillboardsCrowd, NoLabelCoversAnotherAndTheSelectedOneShowsInTheView) {
  std::string longNames = "<p id=t style='margin:40px 0 0 20px'>t</p>";
  for (int i = 0; i < 50; ++i) longNames += "<x-a-rather-long-element-name style='display:block'>e</x-a-rather-long-element-name>";
  std::string tallPage = "<div style='height:1600px'></div>";
  struct Case {
    const char* what;
    std::string page;
    Change change;
    bool someHidden;  // labels must be left out to keep the rest apart
  } cases[] = {
      {"long tag names in three columns", PageOf(longNames), Change::kNothing, true},
      {"a sibling moved by an edit onto another's label",
       PageOf(Absolute("div", "t", 20, 100) + Absolute("div", "s1", 20, 200) + Absolute("div", "s2", 20, 300)),
       Change::kSiblingMovedOntoALabel, false},
      {"the page scrolled the selected element above the view",
       PageOf(Absolute("div", "t", 20, 100) + Absolute("div", "s1", 200, 100) + tallPage),
       Change::kScrolledDown, false},
      {"the selected element right of the view",
       PageOf(Absolute("div", "t", 1200, 200) + Absolute("div", "s1", 20, 200) + "<div style='width:2000px'></div>"),
       Change::kNothing, false},
      {"the selected element below the view", PageOf(Absolute("div", "t", 20, 1200) + tallPage), Change::kNothing,
       false},
      {"a label dragged onto another's",
       PageOf(Absolute("div", "t", 20, 100) + Absolute("div", "s1", 20, 200) + Absolute("div", "s2", 20, 300)),
       Change::kLabelDraggedOntoAnother, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.page);
    Attach(El(u"t"));
    Apply(c.change);
    ASSERT_GE(Boards().GetSize(), 2);
    const RECT view = ViewRect();
    const CMyRect& first = Boards().GetAt(0).m_hitRect;
    EXPECT_EQ(Utf16ToUtf8(Boards().GetAt(0).m_label.str()).substr(0, 2), "0 ");
    EXPECT_FALSE(first.IsRectEmpty()) << "the selected element's label was painted";
    // The mouse's rectangle reaches 4 px left of and above the face's place, which may be the
    // view's corner.
    EXPECT_TRUE(first.left >= view.left - 4 && first.right <= view.right && first.top >= view.top - 4 &&
                first.bottom <= view.bottom)
        << first.left << "," << first.top << " in a view of " << view.right << "x" << view.bottom;
    int hidden = 0;
    for (int i = 0; i < Boards().GetSize(); ++i) {
      const CBillboard& b = Boards().GetAt(i);
      hidden += b.m_hidden;
      if (b.m_hidden) EXPECT_TRUE(b.m_hitRect.IsRectEmpty()) << i << ": the mouse finds no hidden label";
      for (int j = 0; j < i; ++j) {
        const CMyRect& r = b.m_hitRect;
        const CMyRect& other = Boards().GetAt(j).m_hitRect;
        if (r.IsRectEmpty() || other.IsRectEmpty()) continue;
        const bool covers = r.left < other.right && other.left < r.right && r.top < other.bottom && other.top < r.bottom;
        EXPECT_FALSE(covers) << i << " covers " << j;
      }
    }
    EXPECT_EQ(hidden > 0, c.someHidden) << hidden << " hidden";
    Detach();
  }
}

TEST_F(BillboardsCrowd, AnEditLaysTheGridOutAgainAndKeepsALabelPlacedByHand) {
  Show(PageOf(Absolute("div", "t", 20, 100) + Absolute("div", "s1", 20, 200) + Absolute("div", "s2", 20, 300) +
            Absolute("div", "s3", 20, 400)));
  Attach(El(u"t"));
  ASSERT_EQ(Boards().GetSize(), 4);
  const POINT grid[] = {Place(0), Place(1), Place(2), Place(3)};
  // Label 3 is dragged aside by the user.
  const CMyRect from = Boards().GetAt(3).m_hitRect;
  behave->BeginBillboardDrag(POINT{from.left + 3, from.top + 3});
  behave->DragBillboard(POINT{from.left + 203, from.top + 3});
  behave->EndBillboardDrag();
  Repaint();
  const POINT byHand = Place(3);
  // An edit moves two siblings by different distances; the labels go back onto the grid, the
  // one placed by hand stays with its element as the user left it.
  CElementPtr(El(u"s1")).SetStyleValue(u"top", u"260px");
  CElementPtr(El(u"s3")).SetStyleValue(u"top", u"430px");
  Repaint();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Place(i).x, grid[i].x) << i;
    EXPECT_EQ(Place(i).y, grid[i].y) << i;
  }
  EXPECT_EQ(Place(3).x, byHand.x);
  EXPECT_EQ(Place(3).y, byHand.y + 30);
  // A paint with nothing moved leaves every place as it is.
  Repaint();
  EXPECT_EQ(Place(1).y, grid[1].y);
}

}  // namespace
