// Snapshot undo of the source text: numbered RTF files in a folder of the store's own.
#include "sync/UndoStore.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/base/Utf.h"
#include "platform/mfc/RichEditCtrl.h"
#include "platform/richedit/RichEditRtf.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kFolderName[] = u"Buffer_For_Undo";
constexpr char kPrefix[] = "Undo_File_";
constexpr char kExtension[] = ".rtf";

// Serials of the stores of this process; any thread may construct a store's owner in
// tests, so the counter is atomic.
std::atomic<int> g_nextSerial{0};

fs::path ToPath(const CString& path) { return fs::path(Utf16ToUtf8(path.str())); }

// The folder without a trailing separator; either separator is accepted.
CString TrimSeparators(CString folder) {
  std::u16string& s = folder.str();
  while (s.size() > 1 && (s.back() == u'/' || s.back() == u'\\')) s.pop_back();
  return folder;
}

// The snapshot number of a file name, or -1 when the name is not a snapshot's.
int NumberOfName(const std::string& name) {
  const size_t prefix = sizeof kPrefix - 1, extension = sizeof kExtension - 1;
  if (name.size() <= prefix + extension || name.compare(0, prefix, kPrefix) != 0 ||
      name.compare(name.size() - extension, extension, kExtension) != 0)
    return -1;
  const std::string digits = name.substr(prefix, name.size() - prefix - extension);
  if (digits.empty() || digits.size() > 9) return -1;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

struct FileSink {
  std::ofstream* out;
};

DWORD WriteToFile(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* pcb) {
  auto* sink = reinterpret_cast<FileSink*>(cookie);
  sink->out->write(reinterpret_cast<const char*>(bytes), cb);
  if (!*sink->out) return 1;
  *pcb = cb;
  return 0;
}

struct MemorySource {
  const std::string* bytes;
  size_t position;
};

DWORD ReadFromMemory(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* pcb) {
  auto* source = reinterpret_cast<MemorySource*>(cookie);
  const size_t take = std::min(static_cast<size_t>(std::max<LONG>(cb, 0)), source->bytes->size() - source->position);
  std::copy_n(source->bytes->data() + source->position, take, bytes);
  source->position += take;
  *pcb = static_cast<LONG>(take);
  return 0;
}

// A snapshot file opened for writing, readable by the user alone: it holds the page's text,
// which may be private. Made before the stream opens it, as a stream cannot choose its mode.
std::ofstream OpenPrivateFile(const fs::path& path) {
  std::ofstream out;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    out.setstate(std::ios::failbit);
    return out;
  }
  ::close(fd);
  out.open(path, std::ios::binary | std::ios::trunc);
  return out;
}

// The control's whole text as RTF into the file; a file that could not be written whole
// is removed.
BOOL StreamOutToFile(CRichEditCtrl& control, const fs::path& path) {
  std::ofstream out = OpenPrivateFile(path);
  if (!out) return FALSE;
  FileSink sink{&out};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&sink), 0, &WriteToFile};
  control.StreamOut(static_cast<int>(SF_RTF), stream);
  out.close();
  if (stream.dwError != 0 || !out) {
    std::error_code ignored;
    fs::remove(path, ignored);
    return FALSE;
  }
  return TRUE;
}

// Replaces the control's whole text with the file's RTF. The file is read whole first, so
// a file that vanishes or cannot be read leaves the control as it was; so does RTF the
// control cannot read.
BOOL StreamInFromFile(CRichEditCtrl& control, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FALSE;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return FALSE;
  MemorySource source{&bytes, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &ReadFromMemory};
  control.StreamIn(static_cast<int>(SF_RTF), stream);
  return stream.dwError == 0 ? TRUE : FALSE;
}

}  // namespace

// One thread per store, writing the snapshots in the order they were taken. Each job holds the
// file opened when the snapshot was taken and the content copied then.
class CUndoStore::CWriter {
 public:
  CWriter() : m_thread([this] { Run(); }) {}
  ~CWriter() {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }

  // Each waiting snapshot holds a whole copy of the text: when typing outruns the writing on a
  // very large page, the next snapshot waits for room instead of memory growing without end.
  void Add(fs::path path, std::ofstream out, std::unique_ptr<CRichText> content) {
    {
      std::unique_lock<std::mutex> lock(m_lock);
      m_room.wait(lock, [this] { return m_jobs.size() < kMaxWaiting; });
      m_jobs.push_back(Job{std::move(path), std::move(out), std::move(content)});
    }
    m_wake.notify_all();
  }

  void Flush() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
  }

  // The snapshots are about to be deleted: those waiting are dropped and the one being written
  // stops between two paragraphs, so the end of the store (a closing editor with a large page)
  // does not wait for files nobody will read.
  void Abandon() {
    std::deque<Job> dropped;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_abandon = true;
      dropped.swap(m_jobs);
    }
    m_room.notify_all();
  }

  // Drops the copies kept: they hold a text since replaced whole, and bringing one up to date
  // would copy all of it. The next snapshot's writing then copies its own for the one after.
  void DropSpares() {
    std::deque<std::unique_ptr<CRichText>> dropped;
    std::lock_guard<std::mutex> guard(m_lock);
    dropped.swap(m_spares);
  }

  // A copy already written, the newest first, for the next snapshot to bring up to date
  // instead of copying the whole text again; null when none is free.
  std::unique_ptr<CRichText> TakeSpare() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_spares.empty()) return nullptr;
    std::unique_ptr<CRichText> spare = std::move(m_spares.back());
    m_spares.pop_back();
    return spare;
  }

 private:
  struct Job {
    fs::path path;
    std::ofstream out;
    std::unique_ptr<CRichText> content;
  };

  void Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      if (m_jobs.empty()) return;  // stopping, and everything is written
      Job job = std::move(m_jobs.front());
      m_jobs.pop_front();
      m_room.notify_all();
      m_busy = true;
      const bool noSpare = m_spares.empty();
      lock.unlock();
      // With no copy kept, the next snapshot would copy the whole text on the UI thread (two
      // snapshots close together, or typing that outruns the writing): a copy of this one is
      // made here first, off the keystroke's path. A copy of a copy stays a copy of the same
      // moment of the control's text, so the next snapshot brings it up to date edit by edit.
      if (noSpare && !m_abandon) {
        auto ready = std::make_unique<CRichText>(*job.content);
        lock.lock();
        m_spares.push_back(std::move(ready));
        lock.unlock();
      }
      Write(job);
      std::unique_ptr<CRichText> older;
      lock.lock();
      // The copy written last is kept for a later snapshot; beyond a few, the oldest goes.
      m_spares.push_back(std::move(job.content));
      if (m_spares.size() > kMaxSpares) {
        older = std::move(m_spares.front());
        m_spares.pop_front();
      }
      m_busy = false;
      if (m_jobs.empty()) m_idle.notify_all();
      lock.unlock();
      older.reset();
      job = Job{};
      lock.lock();
    }
  }

  // A file that could not be written whole is removed.
  void Write(Job& job) {
    const bool made = m_rtf.Write(*job.content, job.out, &m_abandon);
    job.out.close();
    if (!made || !job.out) {
      std::error_code ignored;
      fs::remove(job.path, ignored);
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::condition_variable m_room;
  static constexpr size_t kMaxWaiting = 4;
  std::deque<Job> m_jobs;
  // Copies kept for reuse, oldest first. Two snapshots may come close together (a full
  // update's and the META its confirming stage adds), the second while the first is still
  // being written: with a spare for each, neither copies the whole text once typing is under
  // way.
  static constexpr size_t kMaxSpares = 2;
  std::deque<std::unique_ptr<CRichText>> m_spares;
  bool m_busy = false;
  bool m_stopping = false;
  // Set by Abandon on the UI thread, read by the writer between paragraphs.
  std::atomic<bool> m_abandon{false};
  // The writer thread's own: it keeps the RTF of each paragraph of the snapshot written last,
  // so the next is written anew only where the text changed, straight into its file.
  richedit::RtfTextWriter m_rtf;
  std::thread m_thread;  // last: it starts once the rest is made
};

// The changes of the store's folder as the system reports them: the files made in it are told
// by name, anything else only as "something else changed".
class CUndoStore::CFolderWatch {
 public:
  explicit CFolderWatch(const fs::path& folder) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return;
    m_wd = inotify_add_watch(m_fd, folder.c_str(),
                             IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_ONLYDIR);
  }
  ~CFolderWatch() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CFolderWatch(const CFolderWatch&) = delete;
  CFolderWatch& operator=(const CFolderWatch&) = delete;

  bool Watching() const { return m_fd >= 0 && m_wd >= 0; }

  // Takes the reports that came since the last call: the number of each snapshot file made
  // goes into `created`. False when anything else changed (a file removed, renamed or made
  // under another name, a folder made, reports lost, the folder itself gone).
  bool Read(CArray<int, int>& created) {
    if (!Watching()) return false;
    bool onlyCreated = true;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
      if (got <= 0) break;  // nothing more reported (or the read failed: the caller lists)
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) m_wd = -1;
        const int number = event->len > 0 ? NumberOfName(event->name) : -1;
        if ((event->mask & IN_CREATE) && !(event->mask & IN_ISDIR) && number >= 0)
          created.Add(number);
        else
          onlyCreated = false;
      }
    }
    return onlyCreated && Watching();
  }

 private:
  int m_fd = -1;
  int m_wd = -1;
};

CUndoStore::CUndoStore() : m_serial(g_nextSerial.fetch_add(1)) {}

void CUndoStore::Flush() {
  if (m_writer) m_writer->Flush();
}

CUndoStore::~CUndoStore() {
  // Every snapshot is deleted below: what is left to write is not written.
  if (m_writer) m_writer->Abandon();
  m_writer.reset();
  if (m_folder.IsEmpty()) return;
  DeleteAllFiles(m_folder);
  std::error_code ignored;
  fs::remove(ToPath(m_folder), ignored);  // only when empty
}

void CUndoStore::Reset(const CString& backupFolder) {
  Flush();
  // A new history starts once the text was written anew: the copies kept are of the text before.
  if (m_writer) m_writer->DropSpares();
  m_counter = 0;
  m_depth = 0;
  m_restored = -1;
  const CString parent = TrimSeparators(backupFolder);
  if (parent.IsEmpty()) {
    m_folder.Empty();
    m_watch.reset();
    m_knownValid = false;
    return;
  }
  const CString undoFolders = parent + u"/" + kFolderName;
  m_folder = undoFolders + u"/" + FormatString(u"%d-%d", static_cast<int>(getpid()), m_serial);
  std::error_code error;
  if (fs::is_directory(ToPath(m_folder), error)) {
    DeleteAllFiles(m_folder);
  } else {
    // The snapshots hold the page's text: their folders are the user's alone (the folder of
    // undo folders holds nothing else, so an older one made readable is made private too).
    fs::create_directories(ToPath(parent), error);
    if (::mkdir(ToPath(undoFolders).c_str(), 0700) != 0 && errno == EEXIST) ::chmod(ToPath(undoFolders).c_str(), 0700);
    ::mkdir(ToPath(m_folder).c_str(), 0700);
  }
  // Watched from here on: the emptying above is no news.
  m_watch = std::make_unique<CFolderWatch>(ToPath(m_folder));
  m_knownValid = false;
}

void CUndoStore::DeleteAllFiles(const CString& folder) {
  std::error_code error;
  for (fs::directory_iterator it(ToPath(folder), error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_directory(ignored)) fs::remove(it->path(), ignored);
  }
}

CArray<int, int> CUndoStore::ListSnapshots() const {
  CArray<int, int> numbers;
  if (m_folder.IsEmpty()) return numbers;
  std::error_code error;
  for (fs::directory_iterator it(ToPath(m_folder), error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    const int number = NumberOfName(it->path().filename().string());
    if (number >= 0) numbers.Add(number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

CString CUndoStore::PathOf(int number) const {
  return m_folder + u"/" + FormatString(u"Undo_File_%d.rtf", number);
}

CString CUndoStore::SnapshotFileName() { return FormatString(u"Undo_File_%d.rtf", m_counter++); }

BOOL CUndoStore::Take(CRichEditCtrl& control) {
  if (m_folder.IsEmpty()) return FALSE;
  // The new file is written before the newer snapshots go, so a failed write loses neither
  // them nor the place in the history.
  const int number = m_counter;
  const fs::path path = ToPath(m_folder + u"/" + SnapshotFileName());
  std::unique_ptr<CRichText> content = std::move(m_prepared);
  if (!content && m_writer) content = m_writer->TakeSpare();
  if (control.SendMessage(EM_COPYCONTENT, 0, reinterpret_cast<LPARAM>(&content)) && content) {
    std::ofstream out = OpenPrivateFile(path);
    if (!out) return FALSE;
    if (!m_writer) m_writer = std::make_unique<CWriter>();
    m_writer->Add(path, std::move(out), std::move(content));
  } else if (!StreamOutToFile(control, path)) {  // a control that cannot copy its content
    return FALSE;
  }
  // The new file is the newest snapshot; the watch reports its making, which is then no news.
  if (m_knownValid && (m_known.IsEmpty() || m_known[m_known.GetSize() - 1] < number)) {
    m_known.Add(number);
    m_expected.Add(number);
  } else {
    m_knownValid = false;
  }
  if (m_depth > 0) DropNewerExcept(number);
  m_depth = 0;
  m_restored = -1;
  return TRUE;
}

BOOL CUndoStore::TakeNamed(CRichEditCtrl& control, LPCWSTR /*label*/) { return Take(control); }

BOOL CUndoStore::ReplaceNewest(CRichEditCtrl& control) {
  // The newest file may still be being written: it is listed from the moment it was taken, and
  // is not waited for (a large page's RTF takes seconds). Removed under the writer, it only
  // spares the writing: what is written goes into a file no longer listed.
  const CArray<int, int> numbers = ListSnapshots();
  // After undo steps the newest snapshot is not the text shown: it stays for no redo, but
  // the text shown is a new step.
  const int newest = m_depth == 0 && !numbers.IsEmpty() ? numbers[numbers.GetSize() - 1] : -1;
  if (!Take(control)) return FALSE;
  if (newest >= 0) {
    std::error_code ignored;
    fs::remove(ToPath(PathOf(newest)), ignored);
    m_knownValid = false;
  }
  return TRUE;
}

void CUndoStore::PrepareCopy(CRichEditCtrl& control) {
  if (!m_prepared && m_writer) m_prepared = m_writer->TakeSpare();
  // A control that cannot copy its content keeps no copy: its snapshot streams out whole.
  if (!control.SendMessage(EM_COPYCONTENT, 0, reinterpret_cast<LPARAM>(&m_prepared))) m_prepared.reset();
}

BOOL CUndoStore::RestoreOlder(CRichEditCtrl& control) {
  Flush();
  const CArray<int, int> numbers = ListSnapshots();
  const INT_PTR at = numbers.GetSize() - 1 - m_depth;
  if (at < 0) return FALSE;
  if (!StreamInFromFile(control, ToPath(PathOf(numbers[at])))) return FALSE;
  m_restored = numbers[at];
  ++m_depth;
  return TRUE;
}

BOOL CUndoStore::RestoreNewer(CRichEditCtrl& control) {
  if (m_depth == 0) return FALSE;
  Flush();
  const CArray<int, int> numbers = ListSnapshots();
  const INT_PTR at = numbers.GetSize() - m_depth;
  if (at < 0) {
    m_depth = 0;
    return FALSE;
  }
  if (!StreamInFromFile(control, ToPath(PathOf(numbers[at])))) return FALSE;
  m_restored = numbers[at];
  --m_depth;
  return TRUE;
}

void CUndoStore::DropNewer() { DropNewerExcept(-1); }

void CUndoStore::DropNewerExcept(int keep) {
  const CArray<int, int> numbers = ListSnapshots();
  for (int number : numbers) {
    if (number <= m_restored || number == keep) continue;
    std::error_code ignored;
    fs::remove(ToPath(PathOf(number)), ignored);
  }
}

const CArray<int, int>& CUndoStore::KnownSnapshots() const {
  CArray<int, int> created;
  bool news = !m_watch || !m_watch->Read(created);
  // Each file made since the last ask must be one the store made itself.
  for (int number : created) {
    INT_PTR i = 0;
    while (i < m_expected.GetSize() && m_expected[i] != number) ++i;
    if (i == m_expected.GetSize()) {
      news = true;
      break;
    }
    m_expected.RemoveAt(i);
  }
  if (news || !m_knownValid) {
    m_known = ListSnapshots();
    m_expected.RemoveAll();
    m_knownValid = m_watch && m_watch->Watching();
  }
  return m_known;
}

int CUndoStore::CountSnapshots() const {
  if (m_folder.IsEmpty()) return 0;
  return std::max(0, static_cast<int>(KnownSnapshots().GetSize()) - m_depth);
}
