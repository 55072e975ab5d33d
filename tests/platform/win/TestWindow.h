#pragma once
// A window class for tests that records what its windows receive, and a manual clock.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Time.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class TestWindows {
 public:
  TestWindows();
  ~TestWindows();  // destroys the windows made through it that are still alive

  HWND Top(int x = 100, int y = 100, int width = 300, int height = 200, DWORD style = WS_POPUP);
  HWND Child(HWND parent, int id, int x, int y, int width, int height,
             DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0);

  // Messages received, optionally only those of one kind or window.
  std::vector<Received> Log() const;
  std::vector<UINT> Messages(HWND hwnd = nullptr) const;
  std::vector<UINT> Only(std::initializer_list<UINT> kinds, HWND hwnd = nullptr) const;
  void Clear();
  // Retrieves and dispatches what the calling thread's queue holds now.
  int Pump();

  // A handler that replaces the default for one message; return true when handled.
  using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
  void On(UINT message, Handler handler);

  static const char16_t* ClassName() { return u"QvTestWindow"; }

 private:
  std::vector<HWND> m_made;
};

// Replaces the clock with one the test advances; restores the real clock when destroyed.
class ManualClock {
 public:
  void Advance(DWORD milliseconds);
  static DWORD Now();

 private:
  ScopedServiceOverride<TimeSource> m_override{g_timeSource, &ManualClock::Now};
};
