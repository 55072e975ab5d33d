#include "platform/richedit/RichEditRtf.h"

#include <optional>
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

}  // namespace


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
