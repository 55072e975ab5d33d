// Line layout: each paragraph is broken into lines on its own, and the tops and line numbers
// of paragraphs are summed lazily, so an edit re-measures one paragraph and a query only lays
// out the paragraphs up to the one it asks about.
#include <algorithm>

#include "platform/richedit/RichText.h"

namespace {

bool IsWide(char16_t c) { return c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF) && !(c >= 0xFF61 && c <= 0xFF9F); }

// A line may end after a space or a tab, and before or after a wide character.
bool BreakAfter(const std::u16string& text, size_t i) {
  char16_t c = text[i];
  if (c == u' ' || c == u'\t') return true;
  if (i + 1 < text.size() && (IsWide(c) || IsWide(text[i + 1]))) return true;
  return false;
}

}  // namespace

int CRichText::TabStop(int x, IRichMeasure& measure) {
  const int step = std::max(1, measure.FromTwips(720));  // every half inch
  return (x / step + 1) * step;
}

void CRichText::LayOutParagraph(const RichParagraph& p, IRichMeasure& measure, int wrapWidth, RichParagraph& out) {
  out.lines.clear();
  const int indent = measure.FromTwips(p.format.startIndent);
  const int available = wrapWidth > 0 ? std::max(1, wrapWidth - indent) : 0;
  const bool exact = p.format.lineSpacingRule == 4 && p.format.lineSpacing > 0;
  const int exactHeight = exact ? std::max(1, measure.FromTwips(p.format.lineSpacing)) : 0;

  // The format of each character, walked alongside the text.
  std::vector<int> formats(p.text.size());
  {
    size_t i = 0;
    for (const RichRun& run : p.runs)
      for (LONG k = 0; k < run.length && i < formats.size(); ++k) formats[i++] = run.format;
    for (; i < formats.size(); ++i) formats[i] = p.markFormat;
  }

  auto finish = [&](LONG start, LONG end, int top) {
    int ascent = 0, descent = 0;
    auto take = [&](int format) {
      int a = 0, d = 0;
      measure.Metrics(format, a, d);
      ascent = std::max(ascent, a), descent = std::max(descent, d);
    };
    if (start == end) take(p.markFormat);
    for (LONG i = start; i < end; ++i)
      if (i == start || formats[static_cast<size_t>(i)] != formats[static_cast<size_t>(i) - 1]) take(formats[static_cast<size_t>(i)]);
    RichLine line{start, end - start, top, ascent + descent, ascent};
    if (exact) {
      // Exact spacing keeps the text's bottom on the line's bottom, clipping tall glyphs.
      line.height = exactHeight;
      line.ascent = exactHeight - descent;
    }
    out.lines.push_back(line);
    return line.height;
  };

  int top = 0;
  LONG start = 0;
  int x = 0;
  LONG lastBreak = -1;  // offset after which the line may end
  int widthAtBreak = 0;
  const LONG length = static_cast<LONG>(p.text.size());
  for (LONG i = 0; i < length; ++i) {
    char16_t c = p.text[static_cast<size_t>(i)];
    int advance = c == u'\t' ? TabStop(x, measure) - x : measure.Advance(formats[static_cast<size_t>(i)], c);
    if (available > 0 && x + advance > available && i > start && c != u' ') {
      LONG end = lastBreak >= start ? lastBreak + 1 : i;
      top += finish(start, end, top);
      x = end == i ? 0 : x - widthAtBreak;
      start = end;
      lastBreak = -1;
    }
    x += advance;
    if (BreakAfter(p.text, static_cast<size_t>(i))) {
      lastBreak = i;
      widthAtBreak = x;
    }
  }
  top += finish(start, length, top);
  out.height = top;
  out.laidOut = true;
}

std::vector<int> CRichText::LineAdvances(const RichParagraph& p, const RichLine& line, IRichMeasure& measure) {
  std::vector<int> xs(static_cast<size_t>(line.length) + 1, 0);
  LONG at = 0;
  size_t run = 0;
  while (run < p.runs.size() && at + p.runs[run].length <= line.start) at += p.runs[run++].length;
  int x = 0;
  for (LONG i = 0; i < line.length; ++i) {
    LONG offset = line.start + i;
    while (run < p.runs.size() && at + p.runs[run].length <= offset) at += p.runs[run++].length;
    int format = run < p.runs.size() ? p.runs[run].format : p.markFormat;
    char16_t c = p.text[static_cast<size_t>(offset)];
    x += c == u'\t' ? TabStop(x, measure) - x : measure.Advance(format, c);
    xs[static_cast<size_t>(i) + 1] = x;
  }
  return xs;
}

void CRichText::SetLayout(IRichMeasure* measure, int wrapWidth) {
  if (measure == m_measure && wrapWidth == m_wrapWidth) return;
  m_measure = measure;
  m_wrapWidth = wrapWidth;
  for (RichParagraph& p : m_paragraphs) p.laidOut = false;
  m_layoutValid = 0;
}

const RichParagraph& CRichText::LaidOut(size_t index) const {
  RichParagraph& p = m_paragraphs[index];
  if (!p.laidOut && m_measure) LayOutParagraph(p, *m_measure, m_wrapWidth, p);
  return p;
}

void CRichText::ExtendLayout(size_t index) const {
  if (m_tops.size() != m_paragraphs.size()) {
    m_tops.resize(m_paragraphs.size());
    m_firstLines.resize(m_paragraphs.size());
  }
  if (m_layoutValid == 0) {
    m_tops[0] = 0;
    m_firstLines[0] = 0;
    m_layoutValid = 1;
  }
  while (m_layoutValid <= index && m_layoutValid < m_paragraphs.size()) {
    size_t i = m_layoutValid;
    const RichParagraph& before = LaidOut(i - 1);
    m_tops[i] = m_tops[i - 1] + before.height;
    m_firstLines[i] = m_firstLines[i - 1] + static_cast<LONG>(before.lines.size());
    ++m_layoutValid;
  }
}

int CRichText::ParagraphTop(size_t index) const {
  ExtendLayout(index);
  return m_tops[index];
}

LONG CRichText::FirstLineOf(size_t index) const {
  ExtendLayout(index);
  return m_firstLines[index];
}

int CRichText::Height() const {
  size_t last = m_paragraphs.size() - 1;
  return ParagraphTop(last) + LaidOut(last).height;
}

int CRichText::EstimatedHeight() const {
  ExtendLayout(0);
  size_t known = m_layoutValid;  // paragraphs whose tops are summed
  size_t count = m_paragraphs.size();
  if (known >= count) return Height();
  // Tops are summed for `known` paragraphs: m_tops[known - 1] covers the first known - 1.
  int summed = m_tops[known - 1];
  size_t measured = known - 1;
  if (measured == 0) return summed + static_cast<int>(count) * LaidOut(0).height;
  long long average = summed / static_cast<long long>(measured);
  return summed + static_cast<int>(std::min<long long>(INT32_MAX / 2, average * static_cast<long long>(count - measured)));
}

LONG CRichText::LineCount() const {
  size_t last = m_paragraphs.size() - 1;
  return FirstLineOf(last) + static_cast<LONG>(LaidOut(last).lines.size());
}

size_t CRichText::ParagraphAtY(int y) const {
  // Extends the sums only as far as `y` reaches.
  size_t i = 0;
  ExtendLayout(0);
  if (m_tops[m_layoutValid - 1] <= y) {
    i = m_layoutValid - 1;
    while (i + 1 < m_paragraphs.size() && ParagraphTop(i) + LaidOut(i).height <= y) ++i;
    return i;
  }
  auto end = m_tops.begin() + static_cast<std::ptrdiff_t>(m_layoutValid);
  return static_cast<size_t>(std::upper_bound(m_tops.begin(), end, y) - m_tops.begin()) - 1;
}

size_t CRichText::ParagraphOfLine(LONG line) const {
  ExtendLayout(0);
  if (m_firstLines[m_layoutValid - 1] <= line) {
    size_t i = m_layoutValid - 1;
    while (i + 1 < m_paragraphs.size() && FirstLineOf(i) + static_cast<LONG>(LaidOut(i).lines.size()) <= line) ++i;
    return i;
  }
  auto end = m_firstLines.begin() + static_cast<std::ptrdiff_t>(m_layoutValid);
  return static_cast<size_t>(std::upper_bound(m_firstLines.begin(), end, line) - m_firstLines.begin()) - 1;
}
