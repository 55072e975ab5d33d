#pragma once
// An X server of the test's own: Xvfb on a display number it picks itself, started when the
// test begins and stopped by its process id when the test ends. Tests that need a real X
// display skip when Xvfb is not installed.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

typedef struct _XDisplay Display;
typedef struct _cairo_surface cairo_surface_t;

class XvfbSession {
 public:
  XvfbSession() = default;
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;
  ~XvfbSession();

  // Starts the server with one screen of `width` x `height` (24 bits); false with the reason
  // when Xvfb is missing or does not answer within a minute. With `firstDisplay` the
  // server takes the first free number from there (tests that share the machine with other
  // people's servers keep to numbers of their own), else any free one.
  bool Start(int width, int height, std::string* reason, int firstDisplay = -1);
  // The display name (":N").
  const std::string& Name() const { return m_name; }
  // The server is left running to the process's end (it stops when the test process does):
  // for connections of the process that are never closed, which would take the loss of their
  // server for a reason to end the process.
  void KeepUntilExit() { m_pid = -1; }

 private:
  bool StartOn(const std::string& program, int width, int height, const std::string& display, std::string* reason);

  pid_t m_pid = -1;
  std::string m_name;
};

// Drives a display as a user would, through the XTest extension, from a connection of its own.
class XTestDriver {
 public:
  explicit XTestDriver(const std::string& displayName);
  ~XTestDriver();
  XTestDriver(const XTestDriver&) = delete;
  XTestDriver& operator=(const XTestDriver&) = delete;
  bool Ok() const { return m_display != nullptr; }
  Display* Connection() const { return m_display; }

  void MoveTo(int x, int y);
  void Click(int button);
  // Presses and releases the key of an X keysym.
  void Press(unsigned long keysym);
  // The mapped top-level X window whose _NET_WM_NAME is `title`, or 0.
  unsigned long FindWindow(const std::string& title);
  // Types letters, digits and spaces key by key, holding Shift where the keyboard map needs it.
  void Type(const std::string& text);
  // The root window's picture (RGB24; the caller destroys it).
  cairo_surface_t* Screenshot();

 private:
  Display* m_display = nullptr;
};

// Another program of the desktop, run on `displayName` with `input` on its standard input.
// Runs it to its end (killed after `timeoutMs`) and answers its standard output; false when
// it cannot start, is killed or fails.
bool RunProgram(const std::vector<std::string>& args, const std::string& displayName, const std::string& input,
                std::string* output, int timeoutMs = 5000);
// Starts it and leaves it running; its process id, or -1. StopProgram ends it by that id.
pid_t StartProgram(const std::vector<std::string>& args, const std::string& displayName, const std::string& input);
void StopProgram(pid_t pid);
// The full path of an installed program, or "".
std::string FindProgram(const char* name);

// Handles the calling thread's messages until `done` holds or `milliseconds` of real time
// passed; whether it held.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000);

// Pixels of `window`'s own picture that differ from the screen's at `place`; a pixel that lies
// off the screen differs.
int DifferingPixels(cairo_surface_t* screen, cairo_surface_t* window, POINT place);
