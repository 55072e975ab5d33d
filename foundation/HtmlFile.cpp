// CHtmlFile: opening, the memory stream, persistable objects, raw texts, copies and the
// whole-file writer that never truncates a target before its new content is on disk.
#include "foundation/HtmlFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/PersistStreamInit.h"

IMPLEMENT_DYNAMIC(CHtmlFile, CStdioFile)

namespace {

// Files move between the disk and the memory stream in chunks of this size.
constexpr UINT kChunk = 10000;

// The overwrite-backup switch (on at start) and the service that makes the copies.
// UI thread only.
BOOL g_overwriteBackup = TRUE;
CHtmlFile::OverwriteBackupHook& BackupHook() {
  static CHtmlFile::OverwriteBackupHook hook;
  return hook;
}

// Writes every byte to a descriptor; false on any error.
bool WriteAll(int fd, const BYTE* bytes, size_t count) {
  while (count) {
    const ssize_t put = ::write(fd, bytes, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += put;
    count -= static_cast<size_t>(put);
  }
  return true;
}

// The file a path finally names: a symbolic link is followed, so that saving through a link
// replaces the file it points at and keeps the link.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved(real);
  ::free(real);
  return resolved;
}

// Twelve random letters and digits for a temporary file's name, from the system's random source.
std::string RandomName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[12] = {};
  size_t got = 0;
  while (got < sizeof random) {
    const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  std::string name;
  for (unsigned char c : random) name += kLetters[c % (sizeof kLetters - 1)];
  return name;
}

// The system error of the last whole-file write that failed on this thread (0: not a system
// error, such as a text its charset cannot hold).
thread_local int g_lastFileError = 0;

CHtmlFile::TemporaryFolderHook& TemporaryHook() {
  static CHtmlFile::TemporaryFolderHook hook;
  return hook;
}

}  // namespace

CHtmlFile::CHtmlFile() = default;

CHtmlFile::CHtmlFile(const IPageViews* page) : m_page(page) {}

void CHtmlFile::SetTemporaryFolderHook(TemporaryFolderHook hook) { TemporaryHook() = std::move(hook); }

CHtmlFile::~CHtmlFile() {
  m_stream.Release();
  Abort();
}

// ---- the overwrite-backup switch --------------------------------------------------------------

void CHtmlFile::SetOverwriteBackup(BOOL on) { g_overwriteBackup = on ? TRUE : FALSE; }

BOOL CHtmlFile::IsOverwriteBackupOn() { return g_overwriteBackup; }

void CHtmlFile::SetOverwriteBackupHook(OverwriteBackupHook hook) { BackupHook() = std::move(hook); }

void CHtmlFile::BackupBeforeOverwrite(LPCWSTR path) {
  if (!g_overwriteBackup || !BackupHook()) return;
  // Only a file that exists and can be read is worth a copy.
  CStdioFile probe;
  if (!probe.CStdioFile::Open(path, modeRead)) return;
  probe.Abort();
  BackupHook()(CString(path));
}

// ---- opening ---------------------------------------------------------------------------------

BOOL CHtmlFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error) {
  if (openFlags & modeCreate) BackupBeforeOverwrite(fileName);
  return CStdioFile::Open(fileName, openFlags, error);
}

BOOL CHtmlFile::OpenForWrite(LPCWSTR path) {
  return Open(path, modeCreate | modeWrite | shareDenyNone | typeBinary);
}

BOOL CHtmlFile::OpenForWriteNoBackup(LPCWSTR path) {
  return CStdioFile::Open(path, modeCreate | modeWrite | shareDenyNone | typeBinary);
}

BOOL CHtmlFile::OpenTextForWrite(LPCWSTR path) { return Open(path, modeCreate | modeWrite | typeText); }

BOOL CHtmlFile::OpenTextForWriteNoBackup(LPCWSTR path) {
  return CStdioFile::Open(path, modeCreate | modeWrite | typeText);
}

BOOL CHtmlFile::OpenTextForRead(LPCWSTR path) { return Open(path, modeRead | typeText); }

BOOL CHtmlFile::OpenForAppend(LPCWSTR path, ULONGLONG& length) {
  length = 0;
  if (!CStdioFile::Open(path, modeCreate | modeNoTruncate | modeWrite | typeBinary)) return FALSE;
  length = SeekToEnd();
  return TRUE;
}

BOOL CHtmlFile::OpenForReadAtStart(LPCWSTR path) {
  if (!Open(path, modeRead | typeBinary)) return FALSE;
  SeekToBegin();
  return TRUE;
}

// ---- memory stream ---------------------------------------------------------------------------

BOOL CHtmlFile::NewMemoryStream() {
  m_stream.Release();
  return SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &m_stream)) && m_stream ? TRUE : FALSE;
}

ULONGLONG CHtmlFile::LoadStreamFromFile() {
  if (!NewMemoryStream()) return 0;
  std::vector<BYTE> chunk(kChunk);
  ULONGLONG total = 0;
  try {
    for (;;) {
      const UINT got = Read(chunk.data(), kChunk);
      if (got == 0) break;
      ULONG written = 0;
      if (FAILED(m_stream->Write(chunk.data(), got, &written)) || written != got) {
        m_stream.Release();
        return 0;
      }
      total += got;
    }
  } catch (CFileException* e) {
    // A file that cannot be read to its end is not loaded at all: half a page is worse.
    e->Delete();
    m_stream.Release();
    return 0;
  }
  m_stream->Commit(STGC_DEFAULT);
  return total;
}

void CHtmlFile::CopyStreamToFile() {
  if (!m_stream) return;
  RewindStream();
  std::vector<BYTE> chunk(kChunk);
  for (;;) {
    ULONG got = 0;
    if (FAILED(m_stream->Read(chunk.data(), kChunk, &got)) || got == 0) break;
    Write(chunk.data(), got);
  }
}

BOOL CHtmlFile::ReadStreamFromStart(void* buffer, ULONG count, ULONG* read) {
  if (read) *read = 0;
  if (!m_stream) return FALSE;
  RewindStream();
  ULONG got = 0;
  if (FAILED(m_stream->Read(buffer, count, &got))) got = 0;
  if (read) *read = got;
  return got == count ? TRUE : FALSE;
}

BOOL CHtmlFile::WriteToStream(const void* bytes, ULONG count, ULONG* written) {
  if (written) *written = 0;
  if (!m_stream) return FALSE;
  ULONG put = 0;
  if (FAILED(m_stream->Write(bytes, count, &put))) put = 0;
  m_stream->Commit(STGC_DEFAULT);
  if (written) *written = put;
  return put == count ? TRUE : FALSE;
}

BOOL CHtmlFile::WriteBytesToStream(const CByteArray& bytes) {
  return WriteToStream(bytes.GetData(), static_cast<ULONG>(bytes.GetSize()));
}

ULONGLONG CHtmlFile::GetStreamSize() {
  if (!m_stream) return 0;
  STATSTG stat{};
  if (FAILED(m_stream->Stat(&stat, STATFLAG_NONAME))) return 0;
  return stat.cbSize.QuadPart;
}

void CHtmlFile::RewindStream() { SeekStream(0); }

void CHtmlFile::SeekStream(ULONGLONG position) {
  if (!m_stream) return;
  LARGE_INTEGER move{};
  move.QuadPart = static_cast<LONGLONG>(position);
  m_stream->Seek(move, STREAM_SEEK_SET, nullptr);
}

void CHtmlFile::SeekStreamEnd() {
  if (!m_stream) return;
  LARGE_INTEGER move{};
  m_stream->Seek(move, STREAM_SEEK_END, nullptr);
}

ULONGLONG CHtmlFile::LoadFile(LPCWSTR path) {
  if (!Open(path, modeRead | typeBinary)) return 0;
  const ULONGLONG count = LoadStreamFromFile();
  Abort();
  return count;
}

BOOL CHtmlFile::GetBytes(CByteArray& bytes) {
  bytes.RemoveAll();
  const ULONGLONG size = GetStreamSize();
  bytes.SetSize(static_cast<INT_PTR>(size));
  if (size == 0) return m_stream ? TRUE : FALSE;
  return ReadStreamFromStart(bytes.GetData(), static_cast<ULONG>(size));
}

BOOL CHtmlFile::SaveStreamToPath(LPCWSTR path) {
  CByteArray bytes;
  if (!GetBytes(bytes)) return FALSE;
  return ReplaceFileContents(path, bytes.GetData(), static_cast<size_t>(bytes.GetSize()), TRUE);
}

// ---- persistable objects ---------------------------------------------------------------------

HRESULT CHtmlFile::SaveObjectToStream(IUnknown* object, BOOL clearDirty) {
  if (!NewMemoryStream()) return E_OUTOFMEMORY;
  CComQIPtr<IPersistStreamInit> persist(object);
  if (!persist) return E_NOINTERFACE;
  return persist->Save(m_stream, clearDirty);
}

HRESULT CHtmlFile::LoadObjectFromStream(IUnknown* object) {
  if (!m_stream) return E_POINTER;
  RewindStream();
  CComQIPtr<IPersistStreamInit> persist(object);
  if (!persist) return E_NOINTERFACE;
  return persist->Load(m_stream);
}

BOOL CHtmlFile::SaveObjectToFile(LPCWSTR path, IUnknown* object, BOOL clearDirty) {
  // An object that could not save itself leaves the file as it was.
  if (FAILED(SaveObjectToStream(object, clearDirty))) return FALSE;
  return SaveStreamToPath(path);
}

BOOL CHtmlFile::LoadObjectFromFile(LPCWSTR path, IUnknown* object) {
  if (!Open(path, modeRead | typeBinary)) return FALSE;
  LoadStreamFromFile();
  Abort();
  return SUCCEEDED(LoadObjectFromStream(object)) ? TRUE : FALSE;
}

// ---- raw text and names ----------------------------------------------------------------------

void CHtmlFile::WriteAnsiText(const CString& text) {
  const std::string bytes = text.ToUtf8();
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

ULONGLONG CHtmlFile::ReadAnsiText(CString& text) {
  text.Empty();
  const ULONGLONG length = GetLength();
  std::string bytes(static_cast<size_t>(length) + 1000, '\0');
  UINT got = 0;
  try {
    got = Read(bytes.data(), static_cast<UINT>(bytes.size()));
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  bytes.resize(got);
  text = CString::FromUtf8(bytes);
  return got;
}

BOOL CHtmlFile::WriteRawUnicodeFile(LPCWSTR path, const CString& text) {
  std::vector<BYTE> bytes;
  bytes.reserve(static_cast<size_t>(text.GetLength()) * 2);
  for (const char16_t unit : text.str()) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return ReplaceFileContents(path, bytes.data(), bytes.size(), TRUE);
}

CString CHtmlFile::ReadRawUnicodeFile(LPCWSTR path) {
  CString text;
  if (!Open(path, modeRead | typeBinary)) return text;
  std::vector<BYTE> bytes(static_cast<size_t>(GetLength()));
  UINT got = 0;
  try {
    got = Read(bytes.data(), static_cast<UINT>(bytes.size()));
  } catch (CFileException* e) {
    e->Delete();
  }
  Abort();
  std::u16string units;
  units.reserve(got / 2);
  for (UINT i = 0; i + 1 < got; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return CString(std::move(units));
}

void CHtmlFile::MakeShiftJisName(CString& path) {
  // The extension's dot must lie in the file name: a dot in a folder name is no extension.
  int nameStart = 0;
  for (int i = path.GetLength() - 1; i >= 0; --i) {
    if (path[i] == u'/' || path[i] == u'\\') {
      nameStart = i + 1;
      break;
    }
  }
  const int dot = path.ReverseFind(u'.');
  if (dot >= nameStart && dot >= 0)
    path.Insert(dot, u"_shift_jis");
  else
    path += u"_shift_jis";
}

BOOL CHtmlFile::OpenShiftJisSibling(CString& path) {
  MakeShiftJisName(path);
  return OpenForWrite(path);
}

// ---- copies ----------------------------------------------------------------------------------

BOOL CHtmlFile::CopyFileContentsImpl(LPCWSTR source, LPCWSTR target, BOOL writeThrough) {
  CStdioFile in;
  if (!in.Open(source, modeRead | typeBinary)) return FALSE;
  const ULONGLONG length = in.GetLength();
  if (length == 0) return FALSE;
  std::vector<BYTE> bytes(static_cast<size_t>(length));
  try {
    if (in.Read(bytes.data(), static_cast<UINT>(length)) != length) return FALSE;
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
  in.Abort();
  // A new copy is as private as its source (a backup of a page only its owner reads is no
  // more readable than the page).
  struct stat source_info {};
  const std::string from = FilePathToSystem(source);
  const unsigned mode = ::stat(from.c_str(), &source_info) == 0 ? (source_info.st_mode & 0777) : 0666;
  // The plain copy lets the target's overwrite backup happen; the write-through copy is
  // made by the backup service itself and must not back up its own target.
  return ReplaceFileContents(target, bytes.data(), bytes.size(), writeThrough ? FALSE : TRUE, writeThrough, TRUE,
                             mode);
}

BOOL CHtmlFile::CopyFileContents(LPCWSTR source, LPCWSTR target) {
  return CopyFileContentsImpl(source, target, FALSE);
}

BOOL CHtmlFile::CopyFileContentsWriteThrough(LPCWSTR source, LPCWSTR target) {
  return CopyFileContentsImpl(source, target, TRUE);
}

// ---- the whole-file writer -------------------------------------------------------------------

namespace {

// The old content of a file that is rewritten in place, put back when the new one cannot be
// written whole; false when even that failed.
bool PutBack(int fd, const std::string& old) {
  size_t done = 0;
  while (done < old.size()) {
    const ssize_t put = ::pwrite(fd, old.data() + done, old.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return ::ftruncate(fd, static_cast<off_t>(old.size())) == 0;
}

}  // namespace

int CHtmlFile::GetLastFileError() { return g_lastFileError; }

void CHtmlFile::ClearLastFileError() { g_lastFileError = 0; }

BOOL CHtmlFile::WriteInPlace(const std::string& target, const BYTE* bytes, size_t count) {
  // The old bytes are kept first: when the new ones cannot all be written (a full disk), the
  // old ones go back into the blocks the file already had.
  std::string old;
  {
    const int in = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return FailWith(errno);
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(in, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        const int error = errno;
        ::close(in);
        return FailWith(error);
      }
      if (got == 0) break;
      old.append(buffer, static_cast<size_t>(got));
    }
    ::close(in);
  }
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FailWith(errno);
  bool ok = WriteAll(fd, bytes, count) && ::ftruncate(fd, static_cast<off_t>(count)) == 0;
  if (ok) ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  const int error = ok ? 0 : errno;
  if (!ok) PutBack(fd, old);
  if (::close(fd) != 0 && errno != EINTR && ok) return FailWith(errno);
  return ok ? TRUE : FailWith(error);
}

BOOL CHtmlFile::FailWith(int error) {
  g_lastFileError = error;
  return FALSE;
}

BOOL CHtmlFile::ReplaceFileContents(LPCWSTR path, const BYTE* bytes, size_t count, BOOL backup,
                                    BOOL writeThrough, BOOL followLink, unsigned newMode) {
  g_lastFileError = 0;
  const std::string requested = FilePathToSystem(path);
  if (requested.empty()) return FailWith(ENOENT);
  // A file of the editor's own under a name someone made a link: the link's target is not ours
  // to write.
  struct stat named {};
  if (!followLink && ::lstat(requested.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) return FailWith(ELOOP);
  const std::string target = followLink ? ResolveTarget(requested) : requested;
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return FailWith(EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) return FailWith(ENXIO);
  if (backup) BackupBeforeOverwrite(path);

  // The temporary file lies in the target's folder, so that the rename stays on one file
  // system and is atomic. It is made with the target's permissions (a new file's under the
  // process's umask), so that the new content of a private page is never readable by others,
  // and under a random name, which nobody can take beforehand.
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  if (TemporaryHook()) TemporaryHook()(folder.empty() ? std::string("./") : folder);
  const mode_t mode = exists ? (existing.st_mode & 0777) : static_cast<mode_t>(newMode & 0777);
  std::string temporary;
  int fd = -1;
  int openError = 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + ".qv-save-" + std::to_string(::getpid()) + "-" + RandomName() + ".tmp";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    openError = fd < 0 ? errno : 0;
    if (fd < 0 && openError != EEXIST) break;
  }
  if (fd < 0) {
    // A folder that takes no new file may still hold a file the user can write: that file is
    // written in place (its overwrite backup was made above) rather than refused.
    if (followLink && exists && (openError == EACCES || openError == EPERM) && ::access(target.c_str(), W_OK) == 0)
      return WriteInPlace(target, bytes, count);
    return FailWith(openError);
  }
  bool ok = WriteAll(fd, bytes, count);
  // The umask may have taken bits the target has, and the creation gives no set-id bits.
  struct stat made {};
  if (ok && exists && ::fstat(fd, &made) == 0 && (made.st_mode & 07777) != (existing.st_mode & 07777))
    ::fchmod(fd, existing.st_mode & 07777);
  // The data reaches the device before the name does, so that a crash never leaves an
  // empty file under the target's name.
  if (ok) ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && errno != EINTR && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return FailWith(error);
  }
  if (writeThrough) {
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return TRUE;
}
