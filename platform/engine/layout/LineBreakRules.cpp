/*
 * Decides whether a line may break between two neighbouring UTF-16 units: at least one must be
 * wide, and neither may be barred by its set.
 */
#include "platform/engine/layout/LineBreakRules.h"

#include <string_view>

#include "platform/engine/layout/TextMeasurer.h"

namespace engine {

namespace {

bool NoBreakBefore(char16_t c) {
  static const std::u16string_view kSet = u"、。，．・：；？！ー々ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ）」』】〕〉》｝］"
                                          u"!),.:;?]}";
  return kSet.find(c) != std::u16string_view::npos;
}

bool NoBreakAfter(char16_t c) {
  static const std::u16string_view kSet = u"（「『【〔〈《｛［([{";
  return kSet.find(c) != std::u16string_view::npos;
}

}  // namespace

bool BreakBetween(char16_t a, char16_t b) {
  if (!(IsWideCharacter(a) || IsWideCharacter(b))) return false;
  // A low surrogate completes the pair begun by a, so breaking here would split one character.
  if (b >= 0xDC00 && b <= 0xDFFF) return false;
  // b would open the new line and a would close the old one.
  return !NoBreakBefore(b) && !NoBreakAfter(a);
}

}  // namespace engine
