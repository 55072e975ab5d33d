// The design view's keys while the table bar shows and the mouse has chosen cells: the
// clipboard keys work at the place the mouse pressed, never on text chosen before somewhere
// else on the page.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndTableBar.h"
#include "tests/app/EndToEndTree.h"

namespace {

const char kKeysPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>表とキー</title>\n"
    "<style>body{margin:20px;font:14px monospace} td{width:70px;height:28px}</style>\n</head>\n<body>\n"
    "<p id=\"p\">before</p>\n"
    "<table id=\"t\" border=\"1\" cellspacing=\"0\">\n"
    "<tr><td id=\"a1\">a1</td><td id=\"b1\">b1</td><td id=\"c1\">c1</td></tr>\n"
    "<tr><td id=\"a2\">a2</td><td id=\"b2\">b2</td><td id=\"c2\">c2</td></tr>\n"
    "</table>\n</body>\n</html>\n";

class EndToEndTableKeys : public EndToEndTableBarTest {
 protected:
  void SetUp() override {
    OpenPage("table-keys.html", kKeysPage);
    if (HasFatalFailure()) return;
    driver->Command(129);
    driver->Pump();
    driver->Advance(3000);
    driver->Pump();
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(Bar()->IsWindowVisible());
  }
  std::string Text(const char16_t* id) const {
    CString text;
    El(id).GetInnerText(text);
    return text.ToUtf8();
  }
};

TEST_F(EndToEndTableKeys, ClipboardKeysAfterChoosingCellsWorkWhereTheMousePressedNotOnTextChosenBefore) {
  // "before" copied, and chosen again as the text selection the person then leaves.
  SelectInDesign(u"p", 0, 6);
  CtrlKey('C');
  SelectInDesign(u"p", 0, 6);
  Choose(El(u"b1"), El(u"c1"));
  // Cut with cells chosen: the paragraph out of sight of the cells keeps its text.
  CtrlKey('X');
  EXPECT_EQ(Text(u"p"), "before");
  // Paste goes into the cell the mouse pressed, and nowhere else.
  CtrlKey('V');
  driver->Advance(1500);
  EXPECT_EQ(Text(u"p"), "before");
  EXPECT_NE(Text(u"b1").find("before"), std::string::npos) << Text(u"b1");
  EXPECT_EQ(Text(u"c1"), "c1");
  EXPECT_EQ(Text(u"a1"), "a1");
  EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source()));
}

// Backspace and Delete on a selection that crosses cells, or at a cell's edge, without the bar:
// one paragraph and one table for each case, the ids numbered by the case.
std::string TextKeysPage() {
  std::string body;
  for (const char* k : {"1", "2", "3", "4", "5"}) {
    const std::string n(k);
    body += "<p id=\"" + n + "p\">before</p>\n<table border=\"1\">\n";
    for (const char* row : {"1", "2"}) {
      body += "<tr>";
      for (const char* column : {"a", "b", "c"})
        body += "<td id=\"" + n + column + row + "\">" + column + row + "</td>";
      body += "</tr>\n";
    }
    body += "</table>\n";
  }
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>表の文字</title>\n</head>\n<body>\n" + body +
         "</body>\n</html>\n";
}

class EndToEndTableTextKeys : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("table-text-keys.html", TextKeysPage());
    if (HasFatalFailure()) return;
    driver->Advance(3000);
  }
  IHTMLDOMNode* TextOf(const std::u16string& id) const {
    auto* element = static_cast<engine::Node*>(Page()->elementById(id.c_str()));
    return element ? element->firstChild() : nullptr;
  }
  std::string Text(const std::u16string& id) const {
    auto* element = static_cast<IHTMLElement*>(Page()->elementById(id.c_str()));
    if (!element) return "(gone)";
    CComBSTR text;
    element->get_innerText(&text);
    return Utf16ToUtf8(std::u16string(text ? text.m_str : u""));
  }
};

TEST_F(EndToEndTableTextKeys, DeletingAcrossCellsTakesTheTextAndKeepsEveryCellAndRow) {
  struct Case {
    const char* what;
    const char16_t* from;  // the id without the case's number
    LONG fromOffset;
    const char16_t* to;
    LONG toOffset;
    UINT key;
    const char* cells;   // the table's texts after the key, row by row
    const char* before;  // the paragraph's text after the key
  } cases[] = {
      {"from the paragraph into b1", u"p", 3, u"b1", 1, VK_BACK, "[][1][c1]|[a2][b2][c2]", "bef"},
      {"a1 to a2 across the row's end", u"a1", 1, u"a2", 1, VK_BACK, "[a][][]|[2][b2][c2]", "before"},
      {"b1 to c2 with Delete", u"b1", 1, u"c2", 1, VK_DELETE, "[a1][b][]|[][][2]", "before"},
      {"Backspace at the start of b1", u"b1", 0, u"b1", 0, VK_BACK, "[a1][b1][c1]|[a2][b2][c2]", "before"},
      {"Delete at the end of a1", u"a1", 2, u"a1", 2, VK_DELETE, "[a1][b1][c1]|[a2][b2][c2]", "before"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string n = Utf8ToUtf16(std::to_string(++number));
    IHTMLDOMNode* from = TextOf(n + c.from);
    IHTMLDOMNode* to = TextOf(n + c.to);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(from, c.fromOffset);
    range->setEnd(to, c.toOffset);
    View()->SetSelectionRange(range);
    ::SetFocus(View()->GetDocumentView()->window());
    InjectKey(c.key, true);
    InjectKey(c.key, false);
    driver->Pump();
    driver->Advance(1500);
    std::string cells;
    for (const char16_t* row : {u"1", u"2"}) {
      if (!cells.empty()) cells += "|";
      for (const char16_t* column : {u"a", u"b", u"c"}) cells += "[" + Text(n + column + row) + "]";
    }
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(Text(n + u"p"), c.before);
    EXPECT_EQ(CanonicalBody(Page()), CanonicalBodyOfText(Source())) << "the source follows the page";
  }
}

}  // namespace
