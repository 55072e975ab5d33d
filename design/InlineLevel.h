#pragma once
// Whether a node of the design page stands in a line with text or as a block of its own, and
// whether a text of blanks alone shows nothing because it stands beside a block (the line
// breaks and indents of the source around blocks).
//
// Threads: UI thread only, like the page.
struct IHTMLDOMNode;

// A text, or an element laid out inline.
bool IsInlineLevel(IHTMLDOMNode* node);
// A text of blanks alone shows only between two things of one line: beside a block, or at the
// edge of a block, the page drops it. Says nothing of what the text holds.
bool IsBlanksBesideBlock(IHTMLDOMNode* text);
