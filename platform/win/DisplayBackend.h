#pragma once
// Where windows appear. The window system draws into one surface per top-level window and
// tells the backend what changed; the backend shows the surfaces (or keeps them in memory),
// turns its events into input through InputInjection.h, and answers modal system UI. The
// window system never knows which backend runs: a backend registers itself at start.
#include <string>

#include "platform/base/ServiceSlot.h"
#include "platform/win/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;
class IForeignDragSource;

// A question the system puts to the user and waits for (a message box).
struct ModalRequest {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT style = 0;          // MB_* flags
  int defaultAnswer = 0;   // the id of the default button
};

class IDisplayBackend {
 public:
  virtual ~IDisplayBackend() = default;
  // The screen size in pixels. Asked under the window system's lock, so it must not call
  // back into the window system.
  virtual SIZE GetScreenSize() = 0;
  // A top-level window was shown or hidden, moved or resized, or is going away.
  virtual void OnTopLevelShown(HWND hwnd, bool visible) = 0;
  virtual void OnTopLevelMoved(HWND hwnd, const RECT& screenRect) = 0;
  virtual void OnTopLevelDestroyed(HWND hwnd) = 0;
  // A shown top-level window was minimised, maximised or restored by the program (state:
  // SIZE_MINIMIZED, SIZE_MAXIMIZED or SIZE_RESTORED), for the desktop to show it so.
  virtual void OnTopLevelStateChanged(HWND hwnd, WPARAM state) {}
  // Whether the display can cut a window's colour-keyed pixels out of it; a display that
  // cannot makes SetLayeredWindowAttributes refuse a colour key.
  virtual bool CanCutColourKey() { return true; }
  // Pixels of a top-level window's surface changed (rectangle in window coordinates).
  virtual void OnSurfaceDamaged(HWND hwnd, const RECT& area) = 0;
  virtual void OnCursorChanged(HCURSOR cursor) = 0;
  // The caret moved, appeared or disappeared (rectangle in the owner's client coordinates).
  virtual void OnCaretChanged(HWND owner, const RECT& caret, bool visible) = 0;
  // Answers a modal question with the id of the chosen button; 0 if it cannot be shown.
  virtual int RunModal(const ModalRequest& request) = 0;
  // Whether a person looks at these windows and answers them with a mouse and keyboard.
  // Only then do pop-up menus wait for input (MenuHandle.h): elsewhere no answer could come.
  virtual bool SeenByAPerson() { return false; }
  // The screen's pixels as they are shown now (a new reference the caller releases), for the
  // screen DC to read; null when the backend cannot tell.
  virtual cairo_surface_t* ScreenPicture() { return nullptr; }
  // Carries the program's own drags on to other programs' windows (ForeignDrop.h); null when
  // the display shows no other programs.
  virtual IForeignDragSource* ForeignDragSource() { return nullptr; }
  // The process's clipboard got new content (told by the thread that closed it, outside the
  // clipboard's lock), for a display that offers it to other programs.
  virtual void OnClipboardChanged() {}
};

// The installed backend; none while the slot is empty. The desktop window takes the screen
// size of whichever backend is installed when it is next looked up.
// Any thread that owns windows calls the backend, so a backend locks its own state.
inline constinit ServiceSlot<IDisplayBackend*> g_displayBackend{"display backend"};

// The surface of a top-level window (null for other windows or a zero-sized window). It stays
// valid until the window is resized or destroyed; the caller must not keep it past that.
cairo_surface_t* GetWindowSurface(HWND topLevel);
