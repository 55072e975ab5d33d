// The CSS trace's model on pages of the engine: per applied property its inheritance chain,
// inline rows before the rule rows of each element, the value each rule gives the property,
// its selector, its declarations one a line and the sheet it comes from, and the rows it writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "text/StrArray.h"
#include "windows/SApplied.h"
#include "windows/TreeList.h"

using enginetest::Load;

namespace {

const char16_t* kPage =
    u"<head><style>"
    u"p { color: red; margin: 1px }"
    u"#main p { color: green }"
    u".x { margin-left: 4px !important }"
    u"</style></head>"
    u"<body><div id=main style='letter-spacing: 2px; font-weight: bold'>"
    u"<p id=p1 class=x style='color: blue'>a <b id=b1>b</b></p><br id=br1>"
    u"</div></body>";

// One line per row: indentation by depth, the tree text, then the cells after " | ".
std::vector<std::string> SAppliedRows(const CTreeList& list) {
  std::vector<std::string> out;
  for (const CTLRowPtr& row : list.m_rows) {
    std::string line(static_cast<size_t>(row->Depth()) * 2, ' ');
    line += Utf16ToUtf8(row->m_treeCell.GetText().GetString());
    for (const CListCellPtr& cell : row->m_cells) line += " | " + Utf16ToUtf8(cell->m_text.GetString());
    out.push_back(line);
  }
  return out;
}

// The rows under the property row of that name.
std::vector<std::string> RowsOf(const CTreeList& list, const std::string& property) {
  std::vector<std::string> all = SAppliedRows(list), out;
  bool in = false;
  for (const std::string& line : all) {
    if (line.rfind("  ", 0) == 0 && line.rfind("    ", 0) != 0) in = line.substr(2, property.size() + 3) == property + " | ";
    else if (in && line.rfind("    ", 0) == 0) out.push_back(line.substr(4));
  }
  return out;
}

}  // namespace

TEST(SApplied, RowsListEachPropertyWithInlineRowsFirstAndRulesWinnerFirst) {
  auto doc = Load(kPage);
  CSApplied model;
  model.SetElement(CElementPtr(static_cast<IHTMLElement*>(doc->elementById(u"p1"))));
  CTreeList list;
  model.Fill(list);
  std::vector<std::string> rows = SAppliedRows(list);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].substr(0, rows[0].find(" | SourceIdx")), "影響するスタイル値 | 当要素名：P");
  EXPECT_EQ(list.m_rows[0]->m_expanded, 1);

  struct Case {
    std::string property;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // The inline row first, then the rules, the winner first.
      {"color",
       {"blue |  | color: blue | インラインスタイル:P", "green | #main p | color: green | ", "red | p | color: red;\r\n margin: 1px | "}},
      // The !important class rule beats the later shorthand; the shorthand rule gives
      // margin-left no value of its own in its text.
      {"margin-left", {"4px !important | .x | margin-left: 4px !important | ", " | p | color: red;\r\n margin: 1px | "}},
      // Inherited from the DIV's inline style.
      {"letter-spacing", {"2px |  | letter-spacing: 2px;\r\n font-weight: bold | インラインスタイル:DIV"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RowsOf(list, c.property), c.rows) << c.property;

  // Every inline and rule row shows the grey-to-black marker; the top and property rows the
  // glossy one.
  for (const CTLRowPtr& row : list.m_rows) {
    const int face = [&] {
      for (INT_PTR i = 0; i < row->m_treeCell.m_head.children.GetSize(); ++i) {
        auto* area = static_cast<CTButtonArea*>(row->m_treeCell.m_head.children[i].area);
        if (area->kind == CTButtonArea::kMarker) return static_cast<CTreeCheckButton*>(area)->face;
      }
      return 0;
    }();
    EXPECT_EQ(face, row->Depth() >= 2 ? 2 : 1);
  }
}

TEST(SApplied, AnElementWithNothingAppliedHasOnlyTheTopRowAndNoElementHasNone) {
  auto doc = Load(u"<body><br id=br1></body>");
  CSApplied model;
  model.SetElement(CElementPtr(static_cast<IHTMLElement*>(doc->elementById(u"br1"))));
  CTreeList list;
  model.Fill(list);
  ASSERT_EQ(list.m_rows.size(), 1u);
  EXPECT_EQ(SAppliedRows(list)[0].substr(0, SAppliedRows(list)[0].find(" | SourceIdx")), "影響するスタイル値 | 当要素名：BR");

  // Another element replaces the record completely; an empty one leaves nothing.
  model.SetElement(CElementPtr());
  EXPECT_TRUE(model.GetProperties().empty());
  CTreeList empty;
  model.Fill(empty);
  EXPECT_TRUE(empty.m_rows.empty());
}

TEST(SApplied, ARuleOfAnImportedSheetNamesItsOwnFile) {
  const auto folder = std::filesystem::temp_directory_path() / ("qv-sapplied-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "css");
  std::ofstream(folder / "css" / "main.css") << "@import url(\"parts/base.css\");\np { color: navy }\n";
  std::filesystem::create_directories(folder / "css" / "parts");
  std::ofstream(folder / "css" / "parts" / "base.css") << "p { font-size: 20px }\n";
  std::ofstream(folder / "page.html")
      << "<html><head><link rel=stylesheet href=\"css/main.css\"></head><body><p id=p1>x</p></body></html>";
  CComPtr<engine::Document> doc = engine::Document::Create();
  ASSERT_EQ(doc->loadFromFile((folder / "page.html").string()), S_OK);
  CSApplied model;
  model.SetElement(CElementPtr(static_cast<IHTMLElement*>(doc->elementById(u"p1"))));
  CTreeList list;
  model.Fill(list);
  EXPECT_EQ(RowsOf(list, "color"), (std::vector<std::string>{"navy | p | color: navy | main.css"}));
  EXPECT_EQ(RowsOf(list, "font-size"), (std::vector<std::string>{"20px | p | font-size: 20px | base.css"}));
  std::filesystem::remove_all(folder);
}
