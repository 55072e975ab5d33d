// The trace log's C-runtime stream.
#include "foundation/TraceLogFile.h"

#include <string>

#include "platform/base/Utf.h"
#include "platform/mfc/File.h"

CTraceLogFile::~CTraceLogFile() { Close(); }

BOOL CTraceLogFile::Open(LPCWSTR path, const char* mode) {
  Close();
  // The runtime's text mode does no translation here: "t" is dropped rather than refused.
  std::string narrowMode;
  for (const char* m = mode ? mode : "a"; *m; ++m)
    if (*m != 't') narrowMode += *m;
  const std::string systemPath = FilePathToSystem(path);
  if (systemPath.empty()) return FALSE;
  m_stream = std::fopen(systemPath.c_str(), narrowMode.c_str());
  return m_stream ? TRUE : FALSE;
}

void CTraceLogFile::Write(LPCWSTR text) {
  if (!m_stream) return;
  const std::string bytes = Utf16ToUtf8(text ? text : u"");
  std::fwrite(bytes.data(), 1, bytes.size(), m_stream);
  std::fflush(m_stream);
}

void CTraceLogFile::Close() {
  if (!m_stream) return;
  std::fclose(m_stream);
  m_stream = nullptr;
}
