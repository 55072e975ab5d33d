// Every template item of the Insert menu in the running editor, chosen by its command: the
// source templates write their text at the source caret as one undoable edit, the design
// templates put their rule into the page's sheet and their markup at the design selection,
// and after the refresh the design view holds what the source says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/dialogs/SharedEditorTest.h"

namespace {

namespace fs = std::filesystem;

const char kTemplateMenuPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>ひな形</title>\n</head>\n"
    "<body>\n<div id=\"at\">ここ</div>\n</body>\n</html>\n";

const char kItems[] = "<li>1番目のリスト</li><li>２番目のリスト</li><li>３番目のリスト</li>";

std::string Skeleton() {
  return "<header><h1>行きたい国内旅行紹介</h1><nav><ul><li>九州地方</li><li>中国・四国地方</li><li>近畿地方</li>"
         "<li>関東甲信越地方</li><li>東北・北海道地方</li></ul></nav></header><main role='main'><article>"
         "<h2>九州編</h2><section><h3>鹿児島県</h3><p>桜島、奄美大島、種子島</p></section><section><h3>長崎県</h3>"
         "<p>五島列島、軍艦島、ハウステンボス</p></section><section><h3>大分県</h3><p>別府、湯布院、豊後高田</p>"
         "</section></article></main><aside><h2>海外編はこちら</h2><p>世界遺産は…</p></aside><footer>"
         "<small>Copyright 旅行先おすすめ All Rights Reserved.</small></footer>";
}

class EndToEndTemplateMenu : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    if (HasFatalFailure()) return;
    OpenPage(kTemplateMenuPage);
  }
  std::string Source() const { return Utf16ToUtf8(driver->SourceText().GetString()); }
  std::string DesignHtml() const {
    engine::Document* document = driver->DesignDocument();
    return document && document->documentElement() ? Utf16ToUtf8(document->documentElement()->outerHtml()) : "";
  }
  // The source caret just after "ここ"; its offset in UTF-16 units.
  LONG PlaceSourceCaret() {
    const std::u16string source = driver->SourceText().GetString();
    const size_t at = source.find(u"ここ");
    EXPECT_NE(at, std::u16string::npos);
    const LONG caret = static_cast<LONG>(at + 2);
    // Placed where a person places it: in the source view.
    driver->Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(caret, caret);
    return caret;
  }
  // The design caret inside the text of the DIV.
  void PlaceDesignCaret() {
    driver->Frame()->ActivateDesignPane();
    engine::Document* page = driver->DesignDocument();
    ASSERT_NE(page, nullptr);
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(page));
    ASSERT_TRUE(ranges);
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    auto* text = static_cast<IHTMLDOMNode*>(page->elementById(u"at")->firstChild());
    range->setStart(text, 1);
    range->setEnd(text, 1);
    driver->Frame()->GetDesignView()->SetSelectionRange(range);
  }

};

TEST_F(EndToEndTemplateMenu, EverySourceTemplateIsWrittenAtTheCaretAsOneEditAndShownByTheDesignView) {
  const std::string items = kItems;
  struct Case {
    UINT id;
    std::string written;  // exactly what lands at the source caret
    std::string shown;    // a piece of the design page's markup after the refresh
  } cases[] = {
      {command::kTemplateNumberedList, "<ol type='1'>" + items + "</ol>", "<ol type=\"1\"><li>1番目のリスト</li>"},
      {command::kTemplateLowerAlphaList, "<ol type='a'>" + items + "</ol>", "<ol type=\"a\">"},
      {command::kTemplateUpperAlphaList, "<ol type='A'>" + items + "</ol>", "<ol type=\"A\">"},
      {command::kTemplateLowerRomanList, "<ol type='i'>" + items + "</ol>", "<ol type=\"i\">"},
      {command::kTemplateUpperRomanList, "<ol type='I'>" + items + "</ol>", "<ol type=\"I\">"},
      {command::kTemplatePlainList, "<ul style='list-style-type:none'>" + items + "</ul>", "<ul style=\"list-style-type:none\"><li>"},
      {command::kTemplateDiscList, "<ul style='list-style-type:disc'>" + items + "</ul>", "<ul style=\"list-style-type:disc\"><li>"},
      {command::kTemplateCircleList, "<ul style='list-style-type:circle'>" + items + "</ul>", "<ul style=\"list-style-type:circle\"><li>"},
      {command::kTemplateSquareList, "<ul style='list-style-type:square'>" + items + "</ul>", "<ul style=\"list-style-type:square\"><li>"},
      {command::kTemplateRowByTable,
       "<table><tbody><tr><td>１番目のリスト</td><td>２番目のリスト</td><td>３番目のリスト</td></tr></tbody></table>",
       "<td>１番目のリスト</td>"},
      {command::kTemplatePageStructure, Skeleton(), "<h3>長崎県</h3>"},
      {command::kTemplateColumns, "<div style='width:600px; column-count:3; column-rule:1px dotted grey;'>コンテンツ</div>",
       "<div style=\"width:600px; column-count:3;"},
      {command::kTemplateComboBox,
       "<select><option selected>選択肢１</option><option>選択肢２</option><option>選択肢３</option></select>",
       "<option selected=\"\">選択肢１</option>"},
      {command::kTemplateListBox,
       "<select size=3><option selected>選択肢１</option><option>選択肢２</option><option>選択肢３</option></select>",
       "<select size=\"3\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::u16string before = driver->SourceText().GetString();
    const LONG caret = PlaceSourceCaret();
    driver->Command(c.id);
    const std::u16string written = Utf8ToUtf16(c.written);
    EXPECT_EQ(Source(), Utf16ToUtf8(before.substr(0, caret) + written + before.substr(caret)));
    EXPECT_TRUE(driver->Frame()->IsModified());
    driver->Command(command::kEditUndo);
    EXPECT_EQ(driver->SourceText().GetString(), before) << "one undo takes the template back";
    PlaceSourceCaret();
    driver->Command(c.id);
    Refresh(1500);
    EXPECT_NE(DesignHtml().find(c.shown), std::string::npos) << DesignHtml();
    EXPECT_EQ(driver->SyncState(), 0);
  }
}

TEST_F(EndToEndTemplateMenu, EveryDesignTemplateBringsItsRuleAndMarkupIntoBothViews) {
  struct Case {
    UINT id;
    const char* rule;    // the start of its rule in the page's sheet
    const char* markup;  // its element as the design page writes it
  } cases[] = {
      {command::kTemplateRedDotList, "ul.red-circle li:before{content:' ';width:5pt;", "<ul class=\"red-circle\""},
      {command::kTemplateRowByListTable, ".list_table div{display:table-cell;", "<div class=\"list_table\">"},
      {command::kTemplateRowByFlexBox, "ul.flex_box{display:flex;width:310px;", "<ul class=\"flex_box\">"},
      {command::kTemplateRowByInlineBlock, "ul.inline_block_list li{width:150px;", "<ul class=\"inline_block_list\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PlaceDesignCaret();
    driver->Command(c.id);
    Refresh(3000);
    const std::string source = Source();
    EXPECT_NE(source.find(c.rule), std::string::npos) << source;
    EXPECT_NE(source.find(c.markup), std::string::npos) << source;
    // The rule is in the head's sheet, the markup in the body.
    EXPECT_LT(source.find(c.rule), source.find("</head>"));
    EXPECT_GT(source.find(c.markup), source.find("<body"));
    const std::string design = DesignHtml();
    EXPECT_NE(design.find(c.rule), std::string::npos) << design;
    EXPECT_NE(design.find(c.markup), std::string::npos) << design;
    EXPECT_EQ(driver->SyncState(), 0);
    EXPECT_TRUE(driver->Frame()->IsModified());
  }
  // The page got one sheet for all four rules.
  const std::string source = Source();
  EXPECT_EQ(source.find("<style"), source.rfind("<style")) << source;
}

}  // namespace
