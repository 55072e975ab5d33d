#pragma once
// CFile and CStdioFile: the class library's files over POSIX descriptors.
//
// Paths are UTF-16 and handed to the system as UTF-8; a leading long-path prefix "\\?\"
// is dropped (it has no meaning here). Share modes are accepted and ignored: nothing on
// Linux locks a file against other openers. Text mode ("typeText") does no line-end
// translation; ReadString and WriteString of CStdioFile move UTF-8 text, the program's
// narrow character set on this platform.
//
// As in the class library, Open reports failure by its result (and the optional exception
// record), Read and Write throw a CFileException* on an error of the system, and the
// destructor closes a file that is still open without throwing.
#include "platform/base/Types.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CFileException : public CException {
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };
  CFileException() = default;
  CFileException(int cause, LONG osError, LPCWSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  // The cause that matches a system error number.
  static int ErrnoToCause(int error);

  int m_cause = none;
  LONG m_lOsError = -1;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCWSTR fileName = nullptr);

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Closes the file; a failure of the final write-back throws, as the class library does.
  virtual void Close();
  // Closes the file without ever throwing.
  virtual void Abort();
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void Flush();
  CString GetFilePath() const { return m_strFileName; }
  // Whether a file is open (the class library compares m_hFile with hFileNull).
  BOOL IsOpen() const { return m_fd >= 0; }

 protected:
  int m_fd = -1;
  UINT m_openFlags = 0;
  CString m_strFileName;
};

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)

 public:
  CStdioFile() = default;
  // Writes the text as UTF-8.
  virtual void WriteString(LPCWSTR text);
  // Reads one line (UTF-8) without its line end; FALSE at the end of the file.
  virtual BOOL ReadString(CString& line);
};

// The system path for a program path: UTF-8, the long-path prefix dropped.
std::string FilePathToSystem(LPCWSTR path);
