// The main window's tool bars, menus and dialogs on the running editor: the five bars as the
// built-in layouts cut them, buttons dragged to a new place (or away, or given up) while the
// customisation dialog is open and kept across a restart, the menu's pictures, the settings
// and view-alignment dialogs keeping what the user chose across a restart, and the style
// commands reaching the design page and, after the update, the source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/HelpFolder.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/MyMenu.h"
#include "foundation/Settings.h"
#include "app/ToolBarCustom.h"
#include "app/ToolBars.h"
#include "app/ViewAlignment.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Thread.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndScreen.h"
#include "tests/app/MenuWatch.h"
#include "text/IntArray.h"

namespace {

namespace fs = std::filesystem;

const char kBarsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>飾りの見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n<p id=\"b\">ばなな</p>\n</body>\n</html>\n";

// The editor's home for one test, removed afterwards.
class BarsScratch : public EndToEndScratch {
 public:
  BarsScratch() : EndToEndScratch("qv-bars") {}
  fs::path Path() const { return m_path; }
};

std::vector<int> Commands(CDuvraToolBar* bar) {
  CIntArray ids;
  bar->GetCommandList(ids);
  return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

std::vector<int> Layout(const char16_t* text) {
  CIntArray ids;
  A_settings::ParseIdList(text, ids);
  return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

POINT ButtonCenter(CDuvraToolBar* bar, int index) {
  RECT r{};
  bar->GetItemRect(index, &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  bar->ClientToScreen(&p);
  return p;
}

// Opens the customisation dialog and moves it off the bars, as a user would before dragging.
void StartCustomizing(CHeadlessDriver& driver) {
  driver.Command(33326);
  CToolBarCustom* dialog = driver.Frame()->GetToolBarCustom();
  RECT r{};
  dialog->GetWindowRect(&r);
  dialog->MoveWindow(1200, 600, r.right - r.left, r.bottom - r.top);
  driver.Pump();
}

// Closes the editor as the user does with the window's close box (which saves the settings).
void CloseAsUser(CHeadlessDriver& driver) {
  ::PostMessageW(driver.Frame()->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  driver.Pump();
  driver.Close();
}

// Runs `step` inside the next modal loop: a live thread timer fired at once, which the step
// may fire again while it waits for the dialog to be ready.
std::function<bool()> g_modalStep;
UINT_PTR g_modalTimer = 0;
void BarsRunModalStep(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_modalStep && !g_modalStep()) {
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, id, reinterpret_cast<LPARAM>(&BarsRunModalStep));
    return;
  }
  ::KillTimer(nullptr, id);
  g_modalStep = nullptr;
}
void BarsInNextModal(std::function<bool()> step) {
  g_modalStep = std::move(step);
  g_modalTimer = ::SetTimer(nullptr, 0, 100000, &BarsRunModalStep);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, g_modalTimer, reinterpret_cast<LPARAM>(&BarsRunModalStep));
}

template <class Dialog>
Dialog* ActiveDialog() {
  return dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
}

// Where a form element's middle is on the screen.
POINT FormPoint(CAppSettings* dialog, const char16_t* id) {
  engine::Document* page = dialog->GetDocumentView()->document();
  RECT r = page->layout().boundingClientRect(page->elementById(id));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ::ClientToScreen(dialog->GetDocumentView()->window(), &p);
  return p;
}

void Click(POINT p) {
  InjectMouseMove(p);
  InjectMouseButton(MouseButton::Left, true, p);
  InjectMouseButton(MouseButton::Left, false, p);
}

// A drag of the left button from one screen point to another, queued for the drag loop.
void Drag(POINT from, POINT to) {
  InjectMouseMove(from);
  InjectMouseButton(MouseButton::Left, true, from);
  InjectMouseMove(POINT{from.x + 5, from.y + 5});
  InjectMouseMove(to);
  InjectMouseButton(MouseButton::Left, false, to);
}

BOOL Enabled(CMainFrame* frame, UINT id) {
  CTestCmdUI ui;
  ui.m_nID = id;
  ui.DoUpdate(frame, TRUE);
  return ui.m_bEnabled;
}

TEST(EndToEndBars, TheFiveBarsShowTheBuiltInLayoutsAndTheDialogListsEveryButton) {
  BarsScratch scratch;
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, true));
  ASSERT_TRUE(driver.WaitReady());
  CToolBars* bars = driver.Frame()->GetToolBars();
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->GetBarCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(bars->GetBar(i)->GetDlgCtrlID(), 209 + i);
    EXPECT_TRUE(bars->GetBar(i)->IsVisible());
  }
  // Ids a bar does not have (130, 33291, 33292) leave no gap.
  std::vector<int> first = Layout(
      u"57600,57601,57603,57607,0,32860,57635,57634,57637,33222,33221,0,32905,32904,32909,32908,32856,32990,0,"
      u"32935,32798,32911,32799,32913,32772,32810,32861,32879,32918,0,57643,57644,32926,32927,0,32932,32937");
  EXPECT_EQ(Commands(bars->GetBar(0)), first);
  const std::vector<int> second = Commands(bars->GetBar(1));
  EXPECT_EQ(std::count(second.begin(), second.end(), 33291), 0);
  EXPECT_EQ(second.size(), 20u);
  EXPECT_EQ(Commands(bars->GetBar(2)), (std::vector<int>{132, 137}));
  EXPECT_EQ(Commands(bars->GetBar(3)).size(), 19u);
  EXPECT_EQ(Commands(bars->GetBar(4)).size(), 19u);

  // The dialog still lists all 123 buttons of the resource, with their pictures.
  CListCtrl& list = driver.Frame()->GetToolBarCustom()->GetList();
  ASSERT_EQ(list.GetItemCount(), 123);
  EXPECT_EQ(list.GetItemText(0, 0), CString(u"新規にファイルを作成"));
  EXPECT_EQ(list.GetItemData(0), 57600u);
  EXPECT_EQ(list.GetItemData(122), 151u);
  EXPECT_TRUE(list.GetItemText(109, 0).IsEmpty()) << "33407 has no string";

  // Menu items of commands with a button carry its picture; others have none.
  HMENU menu = ::GetMenu(driver.Frame()->GetSafeHwnd());
  CMyMenu::sub_id_ar hits;
  ASSERT_EQ(CMyMenu::FindAllItems(menu, 57600, hits), 1);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP;
  ASSERT_TRUE(::GetMenuItemInfoW(hits[0].menu, static_cast<UINT>(hits[0].position), TRUE, &info));
  EXPECT_NE(info.hbmpItem, nullptr);
  hits.clear();
  ASSERT_EQ(CMyMenu::FindAllItems(menu, 57604, hits), 1);  // Save As has no button
  info.hbmpItem = nullptr;
  ::GetMenuItemInfoW(hits[0].menu, static_cast<UINT>(hits[0].position), TRUE, &info);
  EXPECT_EQ(info.hbmpItem, nullptr);
  MENUINFO style{};
  style.cbSize = sizeof style;
  style.fMask = MIM_STYLE;
  ::GetMenuInfo(hits[0].menu, &style);
  EXPECT_TRUE(style.dwStyle & MNS_CHECKORBMP);
  driver.Close();
}

TEST(EndToEndBars, AButtonDraggedToANewPlaceStaysThereAfterARestart) {
  BarsScratch scratch;
  {
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(driver.WaitReady());
    CToolBars* bars = driver.Frame()->GetToolBars();
    CDuvraToolBar* bar = bars->GetBar(0);
    ASSERT_EQ(bar->GetItemID(0), 57600u);

    // Without the customisation dialog a press is a click: nothing moves.
    const std::vector<int> before = Commands(bar);
    Drag(ButtonCenter(bar, 2), ButtonCenter(bar, 0));
    driver.Pump();
    EXPECT_EQ(Commands(bar), before);

    StartCustomizing(driver);
    EXPECT_TRUE(driver.Frame()->IsToolBarCustomizing());
    EXPECT_TRUE(::IsWindowVisible(driver.Frame()->GetToolBarCustom()->GetSafeHwnd()));
    // Save (index 2) dragged onto New (index 0) goes before it.
    Drag(ButtonCenter(bar, 2), ButtonCenter(bar, 0));
    driver.Pump();
    std::vector<int> moved = before;
    moved.erase(moved.begin() + 2);
    moved.insert(moved.begin(), 57603);
    ASSERT_EQ(Commands(bar), moved);

    // The bold button (bar 2) dragged onto bar 1's Open button joins bar 1.
    CDuvraToolBar* second = bars->GetBar(1);
    const int bold = second->FindCommandFrom(33253, 0);
    ASSERT_GE(bold, 0);
    Drag(ButtonCenter(second, bold), ButtonCenter(bar, 2));
    driver.Pump();
    EXPECT_EQ(bar->GetItemID(2), 33253u);
    EXPECT_LT(second->FindCommandFrom(33253, 0), 0);

    // OK ends the customising: presses are clicks again.
    driver.Frame()->GetToolBarCustom()->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(driver.Frame()->IsToolBarCustomizing());
    CloseAsUser(driver);
  }
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, false));
  ASSERT_TRUE(driver.WaitReady());
  CDuvraToolBar* bar = driver.Frame()->GetToolBars()->GetBar(0);
  EXPECT_EQ(bar->GetItemID(0), 57603u);
  EXPECT_EQ(bar->GetItemID(1), 57600u);
  EXPECT_EQ(bar->GetItemID(2), 33253u);
  EXPECT_LT(driver.Frame()->GetToolBars()->GetBar(1)->FindCommandFrom(33253, 0), 0);
  // A picture of the window as it now looks, with its menu bar, one of its menus open over it,
  // the tool bars and the status bar, for the person who asks for one.
  if (const char* folder = std::getenv("QV_PICTURE_DIR")) {
    const HWND frame = driver.Frame()->GetSafeHwnd();
    ::UpdateWindow(frame);
    const std::string path = (fs::path(folder) / "main-window-bars.png").string();
    ScopedMenuLoopLimit loop(20000);
    CMenuWatch menus(frame);
    bool taken = false;
    menus.steps = {[&](HWND popup) {
      RECT part{}, menu{};
      ::GetWindowRect(frame, &part);
      ::GetWindowRect(popup, &menu);
      part.bottom = std::max(part.bottom, menu.bottom);
      taken = SaveScreenPart(driver.Display(), part, path);
      InjectKey(VK_ESCAPE, true);
      InjectKey(VK_ESCAPE, false);
    }};
    // "表示(&V)": its menu leaves the moved buttons at the bar's start in sight.
    Click(MenuBarItemCentre(frame, 4));
    driver.Pump();
    EXPECT_TRUE(taken);
  }
  driver.Close();
}

TEST(EndToEndBars, AButtonDraggedAwayIsRemovedButAGivenUpOrMissedDragPutsItBack) {
  BarsScratch scratch;
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, true));
  ASSERT_TRUE(driver.WaitReady());
  CToolBars* bars = driver.Frame()->GetToolBars();
  CDuvraToolBar* bar = bars->GetBar(0);
  // A mark left on a bar goes when the dialog shows.
  RECT third{};
  bar->GetItemRect(3, &third);
  bar->ShowInsertMark(POINT{(third.left + third.right) / 2, (third.top + third.bottom) / 2}, TRUE);
  TBINSERTMARK mark{-1, 0};
  bar->SendMessage(TB_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
  ASSERT_EQ(mark.iButton, 3);
  StartCustomizing(driver);
  bar->SendMessage(TB_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
  EXPECT_EQ(mark.iButton, -1);
  const std::vector<int> before = Commands(bar);

  // Esc during the drag: the button comes back to its place.
  InjectMouseMove(ButtonCenter(bar, 1));
  InjectMouseButton(MouseButton::Left, true, ButtonCenter(bar, 1));
  InjectMouseMove(POINT{400, 500});
  InjectKey(VK_ESCAPE, true);
  InjectKey(VK_ESCAPE, false);
  InjectMouseButton(MouseButton::Left, false, POINT{400, 500});
  driver.Pump();
  EXPECT_EQ(Commands(bar), before);

  // Let go over the bar beside its last button: not a place, so the button comes back.
  RECT last{};
  bar->GetItemRect(bar->GetButtonCount() - 1, &last);
  POINT beyond{last.right + 40, (last.top + last.bottom) / 2};
  bar->ClientToScreen(&beyond);
  Drag(ButtonCenter(bar, 1), beyond);
  driver.Pump();
  EXPECT_EQ(Commands(bar), before);

  // Let go over the page, away from every bar: the user took the button off.
  RECT page{};
  ::GetWindowRect(driver.DesignWindow(), &page);
  Drag(ButtonCenter(bar, 1), POINT{(page.left + page.right) / 2, (page.top + page.bottom) / 2});
  driver.Pump();
  std::vector<int> removed = before;
  removed.erase(removed.begin() + 1);
  EXPECT_EQ(Commands(bar), removed);

  // From the dialog's list the same button can be added twice.
  CListCtrl& list = driver.Frame()->GetToolBarCustom()->GetList();
  RECT item{};
  list.GetItemRect(1, &item, LVIR_BOUNDS);
  POINT from{item.left + 30, (item.top + item.bottom) / 2};
  list.ClientToScreen(&from);
  // The user brings the dialog up again after working on the bars.
  ::SetWindowPos(driver.Frame()->GetToolBarCustom()->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_EQ(::WindowFromPoint(from), list.GetSafeHwnd());
  Drag(from, ButtonCenter(bar, 0));
  driver.Pump();
  ::SetWindowPos(driver.Frame()->GetToolBarCustom()->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
  driver.Advance(1000);  // not a double click
  Drag(from, ButtonCenter(bar, 0));
  driver.Pump();
  EXPECT_EQ(bar->GetItemID(0), 57601u);
  EXPECT_EQ(bar->GetItemID(1), 57601u);
  EXPECT_EQ(bar->FindCommandFrom(57601, 2), -1);

  // The close box ends the customising as well.
  driver.Frame()->GetToolBarCustom()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  driver.Pump();
  EXPECT_FALSE(driver.Frame()->IsToolBarCustomizing());
  EXPECT_FALSE(::IsWindowVisible(driver.Frame()->GetToolBarCustom()->GetSafeHwnd()));
  driver.Close();
}

// The folder the fake help-folder finder below gives; set by the test on the UI thread.
std::u16string g_fakeProgramFolder;
void FakeProgramFolder(CString& folder) { folder = g_fakeProgramFolder.c_str(); }

std::string WaitForFile(const fs::path& path) {
  for (int i = 0; i < 300 && !fs::exists(path); ++i) ::usleep(10000);
  std::ifstream file(path);
  std::string text;
  std::getline(file, text);
  return text;
}

TEST(EndToEndBars, TheHelpCommandOpensTheFirstHelpPageBesideTheProgramOrSaysItIsMissing) {
  BarsScratch scratch;
  // A program folder with the help pages beside it, and one without them.
  const fs::path withHelp = scratch.Path() / "program";
  const fs::path withoutHelp = scratch.Path() / "bare";
  fs::create_directories(withHelp);
  fs::create_directories(withoutHelp);
  fs::create_directory_symlink(fs::canonical(fs::path(QV_FIXTURES) / ".." / ".." / "resources" / "help"),
                               withHelp / "QV_Help");
  const fs::path opener = scratch.Path() / "opener";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << (scratch.Path() / "opened.tmp").string()
                        << "\"\nmv \"" << (scratch.Path() / "opened.tmp").string() << "\" \""
                        << (scratch.Path() / "opened").string() << "\"\n";
  fs::permissions(opener, fs::perms::owner_all);
  const std::string openerPath = opener.string();
  ScopedServiceOverride<ShellOpenProgram> program(g_shellOpenProgram, openerPath.c_str());

  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, true));
  ASSERT_TRUE(driver.WaitReady());
  ASSERT_TRUE(Enabled(driver.Frame(), 33406));
  driver.Display()->SetModalHook([](const ModalRequest&) { return IDOK; });

  {
    // Without a registered finder the command has nowhere to look and does nothing.
    ScopedServiceOverride<HelpFolderFinder> none(g_helpFolder, nullptr);
    driver.Display()->ClearModalRecord();
    driver.Command(33406);
    EXPECT_TRUE(driver.Display()->ModalRecord().empty());
  }
  ScopedServiceOverride<HelpFolderFinder> fake(g_helpFolder, &FakeProgramFolder);
  {
    g_fakeProgramFolder = Utf8ToUtf16(withoutHelp.string());
    driver.Display()->ClearModalRecord();
    driver.Command(33406);
    const std::vector<ModalRequest> record = driver.Display()->ModalRecord();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].text.rfind(u"ヘルプファイルが見つかりません。", 0), 0u);
    EXPECT_NE(record[0].text.find(u"QV_Help/index.html"), std::u16string::npos);
  }
  {
    g_fakeProgramFolder = Utf8ToUtf16(withHelp.string());
    driver.Display()->ClearModalRecord();
    driver.Command(33406);
    EXPECT_TRUE(driver.Display()->ModalRecord().empty());
    EXPECT_EQ(WaitForFile(scratch.Path() / "opened"), (withHelp / "QV_Help" / "index.html").string());
  }
  driver.Close();
}

TEST(EndToEndBars, TheToolBarItemHidesAndShowsEveryBarWithItsCheck) {
  BarsScratch scratch;
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, true));
  ASSERT_TRUE(driver.WaitReady());
  CMainFrame* frame = driver.Frame();
  CTestCmdUI ui;
  ui.m_nID = 59392;
  ui.DoUpdate(frame, TRUE);
  EXPECT_EQ(ui.m_nCheck, 1);
  driver.Command(59392);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(frame->GetToolBars()->GetBar(i)->IsVisible());
  ui.DoUpdate(frame, TRUE);
  EXPECT_EQ(ui.m_nCheck, 0);
  driver.Command(59392);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(frame->GetToolBars()->GetBar(i)->IsVisible());
  driver.Close();
}

TEST(EndToEndBars, AButtonLitUnderThePointerGoesDarkWhenThePointerLeavesTheBars) {
  BarsScratch scratch;
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, true));
  ASSERT_TRUE(driver.WaitReady());
  CDuvraToolBar* bar = driver.Frame()->GetToolBars()->GetBar(0);
  // The first button (a new page) opens no panel of its own.
  InjectMouseMove(ButtonCenter(bar, 0));
  driver.Pump();
  ASSERT_EQ(bar->GetToolBarCtrl().GetHotItem(), 0);
  RECT page{};
  ::GetWindowRect(driver.DesignWindow(), &page);
  InjectMouseMove(POINT{(page.left + page.right) / 2, (page.top + page.bottom) / 2});
  driver.Pump();
  EXPECT_EQ(bar->GetToolBarCtrl().GetHotItem(), -1);
  driver.Close();
}

TEST(EndToEndBars, TheSettingsDialogKeepsWhatTheUserChoseAcrossARestart) {
  BarsScratch scratch;
  {
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(driver.WaitReady());
    ASSERT_EQ(GetSettings().GetDefaultBrowserMode(), CString(u"edge"));
    int images = -1;
    for (const auto& flag : GetSettings()) {
      if (flag.flagName == u"DLCTL_DLIMAGES") images = flag.value;
    }
    ASSERT_EQ(images, 1);
    bool filled = false;
    CString shownMode;
    BarsInNextModal([&] {
      CAppSettings* dialog = ActiveDialog<CAppSettings>();
      if (!dialog || !dialog->IsFormFilled()) return false;
      filled = true;
      dialog->GetFieldValue(u"DefaultBrowserMode", shownMode);
      dialog->SetFieldValue(u"TimedBackupMinute", u"7分");
      dialog->SetFieldValue(u"DefaultDoctype", u"");
      Click(FormPoint(dialog, u"DLCTL_DLIMAGES"));
      Click(FormPoint(dialog, u"ButtonOK"));
      return true;
    });
    driver.Command(32932);
    ASSERT_TRUE(filled);
    // The stored "edge" shows as the option "Edge" and stays so.
    EXPECT_EQ(shownMode, CString(u"Edge"));
    int minutes = 0;
    GetSettings().GetNumber(u"TimedBackupMinute", minutes);
    EXPECT_EQ(minutes, 7);
    EXPECT_TRUE(GetSettings().GetDefaultDoctype().IsEmpty());
    EXPECT_EQ(GetSettings().GetDefaultBrowserMode().CompareNoCase(u"edge"), 0);
    // OK writes the settings file beside the registry.
    EXPECT_TRUE(fs::exists(Utf16ToUtf8(A_settings::GetIniPath().GetString())));
    CloseAsUser(driver);
  }
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, false));
  int minutes = 0;
  GetSettings().GetNumber(u"TimedBackupMinute", minutes);
  EXPECT_EQ(minutes, 7);
  for (const auto& flag : GetSettings()) {
    if (flag.flagName == u"DLCTL_DLIMAGES") {
      EXPECT_EQ(flag.value, 0);
    }
  }
  EXPECT_TRUE(GetSettings().GetDefaultDoctype().IsEmpty());

  // Cancel changes nothing.
  BarsInNextModal([&] {
    CAppSettings* dialog = ActiveDialog<CAppSettings>();
    if (!dialog || !dialog->IsFormFilled()) return false;
    dialog->SetFieldValue(u"TimedBackupMinute", u"99");
    Click(FormPoint(dialog, u"ButtonCancel"));
    return true;
  });
  driver.Command(32932);
  GetSettings().GetNumber(u"TimedBackupMinute", minutes);
  EXPECT_EQ(minutes, 7);
  driver.Close();
}

TEST(EndToEndBars, TheViewAlignmentChosenInTheDialogBuildsTheLayoutAtTheNextStart) {
  BarsScratch scratch;
  {
    CHeadlessDriver driver(scratch.Home());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(driver.WaitReady());
    bool vertical = false;
    BarsInNextModal([&] {
      CViewAlignment* dialog = ActiveDialog<CViewAlignment>();
      if (!dialog) return false;
      vertical = dialog->IsDlgButtonChecked(kViewAlignmentVertical) == BST_CHECKED;
      RECT r{};
      dialog->GetDlgItem(kViewAlignmentHorizontal)->GetWindowRect(&r);
      Click(POINT{r.left + 5, (r.top + r.bottom) / 2});
      dialog->GetDlgItem(IDOK)->GetWindowRect(&r);
      Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      return true;
    });
    driver.Command(33440);
    EXPECT_TRUE(vertical);
    EXPECT_EQ(GetSettings().GetViewAlignment(), CString(u"horizontal"));
    CloseAsUser(driver);
  }
  CHeadlessDriver driver(scratch.Home());
  ASSERT_TRUE(driver.Start({}, false));
  ASSERT_TRUE(driver.WaitReady());
  // Side by side: the source is the second pane of the first row.
  EXPECT_NE(dynamic_cast<CWnd*>(driver.Frame()->GetSplitter().GetPane(0, 1)), nullptr);
  driver.Close();
}

class EndToEndStyleCommands : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-style-commands", kBarsPage); }
};

TEST_F(EndToEndStyleCommands, EachFixedStyleReachesTheSelectionAndThenTheSource) {
  struct Case {
    UINT id;
    const char16_t* declaration;
    bool inlineText;  // wraps the selected text; else styles the paragraph
  };
  const Case cases[] = {
      {33253, u"font-weight: bold", true},          {33254, u"font-style: italic", true},
      {33275, u"vertical-align: super", true},      {33276, u"vertical-align: sub", true},
      {33255, u"text-decoration: underline", true}, {33256, u"text-decoration: line-through", true},
      {33257, u"text-decoration: overline", true},  {33258, u"text-align: left", false},
      {33259, u"text-align: right", false},         {33260, u"text-align: center", false},
      {33261, u"text-align: justify", false},       {33263, u"display: block", false},
      {33264, u"display: inline", false},           {33265, u"float: left", false},
      {33266, u"float: right", false},              {33277, u"vertical-align: top", false},
      {33278, u"vertical-align: middle", false},    {33279, u"vertical-align: bottom", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(driver->WaitReady());
    ASSERT_TRUE(Enabled(Frame(), c.id));
    SelectInDesign(u"a", 4, 7);  // "みかん"
    Frame()->ClearModified();
    driver->Command(c.id);
    const std::u16string html = OuterHtml(u"a");
    EXPECT_NE(html.find(c.declaration), std::u16string::npos) << Utf16ToUtf8(html);
    if (c.inlineText) {
      EXPECT_NE(html.find(u"みかん</span>"), std::u16string::npos) << Utf16ToUtf8(html);
    }
    EXPECT_EQ(Frame()->IsModified(), 1);
    driver->Command(32798);
    ASSERT_TRUE(driver->WaitReady());
    EXPECT_NE(Source().find(c.declaration), std::u16string::npos) << Utf16ToUtf8(Source());
  }
}

// Bold over a selection that starts inside a bold element of one paragraph and ends inside the
// next paragraph: each paragraph gets its own span, the bold element keeps its text whole, and
// the source written from the page holds the same markup.
TEST_F(EndToEndStyleCommands, BoldAcrossANestedElementAndAParagraphsEndReachesTheSource) {
  ASSERT_TRUE(driver->WaitReady());
  CComBSTR inner(u"りんご<b id=\"k\">とみかん</b>");
  ASSERT_EQ(static_cast<IHTMLElement*>(Page()->elementById(u"a"))->put_innerHTML(inner), S_OK);
  Frame()->ActivateDesignPane();
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  range->setStart(static_cast<IHTMLDOMNode*>(Page()->elementById(u"k")->firstChild()), 1);
  range->setEnd(static_cast<IHTMLDOMNode*>(Page()->elementById(u"b")->firstChild()), 2);
  Frame()->GetDesignView()->SetSelectionRange(range);
  driver->Command(33253);
  const std::u16string first = u"<b id=\"k\">と<span style=\"font-weight: bold\">みかん</span></b>";
  const std::u16string second = u"<span style=\"font-weight: bold\">ばな</span>な";
  EXPECT_NE(OuterHtml(u"a").find(first), std::u16string::npos) << Utf16ToUtf8(OuterHtml(u"a"));
  EXPECT_NE(OuterHtml(u"b").find(second), std::u16string::npos) << Utf16ToUtf8(OuterHtml(u"b"));
  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  std::u16string source = Source();
  // The source view lays elements out on lines of their own: compare without line layout.
  std::erase_if(source, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t' || c == u' '; });
  for (std::u16string want : {first, second}) {
    std::erase_if(want, [](char16_t c) { return c == u' '; });
    EXPECT_NE(source.find(want), std::u16string::npos) << Utf16ToUtf8(want) << "\n" << Utf16ToUtf8(source);
  }
}

// Letters just typed, chosen with Shift and the arrow keys, take bold: typing leaves the caret
// after the text it made as a place between the paragraph's children, not in the text, and a
// selection ending there was taken for one ending beside an element and left as it was.
TEST_F(EndToEndStyleCommands, BoldReachesLettersJustTypedAndChosenWithTheKeys) {
  const struct {
    const char* how;
    bool lineBreak;  // Enter before the letters
    const char16_t* expected;
  } cases[] = {
      {"after a line break", true, u"<br>abc <span style=\"font-weight: bold\">def</span></p>"},
      {"at the paragraph's end", false, u"abc <span style=\"font-weight: bold\">def</span></p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(driver->WaitReady());
    CComBSTR inner(u"りんご");
    ASSERT_EQ(static_cast<IHTMLElement*>(Page()->elementById(u"a"))->put_innerHTML(inner), S_OK);
    CaretIntoText(Page()->elementById(u"a")->firstChild(), 3);
    const HWND page = PageWindow();
    if (c.lineBreak) driver->PressKey(page, VK_RETURN);
    driver->TypeText(page, u"abc def");
    InjectKey(VK_SHIFT, true);
    driver->Pump();
    for (int i = 0; i < 3; ++i) driver->PressKey(page, VK_LEFT);
    InjectKey(VK_SHIFT, false);
    driver->Pump();
    driver->Command(33253);
    const std::u16string html = OuterHtml(u"a");
    EXPECT_NE(html.find(c.expected), std::u16string::npos) << Utf16ToUtf8(html);
  }
}

TEST_F(EndToEndStyleCommands, FontSizeStepsDoNothingAndPanelCommandsAreOffered) {
  ASSERT_TRUE(driver->WaitReady());
  SelectInDesign(u"a", 0, 3);
  const std::u16string before = OuterHtml(u"a");
  Frame()->ClearModified();
  // So do the line height and letter spacing buttons: their panels set the value.
  for (UINT id : {33251u, 33252u, 33407u, 33408u}) {
    EXPECT_TRUE(Enabled(Frame(), id)) << id;
    driver->Command(id);
  }
  EXPECT_EQ(OuterHtml(u"a"), before);
  EXPECT_EQ(Frame()->IsModified(), 0);
  // The commands whose panels exist are offered, and the anchor target and the suction of an
  // inline style into a class need no panel.
  for (UINT id : {32856u, 33262u, 33280u, 33339u, 33290u, 33271u, 133u, 135u, 136u, 137u, 141u, 150u, 139u, 138u})
    EXPECT_TRUE(Enabled(Frame(), id)) << id;
  // The colour change of the source view works on the caret, so it is always offered.
  EXPECT_TRUE(Enabled(Frame(), 152));
}

}  // namespace
