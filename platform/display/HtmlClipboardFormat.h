#pragma once
// The process's "HTML Format" clipboard text (UTF-8 with a header of byte offsets to the
// document and to the copied fragment) as other desktop programs exchange HTML: the fragment
// alone, as text/html.
#include <string>
#include <string_view>

// The fragment between the header's StartFragment and EndFragment offsets; the whole text
// when it has no usable header.
std::string FragmentFromClipboardHtml(std::string_view clipboardHtml);
// The fragment wrapped in a minimal document with the header and fragment markers.
std::string ClipboardHtmlFromFragment(std::string_view fragment);
// HTML as other programs send it, in UTF-8: some send UTF-16 with a byte-order mark.
std::string DesktopHtmlAsUtf8(std::string_view bytes);
