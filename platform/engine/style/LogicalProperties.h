#pragma once
// The logical properties (margin-inline-start, padding-block, inset, border-inline,
// inline-size, ...) as the physical ones they stand for in horizontal writing from
// left to right, the only writing this engine lays out.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/style/StylePropertyNames.h"

namespace engine {

bool IsLogicalProperty(std::u16string_view cssName);
// The physical longhands the declaration sets; empty for other names and for values
// that do not split (more parts than the property takes).
std::vector<LonghandValue> ExpandLogical(std::u16string_view cssName, std::u16string_view value);
// The physical longhand names it sets, whatever the value.
std::vector<std::u16string> LogicalLonghands(std::u16string_view cssName);

}  // namespace engine
