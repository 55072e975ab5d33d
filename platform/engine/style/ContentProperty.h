#pragma once
// The text a ::before or ::after shows, read from its `content` value.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Element;

// The text of a content value: its strings (escapes read), attr(name) of the element,
// quotes for open-quote and close-quote, and counter(name) as the decimal value counters
// gives the name (0 for a name it lacks), in order. The other counter forms, pictures
// (counters(), url()) and parts not understood add nothing. No text, not even an empty one,
// for none, normal, nothing set, or a value of no part understood: such a pseudo-element
// makes no box.
std::optional<std::u16string> GeneratedText(std::u16string_view content, const Element* element,
                                            const std::map<std::u16string, int>& counters = {});

}  // namespace engine
