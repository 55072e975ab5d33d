#pragma once
// The bytes a data: address carries in itself ("data:image/svg+xml,%3Csvg...",
// "data:image/png;base64,iVBOR..."), as browsers read a picture written into a page or a
// sheet. Any thread.
#include <string>
#include <string_view>

namespace engine {

// Whether the address is a data: address, its scheme in any case.
bool IsDataUrl(std::u16string_view url);

// The bytes after the address's comma, percent escapes decoded and then, when the media
// type ends in ";base64", base64 decoded (spaces in it skipped). False for no data: address,
// one without a comma, or base64 that is not.
bool DecodeDataUrl(std::u16string_view url, std::string& bytes);

}  // namespace engine
