/*
 * Keeps the installed backend in one atomic pointer and sizes the desktop window to its screen
 * when one is set.
 */
#include "platform/win/DisplayBackend.h"

#include <atomic>

#include "platform/win/WindowSystem.h"

namespace {
std::atomic<IDisplayBackend*> g_backend{nullptr};
}

void SetDisplayBackend(IDisplayBackend* backend) {
  g_backend = backend;
  if (!backend) return;
  // Asked before the lock is taken; setting null has already returned, leaving the desktop's
  // rectangle alone.
  SIZE screen = backend->GetScreenSize();
  // The screen is the desktop window's rectangle.
  winsys::Guard guard(winsys::Lock());
  if (winsys::Window* desktop = winsys::FindLocked(winsys::DesktopLocked(), true)) {
    desktop->rect = RECT{0, 0, screen.cx, screen.cy};
    desktop->client = desktop->rect;
  }
}

IDisplayBackend* GetDisplayBackend() { return g_backend.load(); }
