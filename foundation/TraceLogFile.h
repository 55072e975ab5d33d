#pragma once
// CTraceLogFile: holds one C-runtime text stream for the trace log. The trace facility
// that owns it decides when to open it; the editor needs no trace output to work.
//
// Threads: an object is used by one thread at a time (the one that owns it).
#include <cstdio>

#include "platform/base/Types.h"

class CTraceLogFile {
 public:
  CTraceLogFile() = default;
  ~CTraceLogFile();
  CTraceLogFile(const CTraceLogFile&) = delete;
  CTraceLogFile& operator=(const CTraceLogFile&) = delete;

  // Opens the path with a C-runtime mode ("a+t" appends text); a stream already open is
  // closed first. FALSE when it cannot be opened.
  BOOL Open(LPCWSTR path, const char* mode);
  // Writes the text as UTF-8 and flushes it; nothing when no stream is open.
  void Write(LPCWSTR text);
  void Close();
  BOOL IsOpen() const { return m_stream != nullptr; }

 private:
  FILE* m_stream = nullptr;
};
