// The analysis window, the CSS window and the 2-D Edit window follow the element the user works
// in as the caret moves in either view, without a selection of an element; the CSS window's
// rows read from a sheet show their selectors without the line breaks before them and are
// written back one statement a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "panels/2DEdit.h"
#include "platform/mfc/ControlWnds.h"
#include "resources/CommandIds.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "windows/Anal.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/ElemTree2.h"

namespace {

constexpr UINT kAnalysisWindow = 32810, kCssWindow = 32879;

const char kFollowPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>追従</title>\n"
    "<style>\np { line-height: 1.5 }\n\n#main .lead { font-weight: bold }\n"
    "@media screen {\n  li { color: purple }\n}\n</style>\n</head>\n"
    "<body>\n<h1 id=\"t\">見出し</h1>\n<div id=\"main\">\n<p id=\"p1\" class=\"lead\">最初の段落です。</p>\n"
    "<p id=\"p2\">二番目の段落。</p>\n<ul><li id=\"li1\">一つ目</li><li id=\"li2\">二つ目</li></ul>\n</div>\n"
    "</body>\n</html>\n";

class EndToEndWindowsFollow : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-windows-follow-e2e", kFollowPage); }

  CAnal* Anal() const { return Frame()->GetAnal(); }
  CCss* Css() const { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() const { return Css()->GetUpperList()->GetListCtrl(); }
  int IndexOf(const char16_t* id) const { return Frame()->GetElementTree()->IndexOfElement(El(id)); }
  // Opens both windows, the CSS window with its related rules on, and lets them look once.
  void OpenWindows() {
    driver->Command(kAnalysisWindow);
    driver->Command(kCssWindow);
    Css()->SendMessage(WM_COMMAND, command::kCssReflectOn);
    driver->Pump();
    ASSERT_TRUE(Anal()->IsWindowVisible());
    ASSERT_TRUE(Css()->IsWindowVisible());
    ASSERT_EQ(Css()->m_reflect, 1);
    driver->Advance(400);
  }
  // The caret in the source view just inside the text, as a click there puts it.
  void SourceCaretAt(const char16_t* text) {
    Frame()->ActivateSourcePane();
    const int at = static_cast<int>(Source().find(text));
    ASSERT_GE(at, 0) << Utf16ToUtf8(text);
    driver->SourceEdit()->SetSel(at + 1, at + 1);
    driver->Pump();
  }
  // The selected rows of the upper list by their selectors.
  std::vector<std::u16string> SelectedRules() const {
    std::vector<std::u16string> rules;
    for (int r = 0; r < Upper().GetItemCount(); ++r)
      if (Upper().GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) rules.push_back(Upper().GetItemText(r, kColSel).GetString());
    return rules;
  }
};

}  // namespace

TEST_F(EndToEndWindowsFollow, TheTreeAndTheRelatedRulesFollowTheCaretInEitherView) {
  OpenWindows();

  // A click into the source text, then an arrow key's move to another element.
  SourceCaretAt(u"二番目");
  driver->Advance(400);
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"p2"));
  EXPECT_EQ(SelectedRules(), std::vector<std::u16string>{u"p "});
  SourceCaretAt(u"最初の");
  driver->Advance(400);
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"p1"));
  EXPECT_EQ(SelectedRules(), (std::vector<std::u16string>{u"p ", u"#main .lead "}));

  // The caret in the design view's text.
  Frame()->ActivateDesignPane();
  SelectInDesign(u"li2", 1, 1);
  driver->Advance(400);
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"li2"));
  EXPECT_EQ(SelectedRules(), std::vector<std::u16string>{u"  li "});

  // A selection made in the tree stands while the caret stays where it is.
  Anal()->GetTreePane()->SelectTargetItem(IndexOf(u"t"));
  driver->Advance(400);
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"t"));

  // While the tree drives the main window, and while the related rules are off, neither
  // follows the caret.
  Anal()->SendMessage(WM_COMMAND, command::kAnalLinkToThis);
  Css()->SendMessage(WM_COMMAND, command::kCssReflectOff);
  driver->Pump();
  SourceCaretAt(u"二番目");
  driver->Advance(400);
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"t"));
  EXPECT_EQ(SelectedRules(), std::vector<std::u16string>{u"  li "});
}

TEST_F(EndToEndWindowsFollow, RuleRowsShowNoLineBreakBeforeTheirSelectorAndAreSavedOneStatementALine) {
  driver->Command(kCssWindow);
  driver->Pump();
  ASSERT_GE(Upper().GetItemCount(), 3);
  for (int r = 0; r < Upper().GetItemCount(); ++r) {
    for (int column : {kColSel, kColAt}) {
      const CString cell = Upper().GetItemText(r, column);
      EXPECT_TRUE(cell.IsEmpty() || (cell[0] != u'\n' && cell[0] != u'\r'))
          << r << "," << column << ": " << Utf16ToUtf8(cell.GetString());
    }
  }
  EXPECT_EQ(Upper().GetItemText(0, kColSel), CString(u"p "));
  EXPECT_EQ(Upper().GetItemText(1, kColSel), CString(u"#main .lead "));
  // The indent inside the @media block is the selector's own.
  EXPECT_EQ(Upper().GetItemText(2, kColSel), CString(u"  li "));
  EXPECT_EQ(Upper().GetItemText(2, kColAt), CString(u"@media screen "));

  Css()->SendMessage(WM_COMMAND, command::kCssSave);
  driver->Pump();
  // The source view reads a line break as "\r".
  std::u16string source = Source();
  std::replace(source.begin(), source.end(), u'\r', u'\n');
  // Unedited, the page's rules come back as they were written.
  EXPECT_NE(source.find(u"p { line-height: 1.5 }\n\n#main .lead { font-weight: bold }\n@media screen {\n  li { color: purple }\n}"),
            std::u16string::npos)
      << Utf16ToUtf8(source);
}


TEST_F(EndToEndWindowsFollow, The2DEditWindowFollowsTheCaretInEitherView) {
  View()->SelectElement(El(u"p1"));
  Frame()->GetViewSync().OnDesignElementSelected(CElementPtr(El(u"p1")));
  driver->Command(command::kDrag2DPositioning);
  driver->Pump();
  C2DEdit* window = Frame()->Get2DEdit();
  ASSERT_TRUE(window && window->IsWindowVisible());
  driver->Advance(400);
  auto caption = [&] {
    CString text;
    window->GetWindowText(text);
    return text.ToUtf8();
  };
  ASSERT_EQ(caption(), "p #p1 .lead");

  SourceCaretAt(u"二番目");
  driver->Advance(400);
  EXPECT_EQ(caption(), "p #p2");
  // A click into the design view's text: the element selected before is let go.
  Frame()->ActivateDesignPane();
  View()->ClearSelectedElement();
  SelectInDesign(u"li1", 1, 1);
  driver->Advance(400);
  EXPECT_EQ(caption(), "li #li1");
}
