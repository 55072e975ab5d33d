// The X11 display against an X server of the test's own (Xvfb): a window with an edit field
// appears on the X screen with the same pixels as its headless picture, keys and clicks sent
// through XTest and Japanese committed through the input method manager reach the field, the title is readable by other clients in UTF-8, and the
// close request of a window manager closes the window, message boxes are answered from the
// keyboard, and the clipboard is shared with
// other programs both ways. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "XvfbSession.h"
#include "tests/support/X11TestDisplay.h"
#include "platform/base/Utf.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/win/ShellDrop.h"
#include "platform/base/ServiceSlot.h"
#include "platform/display/HtmlClipboardFormat.h"
#include "platform/gdi/Gdi.h"
#include "platform/display/WindowCapture.h"
#include "platform/display/X11Display.h"
#include "platform/imm/ImeInjection.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

namespace {

// Runs the calling thread's messages until `done` holds or the time (five seconds) passes.
std::u16string Text(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

std::string Utf8Property(Display* display, unsigned long window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string value;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                         &data) == Success && data) {
    value.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return value;
}

class X11DisplayTest : public X11TestDisplay {
 protected:
  void SetUp() override {
    SetUpDisplay(true);
    if (!DisplayReady()) return;
    AfxRegisterStandardControls();
  }
  void TearDown() override {
    if (top && IsWindow(top)) DestroyWindow(top);
    TearDownDisplay();
  }

  // A captioned top-level window at (40, 30) holding an edit field, shown and painted.
  void MakeWindow(const char16_t* title) {
    top = CreateWindowExW(0, u"Static", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 30, 360, 200, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 20, 240, 26, top,
                           reinterpret_cast<HMENU>(intptr_t{7}), nullptr, nullptr);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    ASSERT_TRUE(PumpUntil([&] { return display->XWindowOf(top) != 0; }));
  }

  // A click into the edit field, which takes the keyboard.
  void ClickIntoField() {
    RECT field{};
    GetWindowRect(edit, &field);
    driver->MoveTo(field.left + 10, field.top + 10);
    driver->Click(1);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit; })) << "the click did not focus the field";
  }

  HWND top = nullptr;
  HWND edit = nullptr;
};

TEST_F(X11DisplayTest, TypedKeysReachTheEditFieldAndTheScreenShowsTheWindow) {
  MakeWindow(u"入力テスト");
  ASSERT_FALSE(HasFatalFailure());
  ClickIntoField();
  ASSERT_FALSE(HasFatalFailure());
  driver->Type("Hello 42");
  EXPECT_TRUE(PumpUntil([&] { return Text(edit) == u"Hello 42"; })) << "the field holds what was typed";
  EXPECT_EQ(Text(edit), u"Hello 42");
  // Japanese committed by the input method comes through the input method manager.
  EXPECT_TRUE(InjectImeComposition(u"にほんご"));
  EXPECT_TRUE(InjectImeResult(u"日本語"));
  EXPECT_TRUE(PumpUntil([&] { return Text(edit) == u"Hello 42日本語"; })) << "the result reached the field";
  driver->Type(" ok");
  EXPECT_TRUE(PumpUntil([&] { return Text(edit) == u"Hello 42日本語 ok"; })) << "keys still type after it";

  // The screen shows exactly the window's own picture where the window is.
  UpdateWindow(top);
  PumpUntil([] { return true; });
  cairo_surface_t* own = CaptureWindow(top);
  ASSERT_NE(own, nullptr);
  cairo_surface_t* screen = nullptr;
  int differing = -1;
  // The server draws what it was sent in order; a short retry covers the last paint still
  // on its way.
  for (int attempt = 0; attempt < 20 && differing != 0; ++attempt) {
    if (screen) cairo_surface_destroy(screen);
    screen = driver->Screenshot();
    differing = DifferingPixels(screen, own, POINT{40, 30});
    if (differing) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  cairo_surface_write_to_png(screen, QV_OUTPUT_DIR "/x11-screen.png");
  cairo_surface_write_to_png(own, QV_OUTPUT_DIR "/x11-window-headless.png");
  EXPECT_EQ(differing, 0) << "see x11-screen.png and x11-window-headless.png in " QV_OUTPUT_DIR;
  // The backend's own screen picture (the eyedropper's) sees the same pixels.
  cairo_surface_t* picked = display->ScreenPicture();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(DifferingPixels(picked, own, POINT{40, 30}), 0);
  cairo_surface_destroy(picked);
  cairo_surface_destroy(screen);
  cairo_surface_destroy(own);
}

// Keys that type what no key of a US layout names reach the field as their characters: ä of a
// German layout, a kana bound to a spare key as a typing tool binds it, a character beyond the
// first plane. The key is bound to each symbol in turn, as a layout change rebinds it.
TEST_F(X11DisplayTest, KeysOfOtherLayoutsTypeTheirCharacters) {
  MakeWindow(u"ほかの配列");
  ASSERT_FALSE(HasFatalFailure());
  ClickIntoField();
  ASSERT_FALSE(HasFatalFailure());
  Display* x = driver->Connection();
  int lowest = 0, highest = 0;
  XDisplayKeycodes(x, &lowest, &highest);
  // A key the keyboard map leaves without symbols.
  int spare = 0, perKey = 0;
  KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(lowest), highest - lowest + 1, &perKey);
  for (int code = highest; code >= lowest && !spare; --code) {
    bool empty = true;
    for (int i = 0; i < perKey; ++i) empty = empty && map[(code - lowest) * perKey + i] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  ASSERT_NE(spare, 0) << "no spare key";
  const struct {
    KeySym symbol;
    const char16_t* typed;
  } keys[] = {{XK_adiaeresis, u"ä"}, {0x10030E1, u"メ"}, {0x101F375, u"\U0001F375"}, {XK_a, u"a"}};
  std::u16string expected;
  for (const auto& key : keys) {
    KeySym symbol = key.symbol;
    XChangeKeyboardMapping(x, spare, 1, &symbol, 1);
    XSync(x, False);
    // The editor reads the map anew when told it changed, before the key comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeKeyEvent(x, static_cast<unsigned>(spare), True, CurrentTime);
    XTestFakeKeyEvent(x, static_cast<unsigned>(spare), False, CurrentTime);
    XSync(x, False);
    expected += key.typed;
    EXPECT_TRUE(PumpUntil([&] { return Text(edit) == expected; }))
        << "after the key of " << std::hex << key.symbol << ": " << Utf16ToUtf8(Text(edit));
  }
  KeySym none = NoSymbol;
  XChangeKeyboardMapping(x, spare, 1, &none, 1);
  XSync(x, False);
}

// The system caret (the source view's) shows on the X screen: the pixels under it inverted,
// exactly once however often the window repaints beneath it, and nowhere once hidden or moved.
TEST_F(X11DisplayTest, TheSystemCaretShowsInvertedWhereItStands) {
  MakeWindow(u"カーソル");
  ASSERT_FALSE(HasFatalFailure());
  RECT placed{};
  GetWindowRect(top, &placed);
  POINT client{0, 0};
  ClientToScreen(top, &client);
  // Screen pixels differing from the window's own picture, and whether each caret pixel at
  // (x, y) of the client area is the inverse of the picture's.
  auto differing = [&](int x, int y, int* count) {
    UpdateWindow(top);
    PumpUntil([] { return true; }, 50);
    cairo_surface_t* own = CaptureWindow(top);
    bool inverted = false;
    for (int attempt = 0; attempt < 20; ++attempt) {
      cairo_surface_t* screen = driver->Screenshot();
      *count = DifferingPixels(screen, own, POINT{placed.left, placed.top});
      if (x >= 0) {
        cairo_surface_flush(screen);
        auto pixel = [](cairo_surface_t* s, int px, int py) {
          return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                        py * cairo_image_surface_get_stride(s))[px] & 0xFFFFFF;
        };
        inverted = true;
        for (int dy = 0; dy < 16; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            inverted = inverted && pixel(screen, client.x + x + dx, client.y + y + dy) ==
                                       (~pixel(own, client.x - placed.left + x + dx, client.y - placed.top + y + dy) & 0xFFFFFF);
      }
      cairo_surface_destroy(screen);
      if (*count == (x >= 0 ? 32 : 0) && (x < 0 || inverted)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    cairo_surface_destroy(own);
    return inverted;
  };
  int count = -1;
  ASSERT_TRUE(CreateCaret(top, nullptr, 2, 16));
  ASSERT_TRUE(SetCaretPos(280, 60));
  differing(-1, -1, &count);
  EXPECT_EQ(count, 0) << "a caret not yet shown is not drawn";
  ASSERT_TRUE(ShowCaret(top));
  EXPECT_TRUE(differing(280, 60, &count));
  EXPECT_EQ(count, 32) << "the caret is 2 x 16 pixels";
  // A repaint beneath it draws it once, not twice (which would take it away).
  InvalidateRect(top, nullptr, TRUE);
  EXPECT_TRUE(differing(280, 60, &count));
  EXPECT_EQ(count, 32);
  ASSERT_TRUE(SetCaretPos(300, 90));
  EXPECT_TRUE(differing(300, 90, &count)) << "it moves";
  EXPECT_EQ(count, 32) << "and leaves nothing where it was";
  ASSERT_TRUE(HideCaret(top));
  differing(-1, -1, &count);
  EXPECT_EQ(count, 0) << "hidden, the window shows as painted";
  ASSERT_TRUE(ShowCaret(top));
  ASSERT_TRUE(DestroyCaret());
  differing(-1, -1, &count);
  EXPECT_EQ(count, 0) << "destroyed, it is gone";
}

TEST_F(X11DisplayTest, TitleInUtf8AndTheCloseRequestClosesTheWindow) {
  MakeWindow(u"ＨＴＭＬ分析・編集");
  ASSERT_FALSE(HasFatalFailure());
  const unsigned long window = display->XWindowOf(top);
  EXPECT_EQ(Utf8Property(driver->Connection(), window, "_NET_WM_NAME"), "ＨＴＭＬ分析・編集");
  SetWindowTextW(top, u"別の題名");
  UpdateWindow(top);
  EXPECT_TRUE(PumpUntil([&] { return Utf8Property(driver->Connection(), window, "_NET_WM_NAME") == "別の題名"; }));

  // A window manager asks a window to close with a WM_DELETE_WINDOW message.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(driver->Connection(), "WM_PROTOCOLS", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(XInternAtom(driver->Connection(), "WM_DELETE_WINDOW", False));
  XSendEvent(driver->Connection(), window, False, NoEventMask, &request);
  XSync(driver->Connection(), False);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(top); })) << "WM_CLOSE reached the window";
  EXPECT_EQ(display->XWindowOf(top), 0u);
}

}  // namespace

TEST_F(X11DisplayTest, TheWindowFollowsWhereTheWindowManagerPutsIt) {
  MakeWindow(u"移動");
  ASSERT_FALSE(HasFatalFailure());
  Display* wm = driver->Connection();
  const unsigned long window = display->XWindowOf(top);
  // The window manager puts the window into a frame of its own, so its real notices place it
  // inside the frame.
  const Window frame = XCreateSimpleWindow(wm, DefaultRootWindow(wm), 120, 70, 360, 220, 0, 0, 0);
  XMapWindow(wm, frame);
  XReparentWindow(wm, window, frame, 0, 20);
  XSync(wm, False);
  // A move of the frame is told with a synthetic notice in root coordinates.
  XEvent moved{};
  moved.xconfigure.type = ConfigureNotify;
  moved.xconfigure.event = moved.xconfigure.window = window;
  moved.xconfigure.x = 120;
  moved.xconfigure.y = 90;
  moved.xconfigure.width = 360;
  moved.xconfigure.height = 200;
  XSendEvent(wm, window, False, StructureNotifyMask, &moved);
  XSync(wm, False);
  RECT r{};
  EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(top, &r) && r.left == 120 && r.top == 90; }));
  EXPECT_EQ(r.right - r.left, 360);
  // A resize by the window manager resizes the window (and its surface).
  XResizeWindow(wm, window, 300, 150);
  XSync(wm, False);
  EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(top, &r) && r.right - r.left == 300 && r.bottom - r.top == 150; }));
  EXPECT_EQ(r.left, 120);
  // The program's own moves are not undone by the notices they cause.
  MoveWindow(top, 10, 20, 340, 180, TRUE);
  MoveWindow(top, 30, 40, 320, 160, TRUE);
  PumpUntil([] { return false; }, 500);  // every notice arrives meanwhile
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 320);
  EXPECT_EQ(r.bottom - r.top, 160);
}

// Without a window manager the window's parent is the root: a move by another program comes as
// a real notice in screen coordinates and is followed, as the window manager's moves are.
TEST_F(X11DisplayTest, AMoveByAnotherProgramWithoutAWindowManagerIsFollowed) {
  MakeWindow(u"外から移動");
  ASSERT_FALSE(HasFatalFailure());
  Display* other = driver->Connection();
  const unsigned long window = display->XWindowOf(top);
  RECT r{};
  for (const POINT to : {POINT{150, 100}, POINT{5, 7}}) {
    XMoveWindow(other, window, to.x, to.y);
    XSync(other, False);
    EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(top, &r) && r.left == to.x && r.top == to.y; }))
        << "after the move to " << to.x << ", " << to.y << " the window is at " << r.left << ", " << r.top;
    EXPECT_EQ(r.right - r.left, 360);
  }
  // The program's own moves still stand.
  MoveWindow(top, 30, 40, 320, 160, TRUE);
  PumpUntil([] { return false; }, 500);
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
}

// Focus that the window manager gives to another top-level window activates it.
// A resize from outside back to the size the window was made with is followed: the program's
// first placing of its new window asks for nothing new and brings no notice, so that size is
// not one of its own still to come.
TEST_F(X11DisplayTest, AResizeFromOutsideBackToTheFirstSizeIsFollowed) {
  MakeWindow(u"大きさ");
  ASSERT_FALSE(HasFatalFailure());
  Display* wm = driver->Connection();
  const unsigned long window = display->XWindowOf(top);
  RECT r{};
  for (const SIZE size : {SIZE{400, 220}, SIZE{360, 200}}) {
    XResizeWindow(wm, window, static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
    XSync(wm, False);
    EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(top, &r) && r.right - r.left == size.cx && r.bottom - r.top == size.cy; }))
        << "after the resize to " << size.cx << " x " << size.cy << " the window is " << r.right - r.left << " x "
        << r.bottom - r.top;
  }
}

// A window made smaller from outside shows, on the X screen, what the windows inside it paint
// afterwards, also inside a holder that answers its paint by validating alone (as the editor's
// design view does): the holder used to be asked for ever and the window inside it showed
// nothing but its parent's background until the window grew again.
// The test thread alone touches these.
HWND g_holder = nullptr;
HWND g_inner = nullptr;
WNDPROC g_topProc = nullptr;
WNDPROC g_holderProc = nullptr;
LRESULT LayingOutProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && g_holder) {
    const int width = LOWORD(lParam), height = HIWORD(lParam);
    MoveWindow(g_holder, 10, 60, width - 20, height - 70, TRUE);
    MoveWindow(g_inner, 0, 0, width - 20, height - 70, TRUE);
  }
  return CallWindowProcW(g_topProc, hwnd, message, wParam, lParam);
}
LRESULT ValidatingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CallWindowProcW(g_holderProc, hwnd, message, wParam, lParam);
  ValidateRect(hwnd, nullptr);
  return 0;
}

TEST_F(X11DisplayTest, AWindowMadeSmallerFromOutsideShowsWhatItsChildrenPaint) {
  MakeWindow(u"縮小");
  ASSERT_FALSE(HasFatalFailure());
  g_holder = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 10, 60, 100, 100, top, nullptr, nullptr, nullptr);
  g_inner = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 100, 100, g_holder, nullptr,
                            nullptr, nullptr);
  ASSERT_TRUE(g_holder && g_inner);
  g_holderProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(g_holder, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ValidatingProc)));
  g_topProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LayingOutProc)));
  Display* wm = driver->Connection();
  const unsigned long window = display->XWindowOf(top);
  // Dark where the inner window lies, as the X server shows the window (not its surface).
  auto innerShows = [&] {
    RECT outer{}, inner{};
    GetWindowRect(top, &outer);
    GetWindowRect(g_inner, &inner);
    const int x = (inner.left + inner.right) / 2 - outer.left, y = (inner.top + inner.bottom) / 2 - outer.top;
    XImage* image = XGetImage(wm, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
  };
  for (const SIZE size : {SIZE{420, 260}, SIZE{380, 230}, SIZE{300, 180}}) {
    XResizeWindow(wm, window, static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
    XSync(wm, False);
    RECT r{};
    ASSERT_TRUE(PumpUntil([&] { return GetWindowRect(top, &r) && r.right - r.left == size.cx && r.bottom - r.top == size.cy; }));
    EXPECT_TRUE(PumpUntil([&] { return innerShows(); }))
        << "after the resize to " << size.cx << " x " << size.cy << " the inner window does not show";
  }
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_topProc));
  g_holder = g_inner = nullptr;
}

TEST_F(X11DisplayTest, FocusFromTheWindowManagerActivatesTheWindow) {
  MakeWindow(u"最初");
  ASSERT_FALSE(HasFatalFailure());
  HWND second = CreateWindowExW(0, u"Static", u"二番目", WS_OVERLAPPEDWINDOW, 420, 30, 200, 120, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  ShowWindow(second, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return display->XWindowOf(second) != 0; }));
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == second; }));
  Display* wm = driver->Connection();
  // The X focus follows the second window once the server has mapped it.
  EXPECT_TRUE(PumpUntil([&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(wm, &focus, &revert);
    return focus == display->XWindowOf(second);
  }));
  PumpUntil([] { return false; }, 100);
  XSetInputFocus(wm, display->XWindowOf(top), RevertToParent, CurrentTime);
  XSync(wm, False);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == top; })) << "the first window is active again";
  XSetInputFocus(wm, display->XWindowOf(second), RevertToParent, CurrentTime);
  XSync(wm, False);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == second; }));
  DestroyWindow(second);
}

// The pointer leaving for the desktop ends hover tracking with WM_MOUSELEAVE.
std::atomic<int> g_leaves{0};
std::atomic<int> g_moves{0};
WNDPROC g_staticProc = nullptr;
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSELEAVE) ++g_leaves;
  if (message == WM_MOUSEMOVE) ++g_moves;
  return CallWindowProcW(g_staticProc, hwnd, message, wParam, lParam);
}

TEST_F(X11DisplayTest, LeavingForTheDesktopEndsHoverTracking) {
  MakeWindow(u"ホバー");
  ASSERT_FALSE(HasFatalFailure());
  g_staticProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  g_leaves = 0;
  g_moves = 0;
  driver->MoveTo(300, 180);  // inside the window, beside its edit field
  ASSERT_TRUE(PumpUntil([] { return g_moves > 0; }));
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, top, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  driver->MoveTo(600, 500);  // the bare desktop
  EXPECT_TRUE(PumpUntil([] { return g_leaves > 0; })) << "the window hears the pointer leave";
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(g_leaves, 1);
}

// A cursor the program made from bitmaps shows on X as drawn, with its hot spot.
TEST_F(X11DisplayTest, TheProgramsOwnCursorShowsAsDrawn) {
  MakeWindow(u"カーソル");
  ASSERT_FALSE(HasFatalFailure());
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* colourBits = nullptr;
  void* maskBits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &colourBits, nullptr, 0);
  HBITMAP mask = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &maskBits, nullptr, 0);
  ASSERT_TRUE(colour && mask && colourBits && maskBits);
  auto* pixels = static_cast<std::uint32_t*>(colourBits);
  auto* holes = static_cast<std::uint32_t*>(maskBits);
  for (int i = 0; i < 256; ++i) {
    const bool left = i % 16 < 8;  // an opaque red left half, a transparent right half
    pixels[i] = left ? 0xFFFF0000u : 0;
    holes[i] = left ? 0 : 0x00FFFFFFu;
  }
  ICONINFO parts{FALSE, 3, 4, mask, colour};
  HCURSOR cursor = CreateIconIndirect(&parts);
  ASSERT_NE(cursor, nullptr);
  driver->MoveTo(300, 180);
  PumpUntil([] { return false; }, 300);  // the move's own cursor is set first
  SetCursor(cursor);
  Display* wm = driver->Connection();
  XFixesCursorImage* shown = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {  // no messages are taken meanwhile, so nothing sets another cursor
    if (shown) XFree(shown);
    shown = XFixesGetCursorImage(wm);
    if (shown && shown->width == 16 && shown->height == 16) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 16) << "the cursor over the window is the program's";
  if (shown->width == 16 && shown->height == 16) {
    EXPECT_EQ(shown->xhot, 3);
    EXPECT_EQ(shown->yhot, 4);
    EXPECT_EQ(shown->pixels[5 * 16 + 2] & 0xFFFFFFFFu, 0xFFFF0000u);
    EXPECT_EQ(shown->pixels[5 * 16 + 12] >> 24 & 0xFF, 0u);
  }
  XFree(shown);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  DestroyCursor(cursor);
  DeleteObject(colour);
  DeleteObject(mask);
}

// A drop target that takes dropped files and remembers what came.
class RecordingDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    ++entered;
    FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    accepts = data && data->QueryGetData(&files) == S_OK;
    *effect = accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
    dropAt = pt;
    FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data->GetData(&files, &medium) == S_OK) {
      auto* drop = reinterpret_cast<HDROP>(medium.hGlobal);
      char16_t name[512] = {};
      if (DragQueryFileW(drop, 0, name, 512)) file = name;
      ReleaseStgMedium(&medium);
    }
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (data->GetData(&text, &medium) == S_OK) {
      typed = static_cast<const char16_t*>(GlobalLock(medium.hGlobal));
      GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  int entered = 0;
  bool accepts = false;
  POINTL dropAt{-1, -1};
  std::u16string file, typed;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
      *ppv = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
};

// Another program drags files and text over the window and drops them: the window's drop
// target gets them, and the other program hears that the drop was taken.
TEST_F(X11DisplayTest, DropsFromAnotherProgramReachTheDropTarget) {
  MakeWindow(u"ドロップ先");
  ASSERT_FALSE(HasFatalFailure());
  ScopedServiceOverride<IForeignDropSink*> keep(g_foreignDropSink, g_foreignDropSink.Get());
  InstallForeignDropSink();
  auto* target = new RecordingDropTarget;
  target->AddRef();
  ASSERT_EQ(RegisterDragDrop(top, target), S_OK);

  Display* other = driver->Connection();
  const Window ours = display->XWindowOf(top);
  auto atom = [&](const char* name) { return XInternAtom(other, name, False); };
  // The window says it takes drops.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* aware = nullptr;
  ASSERT_EQ(XGetWindowProperty(other, ours, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                               &aware), Success);
  ASSERT_NE(aware, nullptr);
  EXPECT_EQ(*reinterpret_cast<Atom*>(aware), 5u);
  XFree(aware);

  const Window source = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(other, atom("XdndSelection"), source, CurrentTime);
  auto send = [&](const char* message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ours;
    event.xclient.message_type = atom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(other, ours, False, NoEventMask, &event);
    XFlush(other);
  };
  const std::string uris = "file:///tmp/%E3%83%9A%E3%83%BC%E3%82%B8.html\r\n";
  long accepted = -1, finished = -1;
  Atom finishedAction = 0;
  // The other program's side: it answers requests for the data and hears the answers.
  auto serve = [&] {
    while (XPending(other) > 0) {
      XEvent event;
      XNextEvent(other, &event);
      if (event.type == SelectionRequest) {
        const XSelectionRequestEvent& request = event.xselectionrequest;
        std::string bytes = request.target == atom("text/uri-list") ? uris
                            : request.target == atom("UTF8_STRING") ? std::string("ページ")
                                                                    : std::string();
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        if (!bytes.empty()) {
          XChangeProperty(other, request.requestor, request.property, request.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
          reply.property = request.property;
        }
        XSendEvent(other, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(other);
      } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus")) {
        accepted = event.xclient.data.l[1] & 1;
      } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) {
        finished = event.xclient.data.l[1] & 1;
        finishedAction = static_cast<Atom>(event.xclient.data.l[2]);
      }
    }
  };
  send("XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), static_cast<long>(atom("UTF8_STRING")), 0);
  RECT place{};
  GetWindowRect(top, &place);
  const long x = place.left + 300, y = place.top + 150;
  send("XdndPosition", 0, (x << 16) | y, CurrentTime, static_cast<long>(atom("XdndActionCopy")));
  EXPECT_TRUE(PumpUntil([&] {
    serve();
    if (accepted != 1) send("XdndPosition", 0, (x << 16) | y, CurrentTime, static_cast<long>(atom("XdndActionCopy")));
    return accepted == 1;
  })) << "the window takes the files";
  EXPECT_GE(target->entered, 1);
  send("XdndDrop", 0, CurrentTime, 0, 0);
  EXPECT_TRUE(PumpUntil([&] {
    serve();
    return finished >= 0;
  })) << "the other program hears the drop's end";
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(finishedAction, atom("XdndActionCopy"));
  EXPECT_EQ(target->file, u"/tmp/ページ.html");
  EXPECT_EQ(target->typed, u"ページ");
  EXPECT_EQ(target->dropAt.x, x);
  EXPECT_EQ(target->dropAt.y, y);
  RevokeDragDrop(top);
  target->Release();
  XDestroyWindow(other, source);
  XFlush(other);
}

TEST_F(X11DisplayTest, MessageBoxesShowAndAreAnsweredFromTheKeyboard) {
  struct Case {
    UINT style;
    unsigned long key;
    int answer;
  } cases[] = {
      {MB_YESNO | MB_DEFBUTTON2, XK_Return, IDNO},  // Enter presses the default button
      {MB_OKCANCEL, XK_Escape, IDCANCEL},
      {MB_OK, XK_Escape, IDOK},  // a lone OK is also what Esc answers
  };
  bool pictured = false;
  const DWORD tester = GetCurrentThreadId();
  for (const Case& c : cases) {
    std::atomic<bool> answered{false};
    // The user: waits for the box to show, looks at it, and presses the key.
    std::thread user([&] {
      XTestDriver hand(server.Name());
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!hand.FindWindow("確認") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its first paint
      if (!pictured) {
        cairo_surface_t* shot = hand.Screenshot();
        cairo_surface_write_to_png(shot, QV_OUTPUT_DIR "/x11-message-box.png");
        cairo_surface_destroy(shot);
        pictured = true;
      }
      hand.Press(c.key);
      // A box the key did not end is ended by telling the thread to quit, so the test fails
      // instead of waiting for ever.
      for (int i = 0; i < 250 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!answered) PostThreadMessageW(tester, WM_QUIT, 0, 0);
    });
    const int answer = MessageBoxW(nullptr, u"ファイルを保存しますか？\nsaved.html", u"確認", c.style);
    answered = true;
    user.join();
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_EQ(answer, c.answer) << std::hex << c.style;
  }
}

namespace {

void PutOnClipboard(UINT format, const void* data, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);
  SetClipboardData(format, memory);
}

std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const char16_t*>(GlobalLock(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

std::string ClipboardBytes(UINT format) {
  std::string bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE memory = GetClipboardData(format)) {
    bytes.assign(static_cast<const char*>(GlobalLock(memory)), GlobalSize(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return bytes;
}

// What xclip reads from the CLIPBOARD selection as `type`, asked again until it answers
// `expected` (the selection is claimed a moment after the copy) or five seconds pass.
std::string XclipReads(const std::string& display, const std::string& type, const std::string& expected) {
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    RunProgram({"xclip", "-selection", "clipboard", "-o", "-t", type}, display, "", &output, 2000);
    if (output == expected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return output;
}

}  // namespace

TEST_F(X11DisplayTest, TheClipboardGoesBothWaysWithTheDesktop) {
  if (FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
  const std::string name = server.Name();
  // Copied in the program: text, HTML and a private format.
  const std::u16string text = u"日本語の text";
  const std::string html = ClipboardHtmlFromFragment("<b>太字</b>");
  const UINT htmlFormat = RegisterClipboardFormatW(u"HTML Format");
  const UINT privateFormat = RegisterClipboardFormatW(u"Quorvane Element/1");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * 2);
  PutOnClipboard(htmlFormat, html.c_str(), html.size() + 1);
  PutOnClipboard(privateFormat, "\x01\x02id", 4);
  CloseClipboard();
  EXPECT_EQ(XclipReads(name, "UTF8_STRING", "日本語の text"), "日本語の text");
  EXPECT_EQ(XclipReads(name, "text/plain;charset=utf-8", "日本語の text"), "日本語の text");
  EXPECT_EQ(XclipReads(name, "text/html", "<b>太字</b>"), "<b>太字</b>");
  EXPECT_EQ(XclipReads(name, "application/x-quorvane-Quorvane%20Element%2F1", "\x01\x02id"), "\x01\x02id");

  // Copied in another program: plain text, then HTML, reach the program's clipboard.
  pid_t other = StartProgram({"xclip", "-quiet", "-selection", "clipboard", "-i", "-t", "UTF8_STRING"}, name,
                             "ほかのプログラム");
  ASSERT_GT(other, 0);
  EXPECT_TRUE(PumpUntil([] { return ClipboardText() == u"ほかのプログラム"; })) << "text from xclip";
  EXPECT_FALSE(IsClipboardFormatAvailable(privateFormat)) << "the old copy is gone";
  StopProgram(other);
  other = StartProgram({"xclip", "-quiet", "-selection", "clipboard", "-i", "-t", "text/html"}, name, "<i>斜体</i>");
  ASSERT_GT(other, 0);
  // The format shows while the reader is still putting the import on the clipboard, which
  // it holds open meanwhile (a paste then finds it busy, as on any desktop): wait for the bytes.
  std::string pasted;
  EXPECT_TRUE(PumpUntil([&] { return !(pasted = ClipboardBytes(htmlFormat)).empty(); })) << "HTML from xclip";
  EXPECT_EQ(FragmentFromClipboardHtml(pasted.c_str()), "<i>斜体</i>");
  EXPECT_NE(pasted.find("StartFragment:"), std::string::npos);
  StopProgram(other);
}

// Text larger than one request of the X server may carry goes in pieces, both ways.
TEST_F(X11DisplayTest, LargeClipboardTextGoesInPiecesBothWays) {
  if (FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
  const std::string name = server.Name();
  // About 2 MB of UTF-8 copied in the program: several of its pieces.
  std::u16string big;
  for (int line = 0; big.size() < 700 * 1024; ++line) big += u"行 " + Utf8ToUtf16(std::to_string(line)) + u" です\n";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  PutOnClipboard(CF_UNICODETEXT, big.c_str(), (big.size() + 1) * 2);
  CloseClipboard();
  const std::string expected = Utf16ToUtf8(big);
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    RunProgram({"xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"}, name, "", &output, 10000);
    if (output == expected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output == expected) << "xclip read the whole text";

  // About 6 MB copied in another program, which sends it in pieces too.
  std::string incoming;
  for (int line = 0; incoming.size() < (6u << 20); ++line) incoming += "line " + std::to_string(line) + "\n";
  const pid_t other = StartProgram({"xclip", "-quiet", "-selection", "clipboard", "-i", "-t", "UTF8_STRING"}, name,
                                   incoming);
  ASSERT_GT(other, 0);
  const std::u16string wanted = Utf8ToUtf16(incoming);
  EXPECT_TRUE(PumpUntil([&] { return ClipboardText().size() == wanted.size(); }, 30000)) << "the text from xclip";
  EXPECT_TRUE(ClipboardText() == wanted);
  StopProgram(other);
}
