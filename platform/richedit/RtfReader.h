#pragma once
// Reads RTF into a rich-text model: what the writer writes and the common parts of other
// writers' RTF. Font and colour tables, character formats (\f, \fs, \cf, \highlight or
// \cb, \b, \i, the underline kinds with \ulc), paragraph formats (\li, \sl with \slmult),
// \par, \tab, \uN with its \ucN fallback, \'hh and raw 8-bit text in the code page of
// the font's \fcharset (else \ansicpg). Destinations it does not know under \* and the
// usual hidden ones (style sheet, document info, pictures, objects, headers) are skipped,
// unknown control words ignored.
//
// Properties the stream never sets take RtfCharFormat's and RtfParaFormat's defaults;
// \plain and \pard return to them. A positive \sl (a minimum height) is taken as exact,
// \slmult1 (a multiple of single spacing) as normal spacing; an underline colour keeps the
// channels of at least half strength (black is the text colour).
//
// Reading gives a whole model. Streaming into a selection is the control's part: it puts
// the model's text and formats in place of the selection.
#include <string_view>

#include "platform/richedit/RtfModel.h"

// Replaces `out` with the model of the RTF; false, leaving `out` as it was, when the input
// is not RTF ("{\rtf" first) or ends before its outer group closes, or nests groups deeper
// than the reader follows. Whatever follows the outer group is ignored.
bool ReadRtf(std::string_view in, RtfModel& out);
