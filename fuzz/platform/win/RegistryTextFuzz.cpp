// libFuzzer target for the registry file's reader and writer: any file reads without
// fault, and what it writes reads back to the same text (nothing read is lost on the way).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/RegistryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  registry::Roots roots;
  std::vector<std::string> loose;
  registry::ParseText(std::string(reinterpret_cast<const char*>(data), size), roots, loose);
  const std::string once = registry::FormatText(roots, loose);
  registry::Roots again;
  std::vector<std::string> looseAgain;
  registry::ParseText(once, again, looseAgain);
  if (registry::FormatText(again, looseAgain) != once) __builtin_trap();
  return 0;
}
