// The Cut and Copy states the idle update shows for the design view: read from the own
// selection as it stands. Asking never places a first caret (which lays the page out on every
// idle pass of a page nobody clicked in yet), and a selection left on a page no longer shown
// enables neither command.
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "platform/mfc/CmdUI.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

constexpr UINT kCopy = 57634, kCut = 57635;

const char kFirstPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>一枚目</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n</body>\n</html>\n";
const char kSecondPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>二枚目</title>\n</head>\n"
    "<body>\n<p id=\"b\">ばなな</p>\n</body>\n</html>\n";

class EndToEndIdleCutCopy : public EndToEndSharedPageTest {
 protected:
  BOOL Enabled(UINT id) {
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
  // Whether the design view's own selection holds a range of the shown page.
  bool SelectionOnShownPage() {
    const DRange& range = View()->GetSelectDrag()->sel.range;
    if (range.IsEmpty()) return false;
    CComPtr<IHTMLDOMNode> container;
    range->get_startContainer(&container);
    CComPtr<IDispatch> owner;
    if (container) container->get_ownerDocument(&owner);
    CComPtr<IHTMLDocument2> shown;
    View()->GetDocument2(&shown);
    return owner && shown && CComPtr<IUnknown>(owner.p).IsEqualObject(shown);
  }
};

TEST_F(EndToEndIdleCutCopy, AskingTheStatesPlacesNoCaretAndAStaleSelectionEnablesNothing) {
  OpenPage("qv-idle-cutcopy-e2e", kFirstPage);
  Frame()->ActivateDesignPane();
  ASSERT_TRUE(Frame()->IsDesignViewActive());
  ASSERT_FALSE(SelectionOnShownPage()) << "a page just shown has no caret of its own yet";
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_FALSE(Enabled(kCopy));
    EXPECT_FALSE(Enabled(kCut));
  }
  driver->Advance(300);  // the idle passes of the running editor ask the same
  EXPECT_FALSE(SelectionOnShownPage()) << "the states were read without placing a caret";

  SelectInDesign(u"a", 4, 7);  // "みかん"
  EXPECT_TRUE(Enabled(kCopy));
  EXPECT_TRUE(Enabled(kCut));
  SelectInDesign(u"a", 4, 4);  // a caret
  EXPECT_FALSE(Enabled(kCopy));
  SelectInDesign(u"a", 0, 3);

  // Another page: the text chosen on the first one is gone with it.
  OpenPage("qv-idle-cutcopy-e2e", kSecondPage, "second.html");
  Frame()->ActivateDesignPane();
  ASSERT_TRUE(Frame()->IsDesignViewActive());
  EXPECT_FALSE(Enabled(kCopy));
  EXPECT_FALSE(Enabled(kCut));
}

}  // namespace
