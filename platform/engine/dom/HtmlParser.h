#pragma once
// Builds nodes from HTML through the HTML standard's parsing algorithm (gumbo).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"

namespace engine {

class Document;
class Element;
class Node;

// Parses a whole page into doc, which must have no children.
void ParseDocumentInto(Document* doc, std::u16string_view html);

// A whole page parsed, ready to become the nodes of a document. The parse touches no
// document, so a very large page can be parsed on a worker thread; its nodes are then made
// on the document's thread, in pieces when asked.
class PageParse {
 public:
  explicit PageParse(std::u16string_view html);
  ~PageParse();
  PageParse(const PageParse&) = delete;
  PageParse& operator=(const PageParse&) = delete;

  // Makes the page's nodes in doc, which must have no children, and the same document each
  // call: true once the page is complete; false when timeUp (asked now and then, never
  // when null) said to stop first, to be called again later. Until it is complete the
  // document has no nodes but the DOCTYPE.
  bool buildInto(Document* doc, const std::function<bool()>& timeUp);

 private:
  struct Parsed;
  std::unique_ptr<Parsed> m_parsed;
};
// Parses html as the content of an element like context (a DIV when null): new
// nodes of doc, not yet in any tree.
std::vector<CComPtr<Node>> ParseFragment(Document* doc, std::u16string_view html, const Element* context);

}  // namespace engine
