#include "platform/display/X11DragSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Utf.h"
#include "platform/display/HtmlClipboardFormat.h"
#include "platform/display/X11Clipboard.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Message.h"
#include "platform/win/ShellDrop.h"

namespace {

constexpr long kVersion = 5;
constexpr long kOldestVersion = 3;  // older targets speak a protocol too different to follow
// Drop effects and key states as the drag-and-drop library numbers them.
constexpr DWORD kCopy = 1, kMove = 2, kLink = 4;
constexpr DWORD kShift = 0x0004, kControl = 0x0008;
constexpr int kDeepest = 32;  // windows nest no deeper on any real desktop
// How long an answer of the other program is waited for before the drag goes on without it
// (other dragging programs give up after a few seconds as well).
constexpr std::chrono::milliseconds kAnswerTimeout{3000};

// A file address with every byte outside the unreserved set (and the slashes) escaped.
std::string UriOfLocalPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// The names of a file list's block, each an address on a line of its own; relative names
// (which no other program could find) are left out.
std::string UriListOfFileBlock(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return {};
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  auto* drop = reinterpret_cast<HDROP>(block);
  std::string list;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::u16string name(length + 1, u'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), length + 1));
    if (name.empty() || name[0] != u'/') continue;
    list += UriOfLocalPath(Utf16ToUtf8(name)) + "\r\n";
  }
  GlobalFree(block);
  return list;
}

// Text up to its terminator: a block may be larger than the text it holds.
std::string Utf8OfTextBlock(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return Utf16ToUtf8(text);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DesktopOfferOfDragData(const ForeignDragData& data) {
  const UINT html = RegisterClipboardFormatW(u"HTML Format");
  std::string text, fragment, uris;
  bool hasText = false, hasHtml = false;
  for (const auto& [format, bytes] : data.formats) {
    if (format == CF_UNICODETEXT) {
      text = Utf8OfTextBlock(bytes);
      hasText = true;
    } else if (format == html) {
      fragment = FragmentFromClipboardHtml(std::string_view(bytes.c_str()));
      hasHtml = true;
    } else if (format == CF_HDROP) {
      uris = UriListOfFileBlock(bytes);
    }
  }
  std::vector<std::pair<std::string, std::string>> offer;
  if (hasText) {
    offer.emplace_back("text/plain;charset=utf-8", text);
    offer.emplace_back("UTF8_STRING", text);
  }
  if (hasHtml) offer.emplace_back("text/html", fragment);
  if (!uris.empty()) offer.emplace_back("text/uri-list", uris);
  return offer;
}

CX11DragSource::CX11DragSource(Display* display, std::mutex& lock, CX11Clipboard& clipboard,
                               std::function<bool(unsigned long)> isOurs)
    : m_display(display), m_lock(lock), m_clipboard(clipboard), m_isOurs(std::move(isOurs)) {
  m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
}

void CX11DragSource::DestroyLocked() { XDestroyWindow(m_display, m_window); }

unsigned long CX11DragSource::Intern(const char* name) { return XInternAtom(m_display, name, False); }

bool CX11DragSource::Begin(const ForeignDragData& data, DWORD okEffects, HWND answers) {
  // Reading the blocks calls the window system, which must not run under the display's lock.
  auto offer = DesktopOfferOfDragData(data);
  std::lock_guard<std::mutex> guard(m_lock);
  LeaveLocked();
  m_offer = std::move(offer);
  m_ok = okEffects;
  m_answers = answers;
  if (m_offer.empty()) return false;
  XSetSelectionOwner(m_display, Intern("XdndSelection"), m_window, CurrentTime);
  if (XGetSelectionOwner(m_display, Intern("XdndSelection")) != m_window) {
    m_offer.clear();
    return false;
  }
  // Targets read the whole list here when a drag offers more than three types.
  std::vector<Atom> types;
  for (const auto& [type, bytes] : m_offer) types.push_back(Intern(type.c_str()));
  XChangeProperty(m_display, m_window, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(types.data()), static_cast<int>(types.size()));
  XFlush(m_display);
  return true;
}

unsigned long CX11DragSource::AwareWindowAtLocked(POINT screen, unsigned long* sendTo, long* version) {
  const Window root = DefaultRootWindow(m_display);
  Window window = root;
  for (int depth = 0; depth < kDeepest; ++depth) {
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_display, root, window, screen.x, screen.y, &x, &y, &child) || !child) return 0;
    window = child;
    if (m_isOurs(window)) return 0;
    // A proxy counts only when it names itself, so a stale property leads nowhere.
    Window proxy = PropertyLocked(window, "XdndProxy", XA_WINDOW);
    if (proxy && PropertyLocked(proxy, "XdndProxy", XA_WINDOW) != proxy) proxy = 0;
    const auto aware = static_cast<long>(PropertyLocked(proxy ? proxy : window, "XdndAware", XA_ATOM));
    if (aware >= kOldestVersion) {
      *sendTo = proxy ? proxy : window;
      *version = std::min(aware, kVersion);
      return window;
    }
  }
  return 0;
}

unsigned long CX11DragSource::PropertyLocked(unsigned long window, const char* name, unsigned long type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long value = 0;
  if (XGetWindowProperty(m_display, window, Intern(name), 0, 1, False, type, &actual, &format, &count, &after,
                         &data) == Success && data) {
    if (format == 32 && count == 1) value = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return value;
}

void CX11DragSource::SendLocked(const char* type, long l1, long l2, long l3, long l4) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.display = m_display;
  message.xclient.window = m_target;
  message.xclient.message_type = Intern(type);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(m_window);
  message.xclient.data.l[1] = l1;
  message.xclient.data.l[2] = l2;
  message.xclient.data.l[3] = l3;
  message.xclient.data.l[4] = l4;
  XSendEvent(m_display, m_sendTo, False, NoEventMask, &message);
  XFlush(m_display);
}

void CX11DragSource::SendPositionLocked() {
  SendLocked("XdndPosition", 0, (static_cast<long>(m_point.x) << 16) | (m_point.y & 0xFFFF), CurrentTime,
             static_cast<long>(m_proposed));
  m_waiting = true;
  m_movedMeanwhile = false;
  m_sent = true;
  m_sentPoint = m_point;
  m_sentProposed = m_proposed;
  m_sentAt = std::chrono::steady_clock::now();
}

DWORD CX11DragSource::Over(POINT screen, DWORD keyState) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_offer.empty()) return 0;
  m_point = screen;
  // Shift asks for a move and Control for a copy, as on the rest of the desktop; a plain drag
  // copies, so that what leaves the program stays in it unless the user says otherwise.
  const bool move = (m_ok & kMove) && (((keyState & kShift) && !(keyState & kControl)) || !(m_ok & kCopy));
  m_proposed = Intern(move ? "XdndActionMove" : (m_ok & kCopy) || !(m_ok & kLink) ? "XdndActionCopy" : "XdndActionLink");
  unsigned long sendTo = 0;
  long version = 0;
  const unsigned long target = AwareWindowAtLocked(screen, &sendTo, &version);
  if (target != m_target) {
    LeaveLocked();
    if (!target) return 0;
    m_target = target;
    m_sendTo = sendTo;
    m_version = version;
    long types[3] = {};
    for (size_t i = 0; i < 3 && i < m_offer.size(); ++i) types[i] = static_cast<long>(Intern(m_offer[i].first.c_str()));
    SendLocked("XdndEnter", (m_version << 24) | (m_offer.size() > 3 ? 1 : 0), types[0], types[1], types[2]);
  }
  if (!m_target) return 0;
  // The same place with the same wish has been asked already (the drag shows an answer).
  if (m_sent && m_point.x == m_sentPoint.x && m_point.y == m_sentPoint.y && m_proposed == m_sentProposed &&
      !m_movedMeanwhile && (m_waiting ? std::chrono::steady_clock::now() - m_sentAt < kAnswerTimeout : true))
    return m_accepts ? EffectOfAction(m_action) : 0;
  // One position at a time: the next goes when the window has answered the last (or has kept
  // silent too long, which counts as a refusal).
  if (m_waiting && std::chrono::steady_clock::now() - m_sentAt < kAnswerTimeout) {
    m_movedMeanwhile = true;
  } else {
    if (m_waiting) m_accepts = false;
    SendPositionLocked();
  }
  return m_accepts ? EffectOfAction(m_action) : 0;
}

void CX11DragSource::LeaveLocked() {
  if (m_target) SendLocked("XdndLeave", 0, 0, 0, 0);
  m_target = m_sendTo = 0;
  m_waiting = m_movedMeanwhile = m_accepts = m_dropped = m_finished = m_sent = false;
  m_action = 0;
}

void CX11DragSource::Leave() {
  std::lock_guard<std::mutex> guard(m_lock);
  LeaveLocked();
}

DWORD CX11DragSource::Drop() {
  std::unique_lock<std::mutex> guard(m_lock);
  if (!m_target) return 0;
  // The window first answers where the pointer was last, then the drop.
  if (!m_answered.wait_for(guard, kAnswerTimeout, [&] { return !m_waiting; }) || !m_accepts) {
    LeaveLocked();
    return 0;
  }
  m_dropped = true;
  m_finished = false;
  SendLocked("XdndDrop", 0, CurrentTime, 0, 0);
  const bool finished = m_answered.wait_for(guard, kAnswerTimeout, [&] { return m_finished; });
  DWORD effect = 0;
  if (finished && m_finishedOk) effect = EffectOfAction(m_finishedAction ? m_finishedAction : m_action);
  // After a drop the drag is over for the window: it hears no leave.
  m_target = m_sendTo = 0;
  m_waiting = m_accepts = m_dropped = m_finished = false;
  return effect & m_ok;
}

void CX11DragSource::End() {
  std::lock_guard<std::mutex> guard(m_lock);
  LeaveLocked();
  m_offer.clear();
  if (XGetSelectionOwner(m_display, Intern("XdndSelection")) == m_window)
    XSetSelectionOwner(m_display, Intern("XdndSelection"), None, CurrentTime);
  XFlush(m_display);
}

DWORD CX11DragSource::EffectOfAction(unsigned long action) {
  if (action == Intern("XdndActionMove")) return kMove;
  if (action == Intern("XdndActionLink")) return kLink;
  // Copies, and actions of the target's own choosing: the source keeps its data.
  return kCopy;
}

bool CX11DragSource::HandleEventLocked(XEvent& event, std::vector<std::function<void()>>& after) {
  if (event.type == SelectionRequest && event.xselectionrequest.owner == m_window) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const Atom property = request.property != None ? request.property : request.target;
    if (request.selection == Intern("XdndSelection") && !m_offer.empty()) {
      if (request.target == Intern("TARGETS")) {
        std::vector<Atom> targets{Intern("TARGETS")};
        for (const auto& [type, bytes] : m_offer) targets.push_back(Intern(type.c_str()));
        XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        reply.property = property;
      } else {
        char* name = XGetAtomName(m_display, request.target);
        const std::string asked = name ? name : "";
        if (name) XFree(name);
        for (const auto& [type, bytes] : m_offer) {
          if (type != asked) continue;
          m_clipboard.SendLocked(request.requestor, property, request.target, bytes);
          reply.property = property;
          break;
        }
      }
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
    return true;
  }
  if (event.type == SelectionClear && event.xselectionclear.window == m_window) return true;
  if (event.type != ClientMessage || event.xclient.window != m_window) return false;
  const XClientMessageEvent& message = event.xclient;
  // Answers of a window the pointer has left since are stale.
  if (message.format != 32 || !m_target || static_cast<unsigned long>(message.data.l[0]) != m_target) return true;
  // A status still on its way when the drop went changes nothing: the drop's answer follows.
  if (message.message_type == Intern("XdndStatus") && !m_dropped) {
    m_waiting = false;
    m_accepts = message.data.l[1] & 1;
    // Targets of the oldest versions name no action: they do what was asked.
    const auto action = static_cast<unsigned long>(message.data.l[4]);
    m_action = m_accepts ? (action ? action : m_proposed) : 0;
    if (m_movedMeanwhile) SendPositionLocked();
    if (HWND answers = m_answers) after.push_back([answers] { PostMessageW(answers, WM_NULL, 0, 0); });
  } else if (message.message_type == Intern("XdndFinished") && m_dropped) {
    m_finished = true;
    // Before version 5 a finished drop says nothing more: it went as the status said.
    m_finishedOk = m_version >= 5 ? (message.data.l[1] & 1) != 0 : true;
    m_finishedAction = m_version >= 5 ? static_cast<unsigned long>(message.data.l[2]) : 0;
  }
  m_answered.notify_all();
  return true;
}
