#pragma once
// Lends the tag analyser (text/) the program's CSS parser: RegisterCssServices registers this
// factory, and from then on every STYLE element and style attribute that an analyser parses
// gets a CMildCss (CTagAnal) or a CMildCss2 (CTagAnal2) of its own.
class ITagCssParser;

// variant 2 makes a parser over a CMildCss2, any other a parser over a CMildCss. The caller
// owns the parser.
ITagCssParser* MakeTagCssParser(int variant);
