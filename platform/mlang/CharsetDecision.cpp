/*
 * Settles which character set a run of bytes is to be read in, or gives a message saying why it
 * cannot be read. DecideCharset takes the first answer from a fixed order: a byte order mark or
 * unmarked UTF-16, the caller's sources, the user's choice, detection, then the fallback. The
 * caller's rules supply the sources and callbacks, and the decision records where the answer came
 * from.
 */
#include "platform/mlang/CharsetDecision.h"

#include "platform/base/Utf.h"
#include "platform/mlang/PageCharset.h"

namespace mlang {

namespace {

std::u16string Quoted(std::u16string_view name) { return u"ファイル：" + std::u16string(name); }

}  // namespace

std::u16string UnknownCharsetMessage(std::u16string_view name) {
  return Quoted(name) + u"を読み込むための文字セットがわかりません！";
}

// Skip is the length of the mark to step over, and stays 0 when the UTF-16 is recognised without
// one.
std::string MarkedCharset(std::string_view bytes, std::size_t& skip) {
  skip = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    skip = 3;
    return "utf-8";
  }
  if (bytes.substr(0, 2) == "\xFE\xFF") {
    skip = 2;
    return "utf-16be";
  }
  if (bytes.substr(0, 2) == "\xFF\xFE") {
    skip = 2;
    return "utf-16le";
  }
  return SniffUtf16WithoutMark(bytes);
}

std::u16string ServiceCharsetName(std::string_view charset) {
  if (charset == "utf-16le") return u"unicode";
  if (charset == "utf-16be") return u"unicodeFFFE";
  return Utf8ToUtf16(charset);
}

// A label standing for windows-1252 gives that name even when the label itself is known. Otherwise
// a known label is kept as written, and its standard name is used only if that is known instead.
std::string ReadableCharsetName(const std::string& label, const std::function<bool(const std::string&)>& known) {
  const std::string standard = CharsetOfLabel(label);
  if (standard == "windows-1252" && (!known || known(standard))) return standard;
  if (!known || known(label)) return label;
  if (standard.empty() || standard == "utf-16le" || standard == "utf-16be" || standard == "x-user-defined" ||
      !known(standard))
    return label;
  return standard;
}

CharsetDecision DecideCharset(std::string_view bytes, const CharsetRules& rules) {
  CharsetDecision decision;
  decision.charset = MarkedCharset(bytes, decision.skip);
  if (!decision.charset.empty()) {
    decision.origin = CharsetOrigin::Mark;
    return decision;
  }
  for (const CharsetSource& source : rules.sources) {
    if (!source.read) continue;
    std::string named = source.read(bytes);
    if (named.empty()) continue;
    if (source.origin == CharsetOrigin::Declaration) named = ReadableCharsetName(named, rules.known);
    if (rules.known && !rules.known(named)) {
      // Either an unknown name ends the decision with a refusal, or the next source is tried.
      if (!rules.unknownRefuses) continue;
      decision.refusal = Quoted(rules.name) + u"が宣言している文字セット「" + Utf8ToUtf16(named) +
                         u"」は扱えないため、読み込めません。";
      decision.origin = source.origin;
      return decision;
    }
    decision.charset = std::move(named);
    decision.origin = source.origin;
    return decision;
  }
  if (rules.choose) {
    // The user is the last word: a Cancel refuses the read rather than letting a guess
    // decide what the user declined to.
    std::string chosen;
    if (!rules.choose(chosen) || chosen.empty()) {
      decision.refusal = Quoted(rules.name) + u"の文字セットが選ばれなかったため、読み込みを取りやめました。";
      decision.origin = CharsetOrigin::Chooser;
      return decision;
    }
    decision.charset = std::move(chosen);
    decision.origin = CharsetOrigin::Chooser;
    return decision;
  }
  if (rules.detect) {
    std::string guessed = rules.detect(bytes);
    // An unknown guess is dropped without refusal, leaving the fallback to decide.
    if (!guessed.empty() && (!rules.known || rules.known(guessed))) {
      decision.charset = std::move(guessed);
      decision.origin = CharsetOrigin::Detection;
      return decision;
    }
  }
  if (!rules.fallback.empty()) {
    decision.charset = rules.fallback;
    decision.origin = CharsetOrigin::Default;
    return decision;
  }
  decision.refusal = UnknownCharsetMessage(rules.name);
  return decision;
}

}  // namespace mlang
