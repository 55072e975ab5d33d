#pragma once
// Helpers of the application tests: a temporary folder per test and whole-file reads.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/mfc/String.h"

// Test failures show texts as UTF-8.
inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << text.ToUtf8() << '"'; }

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-app-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  CString Path(const std::string& name) const { return CString::FromUtf8(File(name)); }

 private:
  std::string m_path;
};

// A fresh folder for one test whose "home" folder is the editor's home (its registry file and
// special folders), removed with everything in it.
class HomeFolder : public TempFolder {
 public:
  HomeFolder() {
    std::error_code ignored;
    std::filesystem::create_directories(File("home"), ignored);
  }
  std::string Home() const { return File("home"); }
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The fixture pages of the application tests.
inline std::string AppFixture(const std::string& name) { return std::string(QV_FIXTURES) + "/app/" + name; }
