/*
 * Numbers every edit once but queues it per receiver, so delivering to one worker leaves the
 * other's run intact.
 */
#include "source/SourceEdits.h"

void CSourceEdits::Restart(Receiver receiver) {
  CTextEditRun& run = m_pending[receiver];
  run.edits.clear();
  run.firstSeq = m_seq + 1;
  m_pendingChars[receiver] = 0;
}

void CSourceEdits::Record(int first, int removed, const CString& inserted, int length) {
  ++m_seq;
  m_length = length;
  for (int r = 0; r < kReceivers; ++r) {
    CTextEditRun& run = m_pending[r];
    if (!run.IsFollowed()) run.firstSeq = m_seq;  // the first edit ever
    m_pendingChars[r] += inserted.GetLength();
    // m_seq already counts this edit, so restarting skips it: at edit 6 firstSeq becomes 7, and a
    // receiver standing at 5 finds 6 missing.
    if (run.edits.size() >= kMaxEdits || m_pendingChars[r] > kMaxChars) {
      // Too much to carry: the receiver meets a gap and compares once.
      Restart(static_cast<Receiver>(r));
      continue;
    }
    run.edits.push_back(text_edit{first, removed, inserted});
  }
}

void CSourceEdits::RecordUnknown(int length) {
  ++m_seq;
  m_length = length;
  for (int r = 0; r < kReceivers; ++r) Restart(static_cast<Receiver>(r));
}

CTextEditRun CSourceEdits::Pending(Receiver receiver, int length) {
  if (length != m_length) RecordUnknown(length);
  if (!m_pending[receiver].IsFollowed()) Restart(receiver);
  return m_pending[receiver];
}

// No number is used up here, so for a receiver brought to m_seq the next run continues without a
// gap.
void CSourceEdits::Delivered(Receiver receiver) { Restart(receiver); }
