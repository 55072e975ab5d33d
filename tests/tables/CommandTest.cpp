// The structural commands on a table of cases: the markup they leave and a whole grid.
#include <gtest/gtest.h>

#include "TableTestUtil.h"
#include "tables/TableBehave.h"

using namespace tabletest;

namespace {

// The table's rows as the engine writes them, short: no end tags and no TR start tags, the
// rows separated by "|".
std::string Rows(const CElementPtr& table) {
  CElementPtrA rows;
  CTableElementPtr(table).GetTableRows(rows);
  std::string out;
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    CString html;
    rows[r].GetInnerHtml(html);
    // The separator goes before each row but the first, so an empty last row still shows, as a "|"
    // at the end of the text.
    if (r) out += "|";
    out += U8(html);
  }
  // Both end tags are five characters long, which the erase count relies on. The search starts
  // over after each removal until none is left, so <td>a</td><td>b</td> becomes <td>a<td>b.
  for (const char* end : {"</td>", "</th>"})
    for (std::size_t at = out.find(end); at != std::string::npos; at = out.find(end)) out.erase(at, 5);
  return out;
}

// Answers the two questions of the commands without a message box.
class CommandQuietBehave : public CTableBehave {
 public:
  // Counts the refusal and shows nothing, so that a case can state how many it expects.
  void ShowCutRefusal() override { ++refusals; }
  // Says yes to the split unless a test sets answer to false; the cases below leave it at true.
  bool AskSplitMergedCells() override {
    ++questions;
    return answer;
  }
  int refusals = 0;
  int questions = 0;
  bool answer = true;
};

// One row of the case table: the markup to start from, what to select, the command to run and the
// markup it must leave.
struct CommandCase {
  const char* name;
  const char* table;  // the rows of a table
  // Cells are named by their text, so the texts within one table must differ. A text that no cell
  // has selects nothing and raises no failure by itself.
  std::vector<const char*> selected;
  // Takes the base class, so a case can pass any call with its arguments, such as CutCells(1) or
  // EnlargeTable(1, 1).
  std::function<void(CTableBehave&)> command;
  const char* rows;  // the rows afterwards
  // Cases that leave this out still check it: they require that the command was not refused.
  int refusals = 0;
};

// Each case becomes a test of its own, so a failing one does not keep the others from running.
class CommandCaseTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandCaseTest, LeavesExpectedMarkupAndWholeGrid) {
  const CommandCase& c = GetParam();
  auto doc = LoadHtml(std::string("<table id=t>") + c.table + "</table>");
  CElementPtr table = ById(doc, u"t");
  CommandQuietBehave behave;
  behave.SetTable(table);
  CElementPtrA cells;
  CLocElemA all = AllCells(table);
  // The outer loop walks the names, so the cells are selected in the order the case lists them and
  // not in table order. An empty list leaves the selection empty, as the enlarge cases need.
  for (const char* text : c.selected)
    for (const CLocElem& cell : all)
      if (TextOf(cell.elem) == text) cells.Add(cell.elem);
  behave.m_selection.SelectCells(cells);
  c.command(behave);
  // These are expectations and not assertions, so one run reports the markup, the grid and the
  // refusals together.
  EXPECT_EQ(Rows(table), c.rows);
  // Matching markup alone does not show that the spans fit together, for the expected text could
  // itself describe a table with holes.
  EXPECT_EQ(GridFault(table), "");
  EXPECT_EQ(behave.refusals, c.refusals);
}

// Inserted cells hold &nbsp;, while cells made by splitting, enlarging or cutting are empty. A
// span that shrinks to one keeps its attribute, as in colspan="1", but a split cell loses it.
// Inserting works once per row or column of the selected cell: c with colspan 2 stands on columns
// 2 and 3, a column goes in before each, so c grows to 4 and the row below becomes d, e, blank, f,
// blank, g. A refused cut leaves the table as it was and counts one refusal.
const CommandCase kCommandCases[] = {
    {"insert row before a plain row", "<tr><td>a<td>b<tr><td>c<td>d", {"c"}, [](CTableBehave& b) { b.InsertRow(); },
     "<td>a<td>b|<td>&nbsp;<td>&nbsp;|<td>c<td>d"},
    {"insert row moves a cell starting in the row into the new row",
     "<tr><td>a<td>b<td>c<tr><td colspan=2>d<td>e", {"e"}, [](CTableBehave& b) { b.InsertRow(); },
     "<td>a<td>b<td>c|<td colspan=\"2\" rowspan=\"2\">d<td>&nbsp;|<td>e"},
    {"insert row inside a span from above grows it", "<tr><td rowspan=3>a<td>b<tr><td>c<tr><td>d", {"c"},
     [](CTableBehave& b) { b.InsertRow(); }, "<td rowspan=\"4\">a<td>b|<td>&nbsp;|<td>c|<td>d"},
    {"insert row at a two-row cell inserts before both rows", "<tr><td rowspan=2>a<td>b<tr><td>c", {"a"},
     [](CTableBehave& b) { b.InsertRow(); }, "<td rowspan=\"4\">a<td>&nbsp;|<td>b|<td>&nbsp;|<td>c"},
    {"insert column", "<tr><td>a<td>b<tr><td>c<td>d", {"b"}, [](CTableBehave& b) { b.InsertColumn(); },
     "<td>a<td>&nbsp;<td>b|<td>c<td>&nbsp;<td>d"},
    {"insert columns at a wide cell widens it once per column", "<tr><td>a<td>b<td colspan=2>c<tr><td>d<td>e<td>f<td>g",
     {"c"}, [](CTableBehave& b) { b.InsertColumn(); }, "<td>a<td>b<td colspan=\"4\">c|<td>d<td>e<td>&nbsp;<td>f<td>&nbsp;<td>g"},
    {"delete both columns of a wide cell", "<tr><td>a<td colspan=2>b<tr><td>c<td>d<td>e", {"b"},
     [](CTableBehave& b) { b.DeleteColumn(); }, "<td>a|<td>c"},
    {"delete columns under part of a wide cell narrows it", "<tr><td>a<td colspan=3>b<tr><td>c<td>d<td>e<td>f",
     {"d", "e"}, [](CTableBehave& b) { b.DeleteColumn(); }, "<td>a<td colspan=\"1\">b|<td>c<td>f"},
    {"delete the row a span from above reaches", "<tr><td rowspan=2>a<td>b<tr><td>c", {"c"},
     [](CTableBehave& b) { b.DeleteRow(); }, "<td rowspan=\"1\">a<td>b"},
    {"delete the row a span starts in moves the cell down", "<tr><td rowspan=2>a<td>b<tr><td>c", {"b"},
     [](CTableBehave& b) { b.DeleteRow(); }, "<td rowspan=\"1\">a<td>c"},
    {"merge three cells of a row", "<tr><td>a<td>b<td>c<tr><td>d<td>e<td>f", {"a", "b", "c"},
     [](CTableBehave& b) { b.MergeCellsHorizontally(); }, "<td colspan=\"3\">abc|<td>d<td>e<td>f"},
    {"merge across different heights does nothing", "<tr><td rowspan=2>a<td>b<tr><td>c", {"a", "b"},
     [](CTableBehave& b) { b.MergeCellsHorizontally(); }, "<td rowspan=\"2\">a<td>b|<td>c"},
    {"merge two cells of a column", "<tr><td>a<td>b<tr><td>c<td>d", {"a", "c"},
     [](CTableBehave& b) { b.MergeCellsVertically(); }, "<td rowspan=\"2\">ac<td>b|<td>d"},
    {"merge vertically cells of different width does nothing", "<tr><td colspan=2>a<tr><td>b<td>c", {"a", "b"},
     [](CTableBehave& b) { b.MergeCellsVertically(); }, "<td colspan=\"2\">a|<td>b<td>c"},
    {"split a two by two cell", "<tr><td rowspan=2 colspan=2>a<td>b<tr><td>c", {"a"},
     [](CTableBehave& b) { b.UnmergeCells(); }, "<td>a<td><td>b|<td><td><td>c"},
    {"enlarge by rows and columns", "<tr><td>a<td>b<tr><td>c<td>d", {},
     [](CTableBehave& b) { b.EnlargeTable(1, 1); }, "<td>a<td>b<td>|<td>c<td>d<td>|<td><td><td>"},
    {"enlarge takes the width of the widest grid row", "<tr><td colspan=2>a<td>b<tr><td>c<td>d<td>e", {},
     [](CTableBehave& b) { b.EnlargeTable(1, 0); }, "<td colspan=\"2\">a<td>b|<td>c<td>d<td>e|<td><td><td>"},
    {"cut with shift left", "<tr><td>a<td>b<td>c<tr><td>d<td>e<td>f", {"b"}, [](CTableBehave& b) { b.CutCells(1); },
     "<td>a<td>c<td>|<td>d<td>e<td>f"},
    {"cut a wide cell with shift left", "<tr><td colspan=2>a<td>b<tr><td>c<td>d<td>e", {"a"},
     [](CTableBehave& b) { b.CutCells(1); }, "<td>b<td><td>|<td>c<td>d<td>e"},
    {"cut left of a tall cell in one row only is refused", "<tr><td>a<td rowspan=2>b<tr><td>c", {"a"},
     [](CTableBehave& b) { b.CutCells(1); }, "<td>a<td rowspan=\"2\">b|<td>c", 1},
    {"cut left of a tall cell in both rows", "<tr><td>a<td rowspan=2>b<tr><td>c", {"a", "c"},
     [](CTableBehave& b) { b.CutCells(1); }, "<td rowspan=\"2\">b<td>|<td>"},
    {"cut a tall cell whose lower row holds no cells refills that row", "<tr><td rowspan=2>a<tr>", {"a"},
     [](CTableBehave& b) { b.CutCells(1); }, "<td>|<td>"},
    {"delete row keeps an empty row that spans stand on", "<tr><td rowspan=2>a<td rowspan=2>b<tr><tr><td>c<td>d",
     {"c"}, [](CTableBehave& b) { b.DeleteRow(); }, "<td rowspan=\"2\">a<td rowspan=\"2\">b|"},
    {"cut with shift up", "<tr><td>a<td>x<tr><td>b<td>y<tr><td>c<td>z", {"a"}, [](CTableBehave& b) { b.CutCells(2); },
     "<td>b<td>x|<td>c<td>y|<td><td>z"},
    {"cut above part of a wide cell is refused", "<tr><td>a<td>b<tr><td colspan=2>c", {"a"},
     [](CTableBehave& b) { b.CutCells(2); }, "<td>a<td>b|<td colspan=\"2\">c", 1},
    {"cut above all of a wide cell moves it up", "<tr><td>a<td>b<tr><td colspan=2>c", {"a", "b"},
     [](CTableBehave& b) { b.CutCells(2); }, "<td colspan=\"2\">c|<td><td>"},
};

INSTANTIATE_TEST_SUITE_P(Commands, CommandCaseTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) {
                           // GoogleTest builds the test's name from this text, so two cases must
                           // not end up with the same one.
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "insert
                           // column" becomes insert_column. The cast in the check matters because
                           // isalnum is undefined for negative values, which a plain char can
                           // have.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
