#pragma once
// CQuorvaneApp: the one application object. It starts the editor, runs the UI thread's message
// loop, pre-translates every message of that loop and ends the program. It owns two tables
// other parts reach through it: the message subscriptions and the timer table of timer objects.
//
// Threads: the object and both tables are touched on the UI thread only; worker threads never
// reach them.
#include "foundation/MsgPoster.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/WinApp.h"

struct IMyTimer;

// One entry of the timer table: the object (the entry holds one reference) and the id of its
// thread timer. Ids are unique because the system issues them.
struct timer_and_id {
  IMyTimer* timer = nullptr;
  UINT id = 0;
};

class IInputHold;
class IInputRoute;
class IMainFrameHost;

class CQuorvaneApp : public CWinApp {
 public:
  CQuorvaneApp();
  ~CQuorvaneApp() override;

  BOOL InitInstance() override;
  // The message loop; an exception that escapes it ends the program through the crash path
  // (the user is told, the text is backed up where possible) without ExitInstance.
  int Run() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnIdle(LONG count) override;
  int ExitInstance() override;

  // ---- message subscriptions (QuorvaneApp_Subscriptions.cpp) ----
  void SubscribeMessage(CWnd* window, UINT message);
  BOOL UnsubscribeMessage(CWnd* window, UINT message);
  BOOL IsSubscribedMessage(const MSG& msg) const;
  void PostToSubscribers(const MSG& msg);

  // ---- timer table (QuorvaneApp_Timers.cpp) ----
  // Starts a thread timer for the object and adds the entry; the id, or 0 when no timer.
  UINT SetAppTimer(IMyTimer* timer, UINT elapse);
  // Kills the timer and removes its entry; an unknown id does nothing.
  void KillAppTimer(UINT id);
  // One tick of the object whose timer has this id; an unknown id does nothing.
  void DispatchAppTimer(UINT id);
  INT_PTR GetAppTimerCount() const { return m_timers.GetSize(); }

  // Asks for one WM_MOUSELEAVE for the window; the system's answer.
  BOOL TrackMouseLeave(HWND hwnd);

  // A drag the view started may end with the button released outside it: the next left
  // button release of the thread ends the drag in the view of that window (once).
  void ArmDragEnd(HWND view);

  // The main window this object runs, and the roles of the frame that it is (null: none),
  // whose input hold is offered every message while it holds input and whose input route then
  // hears every key and button press first. InitInstance adopts the frame it makes.
  void AdoptFrame(CWnd* window, IMainFrameHost* frame);

  // The file the command line named, for the main frame to open once the page is ready.
  const CString& GetCommandLineFile() const { return m_commandLineFile; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnAppAbout();
  // The crash path, once an exception escaped the loop; answers the exit code.
  int OnLoopException();

 private:
  CMsgPoster::CPairA m_subscriptions;
  CArray<timer_and_id, const timer_and_id&> m_timers;
  ULONG_PTR m_gdiplusToken = 0;
  CString m_commandLineFile;
  HWND m_dragEndView = nullptr;  // the view whose drag the next release ends; null when none
  // The roles of the frame this object made, while it is the main window (null before and
  // after). UI thread only, like the loop that reads it.
  IMainFrameHost* m_frame = nullptr;
  IInputRoute* m_inputRoute = nullptr;  // the adopted frame's; used only while Frame() answers
  IInputHold* m_inputHold = nullptr;    // the same
  CWnd* m_frameWnd = nullptr;
  IMainFrameHost* Frame() const;
};

// The application object while it exists, else null.
CQuorvaneApp* GetQuorvaneApp();
