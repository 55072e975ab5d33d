#pragma once
// The process's clipboard and the desktop's CLIPBOARD selection kept in step, both ways:
//   CF_UNICODETEXT   <->  UTF8_STRING, text/plain;charset=utf-8
//   "HTML Format"    <->  text/html (the fragment alone)
//   other registered <->  application/x-quorvane-<name> (the name percent-encoded)
// What the process copies is offered as the selection (from a snapshot taken when the copy
// was made); what another program copies is read at once, when the X server says the owner
// changed, and put on the process's clipboard.
//
// Data larger than one request may carry goes in pieces both ways (the INCR protocol of the
// desktop's conventions for selections).
//
// Threads: only the display's reader thread uses an object, once it is made. Members whose
// name ends in Locked make X calls and need the display's lock; the others call the window
// system's clipboard and must run without it.
#include <map>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

class CX11Clipboard {
 public:
  // Makes the window that owns and receives selections. Needs the display's lock.
  explicit CX11Clipboard(Display* display);
  void DestroyLocked();

  // The process's clipboard changed since the last look (and not by an import): takes a
  // snapshot of the formats that map to the desktop. Without the lock.
  void TakeSnapshotIfChanged();
  // Claims the selection for a new snapshot. Needs the lock.
  void OfferLocked();
  // Handles a selection event; false when the event is not about selections. Needs the lock.
  bool HandleLocked(XEvent& event);
  // Puts a finished import on the process's clipboard. Without the lock.
  void FinishImport();
  // Whether a snapshot or an import waits for the process's clipboard, which another thread
  // held open at the last look: the reader looks again soon instead of sleeping until woken.
  bool WaitsForClipboard() const;

  // Answers a request with bytes of one type, in pieces when they exceed what one request
  // carries (for the other selections the display owns too). Needs the lock.
  void SendLocked(unsigned long requestor, unsigned long property, unsigned long type, const std::string& bytes);

  // The desktop type of a clipboard format name and back ("" / 0 when it has none).
  static std::string TypeOfFormat(UINT format);
  static UINT FormatOfType(const std::string& type);

 private:
  unsigned long Intern(const char* name);
  void RequestNextLocked();
  // The property events of transfers in pieces; false when the event belongs to none.
  bool HandlePropertyLocked(XEvent& event);

  Display* m_display;
  unsigned long m_window = 0;
  int m_fixesEvent = -1;  // the first XFixes event number; -1 without the extension
  DWORD m_seenSequence = 0;
  bool m_offerPending = false;
  std::map<std::string, std::string> m_snapshot;  // desktop type -> bytes
  bool m_owner = false;
  // An import in progress: the types still to ask for, and what came.
  std::vector<std::string> m_wanted;
  std::map<std::string, std::string> m_received;
  bool m_importing = false;
  bool m_importDone = false;

  // The most bytes one property change carries here.
  size_t m_piece = 0;
  // Transfers in pieces to other programs, each waiting for its reader to delete the
  // property before the next piece goes.
  struct Outgoing {
    unsigned long requestor = 0;
    unsigned long property = 0;
    unsigned long type = 0;
    std::string bytes;
    size_t sent = 0;
  };
  std::vector<Outgoing> m_outgoing;
  // A transfer in pieces from another program: the type asked for, and what came so far.
  bool m_incoming = false;
  std::string m_incomingType;
  std::string m_incomingBytes;
};
