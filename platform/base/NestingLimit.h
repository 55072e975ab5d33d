#pragma once
// How deep the page's elements may nest, for every reader of HTML in the program (the
// engine's parser and the tag analyser): an element at this depth (the document's own
// children are at depth 1) gets no children, and what would have been its content follows it
// in its parent. Walks over a tree therefore never need more than this many levels of stack,
// and both readers see the same shape of a page nested too deep.
inline constexpr int kMaxNestingDepth = 200;
