// The CSS window over sheets written as sites write them today: comments everywhere, @charset
// and @import, nested and grouping at-rules, custom properties with odd values, vendor hacks,
// escaped selectors, CR LF line ends, no final line end, a stray or a missing closing brace,
// a very long line. One declaration edited through the style editor, one rule deleted, one
// selector written anew through its dialog, or an edit undone: the saved sheet differs from
// the file only there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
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

namespace {

namespace fs = std::filesystem;

constexpr UINT kSheetBytesCssWindowCommand = 32879;

std::string SheetBytesRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<CString> CStringLines(const CString& text) {
  std::vector<CString> lines;
  int start = 0;
  for (int i = 0; i <= text.GetLength(); ++i)
    if (i == text.GetLength() || text[i] == u'\n' || text[i] == u'\r') {
      if (i > start) lines.push_back(text.Mid(start, i - start));
      start = i + 1;
    }
  return lines;
}

class SheetBytesEditors : public IStyleEditors {
 public:
  INT_PTR EditStyleText(CWnd*, IBarsAndPanels*, const CString& initial, CString& result) override {
    seen = initial;
    result = initial;
    result.Replace(from.GetString(), to.GetString());
    // As the style editor gives its lines back: "name:value", without the blanks around the
    // colon.
    CString lines;
    for (const CString& line : CStringLines(result)) {
      const int colon = line.Find(u':');
      CString name = line.Left(colon < 0 ? line.GetLength() : colon), value = colon < 0 ? CString() : line.Mid(colon + 1);
      lines += (lines.IsEmpty() ? u"" : u"\r\n") + name.Trim() + (colon < 0 ? u"" : u":" + value.Trim());
    }
    result = lines;
    return IDOK;
  }
  INT_PTR EditStyleProperty(CWnd*, IBarsAndPanels*, const CString&, CString&) override { return IDCANCEL; }
  INT_PTR EditAttributes(CWnd*, const CStringArray&, const CStringArray&, const CStringArray&, CString&) override {
    return IDCANCEL;
  }
  INT_PTR EditAttributeValue(CWnd*, const CString&, CString&) override { return IDCANCEL; }
  CString seen, from, to;
};

// One sheet and what each command changes in it: the first `was` of the text becomes `now`.
struct SheetBytesCase {
  const char* name;
  std::string text;
  const char16_t* edited;  // the rule whose declaration is edited
  const char16_t *from, *to;  // in the editor's text
  const char *editWas, *editNow;
  const char16_t* removed;  // the rule deleted, and the one whose selector is written anew
  const char *removeWas, *removeNow, *renameWas, *renameNow;
};

std::string LongLine() {
  std::string line;
  for (int i = 0; i < 2000; ++i) line += ".x" + std::to_string(i) + "{width:" + std::to_string(i) + "px}";
  return line;
}

const char kSheetBytesPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n"
    "<link rel=\"stylesheet\" href=\"s.css\">\n</head>\n<body>\n<p class=\"a\">x</p>\n</body>\n</html>\n";

class EndToEndCssSheetBytes : public EndToEndSharedPageTest {
 protected:
  CCss* Css() { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() { return Css()->GetUpperList()->GetListCtrl(); }
  void CssCommand(UINT id) {
    Css()->SendMessage(WM_COMMAND, id);
    driver->Pump();
  }
  // The page in a home of its own with the sheet as s.css, the CSS window open over it; the
  // messages shown go to m_messages.
  fs::path OpenWithSheet(const std::string& sheet, const std::string& page) {
    const fs::path home = fs::temp_directory_path() / ("qv-sheetbytes-e2e-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    std::ofstream(home / "s.css", std::ios::binary) << sheet;
    // The last case's hook answers no question of the opening.
    if (driver) driver->Display()->SetModalHook(nullptr);
    OpenPage("qv-sheetbytes-e2e", page);
    EXPECT_EQ(m_home, home);
    OpenCssWindow();
    return home;
  }
  // The CSS window opened over the page shown; the messages shown from now on go to
  // m_messages.
  void OpenCssWindow() {
    m_messages.clear();
    driver->Display()->SetModalHook([this](const ModalRequest& r) {
      m_messages.push_back(r.text);
      return IDOK;
    });
    driver->Command(kSheetBytesCssWindowCommand);
    driver->Pump();
  }
  std::string FirstMessage() const { return Utf16ToUtf8(m_messages.empty() ? u"" : m_messages[0]); }
  std::vector<std::u16string> m_messages;
  int FindRow(const char16_t* selector, const char16_t* href = u"s.css") {
    for (int r = 0; r < Upper().GetItemCount(); ++r) {
      CString sel = CCssListText::HeadCell(Upper().GetItemText(r, kColSel));
      if (sel.Trim() == selector && Upper().GetItemText(r, kColHref) == href) return r;
    }
    return -1;
  }
};

enum class SheetCommand { kNone, kEdit, kRemove, kRename, kEditUndone, kRemoveUndone, kRenameUndone };

TEST_F(EndToEndCssSheetBytes, EachCommandChangesOnlyWhatItWasAskedToAndSavingWithoutEditsWritesNothing) {
  const SheetBytesCase cases[] = {
      {"comments everywhere",
       "@charset \"utf-8\";\n/* head */\n@import url(\"base.css\") screen;\n"
       "/* a */ .a /* b */ { color: red; /* c */ margin: 0 } /* d */\n.b{color:blue}\n.c { top: 1px }\n/* tail */\n",
       u".a", u"margin: 0", u"margin: 1px", "/* c */ margin: 0 }", "/* c */ margin: 1px }", u".c",
       ".b{color:blue}\n.c { top: 1px }\n/* tail */\n", ".b{color:blue}\n", ".c { top", ".c span { top"},
      {"at-rules",
       "@media screen {\n  .m { color: red }\n  @media (min-width: 9px) { .n { color: blue } }\n}\n@supports (display: grid) {\n  .g { display: grid }\n}\n"
       "@font-face {\n  font-family: \"X\";\n  src: url(x.woff2) format(\"woff2\");\n}\n"
       "@keyframes k {\n  0% { opacity: 0 }\n  50.5% { opacity: .5 }\n  100% { opacity: 1 }\n}\n"
       "@layer base, comp;\n@layer base {\n  .l { color: red }\n}\n@container card (min-width: 400px) {\n"
       "  .cc { color: red }\n}\n.p { color: red; }\n.q { color: blue; }\n",
       u".p", u"red", u"green", ".p { color: red; }", ".p { color: green; }", u".q", ".q { color: blue; }\n", "", ".q {",
       ".q span {"},
      {"odd values",
       ":root {\n  --x: { a };\n  --y:;\n  --z: [1,2];\n}\n.i { color: red !important; *zoom: 1; _height: 1px; }\n"
       ".a\\:b, [data-x=\"a}b\"], [title='x;y'] { content: \"→日本語;\"; }\n.e::before { content: \"\\201C\" }\n.f{color:red}\n",
       u".i", u"_height: 1px", u"_height: 2px", "_height: 1px; }", "_height: 2px; }", u".f", ".f{color:red}\n", "",
       ".f{", ".f span{"},
      {"CR LF", ".a {\r\n  color: red;\r\n  margin: 0;\r\n}\r\n\r\n.b {\r\n  color: blue;\r\n}\r\n.c{top:0}\r\n", u".a",
       u"red", u"green", "color: red;", "color: green;", u".b", ".b {\r\n  color: blue;\r\n}\r\n", "", ".b {",
       ".b span {"},
      {"no final line end", ".a { color: red }\n.b { color: blue }", u".b", u"blue", u"green", "{ color: blue }",
       "{ color: green }", u".a", ".a { color: red }\n", "", ".a {", ".a span {"},
      {"stray closing brace", ".a { color: red }\n.b { color: blue }\n}\n", u".a", u"red", u"green", "{ color: red }",
       "{ color: green }", u".b", ".b { color: blue }\n", "", ".b {", ".b span {"},
      {"unclosed block", ".a { color: red }\n.b { color: blue\n", u".a", u"red", u"green", "{ color: red }",
       "{ color: green }", u".b", ".b { color: blue\n", "", ".b {", ".b span {"},
      {"unclosed comment and string", ".a { color: red }\n.b { content: \"x }\n.c { top: 0 }\n/* open", u".a", u"red",
       u"green", "{ color: red }", "{ color: green }", u".a", ".a { color: red }\n", "", ".a {", ".a span {"},
      {"braces nested past any sheet", ".a { color: red }\n.d" + std::string(5000, '{') + std::string(5000, '}') + "\n", u".a",
       u"red", u"green", "{ color: red }", "{ color: green }", u".a", ".a { color: red }\n", "", ".a {", ".a span {"},
      {"very long line", ".a{color:red}.b{color:blue}" + LongLine() + "\n", u".b", u"blue", u"green", ".b{color:blue}",
       ".b{color:green}", u".x5", ".x5{width:5px}", "", ".x5{", ".x5 span{"},
  };
  SheetBytesEditors editors;
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  for (const SheetBytesCase& c : cases) {
    for (SheetCommand command : {SheetCommand::kNone, SheetCommand::kEdit, SheetCommand::kRemove, SheetCommand::kRename,
                                 SheetCommand::kEditUndone, SheetCommand::kRemoveUndone, SheetCommand::kRenameUndone}) {
      SCOPED_TRACE(std::string(c.name) + " / command " + std::to_string(static_cast<int>(command)));
      const fs::path home = OpenWithSheet(c.text, kSheetBytesPage);
      CCssListView1* upper = Css()->GetUpperList();
      std::string expected = c.text;
      auto expect = [&](const char* was, const char* now) {
        const size_t at = expected.find(was);
        ASSERT_NE(at, std::string::npos) << was;
        expected.replace(at, std::strlen(was), now);
      };
      if (command == SheetCommand::kEdit || command == SheetCommand::kEditUndone) {
        const int row = FindRow(c.edited);
        ASSERT_GE(row, 0);
        editors.from = c.from;
        editors.to = c.to;
        upper->EditCell(row, kColRule);
        ASSERT_EQ(Utf16ToUtf8(editors.seen.GetString()).find(Utf16ToUtf8(c.from)) != std::string::npos, true);
        if (command == SheetCommand::kEditUndone) upper->Undo();
        else expect(c.editWas, c.editNow);
      } else if (command == SheetCommand::kRemove || command == SheetCommand::kRemoveUndone) {
        const int row = FindRow(c.removed);
        ASSERT_GE(row, 0);
        for (int r = 0; r < Upper().GetItemCount(); ++r) Upper().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
        upper->DeleteSelectedRows();
        if (command == SheetCommand::kRemoveUndone) upper->Undo();
        else expect(c.removeWas, c.removeNow);
      } else if (command == SheetCommand::kRename || command == SheetCommand::kRenameUndone) {
        const int row = FindRow(c.removed);
        ASSERT_GE(row, 0);
        // As a person types it: after the selector the dialog shows.
        modalstep::WhenModal<CSelectorDlg>([](CSelectorDlg& d) {
          CString text;
          d.GetDlgItemText(1016, text);
          d.SetDlgItemText(1016, text.TrimRight() + u" span");
          d.SendMessage(WM_COMMAND, IDOK);
          return true;
        });
        upper->EditCell(row, kColSel);
        if (command == SheetCommand::kRenameUndone) upper->Undo();
        else expect(c.renameWas, c.renameNow);
      }
      CssCommand(command::kCssSave);
      EXPECT_TRUE(m_messages.empty()) << FirstMessage();
      // The page has no rules of its own: it gets the STYLE that imports the sheet, and no
      // empty one.
      const std::u16string source = Source();
      size_t styles = 0;
      for (size_t at = source.find(u"<style"); at != std::u16string::npos; at = source.find(u"<style", at + 1)) ++styles;
      EXPECT_EQ(styles, 1u) << Utf16ToUtf8(source);
      const std::string saved = SheetBytesRead(home / "s.css");
      if (saved != expected) {
        size_t i = 0;
        while (i < saved.size() && i < expected.size() && saved[i] == expected[i]) ++i;
        ADD_FAILURE() << "differs at " << i << ":\n--- expected\n" << expected.substr(i > 60 ? i - 60 : 0, 200)
                      << "\n--- saved\n" << saved.substr(i > 60 ? i - 60 : 0, 200);
      }
    }
  }
}

TEST_F(EndToEndCssSheetBytes, RenamingAClassReachesTheRulesAfterStatementsAndBlocksTheListsHoldNoRowFor) {
  const struct {
    const char* sheet;
    const char* renamed;
  } cases[] = {
      {"@layer base, comp;\n.a{y:2}\n", "@layer base, comp;\n.q{y:2}\n"},
      {"@supports (x: 1) {\n  .b { x: 1 }\n}\n.a{y:2}\n", "@supports (x: 1) {\n  .b { x: 1 }\n}\n.q{y:2}\n"},
      {":root {\n  --x: { a };\n  --y: 1;\n}\n.a { y: 2 }\n", ":root {\n  --x: { a };\n  --y: 1;\n}\n.q { y: 2 }\n"},
      {".c{x:1}\n}\n.a.b{y:2}\n", ".c{x:1}\n}\n.q.b{y:2}\n"},
      {"@media screen {\n  @media (min-width: 9px) { .n { color: blue } }\n  .a { color: red }\n}\n.a{y:2}\n",
       "@media screen {\n  @media (min-width: 9px) { .n { color: blue } }\n  .q { color: red }\n}\n.q{y:2}\n"},
      {".card {\n  color: red;\n  &:hover { color: blue }\n}\n.a{y:2}\n", ".card {\n  color: red;\n  &:hover { color: blue }\n}\n.q{y:2}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    const fs::path home = OpenWithSheet(c.sheet, kSheetBytesPage);
    Css()->RenameClass(u"a", u"q");
    CssCommand(command::kCssSave);
    EXPECT_TRUE(m_messages.empty()) << FirstMessage();
    EXPECT_EQ(SheetBytesRead(home / "s.css"), c.renamed);
  }
}

// A row put in beside the rules of an @media block and given cells, or a rule cut and pasted
// elsewhere in the list: the saved sheet differs from the file only in that rule's line.
TEST_F(EndToEndCssSheetBytes, ARowPutIntoABlockOrARuleMovedChangesOnlyItsLine) {
  const std::string sheet =
      "/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .d{top:0}\n}\n.e { z: 3 }\n";
  const struct {
    const char* name;
    bool move;  // cut `row` and paste it before `before`; else a new row before `before`
    const char16_t *row, *before;
    std::string expected;
  } cases[] = {
      {"a row put into the block", false, nullptr, u".d",
       "/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .n{w:4}\n    .d{top:0}\n}\n.e { z: 3 }\n"},
      {"a rule moved past the block", true, u".a", u".e",
       "/* top */\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .d{top:0}\n}\n.a { x: 1 }\n.e { z: 3 }\n"},
      {"a rule moved inside the block", true, u".d", u".c",
       "/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .d{top:0}\n    .c { display: none }\n}\n.e { z: 3 }\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path home = OpenWithSheet(sheet, kSheetBytesPage);
    CCssListView1* upper = Css()->GetUpperList();
    auto choose = [&](const char16_t* selector) {
      const int row = FindRow(selector);
      ASSERT_GE(row, 0) << Utf16ToUtf8(selector);
      for (int r = 0; r < Upper().GetItemCount(); ++r) Upper().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    };
    if (c.move) {
      choose(c.row);
      upper->CutSelectedRows();
      choose(c.before);
      upper->Paste();
    } else {
      choose(c.before);
      const CString at = Upper().GetItemText(FindRow(c.before), kColAt);
      CssCommand(command::kCssInsertRow);
      const int row = upper->GetFirstSelectedRow() >= 0 ? FindRow(c.before) - 1 : -1;
      ASSERT_GE(row, 0);
      Upper().SetItemText(row, kColAt, at);
      Upper().SetItemText(row, kColSel, u".n");
      Upper().SetItemText(row, kColRule, u"w:4");
      Upper().SetItemText(row, kColHref, u"s.css");
    }
    CssCommand(command::kCssSave);
    EXPECT_TRUE(m_messages.empty()) << FirstMessage();
    EXPECT_EQ(SheetBytesRead(home / "s.css"), c.expected);
  }
}

// A rule deleted and saved, then brought back by undo and saved again: the sheet is the file
// it was, though it holds a statement no row stands for and ends without a line end.
TEST_F(EndToEndCssSheetBytes, ADeletionSavedThenUndoneAndSavedGivesBackTheFile) {
  const std::string sheet = "@layer base;\r\n.a { color: red }\r\n.b{content:\"→日本語\"}";
  const fs::path home = OpenWithSheet(sheet, kSheetBytesPage);
  CCssListView1* upper = Css()->GetUpperList();
  const int row = FindRow(u".b");
  ASSERT_GE(row, 0);
  for (int r = 0; r < Upper().GetItemCount(); ++r) Upper().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
  upper->DeleteSelectedRows();
  CssCommand(command::kCssSave);
  EXPECT_EQ(SheetBytesRead(home / "s.css"), "@layer base;\r\n.a { color: red }");
  upper->Undo();
  CssCommand(command::kCssSave);
  EXPECT_TRUE(m_messages.empty()) << FirstMessage();
  EXPECT_EQ(SheetBytesRead(home / "s.css"), sheet);
}

// The page's sheets are written again as one STYLE that imports the linked ones and one with
// the page's own rules: each keeps the media its LINK, @import or STYLE element gave it.
// STYLE elements for different media, which one STYLE cannot hold, keep their own texts (see
// below).
TEST_F(EndToEndCssSheetBytes, ThePagesSheetsKeepTheMediaTheyApplyTo) {
  const struct {
    const char* head;
    std::vector<const char16_t*> saved;  // in the source after the save; none when refused
  } cases[] = {
      {"<style media=\"print\">\np { color: red }\n</style>\n<link rel=\"stylesheet\" media=\"print\" href=\"s.css\">\n",
       {u"@import url(\"s.css\") print;", u"<style type=\"text/css\" media=\"print\">\rp { color: blue }\r</style>"}},
      {"<style>\n@import url(\"s.css\") screen and (min-width: 40em);\np { color: red }\n</style>\n",
       {u"@import url(\"s.css\") screen and (min-width: 40em);", u"<style type=\"text/css\">\rp { color: blue }\r</style>"}},
  };
  SheetBytesEditors editors;
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  editors.from = u"red";
  editors.to = u"blue";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    const fs::path home = OpenWithSheet(".a{x:1}\n", std::string("<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n") +
                                                         c.head + "</head>\n<body>\n<p class=\"a\">x</p>\n</body>\n</html>\n");
    const std::u16string before = Source();
    const int row = FindRow(u"p", u"");
    ASSERT_GE(row, 0);
    Css()->GetUpperList()->EditCell(row, kColRule);
    CssCommand(command::kCssSave);
    if (c.saved.empty()) {
      ASSERT_EQ(m_messages.size(), 1u);
      EXPECT_NE(m_messages[0].find(u"media"), std::u16string::npos) << FirstMessage();
      EXPECT_EQ(Source(), before);
    } else {
      EXPECT_TRUE(m_messages.empty()) << FirstMessage();
      for (const char16_t* text : c.saved) EXPECT_NE(Source().find(text), std::u16string::npos) << Utf16ToUtf8(Source());
      // Saved again, the STYLE that only imports gives no condition of its own.
      CssCommand(command::kCssRefresh);
      CssCommand(command::kCssSave);
      EXPECT_TRUE(m_messages.empty()) << FirstMessage();
      for (const char16_t* text : c.saved) EXPECT_NE(Source().find(text), std::u16string::npos) << Utf16ToUtf8(Source());
    }
    EXPECT_EQ(SheetBytesRead(home / "s.css"), ".a{x:1}\n");
  }
}

// STYLE elements for different media: an edit of an external sheet's rule is saved and the page
// is left as it is; an edit of a STYLE's rule goes into that STYLE's own text, which keeps its
// media, the other STYLE untouched; a rule added among them, which no one STYLE can be told to
// take, leaves the page as it is with a message, the external sheet saved all the same.
// The second STYLE may open with a comment, which the window lists with the row before it as
// it reads the STYLE elements one after the other.
TEST_F(EndToEndCssSheetBytes, StyleElementsForDifferentMediaKeepTheirOwnTexts) {
  for (const std::string second : {"\n.b { top: 0 }\n", "\n/* screen */\n.b { top: 0 }\n"}) {
  SCOPED_TRACE(second);
  const std::string head = "<STYLE media=\"print\">\np { color: red }\n</STYLE>\n<STYLE>" + second +
                           "</STYLE>\n<link rel=\"stylesheet\" href=\"s.css\">\n";
  const struct {
    const char* name;
    const char16_t* row;  // the rule edited ("red" becomes "blue"), or the row added before
    const char16_t* href;
    bool add;
    std::u16string was, now;  // in the page's source; both empty when the page stays
    std::string sheet;
    bool refused;
  } cases[] = {
      {"an external rule edited", u".a", u"s.css", false, u"", u"", ".a{color:blue}\n", false},
      {"a rule of the print STYLE edited", u"p", u"", false, u"p { color: red }", u"p { color: blue }", ".a{color:red}\n",
       false},
      {"a rule added to the page", u".b", u"", true, u"", u"", ".a{color:red}\n", true},
  };
  SheetBytesEditors editors;
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  editors.from = u"red";
  editors.to = u"blue";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WritePage("qv-sheetbytes-media-e2e", std::string("<!DOCTYPE html>\n<HTML>\n<HEAD>\n<TITLE>t</TITLE>\n") + head +
                                              "</HEAD>\n<BODY>\n<P class=\"a b\">x</P>\n</BODY>\n</HTML>\n");
    std::ofstream(m_home / "s.css", std::ios::binary) << ".a{color:red}\n";
    StartOnPage();
    OpenCssWindow();
    const std::u16string before = Source();
    const int row = FindRow(c.row, c.href);
    ASSERT_GE(row, 0);
    if (c.add) {
      for (int r = 0; r < Upper().GetItemCount(); ++r) Upper().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
      CssCommand(command::kCssInsertRow);
      Upper().SetItemText(row, kColSel, u".n");
      Upper().SetItemText(row, kColRule, u"top:1px");
      // The external sheet is edited as well: it is saved, the page's part is not.
      Css()->GetUpperList()->EditCell(FindRow(u".a"), kColRule);
    } else {
      Css()->GetUpperList()->EditCell(row, kColRule);
    }
    CssCommand(command::kCssSave);
    // Outside the STYLE whose rule changed the source is as it was; that STYLE keeps its tag
    // and holds the new rule.
    const std::u16string tag = u"<STYLE media=\"print\">", after = Source();
    const size_t from = before.find(tag), end = before.find(u"</STYLE>", from);
    if (c.was.empty()) {
      EXPECT_EQ(Utf16ToUtf8(after), Utf16ToUtf8(before));
    } else if (from != std::u16string::npos && end != std::u16string::npos && after.size() >= before.size() - end) {
      const size_t tail = before.size() - end;
      EXPECT_EQ(Utf16ToUtf8(after.substr(0, from + tag.size())), Utf16ToUtf8(before.substr(0, from + tag.size())));
      EXPECT_EQ(Utf16ToUtf8(after.substr(after.size() - tail)), Utf16ToUtf8(before.substr(end)));
      const std::u16string style = after.substr(from + tag.size(), after.size() - tail - from - tag.size());
      std::u16string rule = style;
      while (!rule.empty() && (rule.front() == u'\r' || rule.front() == u'\n')) rule.erase(0, 1);
      while (!rule.empty() && (rule.back() == u'\r' || rule.back() == u'\n')) rule.pop_back();
      EXPECT_EQ(Utf16ToUtf8(rule), Utf16ToUtf8(c.now));
    } else {
      ADD_FAILURE() << Utf16ToUtf8(after);
    }
    EXPECT_EQ(SheetBytesRead(m_home / "s.css"), c.add ? ".a{color:blue}\n" : c.sheet);
    if (c.refused) {
      ASSERT_EQ(m_messages.size(), 1u);
      EXPECT_NE(m_messages[0].find(u"media 属性の違うSTYLE要素"), std::u16string::npos) << FirstMessage();
    } else {
      EXPECT_TRUE(m_messages.empty()) << FirstMessage();
    }
  }
  }
}

}  // namespace
