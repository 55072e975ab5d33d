#pragma once
// The one definition of a subtree's rendered text (innerText), on which text
// measures and positions are counted:
// - text of the subtree in document order; comments, COMMENT elements and elements
//   not rendered by default (head, title, script, style, template …) give nothing;
// - outside pre, textarea, listing, plaintext and xmp every run of white space
//   (space, tab, CR, LF, FF) is one space, dropped at the start and the end of a
//   line; inside them text is kept, each line break written "\r\n";
// - the start and the end of a block element (by its default display) is a line
//   break "\r\n", several boundaries in a row giving one, none at the very start
//   or end; BR is always a line break;
// - cells of a table row are separated by a tab.
#include <string>

namespace engine {

class Node;

std::u16string RenderedText(const Node* root);

}  // namespace engine
