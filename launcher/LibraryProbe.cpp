#include "launcher/LibraryProbe.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Reads exactly `size` bytes at `offset` of the file; false for anything beyond its end.
class ElfFile {
 public:
  explicit ElfFile(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    if (m_fd >= 0 && fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode)) m_size = static_cast<uint64_t>(info.st_size);
  }
  ~ElfFile() {
    if (m_fd >= 0) close(m_fd);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  bool Read(uint64_t offset, void* into, uint64_t size) const {
    if (m_fd < 0 || offset > m_size || size > m_size - offset) return false;
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
      const ssize_t got = pread(m_fd, bytes, size, static_cast<off_t>(offset));
      if (got <= 0) return false;
      bytes += got;
      offset += static_cast<uint64_t>(got);
      size -= static_cast<uint64_t>(got);
    }
    return true;
  }

 private:
  int m_fd;
  uint64_t m_size = 0;
};

// Enough headers and entries for any real program; more marks a damaged file.
constexpr uint16_t kMaxProgramHeaders = 4096;
constexpr uint64_t kMaxDynamicEntries = 1 << 16;
constexpr size_t kMaxName = 4096;

}  // namespace

std::optional<std::vector<std::string>> NeededLibraries(const std::string& program) {
  ElfFile file(program);
  Elf64_Ehdr header{};
  if (!file.Read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum > kMaxProgramHeaders)
    return std::nullopt;

  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (!segments.empty() && !file.Read(header.e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr)))
    return std::nullopt;
  const Elf64_Phdr* dynamic = nullptr;
  for (const Elf64_Phdr& segment : segments)
    if (segment.p_type == PT_DYNAMIC) dynamic = &segment;
  // A program linked statically needs nothing.
  if (!dynamic) return std::vector<std::string>{};

  const uint64_t count = dynamic->p_filesz / sizeof(Elf64_Dyn);
  if (count > kMaxDynamicEntries) return std::nullopt;
  std::vector<Elf64_Dyn> entries(count);
  if (count && !file.Read(dynamic->p_offset, entries.data(), count * sizeof(Elf64_Dyn))) return std::nullopt;
  uint64_t stringsAddress = 0, stringsSize = 0;
  bool haveStrings = false;
  std::vector<uint64_t> needed;
  for (const Elf64_Dyn& entry : entries) {
    if (entry.d_tag == DT_NULL) break;
    if (entry.d_tag == DT_STRTAB) {
      stringsAddress = entry.d_un.d_ptr;
      haveStrings = true;
    }
    if (entry.d_tag == DT_STRSZ) stringsSize = entry.d_un.d_val;
    if (entry.d_tag == DT_NEEDED) needed.push_back(entry.d_un.d_val);
  }
  if (needed.empty()) return std::vector<std::string>{};
  if (!haveStrings) return std::nullopt;

  // The string table is named by its address in memory: find it in the file through the
  // loaded segment that holds it.
  uint64_t stringsOffset = 0;
  bool found = false;
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type != PT_LOAD || stringsAddress < segment.p_vaddr) continue;
    const uint64_t into = stringsAddress - segment.p_vaddr;
    if (into >= segment.p_filesz) continue;
    stringsOffset = segment.p_offset + into;
    if (stringsSize == 0 || stringsSize > segment.p_filesz - into) stringsSize = segment.p_filesz - into;
    found = true;
    break;
  }
  if (!found) return std::nullopt;

  std::vector<std::string> names;
  for (uint64_t at : needed) {
    if (at >= stringsSize) return std::nullopt;
    std::string name(std::min<uint64_t>(kMaxName, stringsSize - at), '\0');
    if (!file.Read(stringsOffset + at, name.data(), name.size())) return std::nullopt;
    const size_t end = name.find('\0');
    if (end == std::string::npos || end == 0) return std::nullopt;
    name.resize(end);
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> MissingLibraries(const std::vector<std::string>& libraries) {
  std::vector<std::string> missing;
  for (const std::string& library : libraries) {
    // Loading it is the loader's own answer to whether the program's start would find it
    // (its search path, its cache, its versions); it is let go again at once.
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle) {
      dlclose(handle);
      continue;
    }
    dlerror();  // clears the loader's message, which names the library once more
    missing.push_back(library);
  }
  return missing;
}
