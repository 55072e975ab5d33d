// The main frame starts headless: splitter and design view in both layouts, its menu, status
// bar and title, the services other parts call, and the close clean-up of the working copies.
// One test writes a picture of the frame showing a small Japanese page (MainFrame.png in the
// working folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "source/IRichSViewHost.h"
#include "source/SView.h"
#include "document/StartUp.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComRegistry.h"
#include "platform/com/ComVariant.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Message.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"
#include "text/StrArray.h"

namespace {

// The tests run a real CMainFrame on the headless display, with a private settings folder and a
// clock that moves only when a test moves it. SetUp redirects the registry, Start loads the frame
// and alternates message pumping with clock steps until the blank design page is complete, and
// TearDown destroys the window before it removes the folder. The clock is shared by all cases and
// is not set back between them, so time only runs forward.
DWORD s_mainFrameNow = 0;  // the manual clock; the test thread only

// PM_NOREMOVE only looks, so that AfxPumpMessage takes the message out and dispatches it itself.
// The limit of 1000 ends the loop even if handlers keep posting new messages, and a false return
// from the pump ends it early.
void PumpPending() {
  MSG msg{};
  for (int count = 0; count < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++count)
    if (!AfxPumpMessage()) break;
}

class MainFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so cases do not find each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("qv-mainframe-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
    // A registry of its own, and the built-in settings whatever it holds; both go back to
    // what they were when the case ends.
    if (const char* home = std::getenv("QUORVANE_HOME")) savedHome = home;
    savedResetRequested = A_settings::IsResetRequested();
    // The variable has to change before RegistryReload, here and in TearDown, so that the reload
    // works with the folder meant for it.
    setenv("QUORVANE_HOME", folder.c_str(), 1);
    RegistryReload();
    A_settings::SetResetRequested(true);
    StartUp();
    OleInitialize(nullptr);
    RegisterResources();
  }
  void TearDown() override {
    // The frame deletes itself with its window, so a test that destroys it early must set the
    // pointer to null, or this line would read a deleted object.
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    PumpPending();
    GetSettings().SetString(u"ViewAlignment", alignment.GetString());
    AfxClearResources();
    std::filesystem::remove_all(folder);
    if (savedHome)
      setenv("QUORVANE_HOME", savedHome->c_str(), 1);
    else
      unsetenv("QUORVANE_HOME");
    RegistryReload();
    A_settings::SetResetRequested(savedResetRequested);
  }

  // Loads the frame with the setting ViewAlignment and lets its initial pages complete.
  void Start(LPCWSTR viewAlignment) {
    alignment = GetSettings().GetViewAlignment();
    GetSettings().SetString(u"ViewAlignment", viewAlignment);
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    frame->MoveWindow(0, 0, 800, 600, TRUE);
    // Each round handles what is waiting and then moves the clock by 300, so timers that fall due
    // are served in the next round. After 20 rounds, 6000 on the clock, it gives up without
    // failing; the tests check completeness themselves where they need it.
    for (int i = 0; i < 20 && !frame->GetDesignView()->IsBodyComplete(); ++i) {
      PumpPending();
      s_mainFrameNow += 300;
    }
  }

  // The lambda captures nothing and reads the time from the variable at namespace scope. As a
  // member the override is in place before SetUp runs and lasts until the fixture is destroyed.
  ScopedServiceOverride<TimeSource> clock{g_timeSource, [] { return s_mainFrameNow; }};
  std::filesystem::path folder;
  // Without a value the variable was not set at all, and TearDown then unsets it instead of
  // setting it to an empty string.
  std::optional<std::string> savedHome;
  bool savedResetRequested = false;
  CString alignment;
  CMainFrame* frame = nullptr;  // deletes itself with its window
};

// "horizontal" in any case puts the views side by side, as the view-alignment dialog shows it.
TEST_F(MainFrame, SplitterLayoutFollowsTheHorizontalSettingInAnyCase) {
  // Letter case is ignored but the whole text must match: "horizontal " with its trailing space
  // gives two rows, as does an empty setting.
  struct Case {
    const char16_t* setting;
    int rows, cols;
  } cases[] = {{u"horizontal", 1, 2}, {u"Horizontal", 1, 2}, {u"horizontal ", 2, 1}, {u"vertical", 2, 1}, {u"", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.setting));
    Start(c.setting);
    CSplitterWnd& splitter = frame->GetSplitter();
    EXPECT_EQ(c.rows, splitter.GetRowCount());
    EXPECT_EQ(c.cols, splitter.GetColumnCount());
    // The design view is pane (0,0) in both layouts, and the active view.
    ASSERT_NE(nullptr, frame->GetDesignView());
    EXPECT_EQ(splitter.GetPane(0, 0), frame->GetDesignView());
    EXPECT_TRUE(frame->IsDesignViewActive());
    EXPECT_EQ(1, frame->GetDesignView()->IsActiveView());
    // The source view, with its edit control, fills the other pane.
    const int row = c.rows == 1 ? 0 : 1, col = c.cols == 2 ? 1 : 0;
    ASSERT_NE(nullptr, frame->GetSourceView());
    // One row and two columns put the source view at (0,1); two rows and one column put it at
    // (1,0).
    EXPECT_EQ(splitter.GetPane(row, col), frame->GetSourceView());
    CRichSView& edit = frame->GetSourceView()->GetRichSView();
    EXPECT_TRUE(::IsWindow(edit.GetSafeHwnd()));
    // The edit was handed the frame's element tree and marks the page modified through its host.
    ASSERT_NE(nullptr, edit.GetHost());
    EXPECT_EQ(frame->GetElementTree(), edit.Tree());
    EXPECT_NE(nullptr, frame->GetElementTree());
    // Cleared first, so that the flag checked below can only come from CommitTyping.
    frame->ClearModified();
    edit.GetHost()->CommitTyping();
    EXPECT_EQ(1, frame->IsModified());
    frame->ActivateSourcePane();
    EXPECT_FALSE(frame->IsDesignViewActive());
    EXPECT_EQ(0, frame->GetDesignView()->IsActiveView());
    frame->ActivateDesignPane();
    EXPECT_TRUE(frame->IsDesignViewActive());
    frame->DestroyWindow();
    PumpPending();
    frame = nullptr;
  }
}

TEST_F(MainFrame, StartsWithItsMenuStatusBarTitleAndABlankDesignPage) {
  Start(u"horizontal");
  HMENU menu = ::GetMenu(frame->m_hWnd);
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(7, GetMenuItemCount(menu));
  char16_t title[64] = {};
  GetMenuStringW(menu, 0, title, 64, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(u"ファイル(&F)"), title);
  ASSERT_NE(nullptr, frame->GetStatusBar());
  EXPECT_TRUE(::IsWindow(frame->GetStatusBar()->GetSafeHwnd()));
  frame->SetStatusText(u"準備完了", 0);
  char16_t part0[64] = {};
  // SB_GETTEXTW is not told the size of the buffer, so part0 must be large enough for the whole
  // text and its terminator.
  frame->GetStatusBar()->SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(part0));
  EXPECT_EQ(std::u16string(u"準備完了"), part0);
  EXPECT_EQ(u"Quorvane", frame->m_strTitle.str());

  EXPECT_EQ(1, frame->GetDesignView()->IsBodyComplete());
  EXPECT_EQ(u"about:blank", frame->GetDesignView()->GetLocationURL().str());
  CComPtr<IHTMLDocument2> document;
  // The result is 0 when a document is handed out; a frame without a window answers 1 and leaves
  // the pointer null.
  EXPECT_EQ(0, frame->GetDesignDocument(&document));
  EXPECT_NE(nullptr, document.p);
  EXPECT_EQ(0, frame->IsModified());
}

TEST_F(MainFrame, DesignDocumentIsMissingBeforeTheWindowExists) {
  // This frame may live on the stack because it never gets a window, and so never reaches the
  // point where it would delete itself.
  CMainFrame unmade;
  CComPtr<IHTMLDocument2> document;
  EXPECT_EQ(1, unmade.GetDesignDocument(&document));
  EXPECT_EQ(nullptr, document.p);
  EXPECT_EQ(nullptr, unmade.GetDesignView());
  unmade.ExecDesignCommand(u"2D-Position");  // no document: nothing happens
  unmade.Reset2DPositioning();
}

TEST_F(MainFrame, ModifiedFlagIsSetByEveryEditorAndClearedOnce) {
  Start(u"vertical");
  for (int marker = 0; marker < 2; ++marker) {
    // Each round starts from a cleared flag, so MarkModified cannot pass on what SetModified left
    // behind.
    frame->ClearModified();
    EXPECT_EQ(0, frame->IsModified());
    switch (marker) {
      case 0: frame->SetModified(); break;
      default: frame->MarkModified(); break;
    }
    EXPECT_EQ(1, frame->IsModified()) << marker;
  }
}

TEST_F(MainFrame, Reset2DPositioningTurnsDraggingOfPositionedElementsOff) {
  Start(u"horizontal");
  CComPtr<IHTMLDocument2> document;
  ASSERT_EQ(0, frame->GetDesignDocument(&document));
  CComVariant on;
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  VARIANT_BOOL done = VARIANT_FALSE;
  document->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, on, &done);
  VARIANT_BOOL state = VARIANT_FALSE;
  document->queryCommandState(CComBSTR(u"2D-Position"), &state);
  // Without this check the test would also pass if the command had never been switched on.
  ASSERT_EQ(VARIANT_TRUE, state);
  frame->Reset2DPositioning();
  document->queryCommandState(CComBSTR(u"2D-Position"), &state);
  EXPECT_EQ(VARIANT_FALSE, state);
}

TEST_F(MainFrame, PumpPendingMessageHandsWmQuitBackWithExitCodeOne) {
  Start(u"horizontal");
  // Empties the queue first, so that the next call really meets the case where nothing waits.
  PumpPending();
  EXPECT_TRUE(frame->PumpPendingMessage());  // nothing waits
  ::PostQuitMessage(0);
  EXPECT_FALSE(frame->PumpPendingMessage());
  MSG msg{};
  // The quit was posted with 0 but comes back with 1, so the frame posts one of its own after
  // taking the first. PM_REMOVE takes it out of the queue, where it would otherwise cut short the
  // pumping in TearDown.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(1u, msg.wParam);
}

TEST_F(MainFrame, CloseCleanUpDeletesEveryWorkingCopyOnceAndIgnoresMissingOnes) {
  Start(u"horizontal");
  const std::filesystem::path first = folder / "(~-~)quorvane-back~d.htm";
  const std::filesystem::path second = folder / "sub" / "(~-~)quorvane-back~d.htm";
  const std::filesystem::path kept = folder / "page.htm";
  std::filesystem::create_directories(second.parent_path());
  for (const auto& path : {first, second, kept}) std::ofstream(path) << "x";
  frame->AddWorkingCopy(Utf8ToUtf16(first.string()).c_str());
  frame->AddWorkingCopy(Utf8ToUtf16(first.string()).c_str());
  frame->AddWorkingCopy(Utf8ToUtf16((folder / "gone.htm").string()).c_str());
  frame->AddWorkingCopy(Utf8ToUtf16(second.string()).c_str());
  // Four calls leave three entries: the repeated path counts once, while gone.htm is listed
  // although no such file exists.
  EXPECT_EQ(3, frame->GetWorkingCopies().GetSize());
  frame->CloseCleanUp();
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
  // page.htm lies in the same folder but was never added, so the clean-up goes by its list and not
  // by the folder.
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(0, frame->GetWorkingCopies().GetSize());
}

TEST_F(MainFrame, PictureOfTheFrameWithAJapanesePage) {
  Start(u"vertical");
  const std::filesystem::path page = folder / "sample.html";
  // The stream is a temporary, closed at the end of the statement, so the page is complete on disk
  // before Navigate opens it.
  std::ofstream(page, std::ios::binary)
      << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>見本</title></head>"
         "<body style=\"font-family:sans-serif\"><h1>ようこそ Quorvane へ</h1>"
         "<p>このページは<b>デザインビュー</b>に表示された日本語の見本です。</p>"
         "<ul><li>見出し</li><li>段落</li><li>リスト</li></ul></body></html>";
  const std::u16string url = u"file://" + Utf8ToUtf16(page.string());
  frame->GetDesignView()->Navigate(url.c_str());
  // The address is awaited before completeness, because the blank page is already complete and
  // IsBodyComplete could still answer for it.
  for (int i = 0; i < 50 && frame->GetDesignView()->GetLocationURL().str() != url; ++i) {
    PumpPending();
    s_mainFrameNow += 300;
  }
  for (int i = 0; i < 50 && !frame->GetDesignView()->IsBodyComplete(); ++i) {
    PumpPending();
    s_mainFrameNow += 300;
  }
  ASSERT_EQ(1, frame->GetDesignView()->IsBodyComplete());
  CString text;
  frame->GetDesignView()->GetSourceText(text);
  EXPECT_NE(-1, text.Find(u"<h1>ようこそ Quorvane へ</h1>"));
  // The frame is shown, updated and its messages handled before the capture, so that the picture
  // holds the painted page.
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  PumpPending();
  EXPECT_TRUE(CaptureWindowToPng(frame->m_hWnd, "MainFrame.png"));
}

}  // namespace
