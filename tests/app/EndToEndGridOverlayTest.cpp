// The design view's grid overlay in the running editor, on a grid the grid layout panel made:
// the cells it measures from the guide cells are the cells the engine lays out, the track
// button's slider rewrites the container's track list (and the engine lays the new tracks out
// under the same cells), and the corner handles move an item or make it span cells; the source
// follows every change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/GridTrackSlider.h"
#include "panels/TB_GridLayout.h"
#include "platform/base/Utf.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "tables/GridOverlay.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

std::string GridOverlayPageHtml() {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>格子</title>\n"
         "<style>body{font:14px sans-serif;margin:0}</style>\n</head>\n<body>\n"
         "<div id=\"host\" style=\"margin:40px 0 0 60px;width:420px\">host</div>\n</body>\n</html>\n";
}

std::string Placement(const CElementPtr& cell) {
  CString row, column;
  cell.GetInlineStyleValue(u"-ms-grid-row", row);
  cell.GetInlineStyleValue(u"-ms-grid-column", column);
  return row.ToUtf8() + "," + column.ToUtf8();
}

class EndToEndGridOverlay : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-grid-overlay-e2e", GridOverlayPageHtml());
    // The grid panel makes a grid of 2 rows and 3 columns inside the host.
    View()->SelectElement(Page()->elementById(u"host"));
    const RECT anchor{100, 100, 124, 122};
    Frame()->GetToolBars()->GetAssists()->ShowPanelFor(command::kGridLayout, &anchor);
    driver->Pump();
    auto* panel = dynamic_cast<CTB_GridLayout*>(Frame()->GetAssistPanel(command::kGridLayout));
    ASSERT_NE(panel, nullptr);
    panel->SetDlgItemText(CTB_GridLayout::IDC_ROWS, u"2");
    panel->SetDlgItemText(CTB_GridLayout::IDC_COLUMNS, u"3");
    HWND create = ::GetDlgItem(panel->GetSafeHwnd(), CTB_GridLayout::IDC_CREATE);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_GridLayout::IDC_CREATE, BN_CLICKED), reinterpret_cast<LPARAM>(create));
    driver->Pump();
    m_grid = panel->GetElement();
    ASSERT_FALSE(m_grid.IsEmpty());
    panel->HidePanel();
    driver->Pump();
    m_overlay = dynamic_cast<CGridOverlay*>(View()->GetGridOverlay());
    ASSERT_NE(m_overlay, nullptr);
  }

  // The child of the grid at that placement (1-based, as written), guide or content.
  CElementPtr CellAt(int row, int column) const {
    CElementPtrA children;
    m_grid.GetChildren(children);
    const std::string wanted = std::to_string(row) + "," + std::to_string(column);
    for (const CElementPtr& child : children)
      if (Placement(child) == wanted) return child;
    return CElementPtr();
  }
  // Where the engine laid the element out, on the screen, last pixels included.
  RECT ScreenRect(const CElementPtr& element) const {
    RECT r{};
    element.GetRect(r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ClientToScreen(PageWindow(), &a);
    ::ClientToScreen(PageWindow(), &b);
    return RECT{a.x, a.y, b.x, b.y};
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  static RECT WindowRect(CWnd& window) {
    RECT r{};
    window.GetWindowRect(&r);
    return r;
  }
  // The element selected as the view reports it after a mouse message it handles.
  void Select(const CElementPtr& element) {
    View()->SelectElement(element.m_element);
    RECT page{};
    ::GetWindowRect(PageWindow(), &page);
    InjectMouseMove(POINT{page.right - 10, page.bottom - 10});
    driver->Pump();
  }
  // Every content cell's rectangle as the overlay measures it equals the engine's layout.
  void ExpectCellsOnTheLayout() {
    m_overlay->m_item = CellAt(2, 2);
    m_overlay->BuildCellRects();
    for (int row = 2; row <= 3; ++row) {
      for (int column = 2; column <= 4; ++column) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        const CElementPtr cell = CellAt(row, column);
        ASSERT_FALSE(cell.IsEmpty());
        RECT measured{-1, -1, -1, -1};
        m_overlay->GetCellRect(row - 1, column - 1, measured);
        const RECT laid = ScreenRect(cell);
        EXPECT_EQ(measured.left, laid.left);
        EXPECT_EQ(measured.top, laid.top);
        EXPECT_EQ(measured.right, laid.right);
        EXPECT_EQ(measured.bottom, laid.bottom);
        int hitRow = -1, hitColumn = -1;
        const POINT centre = Centre(laid);
        m_overlay->HitTestCell(centre.x, centre.y, hitRow, hitColumn);
        EXPECT_EQ(hitRow, row - 1);
        EXPECT_EQ(hitColumn, column - 1);
      }
    }
  }
  // A drag of the handle from its centre to the point, through a first step beyond the
  // 5-pixel box; the marker's rectangle while the mouse is at the point comes back.
  RECT Drag(CGBtnBase& handle, POINT to) {
    const POINT from = Centre(WindowRect(handle));
    InjectMouseMove(from);
    InjectMouseButton(MouseButton::Left, true, from);
    driver->Pump();
    InjectMouseMove(POINT{from.x + 8, from.y + 8});
    driver->Pump();
    InjectMouseMove(to);
    driver->Pump();
    const RECT marker = m_overlay->m_celofan.IsWindowVisible() ? WindowRect(m_overlay->m_celofan) : RECT{};
    InjectMouseButton(MouseButton::Left, false, to);
    driver->Pump();
    return marker;
  }
  // The source's start tag of the element with that text (the source puts line breaks
  // around it).
  std::string SourceTagOf(const std::string& label) const {
    const std::string text = Utf16ToUtf8(Source());
    const size_t at = text.find(label);
    if (at == std::string::npos) return "";
    const size_t open = text.rfind('<', at);
    return text.substr(open, at - open);
  }
  // The source selection holds the grid's whole text, its columns written as given.
  void ExpectSourceSelectionOnGrid(const std::string& columns) {
    LONG start = 0, end = 0;
    Frame()->GetSourceEdit()->GetSel(start, end);
    const std::u16string source = Source();
    ASSERT_LE(end, static_cast<LONG>(source.size()));
    const std::string selected = Utf16ToUtf8(source.substr(start, end - start));
    EXPECT_EQ(selected.find("<div"), 0u) << selected;
    EXPECT_EQ(selected.rfind("</div>"), selected.size() - 6) << selected;
    const std::string written = columns.substr(0, columns.find_last_not_of(' ') + 1);
    EXPECT_NE(selected.find("-ms-grid-columns: " + written), std::string::npos) << selected;
    EXPECT_NE(selected.find("(1, 1)"), std::string::npos) << "the grid's cells are inside: " << selected;
  }
  void Picture(const std::string& name) {
    if (const char* folder = std::getenv("QV_PICTURE_DIR"))
      EXPECT_TRUE(CaptureWindowToPng(View()->GetSafeHwnd(), (fs::path(folder) / name).string().c_str())) << name;
  }

  CElementPtr m_grid;
  CGridOverlay* m_overlay = nullptr;
};

TEST_F(EndToEndGridOverlay, TheCellsMeasuredFromTheGuidesAreTheCellsTheEngineLaysOut) {
  ExpectCellsOnTheLayout();
  // The guide track is no cell: a point on the guide row or column hits nothing there.
  const RECT guide = ScreenRect(CellAt(1, 3));
  int row = 0, column = 0;
  m_overlay->HitTestCell(Centre(guide).x, Centre(guide).y, row, column);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(column, 2);
}

TEST_F(EndToEndGridOverlay, TheTrackButtonOfAColumnGuideRewritesThatColumnAndTheSourceFollows) {
  const CElementPtr guide = CellAt(1, 3);
  Select(guide);
  CGridBtn& button = m_overlay->m_trackButton;
  ASSERT_TRUE(button.IsWindowVisible());
  EXPECT_EQ(button.GetOrientation(), 0);
  const POINT buttonCentre = Centre(WindowRect(button)), guideCentre = Centre(ScreenRect(guide));
  EXPECT_LE(std::abs(buttonCentre.x - guideCentre.x), 1);
  EXPECT_LE(std::abs(buttonCentre.y - guideCentre.y), 1);
  EXPECT_FALSE(m_overlay->m_leftTop.IsWindowVisible()) << "a guide cell is no item";

  auto* slider = dynamic_cast<CGridTrackSlider*>(button.GetSlider());
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->IsWindowVisible());
  // The slider opens below the button, their left edges in line.
  const RECT sliderRect = WindowRect(*slider), buttonRect = WindowRect(button);
  EXPECT_EQ(sliderRect.left, buttonRect.left);
  EXPECT_GE(sliderRect.top, buttonRect.bottom - 1);
  EXPECT_LE(sliderRect.top, buttonRect.bottom + 2);
  CString text;
  slider->GetDlgItemText(CTB_Slider::IDC_CAPTION, text);
  EXPECT_EQ(text.ToUtf8(), "欄の幅");
  slider->GetDlgItemText(CTB_Slider::IDC_NUMBER, text);
  EXPECT_EQ(text.ToUtf8().find("10"), 0u) << text.ToUtf8();

  // The trackbar moved by the user: the third track (the second content column) changes,
  // every other track keeps its size, each written with two decimals and a blank.
  HWND trackbar = ::GetDlgItem(slider->GetSafeHwnd(), CTB_Slider::IDC_TRACKBAR);
  ASSERT_NE(trackbar, nullptr);
  ::SetFocus(trackbar);
  const LRESULT at = ::SendMessageW(trackbar, TBM_GETPOS, 0, 0);
  ::SendMessageW(trackbar, TBM_SETPOS, TRUE, at + 20);
  slider->SendMessage(WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(trackbar));
  driver->Pump();
  CString columns;
  m_grid.GetInlineStyleValue(u"-ms-grid-columns", columns);
  const std::string written = columns.ToUtf8();
  EXPECT_EQ(written.find("20.00px 10.00fr "), 0u) << written;
  EXPECT_NE(written.find(" 10.00fr"), written.rfind(" 10.00fr")) << "the fourth track stays: " << written;
  EXPECT_NE(written, "20.00px 10.00fr 10.00fr 10.00fr") << "the third track changed";
  EXPECT_NE(Utf16ToUtf8(Source()).find("-ms-grid-columns: " + written.substr(0, written.find_last_not_of(' ') + 1)),
            std::string::npos);
  EXPECT_EQ(Frame()->IsModified(), 1);
  // The source selection stands on the rewritten container, not on the guide cell's old
  // offsets, which now fall among other characters.
  ExpectSourceSelectionOnGrid(written);
  // The engine lays the new tracks out; the guides still measure its cells.
  ExpectCellsOnTheLayout();

  // A typed width is written too, and the source follows it as well.
  Frame()->ClearModified();
  HWND number = ::GetDlgItem(slider->GetSafeHwnd(), CTB_Slider::IDC_NUMBER);
  ::SetFocus(number);
  ::SetWindowTextW(number, u"25");
  driver->Pump();
  m_grid.GetInlineStyleValue(u"-ms-grid-columns", columns);
  EXPECT_NE(columns.ToUtf8().find("25"), std::string::npos) << columns.ToUtf8();
  EXPECT_NE(Utf16ToUtf8(Source()).find(columns.ToUtf8().substr(0, 20)), std::string::npos);
  EXPECT_EQ(Frame()->IsModified(), 1);
  ExpectSourceSelectionOnGrid(columns.ToUtf8());
  Picture("grid-overlay-track-button.png");

  // A row guide gives a row button; selecting a content cell hides the track button.
  Select(CellAt(3, 1));
  EXPECT_EQ(button.GetOrientation(), 1);
  slider->GetDlgItemText(CTB_Slider::IDC_CAPTION, text);
  EXPECT_EQ(text.ToUtf8(), "行の高さ");
  Select(CellAt(2, 2));
  EXPECT_FALSE(button.IsWindowVisible());
  EXPECT_FALSE(slider->IsWindowVisible());
}

TEST_F(EndToEndGridOverlay, TheHandlesMoveAnItemAndMakeItSpanCellsShowingTheCellsUnderTheMouse) {
  const CElementPtr item = CellAt(2, 2);
  Select(item);
  ASSERT_TRUE(m_overlay->m_leftTop.IsWindowVisible());
  ASSERT_TRUE(m_overlay->m_rightBottom.IsWindowVisible());
  const RECT itemRect = ScreenRect(item);
  const RECT leftTop = WindowRect(m_overlay->m_leftTop), rightBottom = WindowRect(m_overlay->m_rightBottom);
  EXPECT_EQ(leftTop.left, itemRect.left);
  EXPECT_EQ(leftTop.top, itemRect.top);
  EXPECT_EQ(rightBottom.right, itemRect.right);
  EXPECT_EQ(rightBottom.bottom, itemRect.bottom);
  Picture("grid-overlay-handles.png");

  // The left-top handle dragged onto the cell at the second content row, third content
  // column: the marker covers exactly that cell as laid out, and the item moves there.
  const RECT target = ScreenRect(CellAt(3, 4));
  const RECT marker = Drag(m_overlay->m_leftTop, Centre(target));
  EXPECT_EQ(marker.left, target.left);
  EXPECT_EQ(marker.top, target.top);
  EXPECT_EQ(marker.right - 1, target.right);
  EXPECT_EQ(marker.bottom - 1, target.bottom);
  EXPECT_FALSE(m_overlay->m_celofan.IsWindowVisible());
  EXPECT_EQ(Placement(item), "3,4");
  // The handles went with the item.
  EXPECT_EQ(WindowRect(m_overlay->m_leftTop).left, target.left);
  EXPECT_EQ(WindowRect(m_overlay->m_leftTop).top, target.top);
  const std::string tag = SourceTagOf("(1, 1)");
  EXPECT_NE(tag.find("-ms-grid-row: 3"), std::string::npos) << tag;
  EXPECT_NE(tag.find("-ms-grid-column: 4"), std::string::npos) << tag;
  EXPECT_EQ(Frame()->IsModified(), 1);

  // Put back by hand, the item stays put when its handle is only clicked: the click does not
  // re-apply the cell of the drag before, even when it comes soon enough after the drag's
  // press to count as a double click.
  item.SetStyleValue(u"-ms-grid-row", u"2");
  item.SetStyleValue(u"-ms-grid-column", u"2");
  View()->RepaintPage();
  Select(item);
  const POINT handle = Centre(WindowRect(m_overlay->m_leftTop));
  InjectMouseMove(handle);
  InjectMouseButton(MouseButton::Left, true, handle);
  InjectMouseButton(MouseButton::Left, false, handle);
  driver->Pump();
  EXPECT_EQ(Placement(item), "2,2");

  // The right-bottom handle dragged to the cell of the second content row and column: the
  // item spans both rows and both columns, the marker over all four cells.
  Select(item);
  const RECT last = ScreenRect(CellAt(3, 3));
  const RECT range = Drag(m_overlay->m_rightBottom, Centre(last));
  EXPECT_EQ(range.left, itemRect.left);
  EXPECT_EQ(range.top, itemRect.top);
  EXPECT_EQ(range.right - 1, last.right);
  EXPECT_EQ(range.bottom - 1, last.bottom);
  EXPECT_EQ(Placement(item), "2,2");
  CString span;
  item.GetInlineStyleValue(u"-ms-grid-row-span", span);
  EXPECT_EQ(span, CString(u"2"));
  item.GetInlineStyleValue(u"-ms-grid-column-span", span);
  EXPECT_EQ(span, CString(u"2"));
  EXPECT_NE(SourceTagOf("(1, 1)").find("-ms-grid-column-span: 2"), std::string::npos) << SourceTagOf("(1, 1)");
  // Released outside every cell, the handle writes nothing.
  Select(item);
  RECT page{};
  ::GetWindowRect(PageWindow(), &page);
  Drag(m_overlay->m_rightBottom, POINT{page.right - 5, page.bottom - 5});
  EXPECT_EQ(Placement(item), "2,2");
  item.GetInlineStyleValue(u"-ms-grid-column-span", span);
  EXPECT_EQ(span, CString(u"2"));
}

}  // namespace
