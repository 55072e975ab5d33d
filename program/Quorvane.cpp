// The quorvane program: the program's start-up (StartUpProgram, which the test driver runs
// too), the display, then the application object's start-up and message loop.
//
// Switches of the program itself, taken out before the application sees the command line:
//   --headless         windows paint into memory and nothing appears on a screen (the same as
//                      QUORVANE_DISPLAY=headless in the environment); otherwise windows show
//                      on the X display of $DISPLAY;
//   --reset-settings   start from the built-in settings, as holding Shift at start does on a
//                      desktop (there is no keyboard to hold down in a headless run);
//   --screenshot FILE  once the first page is complete, write a picture of the main window to
//                      FILE (PNG) and quit; the exit code says whether it was written;
//   --                 every argument after it is a page (ProgramArguments.h).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/StartUpProgram.h"
#include "foundation/QuorvaneApp.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "platform/base/Sanitizer.h"
#include "platform/base/Utf.h"
#include "platform/display/DisplayChoice.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/mfc/CommandLineInfo.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Timer.h"
#include "program/ProgramArguments.h"

namespace {

// The picture --screenshot asks for: set once before the message loop, read by its timer on the
// UI thread.
std::string g_screenshotPath;

bool g_screenshotOfPage = false;  // a page was named on the command line
int g_screenshotTicks = 0;

constexpr UINT kScreenshotPoll = 20;  // ms
constexpr int kScreenshotPatience = 3000;  // polls: a minute for the page to be complete

// The page the picture is of is shown: the design view shows a page other than the blank one
// it starts with (or the blank one when no page was named), complete, and the source view has
// been brought in step with it. A timer tick comes only when nothing is left to paint or to
// handle in the queue, so both views show what they hold when this answers true.
bool PageShown(CMainFrame* frame) {
  CDesignView* view = frame && frame->GetSafeHwnd() && frame->IsFirstPageReady() ? frame->GetDesignView() : nullptr;
  return view && view->IsBodyComplete() && (!g_screenshotOfPage || view->GetLocationURL() != u"about:blank") &&
         frame->GetSyncState() == 0;
}

// Whether a picture the design view draws is still decoded on a worker (or read from a web
// server), so that a picture of the window now would show its empty placeholder. The window
// is painted once first: a background picture is asked for only when painted. A picture that
// comes later repaints its view, which the capture's own painting brings to the screen.
bool PicturesPending(CMainFrame* frame) {
  static bool painted = false;  // UI thread only
  if (!painted) {
    RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    painted = true;
  }
  CDesignView* view = frame->GetDesignView();
  engine::DocumentView* shown = view ? view->GetDocumentView() : nullptr;
  engine::Document* page = shown ? shown->document() : nullptr;
  return page && page->layout().picturesPending();
}

// A build whose leak checks read what is still held at the exit frees everything first.
#if !defined(NDEBUG) || defined(QV_ADDRESS_SANITIZER)
constexpr bool kLeavePageToProcessEnd = false;
#else
constexpr bool kLeavePageToProcessEnd = true;
#endif

// Ends the program as closing the window would, without asking anything: the frame goes
// first, so its worker threads stop and its windows are freed, then the exit code is set.
// The page itself is left to the process's end, which frees it at once.
void QuitAfterScreenshot(CMainFrame* frame, int exitCode) {
  if (frame && frame->GetSafeHwnd()) {
    if (kLeavePageToProcessEnd) frame->LeavePageToProcessEnd();
    frame->DestroyWindow();
  }
  PostQuitMessage(exitCode);
}

void TakeScreenshotWhenReady(HWND, UINT, UINT_PTR timer, DWORD) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  bool ready = PageShown(frame) && !PicturesPending(frame);
  if (!ready && ++g_screenshotTicks < kScreenshotPatience) return;
  KillTimer(nullptr, timer);
  if (!ready) {
    std::fprintf(stderr, "quorvane: the page did not become ready; no picture written\n");
    QuitAfterScreenshot(frame, 1);
    return;
  }
  UpdateWindow(frame->GetSafeHwnd());
  if (!CaptureWindowToPng(frame->GetSafeHwnd(), g_screenshotPath.c_str())) {
    std::fprintf(stderr, "quorvane: could not write %s\n", g_screenshotPath.c_str());
    QuitAfterScreenshot(frame, 1);
    return;
  }
  QuitAfterScreenshot(frame, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // A full update of a large page frees its old element tree and builds the new one, a few
  // small blocks per node, hundreds of thousands at a time: the allocator's fast bins, sorted
  // back into its free lists at every large block freed, cost more than they save there (the
  // per-thread caches still give small blocks back quickly). The test driver does the same.
  mallopt(M_MXFAST, 0);
  const ProgramArguments arguments = ProgramArguments::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "quorvane: %s\n", arguments.error.c_str());
    return 2;
  }
  g_screenshotPath = arguments.screenshot;
  std::vector<std::u16string> args = arguments.application;

  StartUpProgram();
  if (!InstallDisplayFromEnvironment(arguments.headless)) {
    std::fprintf(stderr, "quorvane: no display to show windows on; set DISPLAY or run with --headless\n");
    return 1;
  }

  // Read when the main frame loads the settings.
  A_settings::SetResetRequested(arguments.resetSettings);

  CQuorvaneApp app;
  g_screenshotOfPage = !args.empty();
  AfxSetCommandLineArgs(std::move(args));
  if (!g_screenshotPath.empty()) SetTimer(nullptr, 0, kScreenshotPoll, &TakeScreenshotWhenReady);
  return AfxWinMain();
}
