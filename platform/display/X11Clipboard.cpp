/*
 * Joins the process's clipboard to the X11 CLIPBOARD selection in both directions. Outward, a
 * changed clipboard is turned into a snapshot keyed by type name, the selection is claimed, and
 * other programs' requests are answered from that snapshot. Inward, a new owner starts an import:
 * its list of types is asked for first, then the wanted types one at a time, and the results are
 * put on the process's clipboard together at the end. Large data travels in pieces, paced by
 * property changes. The last seen sequence number keeps an import from being offered back.
 */
#include "platform/display/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Utf.h"
#include "platform/display/HtmlClipboardFormat.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

namespace {

// Text is offered under this name and the next, and accepted under either.
constexpr char kText[] = "UTF8_STRING";
constexpr char kPlain[] = "text/plain;charset=utf-8";
constexpr char kHtml[] = "text/html";
// Marks the process's registered formats, whose escaped name follows, so that FormatOfType can
// restore them.
constexpr char kPrivatePrefix[] = "application/x-quorvane-";
// Transfers in pieces to readers that stopped reading are dropped beyond this many.
constexpr size_t kMostOutgoing = 16;
// What another program sends in pieces is kept up to this size; a larger transfer is read
// to its end and dropped, so a runaway sender cannot exhaust memory.
constexpr size_t kMostIncoming = 256u << 20;

// Registering a name again returns the same id, so this can be called for each comparison.
UINT HtmlFormat() { return RegisterClipboardFormatW(u"HTML Format"); }

// Empty when the format has no registered name.
std::string FormatName(UINT format) {
  char16_t name[256] = {};
  const int length = GetClipboardFormatNameW(format, name, 256);
  return length > 0 ? Utf16ToUtf8(std::u16string_view(name, static_cast<size_t>(length))) : std::string();
}

// The characters that stand unescaped in a private type name. Both directions use this test, so a
// type with other raw characters is refused on the way in.
bool Plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// Takes lower case too, though TypeOfFormat writes capitals.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The whole block, which may be larger than what was stored in it, so the callers cut text at its
// terminating null. A null handle gives an empty string.
std::string Bytes(HANDLE memory) {
  std::string bytes;
  if (!memory) return bytes;
  const auto* data = static_cast<const char*>(GlobalLock(memory));
  if (data) bytes.assign(data, GlobalSize(memory));
  GlobalUnlock(memory);
  return bytes;
}

// A new movable block holding a copy of the data, in the form SetClipboardData takes over.
HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return nullptr;
  std::memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

// The selection type a clipboard format is offered as, or empty when it is not offered. Among the
// predefined formats only CF_UNICODETEXT has one. A registered "My Format" becomes the private
// prefix followed by "My%20Format".
std::string CX11Clipboard::TypeOfFormat(UINT format) {
  if (format == CF_UNICODETEXT) return kText;
  if (format < QV_FIRST_REGISTERED_FORMAT) return {};
  if (format == HtmlFormat()) return kHtml;
  const std::string name = FormatName(format);
  if (name.empty()) return {};
  std::string type = kPrivatePrefix;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : name) {
    if (Plain(c)) {
      type += c;
    } else {
      type += '%';
      // The cast matters for bytes above 0x7F, which may be negative as char: "é" is C3 A9 in
      // UTF-8 and becomes "%C3%A9".
      type += kHex[static_cast<unsigned char>(c) >> 4];
      type += kHex[static_cast<unsigned char>(c) & 15];
    }
  }
  return type;
}

// The reverse of TypeOfFormat, registering the format if need be. Gives 0 for a foreign type, an
// empty private name or a malformed escape.
UINT CX11Clipboard::FormatOfType(const std::string& type) {
  if (type == kText || type == kPlain) return CF_UNICODETEXT;
  if (type == kHtml) return HtmlFormat();
  if (type.rfind(kPrivatePrefix, 0) != 0 || type.size() == sizeof kPrivatePrefix - 1) return 0;
  std::string name;
  for (size_t i = sizeof kPrivatePrefix - 1; i < type.size(); ++i) {
    if (type[i] == '%') {
      // Both digits must lie inside the string. A bad first digit leaves low at -1 as well, so the
      // one test below covers both.
      const int high = i + 2 < type.size() ? HexDigit(type[i + 1]) : -1;
      const int low = high >= 0 ? HexDigit(type[i + 2]) : -1;
      if (low < 0) return 0;
      name += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (Plain(type[i])) {
      name += type[i];
    } else {
      return 0;
    }
  }
  const std::u16string wide = Utf8ToUtf16(name);
  return RegisterClipboardFormatW(wide.c_str());
}

// The window is never mapped here: it serves to own the selection, to receive converted data and
// to get events.
CX11Clipboard::CX11Clipboard(Display* display) : m_display(display) {
  m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
  int error = 0;
  // Reports when the selection changes owner, which is what starts an import in HandleLocked.
  // Without the extension m_fixesEvent stays negative and that branch is not taken.
  if (XFixesQueryExtension(display, &m_fixesEvent, &error))
    XFixesSelectSelectionInput(display, m_window, Intern("CLIPBOARD"), XFixesSetSelectionOwnerNotifyMask);
  else
    m_fixesEvent = -1;
  // Pieces of incoming transfers announce themselves as property changes on the window.
  XSelectInput(display, m_window, PropertyChangeMask);
  // A request carries at most XMaxRequestSize four-byte units, some of them the request's
  // own header; larger data goes in pieces well inside that.
  const size_t most = static_cast<size_t>(XMaxRequestSize(display)) * 4;
  // A limit of 65535 units is 262140 bytes and gives pieces of 261116; larger limits are capped at
  // 256 KiB.
  m_piece = std::min<size_t>(256 * 1024, most > 1024 ? most - 1024 : most / 2);
  // What is on the clipboard now counts as seen, so it is not offered until something changes.
  m_seenSequence = GetClipboardSequenceNumber();
}

void CX11Clipboard::DestroyLocked() { XDestroyWindow(m_display, m_window); }

// False creates the atom when it does not exist yet.
unsigned long CX11Clipboard::Intern(const char* name) { return XInternAtom(m_display, name, False); }

// Copies the process's clipboard into m_snapshot when its sequence number has moved. It makes no
// selection call itself: it leaves m_offerPending for OfferLocked.
void CX11Clipboard::TakeSnapshotIfChanged() {
  const DWORD sequence = GetClipboardSequenceNumber();
  if (sequence == m_seenSequence) return;
  // Another thread may have the clipboard open; the next look tries again.
  if (!OpenClipboard(nullptr)) return;
  // Read again now that the clipboard is open, since it may have changed between the first look
  // and the opening.
  m_seenSequence = GetClipboardSequenceNumber();
  m_snapshot.clear();
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    const std::string type = TypeOfFormat(format);
    if (type.empty()) continue;
    std::string bytes = Bytes(GetClipboardData(format));
    if (format == CF_UNICODETEXT) {
      std::u16string text(bytes.size() / 2, u'\0');
      std::memcpy(text.data(), bytes.data(), text.size() * 2);
      // Cuts at the first null, as the block can be longer than the text.
      text.resize(std::char_traits<char16_t>::length(text.c_str()));
      m_snapshot[kText] = m_snapshot[kPlain] = Utf16ToUtf8(text);
    } else if (type == kHtml) {
      // Going through c_str ends the text at its null before the header's offsets are checked
      // against its length.
      m_snapshot[type] = FragmentFromClipboardHtml(std::string_view(bytes.c_str()));
    } else {
      m_snapshot[type] = std::move(bytes);
    }
  }
  CloseClipboard();
  m_offerPending = true;
}

void CX11Clipboard::OfferLocked() {
  if (!m_offerPending) return;
  m_offerPending = false;
  // With nothing to offer, the selection is given up by setting its owner to None.
  m_owner = !m_snapshot.empty();
  XSetSelectionOwner(m_display, Intern("CLIPBOARD"), m_owner ? m_window : None, CurrentTime);
  XFlush(m_display);
}

// Asks the owner for the last entry of m_wanted. The entry stays in the list until its answer
// arrives, which is how the answer is matched to its type. An empty list ends the import and
// leaves the results to FinishImport.
void CX11Clipboard::RequestNextLocked() {
  if (m_wanted.empty()) {
    m_importing = false;
    m_importDone = true;
    return;
  }
  XConvertSelection(m_display, Intern("CLIPBOARD"), Intern(m_wanted.back().c_str()), Intern("QUORVANE_SELECTION"),
                    m_window, CurrentTime);
  XFlush(m_display);
}

// Returns true when the event belonged to the clipboard, whether or not it led to anything.
bool CX11Clipboard::HandleLocked(XEvent& event) {
  if (m_fixesEvent >= 0 && event.type == m_fixesEvent + XFixesSelectionNotify) {
    const auto& notify = reinterpret_cast<XFixesSelectionNotifyEvent&>(event);
    // The process's own claim needs no import, and a selection without an owner leaves the
    // process's clipboard as it is.
    if (notify.owner == m_window || notify.owner == None) return true;
    m_owner = false;
    m_importing = true;
    m_incoming = false;
    m_incomingBytes.clear();
    m_received.clear();
    // A new owner starts the import afresh: half-received data of the previous one was dropped
    // above.
    m_wanted = {"TARGETS"};
    RequestNextLocked();
    return true;
  }
  if (event.type == SelectionClear) {
    m_owner = false;
    return true;
  }
  if (event.type == SelectionRequest) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor that the conversion was refused; it is replaced once data has been
    // stored.
    reply.property = None;
    // Old clients may send no property; by convention the target's name is then used as the
    // property.
    const ::Atom property = request.property != None ? request.property : request.target;
    if (m_owner && request.target == Intern("TARGETS")) {
      std::vector<::Atom> targets{Intern("TARGETS")};
      // Xlib takes 32-bit property items as an array of long, the size of an Atom, so the vector
      // can be passed as it stands.
      for (auto& [type, bytes] : m_snapshot) targets.push_back(Intern(type.c_str()));
      XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets.data()), static_cast<int>(targets.size()));
      reply.property = property;
    } else if (m_owner) {
      char* name = XGetAtomName(m_display, request.target);
      auto found = name ? m_snapshot.find(name) : m_snapshot.end();
      if (name) XFree(name);
      if (found != m_snapshot.end()) {
        SendLocked(request.requestor, property, request.target, found->second);
        reply.property = property;
      }
    }
    // The data is stored before this notice goes out, because the requestor reads the property as
    // soon as it arrives. Refusals are sent too, so that it does not wait in vain.
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
    return true;
  }
  if (event.type == PropertyNotify) return HandlePropertyLocked(event);
  if (event.type == SelectionNotify && m_importing && event.xselection.requestor == m_window) {
    // Types are taken from the back of the list, so the entry asked for is the last one.
    const std::string asked = m_wanted.back();
    m_wanted.pop_back();
    if (event.xselection.property != None) {
      ::Atom type;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      // The length is in four-byte units, so one read covers up to 64 MiB. True deletes the
      // property once it has been read to its end.
      if (XGetWindowProperty(m_display, m_window, event.xselection.property, 0, 1 << 24, True, AnyPropertyType,
                             &type, &format, &count, &after, &data) == Success && data) {
        if (type == Intern("INCR")) {
          // Reading deleted the announcement, which asks the sender for the first piece.
          XFree(data);
          m_incoming = true;
          m_incomingType = asked;
          m_incomingBytes.clear();
          XFlush(m_display);
          // The next type is not asked for yet: HandlePropertyLocked does that after the empty
          // piece.
          return true;
        }
        if (asked == "TARGETS" && format == 32) {
          const auto* atoms = reinterpret_cast<const ::Atom*>(data);
          bool text = false;
          for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(m_display, atoms[i]);
            if (!name) continue;
            const std::string offered = name;
            XFree(name);
            if (offered == kText || offered == kPlain) {
              // Only the first of the two text types listed is fetched, as both end up as
              // CF_UNICODETEXT.
              if (!text) m_wanted.push_back(offered);
              text = true;
            } else if (offered == kHtml || offered.rfind(kPrivatePrefix, 0) == 0) {
              m_wanted.push_back(offered);
            }
          }
        } else if (format == 8) {
          // Data is kept only as plain bytes; an answer in another item size is left out.
          m_received[asked].assign(reinterpret_cast<char*>(data), count);
        }
        XFree(data);
      }
    }
    // Also reached after a refusal, so one type that cannot be had does not stop the rest.
    RequestNextLocked();
    return true;
  }
  return false;
}

// Puts the data on the requestor's property, at once when it fits in one piece, otherwise by
// announcing INCR and leaving the pieces to HandlePropertyLocked.
void CX11Clipboard::SendLocked(unsigned long requestor, unsigned long property, unsigned long type,
                               const std::string& bytes) {
  // A reader that asks again on the same property abandoned its earlier transfer.
  for (auto it = m_outgoing.begin(); it != m_outgoing.end();)
    it = it->requestor == requestor && it->property == property ? m_outgoing.erase(it) : it + 1;
  if (bytes.size() <= m_piece) {
    XChangeProperty(m_display, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return;
  }
  // Announce the size; each time the reader deletes the property the next piece goes.
  if (m_outgoing.size() >= kMostOutgoing) m_outgoing.erase(m_outgoing.begin());
  // Selected before the announcement, or the reader's first deletion could be missed and the
  // transfer would never start.
  XSelectInput(m_display, requestor, PropertyChangeMask);
  // A long, because Xlib reads 32-bit items as longs whatever their width in memory.
  const long size = static_cast<long>(bytes.size());
  XChangeProperty(m_display, requestor, property, Intern("INCR"), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  m_outgoing.push_back({requestor, property, type, bytes, 0});
}

// Drives both kinds of transfer in pieces. A deletion on a reader's window sends the next outgoing
// piece; a new value on the own window is the next incoming one.
bool CX11Clipboard::HandlePropertyLocked(XEvent& event) {
  const XPropertyEvent& change = event.xproperty;
  if (change.state == PropertyDelete) {
    for (auto it = m_outgoing.begin(); it != m_outgoing.end(); ++it) {
      if (it->requestor != change.window || it->property != change.atom) continue;
      // The last piece is an empty one, which tells the reader the transfer is complete.
      const size_t count = std::min(m_piece, it->bytes.size() - it->sent);
      // With pieces of 100,000 bytes, 250,000 bytes go as 100,000, 100,000, 50,000 and 0, each
      // after the reader has deleted the one before.
      XChangeProperty(m_display, it->requestor, it->property, it->type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(it->bytes.data() + it->sent), static_cast<int>(count));
      it->sent += count;
      if (count == 0) {
        const unsigned long requestor = it->requestor;
        m_outgoing.erase(it);
        // Events from the reader's window are switched off only when no other transfer to it is
        // left, since that one still waits for deletions.
        bool other = false;
        for (const Outgoing& rest : m_outgoing) other = other || rest.requestor == requestor;
        if (!other) XSelectInput(m_display, requestor, NoEventMask);
      }
      XFlush(m_display);
      return true;
    }
    // Reading with deletion makes such events on the own window; they need no action.
    return change.window == m_window;
  }
  if (change.window != m_window) return false;
  // Outside a transfer in pieces the data is read when SelectionNotify arrives, so the property is
  // left untouched here.
  if (!m_incoming || change.state != PropertyNewValue || change.atom != Intern("QUORVANE_SELECTION")) return true;
  ::Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m_display, m_window, change.atom, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success) {
    return true;
  }
  // Items of 32 bits arrive as longs, so their size in memory is that of a long; 8 and 16 bits
  // give 1 and 2 bytes.
  const size_t size = data ? count * static_cast<size_t>(format == 32 ? sizeof(long) : format / 8) : 0;
  // The size is tested before appending, so the buffer can pass the limit by one piece. That
  // excess marks the transfer as too large at its end.
  if (size > 0 && m_incomingBytes.size() <= kMostIncoming)
    m_incomingBytes.append(reinterpret_cast<const char*>(data), size);
  if (data) XFree(data);
  XFlush(m_display);
  // The read has deleted the property, which asks the sender for the next piece.
  if (size > 0) return true;
  // The empty piece ends the transfer.
  m_incoming = false;
  // A dropped transfer still goes on to RequestNextLocked, so the remaining types are fetched.
  if (m_incomingBytes.size() <= kMostIncoming && m_incomingType != "TARGETS")
    m_received[m_incomingType] = std::move(m_incomingBytes);
  m_incomingBytes.clear();
  RequestNextLocked();
  return true;
}

// True while an import waits to be put on the clipboard or a local change has not been taken into
// the snapshot.
bool CX11Clipboard::WaitsForClipboard() const {
  return m_importDone || GetClipboardSequenceNumber() != m_seenSequence;
}

// Puts the received types on the process's clipboard in one go. The flag is cleared only once the
// clipboard is open, so a failed attempt keeps both the flag and the data.
void CX11Clipboard::FinishImport() {
  if (!m_importDone) return;
  if (!OpenClipboard(nullptr)) return;  // tried again on the next round
  m_importDone = false;
  EmptyClipboard();
  for (auto& [type, bytes] : m_received) {
    const UINT format = FormatOfType(type);
    // Types without a format here are passed over.
    if (!format) continue;
    if (format == CF_UNICODETEXT) {
      const std::u16string text = Utf8ToUtf16(bytes);
      // The extra unit is the terminating null that readers of CF_UNICODETEXT expect.
      SetClipboardData(format, Block(text.c_str(), (text.size() + 1) * sizeof(char16_t)));
    } else if (type == kHtml) {
      // Converted to UTF-8 first, because the header's offsets count UTF-8 bytes.
      const std::string html = ClipboardHtmlFromFragment(DesktopHtmlAsUtf8(bytes));
      SetClipboardData(format, Block(html.c_str(), html.size() + 1));
    } else {
      SetClipboardData(format, Block(bytes.data(), bytes.size()));
    }
  }
  CloseClipboard();
  // What was just imported is not offered back as the process's own copy.
  m_seenSequence = GetClipboardSequenceNumber();
  // Emptied last, since the loop above reads from it.
  m_received.clear();
}
