// The design view's keys while the table bar shows and the mouse has chosen cells: the
// clipboard keys work at the place the mouse pressed, never on text chosen before somewhere
// else on the page.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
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
  void CtrlKey(UINT vk) {
    InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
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

}  // namespace
