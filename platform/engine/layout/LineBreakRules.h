#pragma once
// Where a line of Japanese text may break, shared by the inline layout and the labels of buttons.

namespace engine {

// A line may break between two characters with no space between when either is set in a
// full em (Japanese text breaks between any two characters), except where the line-breaking
// rules forbid it: before closing brackets, small kana and most punctuation, after opening
// brackets.
bool BreakBetween(char16_t a, char16_t b);

}  // namespace engine
