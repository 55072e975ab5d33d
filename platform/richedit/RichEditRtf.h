#pragma once
// The RTF writer and reader the control streams through, and the conversion between the
// control's text and the plain model they read and write.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/richedit/RichText.h"
#include "platform/richedit/RtfModel.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

namespace richedit {

// The whole text with every character's format (breaks included) and every paragraph's.
RtfModel ToRtfModel(const CRichText& text);
// Puts the model's text and formats in place of [from, to); answers the characters put in.
// Faces left empty take the default format's face.
LONG InsertRtfModel(CRichText& text, LONG from, LONG to, const RtfModel& model);

// The RTF of the characters [start, end) of the text (all of it for a whole stream), the bytes
// WriteRtf gives for the model ToRtfModel makes of it, written from the text as it lies; false
// (with `out` empty) where WriteRtf would refuse that model or range.
bool WriteRtfOfText(const CRichText& text, std::size_t start, std::size_t end, std::string& out);

// Writes texts as WriteRtfOfText does, again and again, keeping the room the largest needed: a
// thread that writes large texts in turn (the undo snapshots of a page) touches no fresh
// memory after the first. Not shared between threads.
class RtfTextWriter {
 public:
  RtfTextWriter();
  ~RtfTextWriter();
  RtfTextWriter(const RtfTextWriter&) = delete;
  RtfTextWriter& operator=(const RtfTextWriter&) = delete;

  // As WriteRtfOfText; the room `out` has is used again.
  bool Write(const CRichText& text, std::size_t start, std::size_t end, std::string& out);

 private:
  class Runs;
  std::unique_ptr<Runs> runs_;
  std::vector<RtfParaFormat> paragraphs_;
  RtfPieces pieces_;
  RtfPiecesWriter writer_;
};

// The RTF of a copy taken with EM_COPYCONTENT, as EM_STREAMOUT with SF_RTF gives it; false
// (with `out` empty) where the stream would have failed.
bool WriteRtfOfCopy(const CRichText& copy, std::string& out);

}  // namespace richedit
