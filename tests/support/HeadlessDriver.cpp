// The headless driver: the whole editor in the test's thread, on the headless display and a
// manual clock.
#include "tests/support/HeadlessDriver.h"

#include <malloc.h>

#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <utility>

#include "app/MainFrame.h"
#include "app/StartUpProgram.h"
#include "foundation/QuorvaneApp.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "platform/base/Time.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/CommandLineInfo.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"

namespace {

// The manual clock: advanced by the driver on its thread, read by every thread.
std::atomic<DWORD> g_now{1000};

DWORD ManualNow() { return g_now.load(std::memory_order_relaxed); }

}  // namespace

CHeadlessDriver::CHeadlessDriver(const std::string& home)
    : m_home(home), m_savedResetRequested(A_settings::IsResetRequested()) {
  m_display = InstallHeadlessDisplay();
  m_savedClock = g_timeSource.Set(&ManualNow);
  // The display outlives the editors of the process, and so would the pointer where an earlier
  // test's clicks left it: over this editor's tool bars it would open their panels at the next
  // pointer message. The pointer starts where it does in a new process, over no window.
  ::SetCursorPos(0, 0);
  // Nor does the record of message boxes carry an earlier editor's into this one's.
  m_display->ClearModalRecord();
  std::filesystem::create_directories(home);
  // The registry and the program's data folder follow QUORVANE_HOME. The documents folder
  // must follow the home too: it holds the new document and, beside it, the design working
  // copy under its fixed name, so editors of drivers in other processes (tests run side by
  // side) would otherwise write and load each other's working copy.
  const std::pair<const char*, std::string> variables[] = {
      {"QUORVANE_HOME", home},
      {"XDG_DOCUMENTS_DIR", (std::filesystem::path(home) / "Documents").string()},
  };
  for (const auto& [name, value] : variables) {
    const char* previous = std::getenv(name);
    m_savedEnvironment.push_back(SavedVariable{name, previous != nullptr, previous ? previous : ""});
    setenv(name, value.c_str(), 1);
  }
}

CHeadlessDriver::~CHeadlessDriver() {
  Close();
  m_services.Withdraw();
  SetFileDialogHook(nullptr);
  // The display outlives the editor: a test's answers to message boxes, and the record of
  // those asked, must not reach the next editor of the process.
  m_display->SetModalHook(nullptr);
  m_display->ClearModalRecord();
  g_timeSource.Set(m_savedClock);
  A_settings::SetResetRequested(m_savedResetRequested);
  for (const SavedVariable& variable : m_savedEnvironment) {
    if (variable.wasSet)
      setenv(variable.name.c_str(), variable.value.c_str(), 1);
    else
      unsetenv(variable.name.c_str());
  }
}

DWORD CHeadlessDriver::Now() { return ManualNow(); }

void CHeadlessDriver::Tick(DWORD ms) { g_now.fetch_add(ms, std::memory_order_relaxed); }

bool CHeadlessDriver::Start(const std::vector<std::u16string>& args, bool resetSettings) {
  // The allocator tuned as the program's main tunes it, so that an editor driven here spends
  // its time as the program does.
  mallopt(M_MXFAST, 0);
  // The program's own start-up; it changes nothing when run again, but the resources are
  // registered at every start: a test before this one may have cleared them.
  m_services = StartUpProgram();
  // A started program holds the built-in settings before it loads the registry over them; the
  // settings outlive an earlier driver of this process, and their folders must follow this
  // driver's home.
  GetSettings().InitDefaults();
  A_settings::SetResetRequested(resetSettings);
  AfxSetCommandLineArgs(args);
  m_app = std::make_unique<CQuorvaneApp>();
  if (!m_app->InitInstance() || !m_app->m_pMainWnd) {
    m_app.reset();
    return false;
  }
  m_running = true;
  Pump();
  return true;
}

void CHeadlessDriver::Pump() { PumpQueue(true); }

void CHeadlessDriver::PumpQueue(bool idle) {
  CWinThread* thread = AfxGetThread();
  MSG msg;
  // Bounded, so a window that keeps posting to itself cannot hang a test.
  for (int i = 0; i < 100000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
      m_running = false;
      return;
    }
    if (thread) {
      thread->PumpMessage();
      // As in the program's own loop: a timer tick, a paint or a mouse move that did not move
      // starts no idle work.
      if (thread->IsIdleMessage(&thread->m_msgCur)) idle = true;
    } else if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  if (thread && idle) thread->OnIdle(0);
}

void CHeadlessDriver::Advance(DWORD ms, DWORD step) {
  // What waits now is handled first; as after each step, idle work follows only a message that
  // starts it in the program's own loop (a test waiting in many short calls would otherwise
  // update every bar's commands at each call).
  PumpQueue(false);
  for (DWORD passed = 0; passed < ms; passed += step) {
    g_now.fetch_add(step, std::memory_order_relaxed);
    PumpQueue(false);
  }
}

bool CHeadlessDriver::WaitReady(DWORD timeoutMs) {
  for (DWORD waited = 0; waited <= timeoutMs; waited += 50) {
    PumpQueue(waited == 0);
    engine::Document* document = DesignDocument();
    if (document && document->readyState() == u"complete" && SyncState() == 0) {
      // The confirmation stages after a full update run on short timers; let them finish.
      Advance(1000);
      return SyncState() == 0;
    }
    g_now.fetch_add(50, std::memory_order_relaxed);
  }
  return false;
}

void CHeadlessDriver::Close() {
  if (!m_app) return;
  // The frame deletes itself with its window, so only the handle is watched.
  if (HWND main = m_app->m_pMainWnd ? m_app->m_pMainWnd->GetSafeHwnd() : nullptr; main && ::IsWindow(main)) {
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && ::IsWindow(main); ++i) Advance(50);
  }
  Pump();
  m_app->ExitInstance();
  m_app.reset();
  m_running = false;
  m_services.Withdraw();
}

CMainFrame* CHeadlessDriver::Frame() const {
  return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr;
}

void CHeadlessDriver::Command(UINT id) {
  SendCommand(id);
  Pump();
}

void CHeadlessDriver::SendCommand(UINT id) {
  if (CMainFrame* frame = Frame()) frame->SendMessage(WM_COMMAND, id, 0);
}

void CHeadlessDriver::PressKey(HWND target, UINT vk) {
  ::PostMessageW(target, WM_KEYDOWN, vk, 1);
  ::PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
  Pump();
}

void CHeadlessDriver::TypeText(HWND target, std::u16string_view text) {
  for (char16_t c : text) {
    // Lower-case letters, digits and the space come from their keys, as the loop's translation
    // of the key makes the character. Any other character is typed with a punctuation key that
    // makes none (it edits all the same), followed by the character itself.
    UINT vk = 0;
    if (c >= u'a' && c <= u'z') vk = c - u'a' + u'A';
    if ((c >= u'0' && c <= u'9') || c == u' ') vk = c;
    ::PostMessageW(target, WM_KEYDOWN, vk ? vk : 0xDF, 1);
    if (!vk) ::PostMessageW(target, WM_CHAR, c, 1);
    ::PostMessageW(target, WM_KEYUP, vk ? vk : 0xDF, 0xC0000001);
    Pump();
  }
}

HWND CHeadlessDriver::DesignWindow() const {
  CMainFrame* frame = Frame();
  CDesignView* view = frame ? frame->GetDesignView() : nullptr;
  return view ? view->GetSafeHwnd() : nullptr;
}

CRichSView* CHeadlessDriver::SourceEdit() const {
  CMainFrame* frame = Frame();
  return frame ? frame->GetSourceEdit() : nullptr;
}

CUndoStore& CHeadlessDriver::UndoStore() const { return Frame()->GetViewSync().GetEditRoad().GetUndoStore(); }

HWND CHeadlessDriver::SourceWindow() const {
  CRichSView* edit = SourceEdit();
  return edit ? edit->GetSafeHwnd() : nullptr;
}

engine::Document* CHeadlessDriver::DesignDocument() const {
  CMainFrame* frame = Frame();
  CDesignView* view = frame ? frame->GetDesignView() : nullptr;
  engine::DocumentView* documentView = view ? view->GetDocumentView() : nullptr;
  return documentView ? documentView->document() : nullptr;
}

CString CHeadlessDriver::SourceText() const {
  CRichSView* edit = SourceEdit();
  if (!edit) return CString();
  return edit->GetRangeText(0, edit->GetTextLength());
}

int CHeadlessDriver::SyncState() const {
  CMainFrame* frame = Frame();
  return frame ? frame->GetSyncState() : -1;
}

bool CHeadlessDriver::Save() {
  CMainFrame* frame = Frame();
  const bool saved = frame && frame->SaveDocument();
  Pump();
  return saved;
}
