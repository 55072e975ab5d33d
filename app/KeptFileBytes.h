#pragma once
// CKeptFileBytes: a page written over its file in the form and the bytes the file has. The
// source edit gives every line break as CR LF, and a text written anew in a code page is not
// always the bytes it was read from (a code page may read two byte sequences as one character,
// a reader may take escapes a writer does not write, a character it reads may have no code to
// be written with and become a reference): what the user did not change is taken from the file
// as it stands, line ends and bytes, and only what changed is written anew.
//
// Threads: any; it holds nothing.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CKeptFileBytes {
 public:
  // The text with each CR LF as the line end the file's text has at that line: a line of the
  // file keeps its own end (a page may mix them), and a line the user added takes the end of
  // the line before it (`firstEnd` at the top of a page whose file has no line end).
  static CString WithLineEnds(const CString& text, const std::u16string& fileText, std::u16string_view firstEnd);

  // Writes a stretch of the text anew in the code page, as a whole text is written.
  using Encoder = std::function<bool(std::u16string_view text, std::string& bytes)>;
  // The bytes of `text` in the code page, made of the file's bytes (`file`, after any byte-order
  // mark) wherever the text reads as they do and of `encode`'s bytes for the rest; a U+FFFD
  // standing where the file holds a character the design view's parser reads as U+FFFD (a C1
  // or other control character, a noncharacter) is the file's character, which the user did not
  // change. False when the file's bytes do not decode in the code page, or when the bytes so
  // made would not read as the text written anew reads: the caller writes it anew.
  static bool Encode(std::u16string_view text, std::string_view file, UINT codePage, const Encoder& encode,
                     std::string& bytes);
};
