#pragma once
// What form controls show, shared by their sizing and their painting.
#include <string>

namespace engine {

class Element;

// The type attribute in lower case.
std::u16string LowerType(Element* e);
// The text a button-like control shows.
std::u16string ControlLabel(Element* e);
bool IsButtonControl(Element* e);

}  // namespace engine
