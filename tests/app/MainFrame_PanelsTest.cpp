// The main tool bars' panels on the running editor: the font-size slider pops up below its
// button when the mouse rests on it and goes with a click elsewhere; shown, it is bound to
// the selection's element; its trackbar writes the size to the selection; hidden after a
// change it records one undo snapshot, hidden unchanged none. Codes of panels the frame does
// not know change nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/AppNotify.h"
#include "sync/UndoStore.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "panels/Assists.h"
#include "panels/TB_Slider.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char kMainFramePanelsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>文字の大きさ</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n<p id=\"b\">ばなな</p>\n</body>\n</html>\n";

class MainFramePanels : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-panels", kMainFramePanelsPage); }
  // The screen rectangle of the command's button on the main bars; false when no bar has it.
  bool ButtonRect(int commandId, RECT& rect) {
    CDuvraToolBar* bar = nullptr;
    int barIndex = -1;
    const int index = Frame()->GetToolBars()->FindCommand(commandId, bar, barIndex, 0, 0);
    if (index < 0 || !bar || !bar->IsWindowVisible()) return false;
    bar->GetItemRect(index, &rect);
    bar->ClientToScreen(&rect);
    return true;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  int Snapshots() { return driver->UndoStore().CountSnapshots(); }
};

TEST_F(MainFramePanels, TheRegistryHoldsTheValueSlidersWithTheirCaptions) {
  struct Case {
    int id;
    const char16_t* caption;
  };
  const Case cases[] = {{140, u"文字サイズ："}, {33407, u"行の高さ："}, {33408, u"文字間隔："}};
  for (const Case& c : cases) {
    auto* slider = dynamic_cast<CTB_Slider*>(Frame()->GetAssistPanel(c.id));
    ASSERT_NE(slider, nullptr) << c.id;
    CString caption;
    slider->GetDlgItemText(CTB_Slider::IDC_CAPTION, caption);
    EXPECT_EQ(caption, CString(c.caption)) << c.id;
    EXPECT_EQ(slider->GetOwnerWnd(), Frame()) << c.id;
    EXPECT_FALSE(slider->IsWindowVisible()) << c.id;
  }
  EXPECT_EQ(Frame()->GetAssistPanel(32798), nullptr) << "a command without a panel";
}

TEST_F(MainFramePanels, TheFontSizeSliderShowsOnItsButtonWritesTheSelectionAndRecordsOneSnapshot) {
  RECT button{};
  if (!ButtonRect(140, button)) GTEST_SKIP() << "the font-size button is on no visible bar";
  auto* slider = dynamic_cast<CTB_Slider*>(Frame()->GetAssistPanel(140));
  ASSERT_NE(slider, nullptr);
  SelectInDesign(u"a", 4, 7);  // "みかん"
  Frame()->ClearModified();

  // The mouse rests on the button: the slider opens below it, bound to the paragraph.
  InjectMouseMove(Centre(button));
  driver->Pump();
  ASSERT_TRUE(slider->IsWindowVisible());
  RECT placed{};
  slider->GetWindowRect(&placed);
  EXPECT_EQ(placed.top, button.bottom);
  EXPECT_EQ(slider->GetProperty(), CString(u"font-size"));
  EXPECT_NE(slider->GetTarget(), nullptr);

  // Shown and hidden unchanged: no snapshot.
  const int before = Snapshots();
  const RECT design = [this] {
    RECT r{};
    ::GetWindowRect(driver->DesignWindow(), &r);
    return r;
  }();
  Frame()->GetToolBars()->GetAssists()->HideAll();
  EXPECT_FALSE(slider->IsWindowVisible());
  EXPECT_EQ(Snapshots(), before);

  // Again, and the trackbar moved by the user: the size goes to the selected text.
  InjectMouseMove(Centre(button));
  driver->Pump();
  ASSERT_TRUE(slider->IsWindowVisible());
  SelectInDesign(u"a", 4, 7);
  // The trackbar moved by the user, who holds it: the slider hands the size to the page
  // itself; the design keeps its selection meanwhile.
  HWND trackbar = ::GetDlgItem(slider->m_hWnd, CTB_Slider::IDC_TRACKBAR);
  ::SendMessageW(trackbar, TBM_SETPOS, TRUE, 80);
  ::SetFocus(trackbar);
  slider->SendMessage(WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(trackbar));
  driver->Pump();
  const std::u16string html = OuterHtml(u"a");
  CString shown;
  slider->GetDlgItemText(CTB_Slider::IDC_NUMBER, shown);
  EXPECT_NE(html.find(u"font-size"), std::u16string::npos) << Utf16ToUtf8(html) << " edit " << shown.ToUtf8()
                                                           << " unit " << slider->GetEditor().CurrentUnit().ToUtf8();
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_TRUE(slider->IsDirty());

  // A click elsewhere hides it: one snapshot of the source; hiding again records none.
  InjectMouseButton(MouseButton::Left, true, Centre(design));
  InjectMouseButton(MouseButton::Left, false, Centre(design));
  driver->Pump();
  EXPECT_FALSE(slider->IsWindowVisible());
  EXPECT_EQ(Snapshots(), before + 1);
  slider->HidePanel();
  EXPECT_EQ(Snapshots(), before + 1);
}

TEST_F(MainFramePanels, HoveringShowsNothingWhileTheBarsAreBeingCustomised) {
  RECT button{};
  if (!ButtonRect(140, button)) GTEST_SKIP() << "the font-size button is on no visible bar";
  CTB_Base* slider = Frame()->GetAssistPanel(140);
  ASSERT_NE(slider, nullptr);
  Frame()->GetToolBars()->SetCustomizing(TRUE);
  InjectMouseMove(Centre(button));
  driver->Pump();
  EXPECT_FALSE(slider->IsWindowVisible());
  Frame()->GetToolBars()->SetCustomizing(FALSE);
  InjectMouseMove(POINT{Centre(button).x + 1, Centre(button).y});
  driver->Pump();
  EXPECT_TRUE(slider->IsWindowVisible());
  // Over the open panel it stays.
  RECT placed{};
  slider->GetWindowRect(&placed);
  InjectMouseMove(Centre(placed));
  driver->Pump();
  EXPECT_TRUE(slider->IsWindowVisible());
  slider->HidePanel();
}

TEST_F(MainFramePanels, CodesOfPanelsTheFrameDoesNotHoldChangeNothing) {
  SelectInDesign(u"a", 0, 3);
  const std::u16string before = OuterHtml(u"a");
  Frame()->ClearModified();
  CTB_Slider stranger;
  ASSERT_TRUE(stranger.Create(CTB_Slider::IDD, nullptr));
  for (UINT code : {APN_PANEL_DIRTY, APN_PANEL_SHOWN, APN_PANEL_VALUE_CHANGING, APN_PANEL_VALUE_SET}) {
    Frame()->PostMessage(WM_APP_NOTIFY, MakeAppNotify(code, 1), reinterpret_cast<LPARAM>(&stranger));
    Frame()->PostMessage(WM_APP_NOTIFY, MakeAppNotify(code, 1), 0);
  }
  driver->Pump();
  EXPECT_EQ(OuterHtml(u"a"), before);
  EXPECT_EQ(Frame()->IsModified(), 0);
  EXPECT_EQ(stranger.GetTarget(), nullptr);
  stranger.DestroyWindow();
}

TEST_F(MainFramePanels, TheFrameRemembersTheLastCommandsLParam) {
  driver->Command(32798);
  EXPECT_EQ(Frame()->GetLastCommandLParam(), 0);
  auto* slider = Frame()->GetAssistPanel(140);
  ASSERT_NE(slider, nullptr);
  Frame()->SendMessage(WM_COMMAND, 32798, reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
  EXPECT_EQ(Frame()->GetLastCommandLParam(), reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
  EXPECT_EQ(Frame()->GetLastCommandWParam(), 32798u);
  ASSERT_TRUE(driver->WaitReady());
}

}  // namespace
