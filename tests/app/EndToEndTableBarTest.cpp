// The table bar driven as a person drives it, on a page with three tables (a plain one, one
// with a nested table, one with spans): the bar is opened with its tool-bar command, cells are
// chosen by dragging over them, the options are set in the assist panels and the bar's buttons
// are clicked. After each command the table's grid on the page and its source are checked;
// at the end the bar's undo takes every table back to the page as it was opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainFrame.h"
#include "tests/app/EndToEndScreen.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "panels/EditTableLive.h"
#include "panels/TB_Fontname.h"
#include "panels/TL_CellSpDn.h"
#include "panels/TL_CellSpUp.h"
#include "panels/TL_CellStyle.h"
#include "panels/TL_Cut.h"
#include "panels/TL_EnlargeTable.h"
#include "panels/TL_Paste.h"
#include "panels/DlgCombo.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "tables/TableBA.h"
#include "tables/TableElementPtr.h"
#include "tests/app/EndToEndTableBar.h"

namespace {

const char kTableBarPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>三つの表</title>\n"
    "<style>body{margin:20px;font:14px monospace} td{width:70px;height:28px}</style>\n</head>\n<body>\n"
    "<table id=\"t1\" border=\"1\" cellspacing=\"0\">\n"
    "<tr><td id=\"a1\">a1</td><td id=\"b1\">b1</td><td id=\"c1\">c1</td></tr>\n"
    "<tr><td id=\"a2\">a2</td><td id=\"b2\">b2</td><td id=\"c2\">c2</td></tr>\n"
    "<tr><td id=\"a3\">a3</td><td id=\"b3\">b3</td><td id=\"c3\">c3</td></tr>\n"
    "</table>\n<p>nested</p>\n"
    "<table id=\"t2\" border=\"1\" cellspacing=\"0\">\n"
    "<tr><td id=\"p1\">p1</td><td id=\"p2\"><table id=\"inner\" border=\"1\"><tr><td id=\"i1\">i1</td>"
    "<td id=\"i2\">i2</td></tr></table></td></tr>\n"
    "<tr><td id=\"p3\">p3</td><td id=\"p4\">p4</td></tr>\n"
    "</table>\n<p>spans</p>\n"
    "<table id=\"t3\" border=\"1\" cellspacing=\"0\">\n"
    "<tr><td id=\"s1\" colspan=\"2\">s1</td><td id=\"s2\">s2</td></tr>\n"
    "<tr><td id=\"s3\" rowspan=\"2\">s3</td><td id=\"s4\">s4</td><td id=\"s5\">s5</td></tr>\n"
    "<tr><td id=\"s6\">s6</td><td id=\"s7\">s7</td></tr>\n"
    "</table>\n</body>\n</html>\n";

class EndToEndTableBar : public EndToEndTableBarTest {
 protected:
  void SetUp() override {
    OpenPage("tables.html", kTableBarPage);
    if (HasFatalFailure()) return;
    driver->Command(129);
    driver->Pump();
    // Whatever the opening still had to bring into step is done before the page is taken.
    driver->Advance(3000);
    driver->Pump();
    m_original = Source();
    for (const char16_t* id : {u"t1", u"t2", u"inner", u"t3"}) m_tables.emplace_back(id, Outer(id));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(Bar()->IsWindowVisible());
    ASSERT_EQ(Set()->GetSize(), 4) << "one behaviour for each table, the nested one too";
  }

  CTableBA* Set() const { return dynamic_cast<CTableBA*>(View()->GetTableBehaviors()); }
  template <class Panel>
  Panel& Assist(int id) const {
    auto* panel = dynamic_cast<Panel*>(Bar()->GetAssistPanel(id));
    EXPECT_NE(panel, nullptr) << id;
    return *panel;
  }
  std::string Src() const { return Utf16ToUtf8(Source()); }

  // The cell `index` of row `row` of the table's own rows.
  CElementPtr Cell(const char16_t* table, int row, int index) const {
    CTableElementPtr walk(El(table));
    CElementPtr tr = walk.GetTableRow(row);
    return CTableElementPtr(tr).GetNthCell(index);
  }
  // The source of the table from its start tag to the end tag that closes it.
  std::string SourceOf(const char* id) const {
    const std::string s = Src();
    size_t at = s.find(std::string("id=\"") + id + "\"");
    if (at == std::string::npos) return {};
    at = s.rfind("<table", at);
    int depth = 0;
    for (size_t i = at; i < s.size(); ++i) {
      if (s.compare(i, 6, "<table") == 0) ++depth;
      if (s.compare(i, 8, "</table>") == 0 && --depth == 0) return s.substr(at, i + 8 - at);
    }
    return s.substr(at);
  }
  static size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }
  std::string InlineStyle(const CElementPtr& cell) const {
    CComBSTR text;
    CComPtr<IHTMLStyle> style;
    cell->get_style(&style);
    if (style) style->get_cssText(&text);
    return text ? Utf16ToUtf8(std::u16string(text.m_str)) : std::string();
  }

  std::u16string m_original;
  std::vector<std::pair<const char16_t*, std::string>> m_tables;
};

TEST_F(EndToEndTableBar, EveryButtonWorksWithItsPanelsValuesAndUndoRestoresThePage) {
  // Two tables and no cell chosen: the user is told once, and the page is not modified.
  Frame()->ClearModified();
  driver->Display()->ClearModalRecord();
  Press(107);
  auto shown = driver->Display()->ModalRecord();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"表が複数あります。どれかセルを選択して操作対象となる表を選択してください。");
  EXPECT_EQ(Frame()->IsModified(), 0) << "nothing changed, nothing to save";
  EXPECT_EQ(Source(), m_original);

  // ---- the plain table: copy and cut a 2 x 2 block, shifting up; paste it lower down ----
  Choose(El(u"a1"), El(u"b2"));
  EXPECT_GE(Set()->FindSelectedTable(), 0) << "the drag chose cells";
  Press(102);
  EXPECT_EQ(Frame()->IsModified(), 0) << "a copy changes nothing";
  auto& cut = Assist<CTL_Cut>(101);
  cut.CheckDlgButton(CTL_Cut::IDC_SHIFT_LEFT, BST_UNCHECKED);
  cut.CheckDlgButton(CTL_Cut::IDC_SHIFT_UP, BST_CHECKED);
  Press(101);
  EXPECT_EQ(Grid(u"t1"), "a3 b3 c1|_ _ c2|_ _ c3");
  EXPECT_EQ(Count(SourceOf("t1"), "id=\"a1\""), 0u) << SourceOf("t1");
  EXPECT_NE(SourceOf("t1").find(">a3<"), std::string::npos);
  EXPECT_TRUE(Frame()->IsModified());

  Choose(Cell(u"t1", 1, 0), Cell(u"t1", 1, 0));
  auto& paste = Assist<CTL_Paste>(103);
  EXPECT_EQ(paste.GetPasteMode(), 1);
  Press(103);
  EXPECT_EQ(Grid(u"t1"), "a3 b3 c1|a1 b1 c2|a2 b2 c3");
  EXPECT_EQ(Count(Src(), "id=\"a1\""), 1u) << "the cut cells come back with their ids, once";

  // Paste of the style only onto c3 leaves its content.
  Choose(Cell(u"t1", 2, 2), Cell(u"t1", 2, 2));
  paste.CheckDlgButton(CTL_Paste::IDC_ALL, BST_UNCHECKED);
  paste.CheckDlgButton(CTL_Paste::IDC_STYLE, BST_CHECKED);
  Press(103);
  EXPECT_EQ(Grid(u"t1"), "a3 b3 c1|a1 b1 c2|a2 b2 c3");
  EXPECT_EQ(Count(Src(), "id=\"a1\""), 1u) << "a pasted id already on the page is not given again";

  // ---- merge and unmerge, both ways; the merged cell keeps both contents ----
  Choose(Cell(u"t1", 0, 0), Cell(u"t1", 0, 1));
  Press(109);
  EXPECT_EQ(Grid(u"t1"), "a3b3<2 c1|a1 b1 c2|a2 b2 c3");
  EXPECT_NE(SourceOf("t1").find("colspan=\"2\""), std::string::npos) << SourceOf("t1");
  Choose(Cell(u"t1", 0, 0), Cell(u"t1", 0, 0));
  Press(117);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ c1|a1 b1 c2|a2 b2 c3");
  EXPECT_EQ(SourceOf("t1").find("colspan"), std::string::npos) << SourceOf("t1");
  Choose(El(u"c2"), El(u"c3"));
  Press(110);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ c1|a1 b1 c2c3^2|a2 b2");
  EXPECT_NE(SourceOf("t1").find("rowspan=\"2\""), std::string::npos) << SourceOf("t1");
  Choose(El(u"c2"), El(u"c2"));
  Press(117);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ c1|a1 b1 c2c3|a2 b2 _");
  EXPECT_EQ(SourceOf("t1").find("rowspan"), std::string::npos) << SourceOf("t1");

  // ---- rows and columns: inserted before the chosen cell, then taken out again ----
  Choose(El(u"b1"), El(u"b1"));
  Press(107);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ c1|_ _ _|a1 b1 c2c3|a2 b2 _");
  EXPECT_EQ(Count(SourceOf("t1"), "<tr"), 4u) << SourceOf("t1");
  // What was inserted shows: its cells are as tall (then as wide) as a line of text, not a sliver.
  auto extent = [](const CElementPtr& cell, bool across) {
    RECT r{};
    cell.GetRect(r);
    return across ? r.right - r.left : r.bottom - r.top;
  };
  EXPECT_GE(extent(Cell(u"t1", 1, 0), false), extent(El(u"b1"), false) - 2);
  // A picture of the page with the inserted row, for the person who asks for one.
  if (const char* folder = std::getenv("QV_PICTURE_DIR")) {
    driver->Pump();
    RECT part{};
    ::GetWindowRect(PageWindow(), &part);
    EXPECT_TRUE(SaveScreenPart(driver->Display(), part, (std::filesystem::path(folder) / "table-row-inserted.png").string()));
  }
  Choose(El(u"b1"), El(u"b1"));
  Press(106);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ _ c1|_ _ _ _|a1 _ b1 c2c3|a2 _ b2 _");
  EXPECT_GE(extent(Cell(u"t1", 2, 1), true), 4) << "an inserted column is as wide as a space at least";
  EXPECT_EQ(Count(SourceOf("t1"), "<td"), 16u) << SourceOf("t1");
  Choose(Cell(u"t1", 1, 0), Cell(u"t1", 1, 0));
  Press(114);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ _ c1|a1 _ b1 c2c3|a2 _ b2 _");
  EXPECT_EQ(Count(SourceOf("t1"), "<tr"), 3u) << SourceOf("t1");
  Choose(Cell(u"t1", 1, 1), Cell(u"t1", 1, 1));
  Press(113);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ c1|a1 b1 c2c3|a2 b2 _");
  EXPECT_EQ(Count(SourceOf("t1"), "<td"), 9u) << SourceOf("t1");

  // ---- enlarging by the panel's counts ----
  auto& enlarge = Assist<CTL_EnlargeTable>(115);
  enlarge.SetDlgItemText(CTL_EnlargeTable::IDC_ROWS, u"2");
  enlarge.SetDlgItemText(CTL_EnlargeTable::IDC_COLUMNS, u"1");
  Choose(El(u"a1"), El(u"a1"));
  Press(115);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ c1 _|a1 b1 c2c3 _|a2 b2 _ _|_ _ _ _|_ _ _ _");
  EXPECT_EQ(Count(SourceOf("t1"), "<tr"), 5u) << SourceOf("t1");
  EXPECT_EQ(Count(SourceOf("t1"), "<td"), 20u) << SourceOf("t1");

  // ---- the cell style: a border on the block's four edges, a font, a size, an alignment ----
  auto& style = Assist<CTL_CellStyle>(116);
  ::SendMessageW(::GetDlgItem(style.GetSafeHwnd(), CTL_CellStyle::IDC_LINE_STYLE), CB_SETCURSEL, 4, 0);  // 実線
  style.SetDlgItemText(CTL_CellStyle::IDC_LINE_WIDTH, u"3");
  const RECT& p = style.GetPreviewRect();
  for (const POINT on : {POINT{p.left, p.top + 5}, POINT{p.left + 5, p.top}, POINT{p.right, p.top + 5},
                         POINT{p.left + 5, p.bottom}})
    ASSERT_TRUE(style.AssignEntry(on));
  ::SendMessageW(::GetDlgItem(style.GetSafeHwnd(), CTL_CellStyle::IDC_FONT_SIZE), CB_SETCURSEL, 7, 0);  // 14
  ::SendMessageW(::GetDlgItem(style.GetSafeHwnd(), CTL_CellStyle::IDC_HALIGN), CB_SETCURSEL, 2, 0);    // 中央
  CTB_Fontname& fonts = style.m_fontButton.m_panel;
  ASSERT_GT(fonts.GetFontNames().GetSize(), 0);
  // The panel comes up when the mouse rests on its button, over the page; its own buttons
  // take the mouse there: the font button pops up the font list.
  {
    CWnd* button = Bar()->GetDlgItem(116);
    RECT r{};
    button->GetWindowRect(&r);
    InjectMouseMove(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    driver->Pump();
    ASSERT_TRUE(style.IsWindowVisible());
    CWnd* font = style.GetDlgItem(CTL_CellStyle::IDC_FONT);
    font->GetWindowRect(&r);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(::WindowFromPoint(at), font->GetSafeHwnd());
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
    EXPECT_TRUE(fonts.IsWindowVisible());
    EXPECT_TRUE(style.IsWindowVisible());
  }
  {
    CDlgCombo list(fonts, CTB_Fontname::IDC_FONTS);
    list->SetCurSel(0);
    fonts.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Fontname::IDC_FONTS, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
  }
  const std::string family = fonts.GetFontNames()[0].ToUtf8();
  Choose(El(u"a1"), El(u"b2"));
  Press(116);
  for (const char16_t* id : {u"a1", u"b1", u"a2", u"b2"}) {
    const std::string css = InlineStyle(El(id));
    EXPECT_NE(css.find("font-size: 14pt"), std::string::npos) << css;
    EXPECT_NE(css.find(family), std::string::npos) << css;
    EXPECT_NE(css.find("text-align: center"), std::string::npos) << css;
  }
  // The frame goes round the block: a1 gets the left and top edges, b2 the right and bottom.
  EXPECT_NE(InlineStyle(El(u"a1")).find("border-left"), std::string::npos) << InlineStyle(El(u"a1"));
  EXPECT_NE(InlineStyle(El(u"a1")).find("3px"), std::string::npos) << InlineStyle(El(u"a1"));
  EXPECT_EQ(InlineStyle(El(u"a1")).find("border-right"), std::string::npos) << InlineStyle(El(u"a1"));
  EXPECT_NE(InlineStyle(El(u"b2")).find("border-bottom"), std::string::npos) << InlineStyle(El(u"b2"));
  EXPECT_NE(SourceOf("t1").find("font-size"), std::string::npos) << SourceOf("t1");
  EXPECT_NE(SourceOf("t1").find("border-left"), std::string::npos) << SourceOf("t1");

  // ---- clearing: one cell's attributes, every cell's, the contents, the sizes ----
  const CElementPtr a1 = El(u"a1"), b2 = El(u"b2");
  Choose(a1, a1);
  Press(111);
  EXPECT_EQ(InlineStyle(a1), "");
  EXPECT_NE(InlineStyle(b2), "");
  Press(112);
  EXPECT_EQ(InlineStyle(b2), "");
  EXPECT_EQ(SourceOf("t1").find("font-size"), std::string::npos) << SourceOf("t1");
  Choose(Cell(u"t1", 1, 0), Cell(u"t1", 1, 1));
  Press(108);
  EXPECT_EQ(Grid(u"t1"), "a3b3 _ c1 _|_ _ c2c3 _|a2 b2 _ _|_ _ _ _|_ _ _ _");
  EXPECT_EQ(SourceOf("t1").find(">a1<"), std::string::npos) << SourceOf("t1");

  // ---- the spacing, by the panels' steps ----
  Assist<CTL_CellSpUp>(119).SetDlgItemText(CTL_CellSpUp::IDC_AMOUNT, u"5");
  Press(119);
  EXPECT_NE(SourceOf("t1").find("cellspacing=\"5\""), std::string::npos) << SourceOf("t1");
  Assist<CTL_CellSpDn>(118).SetDlgItemText(CTL_CellSpDn::IDC_AMOUNT, u"-2");
  Press(118);
  EXPECT_NE(SourceOf("t1").find("cellspacing=\"3\""), std::string::npos) << SourceOf("t1");
  // A step that is no number changes nothing: neither the spacing nor the border model (t3
  // has its spacing but no style).
  Choose(El(u"s2"), El(u"s2"));
  for (const char16_t* typed : {u"abc", u"", u"0", u"-"}) {
    const std::u16string before = Source();
    Assist<CTL_CellSpUp>(119).SetDlgItemText(CTL_CellSpUp::IDC_AMOUNT, typed);
    Press(119);
    Assist<CTL_CellSpDn>(118).SetDlgItemText(CTL_CellSpDn::IDC_AMOUNT, typed);
    Press(118);
    EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(before)) << Utf16ToUtf8(typed);
  }
  Assist<CTL_CellSpUp>(119).SetDlgItemText(CTL_CellSpUp::IDC_AMOUNT, u"1");
  Assist<CTL_CellSpDn>(118).SetDlgItemText(CTL_CellSpDn::IDC_AMOUNT, u"-1");
  Choose(Cell(u"t1", 1, 0), Cell(u"t1", 1, 1));
  Press(120);
  EXPECT_NE(SourceOf("t1").find("<table"), std::string::npos);

  // ---- the nested table: a row in the outer table, then a merge in the inner one, which
  // leaves the outer table's rows as they are ----
  Choose(El(u"p3"), El(u"p3"));
  Press(107);
  EXPECT_EQ(Count(Grid(u"t2"), "|"), 2u) << Grid(u"t2");
  const std::string outerRows = Grid(u"t2");
  Choose(El(u"i1"), El(u"i2"));
  Press(109);
  EXPECT_EQ(Grid(u"inner"), "i1i2<2");
  EXPECT_EQ(Count(Grid(u"t2"), "|"), Count(outerRows, "|"));
  EXPECT_NE(SourceOf("inner").find("colspan=\"2\""), std::string::npos) << SourceOf("t2");

  // ---- the table with spans: unmerging a row span, inserting a column beside spans ----
  Choose(El(u"s3"), El(u"s3"));
  Press(117);
  EXPECT_EQ(Grid(u"t3").find("s3^"), std::string::npos) << Grid(u"t3");
  EXPECT_EQ(SourceOf("t3").find("rowspan"), std::string::npos) << SourceOf("t3");
  Choose(El(u"s2"), El(u"s2"));
  Press(106);
  EXPECT_NE(SourceOf("t3").find("colspan=\"2\""), std::string::npos) << "s1 keeps its span" << SourceOf("t3");

  // ---- undo, table by table (the inner table before its outer one), back to the page as
  // it was opened ----
  // The cleared cells have lost their ids: the cell to choose is found by its place.
  auto undoAll = [&](const char16_t* table, const CElementPtr& cell, const std::string& before) {
    Choose(cell, cell);
    for (int i = 0; i < 40 && Outer(table) != before; ++i) Press(104);
    EXPECT_EQ(Outer(table), before) << Utf16ToUtf8(table);
  };
  undoAll(u"t3", El(u"s1"), m_tables[3].second);
  undoAll(u"inner", El(u"i1"), m_tables[2].second);
  undoAll(u"t2", El(u"p1"), m_tables[1].second);
  undoAll(u"t1", Cell(u"t1", 0, 0), m_tables[0].second);
  EXPECT_EQ(Src(), Utf16ToUtf8(m_original));
}

}  // namespace
