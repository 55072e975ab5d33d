#pragma once
// A private home for tests that touch the registry file and the special folders: every
// folder the settings store reads points into a fresh temporary folder while the test runs,
// and back to what it was afterwards.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/win/Registry.h"

class SettingsTestHome {
 public:
  SettingsTestHome() {
    // In memory where the system offers it: every registry change is flushed to disk.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/qv-settings-XXXXXX"
                                                                    : "/tmp/qv-settings-XXXXXX";
    m_root = mkdtemp(pattern.data());
    Set("HOME", m_root);
    Set("QUORVANE_HOME", m_root + "/home");
    Set("XDG_CONFIG_HOME", m_root + "/config");
    Set("XDG_DATA_HOME", m_root + "/data");
    Set("XDG_CACHE_HOME", m_root + "/cache");
    Set("XDG_DOCUMENTS_DIR", m_root + "/Documents");
    std::filesystem::create_directories(m_root + "/home");
    RegistryReload();
  }
  ~SettingsTestHome() {
    for (const auto& [name, value] : m_saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    RegistryReload();
  }
  SettingsTestHome(const SettingsTestHome&) = delete;
  SettingsTestHome& operator=(const SettingsTestHome&) = delete;

  const std::string& Root() const { return m_root; }
  void Set(const char* name, const std::string& value) {
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name);
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name);
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    unsetenv(name);
  }

 private:
  std::string m_root;
  std::map<std::string, std::optional<std::string>> m_saved;
};
