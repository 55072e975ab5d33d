// The table behaviours on a laid-out page: zones and cursors of points, presses that select
// cells, rows and columns, arrow keys, cell edges dragged into sizes, the scroll steps and
// timers, the table under a point and the choice of the target table.
#include <gtest/gtest.h>

#include "TableTestUtil.h"
#include "foundation/TransferTokens.h"
#include "platform/com/ComVariant.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "resources/Resources.h"
#include "tables/TableBA.h"

using namespace tabletest;

namespace {

// The set without a design view, its tables attached by hand; messages counted, not shown.
class QuietSet : public CTableBA {
 public:
  void ShowTargetMessage(LPCWSTR text, UINT) override { messages.push_back(Utf16ToUtf8(text)); }
  void AttachTable(const CElementPtr& table) {
    CTBehaveAndFactory entry(this);
    entry.Attach(table);
    Add(entry);
  }
  CTableBehave& At(int i) { return *ElementAt(i).m_behave; }
  std::vector<std::string> messages;
};

const char kTableBehaviourPage[] =
    "<style>body{margin:20px} td{width:60px;height:30px;padding:0}</style>"
    "<table id=t cellspacing=4>"
    "<thead><tr><td id=h1>h1</td><td id=h2>h2</td><td id=h3>h3</td></tr></thead>"
    "<tbody><tr><td id=a1>a1</td><td id=b1>b1</td><td id=c1>c1</td></tr>"
    "<tr><td id=a2>a2</td><td id=b2>b2</td><td id=c2>c2</td></tr></tbody></table>"
    "<p>between</p>"
    "<table id=u cellspacing=4><tr><td id=x1>x1<table id=inner cellspacing=0><tr><td id=i1>i1</td></tr></table></td>"
    "<td id=x2>x2</td></tr></table>";

class TableBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = LoadHtml(kTableBehaviourPage);
    for (const char16_t* id : {u"t", u"u", u"inner"}) set.AttachTable(ById(doc, id));
    ASSERT_EQ(set.GetSize(), 3);
    ASSERT_NE(set.ElementAt(0).m_cookie, -1) << "the engine took the behaviour";
  }
  void TearDown() override { set.DetachAll(); }

  CElementPtr El(const char16_t* id) const { return ById(doc, id); }
  RECT Rect(const char16_t* id) const {
    RECT r{};
    El(id).GetRect(r);
    return r;
  }
  POINT Centre(const char16_t* id) const {
    const RECT r = Rect(id);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  CTableBehave& T() { return set.At(0); }
  std::string SelectedIn(CTableBehave& behave, std::initializer_list<const char16_t*> ids) {
    std::string out;
    for (const char16_t* id : ids)
      if (behave.m_selection.IsSelected(El(id).m_element)) out += Utf16ToUtf8(id) + " ";
    return out;
  }
  std::string Selected() {
    return SelectedIn(T(), {u"h1", u"h2", u"h3", u"a1", u"b1", u"c1", u"a2", u"b2", u"c2"});
  }
  std::string InlineSize(const char16_t* id, const char16_t* property) {
    CComPtr<IHTMLStyle> style;
    El(id)->get_style(&style);
    CComVariant value;
    style->getAttribute(CComBSTR(property), 0, &value);
    return value.vt == VT_BSTR ? Utf16ToUtf8(value.bstrVal) : "";
  }

  CComPtr<engine::Document> doc;
  QuietSet set;
};

TEST(TableBehaviourZones, EdgeBandsOfARectangle) {
  const RECT r{100, 50, 160, 80};
  struct Case {
    POINT p;
    int zone;
  } cases[] = {
      {{130, 65}, 0},  {{100, 65}, 1},  {{102, 65}, 1},  {{103, 65}, 0}, {{158, 65}, 4}, {{160, 65}, 4},
      {{130, 50}, 2},  {{130, 78}, 8},  {{100, 50}, 3},  {{160, 80}, 12}, {{160, 50}, 6}, {{100, 80}, 9},
      // Each band tests its own axis only.
      {{101, 500}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTableBehave::GetEdgeZone(r, c.p), c.zone) << c.p.x << "," << c.p.y;
  // Too narrow for two bands: the nearer edge alone, never both.
  const RECT narrow{10, 10, 13, 40};
  EXPECT_EQ(CTableBehave::GetEdgeZone(narrow, POINT{11, 25}), 1);
  EXPECT_EQ(CTableBehave::GetEdgeZone(narrow, POINT{12, 25}), 4);
  const RECT low{10, 10, 40, 12};
  EXPECT_EQ(CTableBehave::GetEdgeZone(low, POINT{20, 10}), 2);
  EXPECT_EQ(CTableBehave::GetEdgeZone(low, POINT{20, 12}), 8);
}

TEST(TableBehaviourZones, CursorOfEachZone) {
  struct Case {
    LONG zone;
    int cursor;
  } cases[] = {{0, 4},  {1, 1},  {4, 1},  {2, 0},  {8, 0},  {3, 3},  {12, 3}, {6, 2},  {9, 2},  {17, 7}, {18, 8},
               {19, 8}, {22, 8}, {20, 5}, {24, 6}, {25, 6}, {28, 6}, {32, 9}, {-1, -1}, {5, -1}, {21, -1}};
  for (const Case& c : cases) EXPECT_EQ(CTableBehave::CursorIndexOfZone(c.zone), c.cursor) << c.zone;
}

TEST(TableBehaviourZones, TheZonesCursorsComeWithTheirHotSpots) {
  RegisterResources();
  CComPtr<CTableBehave> behave = CTableBehave::Create();
  struct Case {
    size_t index;
    DWORD x, y;
  } cases[] = {{4, 15, 15}, {5, 15, 15}, {6, 15, 15}, {7, 15, 15}, {8, 15, 15}, {9, 16, 15}};
  for (const Case& c : cases) {
    HCURSOR cursor = behave->m_cursors.GetAt(c.index);
    ASSERT_NE(cursor, nullptr) << c.index;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, c.x) << c.index;
    EXPECT_EQ(info.yHotspot, c.y) << c.index;
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
  }
  behave->SetCursor(0);
  EXPECT_EQ(::GetCursor(), behave->m_cursors.GetAt(4));
  behave->SetCursor(4);
  EXPECT_EQ(GetStandardCursorId(::GetCursor()), 32644) << "IDC_SIZEWE on a cell's right edge";
  behave->SetCursor(-1);  // outside every cell: the cursor stays
  EXPECT_EQ(GetStandardCursorId(::GetCursor()), 32644);
}

TEST(TableBehaviourScroll, StepsGrowWithTheDistanceBeyondTheEdges) {
  const RECT client{0, 0, 200, 100};
  struct Case {
    LONG v;
    int x;
  } across[] = {{0, -1},   {19, -1},  {20, 0},   {180, 0},  {181, 1},  {199, 1},  {200, 2}, {219, 2},
                {220, 3},  {239, 3},  {240, 4},  {-1, -2},  {-20, -2}, {-21, -3}, {-40, -3}, {-41, -4}};
  for (const Case& c : across) EXPECT_EQ(CTableBehave::GetScrollSteps(POINT{c.v, 50}, client).x, c.x) << c.v;
  EXPECT_EQ(CTableBehave::GetScrollSteps(POINT{100, 110}, client).y, 2);
  EXPECT_EQ(CTableBehave::GetScrollSteps(POINT{100, 50}, client).y, 0);
}

TEST(TableBehaviourScroll, TimerIdsAreTheSmallestFreeFrom101) {
  CTableBehave::CIdA timers;
  auto a = reinterpret_cast<CTableBehave*>(0x10), b = reinterpret_cast<CTableBehave*>(0x20),
       c = reinterpret_cast<CTableBehave*>(0x30);
  EXPECT_EQ(timers.Register(a), 101u);
  EXPECT_EQ(timers.Register(b), 102u);
  EXPECT_EQ(timers.Register(c), 103u);
  timers.Remove(102);
  EXPECT_EQ(timers.Find(102), nullptr);
  EXPECT_EQ(timers.FindId(b), 0u);
  EXPECT_EQ(timers.Register(b), 102u);
  EXPECT_EQ(timers.Find(103), c);
  EXPECT_EQ(timers.FindId(a), 101u);
}

TEST_F(TableBehaviour, ZonesOfPointsOnTheTable) {
  const RECT a1 = Rect(u"a1"), table = Rect(u"t");
  EXPECT_EQ(T().HitTest(Centre(u"a1")), 0);
  EXPECT_EQ(T().HitTest(POINT{a1.right - 1, (a1.top + a1.bottom) / 2}), 4);
  EXPECT_EQ(T().HitTest(POINT{(a1.left + a1.right) / 2, a1.bottom}), 8);
  // The spacing between two cells is no cell's.
  EXPECT_EQ(T().HitTest(POINT{a1.right + 2, (a1.top + a1.bottom) / 2}), -1);
  // The table's own bands come first, even over a cell.
  EXPECT_EQ(T().HitTest(POINT{(table.left + table.right) / 2, table.top}), 18);
  EXPECT_EQ(T().HitTest(POINT{table.left + 1, (table.top + table.bottom) / 2}), 17);
  // Level with the left band but far below the table: not this table's.
  EXPECT_EQ(T().HitTest(POINT{table.left + 1, table.bottom + 200}), -1);
  // The hit test the engine asks is relative to the table.
  BOOL hit = FALSE;
  LONG part = -5;
  T().HitTestPoint(POINT{a1.right - 1 - table.left, (a1.top + a1.bottom) / 2 - table.top}, &hit, &part);
  EXPECT_TRUE(hit);
  EXPECT_EQ(part, 4);
}

TEST_F(TableBehaviour, APressSelectsACellAndItsCornerBecomesTheDragHandle) {
  EXPECT_TRUE(T().OnRoutedMouseDown(Centre(u"b1")));
  EXPECT_EQ(T().m_selecting, 1);
  T().OnRoutedMouseUp(Centre(u"b1"));
  EXPECT_EQ(Selected(), "b1 ");
  EXPECT_EQ(T().m_selecting, 0);
  const RECT b1 = Rect(u"b1"), c1 = Rect(u"c1");
  EXPECT_EQ(T().HitTest(POINT{b1.left + 5, b1.top + 5}), 32);
  EXPECT_EQ(T().HitTest(POINT{c1.left + 5, c1.top + 5}), 0);
  // A press on the handle takes no selection step.
  EXPECT_TRUE(T().OnRoutedMouseDown(POINT{b1.left + 5, b1.top + 5}));
  EXPECT_EQ(T().m_dragPending, 1);
  T().OnRoutedMouseUp(POINT{b1.left + 5, b1.top + 5});
  EXPECT_EQ(Selected(), "b1 ");
}

TEST_F(TableBehaviour, DraggingFromACellSelectsEveryCellTheRectangleMeets) {
  T().OnRoutedMouseDown(Centre(u"a1"));
  T().OnRoutedMouseMove(Centre(u"b2"));
  T().OnRoutedMouseUp(Centre(u"b2"));
  EXPECT_EQ(Selected(), "a1 b1 a2 b2 ");
  EXPECT_EQ(T().m_selection.GetSize(), 1);
}

TEST_F(TableBehaviour, ALostReleaseDoesNotTurnTheNextPressIntoAnExtension) {
  T().OnRoutedMouseDown(Centre(u"a1"));
  // No release: the capture went elsewhere.
  T().OnRoutedMouseDown(Centre(u"c2"));
  T().OnRoutedMouseUp(Centre(u"c2"));
  EXPECT_EQ(Selected(), "c2 ");
}

TEST_F(TableBehaviour, BandsSelectWholeRowsOrColumnsAndClearTheOtherTables) {
  set.At(1).OnRoutedMouseDown(Centre(u"x2"));
  set.At(1).OnRoutedMouseUp(Centre(u"x2"));
  ASSERT_TRUE(set.At(1).HasSelection());
  const RECT table = Rect(u"t");
  // The left band, dragged down from the head row to the first body row: both rows whole.
  T().OnRoutedMouseDown(POINT{table.left + 1, Centre(u"h1").y});
  EXPECT_EQ(T().m_pressUnit, 2);
  T().OnRoutedMouseMove(POINT{table.left + 1, Centre(u"a1").y});
  T().OnRoutedMouseUp(POINT{table.left + 1, Centre(u"a1").y});
  EXPECT_EQ(Selected(), "h1 h2 h3 a1 b1 c1 ");
  EXPECT_FALSE(set.At(1).HasSelection()) << "a selection in one table clears the others";
  // The top band: whole columns.
  T().OnRoutedMouseDown(POINT{Centre(u"b1").x, table.top + 1});
  EXPECT_EQ(T().m_pressUnit, 1);
  T().OnRoutedMouseUp(POINT{Centre(u"b1").x, table.top + 1});
  EXPECT_EQ(Selected(), "h2 b1 b2 ");
  // Level with the left band far below the table: nothing happens to either table.
  EXPECT_FALSE(T().OnRoutedMouseDown(POINT{table.left + 1, table.bottom + 300}));
  EXPECT_EQ(Selected(), "h2 b1 b2 ");
}

TEST_F(TableBehaviour, CtrlAddsABlockAndAPressInANestedTableIsNotTheOuterTables) {
  T().OnRoutedMouseDown(Centre(u"a1"));
  T().OnRoutedMouseUp(Centre(u"a1"));
  T().m_ctrlDown = 1;
  T().SelectAt(0, Centre(u"c2"), &T().m_pressUnit);
  EXPECT_EQ(T().m_selection.GetSize(), 2);
  EXPECT_EQ(Selected(), "a1 c2 ");

  CTableBehave& outer = set.At(1);
  EXPECT_FALSE(outer.OnRoutedMouseDown(Centre(u"i1")));
  EXPECT_FALSE(outer.HasSelection());
  CComPtr<IHTMLElement> under;
  set.TableAtPoint(Centre(u"i1"), &under);
  EXPECT_TRUE(El(u"inner").IsSameObject(under)) << "the innermost table under the point";
  EXPECT_TRUE(set.IsPointOverTable(Centre(u"x2")));
  EXPECT_FALSE(set.IsPointOverTable(POINT{Rect(u"u").right + 50, Centre(u"x2").y}));
}

TEST_F(TableBehaviour, ArrowKeysMoveTheCellAndShiftArrowsGrowTheBlock) {
  T().OnRoutedMouseDown(Centre(u"a1"));
  T().OnRoutedMouseUp(Centre(u"a1"));
  T().ExtendSelectionByKey(VK_RIGHT);
  EXPECT_EQ(Selected(), "a1 b1 ");
  T().ExtendSelectionByKey(VK_RIGHT);
  EXPECT_EQ(Selected(), "a1 b1 c1 ");
  EXPECT_TRUE(T().m_selection.IsAnchorCell(El(u"a1"), T().GetTableOrigin()));
  T().MoveSelectionByKey(VK_DOWN);
  EXPECT_EQ(Selected(), "a2 ");
  T().MoveSelectionByKey(VK_RIGHT);
  T().MoveSelectionByKey(VK_RIGHT);
  EXPECT_EQ(Selected(), "c2 ");
  T().MoveSelectionByKey(VK_RIGHT);  // the last cell of its row
  EXPECT_EQ(Selected(), "c2 ");
  T().MoveSelectionByKey(VK_UP);
  T().MoveSelectionByKey(VK_UP);  // across the head's border
  EXPECT_EQ(Selected(), "h3 ");
}

TEST_F(TableBehaviour, EdgeDragsSetSizesFromTheStartSize) {
  LONG width = 0;
  El(u"b1")->get_offsetWidth(&width);
  const RECT b1 = Rect(u"b1");
  const POINT press{b1.right - 1, (b1.top + b1.bottom) / 2};
  ASSERT_TRUE(T().OnRoutedMouseDown(press));
  ASSERT_EQ(T().m_resizing, 1);
  T().OnRoutedMouseMove(POINT{press.x + 30, press.y});
  EXPECT_EQ(InlineSize(u"b1", u"width"), std::to_string(width + 30) + "px");
  T().OnRoutedMouseMove(press);
  EXPECT_EQ(InlineSize(u"b1", u"width"), std::to_string(width) + "px") << "back at the press point";
  T().OnRoutedMouseUp(press);
  EXPECT_EQ(T().m_resizing, 0);

  // The left edge of a row's first cell has no cell before it: nothing changes.
  const RECT a2 = Rect(u"a2");
  T().OnRoutedMouseDown(POINT{a2.left + 1, (a2.top + a2.bottom) / 2});
  T().OnRoutedMouseMove(POINT{a2.left + 21, (a2.top + a2.bottom) / 2});
  T().OnRoutedMouseUp(POINT{a2.left + 21, (a2.top + a2.bottom) / 2});
  EXPECT_EQ(InlineSize(u"a2", u"width"), "");

  // The bottom edge heightens the row, not the cell.
  LONG height = 0;
  ById(doc, u"a2")->get_offsetHeight(&height);
  CComPtr<IHTMLElement> row;
  El(u"a2")->get_parentElement(&row);
  LONG rowHeight = 0;
  row->get_offsetHeight(&rowHeight);
  T().OnRoutedMouseDown(POINT{Centre(u"a2").x, a2.bottom});
  T().OnRoutedMouseMove(POINT{Centre(u"a2").x, a2.bottom + 20});
  T().OnRoutedMouseUp(POINT{Centre(u"a2").x, a2.bottom + 20});
  EXPECT_EQ(InlineSize(u"a2", u"height"), "");
  CComPtr<IHTMLStyle> rowStyle;
  row->get_style(&rowStyle);
  CComVariant value;
  rowStyle->getAttribute(CComBSTR(u"height"), 0, &value);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(Utf16ToUtf8(value.bstrVal), std::to_string(rowHeight + 20) + "px");
}

TEST_F(TableBehaviour, AutoScrollTicksOfAnEdgeDragAddOnlyTheDistanceThePageScrolled) {
  LONG width = 0;
  El(u"b1")->get_offsetWidth(&width);
  const RECT b1 = Rect(u"b1");
  const POINT press{b1.right - 1, (b1.top + b1.bottom) / 2};
  ASSERT_TRUE(T().OnRoutedMouseDown(press));
  // The pointer beyond the window's right edge of a page that cannot scroll: tick after tick
  // the width stays where the pointer puts it.
  for (int tick = 0; tick < 5; ++tick) T().ScrollDuringResize(POINT{2, 0}, POINT{press.x + 40, press.y});
  EXPECT_EQ(InlineSize(u"b1", u"width"), std::to_string(width + 40) + "px");
  T().OnRoutedMouseUp(press);
}

TEST_F(TableBehaviour, TheRowAboveACellsTopEdge) {
  auto row = [&](const char16_t* cell) {
    CElementPtr above = CTableBehave::GetRowAbove(El(cell));
    if (above.IsEmpty()) return std::string("none");
    CElementPtr first;
    above.GetFirstChild(first);
    return first.IsEmpty() ? std::string("?") : TextOf(first);
  };
  EXPECT_EQ(row(u"a2"), "a1");
  EXPECT_EQ(row(u"a1"), "h1") << "the first body row's top edge is the head's last row";
  EXPECT_EQ(row(u"h1"), "none");
  EXPECT_EQ(row(u"x1"), "none") << "a table without a head";
  EXPECT_EQ(CTableBehave::GetPreviousCell(El(u"b1")).IsSameObject(El(u"a1").m_element), 1);
  EXPECT_TRUE(CTableBehave::GetPreviousCell(El(u"a1")).IsEmpty());
}

TEST_F(TableBehaviour, TheTargetTableAndItsMessages) {
  EXPECT_EQ(set.FindTargetTable(), -1);
  ASSERT_EQ(set.messages.size(), 1u);
  EXPECT_EQ(set.messages[0], "表が複数あります。どれかセルを選択して操作対象となる表を選択してください。");
  EXPECT_EQ(set.FindTargetTableQuiet(), -1);
  CComPtr<IHTMLElement> target;
  set.GetTargetTableElement(&target);
  EXPECT_FALSE(target);

  set.At(1).OnRoutedMouseDown(Centre(u"x2"));
  set.At(1).OnRoutedMouseUp(Centre(u"x2"));
  EXPECT_EQ(set.FindTargetTable(), 1);
  set.GetTargetTableElement(&target);
  EXPECT_TRUE(El(u"u").IsSameObject(target));

  // Undo remembers its table for later undos without a selection, until the set is detached.
  set.RecordSnapshot();
  set.Undo();
  EXPECT_EQ(set.m_lastTarget, 1);
  set.At(1).ClearSelection();
  set.messages.clear();
  set.Undo();
  EXPECT_TRUE(set.messages.empty());
  set.DetachAll();
  EXPECT_EQ(set.m_lastTarget, -1);
  set.Undo();
  ASSERT_EQ(set.messages.size(), 1u);
  EXPECT_EQ(set.messages[0], "表がありません！");
}

TEST_F(TableBehaviour, TheFactoryAnswersItsOwnNameOnly) {
  CComPtr<CTableBehave> behave = CTableBehave::Create();
  CComPtr<IElementBehavior> found;
  EXPECT_EQ(behave->FindBehavior(nullptr, CComBSTR(u"Quorvane_Table_Behavior"), nullptr, &found), S_OK);
  EXPECT_TRUE(found);
  found.Release();
  for (const char16_t* other : {u"quorvane_table_behavior", u"Quorvane_ClickMap_Behavior", u""}) {
    EXPECT_EQ(behave->FindBehavior(nullptr, CComBSTR(other), nullptr, &found), E_NOINTERFACE);
    EXPECT_FALSE(found);
  }
  // Detached, a behaviour drops its table and selection.
  T().OnRoutedMouseDown(Centre(u"a1"));
  CTableBehave* first = &T();
  CComPtr<CTableBehave> keep(first);
  set.DetachAll();
  EXPECT_TRUE(first->m_table.IsEmpty());
  EXPECT_FALSE(first->HasSelection());
  EXPECT_EQ(first->m_selecting, 0);
}

}  // namespace

namespace {

// A copy names the behaviour in the clipboard's data by a token that holds it; once the
// behaviour is off its table the token no longer finds it, so that nothing keeps it (and the
// table it held) alive after the bar is closed.
TEST_F(TableBehaviour, ADetachedBehaviourIsNoLongerHeldByTheCopysToken) {
  CTableBehave* behave = &T();
  behave->CopyCells();
  const DWORD token = CTransferTokens::ForObject(static_cast<IDispatch*>(behave));
  {
    CComPtr<IUnknown> held;
    held.Attach(CTransferTokens::Object(token));
    EXPECT_NE(held, nullptr) << "the copy's data names the behaviour";
  }
  set.DetachAll();
  CComPtr<IUnknown> held;
  held.Attach(CTransferTokens::Object(token));
  EXPECT_EQ(held, nullptr);
}

}  // namespace
