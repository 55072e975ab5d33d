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

std::vector<int> CRichText::LineAdvances(const RichParagraph& p, const RichLine& line, IRichMeasure& measure,
                                         LONG count) {
  const LONG length = count >= 0 ? std::min(count, line.length) : line.length;
  std::vector<int> xs(static_cast<size_t>(length) + 1, 0);
  LONG at = 0;
  size_t run = 0;
  while (run < p.runs.size() && at + p.runs[run].length <= line.start) at += p.runs[run++].length;
  int x = 0;
  for (LONG i = 0; i < length; ++i) {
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
  for (size_t i = 0; i < m_paragraphs.size(); ++i) m_paragraphs[i].laidOut = false;
  m_layoutValid = 0;
}

const RichParagraph& CRichText::LaidOut(size_t index) const {
  RichParagraph& p = m_paragraphs[index];
  if (!p.laidOut && m_measure) LayOutParagraph(p, *m_measure, m_wrapWidth, p);
  return p;
}

namespace {

size_t LowBit(size_t i) { return i & (~i + 1); }

// The largest count <= n of leading values whose sum is at most `limit`, by descending the
// Fenwick tree (values are never negative).
template <typename T>
size_t CountUpTo(const std::vector<T>& tree, size_t n, T limit) {
  if (limit < 0) return 0;
  size_t step = 1;
  while (step * 2 <= n) step *= 2;
  size_t pos = 0;
  for (; step > 0; step /= 2)
    if (pos + step <= n && tree[pos + step] <= limit) {
      pos += step;
      limit -= tree[pos];
    }
  return pos;
}

template <typename T>
T PrefixSum(const std::vector<T>& tree, size_t count) {
  T sum = 0;
  for (size_t j = count; j > 0; j -= LowBit(j)) sum += tree[j];
  return sum;
}

// Adds the value of entry `i` (0-based) as the new last of the first i entries.
template <typename T>
void Append(std::vector<T>& tree, size_t i, T value) {
  const size_t j = i + 1;
  T sum = value;
  for (size_t k = j - 1; k > j - LowBit(j); k -= LowBit(k)) sum += tree[k];
  tree[j] = sum;
}

template <typename T>
void Add(std::vector<T>& tree, size_t i, size_t n, T delta) {
  for (size_t j = i + 1; j <= n; j += LowBit(j)) tree[j] += delta;
}

}  // namespace

void CRichText::ExtendLayout(size_t index) const {
  const size_t n = m_paragraphs.size();
  if (m_heights.size() != n) {
    m_heights.resize(n);
    m_lines.resize(n);
    m_heightTree.resize(n + 1);
    m_lineTree.resize(n + 1);
    m_layoutValid = std::min(m_layoutValid, n);
  }
  SettleReformatted();
  while (m_layoutValid < index && m_layoutValid < n) {
    const size_t i = m_layoutValid;
    const RichParagraph& p = LaidOut(i);
    m_heights[i] = p.height;
    m_lines[i] = static_cast<LONG>(p.lines.size());
    Append(m_heightTree, i, m_heights[i]);
    Append(m_lineTree, i, m_lines[i]);
    ++m_layoutValid;
  }
}

void CRichText::Reformatted(size_t index) {
  RichParagraph& p = m_paragraphs[index];
  const bool wasLaidOut = p.laidOut;
  p.laidOut = false;
  if (index >= m_layoutValid) return;
  if (!m_measure || m_heights.size() != m_paragraphs.size()) {
    m_layoutValid = std::min(m_layoutValid, index);
    return;
  }
  // A summed paragraph that is not laid out is listed already.
  if (wasLaidOut) m_reformatted.push_back(index);
}

void CRichText::SettleReformatted() const {
  for (const size_t index : m_reformatted) {
    // Paragraphs no longer summed (an edit before them, a new layout) are summed afresh later;
    // one listed twice finds its sums already right.
    if (index >= m_layoutValid || index >= m_heights.size()) continue;
    const RichParagraph& p = LaidOut(index);
    const LONG lines = static_cast<LONG>(p.lines.size());
    Add(m_heightTree, index, m_layoutValid, p.height - m_heights[index]);
    Add(m_lineTree, index, m_layoutValid, lines - m_lines[index]);
    m_heights[index] = p.height;
    m_lines[index] = lines;
  }
  m_reformatted.clear();
}

int CRichText::SumHeights(size_t count) const { return PrefixSum(m_heightTree, count); }
LONG CRichText::SumLines(size_t count) const { return PrefixSum(m_lineTree, count); }

size_t CRichText::CountHeightsUpTo(int limit) const { return CountUpTo(m_heightTree, m_layoutValid, limit); }
size_t CRichText::CountLinesUpTo(LONG limit) const { return CountUpTo(m_lineTree, m_layoutValid, limit); }

int CRichText::ParagraphTop(size_t index) const {
  ExtendLayout(index);
  return SumHeights(index);
}

LONG CRichText::FirstLineOf(size_t index) const {
  ExtendLayout(index);
  return SumLines(index);
}

int CRichText::Height() const {
  size_t last = m_paragraphs.size() - 1;
  return ParagraphTop(last) + LaidOut(last).height;
}

int CRichText::EstimatedHeight() const {
  ExtendLayout(0);
  const size_t measured = m_layoutValid;  // paragraphs whose heights are summed
  const size_t count = m_paragraphs.size();
  if (measured + 1 >= count) return Height();
  if (measured == 0) return static_cast<int>(count) * LaidOut(0).height;
  const int summed = SumHeights(measured);
  long long average = summed / static_cast<long long>(measured);
  return summed + static_cast<int>(std::min<long long>(INT32_MAX / 2, average * static_cast<long long>(count - measured)));
}

LONG CRichText::LineCount() const {
  size_t last = m_paragraphs.size() - 1;
  return FirstLineOf(last) + static_cast<LONG>(LaidOut(last).lines.size());
}

size_t CRichText::ParagraphAtY(int y) const {
  // Extends the sums only as far as `y` reaches.
  ExtendLayout(0);
  if (SumHeights(m_layoutValid) <= y) {
    size_t i = std::min(m_layoutValid, m_paragraphs.size() - 1);
    while (i + 1 < m_paragraphs.size() && ParagraphTop(i) + LaidOut(i).height <= y) ++i;
    return i;
  }
  return CountHeightsUpTo(y);
}

size_t CRichText::ParagraphOfLine(LONG line) const {
  ExtendLayout(0);
  if (SumLines(m_layoutValid) <= line) {
    size_t i = std::min(m_layoutValid, m_paragraphs.size() - 1);
    while (i + 1 < m_paragraphs.size() && FirstLineOf(i) + static_cast<LONG>(LaidOut(i).lines.size()) <= line) ++i;
    return i;
  }
  return CountLinesUpTo(line);
}
