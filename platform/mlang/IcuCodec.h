#pragma once
// Whole-text conversion between one code page of the table and UTF-16, over ICU.
// Private to the service.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mlang {

struct CodePageEntry;

// What becomes of a character the code page cannot hold.
enum class Unencodable {
  Fail,       // the conversion fails
  Reference,  // "&#NNN;" with the decimal code point, one reference per code point
};

// Decodes all the bytes; false when a byte sequence does not decode (nothing is replaced).
bool DecodeBytes(const CodePageEntry& entry, const char* bytes, std::size_t count, std::u16string& text);

// The same with, for each unit of the text, the offset of the first byte it was read from, and
// the byte count after the last.
bool DecodeBytesWithOffsets(const CodePageEntry& entry, const char* bytes, std::size_t count, std::u16string& text,
                            std::vector<std::uint32_t>& offsets);

// Encodes the whole text; false when a character cannot be held and `how` is Fail.
// A lone surrogate counts as a character no code page can hold.
bool EncodeText(const CodePageEntry& entry, const char16_t* text, std::size_t length, Unencodable how,
                std::string& bytes);

}  // namespace mlang
