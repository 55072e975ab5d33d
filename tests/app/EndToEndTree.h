#pragma once
// The comparison of the torture test: the design document's BODY and the BODY parsed from
// the source text, written out in one canonical form so that two pages that describe the
// same tree give the same text. Only the differences the editor keeps on one side on purpose
// are smoothed away: white space that the source view adds around elements, blanks that the
// source writes as no-break spaces, and the user's spelling of a style's declarations, which
// the source keeps (each is named where it is skipped). The HEAD is not
// compared: after a full update the source holds the compatibility META before the design page
// does, which takes it in with the next update from the source.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Document;
class Node;
}  // namespace engine

// The canonical form of the BODY of the document (empty without a BODY).
std::u16string CanonicalBody(const engine::Document* document);
// The same for the BODY that the engine parses from the text.
std::u16string CanonicalBodyOfText(std::u16string_view html);
// Every character of the page's visible text, white space left out: what a user typed.
std::u16string VisibleChars(const engine::Node* node);
// Text nodes under the node that hold visible text, in document order, outside comments,
// SCRIPT and STYLE; with `typedOnly` also outside form fields and TITLE, where a caret in the
// page's flow never stands.
void CollectTextNodes(engine::Node* node, std::vector<engine::Node*>& out, bool typedOnly = false);
