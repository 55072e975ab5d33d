#pragma once
// The rich-text control's content: UTF-16 text cut into paragraphs (a break counts as one
// character, '\r'), each paragraph with its runs of character formats and its paragraph
// format, and each paragraph's line layout kept until its text or formats change.
//
// Threads: one object belongs to the thread of its window.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/richedit/GapVector.h"
#include "platform/richedit/RichEditLog.h"

struct RichCharFormat {
  COLORREF color = 0;
  bool autoColor = true;
  COLORREF backColor = 0xFFFFFF;
  bool autoBack = true;
  bool bold = false;
  bool italic = false;
  BYTE underline = 0;       // CFU_ kind; 0 none
  BYTE underlineColor = 0;  // index; 0 the text colour
  std::u16string face = u"ＭＳ ゴシック";
  LONG height = 200;  // twips
  bool operator==(const RichCharFormat&) const = default;
};

// Hashes a format by every field that makes it distinct.
struct RichCharFormatHash {
  size_t operator()(const RichCharFormat& f) const;
};

// A text's distinct character formats, each at a fixed index for as long as the text lives, and
// found by content through a hash index: colouring a page interns a format for every run of
// every range, and walking the table for each cost more than the rest of formatting.
// The index follows the table lazily; assigning a table drops it, to be built again on use.
class CRichFormatTable {
 public:
  CRichFormatTable() = default;
  explicit CRichFormatTable(const RichCharFormat& first) : m_formats{first} {}
  CRichFormatTable(const CRichFormatTable& other) : m_formats(other.m_formats) {}
  CRichFormatTable& operator=(const CRichFormatTable& other);
  CRichFormatTable(CRichFormatTable&&) noexcept = default;
  CRichFormatTable& operator=(CRichFormatTable&&) noexcept = default;

  size_t size() const { return m_formats.size(); }
  const RichCharFormat& operator[](size_t index) const { return m_formats[index]; }
  // The index of the first format equal to `format`, added at the end when there is none.
  int Intern(const RichCharFormat& format);
  // Replaces the format at `index` in place.
  void Set(size_t index, const RichCharFormat& format);
  // What laying the attributes of `mask` from `value` over formats gave, as pairs of the
  // format's index and the result's, for the caller to read and add to: colouring sets a few
  // values on the same formats range after range. Forgotten whenever a format is replaced.
  std::vector<std::pair<int, int>>& MergedWith(DWORD mask, const RichCharFormat& value);

 private:
  struct Merges {
    DWORD mask;
    RichCharFormat value;
    std::vector<std::pair<int, int>> pairs;
  };
  std::vector<RichCharFormat> m_formats;
  std::vector<Merges> m_merges;
  std::unordered_map<RichCharFormat, int, RichCharFormatHash> m_index;  // first index of each
  size_t m_indexed = 0;  // the formats [0, m_indexed) are in m_index
};

struct RichParaFormat {
  LONG startIndent = 0;  // twips
  BYTE lineSpacingRule = 0;
  LONG lineSpacing = 0;  // twips, used under rule 4 (exactly)
  bool operator==(const RichParaFormat&) const = default;
};

struct RichRun {
  LONG length;
  int format;  // index into the text's format table
};

struct RichLine {
  LONG start;   // offset in the paragraph
  LONG length;  // characters on the line
  int top;      // pixels from the paragraph's top
  int height;
  int ascent;  // baseline below top
};

// A stamp no paragraph content had before, unique in the process (any thread may ask).
std::uint64_t NewParagraphStamp();

struct RichParagraph {
  std::u16string text;  // without the break
  std::vector<RichRun> runs;
  RichParaFormat format;
  int markFormat = 0;  // the format of the break; sets the height of an empty line
  // Renewed by every change of the four fields above and kept by copies: two paragraphs with
  // one stamp hold the same content, so bringing a copy up to date compares stamps, not texts.
  std::uint64_t stamp = NewParagraphStamp();
  // Layout, valid while `laidOut`.
  bool laidOut = false;
  int height = 0;
  std::vector<RichLine> lines;
};

// How layout measures text: advances and line metrics per format, in device pixels.
class IRichMeasure {
 public:
  virtual int Advance(int format, char16_t ch) = 0;
  virtual void Metrics(int format, int& ascent, int& descent) = 0;
  virtual int FromTwips(LONG twips) const = 0;

 protected:
  ~IRichMeasure() = default;
};

class CRichText;

// Told every change of a text's characters, after it was made: [from, to) of the text before
// the change was replaced by `inserted` (its breaks already '\r'). Formats are not changes
// of characters. Called on the thread that owns the text.
class IRichTextObserver {
 public:
  virtual void OnTextReplaced(const CRichText& text, LONG from, LONG to, std::u16string_view inserted) = 0;

 protected:
  ~IRichTextObserver() = default;
};

class CRichText {
 public:
  CRichText();

  // The text, its runs, formats and paragraph formats, without layout, measure or observer:
  // a copy another thread may read while this text goes on changing.
  CRichText ContentCopy() const;
  // Makes `copy`, an earlier content copy of this text, equal to what ContentCopy would give
  // now. Its paragraphs that still match this text's at the front and the back are kept, so
  // bringing a copy up to date after a small edit copies only the edit. Which ones match is
  // read from the edits since the copy was last made equal (compared by stamps when the copy
  // is not of this text or was edited itself), so the work does not grow with the text.
  void RefreshContentCopy(CRichText& copy) const;

  // The one observer of the text's changes; null for none. It must outlive the text or be
  // taken away first.
  void SetObserver(IRichTextObserver* observer) { m_observer = observer; }
  IRichTextObserver* Observer() const { return m_observer; }

  LONG Length() const { return m_length; }
  size_t ParagraphCount() const { return m_paragraphs.size(); }
  const RichParagraph& Paragraph(size_t index) const { return m_paragraphs[index]; }
  // The text of [from, to), clamped, breaks as '\r'.
  std::u16string Text(LONG from, LONG to) const;
  // The same written into `out` (room for to - from characters at least, not terminated);
  // answers the characters written.
  LONG CopyText(LONG from, LONG to, char16_t* out) const;
  // Whether the characters from `at` are `text` (breaks as '\r'); not when the text ends first.
  bool HoldsAt(LONG at, std::u16string_view text) const;
  // Replaces [from, to) by `text` in `format`; "\r\n" and '\n' become one break each.
  // Answers the number of characters inserted. `text` must not be a view of this text's own
  // characters.
  LONG Replace(LONG from, LONG to, std::u16string_view text, int format);
  // Room for `count` paragraphs in all: a text about to be written to a known number of lines
  // (a page being opened) grows its paragraph store once instead of step by step.
  void ReserveParagraphs(size_t count) { m_paragraphs.reserve(count); }

  // ---- formats ----
  int Intern(const RichCharFormat& format);
  const RichCharFormat& Format(int index) const { return m_formats[index]; }
  int DefaultFormat() const { return m_default; }
  // Makes `format` the default; runs in the old default follow it.
  void SetDefaultFormat(const RichCharFormat& format);
  // The format text typed at `cp` takes: that of the character before it in its paragraph,
  // else of the character after it, else of the paragraph's break.
  int InsertionFormat(LONG cp) const;
  // Whether attributes of `mask` change how text is measured (colours and underlines do not).
  static bool ChangesLayout(DWORD mask);
  // What a format change did: whether any character's format changed, and whether any
  // paragraph's text moved (its measured attributes changed, so it is laid out again).
  struct FormatResult {
    bool changed = false;
    bool moved = false;
  };
  // Applies the attributes of `mask` (CFM_ bits) from `value` to [from, to); the breaks
  // inside the range take them too.
  FormatResult SetCharFormat(LONG from, LONG to, DWORD mask, const RichCharFormat& value);
  // The format of [from, to) and the CFM_ mask of the attributes that are the same all over.
  DWORD GetCharFormat(LONG from, LONG to, RichCharFormat& out) const;
  // PFM_ bits of `value` to every paragraph touching [from, to].
  void SetParaFormat(LONG from, LONG to, DWORD mask, const RichParaFormat& value);
  // Applies `mask` attributes of `value` on top of `base`.
  static RichCharFormat Merged(const RichCharFormat& base, DWORD mask, const RichCharFormat& value);
  // The index of Merged(Format(format), mask, value), interned: what the text's earlier
  // merges of that value gave is looked up first, so a format typed at the write position
  // piece after piece is neither copied nor hashed again.
  int MergedFormat(int format, DWORD mask, const RichCharFormat& value);
  // Formats are about to be set over [from, to] step by step (a colouring result sets a
  // place's ranges one by one, mostly giving it back the formats it had): what its paragraphs
  // hold is kept, when they are a few.
  void KeepFormats(LONG from, LONG to);
  // After those steps: the kept paragraphs whose runs and formats are as they were have their
  // layout back. Answers whether every one of them is as it was (false when none was kept).
  bool FormatsCameBack();

  // ---- positions ----
  // The paragraph holding `cp` (a break belongs to the paragraph it ends) and the offset in it.
  size_t ParagraphOf(LONG cp, LONG* offset = nullptr) const;
  LONG ParagraphStart(size_t index) const;

  // ---- layout (pixels) ----
  // Sets how lines are measured and wrapped (`wrapWidth` <= 0: no wrapping); drops layouts.
  void SetLayout(IRichMeasure* measure, int wrapWidth);
  IRichMeasure* Measure() const { return m_measure; }
  int WrapWidth() const { return m_wrapWidth; }
  const RichParagraph& LaidOut(size_t index) const;
  int ParagraphTop(size_t index) const;
  LONG FirstLineOf(size_t index) const;
  int Height() const;
  // The height without laying out more than is laid out already: the paragraphs not yet
  // laid out count as tall as the average of those that are (exact once all are).
  int EstimatedHeight() const;
  LONG LineCount() const;
  size_t ParagraphAtY(int y) const;
  size_t ParagraphOfLine(LONG line) const;
  // Lays out `p` for measuring with `measure` and width `wrapWidth`, into `p`'s own layout.
  static void LayOutParagraph(const RichParagraph& p, IRichMeasure& measure, int wrapWidth,
                              RichParagraph& out);
  // The x of each character boundary on a laid-out line, from the line's left edge
  // (size line.length + 1), or of the first `count` + 1 boundaries only.
  static std::vector<int> LineAdvances(const RichParagraph& p, const RichLine& line, IRichMeasure& measure,
                                       LONG count = -1);
  // The x of a character boundary, with tab stops.
  static int TabStop(int x, IRichMeasure& measure);

 private:
  void Changed(size_t paragraph);
  // Paragraphs [first, last) of the `count` the text had are edited: told to the log, and a
  // text that was a copy is one no longer.
  void Edited(size_t first, size_t last, size_t count);
  // The paragraphs at the front and back of this text and `copy` that hold the same content,
  // by comparing their stamps.
  void CompareStamps(const CRichText& copy, size_t& front, size_t& back) const;
  // The content of paragraphs [first, last) changed: each takes a new stamp.
  void Restamp(size_t first, size_t last);
  // A format change left the paragraph's text alone: a paragraph already in the sums is laid
  // out again and its sums corrected in place, so the tops of those after it stay known.
  void Reformatted(size_t paragraph);
  void ExtendStarts(size_t index) const;
  // Lays out and adds to the sums the paragraphs before `index` (and no further).
  void ExtendLayout(size_t index) const;
  // Brings the sums of the paragraphs reformatted since they were summed up to date.
  void SettleReformatted() const;
  // Sums of heights and of line counts of the first `count` summed paragraphs.
  int SumHeights(size_t count) const;
  LONG SumLines(size_t count) const;
  // The number of leading summed paragraphs whose heights (or line counts) add up to at
  // most `limit`.
  size_t CountHeightsUpTo(int limit) const;
  size_t CountLinesUpTo(LONG limit) const;
  int FormatAtOffset(const RichParagraph& p, LONG offset) const;
  // Replace's work for `text` (breaks as '\r' only) put at the end of the text, where it is
  // only appended to the last paragraph and after it (a page is written that way piece by
  // piece); false, with nothing done, for a text it does not serve.
  bool AppendAtEnd(std::u16string_view text, int format);
  // MergedFormat with the merges of the value already found.
  int MergedFormat(std::vector<std::pair<int, int>>& merged, int format, DWORD mask, const RichCharFormat& value);

  // Mutable for the layout caches the const queries fill. Lines added and removed at the place
  // being typed at move no other paragraph, on any page.
  mutable CGapVector<RichParagraph> m_paragraphs;
  CRichFormatTable m_formats;
  int m_default = 0;
  LONG m_length = 0;
  // Character starts of paragraphs, valid for the first m_startsValid.
  mutable std::vector<LONG> m_starts;
  mutable size_t m_startsValid = 0;
  // The heights and line counts of the first m_layoutValid paragraphs (laid out for it), each
  // as summed and in Fenwick trees (1-based), so that a top or a first line is a prefix sum
  // and one paragraph's change is corrected without summing the paragraphs after it again.
  mutable std::vector<int> m_heights;
  mutable std::vector<LONG> m_lines;
  mutable std::vector<int> m_heightTree;
  mutable std::vector<LONG> m_lineTree;
  mutable size_t m_layoutValid = 0;
  // Summed paragraphs whose formats changed their layout since: laid out again and their sums
  // corrected when a sum is next asked for, so that formatting one paragraph range by range
  // lays it out once, not once per range.
  mutable std::vector<size_t> m_reformatted;
  // The paragraph the last position was found in: positions are mostly asked for in runs at
  // one place (a range's two ends, the selection, the next range of a tag).
  mutable size_t m_lastParagraph = 0;
  // Where the last format change left off: run `run` of the paragraph stamped `stamp` starts
  // at `at`. The source writer formats a long line range after range from its front, and the
  // next range is found from here instead of from the line's start.
  struct RunHint {
    std::uint64_t stamp = 0;
    size_t run = 0;
    LONG at = 0;
  };
  RunHint m_runHint;
  IRichMeasure* m_measure = nullptr;
  int m_wrapWidth = 0;
  IRichTextObserver* m_observer = nullptr;
  // The paragraphs KeepFormats kept, from m_keptFirst, of the m_keptCount the text had.
  struct KeptFormats {
    std::vector<RichRun> runs;
    RichParaFormat format;
    int markFormat;
    bool laidOut;
  };
  std::vector<KeptFormats> m_kept;
  size_t m_keptFirst = 0;
  size_t m_keptCount = 0;
  // This text's edits; what this text equals when it is a content copy (of no history once
  // edited).
  CRichEditLog m_edits;
  CRichEditLog::Mark m_copyOf;
};
