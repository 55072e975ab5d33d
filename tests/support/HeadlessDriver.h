#pragma once
// CHeadlessDriver: runs the whole editor in the test's own thread on the headless display and
// a manual clock, for end-to-end tests and benchmarks. It starts the application as the
// program does (the program's start-up, StartUpProgram, then the command line, settings and
// main frame), lets time pass only when asked, and
// reaches the frame, the design document and the source text the way a user's eyes would.
//
// Threads: one driver at a time, on the thread that made it (the editor's UI thread). The
// manual clock it installs is read by every thread. The environment variables it points into
// its home are set and put back on that thread, by the constructor and the destructor, while
// no editor runs. So are the settings' reset switch a start may turn on and the clock: the
// driver puts back what it found, so later code of the process loads the registry as the
// program would and reads the clock it read before. The headless display's message-box hook
// and record go back to a new process's (the default answers, nothing asked).
#include <memory>
#include <string>
#include <vector>

#include "app/StartUpProgram.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CMainFrame;
class CQuorvaneApp;
class CRichSView;
class CUndoStore;
class CHeadlessDisplay;
namespace engine {
class Document;
}

class CHeadlessDriver {
 public:
  // home: the folder that holds the settings registry and the editor's special folders (the
  // user's documents folder, where a new document and its design working copy are written, is
  // home/Documents); the driver makes it when missing and leaves it for the next driver
  // (settings survive). Editors of two drivers in separate processes share no file unless
  // their homes are the same.
  explicit CHeadlessDriver(const std::string& home);
  ~CHeadlessDriver();
  CHeadlessDriver(const CHeadlessDriver&) = delete;
  CHeadlessDriver& operator=(const CHeadlessDriver&) = delete;

  // Starts the editor as the program does with these command-line arguments (a page path);
  // resetSettings starts from the built-in settings. False when the start-up failed.
  bool Start(const std::vector<std::u16string>& args = {}, bool resetSettings = false);
  // Lets time pass in steps of 50 ms (handling every message after each step) until the design
  // page is complete and the views are in step; false when that took longer than the timeout.
  bool WaitReady(DWORD timeoutMs = 60000);
  // Handles every message waiting now, without letting time pass, then the idle work (the
  // command states of the bars), as after the user's input.
  void Pump();
  // Lets ms of the manual clock pass in steps, handling messages after each; idle work follows
  // a step only when one of its messages would start it in the program's own loop (a timer tick
  // or a paint alone does not).
  void Advance(DWORD ms, DWORD step = 50);
  // Closes the main window as the user does (the save question answered by the modal hook)
  // and ends the application, then withdraws what the program's start-up registered, so that
  // the process's later tests find the slots as they were; safe to call twice.
  void Close();

  // A command as the menu sends it, handled at once.
  void Command(UINT id);
  // The same command, handled at once, without then handling what it posted: a test that armed
  // a step for a dialog the command may open inside itself (File > Open's charset chooser) can
  // forget the step before the queue is pumped.
  void SendCommand(UINT id);
  // Key presses delivered through the message loop to a window (its pre-translation first):
  // each key is WM_KEYDOWN, the character WM_CHAR, WM_KEYUP.
  void TypeText(HWND target, std::u16string_view text);
  void PressKey(HWND target, UINT vk);

  CMainFrame* Frame() const;
  HWND DesignWindow() const;
  HWND SourceWindow() const;
  CRichSView* SourceEdit() const;
  // The source text's undo history, which the frame's edit road keeps.
  CUndoStore& UndoStore() const;
  // The page the design view shows; null while there is none.
  engine::Document* DesignDocument() const;
  // The source view's text, a paragraph break read as "\r".
  CString SourceText() const;
  int SyncState() const;

  // Saves the open document as the user's Save does (no menu command carries it yet); true
  // when it was written.
  bool Save();

  // Milliseconds of the manual clock.
  static DWORD Now();
  // Moves the manual clock on without handling a message, for a test that runs the loop
  // itself one message at a time.
  static void Tick(DWORD ms);
  CHeadlessDisplay* Display() const { return m_display; }
  // False once the application has ended (its main window closed).
  bool IsRunning() const { return m_running; }

 private:
  // Handles every message waiting now; the idle work follows when `idle` or when a handled
  // message starts it.
  void PumpQueue(bool idle);

  std::unique_ptr<CQuorvaneApp> m_app;
  CProgramServices m_services;  // what Start's start-up registered
  CHeadlessDisplay* m_display = nullptr;
  std::string m_home;
  // The environment variables the driver points into its home, with the values it found (none
  // when unset), put back when the driver goes.
  struct SavedVariable {
    std::string name;
    bool wasSet = false;
    std::string value;
  };
  std::vector<SavedVariable> m_savedEnvironment;
  bool m_savedResetRequested = false;
  TimeSource m_savedClock = nullptr;  // the clock before the driver's
  bool m_running = false;
};
