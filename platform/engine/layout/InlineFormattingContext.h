#pragma once
// Inline flow (CSS 2.1 §9.4.2 Inline formatting contexts): the content of a block
// container cut into line boxes. Text is collapsed and broken as white-space says
// (CSS Text Level 3 §4.1, §5), Japanese text may break between any two characters
// but where the line-breaking rules forbid it (§5.3), lines are aligned
// (CSS 2.1 §16.2) and given their heights and baselines (§10.8). Private to the
// layout.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;
class TextMeasurer;
struct FloatContext;

// The baseline of the first line box in flow in a block, from its border-box top, looking into
// the blocks in flow inside it from the first; false when it holds none.
bool FirstLineBaseline(const LayoutBox* b, int& baseline);

class InlineFormattingContext {
 public:
  explicit InlineFormattingContext(LayoutPass& pass);

  // Lays out b's inline content in line boxes (b->lines()), beside the floats of fc
  // (b's border-box origin at fcX, fcY in it). contentBottom: the bottom of the last
  // line, from b's border-box top.
  // cbHeight: the block's definite content height, which the percentage heights of its atomic
  // inlines and floats resolve against; -1 when it has none.
  void layout(LayoutBox* b, int cbHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  // Min-content (the widest piece no line may break) and max-content (the widest
  // line when only forced breaks end lines) widths of b's inline content.
  std::pair<int, int> intrinsicWidths(LayoutBox* b);
  // Measures the words of b's inline content as a layout of it does, and keeps nothing of
  // it: a layout to come finds the widths its measurer remembered.
  void measureWords(LayoutBox* b);

 private:
  // What a line is made of before it is cut: pieces of text between break
  // opportunities, atomic inlines, forced breaks, the edges of inline boxes, floats
  // and positioned boxes that take their static place in the flow.
  struct Item {
    enum class Kind { Text, Atomic, Break, Start, End, Float, Positioned };
    Kind kind = Kind::Text;
    LayoutBox* box = nullptr;
    uint32_t start = 0, end = 0;
    std::u16string text;
    std::vector<uint32_t> offsets;
    int width = 0;
    double exact = 0;       // text: the width with its fractions
    int trailingSpace = 0;  // width of a collapsible space ending the item
    double exactSpace = 0;  // the same with its fractions
    bool breakAfter = false;
  };

  // A piece of a line being filled, with the text it shows; once its line is finished it
  // keeps that text of its own only where it differs from its source (Finished).
  struct Piece {
    Fragment::Kind kind = Fragment::Kind::Text;
    LayoutBox* box = nullptr;
    uint32_t start = 0, end = 0;
    int x = 0, width = 0;
    double exact = 0;  // the width with its fractions, which decides what fits on a line
    int ascent = 0, descent = 0;
    int baselineShift = 0;
    std::u16string text;
    std::vector<uint32_t> offsets;
  };
  struct PendingLine {
    int y = 0, height = 0, baseline = 0;
    std::vector<Piece> fragments;
  };

  struct LineState {
    PendingLine line;
    int left = 0, right = 0;  // the free span, from the block's border-box left
    int cursor = 0;           // from left
    double exactCursor = 0;   // the same with the fractions of the widths before it
    int lastBreak = -1;       // fragments before this index may end the line
    bool hasContent = false;  // something besides collapsed space
    bool forced = false;
    bool wrapped = false;  // the line ends where it was broken to fit, not at a break or the end
  };

  // b's inline content as items, from the start of a block's lines.
  std::vector<Item> collect(LayoutBox* b);
  // About how many items box's content makes: one for each box, two for the edges of an
  // inline box, and one for a text however many words it holds.
  static size_t ExpectedItems(const LayoutBox* box);
  void collectItems(LayoutBox* box, std::vector<Item>& items, bool& lastSpace, int& column);
  // CSS Text Level 3 §4.1 The White Space Processing Rules, and the break
  // opportunities of §5.
  // The text's units [from, to) alone: to after a newline, or the text's end.
  void addText(LayoutBox* text, std::vector<Item>& items, bool& lastSpace, int& column, size_t from = 0,
               size_t to = SIZE_MAX);
  // Break opportunities between the last character of one text and the first of the next when
  // only the edges of inline boxes stand between them ("a)<b>(b</b>").
  static void BreaksAcrossTexts(std::vector<Item>& items);
  // Text items' widths from the running sum of their exact widths, each rounded, so that a
  // line of many words stands where the exact sum puts it.
  static void RoundAlong(std::vector<Item>& items);
  // The height of the line finishLine made last, with its fractions.
  double m_lastLineExact = 0;
  // Ends a line: trailing space removed (§4.1.3), text-align applied (justified
  // lines spread their spaces), the line's height and baseline from its fragments'
  // vertical alignment (CSS 2.1 §10.8), and relatively positioned inline boxes moved
  // with what they hold (CSS 2.1 §9.4.3).
  void finishLine(LayoutBox* b, LineState& line);
  // CSS Text Level 3 §4.1.3: a collapsible space ends no line.
  void trimTrailingSpace(PendingLine& line);
  // Pieces of one text node in a row become one fragment; a justified line keeps its
  // words apart, so that each stands where its spread spaces put it.
  static void MergePieces(PendingLine& line, bool justify);
  // CSS 2.1 §16.2 Alignment: the fragments' x positions, shifted by text-align, or spread
  // when the line is justified (CSS Text Level 3 §7.3).
  static void AlignLine(LineState& st, TextAlign align, bool justify);
  // CSS 2.1 §10.8 Line height calculations: the line box spans the fragments aligned by
  // vertical-align; its height and baseline.
  void lineHeight(LayoutBox* b, PendingLine& line);
  // CSS 2.1 §10.8.1: the baseline of an atomic inline fb, from its margin-box top.
  int atomicBaseline(LayoutBox* fb);
  // CSS Flexbox 1 §8.5: the baseline of a flex container, from its border-box top: its first
  // item's first line, a control's label, or the item's border-box foot where it has no
  // line; false for a container without items in flow.
  bool flexBaseline(LayoutBox* b, int& baseline);
  // CSS 2.1 §10.8.1 vertical-align: how far f stands above or below the line's baseline
  // (exactShift: sub and super with their fractions); the alignment that moved it.
  static VerticalAlign ShiftBaseline(const LayoutBox* b, Piece& f, double& exactShift);
  // CSS 2.1 §10.8.1: fragments aligned to the line's top or bottom, which it grows to hold.
  static void AlignTopBottom(const LayoutBox* b, PendingLine& line, int& maxA, int& maxD, int& height);
  // The atomic inlines' boxes where their fragments stand on the line.
  static void PlaceAtomics(LayoutBox* b, PendingLine& line);
  // CSS 2.1 §9.4.3: relatively positioned inline boxes move with all they hold, nothing
  // else moving.
  static void MoveRelativeInlines(const LayoutBox* b, PendingLine& line);
  // The finished line box added to b's lines, and the boxes on it told they hold it.
  static void CommitLine(LayoutBox* b, PendingLine& line);

  static Fragment Finished(Piece& piece);

  struct Flow;  // one block's lines being built: where the next stands, the line being filled

  // The block's one text of preformatted lines, when its lines can remember what an edit of
  // that text leaves as it was (LineMemory); null otherwise.
  static LayoutBox* PreformattedText(const LayoutBox* b, const FloatContext* fc, int fcY);
  // Lays out again only the lines of the paragraphs an edit of b's text reached (from the line
  // after the newline before the edit down to the first line after a newline past it that
  // starts as it started), the lines before and after kept, moved as far as the edit moved
  // them; false, having changed nothing, where the lines remember no edit or cannot follow it.
  bool layoutEdited(LayoutBox* b, int cbHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  // The lines placed from the exact sum of their heights, as the flow places them.
  void placeLines(Flow& flow, std::span<LineBox> lines, std::span<const double> heights);
  // Lays the items out in lines after those the flow holds.
  void breakLines(Flow& flow, std::vector<Item>& items);

  // CSS 2.1 §9.4.3: the offsets of relatively positioned inline boxes (a height to
  // resolve percentages against is unknown here: they count as none).
  void resolveRelativeOffsets(const std::vector<Item>& items, int cw);
  // CSS 2.1 §9.4.2: a line box starts as wide as the floats beside it leave (§9.5), the
  // first indented by text-indent (§16.1).
  void startLine(Flow& flow);
  // CSS 2.1 §9.5.1: floats that did not fit beside the line stand below it.
  void placePendingFloats(Flow& flow);
  // Ends the line being filled when it holds something (or force), the next standing
  // where the lines' exact heights add up to, and places the floats that waited for it.
  void endLine(Flow& flow, bool force);
  // CSS 2.1 §10.3.7, §10.6.4: a positioned box's static position is where it stands in
  // the line.
  void placeStatic(Flow& flow, Item& it);
  // CSS 2.1 §9.5.1: a float stands as high as it can, so beside the line being filled when
  // it fits in what the line leaves, and never above an earlier float.
  void placeFloatItem(Flow& flow, Item& it);
  // CSS Text Level 3 §5: a forced break ends the line; one that clears floats (CSS 2.1
  // §9.5.2) starts the next line below them.
  void breakLine(Flow& flow, Item& it);
  // CSS 2.1 §10.3.1: the start or end of an inline box takes its margin, border and
  // padding on the line.
  void addInlineEdge(Flow& flow, Item& it);
  // CSS 2.1 §10.3.9, §10.6.6: an atomic inline laid out at its own size before it is put
  // on the line.
  void layoutAtomic(Flow& flow, Item& it);
  // Whether exactFit more overruns the line's room.
  static bool Overruns(const LineState& st, double exactFit);
  // CSS Text Level 3 §5 Line Breaking: text or an atomic box on the line, which ends at
  // its last break opportunity when the box does not fit.
  void placeOnLine(Flow& flow, Item& it);
  // Ends the line at its last break opportunity; what followed it starts the next line.
  void wrapLine(Flow& flow);
  // CSS Text Level 3 §5.5 overflow-wrap: a word that overruns a line it has to itself is
  // cut where the line ends: its head goes on the line, which ends, and it keeps the rest.
  void cutToFit(Flow& flow, Item& it);
  // CSS 2.1 §9.5: an empty line too narrow beside floats moves down past them until
  // exactFit fits.
  void moveBelowFloats(Flow& flow, double exactFit);

  LayoutPass& m_pass;
  TextMeasurer& m_measurer;
};

}  // namespace engine
