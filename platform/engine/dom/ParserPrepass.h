#pragma once
// Reads a page's tags ahead of the HTML parser and takes away what would make the
// parser's own checks cost time quadratic in the page:
//
// - Depth. The parser looks through its whole stack of open elements for many start tags
//   (is a P open in button scope, before each DIV), so tens of thousands of unclosed
//   elements took minutes, although the tree built from the page cuts the nesting at
//   kMaxNestingDepth anyway, with the deeper content following the element at the limit.
//   Each element that would open deeper than a bound (well past the cut) gets its end tag
//   at once: what would have been its content then follows it, the shape the cut gives it
//   anyway. This pass follows the parser's rules for what closes what closely enough.
// - Attributes. The parser compares each attribute of a tag with all those before it.
//   A tag with more than kMaxParsedAttributes attributes gives the parser one marker
//   attribute instead (kTakenAttributesName, whose value indexes takenAttributes); the
//   tree builder reads the text taken out in parts and puts the attributes back.
//
// Pages that need neither pass unchanged.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How many open elements (below BODY) a page may reach before elements are closed at once.
int PrepassNestingDepth();

inline constexpr size_t kMaxParsedAttributes = 256;
// Starts with U+FFFD, which the parser reads for any control character a page may write there.
inline constexpr std::string_view kTakenAttributesName = "\xEF\xBF\xBDtaken-attributes";

struct PrepassResult {
  bool changed = false;
  // The attributes of each tag that had them taken out, by marker value, as a page of
  // tags of at most kMaxParsedAttributes attributes each, in their order.
  std::vector<std::string> takenAttributes;
};

// Rewrites html for the parser; elements that would open at `depth` or deeper are closed.
PrepassResult PrepareForParser(std::string& html, int depth);

}  // namespace engine
