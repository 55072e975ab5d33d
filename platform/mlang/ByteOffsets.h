#pragma once
// Bytes of one of the service's code pages read with the place each character was read from:
// a writer that keeps the bytes of what a text did not change, rather than writing them anew
// (a code page may read two byte sequences as one character and write it back as one of
// them), takes those bytes from there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

namespace mlang {

// The bytes decoded in the code page, as the service decodes them, and for each UTF-16 unit of
// the text the offset of the first byte it was read from (both units of a surrogate pair name
// the pair's), then the byte count. In a code page that shifts between character sets (the
// 7-bit ISO-2022 forms) a unit read outside ASCII takes the offset of the unit before it: only
// before an ASCII character is the reader in the state it starts in, so that the bytes may be
// cut there alone. False when the code page is not the service's or a byte sequence does not
// decode.
bool DecodeWithByteOffsets(UINT codePage, std::string_view bytes, std::u16string& text,
                           std::vector<std::uint32_t>& offsets);

}  // namespace mlang
