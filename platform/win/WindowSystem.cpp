/*
 * Keeps the process-wide tables of windows, thread queues and input state, guarded by a single
 * non-recursive mutex. Callers of the Locked functions already hold it, while CurrentQueue and the
 * release of a queue take it themselves and would deadlock under it. A thread gains its queue on
 * first use or by adoption; windows enter the table under fresh handles and leave it through one
 * erase routine that also clears what refers to them. When a thread ends, its queue is closed and
 * its windows are removed. Geometry is worked out by walking parent links through the same table.
 */
#include "platform/win/WindowSystem.h"

#include <atomic>

#include "platform/base/CharClass.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Styles.h"

namespace winsys {
namespace {

struct Tables {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  // Handles are never reused, so a stale handle can never name a newer window.
  uintptr_t nextHandle = 0x10000;
  HWND desktop = nullptr;
  InputState input;
};

// Never destroyed: windows and queues may be touched by thread-exit code that runs after
// static destructors would have begun.
Tables& T() {
  static Tables* tables = new Tables;
  return *tables;
}

std::atomic<DWORD> g_nextThreadId{0x1004};
thread_local DWORD t_threadId = 0;

void RemoveTreeSilentlyLocked(HWND hwnd, std::vector<HWND>& topLevelsGone);

// Ends the thread's share of the window system: its windows vanish without messages (the
// thread can no longer run their procedures) and whoever waits on a send to it is released.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() { Release(); }
  void Release() {
    // An explicit release empties the holder, so the destructor at thread exit then has nothing to
    // do.
    if (!queue) return;
    std::vector<HWND> topLevelsGone;
    {
      Guard guard(Lock());
      queue->alive = false;
      T().queues.erase(queue->threadId);
      // Each waiting send is marked done before its sender is woken, so the sender finds the
      // result settled when it looks again.
      for (auto& sent : queue->sent) {
        sent->done = true;
        if (sent->sender) sent->sender->wake.notify_all();
      }
      queue->sent.clear();
      // Handles are gathered first because removal erases from the table being walked, which would
      // invalidate the iteration.
      std::vector<HWND> own;
      for (auto& [handle, window] : T().windows)
        if (window->queue == queue) own.push_back(handle);
      // Removing a parent takes its children along, so a handle later in the list may already be
      // gone.
      for (HWND hwnd : own)
        if (FindLocked(hwnd)) RemoveTreeSilentlyLocked(hwnd, topLevelsGone);
    }
    queue.reset();
    // The backend is told after the lock is released, so a call back into the window system can
    // take it.
    if (IDisplayBackend* backend = g_displayBackend.Get())
      for (HWND hwnd : topLevelsGone) backend->OnTopLevelDestroyed(hwnd);
  }
};
thread_local QueueHolder t_holder;

void RemoveTreeSilentlyLocked(HWND hwnd, std::vector<HWND>& topLevelsGone) {
  Window* w = FindLocked(hwnd);
  if (!w) return;
  // The list is copied because erasing a child also removes it from the parent's own list.
  // Children belonging to other threads go as well.
  std::vector<HWND> children = w->children;
  for (HWND child : children) RemoveTreeSilentlyLocked(child, topLevelsGone);
  if (w->parent == T().desktop) topLevelsGone.push_back(hwnd);
  EraseWindowLocked(hwnd);
}

}  // namespace

std::mutex& Lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// The pointer is good only while the lock is held and the window stays in the table. With
// allowDesktop false, the desktop is answered as null.
Window* FindLocked(HWND hwnd, bool allowDesktop) {
  if (!hwnd) return nullptr;
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return nullptr;
  if (!allowDesktop && hwnd == T().desktop) return nullptr;
  return it->second.get();
}

HWND DesktopLocked() {
  if (!T().desktop) {
    Window* desktop = NewWindowLocked();
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->rect = RECT{0, 0, 1920, 1080};
    desktop->client = desktop->rect;
    T().desktop = desktop->handle;
  }
  // The screen is the desktop window's rectangle: it follows the installed backend, and
  // keeps its last size while none is installed.
  if (IDisplayBackend* backend = g_displayBackend.Get()) {
    // This runs under the lock, so a backend's GetScreenSize must not call anything that takes it.
    const SIZE screen = backend->GetScreenSize();
    Window* desktop = T().windows.find(T().desktop)->second.get();
    desktop->rect = RECT{0, 0, screen.cx, screen.cy};
    desktop->client = desktop->rect;
  }
  return T().desktop;
}

// The table owns the window and the caller gets a plain pointer, which stays valid as the table
// grows. Handles rise by 4, starting at 0x10004.
Window* NewWindowLocked() {
  auto window = std::make_unique<Window>();
  T().nextHandle += 4;
  window->handle = reinterpret_cast<HWND>(T().nextHandle);
  Window* raw = window.get();
  T().windows.emplace(raw->handle, std::move(window));
  return raw;
}

// Children are not erased here, so callers must deal with them first. The table entry goes last
// because w refers into it until then.
void EraseWindowLocked(HWND hwnd) {
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end()) return;
  Window& w = *it->second;
  // The desktop is allowed here so that a top-level window also leaves the desktop's list of
  // children.
  if (Window* parent = FindLocked(w.parent, true)) {
    auto& siblings = parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == hwnd) {
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }
  if (w.cls) --w.cls->windowCount;
  if (w.queue) {
    auto& timers = w.queue->timers;
    // Going from the end keeps the remaining indexes right after an erase, so neighbouring timers
    // of the same window are not skipped.
    for (size_t i = timers.size(); i-- > 0;)
      if (timers[i].hwnd == hwnd) timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
  }
  ReleaseSurfaceLocked(w);
  ForgetWindowLocked(hwnd);
  T().windows.erase(it);
}

std::vector<HWND> AllWindowsLocked() {
  std::vector<HWND> all;
  for (auto& [handle, window] : T().windows)
    if (handle != T().desktop) all.push_back(handle);
  return all;
}

std::vector<HWND> OwnedWindowsLocked(HWND owner) {
  std::vector<HWND> owned;
  for (auto& [handle, window] : T().windows)
    if (window->owner == owner && handle != T().desktop) owned.push_back(handle);
  return owned;
}

DWORD CurrentThreadId() {
  if (!t_threadId) t_threadId = g_nextThreadId.fetch_add(4);
  return t_threadId;
}

// Takes the lock when the thread has no queue yet, so it must not be called with the lock held.
std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (t_holder.queue) return t_holder.queue;
  auto queue = std::make_shared<ThreadQueue>(CurrentThreadId());
  Guard guard(Lock());
  RegisterQueueLocked(queue);
  t_holder.queue = queue;
  return queue;
}

// The thread takes over the queue's id too, so CurrentThreadId agrees with the key the queue is
// registered under. Registration is not done here; NewThreadQueueLocked has done it for the queues
// it makes.
void AdoptQueue(const std::shared_ptr<ThreadQueue>& queue) {
  t_threadId = queue->threadId;
  t_holder.queue = queue;
}

void ReleaseCurrentQueue() { t_holder.Release(); }

std::shared_ptr<ThreadQueue> NewThreadQueueLocked() {
  auto queue = std::make_shared<ThreadQueue>(g_nextThreadId.fetch_add(4));
  RegisterQueueLocked(queue);
  return queue;
}

std::shared_ptr<ThreadQueue> QueueOfThreadLocked(DWORD threadId) {
  auto it = T().queues.find(threadId);
  return it == T().queues.end() ? nullptr : it->second;
}

void RegisterQueueLocked(const std::shared_ptr<ThreadQueue>& queue) {
  T().queues[queue->threadId] = queue;
}

InputState& Input() { return T().input; }

// ---- geometry ----

bool IsChildStyle(const Window& w) { return (w.style & WS_CHILD) && w.parent != T().desktop; }

// A window's rect is relative to its parent's client area, and its client rect to its own corner,
// so this and ClientOriginOnScreenLocked call each other up the chain. With a top-level window at
// (100,100), its client at (4,23) and a child at (10,10), the child's origin is (114,133).
POINT WindowOriginOnScreenLocked(const Window& w) {
  POINT origin{w.rect.left, w.rect.top};
  const Window* parent = FindLocked(w.parent);
  if (parent) {
    POINT base = ClientOriginOnScreenLocked(*parent);
    origin.x += base.x;
    origin.y += base.y;
  }
  return origin;
}

POINT ClientOriginOnScreenLocked(const Window& w) {
  POINT origin = WindowOriginOnScreenLocked(w);
  origin.x += w.client.left;
  origin.y += w.client.top;
  return origin;
}

// A window counts as visible only if it and each ancestor found on the way up have WS_VISIBLE.
bool IsVisibleLocked(const Window& w) {
  const Window* at = &w;
  while (at) {
    if (!(at->style & WS_VISIBLE)) return false;
    at = FindLocked(at->parent);
  }
  return true;
}

Window* TopLevelOfLocked(Window& w) {
  Window* at = &w;
  while (at->parent != T().desktop) {
    Window* parent = FindLocked(at->parent);
    if (!parent) break;
    at = parent;
  }
  return at;
}

RECT NonClientInsets(DWORD style, DWORD exStyle, bool child) {
  RECT insets{0, 0, 0, 0};
  // A captioned top-level window is framed by the display, not by us.
  if (!child && (style & WS_CAPTION) == WS_CAPTION) return insets;
  int edge = 0;
  // WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so the dialog test matches only a frame
  // without the border bit. A captioned child with no other frame style gets edge 1 and a top
  // inset of 20; adding WS_EX_CLIENTEDGE makes them 3 and 22.
  if (style & WS_THICKFRAME)
    edge = 4;
  else if ((style & WS_CAPTION) == WS_DLGFRAME || (exStyle & WS_EX_DLGMODALFRAME))
    edge = 3;
  else if (style & WS_BORDER)
    edge = 1;
  if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
  if (exStyle & WS_EX_STATICEDGE) edge += 1;
  insets = RECT{edge, edge, edge, edge};
  if (child && (style & WS_CAPTION) == WS_CAPTION) insets.top += 19;
  return insets;
}

}  // namespace winsys
