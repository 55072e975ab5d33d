#include "platform/mlang/ByteOffsets.h"

#include <string_view>

#include "platform/mlang/CodePageTable.h"
#include "platform/mlang/IcuCodec.h"

namespace mlang {

bool DecodeWithByteOffsets(UINT codePage, std::string_view bytes, std::u16string& text,
                           std::vector<std::uint32_t>& offsets) {
  const CodePageEntry* entry = FindCodePage(codePage);
  if (!entry || !DecodeBytesWithOffsets(*entry, bytes.data(), bytes.size(), text, offsets)) return false;
  // What comes before the first character (an escape that shifts into its set) is read with it.
  offsets[0] = 0;
  if (std::string_view(entry->converter).rfind("ISO_2022", 0) == 0) {
    // Only before a character read as ASCII is the reader back in the state it starts in.
    for (std::size_t k = 1; k < text.size(); ++k)
      if (text[k] >= 0x80) offsets[k] = offsets[k - 1];
  }
  return true;
}

}  // namespace mlang
