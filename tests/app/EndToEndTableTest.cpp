// Editing a table in the running editor with the table bar shown: cells selected by dragging
// across them (the selection marks in the picture), the block grown with Shift and the arrow
// keys, a cell edge dragged into a new column width, and the bar's merge, split and insert
// commands acting on the selection, each change reaching the source view.
#include <gtest/gtest.h>
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/DataObjReader.h"
#include "tests/support/HeadlessDriver.h"
#include "text/PointArray.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "design/DesignView.h"
#include "design/TableBehaviors.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "source/RichSView.h"
#include "platform/win/Window.h"
#include "tables/TableBA.h"
#include "tables/TableElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char kTablePage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>表</title>\n"
    "<style>body{margin:30px;font:16px monospace} td{width:90px;height:40px}</style>\n</head>\n<body>\n"
    "<p>before the table</p>\n"
    "<table id=\"t\" border=\"1\" cellspacing=\"0\">\n"
    "<tr><td id=\"a1\">a1</td><td id=\"b1\">b1</td><td id=\"c1\">c1</td></tr>\n"
    "<tr><td id=\"a2\">a2</td><td id=\"b2\">b2</td><td id=\"c2\">c2</td></tr>\n"
    "<tr><td id=\"a3\">a3</td><td id=\"b3\">b3</td><td id=\"c3\">c3</td></tr>\n"
    "</table>\n<p id=\"after\">after the table</p>\n</body>\n</html>\n";

uint32_t Pixel(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                y * cairo_image_surface_get_stride(surface));
  return row[x] & 0xFFFFFF;
}

constexpr uint32_t kBlue = 0x0000FF, kLightBlue = 0x8080FF;

// A drop target over the page that takes a copy and keeps the cell texts it was given.
class CellDropRecorder final : public CRefCounted, public IDropTarget {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    CDataObjReader reader;
    reader.Attach(data, FALSE);
    hadInformation = reader.HasTableInformation() != 0;
    CPoint position;
    CPointArray first, second;
    CRect rectangle;
    reader.GetTableCells(cells, position, first, second, rectangle, count);
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  bool hadInformation = false;
  CStringArray cells;
  int count = -1;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
};

class EndToEndTable : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    RegisterTableEditing();
    OpenPage("qv-table-e2e", kTablePage, "table.html");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Bar(), nullptr);
    Bar()->ShowBar();
    driver->Pump();
    ASSERT_NE(Set(), nullptr);
    ASSERT_EQ(Set()->GetSize(), 1);
  }
  ITableBar* Bar() const { return driver->Frame()->GetTableBar(); }
  CTableBA* Set() const { return dynamic_cast<CTableBA*>(View()->GetTableBehaviors()); }
  CTableBehave& Behave() const { return *Set()->ElementAt(0).m_behave; }
  engine::Document* Doc() const { return driver->DesignDocument(); }
  CElementPtr El(const char16_t* id) const { return CElementPtr(static_cast<IHTMLElement*>(Doc()->elementById(id))); }
  RECT Rect(const char16_t* id) const {
    RECT r{};
    El(id).GetRect(r);
    return r;
  }
  POINT Centre(const char16_t* id) const {
    const RECT r = Rect(id);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  POINT Screen(POINT client) const {
    ::ClientToScreen(PageWindow(), &client);
    return client;
  }
  bool Selected(const char16_t* id) const { return Behave().m_selection.IsSelected(El(id).m_element); }
  std::string Source() const { return Utf16ToUtf8(driver->SourceText().str()); }

  void Drag(POINT from, POINT to) {
    driver->Advance(1000);
    InjectMouseMove(Screen(from));
    InjectMouseButton(MouseButton::Left, true, Screen(from));
    driver->Pump();
    InjectMouseMove(Screen(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}));
    driver->Pump();
    InjectMouseMove(Screen(to));
    driver->Pump();
    InjectMouseButton(MouseButton::Left, false, Screen(to));
    driver->Pump();
  }
  void ShiftArrow(UINT key) {
    InjectKey(VK_SHIFT, true);
    InjectKey(key, true);
    InjectKey(key, false);
    InjectKey(VK_SHIFT, false);
    driver->Pump();
  }
  cairo_surface_t* Picture(const char* file) {
    driver->Pump();
    ::UpdateWindow(PageWindow());
    cairo_surface_t* surface = CaptureWindow(PageWindow());
    if (surface && file) cairo_surface_write_to_png(surface, file);
    return surface;
  }
};

TEST_F(EndToEndTable, ADragAcrossCellsSelectsTheBlockAndShiftArrowsGrowIt) {
  Drag(Centre(u"a1"), Centre(u"b2"));
  for (const char16_t* id : {u"a1", u"b1", u"a2", u"b2"}) EXPECT_TRUE(Selected(id)) << Utf16ToUtf8(id);
  for (const char16_t* id : {u"c1", u"c2", u"a3", u"c3"}) EXPECT_FALSE(Selected(id)) << Utf16ToUtf8(id);
  // The drag was the table's: the view's own text selection did not take it.
  EXPECT_EQ(Set()->GetCapturingBehaviour(), nullptr);

  cairo_surface_t* picture = Picture("e2e-table-selection.png");
  ASSERT_TRUE(picture);
  auto inside = [&](const char16_t* id) {
    const RECT r = Rect(id);
    return Pixel(picture, r.left + 5, r.top + 5);
  };
  EXPECT_EQ(inside(u"a1"), kLightBlue) << "the anchor cell's mark";
  for (const char16_t* id : {u"b1", u"a2", u"b2"}) EXPECT_EQ(inside(id), kBlue) << Utf16ToUtf8(id);
  for (const char16_t* id : {u"c1", u"a3", u"c3"}) EXPECT_NE(inside(id), kBlue) << Utf16ToUtf8(id);
  // Every cell is framed in blue, selected or not.
  const RECT c3 = Rect(u"c3");
  EXPECT_EQ(Pixel(picture, (c3.left + c3.right) / 2, c3.bottom), kBlue);
  cairo_surface_destroy(picture);

  // Shift+Right grows the block by the next column, Shift+Down by the next row; the anchor stays.
  ShiftArrow(VK_RIGHT);
  for (const char16_t* id : {u"a1", u"b1", u"c1", u"a2", u"b2", u"c2"}) EXPECT_TRUE(Selected(id)) << Utf16ToUtf8(id);
  EXPECT_FALSE(Selected(u"a3"));
  ShiftArrow(VK_DOWN);
  for (const char16_t* id : {u"a3", u"b3", u"c3"}) EXPECT_TRUE(Selected(id)) << Utf16ToUtf8(id);
  EXPECT_TRUE(Behave().m_selection.IsAnchorCell(El(u"a1"), Behave().GetTableOrigin()));
}

TEST_F(EndToEndTable, DraggingACellsRightEdgeSetsTheColumnWidthInThePageAndTheSource) {
  const RECT a1 = Rect(u"a1");
  LONG before = 0;
  El(u"a1")->get_offsetWidth(&before);
  const POINT edge{a1.right - 1, (a1.top + a1.bottom) / 2};
  Drag(edge, POINT{edge.x + 30, edge.y});
  const std::string width = std::to_string(before + 30) + "px";
  CComPtr<IHTMLStyle> style;
  El(u"a1")->get_style(&style);
  CComVariant value;
  style->get_width(&value);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(Utf16ToUtf8(value.bstrVal), width);
  LONG after = 0;
  El(u"a1")->get_offsetWidth(&after);
  EXPECT_GT(after, before) << "the column became wider on the page";
  // The cell's source was written at once, with the new width.
  const std::string source = Source();
  const size_t cell = source.find("id=\"a1\"");
  ASSERT_NE(cell, std::string::npos) << source;
  const size_t tagEnd = source.find('>', cell);
  EXPECT_NE(source.substr(cell, tagEnd - cell).find(width), std::string::npos) << source.substr(cell, 80);
  // No cell was selected by the edge drag.
  EXPECT_FALSE(Behave().HasSelection());
}

TEST_F(EndToEndTable, TheBarsMergeSplitAndInsertActOnTheSelectionAndReachTheSource) {
  Drag(Centre(u"a1"), Centre(u"b1"));
  Bar()->OnCommand(109);  // merge side by side
  driver->Pump();
  LONG span = 0;
  CComQIPtr<IHTMLTableCell>(El(u"a1").m_element)->get_colSpan(&span);
  EXPECT_EQ(span, 2);
  EXPECT_TRUE(El(u"b1").IsEmpty() || El(u"b1").IsDetached());
  EXPECT_NE(Source().find("colspan=\"2\""), std::string::npos) << Source();

  Drag(Centre(u"a1"), Centre(u"a1"));
  Bar()->OnCommand(117);  // split the merged cell again
  driver->Pump();
  CComQIPtr<IHTMLTableCell>(El(u"a1").m_element)->get_colSpan(&span);
  EXPECT_EQ(span, 1);
  EXPECT_EQ(Source().find("colspan"), std::string::npos) << Source();

  Drag(Centre(u"a2"), Centre(u"a2"));
  Bar()->OnCommand(107);  // insert a row
  driver->Pump();
  CElementPtrA rows;
  CTableElementPtr(El(u"t")).GetTableRows(rows);
  EXPECT_EQ(rows.GetSize(), 4);
  size_t trs = 0;
  const std::string source = Source();
  for (size_t at = source.find("<tr"); at != std::string::npos; at = source.find("<tr", at + 1)) ++trs;
  EXPECT_EQ(trs, 4u) << source;
  EXPECT_TRUE(driver->Frame()->IsModified());

  // Hiding the bar takes the behaviours off the table; the selection goes with them.
  Bar()->HideBar();
  EXPECT_EQ(Set()->GetSize(), 0);
}

TEST_F(EndToEndTable, ThePagesOwnMouseEventsSelectCellsToo) {
  // Straight to the page's window, past the view's routing: the page raises its events and
  // every table behaviour hears them.
  auto send = [&](UINT message, WPARAM keys, POINT at) {
    ::SendMessageW(PageWindow(), message, keys, MAKELPARAM(at.x, at.y));
    driver->Pump();
  };
  send(WM_LBUTTONDOWN, MK_LBUTTON, Centre(u"a1"));
  EXPECT_EQ(Behave().m_selecting, 1);
  send(WM_MOUSEMOVE, MK_LBUTTON, Centre(u"b2"));
  send(WM_LBUTTONUP, 0, Centre(u"b2"));
  for (const char16_t* id : {u"a1", u"b1", u"a2", u"b2"}) EXPECT_TRUE(Selected(id)) << Utf16ToUtf8(id);
  EXPECT_FALSE(Selected(u"c1"));
  EXPECT_EQ(Behave().m_selecting, 0);
  EXPECT_EQ(::GetCapture(), nullptr) << "the table's capture ended with the button";
}

TEST_F(EndToEndTable, SelectedCellsDraggedByTheirHandleCarryTheirCellsAndLeaveTheTable) {
  Drag(Centre(u"a1"), Centre(u"b1"));
  const std::string before = Source();
  CComPtr<CellDropRecorder> target(new CellDropRecorder);
  ASSERT_EQ(::RegisterDragDrop(PageWindow(), target), S_OK);
  // The handle is the selected cell's top left corner; past 3 pixels the drag begins, and the
  // drop lands below the table.
  const RECT b1 = Rect(u"b1");
  const POINT grip{b1.left + 5, b1.top + 5};
  driver->Advance(1000);
  InjectMouseMove(Screen(grip));
  InjectMouseButton(MouseButton::Left, true, Screen(grip));
  InjectMouseMove(Screen(POINT{grip.x + 6, grip.y}));
  const RECT table = Rect(u"t");
  const POINT away{table.left + 20, table.bottom + 40};
  InjectMouseMove(Screen(away));
  InjectMouseButton(MouseButton::Left, false, Screen(away));
  driver->Pump();
  ::RevokeDragDrop(PageWindow());
  EXPECT_TRUE(target->hadInformation);
  ASSERT_EQ(target->cells.GetSize(), 2);
  EXPECT_NE(target->cells[0].Find(u"a1"), -1);
  EXPECT_NE(target->cells[1].Find(u"b1"), -1);
  EXPECT_EQ(Behave().m_dragging, 0) << "the release ended the drag mode";
  EXPECT_EQ(Source(), before) << "the dragged cells stay in their table";
  EXPECT_TRUE(Selected(u"a1") && Selected(u"b1"));
}

TEST_F(EndToEndTable, RebuildingFromTheSourceKeepsTableEditingOnOverTheNewTables) {
  Bar()->ShowBar();  // shown already: nothing is attached twice
  EXPECT_EQ(Set()->GetSize(), 1);
  const CString text = driver->SourceText();
  const int words = text.Find(u"after the table");
  ASSERT_NE(words, -1) << Source();
  const int at = text.Find(u"</p>", words) + 4;
  CRichSView* edit = driver->SourceEdit();
  edit->SetSel(at, at);
  edit->ReplaceSel(u"<table id=\"n\"><tr><td id=\"n1\">n1</td></tr></table>");
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  driver->Pump();
  EXPECT_EQ(Bar()->IsShown(), 1);
  Bar()->ShowBar();  // shown already: nothing is attached twice
  ASSERT_EQ(Set()->GetSize(), 2);
  EXPECT_TRUE(Set()->ElementAt(1).m_table.IsSameObject(El(u"n").m_element));

  // Two tables and no cell selected: the cell style command says so once, not once per step,
  // and changes neither table.
  driver->Display()->ClearModalRecord();
  const std::string before = Source();
  Bar()->OnCommand(116);
  const auto shown = driver->Display()->ModalRecord();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"表が複数あります。どれかセルを選択して操作対象となる表を選択してください。");
  EXPECT_EQ(Source(), before);
}

// A page rebuilt without any table ends table editing, and the status bar says why.
TEST_F(EndToEndTable, RebuildingAPageWithoutTablesEndsTableEditingAndSaysSo) {
  CRichSView* edit = driver->SourceEdit();
  const CString text = driver->SourceText();
  const int start = text.Find(u"<table"), end = text.Find(u"</table>");
  ASSERT_TRUE(start >= 0 && end > start) << Source();
  edit->SetSel(start, end + 8);
  edit->ReplaceSel(u"");
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  driver->Pump();
  EXPECT_EQ(Bar()->IsShown(), 0);
  EXPECT_EQ(Set()->GetSize(), 0);
  char16_t status[256] = {};
  driver->Frame()->GetStatusBar()->SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(status));
  EXPECT_EQ(CString(status), CString(u"ページに表がなくなったため、表の編集を終了しました。"));
}

// The tool-bar button shows the bar and its close box hides it; the check mark follows the bar.
TEST_F(EndToEndTable, TheToolBarButtonShowsTheBarAndItsCloseBoxHidesIt) {
  auto checked = [&] {
    CTestCmdUI ui;
    ui.m_nID = 129;
    ui.DoUpdate(driver->Frame(), TRUE);
    EXPECT_TRUE(ui.m_bEnabled);
    return ui.m_nCheck;
  };
  Bar()->HideBar();
  ASSERT_EQ(Set()->GetSize(), 0);
  EXPECT_EQ(checked(), 0);
  // Without the bar a drag over the cells selects nothing of the table.
  Drag(Centre(u"a1"), Centre(u"b2"));
  EXPECT_EQ(Set()->GetSize(), 0);

  driver->Command(129);
  driver->Pump();
  EXPECT_EQ(Bar()->IsShown(), 1);
  EXPECT_EQ(checked(), 1);
  ASSERT_EQ(Set()->GetSize(), 1);
  Drag(Centre(u"a1"), Centre(u"b2"));
  for (const char16_t* id : {u"a1", u"b1", u"a2", u"b2"}) EXPECT_TRUE(Selected(id)) << Utf16ToUtf8(id);
  EXPECT_FALSE(Selected(u"c3"));

  // Pressed again, the button leaves the bar as it is: table editing ends with the bar's
  // close box (or Escape), which reach its cancel command.
  driver->Command(129);
  driver->Pump();
  EXPECT_EQ(Bar()->IsShown(), 1);
  EXPECT_EQ(Set()->GetSize(), 1);
  auto* window = dynamic_cast<CWnd*>(Bar());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  window->SendMessage(WM_COMMAND, IDCANCEL, 0);
  driver->Pump();
  EXPECT_EQ(Bar()->IsShown(), 0);
  EXPECT_EQ(checked(), 0);
  EXPECT_EQ(Set()->GetSize(), 0);
  EXPECT_FALSE(window->IsWindowVisible());
}

// Shift+click on an element's edge chooses the element: table editing ends with it.
TEST_F(EndToEndTable, ShiftClickOnAnElementsEdgeHidesTheBar) {
  // A box that holds only an element: its edge is no text, so Shift+click chooses the box.
  const CString text = driver->SourceText();
  const int at = text.Find(u"</p>", text.Find(u"after the table")) + 4;
  driver->SourceEdit()->SetSel(at, at);
  driver->SourceEdit()->ReplaceSel(u"<div id=\"box\" style=\"padding:12px\"><span>inside</span></div>");
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  driver->Command(129);
  driver->Pump();
  ASSERT_EQ(Bar()->IsShown(), 1);
  ASSERT_EQ(Set()->GetSize(), 1);
  RECT box{};
  El(u"box").GetBoundingClientRect(box);
  const POINT edge{box.right - 1, (box.top + box.bottom) / 2};
  driver->Advance(1000);
  InjectKey(VK_SHIFT, true);
  InjectMouseMove(Screen(edge));
  InjectMouseButton(MouseButton::Left, true, Screen(edge));
  driver->Pump();
  InjectMouseButton(MouseButton::Left, false, Screen(edge));
  driver->Pump();
  InjectKey(VK_SHIFT, false);
  driver->Pump();
  EXPECT_EQ(Bar()->IsShown(), 0);
  EXPECT_EQ(Set()->GetSize(), 0);
  CComPtr<IHTMLElement> selected;
  ASSERT_TRUE(View()->GetSelectedElement(&selected));
  EXPECT_TRUE(El(u"box").IsSameObject(selected));
}

// A second table below the first, editable with the bar shown again after the rebuild.
class EndToEndTableDrop : public EndToEndTable {
 protected:
  void SetUp() override {
    EndToEndTable::SetUp();
    if (HasFatalFailure()) return;
    const CString text = driver->SourceText();
    const int words = text.Find(u"after the table");
    ASSERT_NE(words, -1);
    const int at = text.Find(u"</p>", words) + 4;
    driver->SourceEdit()->SetSel(at, at);
    driver->SourceEdit()->ReplaceSel(
        u"\n<table id=\"n\" border=\"1\" cellspacing=\"0\"><tr><td id=\"n1\">n1</td><td id=\"n2\">n2</td></tr>"
        u"<tr><td id=\"n3\">n3</td><td id=\"n4\">n4</td></tr></table>\n<p id=\"last\">last words</p>");
    driver->Command(32799);
    ASSERT_TRUE(driver->WaitReady());
    driver->Command(129);
    driver->Pump();
    ASSERT_EQ(Set()->GetSize(), 2);
  }
  // Cells a1 and b1 selected and dragged by the handle of b1 to the point, with a moving drag.
  void DragA1B1To(POINT to) {
    Drag(Centre(u"a1"), Centre(u"b1"));
    const RECT b1 = Rect(u"b1");
    const POINT grip{b1.left + 5, b1.top + 5};
    driver->Advance(1000);
    InjectMouseMove(Screen(grip));
    InjectMouseButton(MouseButton::Left, true, Screen(grip));
    InjectMouseMove(Screen(POINT{grip.x + 6, grip.y}));
    InjectMouseMove(Screen(to));
    InjectMouseButton(MouseButton::Left, false, Screen(to));
    driver->Pump();
  }
  std::string Html(const char16_t* id) const {
    CComBSTR html;
    El(id)->get_outerHTML(&html);
    return Utf16ToUtf8(std::u16string(html ? html.m_str : u""));
  }
  // The source text of the second table.
  std::string SourceOfN() const {
    const std::string source = Source();
    const size_t from = source.find("id=\"n\"");
    if (from == std::string::npos) return {};
    return source.substr(from, source.find("</table>", from) - from);
  }
};

TEST_F(EndToEndTableDrop, ACellBlockDroppedOnAnotherTableLandsThereAndReachesTheSource) {
  // Dragged by b1 and dropped on n2: b1 goes to n2 and a1, left of it, to n1.
  DragA1B1To(Centre(u"n2"));
  const std::string n = Html(u"n");
  EXPECT_NE(n.find(">a1<"), std::string::npos) << n;
  EXPECT_NE(n.find(">b1<"), std::string::npos) << n;
  EXPECT_EQ(n.find(">n1<"), std::string::npos) << n;
  EXPECT_NE(n.find(">n3<"), std::string::npos) << "the row below stays" << n;
  // The source table still has its cells: a drag only copies them.
  const std::string t = Html(u"t");
  EXPECT_NE(t.find(">a1<"), std::string::npos) << t;
  EXPECT_TRUE(driver->Frame()->IsModified());

  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  const std::string source = SourceOfN();
  EXPECT_NE(source.find(">a1<"), std::string::npos) << Source();
  EXPECT_NE(source.find(">b1<"), std::string::npos) << Source();
  EXPECT_EQ(source.find(">n2<"), std::string::npos) << Source();
  // The dropped cells' ids still name the cells they came from: the cells that took their
  // content keep their own ids, and no id appears twice on the page.
  const std::string all = Source();
  for (const char* id : {"id=\"a1\"", "id=\"b1\"", "id=\"n1\"", "id=\"n2\""}) {
    const size_t first = all.find(id);
    ASSERT_NE(first, std::string::npos) << id << all;
    EXPECT_EQ(all.find(id, first + 1), std::string::npos) << id << " twice: " << all;
  }
  EXPECT_NE(Html(u"t").find("id=\"a1\""), std::string::npos) << Html(u"t");
}

TEST_F(EndToEndTableDrop, ACellBlockDroppedBesideTheTablesIsRefusedAndNothingIsLost) {
  const std::string before = Source();
  const std::string page = Html(u"t") + Html(u"n") + Html(u"last");
  DragA1B1To(Centre(u"last"));
  EXPECT_EQ(Html(u"t") + Html(u"n") + Html(u"last"), page) << "neither table nor text took the cells";
  EXPECT_EQ(Source(), before);
  EXPECT_FALSE(driver->Frame()->IsModified());
  EXPECT_TRUE(Selected(u"a1") && Selected(u"b1"));
}

}  // namespace
