#include "app/KeptFileBytes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/mlang/ByteOffsets.h"

namespace {

// A text's lines: where each starts, how long it is and the break after it (empty for the
// last). The file's own text breaks at CR LF, CR and LF; the source edit's only at CR LF.
struct TextLine {
  size_t start = 0, length = 0;
  std::u16string_view end;
};

std::vector<TextLine> LinesOf(std::u16string_view text, bool anyBreak) {
  std::vector<TextLine> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (!crlf && !(anyBreak && (text[i] == u'\r' || text[i] == u'\n'))) continue;
    const size_t length = crlf ? 2 : 1;
    lines.push_back({start, i - start, text.substr(i, length)});
    i += length - 1;
    start = i + 1;
  }
  lines.push_back({start, text.size() - start, {}});
  return lines;
}

// For each line of the text, the line of the file it is (-1 for a line the file does not
// have): the lines both share at their starts and ends, the lines between that stand once in
// each, in order, and the lines next to those that are alike; a run of changed lines as long
// as the file's run it stands in is that run, line for line. Hashing keeps it linear: a page
// of ten megabytes is not compared line against line.
std::vector<long> FileLinesOf(std::u16string_view in, const std::vector<TextLine>& ours, std::u16string_view file,
                              const std::vector<TextLine>& theirs) {
  const auto mine = [&](size_t j) { return in.substr(ours[j].start, ours[j].length); };
  const auto its = [&](size_t i) { return file.substr(theirs[i].start, theirs[i].length); };
  const size_t n = ours.size(), m = theirs.size();
  std::vector<long> match(n, -1);
  size_t head = 0;
  while (head < n && head < m && mine(head) == its(head)) match[head] = static_cast<long>(head), ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && mine(n - 1 - tail) == its(m - 1 - tail)) {
    match[n - 1 - tail] = static_cast<long>(m - 1 - tail);
    ++tail;
  }
  // Lines that stand once in what is left of each, taken in order.
  std::unordered_map<std::u16string_view, long> fileAt;
  for (size_t i = head; i < m - tail; ++i)
    if (auto [at, fresh] = fileAt.emplace(its(i), static_cast<long>(i)); !fresh) at->second = -1;
  std::unordered_map<std::u16string_view, int> ourCount;
  for (size_t j = head; j < n - tail; ++j) ++ourCount[mine(j)];
  long last = static_cast<long>(head) - 1;
  for (size_t j = head; j < n - tail; ++j) {
    if (ourCount[mine(j)] != 1) continue;
    const auto at = fileAt.find(mine(j));
    if (at == fileAt.end() || at->second <= last) continue;
    match[j] = last = at->second;
  }
  // Between two matched lines: alike neighbours of each, then a run of as many lines.
  long before = -1;
  size_t gap = 0;
  for (size_t j = 0; j <= n; ++j) {
    if (j < n && match[j] < 0) continue;
    const long after = j < n ? match[j] : static_cast<long>(m);
    size_t a = gap, b = j;
    long lo = before + 1, hi = after - 1;
    while (a < b && lo <= hi && mine(a) == its(static_cast<size_t>(lo))) match[a++] = lo++;
    while (a < b && lo <= hi && mine(b - 1) == its(static_cast<size_t>(hi))) match[--b] = hi--;
    if (b - a == static_cast<size_t>(hi - lo + 1))
      while (a < b) match[a++] = lo++;
    before = after;
    gap = j + 1;
  }
  return match;
}

// Whether the design view's parser reads the character as U+FFFD: the control characters
// other than tab, line feed, form feed and carriage return, DEL and the C1 controls, and the
// noncharacters.
bool ParserReplaces(char32_t c) {
  if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\f' && c != u'\r';
  if (c >= 0x7F && c <= 0x9F) return true;
  return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The units of the file's character at `at` that the text's unit stands for: the character's
// own, or, for a U+FFFD the parser put for it, the whole character; 0 when it is another.
size_t SameAt(std::u16string_view text, size_t i, std::u16string_view file, size_t at) {
  if (text[i] == file[at]) return 1;
  if (text[i] != u'\uFFFD') return 0;
  if (IsHigh(file[at]) && at + 1 < file.size() && IsLow(file[at + 1])) {
    const char32_t c = 0x10000 + ((file[at] - 0xD800) << 10) + (file[at + 1] - 0xDC00);
    return ParserReplaces(c) ? 2 : 0;
  }
  return ParserReplaces(file[at]) ? 1 : 0;
}

// Builds the bytes: stretches of the file (by its units, merged where they meet) and stretches
// of the text written anew, with what the result must read as.
class CSplice {
 public:
  CSplice(std::u16string_view text, std::u16string_view fileText, std::string_view file,
          const std::vector<std::uint32_t>& offsets, UINT codePage, const CKeptFileBytes::Encoder& encode)
      : m_text(text), m_fileText(fileText), m_file(file), m_offsets(offsets), m_codePage(codePage), m_encode(encode) {}

  // The text's [w, wEnd) stands where the file's [f, fEnd) stood: their common start and end
  // are the file's, the rest is written anew.
  bool Gap(size_t w, size_t wEnd, size_t f, size_t fEnd) {
    size_t i = w, j = f;
    while (i < wEnd && j < fEnd) {
      const size_t n = SameAt(m_text, i, m_fileText, j);
      if (n == 0 || j + n > fEnd) break;
      ++i;
      j += n;
    }
    // Back to a place between two characters of the file.
    while (j > f && !Cut(j)) --j, --i;
    size_t k = wEnd, l = fEnd;
    while (k > i && l > j) {
      if (m_text[k - 1] == m_fileText[l - 1]) {
        --k, --l;
        continue;
      }
      // A U+FFFD for the unit before the end, or for the pair that ends there.
      const size_t start = l >= 2 && IsLow(m_fileText[l - 1]) && IsHigh(m_fileText[l - 2]) ? l - 2 : l - 1;
      if (start < j || SameAt(m_text, k - 1, m_fileText, start) != l - start) break;
      --k;
      l = start;
    }
    while (l < fEnd && !Cut(l)) ++l, ++k;
    Copy(f, j);
    if (i < k) {
      Flush();
      std::string piece;
      if (!m_encode(m_text.substr(i, k - i), piece)) return false;
      // Read back alone: a character written as a reference reads as the reference.
      std::u16string read;
      std::vector<std::uint32_t> offsets;
      if (!mlang::DecodeWithByteOffsets(m_codePage, piece, read, offsets)) return false;
      m_bytes += piece;
      m_reads += read;
    }
    Copy(l, fEnd);
    return true;
  }
  void Copy(size_t f, size_t fEnd) {
    if (f == fEnd) return;
    if (m_copyEnd != f || m_copyStart == m_copyEnd) {
      Flush();
      m_copyStart = f;
    }
    m_copyEnd = fEnd;
  }
  void Flush() {
    if (m_copyStart == m_copyEnd) return;
    m_bytes.append(m_file.substr(m_offsets[m_copyStart], m_offsets[m_copyEnd] - m_offsets[m_copyStart]));
    m_reads += m_fileText.substr(m_copyStart, m_copyEnd - m_copyStart);
    m_copyStart = m_copyEnd = 0;
  }
  std::string& Bytes() { return m_bytes; }
  // Whether the file's bytes may be cut before its unit `at`: between two characters' bytes,
  // where a reader of them alone reads on as it read them in the file.
  bool Cut(size_t at) const { return at == 0 || at >= m_fileText.size() || m_offsets[at] != m_offsets[at - 1]; }
  // What the bytes must read as: the file's stretches as the file reads them, each stretch
  // written anew as it reads alone.
  const std::u16string& Reads() const { return m_reads; }

 private:
  std::u16string_view m_text, m_fileText;
  std::string_view m_file;
  const std::vector<std::uint32_t>& m_offsets;
  UINT m_codePage;
  const CKeptFileBytes::Encoder& m_encode;
  std::string m_bytes;
  std::u16string m_reads;
  size_t m_copyStart = 0, m_copyEnd = 0;
};

}  // namespace

// Built in one pass over a copy made once: a page of ten megabytes is not searched and moved
// again at each of its lines.
CString CKeptFileBytes::WithLineEnds(const CString& text, const std::u16string& fileText, std::u16string_view firstEnd) {
  const std::u16string_view in(text.str()), file(fileText);
  const std::vector<TextLine> ours = LinesOf(in, false), theirs = LinesOf(file, true);
  const std::vector<long> match = FileLinesOf(in, ours, file, theirs);
  std::u16string_view end = theirs.size() > 1 ? theirs[0].end : firstEnd;
  CString out;
  std::u16string& chars = out.str();
  chars.reserve(in.size());
  for (size_t j = 0; j < ours.size(); ++j) {
    chars.append(in.substr(ours[j].start, ours[j].length));
    if (ours[j].end.empty()) continue;
    if (match[j] >= 0 && !theirs[static_cast<size_t>(match[j])].end.empty()) end = theirs[static_cast<size_t>(match[j])].end;
    chars.append(end);
  }
  return out;
}

bool CKeptFileBytes::Encode(std::u16string_view text, std::string_view file, UINT codePage, const Encoder& encode,
                            std::string& bytes) {
  std::u16string fileText;
  std::vector<std::uint32_t> offsets;
  if (!mlang::DecodeWithByteOffsets(codePage, file, fileText, offsets)) return false;
  // The file's own bytes, not a copy of them written anew.
  if (text == fileText) {
    bytes.assign(file);
    return true;
  }
  // The lines both have stand in their places; around and between them the texts are compared
  // a character at a time.
  const std::vector<TextLine> ours = LinesOf(text, true), theirs = LinesOf(fileText, true);
  const std::vector<long> match = FileLinesOf(text, ours, fileText, theirs);
  CSplice splice(text, fileText, file, offsets, codePage, encode);
  size_t w = 0, f = 0;
  for (size_t j = 0; j < ours.size(); ++j) {
    if (match[j] < 0) continue;
    const TextLine& line = theirs[static_cast<size_t>(match[j])];
    // A changed line paired with the file's line it stands for is compared in its gap.
    if (line.start < f || !splice.Cut(line.start) || !splice.Cut(line.start + line.length) ||
        text.substr(ours[j].start, ours[j].length) != std::u16string_view(fileText).substr(line.start, line.length))
      continue;
    if (!splice.Gap(w, ours[j].start, f, line.start)) return false;
    splice.Copy(line.start, line.start + line.length);
    w = ours[j].start + ours[j].length;
    f = line.start + line.length;
  }
  if (!splice.Gap(w, text.size(), f, fileText.size())) return false;
  splice.Flush();
  // A stretch cut out of a code page with shifts (the 7-bit JIS escapes) may not read alone as
  // it read in the file: the bytes must read as each stretch read.
  std::u16string reads;
  std::vector<std::uint32_t> readOffsets;
  if (!mlang::DecodeWithByteOffsets(codePage, splice.Bytes(), reads, readOffsets) || reads != splice.Reads())
    return false;
  bytes = std::move(splice.Bytes());
  return true;
}
