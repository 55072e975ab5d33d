#pragma once
// CSS counters (CSS Lists 3, section 4): the values counter() shows in a ::before or ::after,
// from the counter-reset and counter-increment of the elements, and of their ::before and
// ::after, that come before it in the page.
#include <map>
#include <string>

namespace engine {

class Cascade;
class Element;
class StyleResolver;

// The innermost value of every counter in scope at the element's ::before (after false) or
// ::after, whose own declarations `pseudo` reads, the pseudo-element's own reset and
// increment applied.
std::map<std::u16string, int> CountersAt(Cascade& cascade, Element* element, bool after, const StyleResolver& pseudo);

}  // namespace engine
