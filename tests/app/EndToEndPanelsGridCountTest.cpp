// The grid layout panel in the running editor with the counts a user may type into its
// editable lists: a count far beyond the lists' choices makes a grid of the largest count the
// panel makes, and says so in the list, instead of a page of rows times columns cells; a count
// typed in full-width digits counts as the number it shows.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/TB_GridLayout.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndPage.h"

namespace {

const char kPanelsGridPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>格子</title>\n</head>\n"
    "<body>\n<div id=\"rows\" style=\"width:300px\">行</div>\n<div id=\"columns\" style=\"width:300px\">列</div>\n"
    "<div id=\"wide\" style=\"width:300px\">全角</div>\n</body>\n</html>\n";

class EndToEndPanelsGridCount : public EndToEndPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-panels-grid-count", kPanelsGridPage);
    StartOnPage();
  }
  void PanelsGridClick(CTB_Base& panel, int buttonId) {
    HWND button = ::GetDlgItem(panel.GetSafeHwnd(), buttonId);
    ASSERT_NE(button, nullptr);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    driver->Pump();
  }
  static int PanelsGridTracks(const CElementPtr& grid, const char16_t* property) {
    CString list;
    grid.GetInlineStyleValue(property, list);
    int tracks = 0;
    for (int i = 0; i < list.GetLength(); ++i)
      if (list[i] != u' ' && (i == 0 || list[i - 1] == u' ')) ++tracks;
    return tracks;
  }
  static int PanelsGridChildren(const CElementPtr& grid) {
    int count = 0;
    CElementPtr child;
    grid.GetFirstChild(child);
    while (!child.IsEmpty()) {
      ++count;
      CElementPtr next;  // stays empty after the last child
      child.GetNextSibling(next);
      child = next;
    }
    return count;
  }
};

TEST_F(EndToEndPanelsGridCount, ACountBeyondTheLargestMakesTheLargestGridAndFullWidthDigitsCount) {
  struct Case {
    const char* what;
    const char16_t* host;
    const char16_t* rows;
    const char16_t* columns;
    int rowTracks, columnTracks;  // guide tracks included
    const char16_t* rowsShown;
    const char16_t* columnsShown;
  };
  const Case cases[] = {
      {"columns beyond the largest", u"columns", u"1", u"130", 2, 101, u"1", u"100"},
      // Read into an int it would wrap around to 2.
      {"rows beyond the range of int", u"rows", u"4294967298", u"2", 101, 3, u"100", u"2"},
      {"full-width digits", u"wide", u"３", u"２", 4, 3, u"３", u"２"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CElementPtr host(El(c.host));
    View()->SelectElement(El(c.host));
    auto* panel = dynamic_cast<CTB_GridLayout*>(ShowPanelFor(command::kGridLayout));
    ASSERT_NE(panel, nullptr);
    panel->SetDlgItemText(CTB_GridLayout::IDC_ROWS, c.rows);
    panel->SetDlgItemText(CTB_GridLayout::IDC_COLUMNS, c.columns);
    PanelsGridClick(*panel, CTB_GridLayout::IDC_CREATE);
    CElementPtr grid;
    host.GetLastChild(grid);
    ASSERT_FALSE(grid.IsEmpty());
    EXPECT_EQ(PanelsGridTracks(grid, u"-ms-grid-rows"), c.rowTracks);
    EXPECT_EQ(PanelsGridTracks(grid, u"-ms-grid-columns"), c.columnTracks);
    // Guide cells for every content row and column, and one cell for every pair of them.
    const int rows = c.rowTracks - 1;
    const int columns = c.columnTracks - 1;
    EXPECT_EQ(PanelsGridChildren(grid), rows + columns + rows * columns);
    CString shown;
    panel->GetDlgItemText(CTB_GridLayout::IDC_ROWS, shown);
    EXPECT_EQ(shown, CString(c.rowsShown));
    panel->GetDlgItemText(CTB_GridLayout::IDC_COLUMNS, shown);
    EXPECT_EQ(shown, CString(c.columnsShown));
    panel->HidePanel();
  }
}

}  // namespace
