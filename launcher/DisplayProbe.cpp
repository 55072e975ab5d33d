#include "launcher/DisplayProbe.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/base/Utf.h"

bool DisplayReachable(std::u16string* reason) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    if (reason) *reason = u"DISPLAY が設定されていません";
    return false;
  }
  // A connection of its own, closed at once: the launcher's windows may use another backend.
  Display* display = XOpenDisplay(name);
  if (!display) {
    if (reason) *reason = u"DISPLAY=" + Utf8ToUtf16(name);
    return false;
  }
  XCloseDisplay(display);
  return true;
}
