#pragma once
// CSourceEdits: the numbering of the source view's edits and, for each worker that analyses
// pieces of the text (completion, tips), the run of edits it has not been handed yet. Each
// record the view posts to a worker carries its run, so the worker's analyses can be told
// where each edit fell instead of comparing their texts whole (CBinderArray::Follow).
//
// Threads: UI thread only (the view that owns it); a run leaves it as a copy inside a record,
// which then belongs to the record's thread.
#include <cstddef>

#include "text/TextEditRun.h"

class CSourceEdits {
 public:
  enum Receiver { kCompletion, kTips, kReceivers };

  // An edit whose place and characters are known: `removed` characters at `first` replaced
  // by `inserted` (as the control stores it); `length` is the control's length after it.
  void Record(int first, int removed, const CString& inserted, int length);
  // A change whose place is not known (a whole text set, an undo, a drop of the control's
  // own): every receiver's next analysis compares texts.
  void RecordUnknown(int length);
  // The run to send to the receiver with a record of the text as it stands, whose length is
  // `length`: a length other than the one the last edit left shows a change nobody told of,
  // which counts as unknown.
  CTextEditRun Pending(Receiver receiver, int length);
  // The run was posted: the receiver has it.
  void Delivered(Receiver receiver);

  // Runs longer than this are dropped for a gap: the receiver compares once instead.
  static constexpr std::size_t kMaxEdits = 1024;
  static constexpr int kMaxChars = 1 << 16;

 private:
  void Restart(Receiver receiver);

  long long m_seq = 1;   // the number of the text as it stands
  int m_length = -1;     // its length after the last edit; -1 not known
  CTextEditRun m_pending[kReceivers];
  int m_pendingChars[kReceivers] = {};
};
