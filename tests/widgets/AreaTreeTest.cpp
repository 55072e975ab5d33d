/*
 * Builds small trees of CMyArea and checks how they are placed, moved, hit, notified, drawn and
 * deleted. Probe overrides append to a shared string log, so a whole order of delivery or deletion
 * is compared as one list. The fixture keeps the root by value and gives it the children. A mouse
 * record enters at the root, visits the areas under the point with parents first, and the dispatch
 * returns its result. Capture, recorded in the root, replaces that walk with a single receiver.
 * The later tests build their own areas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiPlus.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "widgets/MyArea.h"

namespace {

using Log = std::vector<std::string>;

// An area that writes down the records and clicks it receives and its own deletion.
class Probe : public CMyArea {
 public:
  Probe(std::string n, Log* l) : name(std::move(n)), log(l) {}
  ~Probe() override { log->push_back("~" + name); }
  void OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) override {
    log->push_back(name);
    // Zero means "no answer": the record keeps whatever result it already had, so a probe with no
    // result set cannot wipe out another area's.
    if (result) msg->result = result;
    // Called after the name is logged, so a left press reads "b" and then "b:click". CheckClick
    // decides whether OnClick runs at all.
    CheckClick(mode, msg);
  }
  void OnClick() override { log->push_back(name + ":click"); }

  std::string name;
  Log* log;
  int result = 0;
};

void AreaTreeExpectRect(const RECT& r, int l, int t, int rr, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

// root (0, 0, 100, 100) holding a (10, 10, 50, 50) with a1 (30, 30, 40, 40) inside it, and b
// (40, 40, 80, 80) overlapping a.
class AreaTreeTest : public ::testing::Test {
 protected:
  // The children live on the heap and are not deleted here, because Create with a parent hands
  // them to that parent.
  AreaTreeTest() {
    root.Create(0, 0, 100, 100, nullptr);
    a = new Probe("a", &log);
    a->Create(10, 10, 50, 50, &root);
    a1 = new Probe("a1", &log);
    // Coordinates are relative to the parent's top-left corner: a starts at (10, 10), so (20, 20,
    // 30, 30) becomes (30, 30, 40, 40).
    a1->Create(20, 20, 30, 30, a);
    b = new Probe("b", &log);
    b->Create(40, 40, 80, 80, &root);
  }

  // Clears the log first, so each call leaves only its own deliveries there. The point is passed
  // twice, packed in lParam and as plain x and y, and both must agree.
  int Dispatch(UINT message, int x, int y) {
    log.clear();
    return root.DispatchMouse(nullptr, message, 0, MAKELPARAM(x, y), x, y);
  }

  // Must stay declared before root. Members are destroyed in reverse order, and the probes still
  // write their "~" entries here while root goes down.
  Log log;
  Probe root{"root", &log};
  Probe* a;
  Probe* a1;
  Probe* b;
};

TEST_F(AreaTreeTest, CreatePlacesChildrenRelativeToTheirParent) {
  AreaTreeExpectRect(*a1, 30, 30, 40, 40);
  EXPECT_EQ(a1->GetParent(), a);
  EXPECT_EQ(a1->GetRoot(), &root);
  EXPECT_TRUE(root.IsRoot());
  EXPECT_FALSE(a1->IsRoot());
  ASSERT_EQ(root.children.GetSize(), 2);
  EXPECT_EQ(root.children[0].area, a);
  EXPECT_TRUE(root.children[0].owned);

  // A parent away from the origin shows the offset on both axes: 100 + 10 = 110 and 50 + 10 = 60.
  // The parent's own rectangle must not grow or shift when a child is added.
  CMyArea parent;
  parent.Create(100, 50, 200, 150, nullptr);
  auto* child = new CMyArea;
  child->Create(10, 10, 30, 20, &parent);
  AreaTreeExpectRect(*child, 110, 60, 130, 70);
  AreaTreeExpectRect(parent, 100, 50, 200, 150);
}

TEST_F(AreaTreeTest, MovesCarryTheSubtreeExceptMoveCenterTo) {
  // The steps build on each other. This one shifts the whole tree by 5, so b goes from 40 to 45.
  // The later moves start at a, which leaves b where it is.
  root.OffsetBy(5, 0);
  AreaTreeExpectRect(*a1, 35, 30, 45, 40);
  AreaTreeExpectRect(*b, 45, 40, 85, 80);
  a->MoveBy(0, 1);
  a->ShiftBy(0, 1);
  AreaTreeExpectRect(*a1, 35, 32, 45, 42);
  AreaTreeExpectRect(*b, 45, 40, 85, 80);
  // By now a is at (15, 12), so going to (0, 0) is a shift of (-15, -12), which takes a1 from (35,
  // 32) to (20, 20).
  a->MoveTopLeftTo(0, 0);
  AreaTreeExpectRect(*a1, 20, 20, 30, 30);
  a->MoveCenterTo(100, 100);  // the edges only
  AreaTreeExpectRect(*a, 80, 80, 120, 120);
  AreaTreeExpectRect(*a1, 20, 20, 30, 30);

  // An inverted area is put right before it moves.
  CMyArea inverted;
  // The corners are swapped to (0, 0, 10, 10) first, and the offset of 1 then gives (1, 1, 11,
  // 11).
  inverted.Assign(10, 10, 0, 0);
  inverted.OffsetBy(1, 1);
  AreaTreeExpectRect(inverted, 1, 1, 11, 11);
}

TEST_F(AreaTreeTest, MouseRecordsReachEveryAreaUnderThePoint) {
  struct Case {
    int x, y;
    Log expected;
  } cases[] = {
      {45, 45, {"root", "a", "b"}},
      {35, 35, {"root", "a", "a1"}},
      {50, 20, {"root", "a"}},  // right edge of a
      {40, 40, {"root", "a", "a1", "b"}},
      {100, 100, {"root"}},
      {101, 50, {}},
      {-1, 50, {}},
  };
  // Edges count as inside on all four sides. That is why (40, 40), the last corner of a1 and the
  // first of b, reaches both, and (100, 100) still reaches the root while 101 does not.
  for (const Case& c : cases) {
    Dispatch(WM_MOUSEMOVE, c.x, c.y);
    EXPECT_EQ(log, c.expected) << c.x << "," << c.y;
  }
}

TEST_F(AreaTreeTest, CaptureTakesEveryRecordAndDiesWithItsArea) {
  // With capture set, neither the point nor the tree matters: (500, 500) lies outside the root and
  // (35, 35) lies over a1, yet b alone is told.
  b->CaptureMouse();
  EXPECT_EQ(root.captureArea, b);
  EXPECT_TRUE(root.HasCapture());
  Dispatch(WM_MOUSEMOVE, 500, 500);
  EXPECT_EQ(log, Log{"b"});
  Dispatch(WM_MOUSEMOVE, 35, 35);
  EXPECT_EQ(log, Log{"b"});
  b->ReleaseMouse();
  Dispatch(WM_MOUSEMOVE, 35, 35);
  EXPECT_EQ(log, (Log{"root", "a", "a1"}));

  // Deleting the capturing area ends the capture instead of leaving it dangling.
  a1->CaptureMouse();
  // Removing a also deletes a1, the capturing area below it. The next dispatch clears the "~"
  // entries, so the log shows normal routing again.
  root.RemoveChild(a);
  EXPECT_EQ(root.captureArea, nullptr);
  Dispatch(WM_MOUSEMOVE, 45, 45);
  EXPECT_EQ(log, (Log{"root", "b"}));
}

TEST_F(AreaTreeTest, BroadcastReachesEveryAreaWhateverThePoint) {
  CMyAreaMsg msg;
  msg.message = WM_APP_NOTIFY;
  msg.wParam = 30;
  msg.lParam = MAKELPARAM(999, 999);
  // Mode 2 skips the hit test, so the packed (999, 999), far outside the root, keeps nobody from
  // being told. The order is still parent first, then children in the order they were added.
  root.event->OnMessage(1, 2, &msg);
  EXPECT_EQ(log, (Log{"root", "a", "a1", "b"}));

  // Mode 1 tests the point packed in lParam.
  log.clear();
  msg.lParam = MAKELPARAM(60, 60);
  root.event->OnMessage(1, 1, &msg);
  EXPECT_EQ(log, (Log{"root", "b"}));
}

TEST_F(AreaTreeTest, ClicksAndResults) {
  struct Case {
    UINT message;
    int x, y;
    Log expected;
  } cases[] = {
      {WM_LBUTTONDOWN, 60, 60, {"root", "root:click", "b", "b:click"}},
      {WM_LBUTTONUP, 60, 60, {"root", "b"}},
      {WM_RBUTTONDOWN, 60, 60, {"root", "b"}},
  };
  for (const Case& c : cases) {
    Dispatch(c.message, c.x, c.y);
    EXPECT_EQ(log, c.expected) << c.message;
  }
  // Only b answers 7. At (60, 60) it is hit and the 7 comes back through the root; at (20, 20)
  // just root and a are hit, and the result stays 0.
  b->result = 7;
  EXPECT_EQ(Dispatch(WM_MOUSEMOVE, 60, 60), 7);
  EXPECT_EQ(Dispatch(WM_MOUSEMOVE, 20, 20), 0);
}

// MAKELPARAM keeps 16 bits per coordinate, so -5 is stored as 0xFFFB. It must be read back as a
// signed value, or it would turn into 65531 and miss an area that starts at -10.
TEST(AreaTest, PointsLeftOfAndAboveTheWindowStayNegative) {
  struct Case {
    int x, y;
    BOOL hit;
  } cases[] = {
      {-5, 10, TRUE}, {-10, 0, TRUE}, {0, 20, TRUE}, {-11, 10, FALSE}, {-5, -1, FALSE}, {5, 10, FALSE},
  };
  CMyArea area;
  area.Create(-10, 0, 0, 20, nullptr);
  for (const Case& c : cases) {
    CMyAreaMsg msg;
    msg.message = WM_LBUTTONDOWN;
    msg.lParam = MAKELPARAM(c.x, c.y);
    int x = 0, y = 0;
    CMyArea::PointFromLParam(&msg, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(area.IsHit(1, &msg), c.hit) << c.x << "," << c.y;
    // Mode 2 accepts the record even for the points that mode 1 rejects.
    EXPECT_TRUE(area.IsHit(2, &msg));
  }
}

TEST(AreaTest, OwnershipOfChildren) {
  Log log;
  auto* root = new Probe("root", &log);
  root->Create(0, 0, 10, 10, nullptr);
  auto* child = new Probe("child", &log);
  child->Create(0, 0, 5, 5, root);
  (new Probe("grandchild", &log))->Create(0, 0, 1, 1, child);
  auto* other = new Probe("other", &log);
  other->Create(6, 6, 9, 9, root);

  CMyArea stranger;
  // An area that is not among the children is neither removed nor deleted, which matters here
  // because stranger lives on the stack.
  root->RemoveChild(&stranger);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(root->children.GetSize(), 2);

  EXPECT_TRUE(root->ChildHitTest(POINT{5, 5}));
  EXPECT_TRUE(root->ChildHitTest(POINT{9, 9}));
  // In the gap between the siblings: y = 6 is below child, which ends at 5, and x = 5 is left of
  // other, which starts at 6.
  EXPECT_FALSE(root->ChildHitTest(POINT{5, 6}));

  root->RemoveChild(child);
  // A derived destructor body runs before its base's, so the parent logs itself before its
  // children are deleted.
  EXPECT_EQ(log, (Log{"~child", "~grandchild"}));
  ASSERT_EQ(root->children.GetSize(), 1);
  EXPECT_EQ(root->children[0].area, other);

  log.clear();
  delete root;
  EXPECT_EQ(log, (Log{"~root", "~other"}));
}

TEST(AreaTest, EventObjectAnswersItsInterfaces) {
  CMyArea area;
  ASSERT_NE(area.eventObject, nullptr);
  EXPECT_EQ(area.eventObject->RefCount(), 1u);
  EXPECT_EQ(area.eventObject->target, &area);
  IMyEvent* asEvent = nullptr;
  ASSERT_EQ(area.event->QueryInterface(IID_IMyEvent, reinterpret_cast<void**>(&asEvent)), S_OK);
  EXPECT_EQ(asEvent, area.event.p);
  asEvent->Release();
  IUnknown* unknown = nullptr;
  EXPECT_EQ(area.event->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();
  IDispatch* dispatch = nullptr;
  EXPECT_EQ(area.event->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), E_NOINTERFACE);
  EXPECT_EQ(dispatch, nullptr);
  // Back at one reference: each successful query added one that was released, and the refused
  // query added none.
  EXPECT_EQ(area.eventObject->RefCount(), 1u);
}

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(AreaTest, WidgetsNotifyTheRootsOwnerWindow) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = u"QvAreaOwner";
  RegisterClassW(&wc);
  HWND owner = CreateWindowExW(0, u"QvAreaOwner", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);

  CMyArea root;
  root.Create(0, 0, 100, 100, nullptr);
  root.SetOwnerWnd(owner);
  auto* leaf = new CMyArea;
  leaf->Create(1, 1, 2, 2, &root);
  EXPECT_EQ(leaf->GetOwnerWnd(), owner);
  // The leaf has no owner window of its own and finds the one set on the root. The two arguments
  // arrive as wParam and lParam.
  leaf->PostToOwner(60, 135);

  MSG msg{};
  // PeekMessageW returns at once, so a notification that was not posted fails the test instead of
  // hanging it.
  ASSERT_TRUE(PeekMessageW(&msg, owner, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 60u);
  EXPECT_EQ(msg.lParam, 135);
  DestroyWindow(owner);
}

// An area that fills its rectangle, edges included.
class Filler : public CMyArea {
 public:
  explicit Filler(Gdiplus::ARGB c) : colour(c) {}
  void DrawSelf(Gdiplus::Graphics* g) override {
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    g->FillRectangle(&brush, ToRect());
  }
  Gdiplus::ARGB colour;
};

TEST(AreaTest, ChildrenPaintInsideTheirParentWhenClipped) {
  struct Case {
    BOOL clip;
    int x, y;
    Gdiplus::ARGB expected;
  } cases[] = {
      {TRUE, 15, 15, 0xFFFF0000},  {TRUE, 25, 25, 0xFF000000}, {TRUE, 29, 29, 0xFF000000},
      {TRUE, 30, 30, 0xFFFFFFFF},  {TRUE, 35, 25, 0xFFFFFFFF}, {FALSE, 30, 30, 0xFF000000},
      {FALSE, 49, 49, 0xFF000000}, {FALSE, 50, 50, 0xFFFFFFFF}, {FALSE, 15, 15, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    Filler parent(0xFFFF0000);
    parent.Create(10, 10, 29, 29, nullptr);
    auto* child = new Filler(0xFF000000);
    // Relative to the parent, this covers pixels 20 to 49. The parent ends at 29, so with clipping
    // (29, 29) is still black and (30, 30) stays white.
    child->Create(10, 10, 39, 39, &parent);
    parent.clip = c.clip;
    child->clip = c.clip;

    Gdiplus::Bitmap picture(60, 60, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&picture);
    g.Clear(Gdiplus::Color(Gdiplus::Color::White));
    parent.Draw(&g);
    // The container is closed again: drawing afterwards is not clipped.
    Gdiplus::SolidBrush blue{Gdiplus::Color(Gdiplus::Color::Blue)};
    // This square lies outside both areas, so a clip left over from Draw would keep it white.
    g.FillRectangle(&blue, Gdiplus::Rect(55, 55, 5, 5));
    g.Flush();
    Gdiplus::Color colour;
    picture.GetPixel(c.x, c.y, &colour);
    EXPECT_EQ(colour.GetValue(), c.expected) << (c.clip ? "clipped " : "unclipped ") << c.x << "," << c.y;
    picture.GetPixel(57, 57, &colour);
    EXPECT_EQ(colour.GetValue(), Gdiplus::ARGB{0xFF0000FF});
  }
}

}  // namespace
