#pragma once
// The one serialiser of the engine (innerHTML and outerHTML), after the HTML
// standard's fragment serialisation:
// - tag names as the markup spells them, lower case for HTML elements, "prefix:tag"
//   for scoped ones; attributes in their order, values in double quotes;
// - in text "&" "<" ">" and U+00A0 become "&amp;" "&lt;" "&gt;" "&nbsp;"; in values
//   "&" U+00A0 and '"' become "&amp;" "&nbsp;" "&quot;";
// - the text of script, style, xmp, iframe, noembed, noframes and plaintext as it stands;
// - void elements without end tag; comments as "<!--text-->"; a doctype as "<!DOCTYPE name>" with its public
//   and system identifiers when it has them.
// Source positions are counted on this text, so it must never vary for one tree.
#include <string>

namespace engine {

class Node;

std::u16string OuterHtml(const Node* node);
std::u16string InnerHtml(const Node* node);
void AppendOuterHtml(const Node* node, std::u16string& out);
// The length OuterHtml would give, computed from the cached lengths of the children.
size_t MeasureOuterHtml(const Node* node);
// Where node's outerHTML begins within that of root (node itself or an ancestor), from the
// cached lengths; npos when node is not below root or is not written in it (inside a void
// element).
size_t OuterHtmlOffset(const Node* node, const Node* root);

}  // namespace engine
