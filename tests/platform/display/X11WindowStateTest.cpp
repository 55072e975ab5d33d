// The X11 display against an X server of the test's own (Xvfb), where the test plays the
// window manager and the other programs: minimising, maximising and restoring go both ways
// between the program and the window manager without echoing, a layered window's alpha and
// colour key become its opacity and shape, and dropped data that comes in pieces arrives
// whole. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XvfbSession.h"
#include "tests/support/X11TestDisplay.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/win/Error.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ForeignDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LayeredWindow.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ShellDrop.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

// The WM_SIZE kinds the test window heard, in order (UI thread only).
std::vector<WPARAM> g_sizes;

// WM_SIZE is only noted and still goes on to DefWindowProcW, while WM_PAINT is answered here
// completely. The list grows until a test clears it.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) g_sizes.push_back(wParam);
  if (message == WM_PAINT) {
    // Black all round, a white square in the middle: black is the colour key of the tests.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{};
    GetClientRect(hwnd, &all);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, black);
    RECT square{20, 10, 60, 30};
    FillRect(dc, &square, white);
    DeleteObject(black);
    DeleteObject(white);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterTestClass() {
  // The initialiser of a function-local static runs once per process, so every test may call this
  // without registering the same class name a second time.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"QvX11StateTest";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

// Two X connections meet in this fixture: `display` belongs to the program, `driver` is the test's
// own and plays the window manager or the drag source. `top` and `window` name the same window on
// the two sides.
class X11WindowState : public X11TestDisplay {
 protected:
  void SetUp() override {
    SetUpDisplay(true);
    if (!DisplayReady()) return;
    RegisterTestClass();
    // The list is global and outlives a test, so sizes from an earlier one must not be counted
    // here.
    g_sizes.clear();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp skipped or failed, so `top` can still be null. The
    // window is destroyed while its display still exists.
    if (top && IsWindow(top)) DestroyWindow(top);
    TearDownDisplay();
  }

  void MakeWindow(DWORD style, DWORD exStyle, int width, int height) {
    top = CreateWindowExW(exStyle, u"QvX11StateTest", u"状態", style, 40, 30, width, height, nullptr, nullptr, nullptr,
                          nullptr);
    // A failed ASSERT leaves only this function, not the test that called it. That is why callers
    // check HasFatalFailure() before they use `top` or `window`.
    ASSERT_NE(top, nullptr);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    // Messages are handled until the X window exists; reading its id straight away could store 0,
    // and the later X calls would then address no window.
    ASSERT_TRUE(PumpUntil([&] { return display->XWindowOf(top) != 0; }));
    window = display->XWindowOf(top);
  }
  // With False the atom is created if nobody has used the name yet, so the result is not None
  // merely because a name is new. Atoms belong to the server, hence both connections see the same
  // number.
  Atom A(const char* name) { return XInternAtom(driver->Connection(), name, False); }

  // What the window manager heard from the program since the last call: "state add",
  // "state remove" (both maximised states) and "iconify", for the test's window.
  std::vector<std::string> Requests() {
    Display* wm = driver->Connection();
    // The round trip brings in the events the server sent before its reply; XPending alone could
    // miss a request that is still on its way.
    XSync(wm, False);
    std::vector<std::string> heard;
    while (XPending(wm) > 0) {
      XEvent event;
      XNextEvent(wm, &event);
      // The root window also reports maps, moves and the like, and other windows' messages; these
      // are read and dropped so that they do not count as requests.
      if (event.type != ClientMessage || event.xclient.window != window) continue;
      const XClientMessageEvent& m = event.xclient;
      // In this message l[0] is the action and l[1] and l[2] are the states it applies to. The
      // pair is matched in the order vertical, horizontal; any other pair ends up as "other".
      if (m.message_type == A("_NET_WM_STATE") && static_cast<Atom>(m.data.l[1]) == A("_NET_WM_STATE_MAXIMIZED_VERT") &&
          static_cast<Atom>(m.data.l[2]) == A("_NET_WM_STATE_MAXIMIZED_HORZ"))
        heard.push_back(m.data.l[0] == 1 ? "state add" : m.data.l[0] == 0 ? "state remove" : "state other");
      else if (m.message_type == A("WM_CHANGE_STATE") && m.data.l[0] == IconicState)
        heard.push_back("iconify");
      else
        heard.push_back("other");
    }
    return heard;
  }
  // Listens as a window manager does to what programs ask of it.
  void ListenAsWindowManager() {
    // Only notification is selected, not redirection, so the server still carries out map and
    // configure requests by itself. Messages sent before this call are not heard, which is why
    // tests call it after MakeWindow.
    XSelectInput(driver->Connection(), DefaultRootWindow(driver->Connection()), SubstructureNotifyMask);
    XSync(driver->Connection(), False);
  }
  // Sets the window's state properties as a window manager does.
  void WindowManagerSets(long wmState, const std::vector<const char*>& netStates) {
    Display* wm = driver->Connection();
    // Xlib takes format 32 data as an array of long, even where a long has 64 bits; an array of
    // 32-bit integers would be misread. The second value is the icon window, here none.
    const long state[2] = {wmState, 0};
    XChangeProperty(wm, window, A("WM_STATE"), A("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    std::vector<Atom> atoms;
    for (const char* name : netStates) atoms.push_back(A(name));
    // An empty list still writes the property, with zero atoms, instead of deleting it: the window
    // then has a known state with nothing set.
    XChangeProperty(wm, window, A("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    XSync(wm, False);
  }

  HWND top = nullptr;
  unsigned long window = 0;
};

TEST_F(X11WindowState, TheProgramAsksTheWindowManagerToMinimiseMaximiseAndRestore) {
  MakeWindow(WS_OVERLAPPEDWINDOW, 0, 300, 200);
  ASSERT_FALSE(HasFatalFailure());
  ListenAsWindowManager();
  struct Step {
    int command;
    std::vector<std::string> heard;
    BOOL iconic, zoomed;
  } steps[] = {
      {SW_MAXIMIZE, {"state add"}, FALSE, TRUE},
      {SW_MAXIMIZE, {}, FALSE, TRUE},  // already so: nothing more is asked
      {SW_RESTORE, {"state remove"}, FALSE, FALSE},
      {SW_MINIMIZE, {"iconify"}, TRUE, FALSE},
      {SW_RESTORE, {"state remove"}, FALSE, FALSE},
  };
  // No window manager has taken the window on (no WM_STATE): it finds the wish on the window
  // itself when it does.
  auto wished = [&] {
    Display* wm = driver->Connection();
    std::string wish;
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    // A property that does not exist leaves `data` null and `wish` empty, so "normal" means that
    // the property is there and holds no atoms. Its atoms are counted, not compared by name.
    if (XGetWindowProperty(wm, window, A("_NET_WM_STATE"), 0, 8, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success && data) {
      wish = count == 2 ? "maximised" : count == 0 ? "normal" : "other";
      XFree(data);
    }
    XWMHints* hints = XGetWMHints(wm, window);
    // The initial_state field means something only when StateHint is set in the flags.
    if (hints && (hints->flags & StateHint) && hints->initial_state == IconicState) wish += ", iconic";
    if (hints) XFree(hints);
    return wish;
  };
  // Runs parallel to `steps`, with `k` as the index: the fourth entry, "normal, iconic", belongs
  // to SW_MINIMIZE. A step added above needs its entry here.
  const char* wishes[] = {"maximised", "maximised", "normal", "normal, iconic", "normal"};
  int k = 0;
  for (const Step& step : steps) {
    ShowWindow(top, step.command);
    // The condition never holds, so this handles messages for the full 100 ms and gives late or
    // repeated requests time to show up.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(wished(), wishes[k++]) << "ShowWindow " << step.command;
    // Requests() empties the queue, so each step is compared with its own messages only. The
    // second SW_MAXIMIZE therefore has to give an empty list.
    EXPECT_EQ(Requests(), step.heard) << "ShowWindow " << step.command;
    EXPECT_EQ(IsIconic(top), step.iconic) << "ShowWindow " << step.command;
    EXPECT_EQ(IsZoomed(top), step.zoomed) << "ShowWindow " << step.command;
  }
  // Restored from the icon, the X window is mapped again.
  XWindowAttributes attributes{};
  XGetWindowAttributes(driver->Connection(), window, &attributes);
  // IsViewable requires the window and all its ancestors to be mapped, so a window still withdrawn
  // as an icon fails here.
  EXPECT_EQ(attributes.map_state, IsViewable);
}

TEST_F(X11WindowState, WhatTheWindowManagerDoesReachesTheWindowWithoutAnEcho) {
  MakeWindow(WS_OVERLAPPEDWINDOW, 0, 300, 200);
  ASSERT_FALSE(HasFatalFailure());
  ListenAsWindowManager();
  struct Step {
    const char* what;
    long wmState;
    std::vector<const char*> netStates;
    WPARAM size;
    BOOL iconic, zoomed;
  } steps[] = {
      {"minimised", IconicState, {"_NET_WM_STATE_HIDDEN"}, SIZE_MINIMIZED, TRUE, FALSE},
      {"restored from the icon", NormalState, {}, SIZE_RESTORED, FALSE, FALSE},
      {"maximised", NormalState, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}, SIZE_MAXIMIZED,
       FALSE, TRUE},
      {"restored to its size", NormalState, {}, SIZE_RESTORED, FALSE, FALSE},
      {"hidden by the other state alone", NormalState, {"_NET_WM_STATE_HIDDEN"}, SIZE_MINIMIZED, TRUE, FALSE},
  };
  for (const Step& step : steps) {
    // Cleared before the properties change, so that a matching size left by the step before cannot
    // satisfy the wait below.
    g_sizes.clear();
    WindowManagerSets(step.wmState, step.netStates);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(top) == step.iconic && IsZoomed(top) == step.zoomed; })) << step.what;
    // The size message is awaited separately from the flags. Only the last entry counts, so
    // intermediate WM_SIZE messages are tolerated as long as the final one is right.
    EXPECT_TRUE(PumpUntil([&] { return !g_sizes.empty() && g_sizes.back() == step.size; })) << step.what;
    // An echo would come after the state has settled, so the queue is read only after another 100
    // ms of handling messages.
    PumpUntil([] { return false; }, 100);
    // The window system followed without asking the window manager for what it did itself.
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << step.what;
  }
  // Only one of the two maximised states is no maximised window.
  WindowManagerSets(NormalState, {"_NET_WM_STATE_MAXIMIZED_VERT"});
  // The last step left the window iconic, so its leaving that state proves that the new property
  // has been handled. Only then does the IsZoomed check below say anything.
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(top); }));
  EXPECT_FALSE(IsZoomed(top));
}

TEST_F(X11WindowState, LayeredAlphaIsTheOpacityAndTheColourKeyTheShape) {
  // A popup has no frame, so the client coordinates painted by RecordingProc are also the
  // coordinates of the 80 x 40 shape.
  MakeWindow(WS_POPUP, WS_EX_LAYERED, 80, 40);
  ASSERT_FALSE(HasFatalFailure());
  Display* other = driver->Connection();
  auto opacity = [&]() -> long long {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Stays -1 when the property is missing, a value no opacity can have, since the real ones are
    // masked to 32 bits and never negative.
    long long value = -1;
    if (XGetWindowProperty(other, window, A("_NET_WM_WINDOW_OPACITY"), 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success && data) {
      // Xlib hands out each 32-bit item in an unsigned long, which may be 64 bits wide; the mask
      // keeps just the 32 bits of the property.
      if (count == 1) value = static_cast<long long>(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFUL);
      XFree(data);
    }
    return value;
  };
  // The bounding shape as rectangles, merged into the set of pixels it covers.
  auto shapeCovers = [&](int x, int y) {
    int count = 0, ordering = 0;
    // A window whose shape was never set reports one rectangle of its full extent, so it covers
    // all its points without special treatment.
    XRectangle* rects = XShapeGetRectangles(other, window, ShapeBounding, &count, &ordering);
    bool in = false;
    for (int i = 0; i < count; ++i)
      in = in || (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y && y < rects[i].y + rects[i].height);
    if (rects) XFree(rects);
    return in;
  };
  ASSERT_TRUE(SetLayeredWindowAttributes(top, 0, 128, LWA_ALPHA));
  // The 8-bit alpha is stretched to 32 bits by repeating the byte: 128 is 0x80, which becomes
  // 0x80808080, and 255 would become 0xFFFFFFFF.
  EXPECT_TRUE(PumpUntil([&] { return opacity() == 0x80808080LL; }));
  EXPECT_TRUE(shapeCovers(5, 5)) << "alpha alone cuts nothing";

  ASSERT_TRUE(SetLayeredWindowAttributes(top, RGB(0, 0, 0), 255, LWA_COLORKEY));
  EXPECT_TRUE(PumpUntil([&] { return !shapeCovers(5, 5); })) << "the black edge is cut out";
  struct Pixel {
    int x, y;
    bool in;
  } pixels[] = {{20, 10, true}, {59, 29, true}, {40, 20, true}, {19, 10, false}, {60, 20, false}, {40, 30, false},
                {0, 0, false}};
  // The painted square is {20, 10, 60, 30} with right and bottom excluded, so it covers x 20 to 59
  // and y 10 to 29. Hence (59,29) is in while (60,20) and (40,30) are just out.
  for (const Pixel& p : pixels) EXPECT_EQ(shapeCovers(p.x, p.y), p.in) << p.x << "," << p.y;
  // The call passed 255 as alpha but not LWA_ALPHA, so the value must be ignored and the property
  // from the step before removed.
  EXPECT_TRUE(PumpUntil([&] { return opacity() == -1; })) << "no alpha: the opacity goes";

  // Neither: the whole window shows again.
  ASSERT_TRUE(SetLayeredWindowAttributes(top, 0, 255, 0));
  // The two opposite corners, (79,39) being the last pixel of 80 x 40, both lie in the black edge
  // that the colour key had cut away.
  EXPECT_TRUE(PumpUntil([&] { return shapeCovers(0, 0) && shapeCovers(79, 39); }));
}

// A display that cannot cut shapes: SetLayeredWindowAttributes says so for a colour key.
class NoShapeDisplay final : public IDisplayBackend {
 public:
  SIZE GetScreenSize() override { return SIZE{640, 480}; }
  void OnTopLevelShown(HWND, bool) override {}
  void OnTopLevelMoved(HWND, const RECT&) override {}
  void OnTopLevelDestroyed(HWND) override {}
  void OnSurfaceDamaged(HWND, const RECT&) override {}
  void OnCursorChanged(HCURSOR) override {}
  void OnCaretChanged(HWND, const RECT&, bool) override {}
  int RunModal(const ModalRequest&) override { return 0; }
  bool CanCutColourKey() override { return false; }
};

// Needs no X server: the stub takes the display's place, so this test also runs where the others
// are skipped.
TEST(X11LayeredWithoutShapes, AColourKeyIsRefusedAndAlphaStillTaken) {
  NoShapeDisplay backend;
  ScopedServiceOverride<IDisplayBackend*> installed(g_displayBackend, &backend);
  RegisterTestClass();
  HWND popup = CreateWindowExW(WS_EX_LAYERED, u"QvX11StateTest", u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(popup, nullptr);
  // Clears the error first, so that the code read below can only come from the refused call.
  SetLastError(0);
  EXPECT_FALSE(SetLayeredWindowAttributes(popup, RGB(0, 0, 0), 255, LWA_COLORKEY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_FALSE(GetLayeredWindowAttributes(popup, nullptr, nullptr, nullptr)) << "nothing was set";
  EXPECT_TRUE(SetLayeredWindowAttributes(popup, 0, 100, LWA_ALPHA));
  // Destroyed by hand while the stub is still installed, since `installed` and `backend` go out of
  // scope right after.
  DestroyWindow(popup);
}

// A drop target that takes text and remembers it.
class TextDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    // When the data cannot be had, `typed` stays empty but `dropped` is still set, so the test can
    // tell a missing drop from missing text.
    if (data->GetData(&text, &medium) == S_OK) {
      // The assignment copies up to the terminating zero, and must do so before the memory is
      // unlocked and the medium released.
      typed = static_cast<const char16_t*>(GlobalLock(medium.hGlobal));
      GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    dropped = true;
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  bool dropped = false;
  std::u16string typed;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
      *ppv = static_cast<IDropTarget*>(this);
      // By COM's rule a pointer handed out carries a reference that the receiver releases.
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
};

TEST_F(X11WindowState, DroppedTextThatComesInPiecesArrivesWhole) {
  MakeWindow(WS_OVERLAPPEDWINDOW, 0, 300, 200);
  ASSERT_FALSE(HasFatalFailure());
  ScopedServiceOverride<IForeignDropSink*> keep(g_foreignDropSink, g_foreignDropSink.Get());
  InstallForeignDropSink();
  auto* target = new TextDropTarget;
  // The test's own reference, given back at the end: `dropped` and `typed` are read from the
  // object, whatever references the registration holds or drops.
  target->AddRef();
  ASSERT_EQ(RegisterDragDrop(top, target), S_OK);

  Display* other = driver->Connection();
  // Never mapped: it serves only as owner of the selection and as the address to which replies are
  // sent.
  const Window source = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  // Has to come before XdndEnter, because the receiver's request for the data goes to whoever owns
  // this selection.
  XSetSelectionOwner(other, A("XdndSelection"), source, CurrentTime);
  auto send = [&](const char* message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = A(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    // With no event mask the server delivers the event to the client that created the window, here
    // the program under test.
    XSendEvent(other, window, False, NoEventMask, &event);
    XFlush(other);
  };
  // Far more text than one property holds at once: lines of Japanese and their numbers.
  std::string text;
  // A line takes 3 bytes for the character, 1 to 5 for the digits and 1 for the line end, 168890
  // bytes in all. That makes 41 pieces of 4096 and one of 954, and a cut may fall inside a
  // character.
  for (int i = 0; i < 20000; ++i) text += "行" + std::to_string(i) + "\n";
  const size_t piece = 4096;
  // The other program's side: it announces INCR and sends a piece each time the last is taken.
  Window requestor = 0;
  Atom property = None;
  size_t sent = 0;
  bool sending = false, finished = false;
  long accepted = -1;
  // Handles what is queued and returns without waiting. Both sides of the drop share this thread,
  // so it is called from inside PumpUntil's condition; a blocking wait here would stop the
  // receiver too.
  auto serve = [&] {
    while (XPending(other) > 0) {
      XEvent event;
      XNextEvent(other, &event);
      if (event.type == SelectionRequest) {
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // None tells the requestor that it gets nothing, and it stays so for each target except
        // UTF8_STRING.
        reply.property = None;
        if (request.target == A("UTF8_STRING")) {
          requestor = request.requestor;
          property = request.property;
          // Selected before the INCR property is written; otherwise the receiver could delete it
          // unnoticed and the transfer would never begin.
          XSelectInput(other, requestor, PropertyChangeMask);
          const long size = static_cast<long>(text.size());
          XChangeProperty(other, requestor, property, A("INCR"), 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
          reply.property = property;
          sending = true;
          sent = 0;
        }
        XSendEvent(other, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(other);
      } else if (event.type == PropertyNotify && sending && event.xproperty.window == requestor &&
                 event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
        // Deleting the property is the receiver's sign that it took the last piece; the writes
        // made here raise the same event with another state. After the final 954 bytes `count` is
        // 0, and that empty write is the end mark.
        const size_t count = std::min(piece, text.size() - sent);
        XChangeProperty(other, requestor, property, A("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data() + sent), static_cast<int>(count));
        sent += count;
        if (count == 0) sending = false;
        XFlush(other);
      } else if (event.type == ClientMessage && event.xclient.message_type == A("XdndStatus")) {
        accepted = event.xclient.data.l[1] & 1;
      } else if (event.type == ClientMessage && event.xclient.message_type == A("XdndFinished")) {
        finished = true;
      }
    }
  };
  // The top byte carries the protocol version, 5. The lowest bit is clear, which says that the
  // types are all listed in the message itself, here a single one.
  send("XdndEnter", 5L << 24, static_cast<long>(A("UTF8_STRING")), 0, 0);
  RECT place{};
  GetWindowRect(top, &place);
  // Root coordinates, packed below as x in the upper and y in the lower 16 bits. With the window
  // at 40,30 this is the point 140,110, sent as 9175150.
  const long x = place.left + 100, y = place.top + 80;
  send("XdndPosition", 0, (x << 16) | y, CurrentTime, static_cast<long>(A("XdndActionCopy")));
  EXPECT_TRUE(PumpUntil([&] {
    serve();
    // The position is sent again in each round, because an answer given while pieces are still
    // arriving may be a refusal.
    if (accepted != 1) send("XdndPosition", 0, (x << 16) | y, CurrentTime, static_cast<long>(A("XdndActionCopy")));
    return accepted == 1;
  }, 10000)) << "the window takes the text once all of it has come";
  send("XdndDrop", 0, CurrentTime, 0, 0);
  EXPECT_TRUE(PumpUntil([&] {
    serve();
    return finished;
  }));
  EXPECT_TRUE(target->dropped);
  // The sizes are compared on their own so that a failure shows two numbers; the contents go
  // through EXPECT_TRUE, which does not print the whole text.
  EXPECT_EQ(target->typed.size(), Utf8ToUtf16(text).size());
  EXPECT_TRUE(target->typed == Utf8ToUtf16(text)) << "the text arrived whole and in order";
  RevokeDragDrop(top);
  target->Release();
  XDestroyWindow(other, source);
  XFlush(other);
}

}  // namespace
