// Drags of our own dropped on another program's window over X11: the other program plays an
// XDND target from an X connection and a thread of its own, and the pointer is moved through
// XTest while the program runs its drag loop. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "XvfbSession.h"
#include "tests/support/X11TestDisplay.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/com/BytesDataObject.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/display/HtmlClipboardFormat.h"
#include "platform/display/X11Display.h"
#include "platform/display/X11DragSource.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/ShellDrop.h"
#include "platform/win/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits on another thread until `done` holds; false after five seconds.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string TextBlock(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(char16_t));
}

UINT HtmlFormat() { return RegisterClipboardFormatW(u"HTML Format"); }

// Another program's window that takes drops (XdndAware, version 5), at (420, 260), 200 x 200.
// How it answers is set before it starts; what it saw is read once the drag is over.
class OtherProgramTarget {
 public:
  struct Behaviour {
    bool answersPositions = true;
    bool finishes = true;
    const char* action = "XdndActionCopy";  // what it says it does with the drop
    bool throughProxy = false;              // its messages go to a proxy window
  };

  struct Seen {
    int enters = 0, positions = 0, leaves = 0, drops = 0;
    std::vector<std::string> offered;
    std::string utf8, plain, html;
    POINT lastPosition{-1, -1};
  };

  bool Start(const std::string& displayName, const Behaviour& behaviour) {
    m_behaviour = behaviour;
    m_display = XOpenDisplay(displayName.c_str());
    if (!m_display) return false;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 420, 260, 200, 200, 0, 0, 0);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(m_display, m_window, CWOverrideRedirect, &attributes);
    const Atom version = 5;
    Window hears = m_window;
    if (behaviour.throughProxy) {
      hears = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), -10, -10, 1, 1, 0, 0, 0);
      XChangeProperty(m_display, m_window, Intern("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&hears), 1);
      XChangeProperty(m_display, hears, Intern("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&hears), 1);
    }
    XChangeProperty(m_display, hears, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XSelectInput(m_display, m_window, PropertyChangeMask);  // the pieces of large data
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
    m_thread = std::thread([this] { Run(); });
    return true;
  }

  ~OtherProgramTarget() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_display) XCloseDisplay(m_display);
  }

  Seen Get() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_seen;
  }

 private:
  Atom Intern(const char* name) { return XInternAtom(m_display, name, False); }

  void Reply(Window source, const char* type, long l1, long l2, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = source;
    event.xclient.message_type = Intern(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_window);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_display, source, False, NoEventMask, &event);
    XFlush(m_display);
  }

  // Reads the dragged data of one type, as a target does once the drop came.
  std::string Read(const char* type, unsigned long time) {
    XConvertSelection(m_display, Intern("XdndSelection"), Intern(type), Intern("DROPPED"), m_window, time);
    XFlush(m_display);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
      XEvent event;
      if (!XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      if (event.xselection.property == None) return "(refused)";
      Atom actual;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      std::string bytes;
      if (XGetWindowProperty(m_display, m_window, Intern("DROPPED"), 0, 1 << 20, True, AnyPropertyType, &actual,
                             &format, &count, &after, &data) == Success && data) {
        bytes.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
      }
      return actual == Intern("INCR") ? ReadPieces(deadline) : bytes;
    }
    return "(no answer)";
  }

  // The pieces of a large transfer: each deleted property asks for the next, and an empty
  // piece ends it.
  std::string ReadPieces(Clock::time_point deadline) {
    std::string bytes;
    while (Clock::now() < deadline) {
      XEvent event;
      if (!XCheckTypedWindowEvent(m_display, m_window, PropertyNotify, &event)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      if (event.xproperty.atom != Intern("DROPPED") || event.xproperty.state != PropertyNewValue) continue;
      Atom actual;
      int format;
      unsigned long count = 0, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(m_display, m_window, Intern("DROPPED"), 0, 1 << 20, True, AnyPropertyType, &actual,
                             &format, &count, &after, &data) != Success)
        return "(broken piece)";
      // The notice of the announcement itself, already read and deleted.
      if (actual == None) continue;
      if (data) {
        bytes.append(reinterpret_cast<char*>(data), count);
        XFree(data);
      }
      if (count == 0) return bytes;
    }
    return "(pieces stopped)";
  }

  void Run() {
    while (!m_stop) {
      if (XPending(m_display) == 0) {
        pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
        poll(&wait, 1, 10);
        continue;
      }
      XEvent event;
      XNextEvent(m_display, &event);
      if (event.type != ClientMessage || static_cast<Window>(event.xclient.window) != m_window) continue;
      const XClientMessageEvent& message = event.xclient;
      const auto source = static_cast<Window>(message.data.l[0]);
      std::lock_guard<std::mutex> guard(m_mutex);
      if (message.message_type == Intern("XdndEnter")) {
        ++m_seen.enters;
        m_seen.offered.clear();
        for (int i = 2; i <= 4; ++i)
          if (message.data.l[i])
            if (char* name = XGetAtomName(m_display, static_cast<Atom>(message.data.l[i]))) {
              m_seen.offered.emplace_back(name);
              XFree(name);
            }
        if (message.data.l[1] & 1) m_seen.offered.emplace_back("(more in the list)");
      } else if (message.message_type == Intern("XdndPosition")) {
        ++m_seen.positions;
        m_seen.lastPosition = POINT{static_cast<LONG>(message.data.l[2] >> 16 & 0xFFFF),
                                    static_cast<LONG>(message.data.l[2] & 0xFFFF)};
        if (m_behaviour.answersPositions)
          Reply(source, "XdndStatus", 1, 0, static_cast<long>(Intern(m_behaviour.action)));
      } else if (message.message_type == Intern("XdndLeave")) {
        ++m_seen.leaves;
      } else if (message.message_type == Intern("XdndDrop")) {
        ++m_seen.drops;
        const auto time = static_cast<unsigned long>(message.data.l[2]);
        m_seen.utf8 = Read("UTF8_STRING", time);
        m_seen.plain = Read("text/plain;charset=utf-8", time);
        m_seen.html = Read("text/html", time);
        if (m_behaviour.finishes) Reply(source, "XdndFinished", 1, static_cast<long>(Intern(m_behaviour.action)), 0);
      }
    }
  }

  Behaviour m_behaviour;
  Display* m_display = nullptr;
  Window m_window = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  Seen m_seen;
};

// The dragging side's source: drops when the button comes up, cancels on Esc.
class ButtonDropSource final : public IDropSource, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    started = true;
    if (escape) return DRAGDROP_S_CANCEL;
    return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    if (effect != DROPEFFECT_NONE) shownEffect = effect;
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  std::atomic<bool> started{false};
  DWORD shownEffect = DROPEFFECT_NONE;  // the last effect other than none the loop showed

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
      *ppv = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
};

class X11DragSourceTest : public X11TestDisplay {
 protected:
  void SetUp() override {
    SetUpDisplay(true);
    if (!DisplayReady()) return;
    AfxRegisterStandardControls();
    // Our window at (40, 30), 360 x 200: the other program's at (420, 260) is clear of it.
    top = CreateWindowExW(0, u"Static", u"ドラッグ元", WS_OVERLAPPEDWINDOW, 40, 30, 360, 200, nullptr, nullptr,
                          nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    ASSERT_TRUE(PumpUntil([&] { return display->XWindowOf(top) != 0; }));
    source = new ButtonDropSource;
    source->AddRef();
    const std::u16string text = u"ページの文字";
    const std::vector<std::pair<UINT, std::string>> formats{
        {CF_UNICODETEXT, TextBlock(text)}, {HtmlFormat(), ClipboardHtmlFromFragment("<p>段落と<b>太字</b></p>")}};
    ASSERT_EQ(CreateBytesDataObject(formats, &data), S_OK);
  }

  void TearDown() override {
    if (data) data->Release();
    if (source) source->Release();
    if (top && IsWindow(top)) DestroyWindow(top);
    TearDownDisplay();
  }

  // Presses the left button inside our window, as a drag starts, and waits until the window
  // system knows it is held.
  void PressInsideOurWindow() {
    driver->MoveTo(150, 100);
    XTestFakeButtonEvent(driver->Connection(), 1, True, CurrentTime);
    XSync(driver->Connection(), False);
    ASSERT_TRUE(PumpUntil([] { return GetKeyState(VK_LBUTTON) < 0; })) << "the press did not arrive";
  }

  // Runs the drag on this thread while `user` moves the pointer and keys on another, which
  // begins once the drag loop is running. Answers DoDragDrop's result.
  HRESULT Drag(const std::function<void(XTestDriver&)>& user, DWORD okEffects, DWORD* effect) {
    std::thread hand([&] {
      XTestDriver own(server.Name());
      if (!WaitFor([&] { return source->started.load(); })) return;
      user(own);
    });
    const HRESULT result = DoDragDrop(data, source, okEffects, effect);
    hand.join();
    return result;
  }

  HWND top = nullptr;
  ButtonDropSource* source = nullptr;
  IDataObject* data = nullptr;
};

void Release(XTestDriver& hand) {
  XTestFakeButtonEvent(hand.Connection(), 1, False, CurrentTime);
  XSync(hand.Connection(), False);
}

// Moves over the other program's window until it has heard the drag at the place moved to.
bool MoveOver(XTestDriver& hand, OtherProgramTarget& target, int x, int y) {
  hand.MoveTo(x, y);
  return WaitFor([&] {
    const auto seen = target.Get();
    return seen.lastPosition.x == x && seen.lastPosition.y == y;
  });
}

}  // namespace

// Dropped on another program's window, the text and the HTML reach it in UTF-8, and the drag
// ends with the effect that program reports: a move tells the caller to delete its text. A
// window that hears through a proxy is found and dropped on all the same.
TEST_F(X11DragSourceTest, TextAndHtmlReachTheOtherProgram) {
  struct Case {
    const char* action;
    bool throughProxy;
    DWORD effect;
  } cases[] = {
      {"XdndActionCopy", false, DROPEFFECT_COPY},
      {"XdndActionMove", false, DROPEFFECT_MOVE},
      {"XdndActionCopy", true, DROPEFFECT_COPY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.throughProxy ? " through a proxy" : ""));
    OtherProgramTarget target;
    OtherProgramTarget::Behaviour behaviour;
    behaviour.action = c.action;
    behaviour.throughProxy = c.throughProxy;
    ASSERT_TRUE(target.Start(server.Name(), behaviour));
    source->started = false;
    source->shownEffect = DROPEFFECT_NONE;
    PressInsideOurWindow();
    ASSERT_FALSE(HasFatalFailure());
    bool heard = false;
    DWORD effect = 0xFF;
    const HRESULT result = Drag(
        [&](XTestDriver& hand) {
          hand.MoveTo(200, 120);
          heard = MoveOver(hand, target, 500, 350) && MoveOver(hand, target, 510, 360);
          Release(hand);
        },
        DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    EXPECT_TRUE(heard) << "the other program heard where the pointer was";
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(source->shownEffect, c.effect) << "the drag showed what the other program would do";
    const auto seen = target.Get();
    EXPECT_EQ(seen.enters, 1);
    EXPECT_EQ(seen.drops, 1);
    EXPECT_EQ(seen.leaves, 0);
    EXPECT_EQ(seen.offered, (std::vector<std::string>{"text/plain;charset=utf-8", "UTF8_STRING", "text/html"}));
    EXPECT_EQ(seen.utf8, "ページの文字");
    EXPECT_EQ(seen.plain, "ページの文字");
    EXPECT_EQ(seen.html, "<p>段落と<b>太字</b></p>");
  }
}

// A page larger than one request carries reaches the other program whole, in pieces.
TEST_F(X11DragSourceTest, LargeHtmlGoesInPieces) {
  std::string fragment;
  while (fragment.size() < 700 * 1024) fragment += "<p>長い段落 " + std::to_string(fragment.size()) + "</p>\n";
  data->Release();
  data = nullptr;
  const std::vector<std::pair<UINT, std::string>> formats{{CF_UNICODETEXT, TextBlock(u"短い")},
                                                          {HtmlFormat(), ClipboardHtmlFromFragment(fragment)}};
  ASSERT_EQ(CreateBytesDataObject(formats, &data), S_OK);
  OtherProgramTarget target;
  ASSERT_TRUE(target.Start(server.Name(), {}));
  PressInsideOurWindow();
  ASSERT_FALSE(HasFatalFailure());
  DWORD effect = 0xFF;
  const HRESULT result = Drag(
      [&](XTestDriver& hand) {
        MoveOver(hand, target, 500, 350);
        Release(hand);
      },
      DROPEFFECT_COPY, &effect);
  EXPECT_EQ(result, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  const auto seen = target.Get();
  EXPECT_EQ(seen.utf8, "短い");
  EXPECT_EQ(seen.html.size(), fragment.size());
  EXPECT_TRUE(seen.html == fragment) << "the pieces arrived whole and in order";
}

// A window that never answers, before the drop or after it, cannot hold the drag: it ends
// cancelled (nothing to delete) soon after the time an answer is waited for.
TEST_F(X11DragSourceTest, SilentTargetsLeaveTheDragCancelledInTime) {
  struct Case {
    const char* name;
    bool answersPositions, finishes;
    int drops;  // the drop goes only to a window that said it takes the data
  } cases[] = {
      {"no status", false, true, 0},
      {"no finish", true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OtherProgramTarget target;
    OtherProgramTarget::Behaviour behaviour;
    behaviour.answersPositions = c.answersPositions;
    behaviour.finishes = c.finishes;
    ASSERT_TRUE(target.Start(server.Name(), behaviour));
    source->started = false;
    PressInsideOurWindow();
    ASSERT_FALSE(HasFatalFailure());
    Clock::time_point released;
    DWORD effect = 0xFF;
    const HRESULT result = Drag(
        [&](XTestDriver& hand) {
          MoveOver(hand, target, 500, 350);
          released = Clock::now();
          Release(hand);
        },
        DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    const auto waited = Clock::now() - released;
    EXPECT_EQ(result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // Other dragging programs give up on a silent window within a few seconds too.
    EXPECT_LT(waited, std::chrono::seconds(5));
    if (c.drops == 0) {
      // The leave goes out as the drag ends; the other program hears it a moment later.
      EXPECT_TRUE(WaitFor([&] { return target.Get().leaves == 1; })) << "the silent window was left";
    }
    EXPECT_EQ(target.Get().drops, c.drops);
  }
}

// Coming back to our window leaves the other program's window, and Esc cancels the drag
// with a leave and no drop.
TEST_F(X11DragSourceTest, ComingBackAndEscLeaveTheOtherProgram) {
  OtherProgramTarget target;
  ASSERT_TRUE(target.Start(server.Name(), {}));
  PressInsideOurWindow();
  ASSERT_FALSE(HasFatalFailure());
  int leavesAfterComingBack = -1;
  DWORD effect = 0xFF;
  const HRESULT result = Drag(
      [&](XTestDriver& hand) {
        MoveOver(hand, target, 500, 350);
        hand.MoveTo(150, 120);
        WaitFor([&] { return target.Get().leaves == 1; });
        leavesAfterComingBack = target.Get().leaves;
        MoveOver(hand, target, 505, 355);
        hand.Press(XK_Escape);
      },
      DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  EXPECT_EQ(leavesAfterComingBack, 1);
  EXPECT_EQ(result, DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_TRUE(WaitFor([&] { return target.Get().leaves == 2; })) << "Esc left the other program's window";
  const auto seen = target.Get();
  EXPECT_EQ(seen.enters, 2);
  EXPECT_EQ(seen.leaves, 2);
  EXPECT_EQ(seen.drops, 0);
  // The button is still held: let it go for the next test.
  Release(*driver);
}

// What other programs are offered for each kind of dragged data.
TEST(X11DragOffer, FormatsBecomeDesktopTypes) {
  // A file list of two absolute names (one needing escapes) and a relative one.
  auto files = [](const std::vector<std::u16string>& names) {
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::string block(reinterpret_cast<const char*>(&header), sizeof header);
    for (const auto& name : names) block += TextBlock(name);
    block.append(2, '\0');
    return block;
  };
  using Offer = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, std::string>> formats;
    Offer offer;
  } cases[] = {
      {"text ends at its terminator", {{CF_UNICODETEXT, TextBlock(u"あ b") + std::string(6, 'x')}},
       {{"text/plain;charset=utf-8", "あ b"}, {"UTF8_STRING", "あ b"}}},
      {"text of an odd size", {{CF_UNICODETEXT, std::string("a\0b", 3)}},
       {{"text/plain;charset=utf-8", "a"}, {"UTF8_STRING", "a"}}},
      {"html alone offers its fragment", {{HtmlFormat(), ClipboardHtmlFromFragment("<i>x</i>")}},
       {{"text/html", "<i>x</i>"}}},
      {"files as addresses", {{CF_HDROP, files({u"/tmp/a b.html", u"rel.css", u"/ページ/c#1.css"})}},
       {{"text/uri-list",
         "file:///tmp/a%20b.html\r\nfile:///%E3%83%9A%E3%83%BC%E3%82%B8/c%231.css\r\n"}}},
      {"a broken file list offers nothing", {{CF_HDROP, std::string("\x01\x02", 2)}}, {}},
      {"other formats are not offered", {{CF_TEXT, std::string("abc\0", 4)}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DesktopOfferOfDragData(ForeignDragData{c.formats}), c.offer);
  }
}
