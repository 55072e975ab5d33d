#pragma once
// An element tree written into a source edit control (not a bare rich edit), with the control
// linked to the tree as the main frame links them, for the tests of source locations and of
// the worker requests.
#include "source/RichSView.h"
#include "source/IRichSViewHost.h"
#include "tests/source/ETreeTestUtil.h"

namespace sourceloctest {

class SourceLocTest : public etreetest::ETreeTest, public IRichSViewHost {
 protected:
  void SetUp() override {
    ETreeTest::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                nullptr));
    ASSERT_TRUE(rich.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", 0x50A00004, CRect(0, 0, 600, 400), &parent, 0));
    rich.SetHost(this);
    rich.SetElementTree(&tree);
    view = std::make_unique<CETreeNodeView>(rich.GetSafeHwnd());
  }
  void TearDown() override {
    if (rich.GetSafeHwnd()) rich.DestroyWindow();
    if (parent.GetSafeHwnd()) parent.DestroyWindow();
    ETreeTest::TearDown();
  }

  void CommitTyping() override {}

  CWnd parent;
  CRichSView rich;
};

}  // namespace sourceloctest
