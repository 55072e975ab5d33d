#include "platform/display/X11ReaderWake.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

// Xlib's internal header names the display's fields (its queue length, its lock functions);
// it defines macros that meet standard names, so it comes last and this file compiles apart.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

// Set by Install and cleared by Uninstall while no other thread uses the display; read by any.
std::atomic<int> g_fd{-1};
// Xlib's own unlock, kept by Install before the wrapper can run.
void (*g_unlock)(Display*) = nullptr;
// A byte is in the pipe that the reader has not seen: any thread sets it, the reader clears it.
std::atomic<bool> g_pending{false};
// Whether this thread is the reader.
thread_local bool t_reader = false;

void UnlockAndWake(Display* display) {
  // Read while the display is still locked: the queue is the other threads' too.
  const bool queued = !t_reader && display->qlen > 0;
  g_unlock(display);
  if (queued) CX11ReaderWake::Wake();
}

}  // namespace

void CX11ReaderWake::Install(Display* display, int fd) {
  g_fd.store(fd);
  g_unlock = display->lock_fns->unlock_display;
  display->lock_fns->unlock_display = &UnlockAndWake;
}

void CX11ReaderWake::Uninstall(Display* display) {
  display->lock_fns->unlock_display = g_unlock;
  g_fd.store(-1);
}

void CX11ReaderWake::TakeReaderRole() { t_reader = true; }

void CX11ReaderWake::Wake() {
  const int fd = g_fd.load();
  if (fd < 0 || g_pending.exchange(true)) return;
  const char wake = 0;
  if (write(fd, &wake, 1) != 1) std::perror("quorvane: waking the X reader");
}

void CX11ReaderWake::Seen() { g_pending.store(false); }
