#pragma once
// What an element's attributes ask of its style (bgcolor, width, align, FONT's face,
// size and color, a table's border and cellpadding, ...), as CSS text: the
// presentational hints, which count below every rule of the page and above the
// built-in defaults.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Element;

// The hint for a property key (PropertyKey); "" when the attributes ask nothing of it.
std::u16string PresentationalHint(Element* element, std::u16string_view key);
// Whether any hint can apply to the element: false for tags that take none and for
// elements without an attribute the hints read (except table cells, which take their
// table's).
bool MayHavePresentationalHints(const Element* element);
// Whether PresentationalHint reads the attribute (of the element itself, or of a cell's
// table, or of a link's BODY): two elements whose other attributes differ get the same
// hints. Of "href" only whether it is there counts.
bool HintReadsAttribute(std::u16string_view name);
// What PresentationalHint reads of the element's ancestors (a cell's table's border and
// cellpadding, a link's BODY's link colour), as one text: elements with equal texts and
// equal attributes of their own get equal hints.
std::u16string HintAncestorValues(const Element* element);
// The property keys some hint can set, for callers that skip the others unasked.
const std::vector<std::u16string>& PresentationalHintKeys();

}  // namespace engine
