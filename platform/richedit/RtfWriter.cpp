#include "platform/richedit/RtfWriter.h"

#include <algorithm>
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

std::string_view UnderlineWord(RtfUnderline u) {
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

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Write(const RtfModel& model) {
    Table<std::u16string> fonts(0);
    Table<COLORREF> colors(1);  // entry 0 is the automatic colour
    for (const RtfCharRun& run : model.runs) {
      const RtfCharFormat& f = run.format;
      fonts.Add(f.face);
      if (f.color) colors.Add(*f.color);
      if (f.backColor) colors.Add(*f.backColor);
      if (f.underlineColor) colors.Add(UnderlineCodeColor(f.underlineColor));
    }

    out_ += "{\\rtf1\\ansi";
    Word("deff", 0);
    out_ += "{\\fonttbl";
    int number = 0;
    for (const std::u16string& face : fonts.Values()) {
      const bool japanese = IsJapaneseFace(face);
      const int outerUc = uc_;
      out_ += "{";
      Word("f", number++);
      Word("fnil");
      Word("fcharset", japanese ? kRtfShiftJisCharset : 0);
      for (const char16_t c : face) Unit(c, japanese, true);
      Literal(';');
      out_ += "}";
      uc_ = outerUc;
    }
    out_ += "}{\\colortbl;";
    for (const COLORREF c : colors.Values()) {
      Word("red", c & 0xFF);
      Word("green", (c >> 8) & 0xFF);
      Word("blue", (c >> 16) & 0xFF);
      Literal(';');
    }
    out_ += "}\r\n";
    delimit_ = false;

    std::size_t paragraph = 0;
    Paragraph(model.paragraphs[paragraph]);
    std::size_t at = 0;
    for (const RtfCharRun& run : model.runs) {
      if (run.length == 0) continue;
      const RtfCharFormat& f = run.format;
      const bool japanese = IsJapaneseFace(f.face);
      CharFormat(f, fonts, colors);
      for (const std::size_t end = at + run.length; at < end; ++at) {
        const char16_t c = model.text[at];
        if (c != u'\r') {
          Unit(c, japanese, false);
          continue;
        }
        Word("par");
        out_ += "\r\n";
        delimit_ = false;
        Paragraph(model.paragraphs[++paragraph]);
        // A run that goes on into the new paragraph states its format again, so that a
        // paragraph's words are never followed directly by text.
        if (at + 1 < end) CharFormat(f, fonts, colors);
      }
    }
    out_ += "}";
  }

 private:
  void Word(std::string_view word) {
    out_ += '\\';
    out_ += word;
    delimit_ = true;
  }
  void Word(std::string_view word, long long n) {
    Word(word);
    out_ += std::to_string(n);
  }
  void Symbol(char c) {
    out_ += '\\';
    out_ += c;
    delimit_ = false;
  }
  void Hex(unsigned char b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out_ += "\\'";
    out_ += kDigits[b >> 4];
    out_ += kDigits[b & 15];
    delimit_ = false;
  }
  // A printable ASCII character; a space ends the control word before it where the
  // character could otherwise be read as part of it (or be eaten as its delimiter).
  void Literal(char c) {
    if (delimit_ && (c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                     (c >= 'A' && c <= 'Z')))
      out_ += ' ';
    out_ += c;
    delimit_ = false;
  }

  // One UTF-16 code unit of text or of a face name (where ';' ends the name). A backslash
  // is written as a byte escape, so that no text can look like a control word to a tool
  // that rewrites the stream's \li words as text.
  void Unit(char16_t c, bool japanese, bool inName) {
    if (c == u'\\') return Hex('\\');
    if (c == u'{' || c == u'}') return Symbol(static_cast<char>(c));
    if (c == u';' && inName) return Hex(';');
    if (c >= 0x20 && c < 0x7F) return Literal(static_cast<char>(c));
    if (c == u'\t' && !inName) return Word("tab");
    const std::string& fallback = japanese ? ShiftJis(c) : kQuestionMark;
    if (static_cast<int>(fallback.size()) != uc_) {
      uc_ = static_cast<int>(fallback.size());
      Word("uc", uc_);
    }
    Word("u", c < 0x8000 ? c : c - 0x10000);  // a signed 16-bit parameter
    for (const char b : fallback) {
      if (b == '?') {
        Literal(b);
      } else {
        Hex(static_cast<unsigned char>(b));
      }
    }
  }

  const std::string& ShiftJis(char16_t c) {
    auto it = shiftJis_.find(c);
    if (it == shiftJis_.end()) {
      std::string bytes = c >= 0xD800 && c < 0xE000 ? std::string() : codePages_.Encode(kRtfShiftJisCodePage, c);
      it = shiftJis_.emplace(c, bytes.empty() ? kQuestionMark : bytes).first;
    }
    return it->second;
  }

  void CharFormat(const RtfCharFormat& f, const Table<std::u16string>& fonts, const Table<COLORREF>& colors) {
    Word("plain");
    Word("f", fonts.Find(f.face));
    Word("fs", f.sizeHalfPoints);
    if (f.color) Word("cf", colors.Find(*f.color));
    if (f.backColor) Word("highlight", colors.Find(*f.backColor));
    if (f.bold) Word("b");
    if (f.italic) Word("i");
    if (f.underline != RtfUnderline::None) Word(UnderlineWord(f.underline));
    if (f.underlineColor) Word("ulc", colors.Find(UnderlineCodeColor(f.underlineColor)));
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

  inline static const std::string kQuestionMark = "?";

  std::string& out_;
  bool delimit_ = false;  // the last thing written was a control word
  int uc_ = 1;            // the \uc in force: the length of each fallback
  RtfCodePages codePages_;
  std::unordered_map<char16_t, std::string> shiftJis_;
};

}  // namespace

bool WriteRtf(const RtfModel& model, std::string& out) {
  out.clear();
  if (!IsValid(model)) return false;
  Writer(out).Write(model);
  return true;
}

bool WriteRtf(const RtfModel& model, std::size_t start, std::size_t end, std::string& out) {
  out.clear();
  if (!IsValid(model) || start > end || end > model.text.size()) return false;
  RtfModel range;
  range.text = model.text.substr(start, end - start);
  std::size_t at = 0;
  for (const RtfCharRun& run : model.runs) {
    const std::size_t from = std::max(at, start);
    const std::size_t to = std::min(at + run.length, end);
    if (from < to) range.runs.push_back({to - from, run.format});
    at += run.length;
  }
  // The paragraphs from the one holding `start` to the one holding `end`.
  const auto first = std::count(model.text.begin(), model.text.begin() + static_cast<std::ptrdiff_t>(start), u'\r');
  const auto count = 1 + std::count(range.text.begin(), range.text.end(), u'\r');
  const auto from = model.paragraphs.begin() + first;
  range.paragraphs.assign(from, from + count);
  Writer(out).Write(range);
  return true;
}
