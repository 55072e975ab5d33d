#pragma once
// What the engine knows of HTML tags by name (lower-case local names, no scope).
#include <string_view>

namespace engine {

// Elements without content and without end tag: area, br, img, input, meta …
bool IsVoidTag(std::u16string_view name);
// Elements whose text the serialiser writes as it stands: script, style, xmp …
bool IsRawTextTag(std::u16string_view name);
// Elements shown as blocks by default: their boundaries are line breaks in innerText.
bool IsBlockTag(std::u16string_view name);
// Elements not rendered by default (head, script, style, title, template …).
bool IsHiddenTag(std::u16string_view name);
// Elements whose white space is kept as written: pre, textarea, listing, plaintext, xmp.
bool IsPreformattedTag(std::u16string_view name);

}  // namespace engine
