#include "platform/richedit/RtfWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/richedit/RtfCodePage.h"

namespace {

bool IsJapaneseFace(const std::u16string& face) {
  for (const char16_t c : face)
    if (c >= 0x80) return true;
  return false;
}

bool IsKnownUnderline(RtfUnderline u) {
  switch (u) {
    case RtfUnderline::None:
    case RtfUnderline::Single:
    case RtfUnderline::Double:
    case RtfUnderline::Dotted:
    case RtfUnderline::Dash:
    case RtfUnderline::Wave: return true;
  }
  return false;
}

bool IsValid(const RtfModel& model) {
  std::size_t breaks = 0;
  for (const char16_t c : model.text) {
    if (c == u'\n') return false;
    if (c == u'\r') ++breaks;
  }
  if (model.paragraphs.size() != breaks + 1) return false;
  std::size_t remaining = model.text.size();
  for (const RtfCharRun& run : model.runs) {
    const RtfCharFormat& f = run.format;
    if (run.length > remaining || f.sizeHalfPoints <= 0 || !IsKnownUnderline(f.underline) || f.underlineColor > 7)
      return false;
    remaining -= run.length;
  }
  if (remaining != 0) return false;
  for (const RtfParaFormat& p : model.paragraphs)
    if (p.exactLineSpacing < 0) return false;
  return true;
}

// The colour an underline colour code stands for: full channels for its bits.
COLORREF UnderlineCodeColor(BYTE code) {
  return (code & 1 ? 0xFF0000u : 0u) | (code & 2 ? 0x00FF00u : 0u) | (code & 4 ? 0x0000FFu : 0u);
}

std::string_view WriterUnderlineWord(RtfUnderline u) {
  switch (u) {
    case RtfUnderline::Single: return "ul";
    case RtfUnderline::Double: return "uldb";
    case RtfUnderline::Dotted: return "uld";
    case RtfUnderline::Dash: return "uldash";
    case RtfUnderline::Wave: return "ulwave";
    case RtfUnderline::None: break;
  }
  return {};
}

// Indexes of values in first-use order.
template <typename T>
class Table {
 public:
  explicit Table(int first) : next_(first) {}
  int Add(const T& value) {
    auto [it, added] = index_.try_emplace(value, next_);
    if (added) {
      values_.push_back(value);
      ++next_;
    }
    return it->second;
  }
  int Find(const T& value) const { return index_.at(value); }
  const std::vector<T>& Values() const { return values_; }

 private:
  int next_;
  std::unordered_map<T, int> index_;
  std::vector<T> values_;
};

// Whether a character of the text is written as itself: printable ASCII but the three the
// stream reserves.
bool IsPlain(char16_t c) { return c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}'; }

// Whether a printable character after a control word would be read as part of it (or be
// eaten as its delimiter), so that a space must end the word first.
bool NeedsDelimiter(char c) {
  return c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char kHexDigits[] = "0123456789abcdef";
const std::string kQuestionMark = "?";

}  // namespace

// The escape of each character met, as \uN and its fallback, for faces that are not Japanese
// [0] and that are [1], kept from one text to the next: a page holds few distinct characters.
struct RtfPiecesWriter::Escapes {
  // Per character, in blocks of 256 made when a character of theirs is first met: 1 + the
  // offset in `pool` of its fallback's length, its escape's length and its escape; 0 until made.
  using Block = std::array<std::uint32_t, 256>;
  std::unique_ptr<Block> at[2][256];
  std::string pool;
  RtfCodePages codePages;
  std::unordered_map<char16_t, std::string> shiftJis;

  const std::string& ShiftJis(char16_t c) {
    auto it = shiftJis.find(c);
    if (it == shiftJis.end()) {
      std::string bytes = c >= 0xD800 && c < 0xE000 ? std::string() : codePages.Encode(kRtfShiftJisCodePage, c);
      it = shiftJis.emplace(c, bytes.empty() ? kQuestionMark : bytes).first;
    }
    return it->second;
  }

  // The fallback's length and the escape.
  std::pair<int, std::string_view> Of(char16_t c, bool japanese) {
    std::unique_ptr<Block>& block = at[japanese ? 1 : 0][c >> 8];
    if (!block) block = std::make_unique<Block>(Block{});
    std::uint32_t& entry = (*block)[c & 0xFF];
    if (entry == 0) {
      const std::string& fallback = japanese ? ShiftJis(c) : kQuestionMark;
      std::string text = "\\u" + std::to_string(c < 0x8000 ? c : c - 0x10000);  // a signed 16-bit parameter
      for (const char b : fallback) {
        if (b == '?') {
          text += b;  // after a control word, never taken for part of it
        } else {
          text += "\\'";
          text += kHexDigits[static_cast<unsigned char>(b) >> 4];
          text += kHexDigits[static_cast<unsigned char>(b) & 15];
        }
      }
      entry = static_cast<std::uint32_t>(pool.size()) + 1;
      pool += static_cast<char>(fallback.size());
      pool += static_cast<char>(text.size());
      pool += text;
    }
    const char* e = pool.data() + entry - 1;
    return {static_cast<unsigned char>(e[0]), std::string_view(e + 2, static_cast<unsigned char>(e[1]))};
  }
};

namespace {

class Writer {
 public:
  Writer(const RtfPieces& pieces, std::string& out, RtfPiecesWriter::Escapes& escapes)
      : pieces_(pieces),
        out_(&out),
        escapes_(escapes),
        charFormats_(pieces.formats.size()),
        japanese_(pieces.formats.size()) {}

  void Write() {
    Tables();
    Body();
  }

  // The stream's start: the font and colour tables, the faces and colours in the order the
  // runs first use them.
  void Tables() {
    // The tables in first-use order: a format's face and colours are added at its first run.
    std::vector<bool> seen(pieces_.formats.size());
    for (const RtfPieces::Run& run : pieces_.runs) {
      if (seen[run.format]) continue;
      seen[run.format] = true;
      const RtfCharFormat& f = *pieces_.formats[run.format];
      fonts_.Add(f.face);
      if (f.color) colors_.Add(*f.color);
      if (f.backColor) colors_.Add(*f.backColor);
      if (f.underlineColor) colors_.Add(UnderlineCodeColor(f.underlineColor));
      japanese_[run.format] = IsJapaneseFace(f.face);
    }

    *out_ += "{\\rtf1\\ansi";
    Word("deff", 0);
    *out_ += "{\\fonttbl";
    int number = 0;
    for (const std::u16string& face : fonts_.Values()) {
      const bool japanese = IsJapaneseFace(face);
      const int outerUc = uc_;
      *out_ += "{";
      Word("f", number++);
      Word("fnil");
      Word("fcharset", japanese ? kRtfShiftJisCharset : 0);
      for (const char16_t c : face) NameUnit(c, japanese);
      Literal(';');
      *out_ += "}";
      uc_ = outerUc;
    }
    *out_ += "}{\\colortbl;";
    for (const COLORREF c : colors_.Values()) {
      Word("red", c & 0xFF);
      Word("green", (c >> 8) & 0xFF);
      Word("blue", (c >> 16) & 0xFF);
      Literal(';');
    }
    *out_ += "}\r\n";
    delimit_ = false;
  }

  // The text after the tables, to the stream's end.
  void Body() {
    Paragraph(pieces_.paragraphs[paragraph_]);
    const std::vector<std::u16string_view>& text = pieces_.text;
    std::size_t piece = 0, offset = 0;
    for (const RtfPieces::Run& run : pieces_.runs) {
      if (run.length == 0) continue;
      CharFormat(run.format);
      for (std::size_t left = run.length; left > 0;) {
        while (piece < text.size() && offset == text[piece].size()) ++piece, offset = 0;
        if (piece == text.size()) break;  // runs beyond the text: the caller broke the rules
        const std::size_t n = std::min(left, text[piece].size() - offset);
        left -= n;
        Characters(text[piece].substr(offset, n), left, run.format);
        offset += n;
      }
    }
    *out_ += "}";
  }

  // One paragraph on its own, after the tables or after the break of the one before: its
  // words, its runs (neighbours of one format written as one) and, unless it is the last, its
  // break, the break's format stated when it differs from the last run's. `uc` is the \uc in
  // force before it; answers the one in force after it. Appended to `out`. The bytes are
  // those Body writes for the paragraph: a run that goes on across a break states its format
  // again after the next paragraph's words, as a run that starts there does.
  int OneParagraph(const RtfParaFormat& format, std::span<const RtfPieces::Run> runs, std::u16string_view text,
                   std::size_t breakFormat, int uc, std::string& out) {
    out_ = &out;
    uc_ = uc;
    delimit_ = false;
    Paragraph(format);
    std::size_t at = 0, last = RtfParagraphWriter::kNoBreak;
    for (const RtfPieces::Run& run : runs) {
      if (run.length == 0) continue;
      if (run.format != last) CharFormat(run.format);
      last = run.format;
      Characters(text.substr(at, run.length), 0, run.format);
      at += run.length;
    }
    if (breakFormat != RtfParagraphWriter::kNoBreak) {
      if (breakFormat != last) CharFormat(breakFormat);
      Word("par");
      *out_ += "\r\n";
      delimit_ = false;
    }
    return uc_;
  }

  // The control words of a format, made at its first use.
  const std::string& Words(std::size_t format) {
    std::string& words = charFormats_[format];
    if (words.empty()) {
      const RtfCharFormat& f = *pieces_.formats[format];
      std::string* const outer = out_;
      out_ = &words;
      Word("plain");
      Word("f", fonts_.Find(f.face));
      Word("fs", f.sizeHalfPoints);
      if (f.color) Word("cf", colors_.Find(*f.color));
      if (f.backColor) Word("highlight", colors_.Find(*f.backColor));
      if (f.bold) Word("b");
      if (f.italic) Word("i");
      if (f.underline != RtfUnderline::None) Word(WriterUnderlineWord(f.underline));
      if (f.underlineColor) Word("ulc", colors_.Find(UnderlineCodeColor(f.underlineColor)));
      out_ = outer;
    }
    return words;
  }

 private:
  void Word(std::string_view word) {
    *out_ += '\\';
    *out_ += word;
    delimit_ = true;
  }
  void Word(std::string_view word, long long n) {
    Word(word);
    Number(n);
  }
  void Number(long long n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out_->append(digits, end);
  }
  void Symbol(char c) {
    *out_ += '\\';
    *out_ += c;
    delimit_ = false;
  }
  void Hex(unsigned char b) {
    *out_ += "\\'";
    *out_ += kHexDigits[b >> 4];
    *out_ += kHexDigits[b & 15];
    delimit_ = false;
  }
  // A printable ASCII character.
  void Literal(char c) {
    if (delimit_ && NeedsDelimiter(c)) *out_ += ' ';
    *out_ += c;
    delimit_ = false;
  }

  // One UTF-16 code unit of a face name, where ';' ends the name. A backslash is written as
  // a byte escape, so that no text can look like a control word to a tool that rewrites the
  // stream's \li words as text.
  void NameUnit(char16_t c, bool japanese) {
    if (c == u'\\') return Hex('\\');
    if (c == u'{' || c == u'}') return Symbol(static_cast<char>(c));
    if (c == u';') return Hex(';');
    if (c >= 0x20 && c < 0x7F) return Literal(static_cast<char>(c));
    Escaped(c, japanese);
  }

  // A stretch of one run's text; `left` characters of the run follow it.
  void Characters(std::u16string_view s, std::size_t left, std::size_t format) {
    const bool japanese = japanese_[format];
    for (std::size_t k = 0; k < s.size();) {
      const char16_t c = s[k];
      if (IsPlain(c)) {
        std::size_t j = k + 1;
        while (j < s.size() && IsPlain(s[j])) ++j;
        if (delimit_ && NeedsDelimiter(static_cast<char>(c))) *out_ += ' ';
        const std::size_t at = out_->size();
        out_->resize(at + (j - k));
        char* to = out_->data() + at;
        for (std::size_t i = k; i < j; ++i) *to++ = static_cast<char>(s[i]);
        delimit_ = false;
        k = j;
        continue;
      }
      ++k;
      if (c == u'\r') {
        Word("par");
        *out_ += "\r\n";
        delimit_ = false;
        Paragraph(pieces_.paragraphs[++paragraph_]);
        // A run that goes on into the new paragraph states its format again, so that a
        // paragraph's words are never followed directly by text.
        if (k < s.size() || left > 0) CharFormat(format);
      } else if (c == u'\\') {
        Hex('\\');
      } else if (c == u'{' || c == u'}') {
        Symbol(static_cast<char>(c));
      } else if (c == u'\t') {
        Word("tab");
      } else {
        Escaped(c, japanese);
      }
    }
  }

  // A character as \uN with its fallback, the \uc in force first stated again when the
  // fallback's length differs from it.
  void Escaped(char16_t c, bool japanese) {
    const auto [uc, escape] = escapes_.Of(c, japanese);
    if (uc != uc_) {
      uc_ = uc;
      Word("uc", uc_);
    }
    *out_ += escape;
    delimit_ = false;
  }

  void CharFormat(std::size_t format) {
    *out_ += Words(format);
    delimit_ = true;
  }

  void Paragraph(const RtfParaFormat& p) {
    Word("pard");
    if (p.startIndent) Word("li", p.startIndent);
    if (p.exactLineSpacing) {
      // A negative \sl is an exact height, a positive one only a minimum.
      Word("sl", -static_cast<long long>(p.exactLineSpacing));
      Word("slmult", 0);
    }
  }

  const RtfPieces& pieces_;
  std::string* out_;
  RtfPiecesWriter::Escapes& escapes_;
  Table<std::u16string> fonts_{0};
  Table<COLORREF> colors_{1};  // entry 0 is the automatic colour
  std::vector<std::string> charFormats_;
  std::vector<bool> japanese_;
  std::size_t paragraph_ = 0;
  bool delimit_ = false;  // the last thing written was a control word
  int uc_ = 1;            // the \uc in force: the length of each fallback
};

}  // namespace

struct RtfParagraphWriter::State {
  RtfPiecesWriter::Escapes escapes;
  RtfPieces pieces;  // the formats of the last Start, each with a run of none for the tables
  std::optional<Writer> writer;
  std::string scratch;
};

RtfParagraphWriter::RtfParagraphWriter() : state_(std::make_unique<State>()) {}
RtfParagraphWriter::~RtfParagraphWriter() = default;

void RtfParagraphWriter::Start(std::vector<const RtfCharFormat*> formats, std::string& out) {
  out.clear();
  State& s = *state_;
  s.writer.reset();
  s.pieces.formats = std::move(formats);
  s.pieces.runs.clear();
  for (std::size_t k = 0; k < s.pieces.formats.size(); ++k) s.pieces.runs.push_back({k, 0});
  s.writer.emplace(s.pieces, out, s.escapes);
  s.writer->Tables();
}

const std::string& RtfParagraphWriter::Words(std::size_t k) { return state_->writer->Words(k); }

int RtfParagraphWriter::Paragraph(const RtfParaFormat& format, std::span<const RtfPieces::Run> runs,
                                  std::u16string_view text, std::size_t breakFormat, int uc, std::string& out) {
  return state_->writer->OneParagraph(format, runs, text, breakFormat, uc, out);
}

RtfPiecesWriter::RtfPiecesWriter() : escapes_(std::make_unique<Escapes>()) {}
RtfPiecesWriter::~RtfPiecesWriter() = default;

void RtfPiecesWriter::Write(const RtfPieces& pieces, std::string& out) {
  out.clear();
  // The room the stream will take, reserved at once: memory grown as it is written costs a
  // copy and fresh pages at each step, a reservation only the pages written to. A printable
  // character takes a byte, another an escape of at most 16; a run or a paragraph its words.
  std::size_t bytes = 256 + 64 * (pieces.runs.size() + pieces.paragraphs.size());
  for (const std::u16string_view piece : pieces.text) {
    std::size_t escaped = 0;
    for (const char16_t c : piece) escaped += c < 0x20 || c >= 0x7F ? 1 : 0;
    bytes += piece.size() + 15 * escaped;
  }
  out.reserve(bytes);
  Writer(pieces, out, *escapes_).Write();
}

bool WriteRtf(const RtfModel& model, std::string& out) {
  out.clear();
  if (!IsValid(model)) return false;
  // Every run names a format of its own: the tables take the faces and colours of empty runs
  // too.
  RtfPieces pieces;
  pieces.formats.reserve(model.runs.size());
  pieces.runs.reserve(model.runs.size());
  for (const RtfCharRun& run : model.runs) {
    pieces.runs.push_back({pieces.formats.size(), run.length});
    pieces.formats.push_back(&run.format);
  }
  pieces.text.push_back(model.text);
  pieces.paragraphs = model.paragraphs;
  RtfPiecesWriter().Write(pieces, out);
  return true;
}

bool WriteRtf(const RtfModel& model, std::size_t start, std::size_t end, std::string& out) {
  out.clear();
  if (!IsValid(model) || start > end || end > model.text.size()) return false;
  RtfPieces pieces;
  std::size_t at = 0;
  for (const RtfCharRun& run : model.runs) {
    const std::size_t from = std::max(at, start);
    const std::size_t to = std::min(at + run.length, end);
    if (from < to) {
      pieces.runs.push_back({pieces.formats.size(), to - from});
      pieces.formats.push_back(&run.format);
    }
    at += run.length;
  }
  const std::u16string_view text(model.text);
  pieces.text.push_back(text.substr(start, end - start));
  // The paragraphs from the one holding `start` to the one holding `end`.
  const auto first = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), u'\r');
  const auto count = 1 + std::count(pieces.text[0].begin(), pieces.text[0].end(), u'\r');
  pieces.paragraphs = std::span<const RtfParaFormat>(model.paragraphs).subspan(static_cast<std::size_t>(first),
                                                                              static_cast<std::size_t>(count));
  RtfPiecesWriter().Write(pieces, out);
  return true;
}
