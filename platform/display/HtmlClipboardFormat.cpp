/*
 * Cuts the fragment out of clipboard HTML, wraps a bare fragment in the header again, and turns
 * UTF-16 input into UTF-8. Offsets count bytes from the start of the whole text, header included,
 * so a wrapped fragment is cut out again unchanged.
 */
#include "platform/display/HtmlClipboardFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/Utf.h"

namespace {

// The number after "Name:" in the header, or -1.
long long HeaderNumber(std::string_view text, std::string_view name) {
  // The header ends at the first '<', so a field name inside the document itself is not taken for
  // a header field.
  const size_t header = std::min(text.find('<'), text.size());
  size_t at = text.substr(0, header).find(name);
  if (at == std::string_view::npos || at + name.size() >= header || text[at + name.size()] != ':') return -1;
  long long value = 0;
  bool digits = false;
  for (size_t i = at + name.size() + 1; i < header && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    digits = true;
    // Checked after each digit, so a long run of digits stops here before the value can overflow.
    if (value > static_cast<long long>(text.size())) return -1;
  }
  return digits ? value : -1;
}

}  // namespace

std::string FragmentFromClipboardHtml(std::string_view clipboardHtml) {
  const long long start = HeaderNumber(clipboardHtml, "StartFragment");
  const long long end = HeaderNumber(clipboardHtml, "EndFragment");
  if (start < 0 || end < start || end > static_cast<long long>(clipboardHtml.size())) return std::string(clipboardHtml);
  return std::string(clipboardHtml.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

std::string ClipboardHtmlFromFragment(std::string_view fragment) {
  static constexpr char kPrefix[] = "<html><body>\r\n<!--StartFragment-->";
  static constexpr char kSuffix[] = "<!--EndFragment-->\r\n</body></html>";
  // Fixed-width fields, so the header's length does not depend on the numbers in it.
  const char* layout =
      "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
  // A measuring pass: with no buffer, snprintf returns the length alone. The header takes 105
  // bytes and the prefix 34, so a 5-byte fragment lies at 139 to 144 and the document ends at 178.
  const size_t header = static_cast<size_t>(std::snprintf(nullptr, 0, layout, size_t{0}, size_t{0}, size_t{0}, size_t{0}));
  const size_t startFragment = header + sizeof kPrefix - 1;
  const size_t endFragment = startFragment + fragment.size();
  const size_t endHtml = endFragment + sizeof kSuffix - 1;
  // One byte more than the header, for the null snprintf writes; the resize below drops it.
  std::string out(header + 1, '\0');
  std::snprintf(out.data(), out.size(), layout, header, endHtml, startFragment, endFragment);
  out.resize(header);
  out += kPrefix;
  out += fragment;
  out += kSuffix;
  return out;
}

std::string DesktopHtmlAsUtf8(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    // An odd last byte is dropped: 7 bytes give two units after the mark.
    std::u16string wide((bytes.size() - 2) / 2, u'\0');
    std::memcpy(wide.data(), bytes.data() + 2, wide.size() * 2);
    return Utf16ToUtf8(wide);
  }
  return std::string(bytes);
}
