// Random command sequences on random tables with spans: after every command the grid stays
// rectangular, without holes, and every cell's span lies inside the table in one piece.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <tuple>
#include <vector>

#include "TableTestUtil.h"
#include "tables/TableBehave.h"
#include "tables/TableClip.h"

using namespace tabletest;

namespace {

// Builds random tables, runs editing commands on them and checks the grid after each one.
// RandomTable writes the markup, the test loads it, RunCommand turns a number into a call on the
// behave, and GridFault reads the table back. One generator is passed by reference through all of
// this, so a seed fixes the spans, selections and commands, and the order of the draws matters. A
// second group runs the commands on huge spans and bounds the row length, and a last test pastes a
// block with extreme numbers. The class answers the commands' questions itself so that none waits
// for a user.
class CommandPropertyQuietBehave : public CTableBehave {
 public:
  void ShowCutRefusal() override {}
  bool AskSplitMergedCells() override { return true; }
};

// A whole table of rows x columns positions with a few spanning cells placed where they fit.
std::string RandomTable(std::mt19937& random, int& counter) {
  const int rows = 1 + static_cast<int>(random() % 5);
  const int columns = 1 + static_cast<int>(random() % 5);
  // Holds for each position the id of the cell that covers it, or -1 while it is free. An id is an
  // index into spans and origins, which grow together.
  std::vector<std::vector<int>> owner(rows, std::vector<int>(columns, -1));
  std::vector<std::pair<int, int>> spans;  // (rowSpan, colSpan) per cell
  std::vector<std::pair<int, int>> origins;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // A position covered by an earlier span gets no cell of its own, because the markup has no
      // td for it.
      if (owner[r][c] >= 0) continue;
      int rs = 1, cs = 1;
      if (random() % 3 == 0) {
        rs = 1 + static_cast<int>(random() % 3);
        cs = 1 + static_cast<int>(random() % 3);
        // Clips the span to the table, so that no cell starts out reaching past the edge: with 4
        // rows and r = 3, a height of 3 becomes 1.
        rs = std::min(rs, rows - r);
        cs = std::min(cs, columns - c);
        // Shrink until the rectangle is free.
        for (bool free = false; !free;) {
          free = true;
          for (int i = r; i < r + rs && free; ++i)
            for (int k = c; k < c + cs && free; ++k)
              if (owner[i][k] >= 0) free = false;
          if (!free) {
            // Width gives way before height. The position (r, c) itself is free, so the loop ends
            // at one by one at the latest. With column 2 covered from above, a span of 1 x 3 at
            // column 0 shrinks to 1 x 2.
            if (cs > 1) --cs; else --rs;
          }
        }
      }
      const int id = static_cast<int>(spans.size());
      for (int i = r; i < r + rs; ++i)
        for (int k = c; k < c + cs; ++k) owner[i][k] = id;
      spans.push_back({rs, cs});
      origins.push_back({r, c});
    }
  }
  std::string html = "<table id=t>";
  // The thead is never closed here; in HTML the end of the table closes it, so all rows then fall
  // into the header section.
  if (random() % 2) html += "<thead>";
  for (int r = 0; r < rows; ++r) {
    // A row is written even when no cell starts in it, which gives empty rows covered wholly from
    // above.
    html += "<tr>";
    // Ids were given row by row and left to right, so walking them in order writes the cells of a
    // row in their column order.
    for (std::size_t id = 0; id < spans.size(); ++id) {
      if (origins[id].first != r) continue;
      html += "<td";
      if (spans[id].first > 1) html += " rowspan=" + std::to_string(spans[id].first);
      if (spans[id].second > 1) html += " colspan=" + std::to_string(spans[id].second);
      // The counter runs on from table to table, so the texts stay distinct and a failure's
      // history can tell the cells apart.
      html += ">c" + std::to_string(counter++) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table>";
}

// Indexed by the command number, so the order must match the cases of RunCommand.
const char* const kCommandNames[] = {"insert row", "insert column", "delete row", "delete column",
                                     "merge horizontally", "merge vertically", "split", "cut left",
                                     "cut up", "enlarge"};

void RunCommand(int command, CTableBehave& b, std::mt19937& random) {
  switch (command) {
    case 0: b.InsertRow(); break;
    case 1: b.InsertColumn(); break;
    case 2: b.DeleteRow(); break;
    case 3: b.DeleteColumn(); break;
    case 4: b.MergeCellsHorizontally(); break;
    case 5: b.MergeCellsVertically(); break;
    case 6: b.UnmergeCells(); break;
    // The argument picks the direction that closes the gap: 1 moves cells in from the right, 2
    // from below.
    case 7: b.CutCells(1); break;
    case 8: b.CutCells(2); break;
    // Each amount is 0 or 1, so enlarging by nothing is among the cases.
    default: b.EnlargeTable(static_cast<int>(random() % 2), static_cast<int>(random() % 2)); break;
  }
}

TEST(CommandPropertyTest, RandomCommandsKeepTheGridWhole) {
  int counter = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    // A fresh generator for each seed lets a reported seed be replayed alone; just the numbers in
    // the cell texts then differ.
    std::mt19937 random(seed);
    const std::string html = RandomTable(random, counter);
    auto doc = LoadHtml(html);
    CElementPtr table = ById(doc, u"t");
    // The table must be whole before the first command, or its own fault would be blamed on that
    // command.
    ASSERT_EQ(GridFault(table), "") << html;
    CommandPropertyQuietBehave behave;
    behave.SetTable(table);
    std::string history = html;
    for (int step = 0; step < 8; ++step) {
      // The cells are read again at each step, since the command before may have added or removed
      // some.
      CLocElemA all = AllCells(table);
      // Deletions can leave no cell at all, and the remainders below would then divide by zero.
      if (all.IsEmpty()) break;
      // A random selection: one to three cells, or a run of neighbours in cell order.
      CElementPtrA cells;
      const int n = 1 + static_cast<int>(random() % 3);
      if (random() % 2) {
        const int first = static_cast<int>(random() % all.GetSize());
        // A run near the end is cut short: with 6 cells, first = 5 and n = 3 select one cell.
        for (int i = first; i < first + n && i < all.GetSize(); ++i) cells.Add(all[i].elem);
      } else {
        // Draws with repetition, so the same cell may be added twice.
        for (int i = 0; i < n; ++i) cells.Add(all[random() % all.GetSize()].elem);
      }
      behave.m_selection.ClearAll();
      behave.m_selection.SelectCells(cells);
      const int command = static_cast<int>(random() % 10);
      std::string selected;
      // The texts are taken before the command runs, because it may delete or merge these cells.
      for (const CElementPtr& cell : cells) selected += TextOf(cell) + " ";
      RunCommand(command, behave, random);
      CString after;
      table.GetOuterHtml(after);
      history += std::string("\n  ") + kCommandNames[command] + " on " + selected + "-> " + U8(after);
      const std::string fault = GridFault(table);
      // The assertion leaves the test at the first fault, so the history ends with the command
      // that caused it.
      ASSERT_EQ(fault, "") << "seed " << seed << ":\n" << history;
    }
  }
}

}  // namespace

namespace {

// Each command on each page of huge spans is a case of its own, so that they run side by side.
constexpr const char* kHugeSpanPages[] = {
    "<table id=t><tr><td rowspan=2147483647 colspan=2147483647>a<td>b<tr><td>c<td>d</table>",
    "<table id=t><tr><td>a<td colspan=99999999>b<tr><td rowspan=99999999>c<td>d</table>",
};

// The parameter is a pair: the index of the page and the command number for RunCommand.
class HugeSpans : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(HugeSpans, NeitherOverflowNorHang) {
  const char* page = kHugeSpanPages[std::get<0>(GetParam())];
  const int command = std::get<1>(GetParam());
  // The loop runs for 0 and 3. With four cells it selects the first and second, then the last and,
  // through the remainder, the first.
  for (int cell = 0; cell < 4; cell += 3) {
    // Each pass loads the page anew, so the second does not work on what the first left.
    auto doc = LoadHtml(page);
    CElementPtr table = ById(doc, u"t");
    CommandPropertyQuietBehave behave;
    behave.SetTable(table);
    CLocElemA all = AllCells(table);
    CElementPtrA selected;
    selected.Add(all[cell % all.GetSize()].elem);
    selected.Add(all[(cell + 1) % all.GetSize()].elem);
    behave.m_selection.SelectCells(selected);
    std::mt19937 random(command);
    RunCommand(command, behave, random);
    CGrid grid;
    grid.Build(table);
    // One clipped span beside one plain cell makes a row of kMaxColSpan + 1 positions; the bound
    // is twice that, which leaves room for a command that widens the table.
    EXPECT_LE(grid.GetMaxRowLength(), 2 * CGrid::kMaxColSpan + 2) << page << " " << kCommandNames[command];
  }
}

// Range leaves out its end, so the commands are 0 to 9 and two pages give 20 cases. A new command
// needs the 10 raised as well.
INSTANTIATE_TEST_SUITE_P(EveryCommand, HugeSpans,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kHugeSpanPages))),
                                            ::testing::Range(0, 10)));

TEST(CommandPropertyTest, HugeNumbersInALocationTextAreBounded) {
  auto doc = LoadHtml("<table id=t><tr><td>a<td>b<tr><td>c<td>d</table>");
  CElementPtr table = ById(doc, u"t");
  CommandPropertyQuietBehave behave;
  behave.SetTable(table);
  CTableCellBlock block;
  CTableClip::ParseLocationText(u"<-2147483648,2147483647>{1}[0,0,0,0](2147483647,-2147483648,2147483647,2147483647)",
                                block);
  block.texts.Add(CString(u"<td>x</td>"));
  // The target row is 1073741823, far below the two rows of the table, and the paste must leave
  // the table as it was.
  behave.PasteBlock(block, {2147483647 / 2, 0}, 1);
  EXPECT_EQ(PictureOf(table), "a b | c d");
}

}  // namespace
