/*
 * Builds the candidate folders anew from the environment on each call and tests them in turn with
 * stat, so a changed variable takes effect at the next call.
 */
#include "launcher/AddOnProbe.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {

constexpr char kAddOnFolder[] = "/Tarrowin/Orbelle App";

// An absolute folder from the environment, else `fallback` under the home folder (nothing
// when there is no absolute home either).
std::string UserFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + fallback;
  return {};
}

}  // namespace

std::vector<std::string> AddOnRegistrations() {
  std::vector<std::string> places;
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // For "/a::b" the pieces are "/a", "" and "b", and only "/a" is kept. The last piece ends at
  // list.size(), which puts start one past it and ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string folder = list.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/') places.push_back(folder + kAddOnFolder);
    start = end + 1;
  }
  for (const std::string& folder :
       {UserFolder("XDG_DATA_HOME", "/.local/share"), UserFolder("XDG_CONFIG_HOME", "/.config")})
    if (!folder.empty()) places.push_back(folder + kAddOnFolder);
  return places;
}

bool AddOnInstalled() {
  for (const std::string& place : AddOnRegistrations()) {
    struct stat info {};
    // A failed stat counts as absent whatever the cause, a dangling link included.
    if (stat(place.c_str(), &info) == 0) return true;
  }
  return false;
}
