// Reading the @keyframes and @font-face rules of a sheet.
#include <cmath>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssParser.h"

namespace engine {

namespace {

bool IsNameChar(char16_t c) { return CharIsAlnum(c) || c == u'-' || c == u'_'; }

// "from", "to" and percentages, comma separated; false when any is invalid, which
// drops the whole block as a browser does.
bool ParseOffsets(std::u16string_view selector, std::vector<double>& out) {
  // An empty selector still goes through the loop once, with an empty word, and is refused there.
  // A trailing comma does the same: "50%," yields "50%" and then "", which fails as neither
  // keyword nor number.
  std::u16string text = CssParser::NormaliseText(selector);
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t comma = text.find(u',', begin);
    if (comma == std::u16string::npos) comma = text.size();
    std::u16string word = Lower(CssParser::NormaliseText(std::u16string_view(text).substr(begin, comma - begin)));
    double number = 0;
    size_t end = 0;
    // The number must reach right up to a final '%': "50%" has its number end at 2 in a word of 3
    // and gives 0.5, while "50" and "50 %" fail. Offsets read before a bad word stay in out, so
    // the caller has to discard the list on false.
    if (word == u"from") out.push_back(0);
    else if (word == u"to") out.push_back(1);
    else if (CssParser::LeadingNumber(word, number, end) && end + 1 == word.size() && word[end] == u'%' &&
             std::isfinite(number) && number >= 0 && number <= 100)
      out.push_back(number / 100);
    else return false;
    begin = comma + 1;
  }
  return !out.empty();
}

// Walks the statements between begin and end, and calls itself for the inside of an @media block
// with the same text and narrower bounds, so that indices hold at every depth. Rules are appended
// as they are met, which keeps source order across nested blocks.
void Scan(std::u16string_view t, size_t begin, size_t end, int depth, const std::u16string& media,
          std::vector<CssKeyframes>& out, std::vector<CssFontFace>& faces) {
  size_t pos = begin;
  while (pos < end) {
    size_t at = CssParser::FindTopLevel(t, pos, end, u"@{;");
    if (at >= end) return;
    if (t[at] == u';') {
      pos = at + 1;
      continue;
    }
    if (t[at] == u'{') {  // a style rule: skip its block
      size_t close = CssParser::MatchingBrace(t, at, end);
      // An unclosed block has close equal to end, and the scan stops there instead of stepping
      // past the range.
      pos = close < end ? close + 1 : end;
      continue;
    }
    size_t n = at + 1;
    while (n < end && IsNameChar(t[n])) ++n;
    std::u16string name = Lower(std::u16string(t.substr(at + 1, n - at - 1)));
    size_t stop = CssParser::FindTopLevel(t, n, end, u";{");
    if (stop >= end || t[stop] == u';') {
      pos = stop < end ? stop + 1 : end;
      continue;
    }
    size_t close = CssParser::MatchingBrace(t, stop, end);
    // Vendor forms count too: "-webkit-keyframes" starts with '-' and ends in "-keyframes". The
    // size test refuses a bare "-keyframes", which has no prefix before it.
    bool keyframes = name == u"keyframes" || (name.size() > 10 && name[0] == u'-' &&
                                              name.compare(name.size() - 10, 10, u"-keyframes") == 0);
    // The limit bounds the recursion: sixteen nested levels are read, and an @media block below
    // them is passed over whole.
    if (name == u"media" && depth < 16) {
      const std::u16string prelude = CssParser::NormaliseText(t.substr(n, stop - n));
      Scan(t, stop + 1, close, depth + 1, CssParser::NestedMedia(media, prelude), out, faces);
    }
    if (name == u"font-face") faces.push_back({CssParser::ParseDeclarations(t.substr(stop + 1, close - stop - 1)), media});
    if (keyframes) {
      CssKeyframes rule;
      rule.media = media;
      rule.name = CssParser::NormaliseText(t.substr(n, stop - n));
      if (rule.name.size() >= 2 && (rule.name[0] == u'"' || rule.name[0] == u'\'') && rule.name.back() == rule.name[0])
        rule.name = rule.name.substr(1, rule.name.size() - 2);
      size_t inner = stop + 1;
      while (inner < close) {
        size_t brace = CssParser::FindTopLevel(t, inner, close, u"{");
        if (brace >= close) break;
        size_t blockEnd = CssParser::MatchingBrace(t, brace, close);
        CssKeyframe frame;
        // A refused frame is dropped with whatever offsets it had gathered, and reading goes on
        // after its block.
        if (ParseOffsets(t.substr(inner, brace - inner), frame.offsets)) {
          frame.declarations = CssParser::ParseDeclarations(t.substr(brace + 1, blockEnd - brace - 1));
          rule.frames.push_back(std::move(frame));
        }
        inner = blockEnd < close ? blockEnd + 1 : close;
      }
      // A rule without a name is dropped, but a named one is kept even when no frame was valid.
      if (!rule.name.empty()) out.push_back(std::move(rule));
    }
    pos = close < end ? close + 1 : end;
  }
}

}  // namespace

void CssParser::ParseKeyframesAndFontFaces(std::u16string_view text, std::vector<CssKeyframes>& keyframes,
                                           std::vector<CssFontFace>& fontFaces) {
  // The lists are replaced, not added to; Scan itself just appends.
  keyframes.clear();
  fontFaces.clear();
  Scan(text, 0, text.size(), 0, {}, keyframes, fontFaces);
}

}  // namespace engine
