#pragma once
// The one decision of the charset a text's bytes are read in, for the engine's page loader,
// the editor's reading of texts by name (style sheets, pages, URLs) and the source container
// that opens the page being edited. It runs the same steps for all of them:
//
//   1. a byte-order mark, or UTF-16 known by the zero bytes of its markup: the bytes cannot be
//      read any other way, so nothing in them or outside them outranks it;
//   2. the caller's sources, in the caller's order: declarations inside the bytes (a META,
//      an XML declaration, a style sheet's @charset rule) and hints from outside them (the
//      charset of the page a style sheet belongs to, as a server's Content-Type would give);
//      the first that names a charset the reader knows decides;
//   3. the user, through the chooser the caller passes, when there is someone to ask;
//   4. a guess from the bytes, when the caller can guess;
//   5. the caller's default;
//   6. else no charset: the read is refused with a Japanese message saying why.
//
// What differs between the callers is only what they pass: which sources and in which order,
// whether an unknown declared name stops the read or is passed over, who may be asked, how to
// guess, and the default. Any thread, as far as the callables passed allow.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mlang {

// What decided the charset.
enum class CharsetOrigin {
  None,         // nothing: the read is refused
  Mark,         // a byte-order mark or UTF-16's zero bytes
  Declaration,  // the text's own declaration
  Hint,         // a hint from outside the bytes
  Chooser,      // the user's choice
  Detection,    // a guess from the bytes
  Default,      // the caller's default
};

// One place to look for a charset name. `read` answers the name as written (empty when the
// place names none); for a hint it need not look at the bytes.
struct CharsetSource {
  CharsetOrigin origin = CharsetOrigin::Declaration;  // Declaration or Hint
  std::function<std::string(std::string_view bytes)> read;
};

struct CharsetRules {
  std::vector<CharsetSource> sources;
  // Whether the reader can decode a name; null takes every name. A name it cannot decode is
  // passed over, unless `unknownRefuses`: then the read stops there (the source container
  // does not guess past a page that names a charset it cannot read).
  std::function<bool(const std::string& charset)> known;
  bool unknownRefuses = false;
  // Asks the user; true on OK with the chosen name. Null when nobody can be asked.
  std::function<bool(std::string& charset)> choose;
  // A guess from the bytes, empty when nothing fits. Null when the caller does not guess.
  std::function<std::string(std::string_view bytes)> detect;
  // Taken when nothing else decides; empty refuses instead.
  std::string fallback;
  // The file or URL in the messages.
  std::u16string name;
};

struct CharsetDecision {
  std::string charset;  // as the deciding step named it; empty when refused
  std::size_t skip = 0; // bytes of the byte-order mark before the text
  // What decided; for a refused read the step that refused it: Declaration or Hint (a name
  // the reader cannot decode), Chooser (the user cancelled) or None (nothing named one).
  CharsetOrigin origin = CharsetOrigin::None;
  std::u16string refusal;  // why nothing was decided, for the user; empty when decided
};

CharsetDecision DecideCharset(std::string_view bytes, const CharsetRules& rules);

// The name a reader that knows the names `known` takes (null: every name) reads a declared
// label by, as the design view reads the page: the Latin-1 and ASCII labels as windows-1252,
// any other label as written, or when the reader does not know it, by the Encoding Standard's
// name for it ("x-sjis" is shift_jis). A declaration in single-byte markup never names UTF-16.
std::string ReadableCharsetName(const std::string& label, const std::function<bool(const std::string&)>& known);

// The charset a byte-order mark names ("utf-8", "utf-16le", "utf-16be") and its length, or
// UTF-16 recognised by its zero bytes (length 0); empty when the bytes carry neither.
std::string MarkedCharset(std::string_view bytes, std::size_t& skip);

// The multi-language service's name for a charset the decision names by the Encoding
// Standard's: the service knows UTF-16 as "unicode" and "unicodeFFFE".
std::u16string ServiceCharsetName(std::string_view charset);

// The refusal the decision gives when nothing names the charset and nobody was asked; the
// reader of texts by name shows it before it asks.
std::u16string UnknownCharsetMessage(std::u16string_view name);

}  // namespace mlang
