#pragma once
// What the engine shows before any sheet of the page: the built-in rules (fonts of
// headings, emphasis, links) and each tag's own defaults (display, margins, borders).
#include <string>

#include "platform/engine/style/BoxStyle.h"

namespace engine {

class DeclaredValues;

// The built-in sheet's text, read once by the cascade.
const char16_t* DefaultSheetText();
// A tag's (lower-case) default declarations; null when it has none. UI thread only.
const DeclaredValues* TagDefaultValues(const std::u16string& tag);
// A tag's default display kind (inline for tags the engine does not know).
Display TagDefaultDisplay(const std::u16string& tag);

}  // namespace engine
