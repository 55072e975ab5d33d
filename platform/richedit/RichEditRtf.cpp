#include "platform/richedit/RichEditRtf.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/richedit/RichEdit.h"

namespace richedit {

namespace {

constexpr DWORD kEveryAttribute =
    CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINETYPE | CFM_FACE | CFM_SIZE;

RtfCharFormat ToRtf(const RichCharFormat& f) {
  RtfCharFormat r;
  r.face = f.face;
  r.sizeHalfPoints = static_cast<int>((f.height + 5) / 10);
  if (!f.autoColor) r.color = f.color;
  if (!f.autoBack) r.backColor = f.backColor;
  r.bold = f.bold;
  r.italic = f.italic;
  r.underline = static_cast<RtfUnderline>(f.underline);
  r.underlineColor = f.underlineColor;
  return r;
}

RichCharFormat FromRtf(const RtfCharFormat& r, const RichCharFormat& base) {
  RichCharFormat f;
  f.face = r.face.empty() ? base.face : r.face;
  f.height = static_cast<LONG>(r.sizeHalfPoints) * 10;
  f.autoColor = !r.color.has_value();
  f.color = r.color.value_or(0);
  f.autoBack = !r.backColor.has_value();
  f.backColor = r.backColor.value_or(0xFFFFFF);
  f.bold = r.bold;
  f.italic = r.italic;
  f.underline = static_cast<BYTE>(r.underline);
  f.underlineColor = r.underlineColor;
  return f;
}

void AddRun(RtfModel& model, size_t length, const RtfCharFormat& format) {
  if (length == 0) return;
  if (!model.runs.empty() && model.runs.back().format == format)
    model.runs.back().length += length;
  else
    model.runs.push_back(RtfCharRun{length, format});
}

bool IsWritable(const RtfCharFormat& f) {
  switch (f.underline) {
    case RtfUnderline::None:
    case RtfUnderline::Single:
    case RtfUnderline::Double:
    case RtfUnderline::Dotted:
    case RtfUnderline::Dash:
    case RtfUnderline::Wave: return f.sizeHalfPoints > 0 && f.underlineColor <= 7;
  }
  return false;
}

struct FormatHash {
  size_t operator()(const RtfCharFormat& f) const {
    size_t h = std::hash<std::u16string>()(f.face);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(f.sizeHalfPoints));
    mix(f.color ? *f.color : 0x1000000u);
    mix(f.backColor ? *f.backColor : 0x1000000u);
    mix((f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | static_cast<size_t>(f.underline) << 2 |
        static_cast<size_t>(f.underlineColor) << 10);
    return h;
  }
};

}  // namespace

// The text's runs as a stream writes them: the formats as RTF formats, those that convert
// alike being one, and neighbouring runs of one such format joined, breaks included.
class RtfTextWriter::Runs {
 public:
  void Reset(const CRichText& text) {
    text_ = &text;
    idOf_.clear();
    formats_.clear();
    known_.clear();
    runs_.clear();
  }

  // False for a length or format number no text holds.
  bool Add(LONG length, int format) {
    if (length <= 0) return length == 0;
    if (format < 0) return false;
    const size_t id = IdOf(format);
    if (!runs_.empty() && runs_.back().format == id)
      runs_.back().length += static_cast<size_t>(length);
    else
      runs_.push_back({id, static_cast<size_t>(length)});
    return true;
  }
  const std::vector<RtfPieces::Run>& Get() const { return runs_; }
  const std::vector<RtfCharFormat>& Formats() const { return formats_; }

  // Numbers the format of a run without keeping the run; false as Add.
  bool Use(LONG length, int format) {
    if (length <= 0) return length == 0;
    if (format < 0) return false;
    Use(format);
    return true;
  }
  // The same for a format number known to be one of the text's.
  void Use(int format) {
    const size_t index = static_cast<size_t>(format);
    if (index >= idOf_.size() || idOf_[index] == kNone) IdOf(format);
  }
  // The number of a format a run was added or used with.
  size_t Id(int format) const { return idOf_[static_cast<size_t>(format)]; }
  // By the text's format number, the number of its format; kNone for a format no run used.
  const std::vector<size_t>& Ids() const { return idOf_; }
  static constexpr size_t kNone = static_cast<size_t>(-1);

 private:
  size_t IdOf(int format) {
    const size_t index = static_cast<size_t>(format);
    if (index >= idOf_.size()) idOf_.resize(index + 1, kNone);
    if (idOf_[index] == kNone) {
      RtfCharFormat converted = ToRtf(text_->Format(format));
      auto [it, added] = known_.try_emplace(converted, formats_.size());
      if (added) formats_.push_back(std::move(converted));
      idOf_[index] = it->second;
    }
    return idOf_[index];
  }

  const CRichText* text_ = nullptr;
  std::vector<size_t> idOf_;  // by the text's format number
  std::vector<RtfCharFormat> formats_;
  std::unordered_map<RtfCharFormat, size_t, FormatHash> known_;
  std::vector<RtfPieces::Run> runs_;
};

RtfTextWriter::RtfTextWriter() : runs_(std::make_unique<Runs>()) {}
RtfTextWriter::~RtfTextWriter() = default;

bool RtfTextWriter::Write(const CRichText& text, size_t start, size_t end, std::string& out) {
  out.clear();
  // What a model of the whole text would hold, checked as WriteRtf checks it: no break or
  // line feed inside a paragraph, runs that cover the text, writable formats and spacings.
  const size_t count = text.ParagraphCount();
  runs_->Reset(text);
  paragraphs_.clear();
  size_t length = 0;
  for (size_t i = 0; i < count; ++i) {
    const RichParagraph& p = text.Paragraph(i);
    bool breaks = false;
    for (const char16_t c : p.text) breaks |= (c == u'\r') | (c == u'\n');
    if (breaks) return false;
    for (const RichRun& run : p.runs)
      if (!runs_->Add(run.length, run.format)) return false;
    length += p.text.size();
    if (i + 1 < count) {
      if (!runs_->Add(1, p.markFormat)) return false;
      ++length;
    }
    RtfParaFormat pf;
    pf.startIndent = static_cast<int>(p.format.startIndent);
    pf.exactLineSpacing = p.format.lineSpacingRule == 4 ? static_cast<int>(p.format.lineSpacing) : 0;
    if (pf.exactLineSpacing < 0) return false;
    paragraphs_.push_back(pf);
  }
  size_t covered = 0;
  for (const RtfPieces::Run& run : runs_->Get()) covered += run.length;
  pieces_.formats.clear();
  for (const RtfCharFormat& f : runs_->Formats()) {
    if (!IsWritable(f)) return false;
    pieces_.formats.push_back(&f);
  }
  if (covered != length || start > end || end > length) return false;

  pieces_.runs.clear();
  size_t at = 0;
  for (const RtfPieces::Run& run : runs_->Get()) {
    const size_t from = std::max(at, start);
    const size_t to = std::min(at + run.length, end);
    if (from < to) pieces_.runs.push_back({run.format, to - from});
    at += run.length;
  }
  // The text of the range with its breaks, and the paragraphs from the one holding `start` to
  // the one holding `end`.
  static constexpr char16_t kBreak[] = u"\r";
  pieces_.text.clear();
  size_t first = 0, last = 0;
  at = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::u16string_view t(text.Paragraph(i).text);
    const size_t from = std::max(at, start), to = std::min(at + t.size(), end);
    if (from < to) pieces_.text.push_back(t.substr(from - at, to - from));
    at += t.size();
    if (i + 1 == count) break;
    if (at < start) first = last = i + 1;
    if (at >= start && at < end) {
      pieces_.text.emplace_back(kBreak, 1);
      last = i + 1;
    }
    ++at;
  }
  pieces_.paragraphs = std::span<const RtfParaFormat>(paragraphs_).subspan(first, last - first + 1);
  writer_.Write(pieces_, out);
  return true;
}

bool RtfTextWriter::Write(const CRichText& text, std::ostream& out, const std::atomic<bool>* abandon) {
  // Stopping leaves nothing wrong kept: a paragraph is marked written only with its bytes.
  const auto abandoned = [abandon] { return abandon && abandon->load(std::memory_order_relaxed); };
  const size_t count = text.ParagraphCount();
  // The kept paragraphs alike at the front and at the back stay where they are; those between
  // are taken anew, and those of paragraphs gone are dropped.
  const size_t common = std::min(kept_.size(), count);
  size_t front = 0, back = 0;
  while (front < common && kept_[front].stamp == text.Paragraph(front).stamp) ++front;
  while (back < common - front && kept_[kept_.size() - 1 - back].stamp == text.Paragraph(count - 1 - back).stamp)
    ++back;
  const size_t middle = count - front - back, keptMiddle = kept_.size() - front - back;
  const auto at = kept_.begin() + static_cast<std::ptrdiff_t>(front);
  if (keptMiddle > middle)
    kept_.erase(at, at + static_cast<std::ptrdiff_t>(keptMiddle - middle));
  else
    kept_.insert(at, middle - keptMiddle, Kept{});

  // The formats in the order of their first runs, which the tables' numbers follow: from the
  // formats each paragraph uses, taken anew for the paragraphs not kept.
  runs_->Reset(text);
  for (size_t i = 0; i < count; ++i) {
    const RichParagraph& p = text.Paragraph(i);
    Kept& kept = kept_[i];
    if (kept.stamp != p.stamp && abandoned()) return false;
    if (kept.stamp != p.stamp && !Take(p, kept)) {
      // A text that breaks the rules of its kind: written (or refused) whole, as Write does.
      kept_.clear();
      keptWords_.clear();
      std::string bytes;
      if (!Write(text, 0, static_cast<size_t>(text.Length()), bytes)) return false;
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return true;
    }
    for (const int format : kept.uses) runs_->Use(format);
    if (i + 1 < count && !runs_->Use(1, p.markFormat)) return false;
  }
  std::vector<const RtfCharFormat*> formats;
  for (const RtfCharFormat& f : runs_->Formats()) {
    if (!IsWritable(f)) return false;
    formats.push_back(&f);
  }
  paragraphWriter_.Start(std::move(formats), tables_);

  // Kept bytes hold the words of their formats: when the words of a format in use changed (the
  // tables numbered a face or colour anew, or the text changed the format in place), no
  // paragraph's bytes are kept. A format added costs nothing kept.
  const std::vector<size_t>& ids = runs_->Ids();
  keptWords_.resize(std::max(keptWords_.size(), ids.size()));
  bool wordsKept = true;
  for (size_t index = 0; index < keptWords_.size(); ++index) {
    if (index >= ids.size() || ids[index] == Runs::kNone) {
      keptWords_[index].clear();
      continue;
    }
    const std::string& words = paragraphWriter_.Words(ids[index]);
    if (!keptWords_[index].empty() && keptWords_[index] != words) wordsKept = false;
    keptWords_[index] = words;
  }
  if (!wordsKept)
    for (Kept& kept : kept_) kept.written = false;

  // Into the stream in large pieces: a call per paragraph costs more than its bytes.
  std::string& chunk = chunk_;
  chunk = tables_;
  int uc = RtfParagraphWriter::kStartUc;
  for (size_t i = 0; i < count; ++i) {
    Kept& kept = kept_[i];
    const bool last = i + 1 == count;
    if (!kept.written || kept.ucIn != uc || kept.last != last) {
      if (abandoned()) return false;
      WriteParagraph(text.Paragraph(i), last, uc, kept);
    }
    uc = kept.ucOut;
    if (chunk.size() + kept.bytes.size() > kChunk) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
    chunk += kept.bytes;
  }
  chunk += RtfParagraphWriter::kEnd;
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  return true;
}

bool RtfTextWriter::Take(const RichParagraph& p, Kept& kept) {
  kept.stamp = 0;
  kept.written = false;
  kept.uses.clear();
  for (const char16_t c : p.text)
    if (c == u'\r' || c == u'\n') return false;
  size_t length = 0;
  for (const RichRun& run : p.runs) {
    if (run.length == 0) continue;
    if (run.length < 0 || run.format < 0) return false;
    length += static_cast<size_t>(run.length);
    if (std::find(kept.uses.begin(), kept.uses.end(), run.format) == kept.uses.end()) kept.uses.push_back(run.format);
  }
  if (length != p.text.size() || (p.format.lineSpacingRule == 4 && static_cast<int>(p.format.lineSpacing) < 0))
    return false;
  kept.stamp = p.stamp;
  return true;
}

void RtfTextWriter::WriteParagraph(const RichParagraph& p, bool last, int uc, Kept& kept) {
  paragraphRuns_.clear();
  for (const RichRun& run : p.runs)
    if (run.length > 0) paragraphRuns_.push_back({runs_->Id(run.format), static_cast<size_t>(run.length)});
  RtfParaFormat pf;
  pf.startIndent = static_cast<int>(p.format.startIndent);
  pf.exactLineSpacing = p.format.lineSpacingRule == 4 ? static_cast<int>(p.format.lineSpacing) : 0;
  kept.bytes.clear();
  kept.ucOut = paragraphWriter_.Paragraph(pf, paragraphRuns_, p.text,
                                          last ? RtfParagraphWriter::kNoBreak : runs_->Id(p.markFormat), uc, kept.bytes);
  kept.written = true;
  kept.ucIn = uc;
  kept.last = last;
}

bool WriteRtfOfText(const CRichText& text, size_t start, size_t end, std::string& out) {
  return RtfTextWriter().Write(text, start, end, out);
}

RtfModel ToRtfModel(const CRichText& text) {
  RtfModel model;
  model.paragraphs.clear();
  model.paragraphs.reserve(text.ParagraphCount());
  model.text.reserve(static_cast<size_t>(text.Length()));
  // A page has few formats and many runs: each format is converted once, and a run that
  // continues the format of the one before (by index) only lengthens it.
  std::vector<std::optional<RtfCharFormat>> converted;
  int last = -1;
  auto add = [&](size_t length, int format) {
    if (length == 0) return;
    if (format == last && !model.runs.empty()) {
      model.runs.back().length += length;
      return;
    }
    const size_t index = static_cast<size_t>(format);
    if (index >= converted.size()) converted.resize(index + 1);
    if (!converted[index]) converted[index] = ToRtf(text.Format(format));
    AddRun(model, length, *converted[index]);
    last = format;
  };
  for (size_t i = 0; i < text.ParagraphCount(); ++i) {
    const RichParagraph& p = text.Paragraph(i);
    model.text += p.text;
    for (const RichRun& run : p.runs) add(static_cast<size_t>(run.length), run.format);
    if (i + 1 < text.ParagraphCount()) {
      model.text += u'\r';
      add(1, p.markFormat);
    }
    RtfParaFormat pf;
    pf.startIndent = static_cast<int>(p.format.startIndent);
    pf.exactLineSpacing = p.format.lineSpacingRule == 4 ? static_cast<int>(p.format.lineSpacing) : 0;
    model.paragraphs.push_back(pf);
  }
  return model;
}

LONG InsertRtfModel(CRichText& text, LONG from, LONG to, const RtfModel& model) {
  const RichCharFormat base = text.Format(text.DefaultFormat());
  LONG added = text.Replace(from, to, model.text, text.DefaultFormat());
  LONG at = std::min(from, to);
  LONG cp = at;
  for (const RtfCharRun& run : model.runs) {
    text.SetCharFormat(cp, cp + static_cast<LONG>(run.length), kEveryAttribute, FromRtf(run.format, base));
    cp += static_cast<LONG>(run.length);
  }
  // Paragraph formats follow the breaks of the inserted text.
  LONG paragraphStart = at;
  size_t index = 0;
  for (LONG i = 0; i <= added && index < model.paragraphs.size(); ++i) {
    if (i == added || model.text[static_cast<size_t>(i)] == u'\r') {
      RichParaFormat pf;
      pf.startIndent = model.paragraphs[index].startIndent;
      pf.lineSpacingRule = model.paragraphs[index].exactLineSpacing > 0 ? 4 : 0;
      pf.lineSpacing = model.paragraphs[index].exactLineSpacing;
      text.SetParaFormat(paragraphStart, paragraphStart, PFM_STARTINDENT | PFM_LINESPACING, pf);
      paragraphStart = at + i + 1;
      ++index;
    }
  }
  return added;
}

}  // namespace richedit
