#pragma once
// The RTF writer and reader the control streams through, and the conversion between the
// control's text and the plain model they read and write.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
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
  // The RTF of the whole text into `out`, the bytes Write gives for all of it, put together
  // from the bytes kept of the paragraphs written before (by this call, of any text) whose
  // content is unchanged, as their stamps tell: the work follows what changed since, not the
  // size of the text. Only the paragraphs of the text last written are kept. False, with
  // nothing written, where Write would refuse the text; the stream's state tells whether it
  // took the bytes. Once `abandon` (read from any thread) turns true the writing stops
  // before the next paragraph it has to take or write, false with part of the bytes written;
  // the next writing is whole.
  bool Write(const CRichText& text, std::ostream& out, const std::atomic<bool>* abandon = nullptr);

 private:
  class Runs;
  // What is kept of one paragraph: the formats its characters use, in the order of their
  // first use (the break's left out), and its bytes as last written, both of the content its
  // stamp stands for (0 for none). The bytes also depend on the \uc in force before them,
  // whether a break ends the paragraph and the words of its formats.
  struct Kept {
    std::uint64_t stamp = 0;
    std::vector<int> uses;
    bool written = false;  // `bytes` hold the paragraph's, for `ucIn` and `last`
    bool last = false;
    int ucIn = 0;
    int ucOut = 0;
    std::string bytes;
  };
  // Takes the paragraph's stamp and the formats it uses into `kept`, its bytes unwritten;
  // false for content Write would refuse (or a paragraph whose runs do not add up to its
  // text, which the whole text's runs may still cover).
  static bool Take(const RichParagraph& p, Kept& kept);
  // Writes the bytes of a paragraph taken into `kept`.
  void WriteParagraph(const RichParagraph& p, bool last, int uc, Kept& kept);

  std::unique_ptr<Runs> runs_;
  // By paragraph, of the text last written whole.
  std::vector<Kept> kept_;
  // By the text's format number, the words the kept bytes were written with; empty for a
  // format no kept paragraph uses.
  std::vector<std::string> keptWords_;
  std::string tables_;
  std::vector<RtfPieces::Run> paragraphRuns_;
  // The bytes on their way into the stream.
  static constexpr std::size_t kChunk = 1 << 16;
  std::string chunk_;
  RtfParagraphWriter paragraphWriter_;
  std::vector<RtfParaFormat> paragraphs_;
  RtfPieces pieces_;
  RtfPiecesWriter writer_;
};

// The RTF of a copy taken with EM_COPYCONTENT, as EM_STREAMOUT with SF_RTF gives it; false
// (with `out` empty) where the stream would have failed.
bool WriteRtfOfCopy(const CRichText& copy, std::string& out);

}  // namespace richedit
