#include "app/CrashJournal.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/FatalSignals.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Serializer.h"

namespace fs = std::filesystem;

namespace {

constexpr char kTextMagic[4] = {'Q', 'V', 'J', 'T'};
constexpr char kEditsMagic[4] = {'Q', 'V', 'J', 'E'};
constexpr char kDesignMagic[4] = {'Q', 'V', 'J', 'D'};
constexpr char kKeysMagic[4] = {'Q', 'V', 'J', 'K'};
constexpr size_t kTextHeader = 4 + 4 + 8;
constexpr size_t kDesignHeader = 4 + 8;
constexpr size_t kEditsHeader = 4 + 4;
// The magic, the generation of the text and the length of "edits" the changes are for.
constexpr size_t kKeysHeader = 4 + 4 + 8;
constexpr size_t kEditHeader = 4 + 4 + 4;
// The changes are written anew as one text once they weigh more than the text or than this.
constexpr size_t kEditsAtLeast = 1u << 20;
// While the document is unmodified its changes are kept in memory up to this much, since
// nothing is offered back then: the open of a large page writes its text in hundreds of
// thousands of pieces, which cost a write each.
constexpr size_t kHeldAtMost = 64u << 20;

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The units go out as they are in memory, the journal's little-endian order: a whole text of
// millions of units is one copy.
static_assert(std::endian::native == std::endian::little, "the journal's units are written as they are in memory");
void PutUnits(std::string& out, std::u16string_view units) {
  out.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
}

uint64_t GetLe(const std::string& in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + i]);
  return value;
}

std::u16string GetUnits(const std::string& in, size_t at, size_t count) {
  std::u16string units(count, u'\0');
  for (size_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(in[at + 2 * i]) |
                                     (static_cast<unsigned char>(in[at + 2 * i + 1]) << 8));
  return units;
}

// One change as the journal records it: where it starts and ends in the text before it, then
// the units put in its place.
std::string ChangeRecord(size_t from, size_t to, std::u16string_view inserted) {
  std::string record;
  record.reserve(kEditHeader + inserted.size() * 2);
  PutU32(record, static_cast<uint32_t>(from));
  PutU32(record, static_cast<uint32_t>(to));
  PutU32(record, static_cast<uint32_t>(inserted.size()));
  PutUnits(record, inserted);
  return record;
}

// Applies the changes recorded in `in` from `at` to the text. Whole changes only: one the kill
// cut short, or one that does not fit the text, ends them.
void ApplyChanges(const std::string& in, size_t at, std::u16string& text) {
  while (at + kEditHeader <= in.size()) {
    const uint64_t from = GetLe(in, at, 4), to = GetLe(in, at + 4, 4), length = GetLe(in, at + 8, 4);
    if (from > to || to > text.size() || length > (in.size() - at - kEditHeader) / 2) break;
    text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from),
                 GetUnits(in, at + kEditHeader, static_cast<size_t>(length)));
    at += kEditHeader + 2 * static_cast<size_t>(length);
  }
}

bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count) {
    const ssize_t put = ::write(fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<size_t>(put);
  }
  return true;
}

// Writes the file whole under a temporary name and renames it over `path`: a kill in the
// middle leaves the old one.
// The file is the header followed by the body.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string_view body = {}) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes.data(), bytes.size()) && WriteAll(fd, body.data(), body.size());
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      return got == 0;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

CCrashJournal::~CCrashJournal() { End(); }

CString CCrashJournal::DefaultSessionsFolder() {
  if (const char* home = std::getenv("QUORVANE_HOME"); home && *home == '/')
    return CString(home) + CString(u"/Sessions");
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return CString(cache) + CString(u"/Quorvane/Sessions");
  const char* user = std::getenv("HOME");
  if (!user || *user != '/') return CString();
  return CString(user) + CString(u"/.cache/Quorvane/Sessions");
}

BOOL CCrashJournal::Begin(const CString& sessionsFolder) {
  End();
  const std::string sessions = Utf16ToUtf8(sessionsFolder.str());
  if (sessions.empty()) return FALSE;
  std::error_code error;
  fs::create_directories(sessions, error);
  // A folder of its own: a session left by an earlier process of the same id keeps its name
  // (and its text) until a start offers it back.
  std::string folder;
  for (int n = 0; n < 1000 && folder.empty(); ++n) {
    const std::string candidate = sessions + "/" + std::to_string(::getpid()) + "-" + std::to_string(n);
    if (::mkdir(candidate.c_str(), 0700) == 0) folder = candidate;
    else if (errno != EEXIST) return FALSE;
  }
  if (folder.empty()) return FALSE;
  const int lock = ::open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (lock >= 0) ::close(lock);
    fs::remove_all(folder, error);
    return FALSE;
  }
  const int record = ::open((folder + "/record").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (record < 0) {
    ::close(lock);
    fs::remove_all(folder, error);
    return FALSE;
  }
  m_folder = folder;
  m_lockFd = lock;
  m_recordFd = record;
  m_modified = -1;
  m_designPage = false;
  m_designKeys = false;
  m_noted.clear();
  Append("pid", std::to_string(::getpid()));
  InstallFatalSignalMarks();
  SetFatalSignalRecord(m_recordFd);
  return TRUE;
}

void CCrashJournal::End() {
  if (m_recordFd < 0) return;
  if (GetFatalSignalRecord() == m_recordFd) SetFatalSignalRecord(-1);
  if (m_editsFd >= 0) ::close(m_editsFd);
  m_editsFd = -1;
  m_designChanges.Stop();
  if (m_designFd >= 0) ::close(m_designFd);
  m_designFd = -1;
  m_designPage = false;
  m_designKeys = false;
  ::close(m_recordFd);
  m_recordFd = -1;
  // The files go while the lock is held, so no starting editor takes this session for the
  // session of an editor that is gone.
  std::error_code error;
  fs::remove_all(m_folder, error);
  ::close(m_lockFd);
  m_lockFd = -1;
  m_folder.clear();
}

std::string CCrashJournal::Escape(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out.push_back(c);
  }
  return out;
}

std::string CCrashJournal::Unescape(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out.push_back(value[i]);
      continue;
    }
    const char c = value[++i];
    out.push_back(c == 't' ? '\t' : c == 'n' ? '\n' : c);
  }
  return out;
}

void CCrashJournal::Append(const char* key, const std::string& value) {
  if (m_recordFd < 0) return;
  // One write per line: a kill leaves whole lines.
  const std::string line = std::string(key) + "\t" + Escape(value) + "\n";
  WriteAll(m_recordFd, line.data(), line.size());
}

void CCrashJournal::NoteDocument(const CString& path) { Append("document", Utf16ToUtf8(path.str())); }

void CCrashJournal::NoteWorkingCopy(const CString& path) {
  const std::string value = Utf16ToUtf8(path.str());
  if (m_noted.insert("w" + value).second) Append("working-copy", value);
}

void CCrashJournal::NoteTemporaryFolder(const std::string& folder) {
  if (m_noted.insert("t" + folder).second) Append("temporary-folder", folder);
}

void CCrashJournal::NoteUndoFolder(const CString& folder) {
  const std::string value = Utf16ToUtf8(folder.str());
  if (!value.empty() && m_noted.insert("u" + value).second) Append("undo-folder", value);
}

void CCrashJournal::NoteModified(bool modified) {
  if (!IsOpen() || m_modified == (modified ? 1 : 0)) return;
  m_modified = modified ? 1 : 0;
  // The changes kept back while nothing was to be offered go out before the mark that offers
  // them (those of a rewrite the design page stands in for wait for its end).
  if (modified && !(Rewriting() && m_designPage)) WriteHeldEdits();
  Append("modified", modified ? "1" : "0");
  if (!modified) Forget();
}

void CCrashJournal::Forget() {
  if (m_editsFd >= 0) ::close(m_editsFd);
  m_editsFd = -1;
  m_heldEdits.clear();
  ::unlink((m_folder + "/text").c_str());
  ::unlink((m_folder + "/edits").c_str());
  ForgetDesignPage();
}

void CCrashJournal::ForgetDesignPage() {
  ForgetDesignKeys();
  DropDesignPage();
}

void CCrashJournal::DropDesignPage() {
  m_designChanges.Stop();
  if (m_designFd >= 0) ::close(m_designFd);
  m_designFd = -1;
  if (!m_designPage) return;
  ::unlink((m_folder + "/design").c_str());
  m_designPage = false;
}

void CCrashJournal::ForgetDesignKeys() {
  if (!m_designKeys) return;
  ::unlink((m_folder + "/keys").c_str());
  m_designKeys = false;
}

bool CCrashJournal::WriteDesignPage(std::u16string_view html) {
  ForgetDesignKeys();
  if (m_designFd >= 0) ::close(m_designFd);
  m_designFd = -1;
  // The units go out as they are in memory, and the breaks are made the text's when read back.
  std::string header(kDesignMagic, 4);
  PutU64(header, html.size());
  // Written whole and renamed into place: a kill in the middle leaves the page of the edit
  // before, which is still newer than the text.
  const std::string path = m_folder + "/design";
  if (!ReplaceFile(path, header, std::string_view(reinterpret_cast<const char*>(html.data()), html.size() * 2)))
    return false;
  m_designPage = true;
  m_designFd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  m_designBytes = header.size() + html.size() * 2;
  m_designChangeBytes = 0;
  return true;
}

void CCrashJournal::NoteDesignPage(std::u16string_view html) {
  if (!IsOpen()) return;
  m_designChanges.Stop();
  WriteDesignPage(html);
}

bool CCrashJournal::AppendDesignChange(size_t from, size_t to, std::u16string_view inserted) {
  if (m_designFd < 0) return false;
  const std::string record = ChangeRecord(from, to, inserted);
  m_designChangeBytes += record.size();
  // Changes that outweigh the page are read back slower than the page: it is written anew.
  if (m_designChangeBytes > std::max(kEditsAtLeast, m_designBytes)) return false;
  if (WriteAll(m_designFd, record.data(), record.size())) return true;
  // A change written in part ends the changes read back: the page is written whole instead.
  ::close(m_designFd);
  m_designFd = -1;
  return false;
}

void CCrashJournal::NoteDesignDocument(engine::Document* page, const std::function<std::u16string()>& prolog) {
  if (!IsOpen() || !page) return;
  // This runs per key on pages of any size: after the first, only what the key changed. The
  // page's nodes in front of its root are outside the stretch, so the prolog written stays.
  if (m_designPage && m_designFd >= 0) {
    CDesignPageChanges::Change change;
    const size_t at = m_designPrologUnits;
    switch (m_designChanges.Take(page, change)) {
      case CDesignPageChanges::Found::Nothing:
        return;
      case CDesignPageChanges::Found::Stretch:
        if (AppendDesignChange(at + change.from, at + change.to, change.text)) return;
        break;
      case CDesignPageChanges::Found::Whole:
        break;
    }
  }
  engine::Node* root = CDesignPageChanges::WrittenRoot(page);
  const std::u16string written = prolog ? prolog() : std::u16string();
  std::u16string html(written);
  if (root) {
    html.reserve(html.size() + engine::MeasureOuterHtml(root));  // from the lengths the page keeps
    engine::AppendOuterHtml(root, html);
  }
  if (!WriteDesignPage(html)) {
    m_designChanges.Stop();
    return;
  }
  m_designPrologUnits = written.size();
  m_designChanges.Watch(page, root, html.size() - written.size());
}

bool CCrashJournal::NoteDesignKeys(const std::vector<CDesignKeysInStep::Change>& changes,
                                   const std::function<std::u16string()>& text) {
  if (!IsOpen()) return false;
  // The changes are of the text the source view holds: all of it must be in "text" and
  // "edits" (none held back, no rewrite half written). A save forgets the text, which the
  // first keys after it write whole.
  if (!m_heldEdits.empty() || Rewriting()) return false;
  if (m_editsFd < 0 && !WriteText(text())) return false;
  struct stat edits;
  if (m_editsFd < 0 || ::fstat(m_editsFd, &edits) != 0) return false;
  std::string bytes(kKeysMagic, 4);
  PutU32(bytes, m_generation);
  PutU64(bytes, static_cast<uint64_t>(edits.st_size));
  for (const CDesignKeysInStep::Change& change : changes)
    bytes += ChangeRecord(static_cast<size_t>(change.from), static_cast<size_t>(change.to), change.text);
  // Written whole at every key: the changes are those of the texts the keys wait in, a
  // paragraph's worth. A kill in the middle leaves the keys before.
  if (!ReplaceFile(m_folder + "/keys", bytes)) return false;
  m_designKeys = true;
  // The page the keys were noted with before stands no longer.
  DropDesignPage();
  return true;
}

void CCrashJournal::EndRewriteFromPage() {
  if (m_rewriteDepth == 0 || --m_rewriteDepth > 0) return;
  RewriteFromPageEnded();
}

void CCrashJournal::RewriteFromPageEnded() {
  // Only the last rewrite going on to end lets the page go.
  if (Rewriting()) return;
  // The page goes only once the text holds it; changes that could not be written leave it
  // standing in until the next change writes the whole text.
  if (m_rewriteChanged && WriteHeldEdits()) ForgetDesignPage();
  m_rewriteChanged = false;
}

bool CCrashJournal::WriteHeldEdits() {
  if (m_heldEdits.empty()) return true;
  const bool written = m_editsFd >= 0 && WriteAll(m_editsFd, m_heldEdits.data(), m_heldEdits.size());
  m_heldEdits.clear();
  if (written) return true;
  // What was written of them may end in the middle of a change, which reading leaves out
  // with every change after it; the next change starts a new text.
  if (m_editsFd >= 0) ::close(m_editsFd);
  m_editsFd = -1;
  return false;
}

bool CCrashJournal::WriteText(const CRichText& text) { return WriteText(text.Text(0, text.Length())); }

bool CCrashJournal::WriteText(std::u16string_view all) {
  if (m_editsFd >= 0) ::close(m_editsFd);
  m_editsFd = -1;
  m_heldEdits.clear();
  ++m_generation;
  std::string header(kTextMagic, 4);
  PutU32(header, m_generation);
  PutU64(header, all.size());
  const std::string_view body(reinterpret_cast<const char*>(all.data()), all.size() * sizeof(char16_t));
  std::string edits(kEditsMagic, 4);
  PutU32(edits, m_generation);
  // "text" first: changes of an older generation are never applied to it.
  if (!ReplaceFile(m_folder + "/text", header, body) || !ReplaceFile(m_folder + "/edits", edits)) return false;
  m_editsFd = ::open((m_folder + "/edits").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  m_textBytes = header.size() + body.size();
  m_editBytes = 0;
  return m_editsFd >= 0;
}

void CCrashJournal::OnTextReplaced(const CRichText& text, LONG from, LONG to, std::u16string_view inserted) {
  if (IsOpen()) Record(text, from, to, inserted);
}

void CCrashJournal::OnTextBatch(const CRichText& text, const CTextChanges& changes) {
  if (!IsOpen() || changes.changes.empty()) return;
  // A rewrite lets the page stand in until the text holds all of it; an edit of the source
  // text makes the page older than the text at its first change, as a key in the source does.
  if (changes.fromPage) BeginRewriteFromPage();
  for (const CTextChange& change : changes.changes)
    if (Record(text, change.from, change.to, change.inserted)) break;
  if (changes.fromPage) EndRewriteFromPage();
}

bool CCrashJournal::Record(const CRichText& text, LONG from, LONG to, std::u16string_view inserted) {
  // The source text now holds the design view's edits (it was written from the page), or
  // changed after them: the page no longer stands in for it, unless the rewrite from it has
  // more to write.
  const bool rewriting = Rewriting();
  if (rewriting)
    m_rewriteChanged = true;
  else
    ForgetDesignPage();
  if (m_editsFd < 0) {
    WriteText(text);
    return true;
  }
  const std::string record = ChangeRecord(from, to, inserted);
  m_editBytes += record.size();
  const bool unmodified = m_modified == 0;
  if (m_editBytes > (unmodified ? kHeldAtMost : std::max(kEditsAtLeast, m_textBytes))) {
    WriteText(text);
    return true;
  }
  if (unmodified || (rewriting && m_designPage)) {
    m_heldEdits += record;
    return false;
  }
  // A change that could not be written makes the next one write the whole text.
  if (WriteHeldEdits() && WriteAll(m_editsFd, record.data(), record.size())) return false;
  WriteText(text);
  return true;
}

bool CCrashJournal::ReadText(const std::string& folder, std::u16string& text) {
  std::string bytes;
  if (ReadFile(folder + "/design", bytes) && bytes.size() >= kDesignHeader &&
      bytes.compare(0, 4, kDesignMagic, 4) == 0) {
    const uint64_t count = GetLe(bytes, 4, 8);
    if (count <= (bytes.size() - kDesignHeader) / 2) {
      std::u16string page = GetUnits(bytes, kDesignHeader, static_cast<size_t>(count));
      ApplyChanges(bytes, kDesignHeader + 2 * static_cast<size_t>(count), page);
      // Paragraph breaks as the source edit holds them, so that the page reads as a text.
      text.clear();
      for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == u'\r' && i + 1 < page.size() && page[i + 1] == u'\n') continue;
        text.push_back(page[i] == u'\n' ? u'\r' : page[i]);
      }
      return true;
    }
  }
  if (!ReadFile(folder + "/text", bytes) || bytes.size() < kTextHeader || bytes.compare(0, 4, kTextMagic, 4) != 0)
    return false;
  const uint64_t generation = GetLe(bytes, 4, 4);
  const uint64_t count = GetLe(bytes, 8, 8);
  if (count > (bytes.size() - kTextHeader) / 2) return false;
  text = GetUnits(bytes, kTextHeader, static_cast<size_t>(count));
  std::string edits;
  if (!ReadFile(folder + "/edits", edits) || edits.size() < kEditsHeader || edits.compare(0, 4, kEditsMagic, 4) != 0 ||
      GetLe(edits, 4, 4) != generation)
    return true;
  ApplyChanges(edits, kEditsHeader, text);
  // The design view's keys, when they were noted for this text as it now reads.
  std::string keys;
  if (ReadFile(folder + "/keys", keys) && keys.size() >= kKeysHeader && keys.compare(0, 4, kKeysMagic, 4) == 0 &&
      GetLe(keys, 4, 4) == generation && GetLe(keys, 8, 8) == edits.size())
    ApplyChanges(keys, kKeysHeader, text);
  return true;
}
