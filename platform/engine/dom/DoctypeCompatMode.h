#pragma once
// Which layout a page's DOCTYPE asks for, as browsers decide it: none, a name other
// than "html" or one of the public identifiers of the 1990s means the quirks of old
// pages; the transitional and frameset XHTML 1.0 (and, with a system identifier,
// HTML 4.01) ones mean the few quirks of tables and images.
#include <string_view>

#include "platform/engine/dom/Document.h"

namespace engine {

// forceQuirks: the parser found the DOCTYPE malformed.
Document::CompatMode DoctypeCompatMode(bool hasDoctype, bool forceQuirks, std::u16string_view name,
                                       std::u16string_view publicId, std::u16string_view systemId);

}  // namespace engine
