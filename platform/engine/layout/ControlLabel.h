#pragma once
// What form controls show, shared by their sizing and their painting.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Element;
class TextMeasurer;
struct BoxStyle;

// The type attribute in lower case.
std::u16string LowerType(Element* e);
// The text a button-like control shows.
std::u16string ControlLabel(Element* e);
// The lines of a button-like control's label: a <button>'s content breaks where it breaks a
// line (<br>, a line break of preserved text) and wraps between words where a line is wider
// than maxWidth (negative: no limit), as its content would; an input's value is one line.
// `width` measures a piece of text in the control's font.
std::vector<std::u16string> ControlLabelLines(Element* e, int maxWidth,
                                             const std::function<int(std::u16string_view)>& width);
bool IsButtonControl(Element* e);
// An <img> or an image button (<input type=image>).
bool IsPicture(Element* e);
// The text a picture that cannot be shown stands in for: its alt attribute; an image button
// without one is a submit button and reads as one.
std::u16string PictureAltText(Element* e);
// A check box or a radio button.
bool IsCheckOrRadio(Element* e);
// A control that shows one line of text (a text field, a button, a drop-down list):
// it stands on the line by the baseline of that text.
bool ShowsOneLineOfText(Element* e);

// How far a list's options stand in from its left edge.
constexpr int kSelectTextInset = 4;

// A control's text is set at its font's unrounded size (13.33 px by default), where the
// drawn font is rounded to whole pixels: these measure as that size would.
// The height of one line of its text: the font's ascent and descent, each rounded, or
// its line-height when larger.
int ControlLineHeight(TextMeasurer& measurer, const BoxStyle& style);
// The advance of `text`, rounded.
int ControlTextWidth(TextMeasurer& measurer, const BoxStyle& style, std::u16string_view text);
// The width of the text of a field `chars` characters wide, as browsers size fields: the
// average character width the face states, rounded, `chars` times, and in a one-line field
// room beyond the last for the face's widest glyph (its glyph box, rounded) in place of an
// average one. A face that states no average, or one too wide for Latin characters (faces made
// mostly of full-width ideographs state theirs), counts '0's instead, with no room beyond.
int FieldTextWidth(TextMeasurer& measurer, const BoxStyle& style, int chars, bool oneLine);

}  // namespace engine
