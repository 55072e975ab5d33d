#pragma once
// CX11ReaderWake: what wakes the X reader thread (CX11Display::ReadEvents) besides its
// connection turning readable. The reader sleeps in poll() on the connection and on a pipe;
// a byte in the pipe wakes it. Two things need that byte:
// - work posted for the reader by another thread (the caret moved, so the pre-edit follows);
// - events another thread's Xlib call read into Xlib's queue: a reply or a flush reads every
//   event waiting on the connection, which then stays quiet while they wait in the queue.
//   Xlib's display unlock is wrapped so that the thread leaving events queued wakes the reader.
//
// Threads: one wake per process, for the one display there is. Install and Uninstall run on
// the thread that opens and closes the display, while no other thread uses it; Wake on any
// thread; Seen and TakeReaderRole on the reader only.
typedef struct _XDisplay Display;

class CX11ReaderWake {
 public:
  // Writes to `fd` (the pipe's writing end) from now on, and wraps the display's unlock (the
  // display is opened after XInitThreads, so it has one).
  static void Install(Display* display, int fd);
  // Puts the display's own unlock back; no byte is written after.
  static void Uninstall(Display* display);
  // Called on the reader thread: its own calls never wake it.
  static void TakeReaderRole();
  // Wakes the reader, unless a wake it has not seen yet is pending.
  static void Wake();
  // The reader saw the wake: the next one writes a byte again.
  static void Seen();
};
