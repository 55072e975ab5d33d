#pragma once
// The charset of a page's bytes, decided as the HTML standard's encoding sniffing does:
// a byte-order mark, else (the standard's allowance for detection) UTF-16 recognised by its
// zero bytes, else a META declaration found by the prescan of the first bytes
// (comments, scripts and style sheets skipped, names read by the Encoding Standard's
// labels, a 16-bit charset declared in ASCII bytes meaning UTF-8, x-user-defined meaning
// windows-1252), else UTF-8. The engine's loader decides through here, by the one decision
// of CharsetDecision.h. Any thread.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/mlang/CharsetDecision.h"

namespace mlang {

struct PageCharset {
  std::string name;      // canonical, lower case: "utf-8", "shift_jis", "utf-16le" …
  std::size_t skip = 0;  // bytes of the byte-order mark before the text
  bool declared = false; // found by the prescan (not a mark, not the default)
};

// The canonical lower-case name of an Encoding Standard label ("sjis" → "shift_jis"),
// empty for a name that is no label.
std::string CharsetOfLabel(std::string_view label);

// The charset a META declaration in the first bytes names, after the prescan's own
// adjustments; empty when there is none that names a known charset.
std::string PrescanCharset(std::string_view bytes);

// "utf-16le" or "utf-16be" for bytes that are UTF-16 without a byte-order mark (the zero
// bytes of its ASCII markup tell which), else empty. A page saved so would otherwise be read
// as UTF-8, all of its text broken by zero bytes.
std::string SniffUtf16WithoutMark(std::string_view bytes);

// The rules of a page as the engine reads it: the prescan's declaration, else UTF-8 (after
// the byte-order mark and UTF-16's zero bytes, which every decision tries first). A caller
// adds what it knows besides (a guess, a hint) before deciding.
CharsetRules PageCharsetRules();

// A decision in the terms of a page: its name, its mark's length, and whether a declaration
// decided it.
PageCharset PageCharsetOf(const CharsetDecision& decision);

// The charset of a page decided by PageCharsetRules.
PageCharset SniffPageCharset(std::string_view bytes);

// The bytes after the mark decoded in the charset; malformed sequences become U+FFFD.
// False only for a charset no converter reads (nothing then goes into text).
bool DecodePageBytes(std::string_view bytes, const PageCharset& charset, std::u16string& text);

}  // namespace mlang
