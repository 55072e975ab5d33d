// The CSS window over the sheets of real documentation sites (tests/fixtures/csswindow): a
// chain of four imported sheets with hundreds of rules, @media blocks and comments, and a sheet
// with custom properties and an @supports block. Every rule is listed; what is edited in the
// lists is saved into its own sheet, and the saved sheets parse back to the same rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/dialogs/WhenModal.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/IStyleEditors.h"
#include "windows/SelectorDlg.h"
#include "windows/SpecRule.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kCssRealSheetsCssWindowCommand = 32879;

const fs::path kCssRealSheetsFixtures = fs::path(QV_FIXTURES) / "csswindow";

std::string CssRealSheetsReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The statements of a sheet the window lists, counted from its text alone: every block except
// the grouping @media ones, whose inner rules count instead. Comments and strings hide braces.
int CountStatements(const std::string& css) {
  int count = 0;
  std::string prelude;
  for (size_t i = 0; i < css.size(); ++i) {
    const char c = css[i];
    if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const size_t end = css.find("*/", i + 2);
      i = end == std::string::npos ? css.size() : end + 1;
      continue;
    }
    if (c == '"' || c == '\'') {
      const size_t end = css.find(c, i + 1);
      i = end == std::string::npos ? css.size() : end;
      continue;
    }
    if (c == '{') {
      const size_t start = prelude.find_first_not_of(" \t\r\n");
      if (start == std::string::npos || prelude.compare(start, 6, "@media") != 0) ++count;
      prelude.clear();
    } else if (c == '}' || c == ';') {
      // A declaration's end inside a block and @import statements end no rule of their own.
      prelude.clear();
    } else {
      prelude += c;
    }
  }
  return count;
}

struct Row {
  std::string sel, rule, href, at;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.at << " | " << row.sel << " { " << row.rule << " } @ " << row.href;
}

class CssRealSheetsFakeEditors : public IStyleEditors {
 public:
  INT_PTR EditStyleText(CWnd*, IBarsAndPanels*, const CString& initial, CString& result) override {
    seen = initial;
    result = answer;
    return IDOK;
  }
  INT_PTR EditStyleProperty(CWnd*, IBarsAndPanels*, const CString&, CString&) override { return IDCANCEL; }
  INT_PTR EditAttributes(CWnd*, const CStringArray&, const CStringArray&, const CStringArray&, CString&) override {
    return IDCANCEL;
  }
  INT_PTR EditAttributeValue(CWnd*, const CString&, CString&) override { return IDCANCEL; }
  CString seen, answer;
};

const char kCssRealSheetsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>実在の見本</title>\n"
    "<link rel=\"stylesheet\" href=\"pydoctheme.css\" type=\"text/css\">\n"
    "<style type=\"text/css\">\n.admonition-note{color:#333}\n</style>\n</head>\n"
    "<body>\n<div class=\"document\"><div class=\"body\" id=\"b\"><p class=\"admonition-note\">注</p>"
    "<div class=\"highlight\" id=\"h\"><pre>x = 1</pre></div></div></div>\n</body>\n</html>\n";

class EndToEndCssRealSheets : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    const fs::path home = fs::temp_directory_path() / ("qv-cssreal-e2e-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    for (const char* name : kSheets) fs::copy_file(kCssRealSheetsFixtures / "python" / name, home / name);
    OpenPage("qv-cssreal-e2e", kCssRealSheetsPage);
    ASSERT_EQ(m_home, home);
  }
  static constexpr const char* kSheets[] = {"pydoctheme.css", "default.css", "classic.css", "basic.css"};

  CCss* Css() { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() { return Css()->GetUpperList()->GetListCtrl(); }
  void Open() {
    driver->Command(kCssRealSheetsCssWindowCommand);
    driver->Pump();
    ASSERT_TRUE(Css()->m_hWnd && Css()->IsWindowVisible());
  }
  void CssCommand(UINT id) {
    Css()->SendMessage(WM_COMMAND, id);
    driver->Pump();
  }
  static std::string Cell(CListCtrl& list, int row, int column) {
    CString text = list.GetItemText(row, column);
    text.Trim();
    return Utf16ToUtf8(text.GetString());
  }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int r = 0; r < Upper().GetItemCount(); ++r)
      rows.push_back({Cell(Upper(), r, kColSel), Cell(Upper(), r, kColRule), Cell(Upper(), r, kColHref),
                      Cell(Upper(), r, kColAt)});
    return rows;
  }
  int FindRow(const std::string& selector, const std::string& href) {
    for (int r = 0; r < Upper().GetItemCount(); ++r)
      if (Cell(Upper(), r, kColSel) == selector && Cell(Upper(), r, kColHref) == href) return r;
    return -1;
  }
  // Each sheet's rows in their order; the page's own rows come at the place of its first STYLE,
  // which a save moves.
  std::map<std::string, std::vector<Row>> RowsByHref() {
    std::map<std::string, std::vector<Row>> sheets;
    for (const Row& row : Rows()) sheets[row.href].push_back(row);
    return sheets;
  }
  void SelectOnly(std::initializer_list<int> rows) {
    for (int r = 0; r < Upper().GetItemCount(); ++r) Upper().SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) Upper().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  std::map<std::string, int> RowsPerHref() {
    std::map<std::string, int> counts;
    for (const Row& row : Rows()) ++counts[row.href];
    return counts;
  }
};

TEST_F(EndToEndCssRealSheets, ListsEveryRuleOfEverySheetOfTheImportChain) {
  Open();
  const std::map<std::string, int> counts = RowsPerHref();
  int sum = 0;
  for (const char* name : kSheets) {
    SCOPED_TRACE(name);
    const int expected = CountStatements(CssRealSheetsReadBytes(m_home / name));
    sum += expected;
    const auto it = counts.find(name);
    EXPECT_EQ(it == counts.end() ? 0 : it->second, expected);
  }
  EXPECT_GT(sum, 300);
  EXPECT_EQ(counts.at(""), 1) << "the page's own rule";
  EXPECT_EQ(Upper().GetItemCount(), sum + 1);
  // A rule inside @media keeps its condition; a selector group is one row.
  const int media = FindRow("div.document,\n    div.documentwrapper,\n    div.bodywrapper", "basic.css");
  ASSERT_GE(media, 0);
  EXPECT_EQ(Cell(Upper(), media, kColAt), "@media print");
  EXPECT_GE(FindRow(".mobile-nav,\n.menu-wrapper", "pydoctheme.css"), 0);
}

TEST_F(EndToEndCssRealSheets, SavingWithoutEditsKeepsEverySheetsRules) {
  Open();
  std::map<std::string, std::string> before;
  for (const char* name : kSheets) before[name] = CssRealSheetsReadBytes(m_home / name);
  const auto listed = RowsByHref();
  CssCommand(command::kCssSave);
  for (const char* name : kSheets) {
    SCOPED_TRACE(name);
    const std::string after = CssRealSheetsReadBytes(m_home / name);
    if (after != before[name]) {
      size_t i = 0;
      while (i < after.size() && i < before[name].size() && after[i] == before[name][i]) ++i;
      ADD_FAILURE() << "differs at " << i << ":\n--- was\n" << before[name].substr(i > 80 ? i - 80 : 0, 240)
                    << "\n--- now\n" << after.substr(i > 80 ? i - 80 : 0, 240);
    }
  }
  CssCommand(command::kCssRefresh);
  EXPECT_EQ(RowsByHref(), listed);
}

TEST_F(EndToEndCssRealSheets, EditsReachOnlyTheirOwnSheetsWhichParseBackToTheEditedRules) {
  Open();
  std::map<std::string, std::string> before;
  for (const char* name : kSheets) before[name] = CssRealSheetsReadBytes(m_home / name);
  auto expected = RowsByHref();
  CCssListView1* upper = Css()->GetUpperList();

  // A declaration of basic.css through the style editor.
  CssRealSheetsFakeEditors editors;
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  editors.answer = u"min-width: 360px\r\nmax-width: 640px\r\nmargin-left: 20px";
  const int body = FindRow("div.body", "basic.css");
  ASSERT_GE(body, 0);
  upper->EditCell(body, kColRule);
  EXPECT_EQ(Utf16ToUtf8(editors.seen.GetString()), "min-width: 360px\r\nmax-width: 800px");
  for (Row& row : expected["basic.css"])
    if (row.sel == "div.body") row.rule = "min-width: 360px;\n    max-width: 640px;\n    margin-left: 20px;";

  // A selector of classic.css through the selector dialog, opened from its cell.
  modalstep::WhenModal<CSelectorDlg>([](CSelectorDlg& d) {
    CString text;
    d.GetDlgItemText(1016, text);
    text.Trim();
    d.SetDlgItemText(1016, text + u", div.page");
    d.SendMessage(WM_COMMAND, IDOK);
    return true;
  });
  upper->EditCell(FindRow("div.body", "classic.css"), kColSel);
  for (Row& row : expected["classic.css"])
    if (row.sel == "div.body") row.sel = "div.body, div.page";

  // A rule of classic.css deleted, undone and deleted again.
  SelectOnly({FindRow("div.document", "classic.css")});
  const int count = Upper().GetItemCount();
  upper->DeleteSelectedRows();
  upper->Undo();
  EXPECT_EQ(Upper().GetItemCount(), count);
  upper->Redo();
  EXPECT_EQ(Upper().GetItemCount(), count - 1);
  std::erase_if(expected["classic.css"], [](const Row& row) { return row.sel == "div.document"; });

  const RECT wide = Page()->layout().boundingClientRect(Page()->elementById(u"b"));
  CssCommand(command::kCssSave);
  EXPECT_EQ(driver->SyncState(), 0);
  driver->Pump();
  // The design page reads the saved sheets: the body's new margin moves it.
  const RECT narrow = Page()->layout().boundingClientRect(Page()->elementById(u"b"));
  EXPECT_EQ(narrow.left, wide.left + 20);
  // The sheets nobody edited are as they were, byte for byte.
  EXPECT_EQ(CssRealSheetsReadBytes(m_home / "pydoctheme.css"), before["pydoctheme.css"]);
  EXPECT_EQ(CssRealSheetsReadBytes(m_home / "default.css"), before["default.css"]);
  // The edited ones keep their licence heads, their imports and the comment before the first rule.
  const std::string basic = CssRealSheetsReadBytes(m_home / "basic.css"), classic = CssRealSheetsReadBytes(m_home / "classic.css");
  EXPECT_EQ(basic.rfind(before["basic.css"].substr(0, before["basic.css"].find("*/") + 2), 0), 0u) << basic.substr(0, 400);
  EXPECT_EQ(classic.rfind(before["classic.css"].substr(0, before["classic.css"].find("*/") + 2), 0), 0u)
      << classic.substr(0, 400);
  EXPECT_NE(classic.find("@import url(\"basic.css\");"), std::string::npos);
  EXPECT_NE(classic.find("/* -- page layout"), std::string::npos);
  EXPECT_NE(basic.find("div.body {\n    min-width: 360px;\n    max-width: 640px;\n    margin-left: 20px;\n}"),
            std::string::npos);
  EXPECT_EQ(classic.find("div.document {"), std::string::npos);
  // The page imports the head of the chain, which still imports the rest.
  const std::u16string source = Source();
  EXPECT_NE(source.find(u"@import url(\"pydoctheme.css\");"), std::u16string::npos) << Utf16ToUtf8(source);
  EXPECT_EQ(source.find(u"@import url(\"basic.css\");"), std::u16string::npos);

  // Read again, every sheet gives the rules it was saved with.
  CssCommand(command::kCssRefresh);
  EXPECT_EQ(RowsByHref(), expected);
}

TEST_F(EndToEndCssRealSheets, TheAtRuleCellOfAMediaRuleOpensItsDialogOverTheWindow) {
  Open();
  Css()->MoveWindow(0, 0, 1000, 600);
  const int media = FindRow("div.document,\n    div.documentwrapper,\n    div.bodywrapper", "basic.css");
  ASSERT_GE(media, 0);
  SelectOnly({media});
  Upper().EnsureVisible(media, FALSE);
  Css()->GetUpperList()->EditCell(media, kColAt);
  CSpecRule* dialog = Css()->GetUpperList()->GetAtRuleDlg();
  ASSERT_TRUE(dialog && dialog->IsWindowVisible());
  CString text;
  dialog->GetDlgItemText(1016, text);
  EXPECT_EQ(text, Upper().GetItemText(media, kColAt));
  text.Trim();
  EXPECT_EQ(text, CString(u"@media print"));
  driver->Pump();
  EXPECT_TRUE(CaptureWindowToPng(Css()->m_hWnd, QV_CSS_PICTURES "/css-window-real-sheets.png"));
  EXPECT_TRUE(CaptureWindowToPng(dialog->m_hWnd, QV_CSS_PICTURES "/css-at-rule.png"));
  // Confirmed, it writes the selected row as one step of the list's history.
  dialog->SetDlgItemText(1016, u"@media print, screen");
  dialog->SendMessage(WM_COMMAND, IDOK);
  driver->Pump();
  EXPECT_EQ(Cell(Upper(), media, kColAt), "@media print, screen");
  Css()->GetUpperList()->Undo();
  EXPECT_EQ(Cell(Upper(), media, kColAt), "@media print");
}

// The API documentation sheet: custom properties, seven @media blocks and an @supports block,
// which the lists have no rows for.
class EndToEndCssApiSheet : public EndToEndCssRealSheets {
 protected:
  void SetUp() override {
    const fs::path home = fs::temp_directory_path() / ("qv-cssapi-e2e-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    fs::copy_file(kCssRealSheetsFixtures / "node" / "style.css", home / "style.css");
    std::string page = kCssRealSheetsPage;
    page.replace(page.find("pydoctheme.css"), 14, "style.css");
    OpenPage("qv-cssapi-e2e", page);
    ASSERT_EQ(m_home, home);
  }
};

TEST_F(EndToEndCssApiSheet, IsListedWholeSavedUntouchedAndNeverWrittenWithoutItsSupportsBlock) {
  const std::string original = CssRealSheetsReadBytes(m_home / "style.css");
  Open();
  const std::map<std::string, int> counts = RowsPerHref();
  // Every statement; the @supports group has no row of its own, its rule is listed.
  EXPECT_EQ(counts.at("style.css"), CountStatements(original) - 1);
  EXPECT_GE(FindRow(".js-flavor-toggle", "style.css"), 0);
  const int root = FindRow(":root", "style.css");
  ASSERT_GE(root, 0);
  EXPECT_NE(Cell(Upper(), root, kColRule).find("--black: #000000;"), std::string::npos);
  std::vector<std::u16string> messages;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    messages.push_back(r.text);
    return IDOK;
  });
  // Without edits the sheet is not written; the page's own rule is saved.
  CssCommand(command::kCssSave);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(CssRealSheetsReadBytes(m_home / "style.css"), original);
  EXPECT_NE(Source().find(u"@import url(\"style.css\");"), std::u16string::npos);
  // An edited rule goes into the sheet's own text, a declaration a line as it was: the
  // @supports block and every other byte stay. The page still imports the sheet.
  CssCommand(command::kCssRefresh);
  const int body = FindRow("body", "style.css");
  ASSERT_GE(body, 0);
  const std::string was = "{" + Utf16ToUtf8(Upper().GetItemText(body, kColRule).GetString()) + "}";
  ASSERT_NE(original.find(was), std::string::npos);
  Upper().SetItemText(body, kColRule, u"margin:1px");
  CssCommand(command::kCssSave);
  EXPECT_TRUE(messages.empty());
  std::string expected = original;
  expected.replace(original.find(was), was.size(), "{\n  margin: 1px;\n}");
  const std::string edited = CssRealSheetsReadBytes(m_home / "style.css");
  EXPECT_EQ(edited, expected);
  EXPECT_NE(Source().find(u"@import url(\"style.css\");"), std::u16string::npos) << Utf16ToUtf8(Source());
  // A rule moved into an @media block leaves only the rows to write the sheet from, which
  // would lose the @supports block: refused, and the file stays.
  CssCommand(command::kCssRefresh);
  const int toggle = FindRow(".js-flavor-toggle", "style.css");
  ASSERT_GE(toggle, 0);
  Upper().SetItemText(toggle, kColAt, u"@media print");
  CssCommand(command::kCssSave);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(u"@supports"), std::u16string::npos);
  EXPECT_EQ(CssRealSheetsReadBytes(m_home / "style.css"), edited);
}

// Sheets of current sites: an @keyframes inside @media, comments inside rules and between
// @media blocks, blank lines, in a file and in the page's STYLE element.
const char kModernStyle[] =
    "\n/* motion */\n@media not (prefers-reduced-motion) {\n  .note:target { animation: hl 1s; }\n"
    "  @keyframes hl {\n    from { background: #ff0; }\n  }\n}\n\n/* between the blocks */\n"
    "@media print {\n  .note { color: #000; }\n}\n";

class EndToEndCssModernSheets : public EndToEndCssRealSheets {
 protected:
  void SetUp() override {
    const fs::path home = fs::temp_directory_path() / ("qv-cssmodern-e2e-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    fs::copy_file(kCssRealSheetsFixtures / "modern" / "footnotes.css", home / "footnotes.css");
    std::string page = kCssRealSheetsPage;
    page.replace(page.find("pydoctheme.css"), 14, "footnotes.css");
    const std::string own = "\n.admonition-note{color:#333}\n";
    page.replace(page.find(own), own.size(), kModernStyle);
    OpenPage("qv-cssmodern-e2e", page);
    ASSERT_EQ(m_home, home);
  }
};

TEST_F(EndToEndCssModernSheets, AnEditedRuleIsTheOnlyChangeAndNothingTheListsCannotHoldIsLost) {
  const std::string original = CssRealSheetsReadBytes(m_home / "footnotes.css");
  Open();
  std::vector<std::u16string> messages;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    messages.push_back(r.text);
    return IDOK;
  });
  const int ref = FindRow(".footnote-ref a", "footnotes.css");
  ASSERT_GE(ref, 0);
  // Through the style editor, which gives the declarations one a line.
  CssRealSheetsFakeEditors editors;
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  editors.answer = u"text-decoration: underline\r\nvertical-align: super";
  Css()->GetUpperList()->EditCell(ref, kColRule);
  CssCommand(command::kCssSave);
  EXPECT_TRUE(messages.empty()) << Utf16ToUtf8(messages.empty() ? u"" : messages[0]);
  // The rule keeps a declaration a line and its comment where it stood; the rest of the file
  // is as it was.
  const std::string was =
      "{\n  text-decoration: none;\n  /* the number sits a little above the line */\n  vertical-align: super;\n"
      "  font-size: 0.75em;\n}";
  const std::string now =
      "{\n  text-decoration: underline;\n  /* the number sits a little above the line */\n"
      "  vertical-align: super;\n}";
  ASSERT_NE(original.find(was), std::string::npos);
  std::string expected = original;
  expected.replace(original.find(was), was.size(), now);
  EXPECT_EQ(CssRealSheetsReadBytes(m_home / "footnotes.css"), expected);
  // The page's STYLE comes back whole: its @keyframes inside @media and its comments.
  // (The source view's paragraphs end with CR.)
  std::string style = kModernStyle;
  std::replace(style.begin(), style.end(), '\n', '\r');
  EXPECT_NE(Utf16ToUtf8(Source()).find(style), std::string::npos) << Utf16ToUtf8(Source());
}

}  // namespace
