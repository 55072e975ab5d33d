#pragma once
// The RTF writer and reader the control streams through, and the conversion between the
// control's text and the plain model they read and write.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/richedit/RichText.h"
#include "platform/richedit/RtfModel.h"

// The writer and reader live beside the control in this library. Declared weak so that
// the control links, and reports every stream as failed, in a build that lacks them.
[[gnu::weak]] bool WriteRtf(const RtfModel& model, std::size_t start, std::size_t end, std::string& out);
[[gnu::weak]] bool ReadRtf(std::string_view in, RtfModel& out);

namespace richedit {

// True when RTF can be written and read in this build.
bool RtfAvailable();

// The whole text with every character's format (breaks included) and every paragraph's.
RtfModel ToRtfModel(const CRichText& text);
// Puts the model's text and formats in place of [from, to); answers the characters put in.
// Faces left empty take the default format's face.
LONG InsertRtfModel(CRichText& text, LONG from, LONG to, const RtfModel& model);

}  // namespace richedit
