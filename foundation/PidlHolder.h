#pragma once
// CPidlHolder: owns one shell item (here the item of a path), freed through the shell's
// allocator when it goes.
//
// Threads: a holder belongs to the thread that made it.
#include "platform/mfc/String.h"
#include "platform/win/CommonDialogs.h"

class CPidlHolder {
 public:
  CPidlHolder() = default;
  ~CPidlHolder() { Free(); }
  CPidlHolder(const CPidlHolder&) = delete;
  CPidlHolder& operator=(const CPidlHolder&) = delete;

  // The item of an existing file or folder; stays empty when the path names none.
  BOOL SetFromPath(LPCWSTR path);
  void Attach(PIDLIST_ABSOLUTE item);
  PIDLIST_ABSOLUTE Detach();
  void CopyFrom(PCIDLIST_ABSOLUTE item);
  // The path of the item; empty when none is held.
  CString GetPath() const;
  void Free();
  PCIDLIST_ABSOLUTE Get() const { return m_item; }
  bool IsEmpty() const { return m_item == nullptr; }

 private:
  PIDLIST_ABSOLUTE m_item = nullptr;
};
