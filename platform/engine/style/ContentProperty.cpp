#include "platform/engine/style/ContentProperty.h"

#include <string>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Element.h"

namespace engine {

namespace {

bool IsContentSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool IsHexDigit(char16_t c) { return CharIsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Reads the escape after the backslash at text[i] into out; i ends past it.
void ReadEscape(std::u16string_view text, size_t& i, std::u16string& out) {
  ++i;  // '\'
  if (i >= text.size()) return;
  if (text[i] == u'\n' || text[i] == u'\f') {  // an escaped newline continues the string
    ++i;
    return;
  }
  if (text[i] == u'\r') {
    ++i;
    if (i < text.size() && text[i] == u'\n') ++i;
    return;
  }
  if (!IsHexDigit(text[i])) {
    out.push_back(text[i++]);
    return;
  }
  uint32_t code = 0;
  for (int n = 0; n < 6 && i < text.size() && IsHexDigit(text[i]); ++n, ++i)
    code = code * 16 + static_cast<uint32_t>(CharIsDigit(text[i]) ? text[i] - u'0' : (text[i] | 0x20) - u'a' + 10);
  if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') i += 2;
  else if (i < text.size() && IsContentSpace(text[i])) ++i;
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

// Reads the string opening at text[i] (its quote) into out; i ends past its closing quote,
// or at the end of the text for a string left open.
void ReadString(std::u16string_view text, size_t& i, std::u16string& out) {
  const char16_t quote = text[i++];
  while (i < text.size() && text[i] != quote) {
    if (text[i] == u'\\') ReadEscape(text, i, out);
    else out.push_back(text[i++]);
  }
  if (i < text.size()) ++i;
}

}  // namespace

std::optional<std::u16string> GeneratedText(std::u16string_view content, const Element* element,
                                            const std::map<std::u16string, int>& counters) {
  std::u16string out;
  bool understood = false;
  size_t i = 0;
  while (i < content.size()) {
    const char16_t c = content[i];
    if (IsContentSpace(c)) {
      ++i;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      ReadString(content, i, out);
      understood = true;
      continue;
    }
    // A word, and its argument when it is a function.
    const size_t start = i;
    while (i < content.size() && !IsContentSpace(content[i]) && content[i] != u'(' && content[i] != u'"' &&
           content[i] != u'\'')
      ++i;
    const std::u16string word = Lower(content.substr(start, i - start));
    if (i < content.size() && content[i] == u'(') {
      // Up to the closing parenthesis, past any string inside.
      const size_t open = ++i;
      int depth = 1;
      while (i < content.size() && depth > 0) {
        if (content[i] == u'"' || content[i] == u'\'') {
          std::u16string skipped;
          ReadString(content, i, skipped);
          continue;
        }
        if (content[i] == u'(') ++depth;
        else if (content[i] == u')') --depth;
        ++i;
      }
      std::u16string_view argument = content.substr(open, (depth == 0 ? i - 1 : i) - open);
      while (!argument.empty() && IsContentSpace(argument.front())) argument.remove_prefix(1);
      while (!argument.empty() && IsContentSpace(argument.back())) argument.remove_suffix(1);
      if (word == u"attr" && element) {
        // attr(name): the attribute's value, nothing when it is missing.
        out += element->attribute(argument);
        understood = true;
      } else if (word == u"counter") {
        // counter(name) or counter(name, decimal): the innermost value in decimal; another
        // style shows nothing (none) or is not read.
        const size_t comma = argument.find(u',');
        std::u16string_view name = argument.substr(0, comma), style;
        while (!name.empty() && IsContentSpace(name.back())) name.remove_suffix(1);
        if (comma != std::u16string_view::npos) {
          style = argument.substr(comma + 1);
          while (!style.empty() && IsContentSpace(style.front())) style.remove_prefix(1);
        }
        const std::u16string lowStyle = Lower(style);
        if (!name.empty() && (lowStyle.empty() || lowStyle == u"decimal")) {
          auto it = counters.find(std::u16string(name));
          const std::string digits = std::to_string(it == counters.end() ? 0 : it->second);
          out.append(digits.begin(), digits.end());
          understood = true;
        } else if (!name.empty() && lowStyle == u"none") {
          understood = true;
        }
      }
      continue;
    }
    if (word == u"none" || word == u"normal") return std::nullopt;
    if (word == u"open-quote") out.push_back(u'"'), understood = true;
    else if (word == u"close-quote") out.push_back(u'"'), understood = true;
    else if (word == u"no-open-quote" || word == u"no-close-quote") understood = true;
    if (i == start) ++i;  // a character that starts no word
  }
  if (!understood) return std::nullopt;
  return out;
}

}  // namespace engine
