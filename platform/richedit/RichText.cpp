#include "platform/richedit/RichText.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/richedit/RichEdit.h"

namespace {

// Splits so that a run starts at `offset`, walking forward from run i, which starts at `at`
// (at most offset).
size_t SplitFrom(std::vector<RichRun>& runs, LONG offset, size_t i, LONG at) {
  for (; i < runs.size(); ++i) {
    if (at == offset) return i;
    if (offset < at + runs[i].length) break;
    at += runs[i].length;
  }
  if (i == runs.size()) return i;
  RichRun tail{at + runs[i].length - offset, runs[i].format};
  runs[i].length = offset - at;
  runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
  return i + 1;
}

// Splits so that a run starts at `offset` of a paragraph of `length` characters; answers that
// run's index (runs.size() at the end). The walk starts from the nearer end: the source writer
// formats a long line from its front to its back, so the places it asks for lie near the back
// and a line of many runs is written in time that grows with the runs, not their square.
size_t SplitAt(std::vector<RichRun>& runs, LONG offset, LONG length) {
  size_t i = 0;
  LONG at = 0;  // where run i starts
  if (offset > length / 2 && offset <= length) {
    i = runs.size();
    at = length;
    while (i > 0 && at > offset) at -= runs[--i].length;
    // An empty run at the place comes first, as the walk from the front would find it.
    while (i > 0 && at == offset && runs[i - 1].length == 0) --i;
    if (at == offset) return i;
  }
  return SplitFrom(runs, offset, i, at);
}

size_t SplitAt(RichParagraph& p, LONG offset) { return SplitAt(p.runs, offset, static_cast<LONG>(p.text.size())); }

// Joins neighbours of one format and drops empty runs among runs [first, last) and the one
// on either side of them; the runs beyond were joined already.
void Normalize(std::vector<RichRun>& runs, size_t first, size_t last) {
  first = first > 0 ? first - 1 : 0;
  last = std::min(last + 1, runs.size());
  size_t out = first;
  for (size_t i = first; i < last; ++i) {
    const RichRun run = runs[i];
    if (run.length <= 0) continue;
    if (out > first && runs[out - 1].format == run.format)
      runs[out - 1].length += run.length;
    else
      runs[out++] = run;
  }
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(out), runs.begin() + static_cast<std::ptrdiff_t>(last));
}

void Normalize(std::vector<RichRun>& runs) { Normalize(runs, 0, runs.size()); }

// Cuts [from, to) out of a paragraph's runs and text.
void Erase(RichParagraph& p, LONG from, LONG to) {
  if (from >= to) return;
  size_t first = SplitAt(p, from);
  size_t last = SplitAt(p, to);
  p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(first), p.runs.begin() + static_cast<std::ptrdiff_t>(last));
  p.text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  // The runs on either side of the cut may share a format.
  Normalize(p.runs, first, first);
}

void Insert(RichParagraph& p, LONG at, std::u16string_view text, int format) {
  if (text.empty()) return;
  size_t index = SplitAt(p, at);
  p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(index), RichRun{static_cast<LONG>(text.size()), format});
  p.text.insert(static_cast<size_t>(at), text);
  Normalize(p.runs, index, index + 1);
}

// The text with every "\r\n" and '\n' as one '\r'.
std::u16string Breaks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    out.push_back(c == u'\n' ? u'\r' : c);
  }
  return out;
}

}  // namespace

std::uint64_t NewParagraphStamp() {
  // Any thread: copies are made and dropped on the writer threads of their owners too.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

size_t RichCharFormatHash::operator()(const RichCharFormat& f) const {
  size_t h = std::hash<std::u16string>()(f.face);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(f.color);
  mix(f.backColor);
  mix(static_cast<size_t>(f.height));
  mix((f.autoColor ? 1u : 0u) | (f.autoBack ? 2u : 0u) | (f.bold ? 4u : 0u) | (f.italic ? 8u : 0u) |
      (static_cast<size_t>(f.underline) << 8) | (static_cast<size_t>(f.underlineColor) << 16));
  return h;
}

CRichFormatTable& CRichFormatTable::operator=(const CRichFormatTable& other) {
  if (this == &other) return *this;
  m_formats = other.m_formats;
  m_index.clear();
  m_indexed = 0;
  m_merges.clear();
  return *this;
}

int CRichFormatTable::Intern(const RichCharFormat& format) {
  // Formats added since the index was last used join it; an equal format met again keeps the
  // index of its first place, as a walk from the front would find it.
  for (; m_indexed < m_formats.size(); ++m_indexed) m_index.emplace(m_formats[m_indexed], static_cast<int>(m_indexed));
  auto found = m_index.find(format);
  if (found != m_index.end()) return found->second;
  m_formats.push_back(format);
  m_index.emplace(format, static_cast<int>(m_indexed));
  return static_cast<int>(m_indexed++);
}

void CRichFormatTable::Set(size_t index, const RichCharFormat& format) {
  m_formats[index] = format;
  m_index.clear();
  m_indexed = 0;
  m_merges.clear();
}

std::vector<std::pair<int, int>>& CRichFormatTable::MergedWith(DWORD mask, const RichCharFormat& value) {
  for (Merges& merges : m_merges)
    if (merges.mask == mask && merges.value == value) return merges.pairs;
  // A page's colours are a few dozen values; past that, what was gathered is dropped.
  constexpr size_t kValues = 64;
  if (m_merges.size() >= kValues) m_merges.clear();
  return m_merges.emplace_back(Merges{mask, value, {}}).pairs;
}

CRichText::CRichText() : m_paragraphs(1), m_formats{RichCharFormat{}} {}

CRichText CRichText::ContentCopy() const {
  CRichText copy;
  // A copy is brought up to date on the thread that edits, after each key: it starts with room
  // for more paragraphs, so that the first lines added do not grow it there.
  const size_t count = m_paragraphs.size();
  std::vector<RichParagraph> paragraphs;
  paragraphs.reserve(count + CGapVector<RichParagraph>::Room(count));
  for (size_t i = 0; i < count; ++i) {
    const RichParagraph& p = m_paragraphs[i];
    RichParagraph& q = paragraphs.emplace_back();
    q.text = p.text;
    q.runs = p.runs;
    q.format = p.format;
    q.markFormat = p.markFormat;
    q.stamp = p.stamp;
  }
  paragraphs.resize(paragraphs.capacity());
  copy.m_paragraphs = CGapVector<RichParagraph>(std::move(paragraphs), count);
  copy.m_formats = m_formats;
  copy.m_default = m_default;
  copy.m_length = m_length;
  copy.m_copyOf = m_edits.Now();
  return copy;
}

namespace {

void CopyParagraphContent(const RichParagraph& from, RichParagraph& to) {
  to.text = from.text;
  to.runs = from.runs;
  to.format = from.format;
  to.markFormat = from.markFormat;
  to.stamp = from.stamp;
  to.laidOut = false;
  to.height = 0;
  to.lines.clear();
}

}  // namespace

void CRichText::CompareStamps(const CRichText& copy, size_t& front, size_t& back) const {
  const CGapVector<RichParagraph>& mine = m_paragraphs;
  const CGapVector<RichParagraph>& theirs = copy.m_paragraphs;
  const size_t common = std::min(mine.size(), theirs.size());
  front = 0;
  while (front < common && mine[front].stamp == theirs[front].stamp) ++front;
  back = 0;
  while (back < common - front && mine[mine.size() - 1 - back].stamp == theirs[theirs.size() - 1 - back].stamp) ++back;
}

void CRichText::RefreshContentCopy(CRichText& copy) const {
  CGapVector<RichParagraph>& mine = m_paragraphs;
  CGapVector<RichParagraph>& theirs = copy.m_paragraphs;
  // The paragraphs alike at the front, then at the back (not reaching into the front's): those
  // no edit since the copy touched. The paragraphs on either side of the middle must agree, or
  // the stamps of all are compared.
  const size_t common = std::min(mine.size(), theirs.size());
  size_t front = 0, back = 0;
  if (m_edits.UntouchedSince(copy.m_copyOf, front, back)) {
    front = std::min(front, common);
    back = std::min(back, common - front);
    if ((front > 0 && mine[front - 1].stamp != theirs[front - 1].stamp) ||
        (back > 0 && mine[mine.size() - back].stamp != theirs[theirs.size() - back].stamp))
      CompareStamps(copy, front, back);
  } else {
    CompareStamps(copy, front, back);
  }
  // The copy's middle becomes this text's middle: paragraphs overwritten in place where both
  // have one, the rest put in or taken out at the end of the middle (where the copy's gap
  // follows the edits, so no paragraph after them moves).
  const size_t mineMiddle = mine.size() - front - back;
  const size_t theirMiddle = theirs.size() - front - back;
  const size_t overlap = std::min(mineMiddle, theirMiddle);
  for (size_t i = 0; i < overlap; ++i) CopyParagraphContent(mine[front + i], theirs[front + i]);
  const size_t at = front + overlap;
  if (theirMiddle > mineMiddle) {
    theirs.erase(at, at + (theirMiddle - mineMiddle));
  } else if (mineMiddle > theirMiddle) {
    std::vector<RichParagraph> added(mineMiddle - theirMiddle);
    for (size_t i = 0; i < added.size(); ++i) CopyParagraphContent(mine[at + i], added[i]);
    theirs.insert(at, added.begin(), added.end());
  }
  copy.m_formats = m_formats;
  copy.m_default = m_default;
  copy.m_length = m_length;
  // Nothing the copy derived from its old paragraphs holds any longer.
  copy.m_starts.clear();
  copy.m_startsValid = 0;
  copy.m_heights.clear();
  copy.m_lines.clear();
  copy.m_heightTree.clear();
  copy.m_lineTree.clear();
  copy.m_layoutValid = 0;
  copy.m_copyOf = m_edits.Now();
}

void CRichText::Edited(size_t first, size_t last, size_t count) {
  m_edits.Record(first, last, count);
  m_copyOf = CRichEditLog::Mark{};
}

void CRichText::Changed(size_t paragraph) {
  m_startsValid = std::min(m_startsValid, paragraph + 1);
  m_layoutValid = std::min(m_layoutValid, paragraph);
  if (paragraph < m_paragraphs.size()) m_paragraphs[paragraph].laidOut = false;
}

void CRichText::Restamp(size_t first, size_t last) {
  for (size_t i = first; i < last && i < m_paragraphs.size(); ++i) m_paragraphs[i].stamp = NewParagraphStamp();
}

void CRichText::ExtendStarts(size_t index) const {
  if (m_starts.size() != m_paragraphs.size()) m_starts.resize(m_paragraphs.size());
  if (m_startsValid == 0) {
    m_starts[0] = 0;
    m_startsValid = 1;
  }
  while (m_startsValid <= index && m_startsValid < m_paragraphs.size()) {
    size_t i = m_startsValid;
    m_starts[i] = m_starts[i - 1] + static_cast<LONG>(m_paragraphs[i - 1].text.size()) + 1;
    ++m_startsValid;
  }
}

LONG CRichText::ParagraphStart(size_t index) const {
  ExtendStarts(index);
  return m_starts[index];
}

size_t CRichText::ParagraphOf(LONG cp, LONG* offset) const {
  cp = std::clamp<LONG>(cp, 0, m_length);
  // The paragraph of the last position, when it holds this one too, is answered before
  // anything else: a page being written asks at its end several times a piece.
  const size_t hint = m_lastParagraph;
  if (hint < m_startsValid && hint < m_paragraphs.size()) {
    const LONG start = m_starts[hint];
    if (start <= cp && cp <= start + static_cast<LONG>(m_paragraphs[hint].text.size())) {
      if (offset) *offset = cp - start;
      return hint;
    }
  }
  // Paragraphs before the valid prefix are found by bisection; the rest are walked, which
  // after an edit touches only the paragraphs between the edit and `cp`.
  ExtendStarts(0);
  size_t index;
  if (m_starts[m_startsValid - 1] <= cp) {
    index = m_startsValid - 1;
    while (index + 1 < m_paragraphs.size() &&
           ParagraphStart(index) + static_cast<LONG>(m_paragraphs[index].text.size()) < cp)
      ++index;
  } else {
    auto end = m_starts.begin() + static_cast<std::ptrdiff_t>(m_startsValid);
    index = static_cast<size_t>(std::upper_bound(m_starts.begin(), end, cp) - m_starts.begin()) - 1;
  }
  m_lastParagraph = index;
  if (offset) *offset = cp - ParagraphStart(index);
  return index;
}

std::u16string CRichText::Text(LONG from, LONG to) const {
  from = std::clamp<LONG>(from, 0, m_length);
  to = std::clamp<LONG>(to, from, m_length);
  std::u16string out(static_cast<size_t>(to - from), u'\0');
  out.resize(static_cast<size_t>(CopyText(from, to, out.data())));
  return out;
}

LONG CRichText::CopyText(LONG from, LONG to, char16_t* out) const {
  from = std::clamp<LONG>(from, 0, m_length);
  to = std::clamp<LONG>(to, from, m_length);
  LONG offset = 0;
  size_t p = ParagraphOf(from, &offset);
  LONG left = to - from;
  char16_t* at = out;
  while (left > 0 && p < m_paragraphs.size()) {
    const std::u16string& text = m_paragraphs[p].text;
    const LONG take = std::min<LONG>(left, static_cast<LONG>(text.size()) - offset);
    at = std::copy_n(text.data() + offset, take, at);
    left -= take;
    if (left > 0) {
      *at++ = u'\r';
      --left;
    }
    ++p;
    offset = 0;
  }
  return static_cast<LONG>(at - out);
}

bool CRichText::HoldsAt(LONG at, std::u16string_view text) const {
  if (at < 0 || at > m_length || static_cast<LONG>(text.size()) > m_length - at) return false;
  LONG offset = 0;
  size_t p = ParagraphOf(at, &offset);
  while (!text.empty() && p < m_paragraphs.size()) {
    const std::u16string& here = m_paragraphs[p].text;
    const size_t take = std::min(text.size(), here.size() - static_cast<size_t>(offset));
    if (text.compare(0, take, here, static_cast<size_t>(offset), take) != 0) return false;
    text.remove_prefix(take);
    if (!text.empty()) {
      if (text.front() != u'\r') return false;
      text.remove_prefix(1);
    }
    ++p;
    offset = 0;
  }
  return text.empty();
}

LONG CRichText::Replace(LONG from, LONG to, std::u16string_view given, int format) {
  from = std::clamp<LONG>(from, 0, m_length);
  to = std::clamp<LONG>(to, from, m_length);
  if (from == m_length && to == m_length && AppendAtEnd(given, format)) return static_cast<LONG>(given.size());
  LONG o1 = 0, o2 = 0;
  size_t p1 = ParagraphOf(from, &o1);
  size_t p2 = ParagraphOf(to, &o2);
  Edited(p1, p2 + 1, m_paragraphs.size());
  if (p1 == p2) {
    Erase(m_paragraphs[p1], o1, o2);
  } else {
    // The joined paragraph ends with the last one's break, so it keeps that one's formats.
    RichParagraph& first = m_paragraphs[p1];
    RichParagraph& last = m_paragraphs[p2];
    Erase(first, o1, static_cast<LONG>(first.text.size()));
    Erase(last, 0, o2);
    first.text += last.text;
    first.runs.insert(first.runs.end(), last.runs.begin(), last.runs.end());
    Normalize(first.runs);
    first.format = last.format;
    first.markFormat = last.markFormat;
    m_paragraphs.erase(p1 + 1, p2 + 1);
  }
  m_length -= to - from;
  Changed(p1);

  // Text without line feeds (what the source writer sends) is inserted as it is given.
  std::u16string converted;
  if (given.find(u'\n') != std::u16string_view::npos) converted = Breaks(given);
  const std::u16string_view text = converted.empty() ? given : std::u16string_view(converted);
  size_t cut = text.find(u'\r');
  if (cut == std::u16string::npos) {
    Insert(m_paragraphs[p1], o1, text, format);
  } else {
    // The paragraph splits: its head takes the first piece, new paragraphs the middle ones,
    // and its tail follows the last piece. All keep the paragraph's format.
    RichParagraph& head = m_paragraphs[p1];
    RichParagraph tail;
    tail.format = head.format;
    tail.markFormat = head.markFormat;
    tail.text = head.text.substr(static_cast<size_t>(o1));
    size_t split = SplitAt(head, o1);
    tail.runs.assign(head.runs.begin() + static_cast<std::ptrdiff_t>(split), head.runs.end());
    head.runs.resize(split);
    head.text.resize(static_cast<size_t>(o1));
    Insert(head, o1, std::u16string_view(text).substr(0, cut), format);
    head.markFormat = format;
    std::vector<RichParagraph> added;
    size_t start = cut + 1;
    while (true) {
      size_t next = text.find(u'\r', start);
      RichParagraph p;
      p.format = head.format;
      p.markFormat = format;
      if (next == std::u16string::npos) {
        p = std::move(tail);
        Insert(p, 0, std::u16string_view(text).substr(start), format);
        added.push_back(std::move(p));
        break;
      }
      Insert(p, 0, std::u16string_view(text).substr(start, next - start), format);
      added.push_back(std::move(p));
      start = next + 1;
    }
    m_paragraphs.insert(p1 + 1, added.begin(), added.end());
  }
  m_length += static_cast<LONG>(text.size());
  Changed(p1);
  Restamp(p1, p1 + 1 + static_cast<size_t>(std::count(text.begin(), text.end(), u'\r')));
  if (m_observer) m_observer->OnTextReplaced(*this, from, to, text);
  return static_cast<LONG>(text.size());
}

bool CRichText::AppendAtEnd(std::u16string_view text, int format) {
  if (text.empty() || text.find(u'\n') != std::u16string_view::npos) return false;
  const size_t last = m_paragraphs.size() - 1;
  RichParagraph& head = m_paragraphs[last];
  // Only a paragraph whose runs are joined already: the new run joins the last one or
  // follows it, as inserting and joining would leave them.
  if (!head.runs.empty() && head.runs.back().length <= 0) return false;
  Edited(last, last + 1, m_paragraphs.size());
  const size_t cut = std::min(text.find(u'\r'), text.size());
  if (cut > 0) {
    const LONG length = static_cast<LONG>(cut);
    if (!head.runs.empty() && head.runs.back().format == format)
      head.runs.back().length += length;
    else
      head.runs.push_back(RichRun{length, format});
    head.text.append(text.substr(0, cut));
  }
  head.stamp = NewParagraphStamp();
  if (cut < text.size()) {
    // Each break ends a paragraph in `format`; the paragraphs after them keep the last one's
    // paragraph format, and the last of them the format of its break.
    const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), u'\r'));
    std::vector<RichParagraph> added(breaks);
    size_t start = cut + 1;
    for (size_t k = 0; k < breaks; ++k) {
      RichParagraph& p = added[k];
      const size_t next = std::min(text.find(u'\r', start), text.size());
      p.text.assign(text.substr(start, next - start));
      if (!p.text.empty()) p.runs.push_back(RichRun{static_cast<LONG>(p.text.size()), format});
      p.format = head.format;
      p.markFormat = k + 1 < breaks ? format : head.markFormat;
      start = next + 1;
    }
    head.markFormat = format;
    m_paragraphs.insert(last + 1, added.begin(), added.end());
  }
  const LONG at = m_length;
  m_length += static_cast<LONG>(text.size());
  Changed(last);
  m_lastParagraph = m_paragraphs.size() - 1;
  if (m_observer) m_observer->OnTextReplaced(*this, at, at, text);
  return true;
}

int CRichText::Intern(const RichCharFormat& format) { return m_formats.Intern(format); }

void CRichText::SetDefaultFormat(const RichCharFormat& format) {
  // The default slot's format is replaced in place, so text in it follows; a format equal
  // to the new default elsewhere in the table is folded into the default slot.
  int same = -1;
  for (size_t i = 0; i < m_formats.size(); ++i)
    if (static_cast<int>(i) != m_default && m_formats[i] == format) same = static_cast<int>(i);
  m_formats.Set(static_cast<size_t>(m_default), format);
  if (same >= 0) Edited(0, m_paragraphs.size(), m_paragraphs.size());
  for (size_t i = 0; i < m_paragraphs.size(); ++i) {
    RichParagraph& p = m_paragraphs[i];
    if (same >= 0) {
      for (RichRun& run : p.runs)
        if (run.format == same) run.format = m_default;
      if (p.markFormat == same) p.markFormat = m_default;
      Normalize(p.runs);
      p.stamp = NewParagraphStamp();
    }
    p.laidOut = false;
  }
  m_layoutValid = 0;
}

int CRichText::FormatAtOffset(const RichParagraph& p, LONG offset) const {
  // From the nearer end, as SplitAt walks: the source writer asks at the end of a long line.
  const LONG length = static_cast<LONG>(p.text.size());
  if (offset > length / 2 && offset < length) {
    LONG start = length;
    for (size_t i = p.runs.size(); i > 0; --i) {
      start -= p.runs[i - 1].length;
      if (start <= offset) return p.runs[i - 1].format;
    }
  }
  LONG at = 0;
  for (const RichRun& run : p.runs) {
    if (offset < at + run.length) return run.format;
    at += run.length;
  }
  return p.markFormat;
}

int CRichText::InsertionFormat(LONG cp) const {
  LONG offset = 0;
  const RichParagraph& p = m_paragraphs[ParagraphOf(cp, &offset)];
  if (offset > 0) return FormatAtOffset(p, offset - 1);
  if (!p.text.empty()) return FormatAtOffset(p, 0);
  return p.markFormat;
}

RichCharFormat CRichText::Merged(const RichCharFormat& base, DWORD mask, const RichCharFormat& value) {
  RichCharFormat f = base;
  if (mask & CFM_COLOR) f.color = value.color, f.autoColor = value.autoColor;
  if (mask & CFM_BACKCOLOR) f.backColor = value.backColor, f.autoBack = value.autoBack;
  if (mask & CFM_BOLD) f.bold = value.bold;
  if (mask & CFM_ITALIC) f.italic = value.italic;
  if (mask & CFM_UNDERLINETYPE) {
    f.underline = value.underline;
    f.underlineColor = value.underlineColor;
  } else if (mask & CFM_UNDERLINE) {
    // The plain underline switch keeps a kind already chosen and turns a missing one solid.
    if (!value.underline)
      f.underline = CFU_UNDERLINENONE;
    else if (!f.underline)
      f.underline = CFU_UNDERLINE;
  }
  if (mask & CFM_FACE) f.face = value.face;
  if (mask & CFM_SIZE) f.height = value.height;
  return f;
}

int CRichText::MergedFormat(std::vector<std::pair<int, int>>& merged, int format, DWORD mask,
                            const RichCharFormat& value) {
  for (const auto& [before, after] : merged)
    if (before == format) return after;
  const int result = Intern(Merged(m_formats[static_cast<size_t>(format)], mask, value));
  constexpr size_t kKept = 32;
  if (merged.size() < kKept) merged.emplace_back(format, result);
  return result;
}

int CRichText::MergedFormat(int format, DWORD mask, const RichCharFormat& value) {
  return MergedFormat(m_formats.MergedWith(mask, value), format, mask, value);
}

CRichText::FormatResult CRichText::SetCharFormat(LONG from, LONG to, DWORD mask, const RichCharFormat& value) {
  FormatResult result;
  from = std::clamp<LONG>(from, 0, m_length);
  to = std::clamp<LONG>(to, from, m_length);
  if (from == to) return result;
  LONG o1 = 0, o2 = 0;
  size_t p1 = ParagraphOf(from, &o1);
  size_t p2 = ParagraphOf(to, &o2);
  // A range holds few distinct formats, and the same value meets the same formats range after
  // range: each is merged with the value once.
  std::vector<std::pair<int, int>>& merged = m_formats.MergedWith(mask, value);
  auto mergedOf = [&](int format) { return MergedFormat(merged, format, mask, value); };
  Edited(p1, p2 + 1, m_paragraphs.size());
  const bool mayMove = ChangesLayout(mask);
  // Whether a format change moves text: only the attributes that measure it count.
  auto moves = [&](int before, int after) {
    if (!mayMove || before == after) return false;
    const RichCharFormat& a = m_formats[static_cast<size_t>(before)];
    const RichCharFormat& b = m_formats[static_cast<size_t>(after)];
    return a.bold != b.bold || a.italic != b.italic || a.height != b.height || a.face != b.face;
  };
  for (size_t i = p1; i <= p2; ++i) {
    RichParagraph& p = m_paragraphs[i];
    LONG a = i == p1 ? o1 : 0;
    LONG b = i == p2 ? o2 : static_cast<LONG>(p.text.size());
    const bool hinted = p.stamp == m_runHint.stamp && m_runHint.run <= p.runs.size() && m_runHint.at <= a;
    size_t first = hinted ? SplitFrom(p.runs, a, m_runHint.run, m_runHint.at) : SplitAt(p, a);
    size_t last = SplitFrom(p.runs, b, first, a);
    bool moved = false;
    for (size_t r = first; r < last; ++r) {
      const int before = p.runs[r].format;
      p.runs[r].format = mergedOf(before);
      result.changed = result.changed || before != p.runs[r].format;
      moved = moved || moves(before, p.runs[r].format);
    }
    if (i < p2) {
      const int before = p.markFormat;
      p.markFormat = mergedOf(before);
      result.changed = result.changed || before != p.markFormat;
      moved = moved || moves(before, p.markFormat);
    }
    // Joining touches the runs from first - 1 on: the one before it keeps its place.
    const size_t kept = first >= 2 ? first - 2 : 0;
    LONG keptAt = a;
    for (size_t r = kept; r < first; ++r) keptAt -= p.runs[r].length;
    Normalize(p.runs, first, last);
    p.stamp = NewParagraphStamp();
    m_runHint = {p.stamp, kept, keptAt};
    // Text measured as before keeps its lines.
    if (moved) Reformatted(i);
    result.moved = result.moved || moved;
  }
  return result;
}

void CRichText::KeepFormats(LONG from, LONG to) {
  m_kept.clear();
  const size_t p1 = ParagraphOf(std::min(from, to));
  const size_t p2 = ParagraphOf(std::max(from, to));
  // A place is a tag or a run of text: a few lines. Larger spans are not worth the copies.
  constexpr size_t kMostKept = 16;
  if (p2 - p1 >= kMostKept) return;
  m_keptFirst = p1;
  m_keptCount = m_paragraphs.size();
  for (size_t i = p1; i <= p2; ++i) {
    const RichParagraph& p = m_paragraphs[i];
    m_kept.push_back(KeptFormats{p.runs, p.format, p.markFormat, p.laidOut});
  }
}

bool CRichText::FormatsCameBack() {
  bool all = !m_kept.empty() && m_paragraphs.size() == m_keptCount;
  if (all) {
    for (size_t k = 0; k < m_kept.size(); ++k) {
      RichParagraph& p = m_paragraphs[m_keptFirst + k];
      const KeptFormats& kept = m_kept[k];
      const bool same = p.format == kept.format && p.markFormat == kept.markFormat && p.runs.size() == kept.runs.size() &&
                        std::equal(p.runs.begin(), p.runs.end(), kept.runs.begin(), [](const RichRun& a, const RichRun& b) {
                          return a.length == b.length && a.format == b.format;
                        });
      // Laid out from the same text, runs and formats, its lines are what laying out gives.
      if (same && kept.laidOut) p.laidOut = true;
      all = all && same;
    }
  }
  m_kept.clear();
  return all;
}

bool CRichText::ChangesLayout(DWORD mask) { return (mask & (CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE)) != 0; }

DWORD CRichText::GetCharFormat(LONG from, LONG to, RichCharFormat& out) const {
  constexpr DWORD kAll = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                         CFM_UNDERLINETYPE | CFM_FACE | CFM_SIZE;
  from = std::clamp<LONG>(from, 0, m_length);
  to = std::clamp<LONG>(to, from, m_length);
  if (from == to) {
    out = m_formats[static_cast<size_t>(InsertionFormat(from))];
    return kAll;
  }
  DWORD mask = kAll;
  bool first = true;
  LONG o1 = 0, o2 = 0;
  size_t p1 = ParagraphOf(from, &o1);
  size_t p2 = ParagraphOf(to, &o2);
  for (size_t i = p1; i <= p2; ++i) {
    const RichParagraph& p = m_paragraphs[i];
    LONG a = i == p1 ? o1 : 0;
    LONG b = i == p2 ? o2 : static_cast<LONG>(p.text.size());
    LONG at = 0;
    for (const RichRun& run : p.runs) {
      if (at + run.length > a && at < b) {
        const RichCharFormat& f = m_formats[static_cast<size_t>(run.format)];
        if (first) {
          out = f;
          first = false;
        } else {
          if (f.color != out.color || f.autoColor != out.autoColor) mask &= ~CFM_COLOR;
          if (f.backColor != out.backColor || f.autoBack != out.autoBack) mask &= ~CFM_BACKCOLOR;
          if (f.bold != out.bold) mask &= ~CFM_BOLD;
          if (f.italic != out.italic) mask &= ~CFM_ITALIC;
          if ((f.underline != 0) != (out.underline != 0)) mask &= ~CFM_UNDERLINE;
          if (f.underline != out.underline || f.underlineColor != out.underlineColor) mask &= ~CFM_UNDERLINETYPE;
          if (f.face != out.face) mask &= ~CFM_FACE;
          if (f.height != out.height) mask &= ~CFM_SIZE;
        }
      }
      at += run.length;
    }
  }
  if (first) out = m_formats[static_cast<size_t>(m_paragraphs[p1].markFormat)];
  return mask;
}

void CRichText::SetParaFormat(LONG from, LONG to, DWORD mask, const RichParaFormat& value) {
  size_t p1 = ParagraphOf(std::min(from, to));
  size_t p2 = ParagraphOf(std::max(from, to));
  Edited(p1, p2 + 1, m_paragraphs.size());
  for (size_t i = p1; i <= p2; ++i) {
    RichParaFormat& f = m_paragraphs[i].format;
    if (mask & PFM_STARTINDENT) f.startIndent = value.startIndent;
    if (mask & PFM_LINESPACING) {
      // Exact spacing is the one rule laid out; every other rule is single spacing.
      bool exact = value.lineSpacingRule == 4 && value.lineSpacing > 0;
      f.lineSpacingRule = exact ? 4 : 0;
      f.lineSpacing = exact ? value.lineSpacing : 0;
    }
    m_paragraphs[i].stamp = NewParagraphStamp();
    Reformatted(i);
  }
}
