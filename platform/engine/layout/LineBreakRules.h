#pragma once
// Where a line of Japanese text may break, shared by the inline layout and the labels of
// buttons. Inline: the inline layout asks it of every character it lays out.
#include <string_view>

#include "platform/engine/layout/TextMeasurer.h"

namespace engine {

namespace linebreak {

// Small kana and the prolonged sound mark may begin a line, as browsers break Japanese text by
// default (the rules' normal strictness); iteration marks may not.
inline bool NoBreakBefore(char16_t c) {
  static constexpr std::u16string_view kSet = u"、。，．・：；？！々ゝゞヽヾ）」』】〕〉》｝］"
                                             u"!),.:;?]}";
  return kSet.find(c) != std::u16string_view::npos;
}

inline bool NoBreakAfter(char16_t c) {
  static constexpr std::u16string_view kSet = u"（「『【〔〈《｛［([{";
  return kSet.find(c) != std::u16string_view::npos;
}

}  // namespace linebreak

// A line may break between two characters with no space between when either is set in a
// full em (Japanese text breaks between any two characters), except where the line-breaking
// rules forbid it: before closing brackets, iteration marks and most punctuation, after
// opening brackets.
inline bool BreakBetween(char16_t a, char16_t b) {
  if (!(IsWideCharacter(a) || IsWideCharacter(b))) return false;
  if (b >= 0xDC00 && b <= 0xDFFF) return false;
  return !linebreak::NoBreakBefore(b) && !linebreak::NoBreakAfter(a);
}

}  // namespace engine
