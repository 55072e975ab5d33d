#pragma once
// The text a browser answers for an element's innerText, made from the laid-out page:
// what is not rendered gives nothing, white space collapses as the text is shown, a
// paragraph stands between blank lines, other blocks on lines of their own, the cells
// of a row apart by tabs and its rows by line breaks, BR a line break ("\n" each).
// The editor counts its text positions on another text (InnerText.h, which keeps to the
// elements' default display and never leaves a blank line); this one is for setting
// the engine beside a browser.
#include <string>

namespace engine {

class Element;
class LayoutView;

std::u16string BrowserInnerText(LayoutView& view, Element* element);

}  // namespace engine
