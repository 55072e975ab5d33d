// libFuzzer target for the page charset decision: whatever the bytes, the prescan ends, the
// charset it decides is one the decoder reads, and decoding never fails for it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mlang/PageCharset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const mlang::PageCharset charset = mlang::SniffPageCharset(bytes);
  std::u16string text;
  if (!mlang::DecodePageBytes(bytes, charset, text)) __builtin_trap();
  // A declaration is always a label of its own charset.
  if (charset.declared && mlang::CharsetOfLabel(charset.name) != charset.name) __builtin_trap();
  return 0;
}
