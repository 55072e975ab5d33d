// The style definition dialog's colour buttons: the frame's colour dialog runs over the
// definition dialog, and the colour chosen there fills the field before the button as "#rrggbb";
// a cancelled run leaves the field as the user left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/IMainFrameHost.h"
#include "panels/ColDlg2.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "resources/Resources.h"
#include "tests/foundation/FakeMainFrameHost.h"
#include "tests/windows/StyleDialogTestUtil.h"
#include "windows/StyleDialog.h"

namespace {

using namespace styletest;
using StyleDialogColourDialog = PageReady<CStyleDialog>;

class ColourLendingHost : public CFakeMainFrameHost {
 public:
  CColDlg2* GetColorDialog() override { return lent; }
  CColDlg2* lent = nullptr;
};

// Gives the position in the dialog's own colour list, which is the index SetChosenIndex works
// with, or -1 when no entry has that name.
int IndexOfName(const CColDlg2& dialog, const char16_t* name) {
  const CHtmlStr::CColAr& colours = dialog.Colours();
  for (int i = 0; i < colours.GetSize(); ++i)
    if (colours[i].name == name) return i;
  return -1;
}

class StyleDialogColourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
  }
  CWinApp m_app{u"Quorvane"};
};

TEST_F(StyleDialogColourTest, TheChosenColourFillsTheFieldBeforeTheButton) {
  CColDlg2 colours;
  ASSERT_TRUE(colours.Create(CColDlg2::IDD, nullptr));
  colours.SelectPage(CColDlg2::kPageNames);
  ColourLendingHost host;
  host.lent = &colours;

  struct Case {
    const char16_t* row;
    const char16_t* colour;
    UINT answer;
    const char16_t* field;
  };
  // The cases run in this order on one open page. The second picks navy but cancels, so it expects
  // the "#ff6347" that tomato left in the field in the first case.
  const Case cases[] = {
      {u"color", u"tomato", IDOK, u"#ff6347"},
      {u"color", u"navy", IDCANCEL, u"#ff6347"},
      {u"background-color", u"lime", IDOK, u"#00ff00"},
  };
  std::vector<std::u16string> fields;
  bool enabledAfter = true;
  StyleDialogColourDialog dialog(nullptr, host.Roles());
  // Runs inside DoModal below, once the page is ready. Results go into the captured locals and are
  // compared after the run has ended.
  dialog.onReady = [&](StyleDialogColourDialog& d) {
    std::vector<engine::Element*> rows;
    d.CollectRows(rows);
    for (const Case& c : cases) {
      engine::Element* row = RowNamed(rows, c.row);
      ASSERT_NE(row, nullptr) << static_cast<const void*>(c.row);
      engine::Element* button = nullptr;
      for (engine::Element* b : Children(row, u"BUTTON"))
        if (b->attribute(u"class") == u"col_dlg") button = b;
      ASSERT_NE(button, nullptr);
      colours.SetChosenIndex(IndexOfName(colours, c.colour));
      // The answer is posted before the click because the click does not return until the colour
      // dialog's modal loop ends. That loop then finds the command waiting in the queue, while a
      // sent one would be handled before the run began.
      colours.PostMessage(WM_COMMAND, c.answer, 0);
      Click(button);
      // By now the colour dialog has finished, so the field holds its final text for this case.
      fields.push_back(Forms(row).value(Children(row, u"INPUT")[0]));
      // A modal run disables its owner window, so this checks after each case that the definition
      // dialog was enabled again. One failure keeps the flag false.
      enabledAfter = enabledAfter && d.IsWindowEnabled();
    }
    d.EndDialog(IDCANCEL);
  };
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  // Confirms that the callback got through all cases before the loop below uses the field
  // positions as case indexes.
  ASSERT_EQ(fields.size(), std::size(cases));
  for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], cases[i].field) << i;
  EXPECT_TRUE(enabledAfter) << "the definition dialog works again after the colour dialog";
  EXPECT_EQ(colours.m_insertMode, 2) << "the colour goes to the field, not into the source";
  colours.DestroyWindow();
}

}  // namespace
