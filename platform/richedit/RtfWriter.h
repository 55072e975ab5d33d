#pragma once
// Writes a rich-text model as RTF: a font table, a colour table and the text with its
// character and paragraph formats. The output is 7-bit: every character outside printable
// ASCII is a \uN escape followed by a fallback for readers that skip \u (the Shift JIS
// bytes in a Japanese font, '?' elsewhere), and a Japanese face (one whose name is not
// all ASCII) is declared \fcharset128.
//
// The indent normaliser of the analysis pane shifts "\li" numbers by rewriting the text of
// the stream. For it, "\li" appears only as the indent word (omitted for no indent),
// followed by its number and then by another control word or the end, never by a blank
// or text; a backslash of the text is written \'5c.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/richedit/RtfModel.h"

// Replaces `out` with the RTF of the whole model. False, with `out` empty, when the model
// breaks its own rules: run lengths that do not add up to the text, a paragraph count that
// does not match the breaks, a '\n' in the text, a size that is not positive, a negative
// line spacing, an underline kind or underline colour out of range.
bool WriteRtf(const RtfModel& model, std::string& out);

// The same for the characters [start, end) of the model (a stream of the selection): the
// text and formats of the range and the formats of the paragraphs it touches. False also
// when the range does not lie within the text.
bool WriteRtf(const RtfModel& model, std::size_t start, std::size_t end, std::string& out);

// A text to write as it lies in its owner, without a model of it: the formats by number, the
// runs naming them, the text in pieces and the formats of its paragraphs. A large text is
// written from these in one pass, with nothing of it copied first.
struct RtfPieces {
  struct Run {
    std::size_t format;  // index into `formats`
    std::size_t length;  // characters; a run of none is written as nothing
  };
  // Each run's format, for the tables and the run's control words. A format may be named by
  // many runs; runs that follow each other in one format are written as two runs.
  std::vector<const RtfCharFormat*> formats;
  std::vector<Run> runs;
  // The text, in order; a break is '\r', in a piece of its own or not.
  std::vector<std::u16string_view> text;
  // One format per paragraph the text touches: one more than its breaks.
  std::span<const RtfParaFormat> paragraphs;
};

// Writes pieces as RTF, again and again: the escapes of the characters met and the code page
// converter are kept from one text to the next. Not shared between threads.
class RtfPiecesWriter {
 public:
  RtfPiecesWriter();
  ~RtfPiecesWriter();
  RtfPiecesWriter(const RtfPiecesWriter&) = delete;
  RtfPiecesWriter& operator=(const RtfPiecesWriter&) = delete;

  // Replaces `out` with the RTF of the pieces, which must keep the rules WriteRtf checks of a
  // model (the caller has checked them): the bytes are those of WriteRtf for a model of the
  // same runs, text and paragraphs. The room `out` has is used again.
  void Write(const RtfPieces& pieces, std::string& out);

  struct Escapes;  // what is kept, made and read by the writing alone

 private:
  std::unique_ptr<Escapes> escapes_;
};

// Writes a stream paragraph by paragraph, for a caller that keeps each paragraph's bytes and
// writes again only the paragraphs that changed. The stream is Start's tables, each
// paragraph's bytes in turn, then kEnd: the bytes RtfPiecesWriter writes for pieces of the
// same formats, runs, text and paragraphs. A paragraph's bytes depend on its format, text and
// runs, on whether a break ends it and the break's format, on the words of the formats it uses
// (which hold the numbers the tables give faces and colours) and on the \uc in force before
// it, and on nothing else: a run that goes on across a break states its format again after
// the next paragraph's words, as a run that starts there does. Not shared between threads.
class RtfParagraphWriter {
 public:
  static constexpr std::size_t kNoBreak = static_cast<std::size_t>(-1);
  static constexpr std::string_view kEnd = "}";
  static constexpr int kStartUc = 1;  // the \uc in force after the tables

  RtfParagraphWriter();
  ~RtfParagraphWriter();
  RtfParagraphWriter(const RtfParagraphWriter&) = delete;
  RtfParagraphWriter& operator=(const RtfParagraphWriter&) = delete;

  // Replaces `out` with the tables of `formats`, the faces and colours in the order of the
  // formats (that of their first runs in the text). The formats must be writable (the caller
  // checked them as WriteRtf checks a model's) and stay in place until the next Start.
  void Start(std::vector<const RtfCharFormat*> formats, std::string& out);
  // The control words of formats[k] of the last Start.
  const std::string& Words(std::size_t k);
  // Appends one paragraph to `out`: `runs` name formats of the last Start and add up to
  // `text`, which holds no break; `breakFormat` is the break's format, kNoBreak for the last
  // paragraph. `uc` is the \uc in force before it; answers the one in force after it.
  int Paragraph(const RtfParaFormat& format, std::span<const RtfPieces::Run> runs, std::u16string_view text,
                std::size_t breakFormat, int uc, std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
