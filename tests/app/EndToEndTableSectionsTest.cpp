// The table bar on a table with a head, a body and a foot, and with cells that span rows and
// columns: rows and columns inserted and taken out, cells merged and split, each step checked
// in the page and in the source, and the bar's undo taking the table back as it was opened.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "panels/EditTableLive.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "tables/TableBA.h"
#include "tables/TableElementPtr.h"
#include "tests/app/EndToEndTableBar.h"
#include "tests/app/EndToEndTree.h"

namespace {

const char kSectionsPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>見出しのある表</title>\n"
    "<style>body{margin:20px;font:14px monospace} td,th{width:70px;height:28px}</style>\n</head>\n<body>\n"
    "<table id=\"t\" border=\"1\" cellspacing=\"0\">\n"
    "<thead><tr><th id=\"h1\">名前</th><th id=\"h2\">値</th><th id=\"h3\">備考</th></tr></thead>\n"
    "<tbody>\n"
    "<tr><td id=\"a1\" rowspan=\"2\">甲</td><td id=\"b1\">1</td><td id=\"c1\">a</td></tr>\n"
    "<tr><td id=\"b2\" colspan=\"2\">2と3</td></tr>\n"
    "<tr><td id=\"a3\">乙</td><td id=\"b3\">4</td><td id=\"c3\">b</td></tr>\n"
    "</tbody>\n"
    "<tfoot><tr><td id=\"f1\">計</td><td id=\"f2\">7</td><td id=\"f3\">-</td></tr></tfoot>\n"
    "</table>\n</body>\n</html>\n";

class EndToEndTableSections : public EndToEndTableBarTest {
 protected:
  void SetUp() override {
    OpenPage("table-sections.html", kSectionsPage);
    if (HasFatalFailure()) return;
    driver->Command(129);
    driver->Pump();
    driver->Advance(3000);
    driver->Pump();
    m_original = Source();
    m_table = Outer(u"t");
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(Bar()->IsWindowVisible());
  }

  CElementPtr Cell(int row, int index) const {
    CElementPtrA rows;
    CTableElementPtr(El(u"t")).GetTableRows(rows);
    if (row >= rows.GetSize()) return CElementPtr();
    return CTableElementPtr(rows[row]).GetNthCell(index);
  }
  // The page and the source hold the same body. A merge leaves the page's texts side by side
  // where the source, read again, has one text: the boundary between them does not count.
  void ExpectInStep() {
    auto joined = [](std::u16string body) {
      for (size_t at = body.find(u"\"\""); at != std::u16string::npos; at = body.find(u"\"\"", at)) body.erase(at, 2);
      return Utf16ToUtf8(body);
    };
    EXPECT_EQ(joined(CanonicalBody(Page())), joined(CanonicalBodyOfText(Source())));
  }

  std::u16string m_original;
  std::string m_table;
};

TEST_F(EndToEndTableSections, RowsColumnsMergesAndSplitsKeepHeadBodyAndFootAndUndoComesBack) {
  EXPECT_EQ(Grid(u"t"), "名前 値 備考|甲^2 1 a|2と3<2|乙 4 b|計 7 -");
  // Each step acts on the cells chosen by the mouse; the grid lists the head's, the body's and
  // the foot's rows in that order, so a row that went into the wrong section shows.
  struct Step {
    const char* what;
    const char16_t* from;
    const char16_t* to;
    int button;
    const char* grid;
  } steps[] = {
      // A cell starting in the row moves into the new row and spans it too.
      {"row before b1", u"b1", u"b1", 107, "名前 値 備考|甲^3 _ _|1 a|2と3<2|乙 4 b|計 7 -"},
      {"row in the head", u"h2", u"h2", 107, "_ _ _|名前 値 備考|甲^3 _ _|1 a|2と3<2|乙 4 b|計 7 -"},
      {"row in the foot", u"f2", u"f2", 107, "_ _ _|名前 値 備考|甲^3 _ _|1 a|2と3<2|乙 4 b|_ _ _|計 7 -"},
      {"merge b3 c3", u"b3", u"c3", 109, "_ _ _|名前 値 備考|甲^3 _ _|1 a|2と3<2|乙 4b<2|_ _ _|計 7 -"},
      {"split b2", u"b2", u"b2", 117, "_ _ _|名前 値 備考|甲^3 _ _|1 a|2と3 _|乙 4b<2|_ _ _|計 7 -"},
      {"column before b1", u"b1", u"b1", 106,
       "_ _ _ _|名前 _ 値 備考|甲^3 _ _ _|_ 1 a|_ 2と3 _|乙 4b<3|_ _ _ _|計 _ 7 -"},
      {"column of c1 out", u"c1", u"c1", 113, "_ _ _|名前 _ 値|甲^3 _ _|_ 1|_ 2と3|乙 4b<2|_ _ _|計 _ 7"},
      {"rows of a1 out", u"a1", u"a1", 114, "_ _ _|名前 _ 値|乙 4b<2|_ _ _|計 _ 7"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Choose(El(s.from), El(s.to));
    Press(s.button);
    EXPECT_EQ(Grid(u"t"), s.grid);
    ExpectInStep();
  }
  const std::string source = Utf16ToUtf8(Source());
  EXPECT_LT(source.find("<thead"), source.find("<tbody"));
  EXPECT_LT(source.find("<tbody"), source.find("<tfoot"));
  // The bar's undo, step by step, back to the table and the source as they were opened.
  const CElementPtr any = Cell(0, 0);
  Choose(any, any);
  for (int i = 0; i < 40 && Outer(u"t") != m_table; ++i) Press(104);
  EXPECT_EQ(Outer(u"t"), m_table);
  EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(m_original));
}

}  // namespace
