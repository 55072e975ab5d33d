#pragma once
// The class codes of coloured CSS text. Every token and simple selector of the CSS parser
// carries one; the colour outputs turn it into a class name, and a description at an offset
// answers it. The tag analyser answers the same codes for what lies in other attribute
// values (colours and character references), so the numbers live here, below both
// libraries. They are stored and compared as plain ints; 0 means no class.
enum CssClassCode : int {
  kCssNoClass = 0,
  kCssPropertyName = 111,
  kCssValue = 112,  // a declaration value and its plain sub-tokens
  kCssClassSelector = 113,
  kCssIdSelector = 114,
  kCssTypeSelector = 115,
  kCssPseudoClass = 116,
  kCssAttributeSelector = 117,
  kCssCombinator = 118,  // descriptions only
  kCssComment = 119,     // descriptions only
  kCssAtMark = 120,      // has a class name but nothing produces it
  kCssUrl = 121,         // url(...) and the text of an @import
  kCssPageSelector = 122,
  kCssCharset = 124,
  kCssMediaQuery = 125,
  kCssMiscBrace = 126,       // has a class name but nothing produces it
  kCssUncategorized = 127,   // descriptions of blocks, at-rules and other text
  kCssColourFunction = 128,  // rgb(), rgba(), hsl(), hsla()
  // Character references in an attribute value (the tag analyser only; no class name).
  kCssDecimalReference = 129,
  kCssHexReference = 130,
  kCssNamedReference = 131,
  kCssHashColour = 132,  // '#' and its digits
  kCssNamespacePrefix = 133,
  kCssPseudoElement = 134,
  kCssAnimationName = 135,
  kCssKeyframeSelector = 136,
};
