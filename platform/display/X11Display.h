#pragma once
// The X11 display: one X window per shown top-level window, showing the window's surface.
// Each X window keeps a server-side copy of its surface (a pixmap), refreshed when the
// window system reports damage, so exposures are repaired without asking the program.
//
// Event loop: a reader thread waits on the X connection and turns X events into input
// through InputInjection.h (through the desktop's input method where there is one,
// X11InputMethod.h), keeps the clipboard in step with the desktop's (X11Clipboard.h), and
// carries drags both ways between our windows and other programs' (X11DragTarget.h,
// X11DragSource.h). The UI thread's GetMessage already sleeps on its queue's
// condition variable, which every injected message notifies, so the UI thread wakes for X
// input without any change to the message wait, and the reader never touches window
// surfaces or calls a window procedure (close requests are posted as WM_CLOSE).
//
// Threads: every member is guarded by m_lock, which is also held around every Xlib call.
// While holding it, no window-system function is called (the window system calls in here
// under its own lock, so the order is always window system, then display).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/DisplayBackend.h"

class CX11Clipboard;
class CX11DragSource;
class CX11DragTarget;
class CX11InputMethod;
struct LayeredLook;

typedef struct _XDisplay Display;

class CX11Display : public IDisplayBackend {
 public:
  // Connects to the named display (null: $DISPLAY) and starts reading its events; null when
  // it cannot be opened.
  static std::unique_ptr<CX11Display> Open(const char* displayName);
  ~CX11Display() override;
  CX11Display(const CX11Display&) = delete;
  CX11Display& operator=(const CX11Display&) = delete;

  // IDisplayBackend
  SIZE GetScreenSize() override;
  void OnTopLevelShown(HWND hwnd, bool visible) override;
  void OnTopLevelMoved(HWND hwnd, const RECT& screenRect) override;
  void OnTopLevelDestroyed(HWND hwnd) override;
  // Asks the window manager to minimise (WM_CHANGE_STATE), maximise or restore
  // (_NET_WM_STATE) the X window; what the window manager does by itself comes back as
  // ShowWindow calls on the window's thread.
  void OnTopLevelStateChanged(HWND hwnd, WPARAM state) override;
  // With the shape extension a colour key cuts its pixels out of the X window.
  bool CanCutColourKey() override;
  bool SeenByAPerson() override { return true; }
  void OnSurfaceDamaged(HWND hwnd, const RECT& area) override;
  void OnCursorChanged(HCURSOR cursor) override;
  void OnCaretChanged(HWND owner, const RECT& caret, bool visible) override;
  void OnClipboardChanged() override;
  // X has no message box of its own: the box is made of the window system's windows.
  int RunModal(const ModalRequest& request) override;
  // The root window's pixels (what other programs show too).
  cairo_surface_t* ScreenPicture() override;
  // Drags of ours dropped on other programs' windows.
  IForeignDragSource* ForeignDragSource() override;

  // The resolution the X resources ask for (Xft.dpi), 0 when they say nothing.
  int ResourceDpi();
  // The X window that shows a top-level window (0 when it is not shown on X).
  unsigned long XWindowOf(HWND topLevel);

 private:
  struct Shown {
    unsigned long window = 0;  // the X window
    unsigned long pixmap = 0;  // its copy of the surface
    int width = 0, height = 0;
    bool mapped = false;
    bool takesFocus = false;  // given the keyboard focus once mapped
    std::vector<SIZE> asked;  // sizes asked of the server and not yet confirmed, oldest first
    RECT placed{};            // the place last asked of the server or told by it
    std::u16string title;
    WPARAM state = 0;       // SIZE_RESTORED, SIZE_MINIMIZED or SIZE_MAXIMIZED, as last asked or told
    int opacity = 255;      // the _NET_WM_WINDOW_OPACITY given, 255 for none
    bool shaped = false;    // a colour key's shape is set
    bool framed = false;    // a window manager has put the window inside a frame of its own
    bool transientFor = false;  // WM_TRANSIENT_FOR names the owner's X window
  };
  explicit CX11Display(Display* display);
  Shown* FindLocked(HWND hwnd);
  Shown& CreateLocked(HWND hwnd, const RECT& screenRect);
  void PlaceLocked(Shown& shown, const RECT& screenRect);
  // Tells a window manager the owner (WM_TRANSIENT_FOR) once the owner has an X window: an
  // owned window may be shown before its owner (the splash before the main window).
  void NameOwnerLocked(Shown& shown, HWND owner);
  void ResizePixmapLocked(Shown& shown, int width, int height);
  // Copies `area` (window coordinates) of the surface into the pixmap and the window.
  void UploadLocked(Shown& shown, cairo_surface_t* surface, const RECT& area);
  // Copies `area` (window coordinates) of the pixmap onto the window as it is.
  void CopyPixmapLocked(const Shown& shown, const RECT& area);
  // Copies `area` of the pixmap onto the window and draws the caret again where it falls in it.
  void ShowPixmapLocked(const Shown& shown, const RECT& area);
  // Draws the caret again over the window's pixels where `area` (window coordinates) was
  // just copied from the pixmap.
  void RedrawCaretLocked(const Shown& shown, const RECT& area);
  void UpdateTitle(HWND hwnd);
  // The state the window manager shows the window in, from WM_STATE and _NET_WM_STATE;
  // false while no window manager has taken the window on.
  bool ReadStateLocked(const Shown& shown, WPARAM* state);
  // Tells the window manager to add (1) or remove (0) both maximised states.
  void SendMaximizedLocked(const Shown& shown, long action);
  // The whole-window alpha as the window's opacity, the colour key as its shape.
  void ApplyLayeredLocked(Shown& shown, const LayeredLook& look, cairo_surface_t* surface);
  void ReadEvents();
  // Moves the input method's pre-edit to where the window with the keyboard wants it.
  void PlacePreedit();
  // Whether the X focus is in the window.
  bool HasFocusLocked(const Shown& shown);
  // Whether the pointer is over a shown window of ours now, as the X server stacks them.
  bool PointerOverOursLocked();
  // The focus leaves a window going away: to its owner, else another window taking focus.
  void PassFocusLocked(HWND owner);
  // The input method forgets what it composes (g_imeCompositionForgetter).
  static std::u16string ForgetComposition();

  std::mutex m_lock;
  Display* m_display;
  SIZE m_screen{};
  std::map<HWND, Shown> m_windows;
  unsigned long m_cursor = 0;  // the X cursor shown over every window
  unsigned long m_atomProtocols = 0, m_atomDelete = 0, m_atomName = 0, m_atomUtf8 = 0;
  unsigned long m_atomWmState = 0, m_atomNetState = 0, m_atomHidden = 0, m_atomMaxVert = 0, m_atomMaxHorz = 0;
  unsigned long m_atomOpacity = 0;
  bool m_hasShape = false;  // the server has the shape extension
  int m_stopPipe[2] = {-1, -1};
  std::unique_ptr<CX11InputMethod> m_inputMethod;
  HWND m_caretOwner = nullptr;  // the caret as the window system last showed it
  RECT m_caret{};
  // Where the caret is drawn over the X window of its owner's top-level window (window
  // coordinates, clipped to the owner's client area); none while it is hidden. The caret is
  // drawn on the window only, never into the pixmap, so the pixmap's copy takes it away.
  HWND m_caretTop = nullptr;
  RECT m_caretDrawn{};
  unsigned long m_caretGc = 0;  // inverts what it fills; made with the first caret
  std::unique_ptr<CX11Clipboard> m_clipboard;  // used by the reader thread only
  std::shared_ptr<CX11DragTarget> m_dragTarget;  // the reader's, and its tasks' on the UI thread
  std::unique_ptr<CX11DragSource> m_dragSource;  // the dragging thread's and the reader's, under m_lock
  std::thread m_reader;
};
