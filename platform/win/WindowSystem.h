#pragma once
// The window system's own state, shared by its source files and never included above
// platform/win. One lock guards every table and every window and queue field; it is never
// held while a window procedure, timer procedure or backend runs, so procedures may call
// back into the window system from any thread.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Region.h"
#include "platform/win/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace winsys {

class ThreadQueue;

struct WindowClass {
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCWSTR menuName = nullptr;
  std::u16string menuNameText;
  std::vector<BYTE> extra;
  ATOM atom = 0;
  int windowCount = 0;
};

struct FrameBars;  // WindowScrollBars.cpp

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // the desktop for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};                 // window rectangle in the parent's client coordinates
  RECT client{};               // client rectangle in window coordinates
  std::u16string text;
  std::vector<std::pair<std::u16string, HANDLE>> props;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  std::shared_ptr<ThreadQueue> queue;
  DWORD threadId = 0;

  Region update;  // client coordinates
  bool eraseNeeded = false;
  bool frameNeeded = false;
  bool internalPaint = false;
  bool redrawOff = false;
  bool destroying = false;
  bool minimized = false;
  bool maximized = false;
  RECT restoreRect{};
  bool trackLeave = false;
  // Top-level windows only, made at its first use (SurfaceLocked): a window hidden all its
  // life, as most of the editor's floating panels are, never pays for one.
  cairo_surface_t* surface = nullptr;
  bool surfaceWanted = false;  // a surface of the window's size is made at the next use
  // The scroll bars drawn in the frame, once the window asked for them.
  std::shared_ptr<FrameBars> frameBars;
};

struct QueuedMessage {
  MSG msg{};
  WCHAR character = 0;  // the character a key-down carries, for TranslateMessage
  LPARAM extraInfo = 0;  // what the input's source attached (GetMessageExtraInfo)
};

// A message sent from another thread; the sender waits until `done`.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  DWORD due = 0;
  unsigned long long order = 0;  // creation order breaks ties between timers due together
};

class ThreadQueue {
 public:
  explicit ThreadQueue(DWORD threadId) : threadId(threadId) {}

  DWORD threadId;
  bool alive = true;
  std::deque<QueuedMessage> posted;
  std::deque<QueuedMessage> input;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 1;
  std::condition_variable wake;
  MSG lastMessage{};  // GetMessageTime / GetMessagePos
  LPARAM lastExtraInfo = 0;  // GetMessageExtraInfo: of the last input message retrieved
  int sendDepth = 0;  // > 0 while a procedure runs for another thread's SendMessage
  std::deque<QueuedMessage> translated;  // recent key-downs with their characters
};

// ---- the lock and the tables ----
std::mutex& Lock();
using Guard = std::unique_lock<std::mutex>;

// Null for a handle that names no live window (stale, never issued, or the desktop when
// `allowDesktop` is false).
Window* FindLocked(HWND hwnd, bool allowDesktop = false);
HWND DesktopLocked();
Window* NewWindowLocked();  // issues a fresh handle
void EraseWindowLocked(HWND hwnd);
std::vector<HWND> AllWindowsLocked();
// The windows `owner` owns, read from the table without looking each window up again.
std::vector<HWND> OwnedWindowsLocked(HWND owner);

std::shared_ptr<ThreadQueue> CurrentQueue();  // created on first use
std::shared_ptr<ThreadQueue> QueueOfThreadLocked(DWORD threadId);
void RegisterQueueLocked(const std::shared_ptr<ThreadQueue>& queue);
// A queue for a thread about to be started, registered under its new id.
std::shared_ptr<ThreadQueue> NewThreadQueueLocked();
DWORD CurrentThreadId();
// Binds a queue made by the creating thread to the calling (new) thread.
void AdoptQueue(const std::shared_ptr<ThreadQueue>& queue);
// Ends the calling thread's share of the window system now (as thread exit would): its
// windows vanish without messages and senders waiting on it are released.
void ReleaseCurrentQueue();

std::shared_ptr<WindowClass> FindClassLocked(const char16_t* name, HINSTANCE instance);

// ---- geometry (lock held) ----
bool IsChildStyle(const Window& w);
POINT ClientOriginOnScreenLocked(const Window& w);
POINT WindowOriginOnScreenLocked(const Window& w);
bool IsVisibleLocked(const Window& w);  // the window and all its ancestors are visible
Window* TopLevelOfLocked(Window& w);
RECT NonClientInsets(DWORD style, DWORD exStyle, bool child);

// ---- scroll bars in the frame (WindowScrollBars.cpp, lock held) ----
// The thickness of every scroll bar (the SM_CXVSCROLL family of metrics).
constexpr int kScrollBarThickness = 17;
// A window with WS_HSCROLL / WS_VSCROLL gets frame bars once it asks for them (SetScrollInfo
// and its kin on SB_HORZ / SB_VERT, or ShowScrollBar); the controls that draw their own bar
// inside the client area never ask, so their bars are not doubled.
// The room the shown bars take at the right and bottom of the client area.
SIZE FrameBarRoomLocked(const Window& w);
// HTVSCROLL or HTHSCROLL for a point (window coordinates) on a shown bar, else HTNOWHERE.
LRESULT FrameBarHitLocked(const Window& w, POINT windowPoint);
// (lock NOT held) Paints the shown bars into the window's whole-window DC.
void PaintFrameBars(HWND hwnd, HDC windowDc);
// (lock NOT held) A press at `screen` on a frame bar: asks the window to scroll (WM_HSCROLL /
// WM_VSCROLL with a null bar handle) until the button is released, as the platform's bars do,
// in a loop of its own that dispatches every other message.
void TrackFrameBar(HWND hwnd, POINT screen);

// ---- calling procedures (lock NOT held) ----
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers sent messages waiting for the calling thread; the lock is held on entry and exit.
void ProcessSentLocked(Guard& guard, ThreadQueue& queue);

// ---- painting (Paint.cpp) ----
void InvalidateLocked(Window& w, const RECT* clientRect, UINT flags);
void InvalidateParentAreaLocked(Window& w);  // the area w covers, in its parent and siblings
// Drops the surface; a new one of the window's size, white, is made at its next use.
void ResizeSurfaceLocked(Window& w);
// The top-level window's surface, made now when it is wanted; null for a window too large or
// of no size.
cairo_surface_t* SurfaceLocked(Window& w);
// Reorders the top-level windows so that WS_EX_TOPMOST ones come first and each owned window
// lies above its owner (TopmostOrder.cpp).
void KeepTopmostFirstLocked();
// Class names compare without case, as the window system looks classes up.
bool SameClassName(const std::u16string& a, const char16_t* b);
// The window the mouse at the screen point is over (the deepest visible child; a disabled one
// stands for its parent; a group box lets the mouse through), or null.
HWND WindowFromPointLocked(POINT screen);
void ReleaseSurfaceLocked(Window& w);
// A window of `queue`'s thread that needs WM_PAINT (matching `filter`), or null.
HWND FindPaintWindowLocked(ThreadQueue& queue, HWND filter);
// After a WM_PAINT from the queue: a procedure that validated its client area without
// BeginPaint still has its frame drawn, and an internal paint is asked for only once, so the
// queue does not hand the same window WM_PAINT for ever. Takes the lock itself.
void FinishPaintMessage(HWND hwnd);

// ---- focus, capture, activation (lock held) ----
struct InputState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND lastMouseWindow = nullptr;
  POINT cursor{0, 0};
  HCURSOR cursorShape = nullptr;
  int cursorShowCount = 0;
  BYTE keys[256] = {};       // state as messages are retrieved
  BYTE asyncKeys[256] = {};  // state as input arrives
  // double-click tracking
  HWND lastClickWindow = nullptr;
  UINT lastClickMessage = 0;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{0, 0};
  bool lastClickWasDouble = false;
  // the caret
  HWND caretOwner = nullptr;
  POINT caretPos{0, 0};
  SIZE caretSize{0, 0};
  int caretHidden = 0;
  UINT caretBlinkTime = 500;
};
InputState& Input();
// Called as a window disappears, so that no state keeps its handle.
void ForgetWindowLocked(HWND hwnd);
// Key messages update the key state as they are retrieved.
void OnMessageRetrievedLocked(const MSG& msg);

void NotifyCaretLocked();

}  // namespace winsys
