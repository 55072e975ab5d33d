#pragma once
// The boxes of ::before and ::after: an element's first and last child boxes, styled by the
// rules for them and showing the text their content gives. They belong to no node of the
// page: the text is held by a node of its own that no page holds, and the boxes are marked
// `generated`, so that caret, selection and markup positions never land in them (a point on
// them finds their element) and the page's markup and text never show them.
#include <memory>

namespace engine {

class Cascade;
class Element;
class PageCounters;
struct LayoutBox;

// The box of the element's ::before (after false) or ::after, to stand in the element's box
// (parent) as its first or last child; null when it has none, or when the element's box holds
// no children of its own (replaced elements, form controls, line breaks). counter() shows the
// page's counters.
std::unique_ptr<LayoutBox> MakeGeneratedBox(Cascade& cascade, Element* element, LayoutBox* parent, bool after,
                                            PageCounters& counters);

}  // namespace engine
