// libFuzzer target for the "HTML Format" clipboard reader: any offsets in the header give a
// fragment inside the text, and a fragment the program wrote reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/display/HtmlClipboardFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string fragment = FragmentFromClipboardHtml(text);
  if (fragment.size() > text.size()) __builtin_trap();
  if (FragmentFromClipboardHtml(ClipboardHtmlFromFragment(text)) != text) __builtin_trap();
  return 0;
}
