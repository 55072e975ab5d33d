// CFile and CStdioFile over POSIX descriptors.
#include "platform/mfc/File.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/base/Utf.h"

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

int CFileException::ErrnoToCause(int error) {
  // Several system errors share one cause, so the exact number survives only in m_lOsError; an
  // error not listed here, ENOMEM for example, becomes genericException.
  switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case EIO: return hardIO;
    case EINVAL:
    case ESPIPE: return badSeek;
    default: return genericException;
  }
}

void AfxThrowFileException(int cause, LONG osError, LPCWSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}

std::string FilePathToSystem(LPCWSTR path) {
  std::u16string_view view(path ? path : u"");
  // The prefix is four characters long, so "\\?\/home/a" becomes "/home/a". A null path turns into
  // an empty string, which Open reports as ENOENT.
  if (view.substr(0, 4) == std::u16string_view(u"\\\\?\\")) view.remove_prefix(4);
  return Utf16ToUtf8(view);
}

// Abort rather than Close, because Close can throw and an exception leaving a destructor ends the
// program.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error) {
  if (IsOpen()) Abort();
  int flags = O_CLOEXEC;
  // The low two bits hold the access mode, and the value 3 falls to read-only.
  switch (openFlags & 3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  if (openFlags & modeCreate) {
    flags |= O_CREAT;
    if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
  }
  if (openFlags & osWriteThrough) flags |= O_DSYNC;
  const std::string path = FilePathToSystem(fileName);
  const int fd = path.empty() ? -1 : ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // An empty path skips the system call, so errno would hold some older error; ENOENT stands in
    // for it.
    const int err = path.empty() ? ENOENT : errno;
    if (error) {
      error->m_cause = CFileException::ErrnoToCause(err);
      error->m_lOsError = err;
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  // A folder opens for reading on Linux; the class library's files are never folders.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    if (error) {
      error->m_cause = CFileException::accessDenied;
      error->m_lOsError = EISDIR;
      error->m_strFileName = fileName;
    }
    return FALSE;
  }
  // The members change only once the open has succeeded. After a failure the object is closed but
  // still carries the name of the file it had before.
  m_fd = fd;
  m_openFlags = openFlags;
  m_strFileName = fileName;
  return TRUE;
}

void CFile::Close() {
  if (!IsOpen()) return;
  const int fd = m_fd;
  // Cleared before the close, so that a throw leaves the object closed and the destructor does not
  // close the same number again, which may by then belong to another file. EINTR is no failure
  // here: Linux has already released the descriptor.
  m_fd = -1;
  if (::close(fd) != 0 && errno != EINTR) AfxThrowFileException(CFileException::ErrnoToCause(errno), errno, m_strFileName);
}

void CFile::Abort() {
  if (!IsOpen()) return;
  ::close(m_fd);
  m_fd = -1;
}

// Loops because one read may deliver less than asked. A result below `count` therefore means the
// end of the file, and 0 means nothing was left.
UINT CFile::Read(void* buffer, UINT count) {
  if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
  UINT total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < count) {
    const ssize_t got = ::read(m_fd, out + total, count - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      AfxThrowFileException(CFileException::ErrnoToCause(errno), errno, m_strFileName);
    }
    if (got == 0) break;
    total += static_cast<UINT>(got);
  }
  return total;
}

// Repeats after a short write until all bytes are out. When it throws, part of the data may
// already be in the file.
void CFile::Write(const void* buffer, UINT count) {
  if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
  UINT total = 0;
  const char* in = static_cast<const char*>(buffer);
  while (total < count) {
    const ssize_t put = ::write(m_fd, in + total, count - total);
    if (put < 0) {
      if (errno == EINTR) continue;
      AfxThrowFileException(CFileException::ErrnoToCause(errno), errno, m_strFileName);
    }
    total += static_cast<UINT>(put);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
  // Any value other than `end` or `current` counts from the beginning.
  const int whence = from == end ? SEEK_END : from == current ? SEEK_CUR : SEEK_SET;
  const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (position < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
  return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const {
  if (!IsOpen()) return 0;
  const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
  return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
  struct stat info {};
  if (!IsOpen() || ::fstat(m_fd, &info) != 0) return 0;
  return static_cast<ULONGLONG>(info.st_size);
}

void CFile::Flush() {
  // EINVAL and EROFS come from objects that cannot be synchronised, such as a pipe, and are not
  // treated as errors.
  if (IsOpen() && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
    AfxThrowFileException(CFileException::ErrnoToCause(errno), errno, m_strFileName);
}

void CStdioFile::WriteString(LPCWSTR text) {
  const std::string bytes = Utf16ToUtf8(text ? text : u"");
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CStdioFile::ReadString(CString& line) {
  line.Empty();
  std::string bytes;
  char ch = 0;
  bool any = false;
  // Reading byte by byte leaves the file position just after the line end, so calls to Read and
  // Seek can be mixed with this one. "ab\r\n" gives "ab", a lone "\n" gives an empty line and
  // TRUE, and a last line without "\n" is still returned.
  while (Read(&ch, 1) == 1) {
    any = true;
    if (ch == '\n') break;
    bytes += ch;
  }
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  // Converted only when the line is complete, so a character of several bytes is never split.
  line = CString::FromUtf8(bytes);
  return any ? TRUE : FALSE;
}
