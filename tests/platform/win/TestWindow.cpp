/*
 * Records each message that reaches a test window, lets a test's handler answer it, and otherwise
 * passes it to the default handling. The log and the handlers are global because the window
 * procedure has no test object to reach, so instances of TestWindows share them and each one
 * resets them. The manual clock is a single number that moves only when advanced.
 */
#include "TestWindow.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {
// Guards both the log and the handler table. It is not recursive, so a method holding it must not
// call another that takes it.
std::mutex g_logLock;
std::vector<Received> g_log;
std::map<UINT, TestWindows::Handler> g_handlers;

LRESULT CALLBACKProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Copied out and called after the lock is released: a handler may send messages or call back
  // into this class, and either would block on the held mutex.
  TestWindows::Handler handler;
  {
    std::lock_guard<std::mutex> guard(g_logLock);
    // Logged before the handler runs, so handled messages are recorded too.
    g_log.push_back(Received{hwnd, message, wParam, lParam});
    auto it = g_handlers.find(message);
    if (it != g_handlers.end()) handler = it->second;
  }
  LRESULT result = 0;
  if (handler && handler(hwnd, message, wParam, lParam, result)) return result;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

DWORD g_now = 1000;
}  // namespace

TestWindows::TestWindows() {
  // The static registers the class once per process; a second registration of the same name would
  // fail.
  static bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = CALLBACKProc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = ClassName();
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  // Called before the guard below because it takes the same mutex.
  Clear();
  std::lock_guard<std::mutex> guard(g_logLock);
  g_handlers.clear();
}

TestWindows::~TestWindows() {
  {
    std::lock_guard<std::mutex> guard(g_logLock);
    // Dropped before the windows go, since handlers often refer to a test's locals and destruction
    // sends messages.
    g_handlers.clear();
  }
  // Last made goes first, so children precede their parents; windows already gone are skipped.
  for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
    if (IsWindow(*it)) DestroyWindow(*it);
  Pump();
  Clear();
}

HWND TestWindows::Top(int x, int y, int width, int height, DWORD style) {
  HWND hwnd = CreateWindowExW(0, ClassName(), u"top", style, x, y, width, height, nullptr,
                              nullptr, nullptr, nullptr);
  m_made.push_back(hwnd);
  return hwnd;
}

HWND TestWindows::Child(HWND parent, int id, int x, int y, int width, int height, DWORD style,
                        DWORD exStyle) {
  HWND hwnd = CreateWindowExW(exStyle, ClassName(), u"child", style, x, y, width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                              nullptr);
  m_made.push_back(hwnd);
  return hwnd;
}

std::vector<Received> TestWindows::Log() const {
  std::lock_guard<std::mutex> guard(g_logLock);
  return g_log;
}

std::vector<UINT> TestWindows::Messages(HWND hwnd) const {
  std::vector<UINT> out;
  for (const Received& r : Log())
    if (!hwnd || r.hwnd == hwnd) out.push_back(r.message);
  return out;
}

std::vector<UINT> TestWindows::Only(std::initializer_list<UINT> kinds, HWND hwnd) const {
  std::vector<UINT> out;
  for (const Received& r : Log())
    if ((!hwnd || r.hwnd == hwnd) && std::find(kinds.begin(), kinds.end(), r.message) != kinds.end())
      out.push_back(r.message);
  return out;
}

void TestWindows::Clear() {
  std::lock_guard<std::mutex> guard(g_logLock);
  g_log.clear();
}

int TestWindows::Pump() {
  int count = 0;
  MSG msg;
  // The bound ends a loop that keeps producing messages. WM_QUIT also stops it and is not counted.
  while (count < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++count;
  }
  return count;
}

void TestWindows::On(UINT message, Handler handler) {
  std::lock_guard<std::mutex> guard(g_logLock);
  g_handlers[message] = std::move(handler);
}

void ManualClock::Advance(DWORD milliseconds) { g_now += milliseconds; }
DWORD ManualClock::Now() { return g_now; }
