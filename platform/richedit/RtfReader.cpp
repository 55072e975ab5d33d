/*
 * Parses an RTF stream in one pass into an RtfModel. Read takes it token by token: control words
 * change the state or a table entry, while Byte and Unit carry characters into the text or a face
 * name. '{' saves the state and '}' restores it; the font and colour tables, default font and code
 * page lie outside it and last for the whole stream. 8-bit text waits in pending_ until Flush
 * decodes it, so Flush has to run before the font, charset or destination changes. ReadRtf hands
 * over a result only when the outer group has closed.
 */
#include "platform/richedit/RtfReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/richedit/RtfCodePage.h"

namespace {

// Deeper nesting than any writer produces; the limit bounds the saved states.
constexpr std::size_t kMaxDepth = 4096;

// Where the text of a group goes.
enum class Dest { Text, FontTable, ColorTable, Skip };

// Font and colours stay table numbers until Format looks them up for a run. A default-constructed
// value is what \plain restores.
struct CharState {
  int font = -1;  // font number; -1 for the document's default font
  int size = RtfCharFormat{}.sizeHalfPoints;
  int color = -1;  // colour table index; -1 for automatic
  int back = -1;
  bool bold = false;
  bool italic = false;
  RtfUnderline underline = RtfUnderline::None;
  int underlineColor = -1;
};

struct ParaState {
  int indent = 0;
  int spacing = 0;  // \sl
  int multiple = 0;  // \slmult
};

// What a group saves and restores.
struct State {
  Dest dest = Dest::Text;
  CharState chars;
  ParaState para;
  int uc = 1;  // fallback length after \u
};

struct Font {
  std::u16string face;
  int charset = -1;  // none given
};

struct Word {
  std::string_view name;
  bool hasParam = false;
  int param = 0;
};

// Destinations whose text is never shown, skipped even without \*.
const std::unordered_set<std::string_view>& HiddenDestinations() {
  static const std::unordered_set<std::string_view> kWords = {
      "stylesheet", "info",      "pict",      "object",     "header",       "headerl",  "headerr",
      "headerf",    "footer",    "footerl",   "footerr",    "footerf",      "footnote", "annotation",
      "fldinst",    "xe",        "tc",        "txe",        "rxe",          "listtable", "listoverridetable",
      "revtbl",     "rsidtbl",   "generator", "themedata",  "colorschememapping", "datastore",
      "latentstyles", "xmlnstbl", "filetbl",  "pgdsctbl",   "nonshppict",   "pntext",   "fonttbl_"};
  return kWords;
}

// The character a control word stands for, or 0.
char16_t SymbolWord(std::string_view w) {
  static const std::map<std::string_view, char16_t> kSymbols = {
      {"tab", u'\t'},          {"emdash", u'\u2014'},   {"endash", u'\u2013'},  {"lquote", u'\u2018'},
      {"rquote", u'\u2019'},   {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"bullet", u'\u2022'},
      {"emspace", u'\u2003'},  {"enspace", u'\u2002'}};
  const auto it = kSymbols.find(w);
  return it == kSymbols.end() ? 0 : it->second;
}

std::optional<RtfUnderline> UnderlineWord(std::string_view w) {
  static const std::map<std::string_view, RtfUnderline> kKinds = {
      {"ulnone", RtfUnderline::None},    {"ulw", RtfUnderline::Single},      {"ulth", RtfUnderline::Single},
      {"uldb", RtfUnderline::Double},    {"uld", RtfUnderline::Dotted},      {"ulthd", RtfUnderline::Dotted},
      {"uldash", RtfUnderline::Dash},    {"uldashd", RtfUnderline::Dash},    {"uldashdd", RtfUnderline::Dash},
      {"ulldash", RtfUnderline::Dash},   {"ulthdash", RtfUnderline::Dash},   {"ulthdashd", RtfUnderline::Dash},
      {"ulthdashdd", RtfUnderline::Dash}, {"ulthldash", RtfUnderline::Dash}, {"ulwave", RtfUnderline::Wave},
      {"ulhwave", RtfUnderline::Wave},   {"ululdbwave", RtfUnderline::Wave}};
  const auto it = kKinds.find(w);
  if (it == kKinds.end()) return std::nullopt;
  return it->second;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  // False when the input does not begin with an RTF group, nests deeper than kMaxDepth or ends
  // before the outer group closes; the model may then be partly filled. Anything after the outer
  // closing brace is not read.
  bool Read(RtfModel& model) {
    model = RtfModel{};
    // A new model already holds one paragraph; it has to go because each paragraph here is added
    // when it ends.
    model.paragraphs.clear();
    model_ = &model;
    if (in_.substr(0, 5) != "{\\rtf") return false;
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      switch (c) {
        case '{':
          Flush();
          skip_ = 0;
          if (stack_.size() >= kMaxDepth) return false;
          stack_.push_back(state_);
          break;
        case '}':
          Flush();
          skip_ = 0;
          if (state_.dest == Dest::FontTable) CommitFont();
          if (stack_.size() == 1) {
            // The outer group closes: the last paragraph ends here.
            model.paragraphs.push_back(Paragraph());
            return true;
          }
          state_ = stack_.back();
          stack_.pop_back();
          dirty_ = true;
          break;
        case '\\':
          if (!Control()) return false;
          break;
        case '\r':
        case '\n':
          break;  // line ends in the stream are not text
        default:
          if (static_cast<unsigned char>(c) < 0x20 && c != '\t') break;
          if (Skipped()) break;
          Byte(c, true);
      }
    }
    return false;  // the outer group never closed
  }

 private:
  // A control word or symbol after its backslash; false when the input ends inside it.
  bool Control() {
    if (pos_ >= in_.size()) return false;
    const char c = in_[pos_];
    if (IsLetter(c)) return ControlWord(ReadWord());
    ++pos_;
    // Neither an escape nor an escaped brace or backslash flushes: its byte may be the second half
    // of a character whose first byte is pending.
    if (c == '\'') {
      if (pos_ + 2 > in_.size()) return false;
      const int high = HexValue(in_[pos_]);
      const int low = HexValue(in_[pos_ + 1]);
      if (high < 0 || low < 0) return true;  // not an escape: ignored
      pos_ += 2;
      if (!Skipped()) Byte(static_cast<char>(high * 16 + low), false);
      return true;
    }
    if (c == '{' || c == '}' || c == '\\') {
      if (!Skipped()) Byte(c, true);
      return true;
    }
    // Any other symbol ends the row of bytes, which must be decoded before '*' changes the
    // destination.
    Flush();
    if (Skipped()) return true;
    switch (c) {
      case '*': state_.dest = Dest::Skip; break;
      case '~': Unit(u'\u00A0'); break;
      case '_': Unit(u'\u2011'); break;
      case '\r':
      case '\n': Break(); break;
      default: break;  // optional hyphen, index subentry and the like
    }
    return true;
  }

  // Takes the letters, an optional signed number and one space that only delimits: "\li-720 x"
  // gives li with -720 and leaves "x". A '-' without a digit after it stays in the stream as text.
  Word ReadWord() {
    Word w;
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    w.name = in_.substr(start, pos_ - start);
    bool negative = false;
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    if (pos_ < in_.size() && IsDigit(in_[pos_])) {
      w.hasParam = true;
      // Capped at INT_MAX after each digit, so a long number cannot overflow the 64-bit product
      // and its negation still fits an int.
      std::int64_t value = 0;
      for (; pos_ < in_.size() && IsDigit(in_[pos_]); ++pos_)
        value = std::min<std::int64_t>(value * 10 + (in_[pos_] - '0'), INT_MAX);
      w.param = static_cast<int>(negative ? -value : value);
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    return w;
  }

  bool ControlWord(const Word& w) {
    Flush();
    // Handled before the skip tests: even in a hidden destination the raw bytes may hold braces
    // that would upset the group count.
    if (w.name == "bin") {
      // Binary data: its bytes are not RTF.
      const std::size_t n = w.hasParam && w.param > 0 ? static_cast<std::size_t>(w.param) : 0;
      if (n > in_.size() - pos_) return false;
      pos_ += n;
      return true;
    }
    if (Skipped() || state_.dest == Dest::Skip) return true;
    if (w.name == "u") {
      if (w.param >= -0x8000 && w.param <= 0xFFFF) Unit(static_cast<char16_t>(w.param & 0xFFFF));
      skip_ = state_.uc;
      return true;
    }
    if (w.name == "uc") {
      state_.uc = std::max(w.param, 0);
      return true;
    }
    if (w.name == "fonttbl") {
      state_.dest = Dest::FontTable;
      return true;
    }
    if (w.name == "colortbl") {
      state_.dest = Dest::ColorTable;
      colors_.clear();
      return true;
    }
    if (HiddenDestinations().count(w.name)) {
      state_.dest = Dest::Skip;
      return true;
    }
    switch (state_.dest) {
      case Dest::FontTable: FontWord(w); break;
      case Dest::ColorTable: ColorWord(w); break;
      case Dest::Text: TextWord(w); break;
      case Dest::Skip: break;
    }
    return true;
  }

  // \f stores an entry left without its ';' and begins the next. \fcharset has to come before the
  // name, whose bytes are decoded by entryCharset_.
  void FontWord(const Word& w) {
    if (w.name == "f") {
      CommitFont();
      entryOpen_ = true;
      entryNumber_ = w.param;
    } else if (w.name == "fcharset") {
      entryOpen_ = true;
      entryCharset_ = w.param;
    }
  }

  void ColorWord(const Word& w) {
    const int value = std::clamp(w.param, 0, 255);
    if (w.name == "red") {
      red_ = value;
    } else if (w.name == "green") {
      green_ = value;
    } else if (w.name == "blue") {
      blue_ = value;
    } else {
      return;
    }
    // Tells a given black, \red0\green0\blue0, from an empty entry, which means automatic.
    colorGiven_ = true;
  }

  void TextWord(const Word& w) {
    const std::string_view n = w.name;
    const bool on = !w.hasParam || w.param != 0;
    CharState& ch = state_.chars;
    ParaState& para = state_.para;
    if (n == "par" || n == "line" || n == "sect" || n == "page") return Break();
    if (const char16_t symbol = SymbolWord(n)) return Unit(symbol);
    dirty_ = true;
    if (const auto kind = UnderlineWord(n)) {
      ch.underline = *kind;
    } else if (n == "plain") {
      ch = CharState{};
    } else if (n == "f") {
      ch.font = w.param;
    } else if (n == "fs") {
      if (w.param > 0) ch.size = w.param;
    } else if (n == "cf") {
      ch.color = w.param;
    } else if (n == "highlight" || n == "cb" || n == "chcbpat") {
      ch.back = w.param;
    } else if (n == "b") {
      ch.bold = on;
    } else if (n == "i") {
      ch.italic = on;
    } else if (n == "ul") {
      ch.underline = on ? RtfUnderline::Single : RtfUnderline::None;
    } else if (n == "ulc") {
      ch.underlineColor = w.param;
    } else if (n == "pard") {
      para = ParaState{};
    } else if (n == "li") {
      para.indent = w.param;
    } else if (n == "sl") {
      para.spacing = w.param;
    } else if (n == "slmult") {
      para.multiple = w.param;
    } else if (n == "deff") {
      defaultFont_ = w.param;
    } else if (n == "ansicpg") {
      if (w.param > 0) codePage_ = static_cast<UINT>(w.param);
    }
  }

  // Counts a token off the fallback of the last \u; true when it is part of it.
  bool Skipped() {
    if (skip_ == 0) return false;
    --skip_;
    return true;
  }

  // An 8-bit character of text; `literal` when it stood in the stream as itself (only a
  // literal ';' ends a table entry).
  void Byte(char c, bool literal) {
    switch (state_.dest) {
      case Dest::Skip: return;
      case Dest::ColorTable:
        if (c == ';' && literal) CommitColor();
        return;
      case Dest::FontTable:
        if (c == ';' && literal) return CommitFont();
        entryOpen_ = true;
        break;
      case Dest::Text:
        // ASCII goes straight through while nothing is pending; after a high byte it has to queue,
        // since it may be a trail byte. In Shift JIS, \'83 followed by 'A' is 83 41, one katakana.
        if (pending_.empty() && static_cast<unsigned char>(c) < 0x80) return Unit(static_cast<char16_t>(c));
        break;
    }
    // Bytes wait for their neighbours: a double-byte character may be split between an
    // escape and a literal byte.
    pending_ += c;
  }

  // In the font table the entry's own charset picks the code page, elsewhere the current font's.
  // The decoded units go through Unit, so a CR or LF among them still breaks the paragraph.
  void Flush() {
    if (pending_.empty()) return;
    const UINT codePage = state_.dest == Dest::FontTable ? CodePageOf(entryCharset_) : CodePageOf(FontCharset());
    std::u16string units;
    codePages_.Decode(codePage, pending_, units);
    pending_.clear();
    for (const char16_t u : units) Unit(u);
  }

  UINT CodePageOf(int charset) const { return charset < 0 ? codePage_ : CodePageOfCharset(charset, codePage_); }

  // A number not in the table falls back to the default font; null when that is not there either,
  // and then the face stays empty and the document's code page applies.
  const Font* CurrentFont() const {
    auto it = fonts_.find(state_.chars.font < 0 ? defaultFont_ : state_.chars.font);
    if (it == fonts_.end()) it = fonts_.find(defaultFont_);
    return it == fonts_.end() ? nullptr : &it->second;
  }

  int FontCharset() const {
    const Font* font = CurrentFont();
    return font ? font->charset : -1;
  }

  // One UTF-16 code unit of text or of a face name. A CR or LF that arrives as a
  // character (\u13, \'0a) breaks the paragraph like \par.
  void Unit(char16_t u) {
    if (state_.dest == Dest::FontTable) {
      entryOpen_ = true;
      entryName_ += u;
      return;
    }
    if (state_.dest != Dest::Text) return;
    if (u == u'\r' || u == u'\n') return Break();
    Append(u);
  }

  // Rebuilds the format only when dirty_, and compares it with the last run's so that neighbours
  // always differ: "a\b\b0 b" stays one run of 2. A new run starts with length 1, so none is
  // empty.
  void Append(char16_t u) {
    model_->text += u;
    std::vector<RtfCharRun>& runs = model_->runs;
    if (dirty_ || runs.empty()) {
      RtfCharFormat format = Format();
      dirty_ = false;
      if (runs.empty() || !(runs.back().format == format)) {
        runs.push_back({1, std::move(format)});
        return;
      }
    }
    ++runs.back().length;
  }

  // The '\r' takes the character format in force, and the paragraph the settings as they stand
  // now, so an \li anywhere before \par counts. No other place appends '\r', which keeps breaks
  // and paragraphs in step.
  void Break() {
    if (state_.dest != Dest::Text) return;
    Append(u'\r');
    model_->paragraphs.push_back(Paragraph());
  }

  RtfCharFormat Format() const {
    const CharState& ch = state_.chars;
    RtfCharFormat f;
    if (const Font* font = CurrentFont()) f.face = font->face;
    f.sizeHalfPoints = ch.size;
    f.color = Color(ch.color);
    f.backColor = Color(ch.back);
    f.bold = ch.bold;
    f.italic = ch.italic;
    f.underline = ch.underline;
    // Each channel of 0x80 or more sets its bit: red 255, green 255, blue 0 gives 4 | 2 = 6,
    // yellow. An automatic colour leaves 0, the text colour.
    if (const auto c = Color(ch.underlineColor))
      f.underlineColor = static_cast<BYTE>(((*c >> 16) & 0xFF) >= 0x80 ? 1 : 0) |
                         static_cast<BYTE>(((*c >> 8) & 0xFF) >= 0x80 ? 2 : 0) |
                         static_cast<BYTE>((*c & 0xFF) >= 0x80 ? 4 : 0);
    return f;
  }

  std::optional<COLORREF> Color(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colors_.size()) return std::nullopt;
    return colors_[static_cast<std::size_t>(index)];
  }

  RtfParaFormat Paragraph() const {
    const ParaState& p = state_.para;
    RtfParaFormat f;
    f.startIndent = p.indent;
    // With \slmult other than 0, \sl is a multiple of single spacing, not a height, and the
    // paragraph stays normal. The sign is dropped: \sl-360 and \sl360 both give 360 twips.
    if (p.multiple == 0 && p.spacing != 0) f.exactLineSpacing = p.spacing < 0 ? -p.spacing : p.spacing;
    return f;
  }

  // Flushes first, since the name's last bytes may still be pending, then stores the entry under
  // its number, replacing an earlier one. With no entry open it only resets, so the '}' after a
  // ';' stores nothing.
  void CommitFont() {
    Flush();
    if (entryOpen_) fonts_[entryNumber_] = Font{std::move(entryName_), entryCharset_};
    entryOpen_ = false;
    entryNumber_ = 0;
    entryCharset_ = -1;
    entryName_.clear();
    dirty_ = true;
  }

  // An entry's index is its place in the table: "\colortbl;\red255;" makes 0 automatic and 1 the
  // colour 0x0000FF. The channels are reset because an entry need not name all three.
  void CommitColor() {
    colors_.push_back(colorGiven_ ? std::optional<COLORREF>(static_cast<COLORREF>(red_ | green_ << 8 | blue_ << 16))
                                  : std::nullopt);
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
    dirty_ = true;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  RtfModel* model_ = nullptr;

  State state_;
  std::vector<State> stack_;
  bool dirty_ = true;  // the character format may differ from the last run's
  int skip_ = 0;       // fallback tokens still to skip after a \u

  UINT codePage_ = kRtfDefaultCodePage;
  int defaultFont_ = 0;
  std::map<int, Font> fonts_;
  std::vector<std::optional<COLORREF>> colors_;

  bool entryOpen_ = false;  // a font table entry has begun
  int entryNumber_ = 0;
  int entryCharset_ = -1;
  std::u16string entryName_;

  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorGiven_ = false;

  std::string pending_;  // 8-bit text not yet decoded
  RtfCodePages codePages_;
};

}  // namespace

// Reads into a model of its own, so `out` keeps its old content when the read fails.
bool ReadRtf(std::string_view in, RtfModel& out) {
  RtfModel model;
  if (!Reader(in).Read(model)) return false;
  out = std::move(model);
  return true;
}
