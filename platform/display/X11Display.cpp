#include "platform/display/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/display/CursorImage.h"
#include "platform/display/MessageBoxDialog.h"
#include "platform/display/X11Clipboard.h"
#include "platform/display/X11DragSource.h"
#include "platform/display/X11DragTarget.h"
#include "platform/display/X11InputMethod.h"
#include "platform/display/X11Keys.h"
#include "platform/display/X11ReaderWake.h"
#include "platform/imm/CompositionWindow.h"
#include "platform/imm/ImeInjection.h"
#include "platform/imm/Imm.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/LayeredWindow.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowThreadTask.h"

namespace {

// X errors are answers about windows that went away meanwhile (focus given to a window the
// user just closed, a property of a destroyed window); they must not end the process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Pop-up menus, tooltips and drop-down lists place themselves and must not be framed or
// moved by a window manager; everything else is managed (dialogs as transients of their owner).
bool PlacesItself(DWORD style, DWORD exStyle) {
  if (exStyle & WS_EX_APPWINDOW) return false;
  return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

// The byte that stops the reader; a wake (X11ReaderWake.h) writes another.
constexpr char kStopByte = 1;

// The display whose input method forgets compositions the manager ends; set once by Open,
// read on any thread.
std::atomic<CX11Display*> g_forgettingDisplay{nullptr};

// The Motif hints a window manager reads to leave a window's decorations off.
struct MotifHints {
  unsigned long flags, functions, decorations;
  long inputMode;
  unsigned long status;
};

// A window owned, directly or through others, by a window being shown.
struct OwnedWindow {
  HWND hwnd;
  HWND owner;
  bool placesItself;
};

// The windows `owner` owns, directly or through others, each listed after its own owner and,
// among the windows of one owner, from the bottom of the window system's order up: raised in
// this order, every owned window ends above the windows it belongs to, as the window system
// stacks them itself. Read outside the display's lock.
std::vector<OwnedWindow> OwnedWindowsOf(HWND owner) {
  std::vector<HWND> all;
  EnumWindows(
      [](HWND hwnd, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  std::vector<OwnedWindow> owned;
  for (size_t i = 0; i <= owned.size(); ++i) {
    const HWND current = i == 0 ? owner : owned[i - 1].hwnd;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if (*it == owner || GetWindow(*it, GW_OWNER) != current) continue;
      const auto style = static_cast<DWORD>(GetWindowLongPtrW(*it, GWL_STYLE));
      const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(*it, GWL_EXSTYLE));
      owned.push_back(OwnedWindow{*it, current, PlacesItself(style, exStyle)});
    }
  }
  return owned;
}

}  // namespace

std::unique_ptr<CX11Display> CX11Display::Open(const char* displayName) {
  // The window system's threads and the reader share one connection.
  static const bool threads = XInitThreads() != 0;
  if (!threads) return nullptr;
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  XSetErrorHandler(IgnoreXError);
  std::unique_ptr<CX11Display> created(new CX11Display(display));
  if (pipe(created->m_stopPipe) != 0) return nullptr;
  {
    std::lock_guard<std::mutex> guard(created->m_lock);
    created->m_inputMethod = std::make_unique<CX11InputMethod>(display);
    created->m_clipboard = std::make_unique<CX11Clipboard>(display);
    created->m_dragTarget = std::make_shared<CX11DragTarget>(display, created->m_lock);
    // Our own windows never take part as another program's (asked with the lock held).
    created->m_dragSource = std::make_unique<CX11DragSource>(
        display, created->m_lock, *created->m_clipboard, [raw = created.get()](unsigned long window) {
          for (const auto& [hwnd, shown] : raw->m_windows)
            if (shown.window == window) return true;
          return false;
        });
  }
  CX11ReaderWake::Install(display, created->m_stopPipe[1]);
  created->m_reader = std::thread([raw = created.get()] { raw->ReadEvents(); });
  // The input method manager ends a composition early through the input method of the one
  // display there is.
  g_forgettingDisplay.store(created.get());
  g_imeCompositionForgetter.Set(&ForgetComposition);
  return created;
}

std::u16string CX11Display::ForgetComposition() {
  CX11Display* display = g_forgettingDisplay.load();
  if (!display) return {};
  std::lock_guard<std::mutex> guard(display->m_lock);
  std::u16string kept = display->m_inputMethod->Forget();
  XFlush(display->m_display);
  return kept;
}

CX11Display::CX11Display(Display* display) : m_display(display) {
  const int screen = DefaultScreen(display);
  m_screen = SIZE{DisplayWidth(display, screen), DisplayHeight(display, screen)};
  m_atomProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  m_atomDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  m_atomName = XInternAtom(display, "_NET_WM_NAME", False);
  m_atomUtf8 = XInternAtom(display, "UTF8_STRING", False);
  m_atomWmState = XInternAtom(display, "WM_STATE", False);
  m_atomNetState = XInternAtom(display, "_NET_WM_STATE", False);
  m_atomHidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
  m_atomMaxVert = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  m_atomMaxHorz = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  m_atomOpacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
  int shapeEvent = 0, shapeError = 0;
  m_hasShape = XShapeQueryExtension(display, &shapeEvent, &shapeError) != 0;
}

CX11Display::~CX11Display() {
  if (m_reader.joinable()) {
    if (write(m_stopPipe[1], &kStopByte, 1) != 1) std::perror("quorvane: stopping the X reader");
    m_reader.join();
    CX11ReaderWake::Uninstall(m_display);
  }
  for (int fd : m_stopPipe)
    if (fd >= 0) close(fd);
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_clipboard) m_clipboard->DestroyLocked();
  if (m_dragTarget) m_dragTarget->DestroyLocked();
  if (m_dragSource) m_dragSource->DestroyLocked();
  m_dragTarget.reset();  // tasks still queued for the UI thread find it gone
  for (auto& [hwnd, shown] : m_windows) {
    m_inputMethod->RemoveWindow(shown.window);
    XFreePixmap(m_display, shown.pixmap);
    XDestroyWindow(m_display, shown.window);
  }
  if (m_cursor) XFreeCursor(m_display, m_cursor);
  if (m_caretGc) XFreeGC(m_display, reinterpret_cast<GC>(m_caretGc));
  m_inputMethod.reset();
  XCloseDisplay(m_display);
}

SIZE CX11Display::GetScreenSize() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_screen;
}

int CX11Display::ResourceDpi() {
  std::lock_guard<std::mutex> guard(m_lock);
  const char* resources = XResourceManagerString(m_display);
  if (!resources) return 0;
  // One "name:\tvalue" line per resource.
  for (const char* line = resources; *line;) {
    const char* end = std::strchr(line, '\n');
    if (!end) end = line + std::strlen(line);
    if (std::strncmp(line, "Xft.dpi:", 8) == 0) return static_cast<int>(std::strtod(line + 8, nullptr) + 0.5);
    line = *end ? end + 1 : end;
  }
  return 0;
}

unsigned long CX11Display::XWindowOf(HWND topLevel) {
  std::lock_guard<std::mutex> guard(m_lock);
  Shown* shown = FindLocked(topLevel);
  return shown ? shown->window : 0;
}

CX11Display::Shown* CX11Display::FindLocked(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : &it->second;
}

void CX11Display::ResizePixmapLocked(Shown& shown, int width, int height) {
  if (shown.pixmap) XFreePixmap(m_display, shown.pixmap);
  const int screen = DefaultScreen(m_display);
  shown.width = width < 1 ? 1 : width;
  shown.height = height < 1 ? 1 : height;
  shown.pixmap = XCreatePixmap(m_display, shown.window, static_cast<unsigned>(shown.width),
                               static_cast<unsigned>(shown.height),
                               static_cast<unsigned>(DefaultDepth(m_display, screen)));
}

CX11Display::Shown& CX11Display::CreateLocked(HWND hwnd, const RECT& screenRect) {
  Shown& shown = m_windows[hwnd];
  const int screen = DefaultScreen(m_display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(m_display, screen);
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask |
                          FocusChangeMask | PropertyChangeMask;
  attributes.cursor = m_cursor;
  const int width = screenRect.right - screenRect.left, height = screenRect.bottom - screenRect.top;
  shown.window = XCreateWindow(m_display, RootWindow(m_display, screen), screenRect.left, screenRect.top,
                               static_cast<unsigned>(width < 1 ? 1 : width), static_cast<unsigned>(height < 1 ? 1 : height),
                               0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixel | CWEventMask | (m_cursor ? CWCursor : 0UL), &attributes);
  shown.placed = RECT{screenRect.left, screenRect.top, screenRect.left + (width < 1 ? 1 : width),
                      screenRect.top + (height < 1 ? 1 : height)};
  ResizePixmapLocked(shown, width, height);
  m_inputMethod->AddWindow(shown.window);
  if (const long more = m_inputMethod->EventMask()) XSelectInput(m_display, shown.window, attributes.event_mask | more);
  return shown;
}

void CX11Display::OnTopLevelShown(HWND hwnd, bool visible) {
  // What the X window needs to know is read before taking the display's lock.
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  const HWND owner = GetWindow(hwnd, GW_OWNER);
  cairo_surface_t* surface = visible ? GetWindowSurface(hwnd) : nullptr;
  const LayeredLook look = visible ? GetLayeredLook(hwnd) : LayeredLook{};
  const std::vector<OwnedWindow> owned = visible ? OwnedWindowsOf(hwnd) : std::vector<OwnedWindow>{};
  {
    std::lock_guard<std::mutex> guard(m_lock);
    Shown* shown = FindLocked(hwnd);
    if (!visible) {
      const bool focused = shown && shown->mapped && HasFocusLocked(*shown);
      if (shown && shown->mapped) XUnmapWindow(m_display, shown->window);
      if (shown) shown->mapped = false;
      if (focused) PassFocusLocked(owner);
      XFlush(m_display);
      if (look.picture) cairo_surface_destroy(look.picture);
      return;
    }
    if (!shown) {
      shown = &CreateLocked(hwnd, rect);
      if (PlacesItself(style, exStyle)) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        XChangeWindowAttributes(m_display, shown->window, CWOverrideRedirect, &attributes);
      } else {
        XSetWMProtocols(m_display, shown->window, &m_atomDelete, 1);
        // A captioned window is framed by the window manager; any other draws its own edges.
        if ((style & WS_CAPTION) != WS_CAPTION) {
          MotifHints hints{2, 0, 0, 0, 0};  // decorations given, none wanted
          const Atom motif = XInternAtom(m_display, "_MOTIF_WM_HINTS", False);
          XChangeProperty(m_display, shown->window, motif, motif, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(&hints), 5);
        }
        XSizeHints* size = XAllocSizeHints();
        size->flags = USPosition | USSize;
        XSetWMNormalHints(m_display, shown->window, size);
        XFree(size);
        XClassHint klass{const_cast<char*>("quorvane"), const_cast<char*>("Quorvane")};
        XSetClassHint(m_display, shown->window, &klass);
      }
    }
    if (!PlacesItself(style, exStyle)) NameOwnerLocked(*shown, owner);
    if (surface) UploadLocked(*shown, surface, RECT{0, 0, shown->width, shown->height});
    ApplyLayeredLocked(*shown, look, surface);
    PlaceLocked(*shown, rect);
    // Mapping a minimised window would restore it: it stays with the window manager until
    // the program or the user restores it.
    if (shown->state != SIZE_MINIMIZED || !shown->mapped) XMapRaised(m_display, shown->window);
    shown->mapped = true;
    // Raising a window must not bury the windows it owns (a window manager keeps transients
    // above their owner; without one nobody does): they are raised again above it.
    for (const OwnedWindow& above : owned) {
      Shown* ownedShown = FindLocked(above.hwnd);
      if (!ownedShown || !ownedShown->mapped) continue;
      if (!above.placesItself) NameOwnerLocked(*ownedShown, above.owner);
      XRaiseWindow(m_display, ownedShown->window);
    }
    // Keyboard input follows the active window; windows that never activate leave it alone.
    // Focus can only go to a viewable window, so it is given when the server says it is mapped.
    shown->takesFocus = !PlacesItself(style, exStyle) && !(exStyle & WS_EX_NOACTIVATE);
    // Windows a person works in take drops from other programs.
    if (shown->takesFocus) m_dragTarget->MakeAwareLocked(shown->window);
    XFlush(m_display);
  }
  if (look.picture) cairo_surface_destroy(look.picture);
  UpdateTitle(hwnd);
}

void CX11Display::NameOwnerLocked(Shown& shown, HWND owner) {
  if (shown.transientFor) return;
  if (Shown* ownerShown = owner ? FindLocked(owner) : nullptr) {
    XSetTransientForHint(m_display, shown.window, ownerShown->window);
    shown.transientFor = true;
  }
}

void CX11Display::PlaceLocked(Shown& shown, const RECT& screenRect) {
  // Asking for the place the window already has brings no notice back: the size would wait
  // among the asked ones and a later resize from outside to it would be taken for our own.
  const RECT wanted{screenRect.left, screenRect.top, screenRect.left + shown.width, screenRect.top + shown.height};
  if (wanted.left == shown.placed.left && wanted.top == shown.placed.top && wanted.right == shown.placed.right &&
      wanted.bottom == shown.placed.bottom)
    return;
  shown.placed = wanted;
  XMoveResizeWindow(m_display, shown.window, screenRect.left, screenRect.top, static_cast<unsigned>(shown.width),
                    static_cast<unsigned>(shown.height));
  if (shown.asked.size() >= 16) shown.asked.erase(shown.asked.begin());
  shown.asked.push_back(SIZE{shown.width, shown.height});
}

void CX11Display::OnTopLevelMoved(HWND hwnd, const RECT& screenRect) {
  // A hidden window's picture is not asked for: it would be made only to be uploaded nowhere.
  cairo_surface_t* surface = IsWindowVisible(hwnd) ? GetWindowSurface(hwnd) : nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  Shown* shown = FindLocked(hwnd);
  if (!shown) return;
  const int width = screenRect.right - screenRect.left, height = screenRect.bottom - screenRect.top;
  if (width != shown->width || height != shown->height) {
    ResizePixmapLocked(*shown, width, height);
    if (surface) UploadLocked(*shown, surface, RECT{0, 0, shown->width, shown->height});
  }
  PlaceLocked(*shown, screenRect);
  XFlush(m_display);
}

void CX11Display::OnTopLevelDestroyed(HWND hwnd) {
  const HWND owner = GetWindow(hwnd, GW_OWNER);
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return;
  const bool focused = it->second.mapped && HasFocusLocked(it->second);
  m_inputMethod->RemoveWindow(it->second.window);
  XFreePixmap(m_display, it->second.pixmap);
  XDestroyWindow(m_display, it->second.window);
  m_windows.erase(it);
  if (focused) PassFocusLocked(owner);
  XFlush(m_display);
  if (m_caretOwner == hwnd) m_caretOwner = nullptr;
  if (m_caretTop == hwnd) m_caretTop = nullptr;
}

bool CX11Display::HasFocusLocked(const Shown& shown) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(m_display, &focus, &revert);
  return focus == shown.window;
}

bool CX11Display::PointerOverOursLocked() {
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &buttons) ||
      !child)
    return false;
  for (const auto& [handle, shown] : m_windows)
    if (shown.mapped && shown.window == child) return true;
  return false;
}

void CX11Display::PassFocusLocked(HWND owner) {
  // Without a window manager the focus would fall back to the root window, where no key
  // reaches the program: it goes to the owner (a message box's), else to another window a
  // person works in.
  Shown* to = owner ? FindLocked(owner) : nullptr;
  if (!to || !to->mapped || !to->takesFocus) {
    to = nullptr;
    for (auto& [handle, shown] : m_windows)
      if (shown.mapped && shown.takesFocus) to = &shown;
  }
  if (to) XSetInputFocus(m_display, to->window, RevertToParent, CurrentTime);
}

void CX11Display::UploadLocked(Shown& shown, cairo_surface_t* surface, const RECT& area) {
  // Surfaces hold 32-bit native-endian 0xAARRGGBB pixels, which is what a true-colour screen
  // of depth 24 takes as a ZPixmap image: the surface's memory is sent as it is.
  const int screen = DefaultScreen(m_display);
  Visual* visual = DefaultVisual(m_display, screen);
  if (DefaultDepth(m_display, screen) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF)
    return;
  cairo_surface_flush(surface);
  const int width = std::min(cairo_image_surface_get_width(surface), shown.width);
  const int height = std::min(cairo_image_surface_get_height(surface), shown.height);
  const RECT r{area.left, area.top, std::min<LONG>(area.right, width), std::min<LONG>(area.bottom, height)};
  if (r.left >= r.right || r.top >= r.bottom) return;
  XImage* image = XCreateImage(m_display, visual, 24, ZPixmap, 0,
                               reinterpret_cast<char*>(cairo_image_surface_get_data(surface)),
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                               cairo_image_surface_get_stride(surface));
  if (!image) return;
  image->byte_order = LSBFirst;
  const GC gc = DefaultGC(m_display, screen);
  XPutImage(m_display, shown.pixmap, gc, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
            static_cast<unsigned>(r.bottom - r.top));
  image->data = nullptr;  // the surface's memory, not the image's
  XDestroyImage(image);
  ShowPixmapLocked(shown, r);
}

void CX11Display::OnSurfaceDamaged(HWND hwnd, const RECT& area) {
  // Painting happens on the window's own thread, which owns the surface: it is read here.
  LayeredLook look = GetLayeredLook(hwnd);
  cairo_surface_t* surface = look.picture ? look.picture : GetWindowSurface(hwnd);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    Shown* shown = FindLocked(hwnd);
    if (shown && surface) {
      RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, shown->width),
                   std::min<LONG>(area.bottom, shown->height)};
      if (clipped.left < clipped.right && clipped.top < clipped.bottom) UploadLocked(*shown, surface, clipped);
      ApplyLayeredLocked(*shown, look, surface);
      XFlush(m_display);
    }
  }
  if (look.picture) cairo_surface_destroy(look.picture);
  // A caption repaints when the title changes.
  UpdateTitle(hwnd);
}

void CX11Display::ApplyLayeredLocked(Shown& shown, const LayeredLook& look, cairo_surface_t* surface) {
  const bool attributes = look.layered && look.set && !look.picture;
  // The whole-window alpha is the opacity a compositing manager gives the window; without
  // one the window shows opaque, and a manager started later still finds it.
  const int opacity = attributes && (look.flags & LWA_ALPHA) ? look.alpha : 255;
  if (opacity != shown.opacity) {
    if (opacity == 255) {
      XDeleteProperty(m_display, shown.window, m_atomOpacity);
    } else {
      const unsigned long value = static_cast<unsigned long>(opacity) * 0x01010101UL;
      XChangeProperty(m_display, shown.window, m_atomOpacity, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&value), 1);
    }
    shown.opacity = opacity;
  }
  const bool keyed = attributes && (look.flags & LWA_COLORKEY) && m_hasShape && surface;
  if (!keyed) {
    if (shown.shaped) XShapeCombineMask(m_display, shown.window, ShapeBounding, 0, 0, None, ShapeSet);
    shown.shaped = false;
    return;
  }
  // The window's shape is every pixel that is not the key, as runs of each row.
  cairo_surface_flush(surface);
  const std::uint32_t key = ((look.key & 0xFF) << 16) | (look.key & 0xFF00) | ((look.key >> 16) & 0xFF);
  const int width = std::min(cairo_image_surface_get_width(surface), shown.width);
  const int height = std::min(cairo_image_surface_get_height(surface), shown.height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<XRectangle> runs;
  for (int y = 0; y < height && data; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    for (int x = 0; x < width;) {
      if ((row[x] & 0xFFFFFF) == key) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && (row[x] & 0xFFFFFF) != key) ++x;
      runs.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y), static_cast<unsigned short>(x - start), 1});
    }
  }
  XShapeCombineRectangles(m_display, shown.window, ShapeBounding, 0, 0, runs.data(), static_cast<int>(runs.size()),
                          ShapeSet, YXBanded);
  shown.shaped = true;
}

bool CX11Display::CanCutColourKey() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_hasShape;
}

bool CX11Display::ReadStateLocked(const Shown& shown, WPARAM* state) {
  Atom type = None;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool iconic = false, vertical = false, horizontal = false;
  // ICCCM: the window manager's WM_STATE says 3 for a window shown as an icon. Without it no
  // window manager has taken the window on, and its state properties are the program's own.
  if (XGetWindowProperty(m_display, shown.window, m_atomWmState, 0, 2, False, m_atomWmState, &type, &format, &count,
                         &after, &data) == Success && data) {
    if (format == 32 && count >= 1) iconic = reinterpret_cast<const long*>(data)[0] == IconicState;
    XFree(data);
  }
  if (type == None) return false;
  data = nullptr;
  if (XGetWindowProperty(m_display, shown.window, m_atomNetState, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success && data) {
    if (format == 32) {
      for (unsigned long i = 0; i < count; ++i) {
        const Atom atom = reinterpret_cast<const Atom*>(data)[i];
        iconic = iconic || atom == m_atomHidden;
        vertical = vertical || atom == m_atomMaxVert;
        horizontal = horizontal || atom == m_atomMaxHorz;
      }
    }
    XFree(data);
  }
  *state = iconic ? SIZE_MINIMIZED : vertical && horizontal ? SIZE_MAXIMIZED : SIZE_RESTORED;
  return true;
}

void CX11Display::SendMaximizedLocked(const Shown& shown, long action) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = shown.window;
  event.xclient.message_type = m_atomNetState;
  event.xclient.format = 32;
  event.xclient.data.l[0] = action;
  event.xclient.data.l[1] = static_cast<long>(m_atomMaxVert);
  event.xclient.data.l[2] = static_cast<long>(m_atomMaxHorz);
  event.xclient.data.l[3] = 1;  // asked by a program
  XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

void CX11Display::OnTopLevelStateChanged(HWND hwnd, WPARAM state) {
  std::lock_guard<std::mutex> guard(m_lock);
  Shown* shown = FindLocked(hwnd);
  // A state the window manager told us of is already shown: asking again would echo it.
  if (!shown || shown->state == state) return;
  const WPARAM before = shown->state;
  shown->state = state;
  // A window manager that has not taken the window on yet reads its wishes from the window's
  // own properties when it does; one that has takes them from the messages below.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(m_display, shown->window, m_atomWmState, 0, 1, False, m_atomWmState, &type, &format, &count,
                     &after, &data);
  if (data) XFree(data);
  if (type == None) {
    XWMHints* hints = XAllocWMHints();
    if (hints) {
      hints->flags = StateHint;
      hints->initial_state = state == SIZE_MINIMIZED ? IconicState : NormalState;
      XSetWMHints(m_display, shown->window, hints);
      XFree(hints);
    }
    const Atom maximized[2] = {m_atomMaxVert, m_atomMaxHorz};
    XChangeProperty(m_display, shown->window, m_atomNetState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(maximized), state == SIZE_MAXIMIZED ? 2 : 0);
  }
  if (state == SIZE_MINIMIZED) {
    XIconifyWindow(m_display, shown->window, DefaultScreen(m_display));
  } else if (state == SIZE_MAXIMIZED) {
    if (before == SIZE_MINIMIZED) XMapRaised(m_display, shown->window);
    SendMaximizedLocked(*shown, 1);
  } else {
    if (before == SIZE_MINIMIZED) XMapRaised(m_display, shown->window);
    SendMaximizedLocked(*shown, 0);
  }
  XFlush(m_display);
}

void CX11Display::UpdateTitle(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string title(static_cast<size_t>(length) + 1, u'\0');
  title.resize(static_cast<size_t>(GetWindowTextW(hwnd, title.data(), length + 1)));
  std::lock_guard<std::mutex> guard(m_lock);
  Shown* shown = FindLocked(hwnd);
  if (!shown || shown->title == title) return;
  shown->title = title;
  const std::string utf8 = Utf16ToUtf8(title);
  XChangeProperty(m_display, shown->window, m_atomName, m_atomUtf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  XStoreName(m_display, shown->window, utf8.c_str());
  XFlush(m_display);
}

void CX11Display::OnCursorChanged(HCURSOR cursor) {
  const WORD id = GetStandardCursorId(cursor);
  // The program's own cursors (from its resources or made from bitmaps) show as drawn.
  CursorImage picture;
  const bool own = id == 0 && ReadCursorImage(cursor, &picture);
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_cursor) XFreeCursor(m_display, m_cursor);
  m_cursor = 0;
  if (own) {
    if (XcursorImage* image = XcursorImageCreate(picture.width, picture.height)) {
      image->xhot = static_cast<XcursorDim>(std::clamp(picture.hotX, 0, picture.width - 1));
      image->yhot = static_cast<XcursorDim>(std::clamp(picture.hotY, 0, picture.height - 1));
      std::copy(picture.argb.begin(), picture.argb.end(), image->pixels);
      m_cursor = XcursorImageLoadCursor(m_display, image);
      XcursorImageDestroy(image);
    }
  }
  if (!m_cursor) m_cursor = XCreateFontCursor(m_display, CursorShapeForStandardCursor(id));
  for (auto& [hwnd, shown] : m_windows) XDefineCursor(m_display, shown.window, m_cursor);
  XFlush(m_display);
}

// The reader offers the new copy to other programs; it sleeps until woken otherwise.
void CX11Display::OnClipboardChanged() { CX11ReaderWake::Wake(); }

void CX11Display::CopyPixmapLocked(const Shown& shown, const RECT& area) {
  XCopyArea(m_display, shown.pixmap, shown.window, DefaultGC(m_display, DefaultScreen(m_display)), area.left, area.top,
            static_cast<unsigned>(area.right - area.left), static_cast<unsigned>(area.bottom - area.top), area.left,
            area.top);
}

void CX11Display::ShowPixmapLocked(const Shown& shown, const RECT& area) {
  CopyPixmapLocked(shown, area);
  RedrawCaretLocked(shown, area);
}

void CX11Display::RedrawCaretLocked(const Shown& shown, const RECT& area) {
  if (!m_caretTop || FindLocked(m_caretTop) != &shown) return;
  const RECT& c = m_caretDrawn;
  if (c.right <= area.left || c.left >= area.right || c.bottom <= area.top || c.top >= area.bottom) return;
  // The part of the caret outside `area` still shows the pixmap inverted: the whole caret is
  // taken from the pixmap again before it is inverted, so that no part is inverted twice.
  CopyPixmapLocked(shown, c);
  const auto width = static_cast<unsigned>(c.right - c.left), height = static_cast<unsigned>(c.bottom - c.top);
  if (!m_caretGc) {
    XGCValues values{};
    values.function = GXinvert;
    values.plane_mask = 0xFFFFFF;
    m_caretGc = reinterpret_cast<unsigned long>(XCreateGC(m_display, shown.window, GCFunction | GCPlaneMask, &values));
  }
  XFillRectangle(m_display, shown.window, reinterpret_cast<GC>(m_caretGc), c.left, c.top, width, height);
}

void CX11Display::OnCaretChanged(HWND owner, const RECT& caret, bool visible) {
  // The caret is drawn inverted over the X window of its owner's top-level window, within the
  // owner's client area; the window system calls here on the owner's thread, with none of its
  // own locks held, so the owner's place is read before taking the display's lock.
  HWND top = nullptr;
  RECT drawn{};
  if (visible && owner) {
    top = GetAncestor(owner, GA_ROOT);
    RECT client{}, placed{};
    POINT origin{0, 0};
    if (!top || !GetClientRect(owner, &client) || !ClientToScreen(owner, &origin) || !GetWindowRect(top, &placed)) {
      top = nullptr;
    } else {
      const LONG dx = origin.x - placed.left, dy = origin.y - placed.top;
      drawn = RECT{std::max(caret.left, client.left) + dx, std::max(caret.top, client.top) + dy,
                   std::min(caret.right, client.right) + dx, std::min(caret.bottom, client.bottom) + dy};
      if (drawn.left >= drawn.right || drawn.top >= drawn.bottom) top = nullptr;
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  if (!visible && owner != m_caretOwner) return;
  m_caretOwner = visible ? owner : nullptr;
  m_caret = caret;
  // Where it was, the window shows the pixmap's pixels again; where it is now, inverted.
  Shown* before = m_caretTop ? FindLocked(m_caretTop) : nullptr;
  const RECT was = m_caretDrawn;
  m_caretTop = top;
  m_caretDrawn = drawn;
  if (before) ShowPixmapLocked(*before, was);
  if (Shown* now = m_caretTop ? FindLocked(m_caretTop) : nullptr) RedrawCaretLocked(*now, drawn);
  XFlush(m_display);
  // The reader places the pre-edit under the caret.
  if (m_inputMethod->EventMask()) CX11ReaderWake::Wake();
}

void CX11Display::PlacePreedit() {
  HWND target = KeyboardInputWindow();
  // While the composition shows, the input method's list goes under the clause it converts.
  HWND composing = nullptr;
  POINT under{};
  const bool shown = GetCompositionSpot(&composing, &under);
  if (shown && composing) target = composing;
  if (!target) return;
  const HWND top = GetAncestor(target, GA_ROOT);
  RECT place{};
  if (!top || !GetWindowRect(top, &place)) return;
  if (shown) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (Shown* window = FindLocked(top)) {
      m_inputMethod->Place(window->window, POINT{under.x - place.left, under.y - place.top});
      XFlush(m_display);
    }
    return;
  }
  POINT spot{};
  bool known = false;
  if (HIMC context = ImmGetContext(target)) {
    COMPOSITIONFORM form{};
    if (ImmGetCompositionWindow(context, &form) && form.dwStyle != CFS_DEFAULT) {
      spot = form.ptCurrentPos;
      known = true;
    }
    ImmReleaseContext(target, context);
  }
  RECT caret;
  HWND caretOwner;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    caret = m_caret;
    caretOwner = m_caretOwner;
  }
  // The spot is the baseline's left end: under the caret, or under the point the program set.
  if (caretOwner == target) {
    if (!known) spot.x = caret.left;
    spot.y = (known ? spot.y : caret.top) + (caret.bottom - caret.top);
  } else if (!known) {
    return;
  }
  ClientToScreen(target, &spot);
  std::lock_guard<std::mutex> guard(m_lock);
  if (Shown* shown = FindLocked(top)) {
    m_inputMethod->Place(shown->window, POINT{spot.x - place.left, spot.y - place.top});
    XFlush(m_display);
  }
}

IForeignDragSource* CX11Display::ForeignDragSource() { return m_dragSource.get(); }

int CX11Display::RunModal(const ModalRequest& request) { return RunMessageBoxDialog(request); }

cairo_surface_t* CX11Display::ScreenPicture() {
  std::lock_guard<std::mutex> guard(m_lock);
  const Window root = DefaultRootWindow(m_display);
  XImage* image = XGetImage(m_display, root, 0, 0, static_cast<unsigned>(m_screen.cx),
                            static_cast<unsigned>(m_screen.cy), AllPlanes, ZPixmap);
  if (!image) return nullptr;
  if (!image->red_mask || !image->green_mask || !image->blue_mask) {  // not a true-colour screen
    XDestroyImage(image);
    return nullptr;
  }
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_screen.cx, m_screen.cy);
  // The usual true-colour screen keeps its pixels as cairo does: its rows are copied whole.
  const bool sameLayout = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                          image->blue_mask == 0xFF && image->byte_order == LSBFirst &&
                          __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS && sameLayout) {
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < m_screen.cy; ++y)
      std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                  image->data + static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line),
                  static_cast<size_t>(m_screen.cx) * 4);
    cairo_surface_mark_dirty(picture);
  } else if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < m_screen.cy; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
      for (int x = 0; x < m_screen.cx; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        // The default visual of a true-colour screen has 8 bits per channel at these masks.
        row[x] = static_cast<std::uint32_t>(((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask) << 16) |
                                            ((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask) << 8) |
                                            ((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask)));
      }
    }
    cairo_surface_mark_dirty(picture);
  }
  XDestroyImage(image);
  return picture;
}

void CX11Display::ReadEvents() {
  // Input found under the lock is injected after it is released (injecting takes the window
  // system's lock, which is always taken before ours).
  std::vector<std::function<void()>> inputs;
  CX11ReaderWake::TakeReaderRole();
  // A copy wakes the reader (OnClipboardChanged), which otherwise sleeps until the connection
  // or the pipe wakes it: an idle editor costs nothing here. Only while another thread holds
  // the clipboard open, so that a snapshot or an import had to wait, does it look again soon.
  constexpr int kClipboardRetryMs = 50;
  for (;;) {
    pollfd waits[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    bool queued;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      queued = XPending(m_display) > 0;
    }
    // Asleep until the connection turns readable or the pipe wakes it: events another
    // thread's request read into Xlib's queue, and work posted here, write to the pipe
    // (X11ReaderWake.h).
    if (!queued && poll(waits, 2, m_clipboard->WaitsForClipboard() ? kClipboardRetryMs : -1) < 0)
      waits[1].revents = 0;
    if (waits[1].revents & POLLIN) {
      char bytes[64];
      const ssize_t got = read(m_stopPipe[0], bytes, sizeof bytes);
      CX11ReaderWake::Seen();
      if (got > 0 && std::memchr(bytes, kStopByte, static_cast<std::size_t>(got))) return;
    }
    m_clipboard->TakeSnapshotIfChanged();
    if (m_inputMethod->EventMask()) PlacePreedit();
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_clipboard->OfferLocked();
      while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // The input method sees every event first and keeps those of its conversation.
        const bool filtered = XFilterEvent(&event, None);
        // What it composes meanwhile goes ahead of anything this event brings.
        m_inputMethod->TakePending(inputs);
        if (filtered) continue;
        // The dragged data and the answers about it, before the clipboard takes every request.
        if (m_dragSource->HandleEventLocked(event, inputs)) continue;
        if (m_clipboard->HandleLocked(event)) continue;
        if (m_dragTarget->HandleSelectionLocked(event, inputs)) continue;
        // A keyboard layout changed (another layout chosen, a tool that types by binding a
        // spare key): keys are looked up in the new map, not the one read at the start.
        if (event.type == MappingNotify) {
          if (event.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&event.xmapping);
          continue;
        }
        HWND hwnd = nullptr;
        Shown* shown = nullptr;
        for (auto& [handle, window] : m_windows)
          if (window.window == event.xany.window) {
            hwnd = handle;
            shown = &window;
          }
        if (!shown) continue;
        switch (event.type) {
          case Expose:
            ShowPixmapLocked(*shown, RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                          event.xexpose.y + event.xexpose.height});
            break;
          case FocusIn:
          case FocusOut:
            m_inputMethod->Focus(shown->window, event.type == FocusIn);
            // Focus the window manager gives (a click on the frame, a switch between
            // windows) activates the window as a click inside it would. Focus moved by
            // grabs or passing with the pointer is not a choice of the user's.
            if (event.type == FocusIn && shown->takesFocus && event.xfocus.mode == NotifyNormal &&
                event.xfocus.detail != NotifyPointer && event.xfocus.detail != NotifyInferior)
              inputs.push_back([hwnd] {
                RunOnWindowThread(hwnd, [hwnd] {
                  if (IsWindowEnabled(hwnd) && GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
                });
              });
            break;
          case PropertyNotify: {
            if (event.xproperty.atom != m_atomWmState && event.xproperty.atom != m_atomNetState) break;
            // The window manager minimised, maximised or restored the window: the window
            // system follows on the window's thread, unless it is there already.
            WPARAM state = SIZE_RESTORED;
            if (!ReadStateLocked(*shown, &state) || state == shown->state) break;
            shown->state = state;
            inputs.push_back([hwnd, state] {
              RunOnWindowThread(hwnd, [hwnd, state] {
                if (state == SIZE_MINIMIZED && !IsIconic(hwnd))
                  ShowWindow(hwnd, SW_MINIMIZE);
                else if (state == SIZE_MAXIMIZED && (IsIconic(hwnd) || !IsZoomed(hwnd)))
                  ShowWindow(hwnd, SW_MAXIMIZE);
                else if (state == SIZE_RESTORED && (IsIconic(hwnd) || IsZoomed(hwnd)))
                  ShowWindow(hwnd, SW_RESTORE);
              });
            });
            break;
          }
          case MapNotify:
            if (shown->takesFocus) XSetInputFocus(m_display, shown->window, RevertToParent, CurrentTime);
            break;
          case ReparentNotify:
            shown->framed = event.xreparent.parent != RootWindow(m_display, DefaultScreen(m_display));
            break;
          case ConfigureNotify: {
            // The window manager moved the window (it says so with a synthetic notice in root
            // coordinates), another program moved an unframed one, or either resized it: the
            // window system follows. Our own moves and sizes
            // come back as real notices of sizes we asked for, and change nothing.
            const XConfigureEvent& configure = event.xconfigure;
            if (!configure.send_event) {
              auto asked = std::find_if(shown->asked.begin(), shown->asked.end(), [&](const SIZE& size) {
                return size.cx == configure.width && size.cy == configure.height;
              });
              if (asked != shown->asked.end()) {  // one of ours (maybe overtaken by a later one)
                shown->asked.erase(shown->asked.begin(), asked + 1);
                break;
              }
            }
            const POINT at{configure.x, configure.y};
            const SIZE size{configure.width, configure.height};
            // Without a frame around it (no window manager, or one that does not reparent)
            // the window's parent is the root, so a real notice's place is on the screen too:
            // another program moved it.
            const bool moved = configure.send_event || !shown->framed;
            // Where the server has it now: the window system's following move asks for nothing.
            const POINT corner = moved ? at : POINT{shown->placed.left, shown->placed.top};
            shown->placed = RECT{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
            // On the window's own thread: resizing replaces the window's surface, which that
            // thread may be painting or handing to the display meanwhile.
            inputs.push_back([hwnd, at, size, moved] {
              RunOnWindowThread(hwnd, [hwnd, at, size, moved] {
                RECT place{};
                if (!GetWindowRect(hwnd, &place)) return;
                const POINT to = moved ? at : POINT{place.left, place.top};
                if (to.x == place.left && to.y == place.top && size.cx == place.right - place.left &&
                    size.cy == place.bottom - place.top)
                  return;
                SetWindowPos(hwnd, nullptr, to.x, to.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
              });
            });
            break;
          }
          case ClientMessage:
            if (m_dragTarget->HandleClientMessageLocked(event, hwnd, inputs)) break;
            if (event.xclient.message_type == m_atomProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == m_atomDelete)
              inputs.push_back([hwnd] { PostMessageW(hwnd, WM_CLOSE, 0, 0); });
            break;
          case LeaveNotify:
            // Off to another program's window or the desktop; a move into another window of
            // ours follows with its own motion. Leaving for a child window of our own (none
            // exist on X), through a grab, or for a window of ours shown under the pointer (a
            // tip, which lets the mouse through to the window it explains) is no leave.
            if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior &&
                !PointerOverOursLocked())
              inputs.push_back([] { InjectMouseLeave(); });
            break;
          case MotionNotify:
          case ButtonPress:
          case ButtonRelease: {
            // Positions count from the window's place in the window system, wherever a
            // window manager has put the X window.
            const POINT at{event.xbutton.x, event.xbutton.y};
            const unsigned button = event.type == MotionNotify ? 0 : event.xbutton.button;
            const bool down = event.type == ButtonPress;
            if (down && button >= 1 && button <= 3) {
              // A click takes the keyboard to the window, as a window manager would give it
              // (without one nothing else does).
              if (shown->takesFocus && !HasFocusLocked(*shown))
                XSetInputFocus(m_display, shown->window, RevertToParent, event.xbutton.time);
              // A click ends what is being composed where it was typed, before the caret
              // moves or the keyboard goes elsewhere.
              if (m_inputMethod->MayBeComposing()) inputs.push_back([] { EndImeComposition(true); });
            }
            inputs.push_back([hwnd, at, button, down] {
              RECT place{};
              if (!GetWindowRect(hwnd, &place)) return;
              const POINT screen{place.left + at.x, place.top + at.y};
              switch (button) {
                case 0: InjectMouseMove(screen); break;
                case 1: InjectMouseButton(MouseButton::Left, down, screen); break;
                case 2: InjectMouseButton(MouseButton::Middle, down, screen); break;
                case 3: InjectMouseButton(MouseButton::Right, down, screen); break;
                case 4: if (down) InjectMouseWheel(120, screen); break;
                case 5: if (down) InjectMouseWheel(-120, screen); break;
                default: break;
              }
            });
            break;
          }
          case KeyPress:
          case KeyRelease: {
            std::u16string text;
            unsigned long typed = 0;
            const bool down = event.type == KeyPress;
            const CX11InputMethod::Lookup lookup =
                down ? m_inputMethod->LookupKey(event, &text, &typed) : CX11InputMethod::Lookup::Key;
            m_inputMethod->TakePending(inputs);
            if (lookup == CX11InputMethod::Lookup::Nothing) break;
            if (lookup == CX11InputMethod::Lookup::Committed) {
              inputs.push_back([text] { InjectImeResult(text); });
              break;
            }
            // The key is named by its unshifted symbol, as a US layout names keys.
            UINT vk = VirtualKeyFromKeysym(XLookupKeysym(&event.xkey, 0));
            if (!vk) vk = VirtualKeyFromKeysym(typed);
            // A key that types what no key of a US layout names (ä of a German layout, a
            // character a tool binds to a spare key) is an OEM key, as the layouts of those
            // languages make it: its character is typed, and it counts as an editing key.
            const bool own = !vk && !text.empty() && !(event.xkey.state & ControlMask);
            if (own) vk = VK_OEM_8;
            if (!vk) break;
            const UINT scanCode = event.xkey.keycode > 8 ? event.xkey.keycode - 8 : 0;
            // Its release names no key (the text is looked up on the press only): it is
            // pressed and let go at once, a character beyond the first plane as its two halves.
            if (own) {
              inputs.push_back([vk, text, scanCode] {
                for (char16_t unit : text) {
                  InjectKey(vk, true, unit, scanCode);
                  InjectKey(vk, false, 0, scanCode);
                }
              });
              break;
            }
            const WCHAR character = text.size() == 1 ? text[0] : 0;
            inputs.push_back([vk, down, character, scanCode] { InjectKey(vk, down, character, scanCode); });
            break;
          }
          default:
            break;
        }
      }
    }
    for (auto& input : inputs) input();
    inputs.clear();
    m_clipboard->FinishImport();
  }
}
