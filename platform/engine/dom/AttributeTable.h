#pragma once
// The engine's built-in table of the attributes each HTML element offers, and the
// spellings under which it reports attribute names: the scripting spellings of the
// older object model ("className" for class, "htmlFor" for for, "cellSpacing",
// "colSpan" …), the markup name otherwise.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The reported spelling of an attribute written markupName in the markup.
std::u16string ReportedAttributeName(std::u16string_view markupName);
// Whether ReportedAttributeName(markupName) is name, without making it.
bool IsReportedAttributeName(std::u16string_view markupName, std::u16string_view name);
// The markup name (lower case) of an attribute named in any spelling, aliases included.
std::u16string MarkupAttributeName(std::u16string_view anyName);
// Markup names of the attributes an element of this lower-case tag offers: its own,
// then the ones every element offers (core, language and event attributes).
const std::vector<std::u16string>& OfferedAttributes(std::u16string_view tag);

}  // namespace engine
