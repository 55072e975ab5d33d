// Input that arrives while a page opens is held and handed on in order once both views show
// the page: typed into the previous page's source it would be overwritten by the new one, and
// a save (Ctrl+S, the menu) would write the previous page's text under the new name. The hold
// can never leave an editor that takes no input: it ends with the open however the open ends
// (EndOpenProgress, which every end of an open passes), with the frame, when it holds
// kMaxHeldInput messages, and when the open has not moved on for kHeldInputPatienceMs; in the
// last two cases an update under way is finished at once first, so what was typed lands in the
// new page's source.
#include "app/MainFrame_OpenState.h"
#include "platform/base/Time.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"

namespace {

// The thread's current message is `msg` while it lives, and what it was before afterwards,
// however the handling ends.
class CurrentMessage {
 public:
  explicit CurrentMessage(const MSG& msg) : m_thread(AfxGetThread()) {
    if (!m_thread) return;
    m_before = m_thread->m_msgCur;
    m_thread->m_msgCur = msg;
  }
  ~CurrentMessage() {
    if (m_thread) m_thread->m_msgCur = m_before;
  }
  CurrentMessage(const CurrentMessage&) = delete;
  CurrentMessage& operator=(const CurrentMessage&) = delete;

 private:
  CWinThread* m_thread;
  MSG m_before{};
};

// Keys, characters, the input method's composition, mouse buttons, and the commands the menus
// post to the frame. Mouse moves and the wheel are answered at once: they change nothing.
bool IsHeldInput(const MSG& msg, HWND frame) {
  const UINT message = msg.message;
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_KEYLAST) || message == WM_IME_CHAR ||
         (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) || (message == WM_COMMAND && msg.hwnd == frame);
}

// What the design page's loading has reached, to tell an open that moves on from one that
// stopped: the document (a new one per page) and its ready state.
CString DesignLoadingState(const CMainFrame& frame) {
  CComPtr<IHTMLDocument2> document;
  frame.GetDesignDocument(&document);
  if (!document) return CString();
  CComBSTR state;
  document->get_readyState(&state);
  return FormatString(u"%p ", static_cast<void*>(document.p)) + CString(state ? state.m_str : u"");
}

}  // namespace

bool CMainFrame::IsHoldingInput() const {
  return m_openSlices && !m_openSlices->replaying && (!m_openSlices->released || !m_openSlices->kept.empty());
}

size_t CMainFrame::GetHeldInputCount() const { return m_openSlices ? m_openSlices->kept.size() : 0; }

void CMainFrame::NoteInputHold() {
  // Also while one held message is handed on (IsHoldingInput answers false then): the loop
  // asks, and is told no.
  m_mayHoldInput = m_openSlices && (!m_openSlices->released || !m_openSlices->kept.empty());
}

void CMainFrame::BeginInputHold() {
  COpenSlices& slices = OpenSlices();
  slices.released = false;
  NoteInputHold();
  slices.movedAt = ::GetTickCount();
  slices.seenProgress = slices.progress;
  slices.seenReadyState = DesignLoadingState(*this);
  if (GetSafeHwnd()) SetTimer(COpenSlices::kWatchTimer, COpenSlices::kWatchInterval, nullptr);
}

void CMainFrame::EndInputHold() {
  if (!m_openSlices || m_openSlices->released) return;
  m_openSlices->released = true;
  NoteInputHold();
  if (m_openSlices->kept.empty()) {
    if (GetSafeHwnd()) KillTimer(COpenSlices::kWatchTimer);
    return;
  }
  ScheduleHeldInput();
}

void CMainFrame::ReleaseHeldInputNow() {
  // What was typed goes into the new page's source, not the half-read one.
  FinishFullUpdateNow();
  EndInputHold();
}

void CMainFrame::WatchInputHold() {
  if (!m_openSlices || m_openSlices->released) {
    if (!m_openSlices || m_openSlices->kept.empty()) KillTimer(COpenSlices::kWatchTimer);
    return;
  }
  COpenSlices& slices = *m_openSlices;
  const DWORD now = ::GetTickCount();
  const CString loading = DesignLoadingState(*this);
  if (slices.progress != slices.seenProgress || loading != slices.seenReadyState) {
    slices.movedAt = now;
    slices.seenProgress = slices.progress;
    slices.seenReadyState = loading;
    return;
  }
  if (now - slices.movedAt >= kHeldInputPatienceMs) ReleaseHeldInputNow();
}

bool CMainFrame::HoldInputWhileBusy(MSG* msg) {
  if (!msg || !IsHoldingInput() || !IsHeldInput(*msg, m_hWnd)) return false;
  // A modal dialog (a question asked while the page opens) disables the frame and takes its
  // own input.
  if (!GetSafeHwnd() || !IsWindowEnabled()) return false;
  COpenSlices& slices = *m_openSlices;
  // The [↓] update from the menu while a full update is under way (or an open, which ends with
  // one), with nothing held before it that could change the page: the update under way writes
  // the page as it is, which is all this one asks. Run after it, it would write the same source
  // again and hold the window for the whole of it.
  if (msg->message == WM_COMMAND && LOWORD(msg->wParam) == command::kUpdateAllDesignToSource && slices.kept.empty() &&
      (IsFullUpdateInSlices() || m_openInProgress))
    return true;
  COpenSlices::CHeld held{*msg, {}};
  ::GetKeyboardState(held.keys.data());
  slices.kept.push_back(held);
  NoteInputHold();
  if (slices.kept.size() >= kMaxHeldInput) ReleaseHeldInputNow();
  return true;
}

void CMainFrame::ScheduleHeldInput() {
  if (m_openSlices && m_openSlices->released && !m_openSlices->replaying && !m_openSlices->kept.empty() &&
      GetSafeHwnd())
    SetTimer(COpenSlices::kSliceTimer, 0, nullptr);
}

namespace {

// One message as the loop handles it: the pre-translation (the accelerators, the key's route
// to the synchronisation queues), else the translation of a key into its character, which the
// loop reads next, and the dispatch.
void HandOn(MSG& msg) {
  CWinApp* app = AfxGetApp();
  if (app && app->PreTranslateMessage(&msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
  MSG character;
  const UINT first = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  if (::PeekMessageW(&character, msg.hwnd, first, first + 1, PM_REMOVE) && !(app && app->PreTranslateMessage(&character)))
    ::DispatchMessageW(&character);
}

}  // namespace

// One held message per tick, with the key state it was retrieved with; what it starts runs
// before the next one is handed on.
void CMainFrame::ReplayHeldInput() {
  COpenSlices& slices = *m_openSlices;
  // A message that opens a dialog runs its loop inside this one: the timer must not hand on
  // the next message meanwhile.
  KillTimer(COpenSlices::kSliceTimer);
  COpenSlices::CHeld held = slices.kept.front();
  slices.kept.pop_front();
  NoteInputHold();
  const HWND self = m_hWnd;
  if (::IsWindow(held.msg.hwnd)) {
    ::SetKeyboardState(held.keys.data());
    slices.replaying = true;
    // Handed on as the loop would have retrieved it: a command the menu posted counts as the
    // user's (the [↓] update then runs in slices, holding what follows it, not at once).
    {
      const CurrentMessage asRetrieved(held.msg);
      try {
        HandOn(held.msg);
      } catch (...) {
        if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this) slices.replaying = false;
        throw;
      }
    }
    // The message may have closed the main window, and this frame with it.
    if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) return;
    slices.replaying = false;
  }
  if (slices.kept.empty() && slices.released) KillTimer(COpenSlices::kWatchTimer);
  ScheduleHeldInput();
}

void CMainFrame::DropHeldInput() {
  if (!m_openSlices) return;
  m_openSlices->kept.clear();
  m_openSlices->released = true;
  NoteInputHold();
  if (GetSafeHwnd()) {
    KillTimer(COpenSlices::kSliceTimer);
    KillTimer(COpenSlices::kWatchTimer);
  }
}
