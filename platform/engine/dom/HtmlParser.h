#pragma once
// Builds nodes from HTML through the HTML standard's parsing algorithm (gumbo).
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"

namespace engine {

class Document;
class Element;
class Node;

// Parses a whole page into doc, which must have no children.
void ParseDocumentInto(Document* doc, std::u16string_view html);
// Parses html as the content of an element like context (a DIV when null): new
// nodes of doc, not yet in any tree.
std::vector<CComPtr<Node>> ParseFragment(Document* doc, std::u16string_view html, const Element* context);

}  // namespace engine
