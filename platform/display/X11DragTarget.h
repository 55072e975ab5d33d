#pragma once
// Drops from other programs onto our X windows (the desktop's XDND protocol, version 5): our
// windows say they take drops; when a drag enters one, the data on offer is read at once and
// handed, with every move and the drop, to the window system's drop targets through the
// foreign drop sink on the window's own thread, whose answers go back to the dragging program.
//
// Threads: the display's reader thread calls the Locked members with the display's lock held;
// the tasks it queues run on the UI thread and take that lock themselves to answer.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

class CX11DragTarget : public std::enable_shared_from_this<CX11DragTarget> {
 public:
  // `lock` is the display's lock, which guards every X call. Needs it held.
  CX11DragTarget(Display* display, std::mutex& lock);
  void DestroyLocked();

  // Marks a top-level X window as one that takes drops.
  void MakeAwareLocked(unsigned long window);
  // A client message to the shown window `hwnd`; false when it is no drag message. Work for
  // the UI thread is added to `later`, which the reader runs without the lock.
  bool HandleClientMessageLocked(XEvent& event, HWND hwnd, std::vector<std::function<void()>>& later);
  // The answer to a request for the dragged data, or a piece of data that comes in pieces
  // (INCR); false when the event is neither.
  bool HandleSelectionLocked(XEvent& event, std::vector<std::function<void()>>& later);

 private:
  unsigned long Intern(const char* name);
  // Reads the offered data, one type after another, once per drag.
  void StartReadingLocked();
  void RequestNextLocked();
  // Tells the dragging program whether the window takes the drop here and how.
  // A client message of `type` from our window `target` to the dragging program's window.
  void SendToSourceLocked(unsigned long source, const char* type, long l1, long l2, long l4, unsigned long target);
  void SendStatusLocked(unsigned long source, unsigned long target, DWORD effect);
  void SendFinishedLocked(unsigned long source, unsigned long target, DWORD effect);
  unsigned long ActionOf(DWORD effect);
  void QueueEnterOrOverLocked(std::vector<std::function<void()>>& later);
  bool HandlePieceLocked(XEvent& event, std::vector<std::function<void()>>& later);
  // After one type was read: the next is asked for, or the sink hears of the drag.
  void TypeReadLocked(std::vector<std::function<void()>>& later);

  Display* m_display;
  std::mutex& m_lock;
  unsigned long m_window = 0;  // asks for the dragged data

  // The drag in progress.
  unsigned long m_source = 0;   // the dragging program's window
  unsigned long m_target = 0;   // our X window under the pointer
  HWND m_hwnd = nullptr;        // its window in the window system
  std::vector<std::string> m_wanted;  // desktop types still to read, next last
  std::map<std::string, std::string> m_received;
  bool m_fetching = false;
  bool m_incoming = false;            // a type is coming in pieces
  std::string m_incomingType;
  std::string m_incomingBytes;
  bool m_dataReady = false;
  bool m_positioned = false;    // a position came: the pointer is over the window
  bool m_entered = false;       // the sink was told of the drag
  bool m_dropPending = false;   // dropped before the data had come
  POINT m_point{};
  DWORD m_okEffects = 0;
  unsigned long m_time = 0;
};
