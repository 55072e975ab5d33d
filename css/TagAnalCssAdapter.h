#pragma once
// Lends the tag analyser (text/) the program's CSS parser: after this call every STYLE
// element and style attribute that an analyser parses gets a CMildCss (CTagAnal) or a
// CMildCss2 (CTagAnal2) of its own. Called once at start-up, before any analysis.
void RegisterTagAnalCssAdapter();
