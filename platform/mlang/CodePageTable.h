#pragma once
// The code pages the service knows, in the order it lists them, with the converter
// that carries each one. Private to the service.
#include <cstddef>

#include "platform/base/Types.h"

struct MIMECPINFO;

namespace mlang {

// How a code page is converted beyond opening its converter by name.
enum class CodecKind {
  Plain,                 // the converter as it is
  JisFullwidthKatakana,  // ISO-2022-JP that writes halfwidth katakana as fullwidth
  JisKatakanaEscape,     // ISO-2022-JP that writes halfwidth katakana after ESC ( I
  JisKatakanaShiftOut,   // ISO-2022-JP that writes halfwidth katakana between SO and SI
};

struct CodePageEntry {
  UINT codePage;
  UINT familyCodePage;
  const char16_t* description;
  const char16_t* webCharset;
  const char16_t* headerCharset;
  const char16_t* bodyCharset;
  const char16_t* fixedFont;
  const char16_t* proportionalFont;
  BYTE gdiCharset;
  DWORD flags;
  const char* converter;  // the ICU converter name, never derived from the number
  CodecKind kind;
  const char* decoder = nullptr;  // a different converter for reading, when one is needed
};

// The whole table, in listing order.
const CodePageEntry* CodePageEntries(std::size_t* count);

// The entry of a code page, or null.
const CodePageEntry* FindCodePage(UINT codePage);

// The entry whose web, header or body charset equals the name ignoring case; then the
// first entry whose converter is the one ICU opens for the name; null when none.
const CodePageEntry* FindCharset(const char16_t* name);

// Fills a record of the platform's layout from an entry.
void FillCodePageInfo(const CodePageEntry& entry, MIMECPINFO* info);

}  // namespace mlang
