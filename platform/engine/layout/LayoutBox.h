#pragma once
// The box tree: one box per element or text node that shows (and anonymous boxes
// where the CSS box model needs them), with its geometry after layout. Geometry is
// kept relative: each box's border box is placed relative to the border box of its
// `placedIn` box (its containing box in flow, its containing block when absolutely
// positioned, the viewport when fixed), in unscrolled coordinates; page positions
// are derived when asked (LayoutView).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/layout/CompactVector.h"
#include "platform/engine/layout/SlotPool.h"
#include "platform/engine/style/BoxStyle.h"

namespace engine {

class Node;
class Element;
struct LayoutBox;

struct Edges {
  int top = 0, right = 0, bottom = 0, left = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const Edges&) const = default;
};

enum class BoxKind : uint8_t {
  Block,      // a block container: block, list item, inline block, table cell or caption, flex or grid container or item
  Table,
  RowGroup,
  Row,
  Inline,     // an inline element: its content flows in the lines of its block
  Text,
  LineBreak,  // BR
  Replaced,   // images and form controls
};

// The text a fragment shows where it is not its source as it stands (spaces collapsed, tabs
// expanded, text transformed), and where its units come from: each shown unit comes from the
// source unit after that of the unit before, but where a jump says otherwise, so that a text
// whose spaces collapsed keeps one jump per collapsed run instead of an offset per unit. Both
// are kept in one block of the heap, with the source units [start, end) the text comes from: a
// page of indented markup has thousands of them.
class ShownText {
 public:
  struct Jump {
    uint32_t shown;   // from this shown unit on (the text's size: its end)
    uint32_t source;  // the source offset of that unit
  };
  ShownText() = default;
  // jumps: by shown unit, the first at 0; none: unit i comes from start + i.
  ShownText(std::u16string_view text, std::span<const Jump> jumps, uint32_t start, uint32_t end);
  explicit operator bool() const { return m_block != nullptr; }
  std::u16string_view text() const;
  std::span<const Jump> jumps() const;
  uint32_t start() const { return m_block ? m_block->start : 0; }
  uint32_t end() const { return m_block ? m_block->end : 0; }
  // Moves the source units it comes from by delta (an edit before them).
  void moveSource(long long delta);
  uint32_t sourceOffset(size_t shownIndex) const;
  // Its block of the heap (what the memory benchmark counts).
  const void* block() const { return m_block.get(); }

 private:
  // The block: this, the jumps, then the text's units.
  struct Header {
    uint32_t units, jumps;
    uint32_t start, end;
  };
  std::span<Jump> writableJumps();
  struct Free {
    void operator()(Header* h) const { ::operator delete(h); }
  };
  std::unique_ptr<Header, Free> m_block;
};

// One piece of a line: text of one text node, an atomic inline (replaced box or
// inline block), a line break, or the start or end edge of an inline element.
// A page holds tens of thousands: the source units a fragment shows from its text node share
// their room with the text shown otherwise, which keeps them itself (40 bytes in all).
struct Fragment {
  enum class Kind : uint8_t { Text, Atomic, Break, InlineStart, InlineEnd };
  // The most units a fragment shows from its text node without shown text.
  static constexpr uint32_t kMaxLength = (1u << 29) - 1;
  LayoutBox* box = nullptr;

 private:
  // Text as it stands in its node: the `length` units from start, and the end of what it
  // stands for, which passes them by `tail` units (a line's trailing space left out, a
  // newline's break).
  struct Source {
    uint32_t start;
    uint32_t length : 29, tail : 3;
  };
  union {
    Source m_source;
    // Text shown otherwise than its source (m_otherwise): its source units are the text's.
    ShownText m_shown;
  };

 public:
  int x = 0, width = 0;         // from the block's border-box left
  int ascent = 0, descent = 0;  // above and below the fragment's baseline
  int baselineShift = 0;        // the fragment's baseline below the line's baseline
  Kind kind = Kind::Text;

 private:
  bool m_otherwise = false;

 public:
  Fragment() : m_source{0, 0, 0} {}
  Fragment(Fragment&& o) noexcept { take(o); }
  Fragment& operator=(Fragment&& o) noexcept {
    if (this != &o) {
      drop();
      take(o);
    }
    return *this;
  }
  ~Fragment() { drop(); }

  // Text: the source units of the text node this fragment shows.
  uint32_t start() const { return m_otherwise ? m_shown.start() : m_source.start; }
  uint32_t end() const { return m_otherwise ? m_shown.end() : m_source.start + m_source.length + m_source.tail; }
  // Text without shown text: the units shown from start.
  uint32_t length() const { return m_otherwise ? 0 : m_source.length; }
  // Text shown otherwise than its source; none when it shows length() units of its text node
  // from start as they stand, which most text does.
  const ShownText* shown() const { return m_otherwise ? &m_shown : nullptr; }
  // Shows length units of the text node from start, standing for the units up to end (at most
  // kMaxLength, and end at most 7 past).
  void setSource(uint32_t start, uint32_t length, uint32_t end) {
    drop();
    m_source = {start, length, end - start - length};
  }
  void setShown(ShownText shown) {
    drop();
    new (&m_shown) ShownText(std::move(shown));
    m_otherwise = true;
  }
  // Moves its source units by delta (an edit of the text before them).
  void moveSource(long long delta) {
    if (m_otherwise) m_shown.moveSource(delta);
    else m_source.start = static_cast<uint32_t>(m_source.start + delta);
  }

  // The text as shown (white space collapsed); empty for other kinds.
  std::u16string_view text() const;
  // The source offset of a shown unit, or of the end when shownIndex is past the last.
  uint32_t sourceOffset(size_t shownIndex) const {
    if (m_otherwise) return m_shown.sourceOffset(shownIndex);
    return m_source.start + static_cast<uint32_t>(std::min(shownIndex, size_t{m_source.length}));
  }

 private:
  void take(Fragment& o) {
    box = o.box, x = o.x, width = o.width, ascent = o.ascent, descent = o.descent, baselineShift = o.baselineShift;
    kind = o.kind, m_otherwise = o.m_otherwise;
    if (m_otherwise) new (&m_shown) ShownText(std::move(o.m_shown));
    else m_source = o.m_source;
  }
  void drop() {
    if (m_otherwise) m_shown.~ShownText();
    m_otherwise = false;
  }
};

static_assert(sizeof(Fragment) == 40);

struct LineBox {
  int y = 0, height = 0;  // from the block's border-box top
  float yFraction = 0;    // what the whole pixels of y leave out of where the line stands
  int baseline = 0;       // from the line's top
  CompactVector<Fragment> fragments;
};

// What hit testing keeps of a box between layouts: where what the box paints in its own layer
// besides its border box can be hit (from its border-box origin), and its painted children
// outside layers of their own, in painting order, with where each stands and where it or
// anything it paints in its layer can be hit (from the box's border-box origin, unscrolled; a
// child moved by a transform or placed in another box may be hit anywhere), so that a point
// skips the children that cannot hold it.
struct HitIndex {
  bool bounded = true;  // false: it may be hit anywhere (a transform inside)
  int left = 0, top = 0, right = 0, bottom = 0;
  // How far past those bounds the box, or anything it paints in its layer, may draw: its
  // shadows, outlines and text shadows (painters of behaviours not counted). Painting skips
  // a child whose bounds, widened by this, miss the area being painted.
  int paintReach = 0;
  struct Child {
    LayoutBox* box;
    int dx, dy;                      // its border-box origin
    int left, top, right, bottom;    // where it can be hit
    // The least top of the children from this one on, and the greatest bottom up to this
    // one: a point's search starts at the last child that may start above it and stops
    // where none before reaches down to it.
    int suffixMinTop, prefixMaxBottom;
    bool placedElsewhere;            // placed in another box: its origin is asked when needed
    int reach;                       // how far past those it may draw (its paintReach)
  };
  CompactVector<Child> children;
  // What the entries come to, kGroup of them at a time (the last group may hold fewer): where
  // those that are bounded can be hit, whether any may be hit anywhere, and how far they draw.
  // An edit in a flow of thousands of children reads the groups it left alone rather than
  // every entry again, and the entries themselves stay small. A list of one group keeps none.
  static constexpr size_t kGroup = 64;
  struct Group {
    int left, top, right, bottom;  // INT_MAX, INT_MAX, INT_MIN, INT_MIN: none bounded
    int reach;
    bool unbounded;
  };
  // Kept apart: most indexes have none, and each is the smaller.
  std::unique_ptr<CompactVector<Group>> groupList;
  const CompactVector<Group>& groups() const {
    static const CompactVector<Group> kNone;  // never written: any thread may read it
    return groupList ? *groupList : kNone;
  }
  CompactVector<Group>& writableGroups() {
    if (!groupList) groupList = std::make_unique<CompactVector<Group>>();
    return *groupList;
  }
  // Cut from a pool of their size (SlotPool.h), as the boxes are.
  static SlotPool& Pool();
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

// A box's margins, borders and paddings, as its layout resolved them; most of a page's boxes
// (text, and the inline and block boxes its sheets give no edges) have none, and keep no record
// (BoxSide).
struct BoxEdges {
  Edges margin, border, padding;
  bool operator==(const BoxEdges&) const = default;
};

// What the inline layout of a long block of preformatted text remembers of its lines, so that
// an edit of the text lays out again only the lines from the paragraph it falls in down to the
// first line that starts after a newline as it started before (InlineFormattingContext): the
// block holds that one text and nothing else, and its lines end only at the text's newlines
// and where pre-wrap wraps them, so that a line after a newline is laid out as it was.
struct LineMemory {
  // Each line's height with its fractions, which the lines' places add up from the content top.
  std::vector<double> heights;
  // What the lines were laid out from and against.
  const LayoutBox* text = nullptr;
  const BoxStyle* style = nullptr;
  const BoxStyle* textStyle = nullptr;
  int width = -1;
  // The text's edits since (LayoutView::dataReplaced), as one: its units [from, oldEnd) became
  // [from, newEnd), those before and after standing as they stood.
  bool edited = false;
  size_t from = 0, oldEnd = 0, newEnd = 0;
  void noteEdit(size_t offset, size_t removed, size_t inserted) {
    if (!edited) {
      edited = true;
      from = offset, oldEnd = offset + removed, newEnd = offset + inserted;
      return;
    }
    // The span now reaches from the first unit either changed to the last, in the text as it
    // stands before this edit; its old end moves as far as its end did.
    const size_t end = std::max(newEnd, offset + removed);
    oldEnd += end - newEnd;
    newEnd = end + inserted - removed;
    from = std::min(from, offset);
  }
};

// What few boxes need, kept beside the box only for those that do, so that the many text,
// inline and plain block boxes stay small.
struct BoxExtra {
  // Positioned boxes: where the box would stand in flow, relative to its parent's container.
  int staticX = 0, staticY = 0;
  LayoutBox* staticIn = nullptr;
  // The box it is placed in (LayoutBox::placedIn()) where that is neither its parent nor its
  // container: a positioned box's containing block further up.
  LayoutBox* placedIn = nullptr;
  // Tables: the left edge of each column and the right edge of the last with its
  // spacing (from the table's border-box left), and the top and bottom of the rows.
  std::vector<int> columnX;
  int rowsTop = 0, rowsBottom = 0;
  // Tables: the height of the captions above the table's border, which stand outside it.
  int captionHeight = 0;
  // Grid containers: what one fr of the columns and of the rows came to, 0 without fractions.
  float gridFrColumn = 0, gridFrRow = 0;
  std::u16string marker;  // the list item's marker text
  // The colour (COLORREF) the item's ::marker rules give its marker; -1: the item's own.
  int64_t markerColor = -1;
  int relX = 0, relY = 0;  // relative positioning, applied when positions are derived
  // Scroll containers
  int scrollX = 0, scrollY = 0;
  int scrollbarWidth = 0, scrollbarHeight = 0;  // reserved for the scroll bars
  // The text box of a ::before or ::after: the node, of no page, its text stands in.
  std::shared_ptr<Node> generatedText;
  // Blocks of many lines of preformatted text: what their lines' layout remembers.
  std::unique_ptr<LineMemory> lineMemory;
};

// What the block flow of a box of many children remembers of its last layout
// (BlockFormattingContext), so that a relayout after an edit does not walk the children past
// the last one it lays out again: once the flow reaches a clean child in the state it reached
// it in before, that child and all after it stand as they stood, and so do the flow's end
// and the extent of what they hold (computeOverflow).
struct FlowMemory {
  // The flow where a child begins: the cursor and the margin waiting to collapse, whole and
  // with their fractions, whether nothing stood above yet, and the quirk of the last margin.
  struct State {
    double exactCursor = 0, exactPending = 0;
    int cursor = 0, pending = 0;
    bool atTop = true, lastQuirk = false;
    bool operator==(const State&) const = default;
  };
  // Where each child began, and the end (entries[children.size()]).
  std::vector<State> entries;
  // What the children were laid out against: the content width and left, the containing height.
  int width = -1, contentLeft = 0, cbHeight = -2;
  // Floats stood in the flow: its places depend on more than the state.
  bool floatsMet = true;
  // The first child from which on every child is a plain block in flow (no float, nothing
  // out of flow or hidden, no legend, no floats inside, no fixed or absolute box inside: the
  // layout places those from the flow's own places, which the rounding to the page moves
  // after), which a clean one lays out as before.
  size_t plainFrom = SIZE_MAX;
  // The first child that is not such a plain block: the clean ones before it stand where
  // they stood when the flow starts after them.
  size_t plainUntil = 0;
  // What the flow was given and made of its box's top margin, collapsing with its first
  // children's: the box's own (with its quirk) and what the flow left of it.
  double ownTop = 0, collapsedTop = 0;
  bool collapseTop = false, topQuirk = false, sawQuirkTop = false;
  // The child the flow started at and the child it stopped at in pass stoppedPass
  // (children.size(): it went through).
  size_t startedAt = 0, stoppedAt = 0;
  uint32_t stoppedPass = 0;
  // How far the flow moved the children from stoppedAt on in that pass, without laying them
  // out: reached that many whole pixels lower (higher) in the same state, they stand as they
  // stood that much lower. 0: they stand where they stood.
  int tailShift = 0;
  // The first child marked dirty since the flow last went through it (LayoutView::markDirty);
  // SIZE_MAX: none. The children before it are clean, and the flow learns so without visiting
  // them: on a long page their boxes lie far apart in memory.
  size_t firstDirty = SIZE_MAX;
  // The first child from which on the children were neither put in nor taken out since the
  // flow last went through (0: none changed). The flow lays out at least up to it: a clean
  // child before it that the flow reaches as before says nothing of a run changed further on.
  size_t splicedUntil = 0;
  // The right and bottom extents each child reaches (as computeOverflow takes them, INT_MIN:
  // none), from the flow's own places; and those the children from each on reach
  // (extents[children.size()] none), known from suffixFrom on, and the children before
  // each (prefix[0] none), known up to prefixTo.
  std::vector<std::pair<int, int>> own, extents, prefix;
  size_t suffixFrom = 0, prefixTo = 0;
  // After the last child that holds a box placed above the flow's box, as the rounding to the
  // page last went through them (LayoutPass_Snap.cpp); SIZE_MAX: not yet.
  size_t snapPlainFrom = SIZE_MAX;
  // The rounding to the page left the children from stoppedAt on (moved by tailShift), and
  // those before startedAt, as they stood, in the pass that laid the flow out last.
  bool tailKept = false, headKept = false;
  // What hit testing knew of the box before that layout, when it knew it: its entries for
  // the children left as they stood are kept (LayoutView_HitTest.cpp).
  std::unique_ptr<HitIndex> formerHits;
  // A run of children taken out with none in its place: the flow resumes at child joinedAt
  // from joinedFrom, where the run began, while entries[joinedAt] stays where that child began
  // before, so that the flow stops at it only where it stands as it stood. SIZE_MAX: none.
  size_t joinedAt = SIZE_MAX;
  State joinedFrom;

  // The children from..to (of count) gave way to `made` new ones, marked dirty: what is known
  // of the others is kept, moved to their new places, and the flow lays out again from the
  // first new one (or from where the run stood, none made) down to the first child it reaches
  // as it did before. False when the record cannot follow, and is to be forgotten.
  bool splice(size_t from, size_t to, size_t count, size_t made);
};

// Tables of collapsing borders and their cells: the share of the merged borders a box takes
// instead of its own (set by the table's layout), and the border each share is drawn in: the
// one that won its edge. Neighbouring cells mostly come to the same and share one.
struct CollapsedBorders {
  Edges share;
  BorderSide side[4];
  bool operator==(const CollapsedBorders&) const = default;
};

// What a table's layout keeps of the table and of each of its cells, beside their layout
// state: a page's tables may hold thousands of cells, and the many other boxes with a state
// are the smaller without it.
struct TablePart {
  // Cells: where the cell stands in its table's grid.
  int column = 0, row = 0, colSpan = 1, rowSpan = 1;
  // Cells: how far vertical alignment moved the content, and the height of the content with
  // the cell's paddings and borders, which vertical alignment places within the cell (a
  // height of the cell's own only makes the row taller).
  int alignShift = 0;
  int contentExtent = 0;
  // Cells: the height before rows stretched it.
  int naturalHeight = 0;
  // Tables of collapsing borders and their cells; null: the box draws its own borders.
  std::shared_ptr<const CollapsedBorders> collapsed;
};

// What few boxes need beside the box, one record for both so that a box keeps one pointer to
// them: its edges, made when first set other than none, and the extra fields.
struct BoxSide {
  BoxEdges edges;
  std::unique_ptr<BoxExtra> extra;
  // Cut from a pool of records of their size (SlotPool.h), as the boxes are, with the states'
  // side records.
  static SlotPool& Pool();
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

// What few layout states need beside the state, in one record: the table fields of tables and
// their cells, and what the block flow of a box of many children remembers.
struct StateSide {
  TablePart table;
  std::unique_ptr<FlowMemory> flowMemory;
  // Cut from the boxes' side records' pool (SlotPool.h), whose slots fit either.
  static SlotPool& Pool();
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

// What the layout keeps of a box that lays out what it holds, stands in a block flow or has
// a positioned box placed in it: blocks, tables and their parts, atomic inlines, inline boxes
// holding a positioned box. Text, line breaks and the other inline boxes, which are most of a
// page's boxes, are laid out without it, each some hundred bytes the smaller (LayoutBox::state).
struct BoxState {
  int marginTopCollapsed = 0, marginBottomCollapsed = 0;  // what the parent's flow uses
  // What the whole pixels above leave out, as browsers lay out in fractions of a pixel: the
  // border-box height and the collapsed margins are height + heightFraction and so on, so
  // that a flow of many boxes places each where the exact sums put it.
  float heightFraction = 0, marginTopFraction = 0, marginBottomFraction = 0;
  // The children marked dirty (LayoutView::markDirty) since the box was last laid out, so
  // that its flow knows when none is left to lay out again.
  uint32_t dirtyChildren = 0;
  // What SnapToPage knew of the box when it last placed it: its exact page y and the whole
  // pixels it stood at (NaN: never placed), and the pass (with LayoutBox::placesAbove and
  // contentKept). A box whose content was not placed again since (contentPlaced) and that keeps
  // its fraction of a pixel keeps the places of everything inside it, which a keystroke then
  // leaves alone instead of rounding the whole page again.
  double snappedExact = std::numeric_limits<double>::quiet_NaN();
  long long snappedWhole = 0;
  uint32_t snappedPass = 0;
  int overflowRight = 0, overflowBottom = 0;  // the extent of the content, from the padding-box origin
  int laidOutForWidth = -1;
  int laidOutForHeight = -2;
  // Intrinsic widths and the pass that worked them out; 0: not worked out since something
  // inside the box changed (LayoutView::markDirty), as they depend on nothing outside it.
  uint32_t intrinsicPass = 0;
  int minContent = 0, maxContent = 0;
  // Cut from the boxes' pool (SlotPool.h), whose slots fit either.
  static SlotPool& Pool();
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  // Hit testing (LayoutView_HitTest.cpp): made at the end of each layout for the boxes that
  // lack it (or when first asked), forgotten when the box's content is laid out again
  // (computeOverflow).
  std::unique_ptr<HitIndex> hitIndex;
  // Tables and their cells: what their table's layout keeps of them (LayoutBox::tablePart());
  // boxes whose block flow has many children: what it remembers. Made when either is first
  // written.
  std::unique_ptr<StateSide> sideFields;
  // Boxes whose children flow in lines: the lines (LayoutBox::lines()).
  CompactVector<LineBox> lines;

  // What the block flow remembers (FlowMemory), or null: made by the flow, forgotten when the
  // box's children are made again (LayoutView::markDirty), moved along with them when only a
  // run of them is (FlowMemory::splice).
  FlowMemory* flowMemory() const { return sideFields ? sideFields->flowMemory.get() : nullptr; }
  void setFlowMemory(std::unique_ptr<FlowMemory> memory) {
    if (memory && !sideFields) sideFields = std::make_unique<StateSide>();
    if (sideFields) sideFields->flowMemory = std::move(memory);
  }
  std::unique_ptr<FlowMemory> takeFlowMemory() { return sideFields ? std::move(sideFields->flowMemory) : nullptr; }
  void forgetFlowMemory() {
    if (sideFields) sideFields->flowMemory.reset();
  }
};

// The flags are bits, beside the kind and yFraction in the box's first eight bytes.
struct LayoutBox {
  BoxKind kind = BoxKind::Block;
  bool inlineContent : 1 = false;  // the children flow in lines
  // Laid out where it would stand, so that its boxes answer their rectangles, but
  // neither painted nor hit and taking no room: the content of a closed <details>.
  bool hiddenContent : 1 = false;
  // Incremental layout: a clean box laid out for the same width keeps its geometry.
  bool dirty : 1 = true;
  bool floatsInside : 1 = false;  // its flow placed floats in an outer context
  // A fixed or absolute box stands inside it (LayoutView::boxesMade: such boxes come only
  // with a whole tree), placed from where the flow placed the boxes around it.
  bool holdsOutOfFlow : 1 = false;
  // Quirks mode: its collapsed top or bottom margin is only default margins that BODY and
  // table cells drop at their top and bottom.
  bool topQuirk : 1 = false, bottomQuirk : 1 = false;
  // A ::before or ::after box, or its text (GeneratedContent.h): no node of the page.
  bool generated : 1 = false;
  // Which box it is placed in (placedIn()), kept as the way to find it: most boxes are placed
  // in their parent or their container, which they know already.
  enum class Placed : uint8_t { InViewport, InParent, InContainer, Elsewhere };
  Placed placedWay : 2 = Placed::InViewport;
  // The root's box, or the BODY's under an HTML root that shows its overflow, whose scrolling
  // overflow the viewport takes (CSS 2.1 §11.1.1): the box itself shows all it holds and the
  // page scrolls over it instead, both ways.
  bool overflowToViewport : 1 = false;
  // Set when the box's children or lines are placed again (computeOverflow), cleared by
  // SnapToPage (which keeps what it knew of the box in its layout state).
  bool contentPlaced : 1 = true;
  // Boxes with a layout state, as SnapToPage last placed them (BoxState::snappedPass): a box
  // inside it (fixed and absolute ones aside) is placed in a box above it; and the rounding
  // left the box's content as it stood (keptPass()).
  bool placesAbove : 1 = false, contentKept : 1 = false;
  // Where the box stands with its fractions is y + yFraction. Every box and line is placed
  // where its exact place on the page rounds to, not by rounding each place relative to
  // the one before (SnapToPage), so that deep boxes do not gather the roundings of all
  // their ancestors; yFraction keeps what y then leaves out. (Beside the flags, where it
  // takes no room of its own.)
  float yFraction = 0;
  Node* node = nullptr;  // the element or text node; null for an anonymous box
  std::shared_ptr<const BoxStyle> style;
  LayoutBox* parent = nullptr;
  CompactVector<std::unique_ptr<LayoutBox>> children;

  // Geometry
  int x = 0, y = 0, width = 0, height = 0;  // border box
  // Inline-level boxes: the first and last of their container's lines that hold a piece of
  // them or of what they hold, -1 when none does, so that a question about one box reads
  // its own lines.
  int firstLine = -1, lastLine = -1;
  // Inline boxes: where the box starts in its container's flow (from the container's
  // border-box origin), so that one no line holds (an empty element between blocks)
  // still answers its place.
  int flowX = 0, flowY = 0;
  // What the layout keeps of the box, made when first written (state()).
  std::unique_ptr<BoxState> stateFields;
  // Its margins, borders and paddings, made when first set other than none (setEdges()), and
  // the fields few boxes use, made when first written (extra()).
  std::unique_ptr<BoxSide> sideFields;

  // A page's boxes are cut from a pool of slots of their size (SlotPool.h), with the layout
  // states: no header or rounding of the general heap's for each, and the slots of dropped
  // boxes made again.
  static SlotPool& Pool();
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // The box whose border box this one's is placed relative to (see above); null: the viewport
  // (the root box and fixed boxes).
  LayoutBox* placedIn() const {
    switch (placedWay) {
      case Placed::InViewport: return nullptr;
      case Placed::InParent: return parent;
      case Placed::InContainer: return container();
      case Placed::Elsewhere: return extraOrDefault().placedIn;
    }
    return nullptr;
  }
  void setPlacedIn(LayoutBox* box) {
    if (!box) placedWay = Placed::InViewport;
    else if (box == parent) placedWay = Placed::InParent;
    else if (box == container()) placedWay = Placed::InContainer;
    else placedWay = Placed::Elsewhere, extra().placedIn = box;
  }

  // The pass whose rounding to the page left the box's content as it stood (the box itself
  // may have moved by whole pixels); 0: the last one placed it again. What hit testing knew of
  // the box then still holds, moved with it.
  uint32_t keptPass() const { return stateFields && contentKept ? stateFields->snappedPass : 0; }

  BoxState& state() {
    if (!stateFields) stateFields = std::make_unique<BoxState>();
    return *stateFields;
  }
  // The box's layout state, or its defaults (a box not laid out yet) when it has none.
  const BoxState& stateOrDefault() const {
    static const BoxState kDefaults;  // never written: any thread may read it
    return stateFields ? *stateFields : kDefaults;
  }
  // The lines its children flow in, none for a box whose children do not. Only a box that lays
  // out what it holds has lines, and it has a state: they are kept there (added through
  // state().lines), and the many text and inline boxes are the smaller.
  const CompactVector<LineBox>& lines() const { return stateOrDefault().lines; }
  // The lines to change in place; none, and no state made, for a box without a state.
  std::span<LineBox> writableLines() { return stateFields ? std::span<LineBox>(stateFields->lines) : std::span<LineBox>(); }
  void clearLines() {
    if (stateFields) stateFields->lines.clear();
  }
  const Edges& margin() const { return edgesOrDefault().margin; }
  const Edges& border() const { return edgesOrDefault().border; }
  const Edges& padding() const { return edgesOrDefault().padding; }
  const BoxEdges& edgesOrDefault() const {
    static const BoxEdges kNone;  // never written: any thread may read it
    return sideFields ? sideFields->edges : kNone;
  }
  // Sets the edges, making the record only for edges other than none (a record once made is
  // kept, so that a reference read from it stays good).
  void setEdges(const BoxEdges& edges) {
    if (sideFields) sideFields->edges = edges;
    else if (!(edges == BoxEdges{})) sideFields = std::make_unique<BoxSide>(BoxSide{edges, nullptr});
  }
  TablePart& tablePart() {
    BoxState& s = state();
    if (!s.sideFields) s.sideFields = std::make_unique<StateSide>();
    return s.sideFields->table;
  }
  // The box's table fields, or their defaults when it has none.
  const TablePart& tablePartOrDefault() const {
    static const TablePart kDefaults;  // never written: any thread may read it
    return stateFields && stateFields->sideFields ? stateFields->sideFields->table : kDefaults;
  }
  BoxExtra& extra() {
    if (!sideFields) sideFields = std::make_unique<BoxSide>();
    if (!sideFields->extra) sideFields->extra = std::make_unique<BoxExtra>();
    return *sideFields->extra;
  }
  // The box's extra fields when made, else null.
  BoxExtra* extraIfMade() const { return sideFields ? sideFields->extra.get() : nullptr; }
  // The box's extra fields, or their defaults when it has none.
  const BoxExtra& extraOrDefault() const {
    static const BoxExtra kDefaults;  // never written: any thread may read it
    const BoxExtra* made = extraIfMade();
    return made ? *made : kDefaults;
  }
  const std::u16string& marker() const { return extraOrDefault().marker; }
  int64_t markerColor() const { return extraOrDefault().markerColor; }
  int relX() const { return extraOrDefault().relX; }
  int relY() const { return extraOrDefault().relY; }
  int scrollX() const { return extraOrDefault().scrollX; }
  int scrollY() const { return extraOrDefault().scrollY; }
  int scrollbarWidth() const { return extraOrDefault().scrollbarWidth; }
  int scrollbarHeight() const { return extraOrDefault().scrollbarHeight; }
  // Setters that make the extra fields only for a value other than none.
  void setRelative(int x, int y) {
    if (x || y || extraIfMade()) extra().relX = x, extra().relY = y;
  }
  void setScroll(int x, int y) {
    if (x || y || extraIfMade()) extra().scrollX = x, extra().scrollY = y;
  }
  void setScrollbars(int width, int height) {
    if (width || height || extraIfMade()) extra().scrollbarWidth = width, extra().scrollbarHeight = height;
  }

  Element* element() const;
  // The nearest box (this one or an ancestor) made for an element.
  Element* nearestElement() const;
  // The box whose lines hold this inline-level box: the nearest ancestor that is not Inline.
  LayoutBox* container() const;
  bool isAtomicInline() const;
  // The children that are boxes of their own in painting order, looking through
  // inline boxes: blocks and atomic inline-level boxes, without text and line breaks.
  std::vector<LayoutBox*> paintedChildren() const;
  bool isFloating() const { return style->floating != Float::None; }
  bool isOutOfFlow() const { return style->isOutOfFlow(); }
  bool clipsContent() const { return style->isScrollContainer() && kind != BoxKind::Inline && !overflowToViewport; }
  // The overflow the box itself uses: visible where the viewport takes its own.
  Overflow usedOverflowX() const { return overflowToViewport ? Overflow::Visible : style->overflowX; }
  Overflow usedOverflowY() const { return overflowToViewport ? Overflow::Visible : style->overflowY; }
  // Opens a block formatting context: floats inside stay inside, outer floats stay out.
  bool isFormattingRoot() const;

  int clientWidth() const { return std::max(0, width - border().horizontal() - scrollbarWidth()); }
  int clientHeight() const { return std::max(0, height - border().vertical() - scrollbarHeight()); }
  int contentLeft() const { return border().left + padding().left; }
  int contentTop() const { return border().top + padding().top; }
  int contentWidth() const { return std::max(0, width - border().horizontal() - padding().horizontal() - scrollbarWidth()); }
  int contentHeight() const { return std::max(0, height - border().vertical() - padding().vertical() - scrollbarHeight()); }
};

// The lines of a container that hold a piece of an inline-level box in it (or of what it
// holds), as indices from first to past the last; none when no line does.
inline std::pair<size_t, size_t> LinesHolding(const LayoutBox& box, const LayoutBox& container) {
  if (box.firstLine < 0) return {0, 0};
  const size_t end = std::min<size_t>(static_cast<size_t>(box.lastLine) + 1, container.lines().size());
  return {std::min<size_t>(static_cast<size_t>(box.firstLine), end), end};
}

}  // namespace engine
