#pragma once
// Drags of our own dropped on other programs' windows (the desktop's XDND protocol, version 5,
// as the dragging side): while the pointer is off our windows, the window under it that takes
// drops (or its proxy) hears the drag enter, move, leave or drop, and reads the data from the
// XdndSelection we own; its answers (whether it takes the data, and how) come back to the
// display's reader thread and wake the dragging thread where it waits for them.
//
// Threads: the IForeignDragSource members run on the thread running the drag and take the
// display's lock; the reader thread calls HandleEventLocked with that lock held. Every member
// is guarded by the lock.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/ForeignDrop.h"

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

class CX11Clipboard;

// What other programs are offered for a drag's formats, in the order offered:
//   CF_UNICODETEXT  -> text/plain;charset=utf-8 and UTF8_STRING (UTF-8)
//   "HTML Format"   -> text/html (the fragment alone)
//   CF_HDROP        -> text/uri-list (file:// addresses, one a line)
std::vector<std::pair<std::string, std::string>> DesktopOfferOfDragData(const ForeignDragData& data);

class CX11DragSource final : public IForeignDragSource {
 public:
  // `lock` is the display's lock, which guards every X call; `clipboard` sends the data
  // (in pieces when it is large); `isOurs` tells our own X windows, which never take part.
  // Needs the lock held.
  CX11DragSource(Display* display, std::mutex& lock, CX11Clipboard& clipboard,
                 std::function<bool(unsigned long)> isOurs);
  void DestroyLocked();

  // A request for the dragged data or an answer of the window dragged over; false when the
  // event is neither.
  // Work for after the lock (telling the dragging thread of an answer) goes on `after`.
  bool HandleEventLocked(XEvent& event, std::vector<std::function<void()>>& after);

  // IForeignDragSource
  bool Begin(const ForeignDragData& data, DWORD okEffects, HWND answers) override;
  DWORD Over(POINT screen, DWORD keyState) override;
  void Leave() override;
  DWORD Drop() override;
  void End() override;

 private:
  unsigned long Intern(const char* name);
  // The window taking drops under the screen point (the top-most along the path from the
  // root), with where its messages go and the version it speaks; 0 when there is none.
  unsigned long AwareWindowAtLocked(POINT screen, unsigned long* sendTo, long* version);
  // A window's property of one 32-bit value (a window or an atom); 0 when it has none.
  unsigned long PropertyLocked(unsigned long window, const char* name, unsigned long type);
  void SendLocked(const char* type, long l1, long l2, long l3, long l4);
  void SendPositionLocked();
  void LeaveLocked();
  DWORD EffectOfAction(unsigned long action);

  Display* m_display;
  std::mutex& m_lock;
  CX11Clipboard& m_clipboard;
  std::function<bool(unsigned long)> m_isOurs;
  unsigned long m_window = 0;  // owns the XdndSelection and hears the answers
  std::condition_variable m_answered;

  // The drag: what is offered, and the window under the pointer.
  std::vector<std::pair<std::string, std::string>> m_offer;
  DWORD m_ok = 0;
  HWND m_answers = nullptr;      // the dragging thread's window told of each answer
  unsigned long m_target = 0;  // the window dragged over (0: none that takes drops)
  unsigned long m_sendTo = 0;  // it, or the proxy that hears for it
  long m_version = 0;
  POINT m_point{};
  unsigned long m_proposed = 0;  // the action asked for with the last position
  bool m_waiting = false;        // a position went out and its status has not come
  bool m_movedMeanwhile = false; // the pointer moved while waiting: the newest place goes next
  bool m_sent = false;           // a position went to this window: m_sentPoint, m_sentProposed
  POINT m_sentPoint{};
  unsigned long m_sentProposed = 0;
  std::chrono::steady_clock::time_point m_sentAt{};
  bool m_accepts = false;        // the last status: the window takes the data here
  unsigned long m_action = 0;    // and what it would do
  bool m_dropped = false;
  bool m_finished = false;       // the window said it is done with the drop
  bool m_finishedOk = false;
  unsigned long m_finishedAction = 0;
};
