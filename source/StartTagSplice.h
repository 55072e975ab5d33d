#pragma once
// StartTagSplice: the least change to a start tag's source that makes it read as the tag's new
// writing. The element tree writes a start tag with its name and attribute names in lower case,
// on one line, each value in double quotes; the source of a page the user wrote keeps their
// own spelling (`<P\nCLASS="COPYRIGHT"\n>`). When a command changes one attribute (centring
// sets the style), only that attribute's value is replaced, an attribute taken away goes with
// the blanks before it, and a new one goes after the last, so the rest of the tag stays as the
// file spells it.
//
// Threads: any (pure function).
#include <optional>
#include <string>
#include <string_view>

// `shown` is the start tag's source as the view holds it, `before` and `after` the tree's
// writing of the tag before and after the change. Empty when `shown` does not read as `before`
// (another name, other attributes or values, an attribute given twice) or when the two
// writings differ otherwise than in attributes: the tag is written whole instead.
std::optional<std::u16string> SpliceStartTag(std::u16string_view shown, std::u16string_view before,
                                             std::u16string_view after);

// The start tag without the attribute of that name (in lower case), taken away with the blanks
// before it, read as the parser reads the tag (a name inside another attribute's quoted value
// is that value's). The tag as it is when it has no such attribute; empty when it cannot be read.
std::optional<std::u16string> WithoutAttribute(std::u16string_view tag, std::u16string_view name);
