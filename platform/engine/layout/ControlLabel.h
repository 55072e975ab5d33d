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
// A control that shows one line of text (a text field, a button, a drop-down list):
// it stands on the line by the baseline of that text.
bool ShowsOneLineOfText(Element* e);

}  // namespace engine
