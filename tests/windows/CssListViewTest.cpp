// The rule list view: sorting by a column, the row tip, editing a rule through the style
// editor as one undo step, and rows through the clipboard.
#include <gtest/gtest.h>

#include "CssTestSupport.h"
#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "platform/win/Keys.h"
#include "platform/base/ServiceSlot.h"
#include "platform/com/ComPtr.h"
#include "platform/win/Clipboard.h"
#include "resources/Resources.h"
#include "windows/CssListView1.h"
#include "windows/IStyleEditors.h"

namespace {

using csstest::ListHost;

// Stands in for the style editor behind g_styleEditors, so that editing a rule cell needs no
// dialog. It notes the text it was given in seen, hands back answer, and reports OK or cancel as
// ok says; the other editors cancel at once. The tests in which it is not installed work on the
// list directly: sorting, tips, clipboard, drag data and scrolling.
class FakeStyleEditors : public IStyleEditors {
 public:
  INT_PTR EditStyleText(CWnd*, IBarsAndPanels*, const CString& initial, CString& result) override {
    seen = initial;
    // Written on cancel too, so a view that took the text without looking at the return value
    // would be caught.
    result = answer;
    return ok ? IDOK : IDCANCEL;
  }
  INT_PTR EditStyleProperty(CWnd*, IBarsAndPanels*, const CString&, CString&) override { return IDCANCEL; }
  INT_PTR EditAttributes(CWnd*, const CStringArray&, const CStringArray&, const CStringArray&, CString&) override {
    return IDCANCEL;
  }
  INT_PTR EditAttributeValue(CWnd*, const CString&, CString&) override { return IDCANCEL; }
  CString seen, answer;
  bool ok = true;
};

class CssListViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterResources(); }
  void SetUp() override {
    // The fourth column holds 10, 9 and 1, which as text would sort 1, 10, 9; only a comparison by
    // number gives 1, 9, 10.
    host.Fill({{u"div.x", u"a:1;", u"b.css", u"10", u"2", u"", u""},
               {u"div p", u"color:red;margin:0", u"a.css", u"9", u"1", u"/*c*/", u""},
               {u"a", u"x:y", u"", u"1", u"1", u"", u"@media print"}});
    host.view->ClearHistory();
    host.view->StartRecording();
  }
  ListHost<CCssListView1> host;
};

TEST_F(CssListViewTest, HasTheSevenColumnsWithTheirTitles) {
  CHeaderCtrl* header = host.List().GetHeaderCtrl();
  ASSERT_EQ(header->GetItemCount(), 7);
  char16_t title[64] = {};
  HDITEMW item{};
  // HDI_TEXT makes the header copy the title into the caller's buffer, and cchTextMax bounds that
  // copy.
  item.mask = HDI_TEXT;
  item.pszText = title;
  item.cchTextMax = 64;
  header->GetItem(6, &item);
  EXPECT_EQ(std::u16string(title), u"@特殊規則");
}

// Columns 3 and 4 compare as numbers: " +7x" reads as 7 and an empty cell as 0. The others compare
// by character code, so "div p" precedes "div.x" because the blank is below the full stop, and "B"
// precedes "a".
TEST_F(CssListViewTest, CellComparisonsFollowTheColumn) {
  struct Case {
    int column;
    const char16_t *a, *b;
    int sign;
  } cases[] = {
      {0, u"div p", u"div.x", -1}, {0, u"a b", u"a b", 0},   {0, u"a", u"a b", -1},   {3, u"9", u"10", -1},
      {3, u" +7x", u"7", 0},       {4, u"", u"0", 0},         {4, u"-2", u"1", -1},    {1, u"B", u"a", -1},
      {5, u"", u"/*", -1},
  };
  for (const Case& c : cases) {
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before comparing.
    const int got = CCssListView1::CompareCells(c.column, c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.column << " " << std::string(c.a, c.a + 1);
  }
}

TEST_F(CssListViewTest, HeaderClicksSortAndTurnTheDirectionWhateverTheColumn) {
  host.view->SortByColumn(3);
  EXPECT_EQ(host.Column(3), (std::vector<std::u16string>{u"1", u"9", u"10"}));
  host.view->SortByColumn(3);
  EXPECT_EQ(host.Column(3), (std::vector<std::u16string>{u"10", u"9", u"1"}));
  // The direction turns with each click and does not start afresh for a new column: the third
  // click sorts upwards again, and the fourth, on column 1, downwards.
  host.view->SortByColumn(0);
  EXPECT_EQ(host.Column(0), (std::vector<std::u16string>{u"a", u"div p", u"div.x"}));
  host.view->SortByColumn(1);
  EXPECT_EQ(host.Column(1), (std::vector<std::u16string>{u"x:y", u"color:red;margin:0", u"a:1;"}));
  // The other cells travel with their rows.
  EXPECT_EQ(host.Cell(1, 5), u"/*c*/");
}

// Sorting is not an undo step. It drops the earlier ones, as they were made while the rows stood
// in another order.
TEST_F(CssListViewTest, SortingEmptiesTheHistory) {
  host.List().SetItemText(0, 1, u"changed");
  // Makes sure there is a step to lose; otherwise the checks after the sort would prove nothing.
  ASSERT_TRUE(host.view->CanUndo());
  host.view->SortByColumn(2);
  EXPECT_FALSE(host.view->CanUndo());
  EXPECT_FALSE(host.view->CanRedo());
}

// The rule is broken after each semicolon and set in braces, and every following cell but the last
// is followed by a separator. The number is padded to six characters, so "9" gets five blanks.
TEST_F(CssListViewTest, TheTipShowsOneDeclarationALine) {
  CString cells[7] = {u"div p", u"color:red;margin:0", u"a.css", u"9", u"1", u"/*c*/", u""};
  const std::u16string sep = u"\r\n-------------\r\n";
  EXPECT_EQ(std::u16string(CCssListView1::BuildTip(cells).GetString()),
            u"div p\r\n{\r\ncolor:red;\r\nmargin:0\r\n}\r\n" + sep + u"a.css" + sep + u"9     " + sep + u"1" + sep + u"/*c*/" +
                sep);
  // A semicolon at the end also breaks the line, which leaves an empty line before the closing
  // brace.
  cells[1] = u"a:1;";
  EXPECT_NE(std::u16string(CCssListView1::BuildTip(cells).GetString()).find(u"{\r\na:1;\r\n\r\n}"), std::u16string::npos);
}

TEST_F(CssListViewTest, ARuleIsEditedOneDeclarationALineAndUndoneInOneStep) {
  FakeStyleEditors editors;
  // The view finds the editor through this slot, so the fake must be in place before EditCell is
  // called.
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  // The editor works with one declaration a line and the cell with semicolons, so the text is
  // converted both ways. The line break at the end must not add a semicolon to the cell.
  editors.answer = u"color:blue\r\nwidth:10px\r\n";
  host.view->EditCell(1, kColRule);
  EXPECT_EQ(std::u16string(editors.seen.GetString()), u"color:red\r\nmargin:0");
  EXPECT_EQ(host.Cell(1, 1), u"color:blue;width:10px");
  host.view->Undo();
  EXPECT_EQ(host.Cell(1, 1), u"color:red;margin:0");
  host.view->Redo();
  EXPECT_EQ(host.Cell(1, 1), u"color:blue;width:10px");

  editors.ok = false;
  host.view->EditCell(1, kColRule);
  EXPECT_EQ(host.Cell(1, 1), u"color:blue;width:10px");
  // No row below the last one: nothing opens, nothing changes.
  editors.seen.Empty();
  // Back to OK, so that only the missing row can keep the edit from happening. An empty seen then
  // shows that the editor was not called.
  editors.ok = true;
  host.view->EditCell(7, kColRule);
  EXPECT_TRUE(editors.seen.IsEmpty());
}

// With no editor in the slot EditCell must return without touching the cell and without leaving an
// empty undo step.
TEST_F(CssListViewTest, WithoutAStyleEditorARuleCellStaysAsItIs) {
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, nullptr);
  host.view->EditCell(1, kColRule);
  EXPECT_EQ(host.Cell(1, 1), u"color:red;margin:0");
  EXPECT_FALSE(host.view->CanUndo());
}

TEST_F(CssListViewTest, CopiedRowsArePastedIntoAnotherListWithEveryCell) {
  ListHost<CCssListView1> other;
  // The second list keeps a history of its own, so the Undo at the end acts on its pastes and not
  // on the list copied from.
  other.view->StartRecording();
  // Rows that are not neighbours: they must arrive next to each other, as rows 0 and 1.
  host.Select({0, 2});
  host.view->CopySelectedRows();
  other.view->Paste();
  ASSERT_EQ(other.List().GetItemCount(), 2);
  for (int c = 0; c < kCssColumns; ++c) {
    EXPECT_EQ(other.Cell(0, c), host.Cell(0, c)) << c;
    EXPECT_EQ(other.Cell(1, c), host.Cell(2, c)) << c;
  }
  // Pasting before the selected row.
  other.Select({1});
  other.view->Paste();
  EXPECT_EQ(other.Column(), (std::vector<std::u16string>{u"div.x", u"div.x", u"a", u"a"}));
  // Each paste is a step of its own without a group made by the test: one Undo takes back the
  // second paste and leaves the first.
  other.view->Undo();
  EXPECT_EQ(other.Column(), (std::vector<std::u16string>{u"div.x", u"a"}));
}

TEST_F(CssListViewTest, CuttingEveryRowIsUndoneInOneStep) {
  host.Select({0, 1, 2});
  const auto before = host.Column(1);
  host.view->CutSelectedRows();
  EXPECT_EQ(host.List().GetItemCount(), 0);
  host.view->Undo();
  EXPECT_EQ(host.Column(1), before);
  // The rule column alone would not show whether the other cells came back with their row.
  EXPECT_EQ(host.Cell(2, 6), u"@media print");
}

TEST_F(CssListViewTest, CssTextOfAnotherProgramBecomesRows) {
  CComPtr<CDataObj> data(new CDataObj);
  data->SetUnicodeText(u"p{color:red}\n@media print{h1{margin:0}}");
  ASSERT_TRUE(data->CopyToClipboard());
  // Without a selection the pasted rows go to the end, here to 3 and 4 after the three of the
  // fixture.
  host.Select({});
  host.view->Paste();
  ASSERT_EQ(host.List().GetItemCount(), 5);
  EXPECT_EQ(host.Cell(3, 0), u"p");
  EXPECT_EQ(host.Cell(3, 1), u"color:red");
  // Plain CSS text names no sheet, so the href cell stays empty.
  EXPECT_EQ(host.Cell(3, 2), u"");
  EXPECT_EQ(host.Cell(4, 1), u"margin:0");
  EXPECT_NE(host.Cell(4, 6).find(u"@media print"), std::u16string::npos);
}

TEST_F(CssListViewTest, ADragOverItsOwnListMovesAndOverAnotherCopies) {
  ListHost<CCssListView1> other;
  host.Select({0});
  CArray<int> rows;
  rows.Add(0);
  CCssListText text;
  CString xml, css;
  text.RowsToXml(host.List(), rows, u"FromUpperView", xml);
  text.RowsToCss(host.List(), rows, css);
  CComPtr<CDataObj> data(new CDataObj);
  // The window the rows come from travels with them, so a view can tell its own rows from those of
  // another list. The control key turns the default effect round in both cases: move becomes copy
  // in the own list, and copy becomes move in another.
  data->SetCssListRows(host.view->m_hWnd, xml, css);
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  EXPECT_EQ(host.view->DropEffectFor(reader, 0), DROPEFFECT_MOVE);
  EXPECT_EQ(host.view->DropEffectFor(reader, MK_CONTROL), DROPEFFECT_COPY);
  EXPECT_EQ(other.view->DropEffectFor(reader, 0), DROPEFFECT_COPY);
  EXPECT_EQ(other.view->DropEffectFor(reader, MK_CONTROL), DROPEFFECT_MOVE);
  // The drop of those rows into the other list: all seven cells arrive.
  EXPECT_EQ(other.view->InsertFromData(reader, 0, TRUE), 1);
  for (int c = 0; c < kCssColumns; ++c) EXPECT_EQ(other.Cell(0, c), host.Cell(0, c)) << c;
}

TEST_F(CssListViewTest, ADragNearTheTopOrBottomEdgeScrollsTheRulesAcross) {
  // Makes the list longer than one page, since otherwise nothing could scroll; the assertion below
  // guards this.
  for (int i = 0; i < 60; ++i) host.Fill({{u"p", u"x:y", u"", u"1", u"1", u"", u""}});
  CListCtrl& list = host.List();
  CRect client, first;
  host.view->GetClientRect(&client);
  // Measured before any scrolling: the top of row 0 is where the rows begin under the header, and
  // its height gives the places of the others.
  list.GetItemRect(0, &first, LVIR_BOUNDS);
  const int page = list.GetCountPerPage();
  ASSERT_LT(page, list.GetItemCount());
  // ScrollForDragAt takes a screen position, so the client height is converted first.
  auto at = [&](int y) {
    CPoint p(client.CenterPoint().x, y);
    host.view->ClientToScreen(&p);
    return POINT{p.x, p.y};
  };
  // The steps build on one another, as each starts from the top row the one before it left: 0, 0,
  // 1, 2, 1, 1. The first row scrolls back only when there are rows above it, which is why the
  // same height gives FALSE at first and TRUE later. Over the header nothing scrolls, although row
  // 0 is still hidden then.
  struct Step {
    const char* where;
    int y;
    BOOL scrolls;
    int top;
  } steps[] = {
      {"in the middle", client.CenterPoint().y, FALSE, 0},
      {"on the first row at the top", first.top + 2, FALSE, 0},
      {"on the last row shown", first.top + (page - 1) * first.Height() + 2, TRUE, 1},
      {"there again", first.top + (page - 1) * first.Height() + 2, TRUE, 2},
      {"on the first row shown", first.top + 2, TRUE, 1},
      {"over the header", first.top - 4, FALSE, 1},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(host.view->ScrollForDragAt(at(step.y)), step.scrolls) << step.where;
    EXPECT_EQ(list.GetTopIndex(), step.top) << step.where;
  }
  host.view->StopDragScroll();
}

}  // namespace
