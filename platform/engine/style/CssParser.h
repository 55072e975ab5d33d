#pragma once
// Reading CSS text: declaration lists and style sheets, after the structure of CSS
// Syntax Level 3 (strings, escapes, comments and nested blocks are respected when
// looking for ';', ':', '{' and '}'). Everything keeps one normal form that gives
// back what a caller wrote: comments dropped, runs of white space made one space,
// both ends trimmed, property names in lower case; values and selectors otherwise
// as written.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CssDeclaration {
  std::u16string name;   // lower case
  std::u16string value;  // without "!important"
  bool important = false;
  bool operator==(const CssDeclaration&) const = default;
};
using CssDeclarations = std::vector<CssDeclaration>;

// A rule of a style sheet with the places of its parts in the sheet's text, so that
// an edit of one rule can rewrite just its text.
struct CssParsedRule {
  enum class Kind { Style, Import };
  Kind kind = Kind::Style;
  std::u16string selectorText;  // normal form
  CssDeclarations declarations;
  // The media the rule is for: the lists of the @media blocks around it (joined by
  // NestedMedia), or the media list of an @import; "" for all media.
  std::u16string media;
  std::u16string href;  // of an @import, as written
  size_t start = 0;       // the rule's first character
  size_t end = 0;         // past its closing brace (or ';')
  size_t outerStart = 0;  // the first character of the top-level statement holding it
  size_t selectorEnd = 0;
  size_t blockStart = 0;  // past the opening brace
  size_t blockEnd = 0;    // at the closing brace (the text's end when unclosed)
};

// One block of an @keyframes rule: the offsets it is for (0..1, "from" and "to"
// included) and its declarations.
struct CssKeyframe {
  std::vector<double> offsets;
  CssDeclarations declarations;
  bool operator==(const CssKeyframe&) const = default;
};
struct CssKeyframes {
  std::u16string name;  // as written, unquoted
  std::vector<CssKeyframe> frames;
  std::u16string media;  // of the @media blocks it stands in, joined as a style rule's
  bool operator==(const CssKeyframes&) const = default;
};

// An @font-face rule's declarations, with the media of the @media blocks it stands in.
struct CssFontFace {
  CssDeclarations declarations;
  std::u16string media;  // joined as a style rule's
  bool operator==(const CssFontFace&) const = default;
};

class CssParser {
 public:
  // Declarations in order; pieces without ':', with an empty name or value, are dropped.
  static CssDeclarations ParseDeclarations(std::u16string_view text);
  // "name: value; name: value !important" (no ';' after the last).
  static std::u16string FormatDeclarations(const CssDeclarations& declarations);
  // Style rules and @import rules in source order; rules of @media blocks in their
  // place; other at-rules, and rules without a selector, are skipped.
  static std::vector<CssParsedRule> ParseSheet(std::u16string_view text);
  static std::u16string NormaliseText(std::u16string_view text);
  // Whether NormaliseText would give the text back unchanged; false for any text with
  // quotes or escapes, whatever they hold.
  static bool IsNormalText(std::u16string_view text);
  // The media of an @media block inside another's: the outer list, then the inner one after a
  // ';' (which no media list holds outside parentheses). Each list must apply; joining them
  // with "and" would read "screen, print" or "not print" otherwise than their nesting.
  static std::u16string NestedMedia(const std::u16string& outer, const std::u16string& inner);
  // The @keyframes rules of a sheet (those inside @media blocks too), in source order,
  // blocks with no valid offset dropped; and each @font-face rule of the sheet (those inside
  // @media blocks too, with their media) in source order, read in one pass over the text.
  static void ParseKeyframesAndFontFaces(std::u16string_view text, std::vector<CssKeyframes>& keyframes,
                                         std::vector<CssFontFace>& fontFaces);
  // One statement: "selector { declarations }".
  static std::u16string FormatRule(std::u16string_view selector, const CssDeclarations& declarations);

  // Index of the first of stops at nesting depth 0 outside strings and comments,
  // from begin up to end; end when there is none.
  static size_t FindTopLevel(std::u16string_view text, size_t begin, size_t end, std::u16string_view stops);
  // What closes every comment, string and block left open at the end of text, so
  // that a rule written after it stands on its own.
  static std::u16string ClosingFor(std::u16string_view text);
  // Index of the '}' closing the block opened at open; end when unclosed.
  static size_t MatchingBrace(std::u16string_view text, size_t open, size_t end);
  // The number a value starts with ("12.5px" gives 12.5) and where it ends; false
  // without a digit.
  static bool LeadingNumber(std::u16string_view v, double& number, size_t& end);
};

}  // namespace engine
