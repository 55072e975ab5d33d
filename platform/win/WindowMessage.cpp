/*
 * Keeps lowered names and their numbers in a map behind its own mutex. Lookup precedes the limit
 * check, so known names still resolve once every number is taken.
 */
#include "platform/win/WindowMessage.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/base/CharClass.h"

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) return 0;
  static std::mutex lock;
  static std::map<std::u16string, UINT> numbers;
  static UINT next = 0xC000;
  // Names compare without case.
  std::u16string key(name);
  for (char16_t& c : key) c = CharToLower16(c);
  std::lock_guard<std::mutex> guard(lock);
  auto it = numbers.find(key);
  if (it != numbers.end()) return it->second;
  if (next > 0xFFFF) return 0;
  numbers.emplace(key, next);
  return next++;
}
