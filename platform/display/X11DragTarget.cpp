#include "platform/display/X11DragTarget.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/display/DesktopDragData.h"
#include "platform/win/ForeignDrop.h"
#include "platform/win/Input.h"
#include "platform/win/WindowThreadTask.h"

namespace {

constexpr long kVersion = 5;
// Drop effects as the drag-and-drop library numbers them.
constexpr DWORD kCopy = 1, kMove = 2, kLink = 4;
constexpr DWORD kLeftButton = 0x0001;  // MK_LBUTTON: a drag from another program holds it
// Data that comes in pieces is kept up to this size; a type that grows beyond it is dropped
// from the drag rather than have another program fill the memory.
constexpr size_t kMostIncoming = 256u << 20;

// The drop target under the pointer is left, on the window's thread.
void QueueLeave(HWND hwnd, std::vector<std::function<void()>>& later) {
  later.push_back([hwnd] {
    RunOnWindowThread(hwnd, [] {
      if (IForeignDropSink* sink = g_foreignDropSink.Get()) sink->Leave();
    });
  });
}

}  // namespace

CX11DragTarget::CX11DragTarget(Display* display, std::mutex& lock) : m_display(display), m_lock(lock) {
  m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
  // Data in pieces arrives as new values of the window's property.
  XSelectInput(display, m_window, PropertyChangeMask);
}

void CX11DragTarget::DestroyLocked() { XDestroyWindow(m_display, m_window); }

unsigned long CX11DragTarget::Intern(const char* name) { return XInternAtom(m_display, name, False); }

void CX11DragTarget::MakeAwareLocked(unsigned long window) {
  const Atom version = kVersion;
  XChangeProperty(m_display, window, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

unsigned long CX11DragTarget::ActionOf(DWORD effect) {
  if (effect & kMove) return Intern("XdndActionMove");
  if (effect & kLink) return Intern("XdndActionLink");
  return Intern("XdndActionCopy");
}

bool CX11DragTarget::HandleClientMessageLocked(XEvent& event, HWND hwnd, std::vector<std::function<void()>>& later) {
  const XClientMessageEvent& message = event.xclient;
  if (message.format != 32) return false;
  const Atom type = message.message_type;
  const auto source = static_cast<unsigned long>(message.data.l[0]);
  if (type == Intern("XdndEnter")) {
    // A drag that never said goodbye: its target is left first.
    if (m_entered && m_hwnd) QueueLeave(m_hwnd, later);
    m_source = source;
    m_target = message.window;
    m_hwnd = hwnd;
    m_received.clear();
    m_wanted.clear();
    m_dataReady = m_entered = m_dropPending = m_fetching = m_positioned = m_incoming = false;
    m_incomingBytes.clear();
    m_time = CurrentTime;
    std::vector<Atom> offered;
    if (message.data.l[1] & 1) {
      // More than three types: the source lists them on its window.
      Atom actual;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(m_display, source, Intern("XdndTypeList"), 0, 1024, False, XA_ATOM, &actual, &format,
                             &count, &after, &data) == Success && data) {
        if (format == 32) offered.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
        XFree(data);
      }
    } else {
      for (int i = 2; i <= 4; ++i)
        if (message.data.l[i]) offered.push_back(static_cast<Atom>(message.data.l[i]));
    }
    std::vector<std::string> names;
    for (Atom atom : offered) {
      if (char* name = XGetAtomName(m_display, atom)) {
        names.emplace_back(name);
        XFree(name);
      }
    }
    // Asked for best first, so kept with the best last.
    for (const std::string& type : DesktopDragTypes())
      if (std::find(names.begin(), names.end(), type) != names.end()) m_wanted.insert(m_wanted.begin(), type);
    return true;
  }
  if (source != m_source || !m_source) return type == Intern("XdndPosition") || type == Intern("XdndLeave") ||
                                              type == Intern("XdndDrop");
  if (type == Intern("XdndPosition")) {
    const long where = message.data.l[2];
    m_point = POINT{static_cast<LONG>((where >> 16) & 0xFFFF), static_cast<LONG>(where & 0xFFFF)};
    m_time = static_cast<unsigned long>(message.data.l[3]);
    const Atom action = static_cast<Atom>(message.data.l[4]);
    m_okEffects = kCopy | (action == Intern("XdndActionMove") ? kMove : 0) | (action == Intern("XdndActionLink") ? kLink : 0);
    m_positioned = true;
    StartReadingLocked();
    if (m_dataReady)
      QueueEnterOrOverLocked(later);
    else  // the data is read first; until it has come, the window takes nothing
      SendStatusLocked(m_source, m_target, 0);
    return true;
  }
  if (type == Intern("XdndLeave")) {
    if (m_entered) QueueLeave(m_hwnd, later);
    m_source = 0;
    m_entered = false;
    return true;
  }
  if (type == Intern("XdndDrop")) {
    m_time = static_cast<unsigned long>(message.data.l[2]);
    m_dropPending = true;
    StartReadingLocked();
    if (m_dataReady) QueueEnterOrOverLocked(later);  // else once the data has come
    return true;
  }
  return false;
}

void CX11DragTarget::StartReadingLocked() {
  if (m_fetching) return;
  m_fetching = true;
  RequestNextLocked();
}

void CX11DragTarget::RequestNextLocked() {
  if (m_wanted.empty()) {
    m_dataReady = true;
    return;
  }
  XConvertSelection(m_display, Intern("XdndSelection"), Intern(m_wanted.back().c_str()), Intern("QUORVANE_XDND"),
                    m_window, m_time);
  XFlush(m_display);
}

bool CX11DragTarget::HandleSelectionLocked(XEvent& event, std::vector<std::function<void()>>& later) {
  if (event.type == PropertyNotify && event.xproperty.window == m_window) return HandlePieceLocked(event, later);
  if (event.type != SelectionNotify || event.xselection.requestor != m_window) return false;
  if (m_wanted.empty() || m_dataReady || !m_source || m_incoming) return true;
  const std::string asked = m_wanted.back();
  m_wanted.pop_back();
  if (event.xselection.property != None) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, m_window, event.xselection.property, 0, 1 << 24, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success && data) {
      const bool pieces = type == Intern("INCR");
      if (format == 8 && !pieces) m_received[asked].assign(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (pieces) {
        // Reading deleted the announcement, which asks the dragging program for the first piece.
        m_incoming = true;
        m_incomingType = asked;
        m_incomingBytes.clear();
        XFlush(m_display);
        return true;
      }
    }
  }
  TypeReadLocked(later);
  return true;
}

bool CX11DragTarget::HandlePieceLocked(XEvent& event, std::vector<std::function<void()>>& later) {
  const XPropertyEvent& change = event.xproperty;
  if (!m_incoming || change.state != PropertyNewValue || change.atom != Intern("QUORVANE_XDND")) return true;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m_display, m_window, change.atom, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success)
    return true;
  // Deleting the piece asks for the next one.
  const size_t size = data && format == 8 ? count : 0;
  const bool end = !data || count == 0;
  if (size > 0 && m_incomingBytes.size() <= kMostIncoming)
    m_incomingBytes.append(reinterpret_cast<const char*>(data), size);
  if (data) XFree(data);
  XFlush(m_display);
  if (!end) return true;
  // The empty piece ends the transfer.
  m_incoming = false;
  if (m_incomingBytes.size() <= kMostIncoming) m_received[m_incomingType] = std::move(m_incomingBytes);
  m_incomingBytes.clear();
  if (m_source) TypeReadLocked(later);
  return true;
}

void CX11DragTarget::TypeReadLocked(std::vector<std::function<void()>>& later) {
  RequestNextLocked();
  if (m_dataReady) {
    // Drags are told to the sink once their data is here: at once if the pointer has moved
    // in, or with the drop that came meanwhile.
    if (m_dropPending || m_positioned) QueueEnterOrOverLocked(later);
  }
}

void CX11DragTarget::QueueEnterOrOverLocked(std::vector<std::function<void()>>& later) {
  const bool enter = !m_entered;
  const bool drop = m_dropPending;
  const unsigned long source = m_source, target = m_target;
  m_entered = !drop;
  if (drop) {
    m_dropPending = false;
    m_source = 0;  // the drag ends with its drop
  }
  ForeignDragData data;
  if (enter) data = DragDataFromDesktopTypes(m_received);
  const std::weak_ptr<CX11DragTarget> self = weak_from_this();
  later.push_back([self, hwnd = m_hwnd, at = m_point, ok = m_okEffects, enter, drop, data = std::move(data), source,
                   target] {
    RunOnWindowThread(hwnd, [self, at, ok, enter, drop, data, source, target] {
      IForeignDropSink* sink = g_foreignDropSink.Get();
      DWORD effect = 0;
      if (sink) {
        if (enter) effect = sink->Enter(data, at, kLeftButton, ok);
        if (drop)
          effect = sink->Drop(at, kLeftButton, ok);
        else if (!enter)
          effect = sink->Over(at, kLeftButton, ok);
      }
      auto alive = self.lock();
      if (!alive) return;
      std::lock_guard<std::mutex> guard(alive->m_lock);
      if (drop)
        alive->SendFinishedLocked(source, target, effect);
      else
        alive->SendStatusLocked(source, target, effect);
    });
  });
}

void CX11DragTarget::SendToSourceLocked(unsigned long source, const char* type, long l1, long l2, long l4,
                                        unsigned long target) {
  XEvent reply{};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = m_display;
  reply.xclient.window = source;
  reply.xclient.message_type = Intern(type);
  reply.xclient.format = 32;
  reply.xclient.data.l[0] = static_cast<long>(target);
  reply.xclient.data.l[1] = l1;
  reply.xclient.data.l[2] = l2;
  reply.xclient.data.l[4] = l4;
  XSendEvent(m_display, source, False, NoEventMask, &reply);
  XFlush(m_display);
}

void CX11DragTarget::SendStatusLocked(unsigned long source, unsigned long target, DWORD effect) {
  // Bit 1 of the flags: send a position for every move, since targets differ inside one window.
  const long action = effect ? static_cast<long>(ActionOf(effect)) : 0;
  SendToSourceLocked(source, "XdndStatus", (effect ? 1 : 0) | 2, 0, action, target);
}

void CX11DragTarget::SendFinishedLocked(unsigned long source, unsigned long target, DWORD effect) {
  const long action = effect ? static_cast<long>(ActionOf(effect)) : 0;
  SendToSourceLocked(source, "XdndFinished", effect ? 1 : 0, action, 0, target);
}
