#include "platform/engine/style/CssParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/CharClass.h"
#include "platform/base/SmallCharSet.h"

namespace engine {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The scanners pass over every character below U+0100 that is not one they stop at with one
// look-up in a set of those instead of comparing it with each: most of a sheet's text is plain,
// and builds that trace every comparison (the fuzz targets') spent much of a parse on those
// comparisons. Any character beyond the set's reach takes the scanner's full path.
bool MayStop(const SmallCharSet& stops, char16_t c) { return c >= 0x100 || stops.Has(c); }

// Escapes, comments and strings, which every scanner steps over as a whole, with white space,
// which NormaliseText folds.
constexpr SmallCharSet kNormaliseStops(u"\\/\"' \t\n\r\f");

// Past the comment at i ("/*"); the text's end when unclosed.
size_t SkipComment(std::u16string_view t, size_t i, size_t end) {
  size_t close = t.find(u"*/", i + 2);
  return (close == std::u16string_view::npos || close + 2 > end) ? end : close + 2;
}

// Past the string whose quote is at i; an unescaped line break or the end closes it.
size_t SkipString(std::u16string_view t, size_t i, size_t end) {
  char16_t quote = t[i];
  for (++i; i < end; ++i) {
    if (t[i] == u'\\') {
      ++i;
      continue;
    }
    if (t[i] == quote) return i + 1;
    if (t[i] == u'\n') return i;
  }
  return end;
}

// A property name holds no blank and nothing that opens a string, a comment, an escape or a
// block: written back, such a character would take the value into it. Old browsers' hacks
// ("*zoom") stay names.
bool IsPropertyName(std::u16string_view name) {
  for (char16_t c : name)
    if (c <= u' ' || c == u'"' || c == u'\'' || c == u'\\' || c == u'/' || c == u'(' || c == u')' ||
        c == u'[' || c == u']' || c == u'{' || c == u'}')
      return false;
  return true;
}

bool IsComment(std::u16string_view t, size_t i, size_t end);

// A line break ends a string; the value keeps that string closed by its quote, so that the
// break, once turned into a space, does not join it to the text after it.
std::u16string CloseBrokenStrings(std::u16string_view t) {
  std::u16string out;
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == u'\\') {
      out.append(t.substr(i, 2));
      i += 2;
    } else if (IsComment(t, i, t.size())) {
      size_t close = t.find(u"*/", i + 2);
      size_t end = close == std::u16string_view::npos ? t.size() : close + 2;
      out.append(t.substr(i, end - i));
      i = end;
    } else if (t[i] == u'"' || t[i] == u'\'') {
      size_t end = SkipString(t, i, t.size());
      out.append(t.substr(i, end - i));
      if (end < t.size() && t[end] == u'\n') out += t[i];
      i = end;
    } else {
      static constexpr SmallCharSet kStops(u"\\/\"'");
      size_t run = i + 1;
      while (run < t.size() && !MayStop(kStops, t[run])) ++run;
      out.append(t.substr(i, run - i));
      i = run;
    }
  }
  return out;
}

bool IsComment(std::u16string_view t, size_t i, size_t end) { return i + 1 < end && t[i] == u'/' && t[i + 1] == u'*'; }

std::u16string TrimCopy(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

bool EndsWithImportant(std::u16string& value) {
  // "... ! important" in any case, with white space allowed after '!'.
  size_t e = value.size();
  const std::u16string_view word = u"important";
  if (e < word.size() + 1) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (CharToLower16(value[e - word.size() + k]) != word[k]) return false;
  size_t i = e - word.size();
  while (i > 0 && IsSpace(value[i - 1])) --i;
  if (i == 0 || value[i - 1] != u'!') return false;
  value = TrimCopy(std::u16string_view(value).substr(0, i - 1));
  return true;
}

std::u16string ClosingOf(const std::u16string& open) {
  std::u16string out;
  for (auto it = open.rbegin(); it != open.rend(); ++it) out.push_back(*it == u'{' ? u'}' : *it == u'(' ? u')' : u']');
  return out;
}

void ParseRuleList(std::u16string_view t, size_t begin, size_t end, const std::u16string& media, bool nested,
                   size_t outerStart, std::vector<CssParsedRule>& out, int depth) {
  size_t pos = begin;
  while (pos < end) {
    if (IsSpace(t[pos])) {
      ++pos;
      continue;
    }
    if (IsComment(t, pos, end)) {
      pos = SkipComment(t, pos, end);
      continue;
    }
    if (t.substr(pos, 4) == u"<!--") {
      pos += 4;
      continue;
    }
    if (t.substr(pos, 3) == u"-->") {
      pos += 3;
      continue;
    }
    size_t start = pos;
    size_t statementStart = nested ? outerStart : start;
    if (t[pos] == u'@') {
      size_t n = pos + 1;
      while (n < end && (CharIsAlnum(t[n]) || t[n] == u'-' || t[n] == u'_')) ++n;
      std::u16string name;
      for (size_t k = pos + 1; k < n; ++k) name.push_back(CharToLower16(t[k]));
      size_t stop = CssParser::FindTopLevel(t, n, end, u";{");
      std::u16string prelude = CssParser::NormaliseText(t.substr(n, stop - n));
      if (stop >= end || t[stop] == u';') {
        if (name == u"import") {
          CssParsedRule rule;
          rule.kind = CssParsedRule::Kind::Import;
          std::u16string_view p = prelude;
          std::u16string rest;
          if (p.size() >= 4 && (p.substr(0, 4) == u"url(" || p.substr(0, 4) == u"URL(")) {
            size_t close = CssParser::FindTopLevel(p, 4, p.size(), u")");
            std::u16string inner = TrimCopy(p.substr(4, close - 4));
            if (inner.size() >= 2 && (inner[0] == u'"' || inner[0] == u'\'') && inner.back() == inner[0])
              inner = inner.substr(1, inner.size() - 2);
            rule.href = inner;
            rest = TrimCopy(p.substr(close < p.size() ? close + 1 : p.size()));
          } else if (!p.empty() && (p[0] == u'"' || p[0] == u'\'')) {
            size_t close = SkipString(p, 0, p.size());
            size_t innerEnd = close > 1 && p[close - 1] == p[0] ? close - 1 : close;
            rule.href = std::u16string(p.substr(1, innerEnd - 1));
            rest = TrimCopy(p.substr(close));
          }
          rule.media = rest;
          rule.start = start;
          rule.outerStart = statementStart;
          rule.end = stop < end ? stop + 1 : end;
          if (!rule.href.empty()) out.push_back(std::move(rule));
        }
        pos = stop < end ? stop + 1 : end;
        continue;
      }
      size_t close = CssParser::MatchingBrace(t, stop, end);
      if (name == u"media" && depth < 16) {
        ParseRuleList(t, stop + 1, close, CssParser::NestedMedia(media, prelude), true, statementStart, out, depth + 1);
      }
      pos = close < end ? close + 1 : end;
      continue;
    }
    size_t brace = CssParser::FindTopLevel(t, pos, end, u"{");
    if (brace >= end) break;  // a selector without a block is dropped
    size_t close = CssParser::MatchingBrace(t, brace, end);
    CssParsedRule rule;
    rule.selectorText = CssParser::NormaliseText(t.substr(pos, brace - pos));
    rule.declarations = CssParser::ParseDeclarations(t.substr(brace + 1, close - brace - 1));
    rule.media = media;
    rule.start = start;
    rule.outerStart = statementStart;
    rule.selectorEnd = brace;
    rule.blockStart = brace + 1;
    rule.blockEnd = close;
    rule.end = close < end ? close + 1 : end;
    pos = rule.end;
    if (!rule.selectorText.empty()) out.push_back(std::move(rule));
  }
}

}  // namespace

size_t CssParser::FindTopLevel(std::u16string_view t, size_t i, size_t end, std::u16string_view stops) {
  end = std::min(end, t.size());
  static constexpr SmallCharSet kBrackets(u"\\/\"'([{)]}");
  SmallCharSet stopAt = kBrackets;
  for (char16_t c : stops) stopAt.Add(c);
  int depth = 0;
  while (i < end) {
    char16_t c = t[i];
    if (!MayStop(stopAt, c)) {
      ++i;
      continue;
    }
    if (c == u'\\') {
      i += 2;
      continue;
    }
    if (IsComment(t, i, end)) {
      i = SkipComment(t, i, end);
      continue;
    }
    if (depth == 0 && stops.find(c) != std::u16string_view::npos) return i;
    if (c == u'"' || c == u'\'') {
      i = SkipString(t, i, end);
      continue;
    }
    if (c == u'(' || c == u'[' || c == u'{') ++depth;
    else if ((c == u')' || c == u']' || c == u'}') && depth > 0) --depth;
    ++i;
  }
  return end;
}

size_t CssParser::MatchingBrace(std::u16string_view t, size_t open, size_t end) {
  end = std::min(end, t.size());
  static constexpr SmallCharSet kBraces(u"\\/\"'{}");
  int depth = 0;
  size_t i = open;
  while (i < end) {
    char16_t c = t[i];
    if (!MayStop(kBraces, c)) {
      ++i;
      continue;
    }
    if (c == u'\\') {
      i += 2;
      continue;
    }
    if (IsComment(t, i, end)) {
      i = SkipComment(t, i, end);
      continue;
    }
    if (c == u'"' || c == u'\'') {
      i = SkipString(t, i, end);
      continue;
    }
    if (c == u'{') ++depth;
    if (c == u'}' && --depth == 0) return i;
    ++i;
  }
  return end;
}

std::u16string CssParser::NormaliseText(std::u16string_view t) {
  std::u16string out;
  out.reserve(t.size());
  bool pendingSpace = false;
  size_t i = 0;
  while (i < t.size()) {
    char16_t c = t[i];
    if (!MayStop(kNormaliseStops, c)) {
      size_t run = i + 1;
      while (run < t.size() && !MayStop(kNormaliseStops, t[run])) ++run;
      if (pendingSpace) out.push_back(u' ');
      pendingSpace = false;
      out.append(t.substr(i, run - i));
      i = run;
      continue;
    }
    if (IsComment(t, i, t.size())) {
      i = SkipComment(t, i, t.size());
      continue;
    }
    if (IsSpace(c)) {
      pendingSpace = !out.empty();
      ++i;
      continue;
    }
    if (pendingSpace) out.push_back(u' ');
    pendingSpace = false;
    if (c == u'"' || c == u'\'') {
      size_t e = SkipString(t, i, t.size());
      out.append(t.substr(i, e - i));
      i = e;
      continue;
    }
    if (c == u'\\' && i + 1 < t.size()) {
      out.append(t.substr(i, 2));
      i += 2;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

bool CssParser::IsNormalText(std::u16string_view t) {
  if (!t.empty() && (t.front() == u' ' || t.back() == u' ')) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    if (!MayStop(kNormaliseStops, c)) continue;
    if (c == u' ' ? t[i + 1] == u' ' : IsSpace(c)) return false;  // a space is never last here
    if (c == u'"' || c == u'\'' || c == u'\\' || IsComment(t, i, t.size())) return false;
  }
  return true;
}

CssDeclarations CssParser::ParseDeclarations(std::u16string_view text) {
  CssDeclarations out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t semi = FindTopLevel(text, pos, text.size(), u";");
    std::u16string_view piece = text.substr(pos, semi - pos);
    pos = semi + 1;
    size_t colon = FindTopLevel(piece, 0, piece.size(), u":");
    if (colon >= piece.size()) continue;
    std::u16string name = NormaliseText(piece.substr(0, colon));
    if (name.empty() || !IsPropertyName(name)) continue;
    for (auto& c : name) c = CharToLower16(c);
    CssDeclaration d;
    d.name = std::move(name);
    // Only a quote opens a string for CloseBrokenStrings to close: without one the value is
    // read as written, with no copy made first.
    const std::u16string_view written = piece.substr(colon + 1);
    d.value = written.find_first_of(u"\"'") == std::u16string_view::npos ? NormaliseText(written)
                                                                         : NormaliseText(CloseBrokenStrings(written));
    d.important = EndsWithImportant(d.value);
    if (d.value.empty()) continue;
    out.push_back(std::move(d));
  }
  return out;
}

std::u16string CssParser::FormatDeclarations(const CssDeclarations& declarations) {
  std::u16string out;
  for (const auto& d : declarations) {
    if (!out.empty()) out += u"; ";
    out += d.name;
    out += u": ";
    // A backslash at the very end escapes nothing; written back, it would escape what follows.
    std::u16string_view value = d.value;
    size_t slashes = 0;
    while (slashes < value.size() && value[value.size() - 1 - slashes] == u'\\') ++slashes;
    if (slashes % 2) value.remove_suffix(1);
    out += value;
    // A string that a line break ended, or a bracket left open, is closed here: written back
    // open, it would take the declarations after it into its value.
    for (char16_t c : ClosingFor(value))
      if (c != u';') out += c;
    if (d.important) out += u" !important";
  }
  return out;
}

std::u16string CssParser::FormatRule(std::u16string_view selector, const CssDeclarations& declarations) {
  std::u16string body = FormatDeclarations(declarations);
  return std::u16string(selector) + (body.empty() ? u" { }" : u" { " + body + u" }");
}

std::u16string CssParser::ClosingFor(std::u16string_view t) {
  std::u16string open;       // the brackets still open, innermost last
  std::u16string prefix;     // a comment or string to close first
  bool atPending = false;    // an at-rule statement without its ';' or block yet
  size_t i = 0;
  while (i < t.size() && prefix.empty()) {
    char16_t c = t[i];
    if (c == u'\\') {
      i += 2;
      continue;
    }
    if (IsComment(t, i, t.size())) {
      size_t close = t.find(u"*/", i + 2);
      if (close == std::u16string_view::npos) {
        prefix = u"*/";
        break;
      }
      i = close + 2;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      size_t e = SkipString(t, i, t.size());
      if (e >= t.size() && (e - i < 2 || t[e - 1] != c)) {
        prefix = std::u16string(1, c);
        break;
      }
      i = e;
      continue;
    }
    if (c == u'@') atPending = true;
    if (c == u';' || c == u'{' || c == u'}') atPending = false;
    if (c == u'{' || c == u'(' || c == u'[') open.push_back(c);
    if ((c == u'}' || c == u')' || c == u']') && !open.empty()) {
      // A '}' closes whatever parentheses are still open inside its block.
      char16_t want = c == u'}' ? u'{' : c == u')' ? u'(' : u'[';
      size_t k = open.rfind(want);
      if (k != std::u16string::npos) open.resize(k);
    }
    ++i;
  }
  // Parentheses and brackets inside the innermost block, then the statement, then the blocks.
  size_t block = open.rfind(u'{');
  size_t inner = block == std::u16string::npos ? 0 : block + 1;
  std::u16string out = prefix + ClosingOf(open.substr(inner));
  if (atPending) out += u';';
  return out + ClosingOf(open.substr(0, inner));
}

std::vector<CssParsedRule> CssParser::ParseSheet(std::u16string_view text) {
  std::vector<CssParsedRule> out;
  ParseRuleList(text, 0, text.size(), {}, false, 0, out, 0);
  return out;
}

bool CssParser::LeadingNumber(std::u16string_view v, double& number, size_t& end) {
  std::string digits;
  size_t i = 0;
  if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) digits.push_back(static_cast<char>(v[i++]));
  bool any = false;
  while (i < v.size() && ((v[i] >= u'0' && v[i] <= u'9') || v[i] == u'.')) {
    any = any || v[i] != u'.';
    digits.push_back(static_cast<char>(v[i++]));
  }
  if (!any) return false;
  number = std::strtod(digits.c_str(), nullptr);
  end = i;
  return true;
}

std::u16string CssParser::NestedMedia(const std::u16string& outer, const std::u16string& inner) {
  return outer.empty() ? inner : inner.empty() ? outer : outer + u"; " + inner;
}

}  // namespace engine
