#include "platform/engine/layout/InlineFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "platform/base/CharClass.h"
#include "platform/engine/layout/BlockFormattingContext.h"
#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/FloatContext.h"
#include "platform/engine/layout/LayoutPass.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/LineBreakRules.h"
#include "platform/engine/layout/TextMeasurer.h"

namespace engine {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The baseline of the last line box in flow in a block, from its border-box top, looking into
// the blocks in flow inside it from the last (CSS 2.1 §10.8.1: an inline-block's baseline);
// false when it holds none. The box tree is no deeper than the parser lets a page nest.
bool LastLineBaseline(const LayoutBox* b, int& baseline) {
  if (!b->lines().empty()) {
    baseline = b->lines().back().y + b->lines().back().baseline;
    return true;
  }
  for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) {
    const LayoutBox* c = it->get();
    if (c->kind != BoxKind::Block || c->placedIn() != b || c->isOutOfFlow() || c->isFloating() || c->hiddenContent ||
        c->clipsContent())
      continue;
    int inner = 0;
    if (LastLineBaseline(c, inner)) {
      baseline = c->y + inner;
      return true;
    }
  }
  return false;
}

// The baseline of an inline table, from its border-box top: that of its first row, where the
// cells aligned by their baselines put it (a cell without a line by the bottom of its content
// box); in a row of none, the lowest bottom of its cells' content boxes. False without rows.
bool TableBaseline(const LayoutBox* t, int& baseline) {
  for (const auto& g : t->children) {
    if (g->kind != BoxKind::RowGroup) continue;
    for (const auto& r : g->children) {
      if (r->kind != BoxKind::Row) continue;
      bool aligned = false;
      int lowest = INT_MIN, line = INT_MIN;
      for (const auto& c : r->children) {
        const int top = g->y + r->y + c->y;
        const int contentBottom = top + c->height - c->border().bottom - c->padding().bottom - c->scrollbarHeight();
        lowest = std::max(lowest, contentBottom);
        if (c->style->verticalAlign != VerticalAlign::Baseline) continue;
        int inner = 0;
        line = std::max(line, FirstLineBaseline(c.get(), inner) ? top + inner : contentBottom);
        aligned = true;
      }
      baseline = aligned ? line : lowest == INT_MIN ? g->y + r->y + r->height : lowest;
      return true;
    }
  }
  return false;
}

// Where Latin punctuation lets a line break with no space, as browsers break it: after a
// hyphen or a question mark before a word or most signs ("base-" / "passwd", "?" / "q=1"), a
// hyphen before a digit only inside a word ("1-" / "2", never "-3"), and before an opening
// bracket after other punctuation ("[Contents]" / "[Index]", "#" / "[test]").
bool BreakAfterPunctuation(char16_t before, char16_t c, char16_t next) {
  if (next >= 0x80 || c >= 0x80) return false;
  const bool digit = next >= u'0' && next <= u'9';
  if (c == u'-' || c == u'?') {
    if (digit) return c == u'?' || CharIsAlnum(before);
    if (CharIsAlnum(next)) return true;
    static const std::u16string_view kAfterHyphen = u"\"#%&'(*+-<=>@[\\^_`{|~";
    static const std::u16string_view kAfterQuestion = u"#$%&(*+-<=>@[\\^_`{|~";
    return (c == u'-' ? kAfterHyphen : kAfterQuestion).find(next) != std::u16string_view::npos;
  }
  static const std::u16string_view kOpening = u"(<[{";
  static const std::u16string_view kBeforeOpening = u"!\"#%&)*+,-.:;=>?\\]|}~";
  return kOpening.find(next) != std::u16string_view::npos && kBeforeOpening.find(c) != std::u16string_view::npos;
}

// Where a dash lets a line break with no space, as browsers break it: after an en dash or a
// Unicode hyphen ("well‐" / "known", "1990–" / "1999"), before and after an em dash
// ("git" / "—" / "read"), but never between two em dashes, after an opening bracket or quote,
// or before closing punctuation or a quote ("—," stays whole).
bool BreakBesideDash(char16_t c, char16_t next) {
  constexpr char16_t kEmDash = 0x2014;
  auto breaksAfter = [](char16_t d) { return d == 0x2010 || d == 0x2012 || d == 0x2013; };
  auto quote = [](char16_t q) { return q == u'"' || q == u'\'' || (q >= 0x2018 && q <= 0x201F) || q == 0xAB || q == 0xBB; };
  if (IsSpace(c) || IsSpace(next) || quote(c) || quote(next)) return false;
  if (next == kEmDash) return c != kEmDash && !linebreak::NoBreakAfter(c);
  if (c == kEmDash || breaksAfter(c)) return !breaksAfter(next) && !linebreak::NoBreakBefore(next);
  return false;
}

// A break opportunity between two characters with no space between (before is the one ahead
// of c, or a space).
bool BreakWithoutSpace(char16_t before, char16_t c, char16_t next) {
  return BreakBetween(c, next) || BreakAfterPunctuation(before, c, next) || BreakBesideDash(c, next);
}

// How far sub and super move a box's baseline from its parent's, as browsers move it: a
// fifth and a third of the parent's font size, and a pixel more.
// The line's height keeps the shift's fractions (a super of 16 px text rises 6.33 px); boxes
// stand on the shift rounded.
double SubShift(double parentSize) { return parentSize / 5 + 1; }
double SuperShift(double parentSize) { return parentSize / 3 + 1; }

int Whole(double v) { return static_cast<int>(std::lround(v)); }

// Whether text of the style may go on to another line.
bool Wraps(const BoxStyle& s) { return s.whiteSpace != WhiteSpace::Pre && s.whiteSpace != WhiteSpace::NoWrap; }

// Widths are measured in floating point; a sum that overruns the line by less than a layout
// unit (1/64 px) of error still fits.
constexpr double kFitSlack = 1.0 / 64;

int Edge(const LayoutBox* b, bool start) {
  return start ? b->margin().left + b->border().left + b->padding().left : b->margin().right + b->border().right + b->padding().right;
}

}  // namespace

bool FirstLineBaseline(const LayoutBox* b, int& baseline) {
  if (!b->lines().empty()) {
    baseline = b->lines().front().y + b->lines().front().baseline;
    return true;
  }
  for (const auto& child : b->children) {
    const LayoutBox* c = child.get();
    if (c->kind != BoxKind::Block || c->placedIn() != b || c->isOutOfFlow() || c->isFloating() || c->hiddenContent ||
        c->clipsContent())
      continue;
    int inner = 0;
    if (FirstLineBaseline(c, inner)) {
      baseline = c->y + inner;
      return true;
    }
  }
  return false;
}

InlineFormattingContext::InlineFormattingContext(LayoutPass& pass) : m_pass(pass), m_measurer(pass.measurer()) {}

void InlineFormattingContext::addText(LayoutBox* t, std::vector<Item>& items, bool& lastSpace, int& column, size_t from,
                                      size_t to) {
  const std::u16string& data = t->node->data();
  const BoxStyle& s = *t->style;
  bool collapse = s.whiteSpace == WhiteSpace::Normal || s.whiteSpace == WhiteSpace::NoWrap || s.whiteSpace == WhiteSpace::PreLine;
  bool keepNewlines = s.whiteSpace == WhiteSpace::Pre || s.whiteSpace == WhiteSpace::PreWrap || s.whiteSpace == WhiteSpace::PreLine;
  bool wrap = Wraps(s);
  const bool breakAll = wrap && s.wordBreak == WordBreak::BreakAll;
  Item cur;
  bool open = false;
  // offsets: the source offset of each shown unit, then the end; left empty when they follow
  // the source one to one, which is nearly always: they are written out only from the first
  // unit that does not (a collapsed space, a tab), so that a page of words allocates none.
  bool identity = true;
  auto begin = [&](uint32_t at) {
    cur = Item();
    cur.kind = Item::Kind::Text;
    cur.box = t;
    cur.start = at;
    open = true;
    identity = true;
  };
  auto writeOut = [&] {
    if (!identity) return;
    identity = false;
    cur.offsets.reserve(cur.text.size() + 2);
    for (uint32_t k = 0; k < cur.text.size(); ++k) cur.offsets.push_back(cur.start + k);
  };
  auto unit = [&](char16_t shownUnit, uint32_t at) {
    if (!identity || at != cur.start + cur.text.size()) {
      writeOut();
      cur.offsets.push_back(at);
    }
    cur.text.push_back(shownUnit);
  };
  auto close = [&](uint32_t endAt, bool breakAfter) {
    if (!open) return;
    open = false;
    cur.end = endAt;
    if (identity && cur.end - cur.start != cur.text.size()) writeOut();
    if (!identity) cur.offsets.push_back(endAt);
    cur.exact = m_measurer.exactWidth(s.font, cur.text);
    cur.width = static_cast<int>(std::lround(cur.exact));
    cur.breakAfter = breakAfter && wrap;
    items.push_back(std::move(cur));
  };
  auto isNewline = [&](char16_t c) { return keepNewlines && (c == u'\n' || c == u'\r'); };
  // text-transform maps unit for unit, so that shown units keep their source offsets.
  bool wordStart = lastSpace || items.empty();
  auto shown = [&](char16_t c) -> char16_t {
    // Only capitalising asks where words start (a character class to look up for each unit).
    if (s.textTransform == TextTransform::None) return c;
    bool starts = wordStart;
    wordStart = !CharIsAlnum(c) && c != u'\'' && c != u'\u2019';
    switch (s.textTransform) {
      case TextTransform::None: return c;
      case TextTransform::Uppercase: return CharToUpper16(c);
      case TextTransform::Lowercase: return CharToLower16(c);
      case TextTransform::Capitalize: return starts ? CharToUpper16(c) : c;
    }
    return c;
  };
  size_t n = std::min<size_t>(data.size(), UINT32_MAX - 1);
  const size_t last = std::min(to, n);
  for (size_t i = from; i < last; ++i) {
    char16_t c = data[i];
    uint32_t at = static_cast<uint32_t>(i);
    if (isNewline(c)) {
      if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n') continue;  // the pair breaks once, at its \n
      close(at, false);
      Item br;
      br.kind = Item::Kind::Break;
      br.box = t;
      br.start = at;
      br.end = at + 1;
      items.push_back(br);
      lastSpace = s.whiteSpace == WhiteSpace::PreLine;
      column = 0;
      continue;
    }
    if (IsSpace(c) && collapse) {
      size_t j = i + 1;
      while (j < n && IsSpace(data[j]) && !isNewline(data[j])) ++j;
      if (lastSpace && !open) {
        i = j - 1;  // collapsed into the space before
        continue;
      }
      if (!open) begin(at);
      wordStart = true;
      unit(u' ', at);
      cur.trailingSpace = m_measurer.width(s.font, u" ");
      cur.exactSpace = m_measurer.exactWidth(s.font, u" ");
      close(static_cast<uint32_t>(j), true);
      lastSpace = true;
      ++column;
      i = j - 1;
      continue;
    }
    if (!open) begin(at);
    if (c == u'\t' && !collapse) {
      int spaces = 8 - column % 8;
      for (int k = 0; k < spaces; ++k) unit(u' ', at);
      column += spaces;
    } else {
      unit(IsSpace(c) ? u' ' : shown(c), at);
      ++column;
    }
    lastSpace = false;
    if (IsSpace(c) && wrap) {
      close(at + 1, true);  // preserved spaces still allow a break after them
      continue;
    }
    if (i + 1 < n && ((breakAll && !IsSpace(data[i + 1]) && !(data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF)) ||
                      BreakWithoutSpace(i > 0 ? data[i - 1] : u' ', c, data[i + 1])))
      close(at + 1, true);
  }
  close(static_cast<uint32_t>(last), false);
}

void InlineFormattingContext::collectItems(LayoutBox* box, std::vector<Item>& items, bool& lastSpace, int& column) {
  for (auto& cp : box->children) {
    LayoutBox* c = cp.get();
    Item item;
    item.box = c;
    if (c->isOutOfFlow()) {
      item.kind = Item::Kind::Positioned;
      items.push_back(item);
      continue;
    }
    if (c->isFloating()) {
      item.kind = Item::Kind::Float;
      items.push_back(item);
      continue;
    }
    switch (c->kind) {
      case BoxKind::Text: addText(c, items, lastSpace, column); break;
      case BoxKind::LineBreak:
        item.kind = Item::Kind::Break;
        items.push_back(item);
        lastSpace = true;
        column = 0;
        break;
      case BoxKind::Inline:
        m_pass.resolveEdges(c, 0);
        item.kind = Item::Kind::Start;
        item.width = Edge(c, true);
        items.push_back(item);
        collectItems(c, items, lastSpace, column);
        item.kind = Item::Kind::End;
        item.width = Edge(c, false);
        items.push_back(item);
        break;
      default:
        item.kind = Item::Kind::Atomic;
        item.breakAfter = c->style->whiteSpace != WhiteSpace::Pre && c->style->whiteSpace != WhiteSpace::NoWrap;
        items.push_back(item);
        lastSpace = false;
        ++column;
        break;
    }
  }
}

size_t InlineFormattingContext::ExpectedItems(const LayoutBox* box) {
  size_t n = 0;
  for (const auto& cp : box->children) {
    const LayoutBox* c = cp.get();
    if (c->kind == BoxKind::Inline && !c->isOutOfFlow() && !c->isFloating())
      n += 2 + ExpectedItems(c);
    else
      ++n;
  }
  return n;
}

std::vector<InlineFormattingContext::Item> InlineFormattingContext::collect(LayoutBox* b) {
  // A line of very many inline boxes holds as many items: reserved at once, the list is not
  // moved again and again while it grows.
  std::vector<Item> items;
  items.reserve(ExpectedItems(b));
  bool lastSpace = true;
  int column = 0;
  collectItems(b, items, lastSpace, column);
  return items;
}

Fragment InlineFormattingContext::Finished(Piece& piece) {
  Fragment f;
  f.kind = piece.kind, f.box = piece.box;
  f.x = piece.x, f.width = piece.width, f.ascent = piece.ascent, f.descent = piece.descent;
  f.baselineShift = piece.baselineShift;
  if (f.kind != Fragment::Kind::Text) {
    f.setSource(piece.start, 0, piece.end);
    return f;
  }
  // Most text shows its source as it stands: the fragment then reads it from its node.
  const std::u16string_view data = piece.box->node->data();
  if (piece.offsets.empty() && piece.text.size() <= Fragment::kMaxLength && piece.start <= data.size() &&
      piece.end - piece.start - piece.text.size() <= 7 && piece.text == data.substr(piece.start, piece.text.size())) {
    f.setSource(piece.start, static_cast<uint32_t>(piece.text.size()), piece.end);
    return f;
  }
  // offsets hold one entry per shown unit and one for the end: a jump wherever an entry does
  // not follow the one before.
  std::vector<ShownText::Jump> jumps;
  const std::vector<uint32_t>& offsets = piece.offsets;
  for (size_t i = 0; i < offsets.size(); ++i)
    if (i == 0 || offsets[i] != offsets[i - 1] + 1) jumps.push_back({static_cast<uint32_t>(i), offsets[i]});
  f.setShown(ShownText(piece.text, jumps, piece.start, piece.end));
  return f;
}

void InlineFormattingContext::finishLine(LayoutBox* b, LineState& st) {
  PendingLine& line = st.line;
  trimTrailingSpace(line);
  TextAlign align = b->style->textAlign;
  const bool justify = align == TextAlign::Justify && (st.wrapped || b->style->textAlignLastJustify);
  if (align == TextAlign::Justify && !justify) align = TextAlign::Left;
  MergePieces(line, justify);
  AlignLine(st, align, justify);
  lineHeight(b, line);
  PlaceAtomics(b, line);
  MoveRelativeInlines(b, line);
  CommitLine(b, line);
}

void InlineFormattingContext::trimTrailingSpace(PendingLine& line) {
  for (auto it = line.fragments.rbegin(); it != line.fragments.rend(); ++it) {
    if (it->kind == Fragment::Kind::InlineEnd && it->width == 0) continue;
    if (it->kind == Fragment::Kind::Text && !it->text.empty() && it->text.back() == u' ' &&
        (it->box->style->whiteSpace == WhiteSpace::Normal || it->box->style->whiteSpace == WhiteSpace::NoWrap ||
         it->box->style->whiteSpace == WhiteSpace::PreLine)) {
      int w = m_measurer.width(it->box->style->font, u" ");
      it->width = std::max(0, it->width - w);
      it->text.pop_back();
      if (!it->offsets.empty()) {
        uint32_t end = it->offsets.back();
        it->offsets.pop_back();
        it->offsets.back() = end;
      }
    }
    break;
  }
}

void InlineFormattingContext::MergePieces(PendingLine& line, bool justify) {
  // Merged in place: the pieces kept move to the front.
  std::vector<Piece>& pieces = line.fragments;
  size_t kept = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    Piece& f = pieces[i];
    Piece* prev = kept == 0 ? nullptr : &pieces[kept - 1];
    if (prev && !justify && f.kind == Fragment::Kind::Text && prev->kind == Fragment::Kind::Text && prev->box == f.box &&
        prev->end == f.start) {
      if (!prev->offsets.empty() || !f.offsets.empty()) {
        if (prev->offsets.empty())
          for (uint32_t k = 0; k <= prev->text.size(); ++k) prev->offsets.push_back(prev->start + k);
        if (f.offsets.empty())
          for (uint32_t k = 0; k <= f.text.size(); ++k) f.offsets.push_back(f.start + k);
        prev->offsets.pop_back();
        prev->offsets.insert(prev->offsets.end(), f.offsets.begin(), f.offsets.end());
      }
      prev->text += f.text;
      prev->end = f.end;
      prev->width += f.width;
      continue;
    }
    if (kept != i) pieces[kept] = std::move(f);
    ++kept;
  }
  pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(kept), pieces.end());
}

void InlineFormattingContext::AlignLine(LineState& st, TextAlign align, bool justify) {
  PendingLine& line = st.line;
  int x = 0;
  for (auto& f : line.fragments) {
    f.x = x;
    x += f.width;
  }
  int lineWidth = x;
  int avail = st.right - st.left;
  if (justify && avail > lineWidth) {
    // CSS Text Level 3 §7.3: the room left is shared by the line's spaces (those
    // that collapse; preserved ones stay as they are).
    auto spaces = [](const Piece& f) {
      const WhiteSpace ws = f.box->style->whiteSpace;
      if (f.kind != Fragment::Kind::Text || ws == WhiteSpace::Pre || ws == WhiteSpace::PreWrap) return 0;
      return static_cast<int>(std::count(f.text.begin(), f.text.end(), u' '));
    };
    long long count = 0;
    for (const auto& f : line.fragments) count += spaces(f);
    if (count > 0) {
      long long extra = avail - lineWidth, given = 0, seen = 0;
      int moved = 0;
      for (auto& f : line.fragments) {
        f.x += moved;
        int n = spaces(f);
        if (n == 0) continue;
        seen += n;
        long long upTo = extra * seen / count;
        int add = static_cast<int>(upTo - given);
        given = upTo;
        f.width += add;
        moved += add;
      }
      lineWidth = avail;
    }
  }
  int shift = 0;
  if (align == TextAlign::Right) shift = std::max(0, avail - lineWidth);
  else if (align == TextAlign::Center) shift = std::max(0, (avail - lineWidth) / 2);
  for (auto& f : line.fragments) f.x += st.left + shift;
}

void InlineFormattingContext::lineHeight(LayoutBox* b, PendingLine& line) {
  int strutA = 0, strutD = 0;
  m_pass.lineMetrics(*b->style, strutA, strutD);
  // In quirks mode the block's strut does not count, nor do inline boxes without
  // left or right borders and paddings (the text they hold counts for itself), nor
  // text that collapsed away: a line of small text is as high as that text, and an
  // image alone on its line as high as the image.
  const bool quirky = m_pass.quirkyLineHeights();
  int maxA = quirky ? 0 : strutA, maxD = quirky ? 0 : strutD;
  // The same with the fractions of line heights.
  double exactA = maxA, exactD = maxD;
  if (!quirky) m_pass.exactLineMetrics(*b->style, exactA, exactD);
  // A line break there counts only on a line that holds nothing else (a blank line);
  // beside other content it stands on the baseline with no height.
  bool holdsContent = false;
  for (const auto& f : line.fragments)
    holdsContent = holdsContent || f.kind == Fragment::Kind::Atomic || (f.kind == Fragment::Kind::Text && !f.text.empty());
  for (auto& f : line.fragments) {
    LayoutBox* fb = f.box;
    const BoxStyle& s = *fb->style;
    if (f.kind == Fragment::Kind::Atomic) {
      const int baseline = atomicBaseline(fb);
      f.ascent = baseline;
      f.descent = fb->height + fb->margin().vertical() - baseline;
    } else {
      const BoxStyle& textStyle = (f.kind == Fragment::Kind::Break && fb->kind == BoxKind::Text) ? *fb->style : s;
      m_pass.lineMetrics(textStyle, f.ascent, f.descent);
    }
    double exactShift = 0;  // sub and super with their fractions
    const VerticalAlign va = ShiftBaseline(b, f, exactShift);
    if (va == VerticalAlign::Top || va == VerticalAlign::Bottom) continue;
    if (va == VerticalAlign::TextTop || va == VerticalAlign::TextBottom) {
      // The box's top (bottom) meets the top (bottom) of the parent's text, which stands
      // on the parent's baseline: the box takes part in the line's height as any other.
      const LayoutBox* aligned = (fb->kind == BoxKind::Text || fb->kind == BoxKind::LineBreak) ? fb->parent : fb;
      const BoxStyle& parentStyle = aligned && aligned->parent ? *aligned->parent->style : *b->style;
      const FontMetrics pm = m_measurer.metrics(parentStyle.font);
      exactShift += va == VerticalAlign::TextTop ? f.ascent - pm.ascent : pm.descent - f.descent;
      f.baselineShift = static_cast<int>(std::lround(exactShift));
    }
    if (quirky && (f.kind == Fragment::Kind::InlineStart || f.kind == Fragment::Kind::InlineEnd) &&
        fb->border().horizontal() == 0 && fb->padding().horizontal() == 0)
      continue;
    if (quirky && f.kind == Fragment::Kind::Text && f.text.empty()) continue;
    if (quirky && f.kind == Fragment::Kind::Break && holdsContent) {
      f.ascent = f.descent = 0;
      continue;
    }
    maxA = std::max(maxA, f.ascent - f.baselineShift);
    maxD = std::max(maxD, f.descent + f.baselineShift);
    double a = f.ascent, d = f.descent;
    if (f.kind != Fragment::Kind::Atomic) {
      const BoxStyle& textStyle = (f.kind == Fragment::Kind::Break && fb->kind == BoxKind::Text) ? *fb->style : s;
      m_pass.exactLineMetrics(textStyle, a, d);
    }
    const double shift = exactShift + (f.baselineShift - std::lround(exactShift));
    exactA = std::max(exactA, a - shift);
    exactD = std::max(exactD, d + shift);
  }
  // A list item's marker picture stands on its first line's baseline, and a tall one raises
  // the line.
  SIZE picture{};
  if (b->lines().empty() && m_pass.view().listMarkerImage(b, picture)) {
    maxA = std::max(maxA, static_cast<int>(picture.cy));
    exactA = std::max(exactA, static_cast<double>(picture.cy));
  }
  int height = maxA + maxD;
  m_lastLineExact = exactA + exactD;
  AlignTopBottom(b, line, maxA, maxD, height);
  // top/bottom fragments placed before the line grew keep their place relative to the top
  line.height = height;
  line.baseline = maxA;
}

int InlineFormattingContext::atomicBaseline(LayoutBox* fb) {
  const BoxStyle& s = *fb->style;
  int marginH = fb->height + fb->margin().vertical();
  int baseline = marginH;
  int lastBaseline = 0;
  if (fb->kind == BoxKind::Block && s.isFlexContainer() && flexBaseline(fb, lastBaseline)) {
    // an inline flex container stands on the line by its first item, overflow or not
    baseline = fb->margin().top + lastBaseline;
  } else if (fb->kind == BoxKind::Block && !fb->clipsContent() && LastLineBaseline(fb, lastBaseline)) {
    baseline = fb->margin().top + lastBaseline;
  } else if (fb->kind == BoxKind::Table && TableBaseline(fb, lastBaseline)) {
    baseline = std::clamp(fb->margin().top + lastBaseline, 0, marginH);
  } else if (fb->kind == BoxKind::Replaced && ShowsOneLineOfText(fb->element())) {
    // the baseline of its last line of text, as browsers align a button, its lines of
    // its font together in the middle of its content box, as its label is drawn
    int a = 0, d = 0;
    m_pass.lineMetrics(s, a, d);
    const int lines = m_pass.labelLineCount(fb);
    baseline = fb->margin().top + fb->contentTop() + std::max(0, (fb->contentHeight() - (a + d) * lines) / 2) +
               (a + d) * (lines - 1) + a;
    baseline = std::min(baseline, marginH);
  } else if (m_pass.view().showsAltText(fb) || (m_pass.view().keepsOwnSize(fb) && fb->element()->is(u"input"))) {
    // the baseline of its alternative text, a line of its font (an image button of a size
    // of its own shows it in its top left corner)
    int a = 0, d = 0;
    m_pass.lineMetrics(s, a, d);
    baseline = std::min(fb->margin().top + fb->contentTop() + (fb->contentHeight() > 0 ? a : 0), marginH);
  } else if (m_pass.view().keepsOwnSize(fb)) {
    // a picture that cannot be shown in a size of its own stands on the line by the foot of
    // its content, as browsers stand one: its bottom padding, border and margin hang below
    baseline = fb->margin().top + fb->contentTop() + fb->contentHeight();
  } else if (fb->kind == BoxKind::Replaced && IsCheckOrRadio(fb->element())) {
    // a check box stands on the line by its own bottom, its bottom margin hanging below
    baseline = fb->margin().top + fb->height;
  }
  return baseline;
}

bool InlineFormattingContext::flexBaseline(LayoutBox* b, int& baseline) {
  LayoutBox* first = nullptr;  // the first in the order the items are laid out
  for (const auto& child : b->children) {
    LayoutBox* c = child.get();
    if (c->isOutOfFlow() || c->hiddenContent) continue;
    if (!first || c->style->order < first->style->order) first = c;
  }
  if (!first) return false;
  int inner = 0;
  if (first->kind == BoxKind::Block && FirstLineBaseline(first, inner))
    baseline = first->y + inner;
  else if (first->kind == BoxKind::Replaced && ShowsOneLineOfText(first->element()))
    baseline = first->y - first->margin().top + atomicBaseline(first);
  else
    baseline = first->y + first->height;
  return true;
}

VerticalAlign InlineFormattingContext::ShiftBaseline(const LayoutBox* b, Piece& f, double& exactShift) {
  const LayoutBox* fb = f.box;
  const BoxStyle& s = *fb->style;
  // the alignment of the box the fragment belongs to (text: of its inline parent)
  const LayoutBox* aligned = (fb->kind == BoxKind::Text || fb->kind == BoxKind::LineBreak) ? fb->parent : fb;
  const double parentSize = aligned && aligned->parent ? aligned->parent->style->font.sizePx : s.font.sizePx;
  int parentFont = static_cast<int>(std::lround(parentSize));
  f.baselineShift = 0;
  exactShift = 0;
  VerticalAlign va = aligned && aligned != b ? aligned->style->verticalAlign : VerticalAlign::Baseline;
  // Inline ancestors' sub and super add up.
  for (const LayoutBox* a = aligned; a && a != b && a->kind == BoxKind::Inline; a = a->parent) {
    if (a != aligned && a->style->verticalAlign == VerticalAlign::Sub) exactShift += SubShift(a->parent->style->font.sizePx);
    if (a != aligned && a->style->verticalAlign == VerticalAlign::Super) exactShift -= SuperShift(a->parent->style->font.sizePx);
  }
  if (va == VerticalAlign::Sub) exactShift += SubShift(parentSize);
  if (va == VerticalAlign::Super) exactShift -= SuperShift(parentSize);
  f.baselineShift = static_cast<int>(std::lround(exactShift));
  switch (va) {
    case VerticalAlign::Middle: f.baselineShift += (f.ascent - f.descent) / 2 - parentFont / 4; break;
    case VerticalAlign::BaselineMiddle: f.baselineShift += (f.ascent - f.descent) / 2; break;
    case VerticalAlign::Length: f.baselineShift -= aligned->style->verticalAlignPx; break;
    default: break;
  }
  return va;
}

void InlineFormattingContext::AlignTopBottom(const LayoutBox* b, PendingLine& line, int& maxA, int& maxD, int& height) {
  for (auto& f : line.fragments) {
    const LayoutBox* aligned = (f.box->kind == BoxKind::Text || f.box->kind == BoxKind::LineBreak) ? f.box->parent : f.box;
    VerticalAlign va = aligned && aligned != b ? aligned->style->verticalAlign : VerticalAlign::Baseline;
    int h = f.ascent + f.descent;
    if (va == VerticalAlign::Top) {
      if (h > height) {
        maxD += h - height;
        height = h;
      }
      f.baselineShift = f.ascent - maxA;
    } else if (va == VerticalAlign::Bottom) {
      if (h > height) {
        maxA += h - height;
        height = h;
      }
      f.baselineShift = maxD - f.descent;
    }
  }
}

void InlineFormattingContext::PlaceAtomics(LayoutBox* b, PendingLine& line) {
  for (auto& f : line.fragments) {
    if (f.kind != Fragment::Kind::Atomic) continue;
    LayoutBox* a = f.box;
    a->setPlacedIn(b);
    a->x = f.x + a->margin().left;
    a->y = line.y + line.baseline + f.baselineShift - f.ascent + a->margin().top;
  }
}

void InlineFormattingContext::MoveRelativeInlines(const LayoutBox* b, PendingLine& line) {
  for (auto& f : line.fragments) {
    int dx = 0, dy = 0;
    for (LayoutBox* a = f.kind == Fragment::Kind::Atomic ? f.box->parent : f.box; a && a != b; a = a->parent) {
      if (a->kind != BoxKind::Inline) continue;
      dx += a->relX();
      dy += a->relY();
    }
    if (dx == 0 && dy == 0) continue;
    f.x += dx;
    f.baselineShift += dy;
    if (f.kind == Fragment::Kind::Atomic) f.box->x += dx, f.box->y += dy;
  }
}

void InlineFormattingContext::CommitLine(LayoutBox* b, PendingLine& line) {
  LineBox& done = b->state().lines.emplace_back();
  done.y = line.y, done.height = line.height, done.baseline = line.baseline;
  done.fragments.reserve(line.fragments.size());
  for (Piece& piece : line.fragments) done.fragments.push_back(Finished(piece));
  // Each box with a piece on the line, and the inline boxes around it, hold this line.
  const int index = static_cast<int>(b->lines().size()) - 1;
  for (const Fragment& f : b->lines().back().fragments)
    for (LayoutBox* a = f.box; a && a != b && a->lastLine != index; a = a->parent) {
      if (a->firstLine < 0) a->firstLine = index;
      a->lastLine = index;
    }
}

void InlineFormattingContext::BreaksAcrossTexts(std::vector<Item>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    Item& it = items[i];
    if (it.kind != Item::Kind::Text || it.breakAfter || it.text.empty()) continue;
    const WhiteSpace ws = it.box->style->whiteSpace;
    if (ws == WhiteSpace::Pre || ws == WhiteSpace::NoWrap) continue;
    size_t j = i + 1;
    while (j < items.size() && (items[j].kind == Item::Kind::Start || items[j].kind == Item::Kind::End)) ++j;
    if (j == items.size() || items[j].kind != Item::Kind::Text || items[j].text.empty()) continue;
    const char16_t c = it.text.back(), next = items[j].text.front();
    const char16_t before = it.text.size() > 1 ? it.text[it.text.size() - 2] : u' ';
    if (!BreakWithoutSpace(before, c, next)) continue;
    // The break falls after the inline boxes that end with the text and before those that
    // begin with the next.
    size_t at = i;
    while (at + 1 < j && items[at + 1].kind == Item::Kind::End) ++at;
    items[at].breakAfter = true;
  }
}

void InlineFormattingContext::RoundAlong(std::vector<Item>& items) {
  double sum = 0;
  long long rounded = 0;
  for (Item& it : items) {
    // A forced break starts the sum again: a line after it stands as its own text puts it,
    // whatever the lines above hold.
    if (it.kind == Item::Kind::Break) sum = 0, rounded = 0;
    if (it.kind != Item::Kind::Text) continue;
    sum += it.exact;
    const long long upTo = std::llround(sum);
    it.width = static_cast<int>(std::clamp<long long>(upTo - rounded, 0, 1 << 28));
    rounded = upTo;
  }
}

void InlineFormattingContext::measureWords(LayoutBox* b) { collect(b); }

struct InlineFormattingContext::Flow {
  LayoutBox* b = nullptr;
  FloatContext* fc = nullptr;
  int fcX = 0, fcY = 0;
  int cw = 0;
  int cbHeight = -1;       // the block's definite content height, -1 for none
  int minX = 0, maxX = 0;  // the content box's sides in the float context
  int strutA = 0, strutD = 0;
  int y = 0;  // the top of the line being filled
  // Lines add their heights with their fractions, and each stands where the exact sum puts it,
  // rounded.
  double exactY = 0;
  std::vector<LayoutBox*> pendingFloats;  // floats that wait for the line to end
  bool firstLine = true;
  LineState st;
  // The lines' exact heights, for a block whose lines remember them (LineMemory).
  std::vector<double>* heights = nullptr;

  Flow(LayoutBox* block, int blockHeight, FloatContext* context, int blockX, int blockY, LayoutPass& pass)
      : b(block), fc(context), fcX(blockX), fcY(blockY), cw(block->contentWidth()), cbHeight(blockHeight) {
    minX = fcX + b->contentLeft(), maxX = minX + cw;
    pass.lineMetrics(*b->style, strutA, strutD);
    y = b->contentTop();
    exactY = y;
  }
};

namespace {

// Lines remember what an edit of their text leaves only where laying them out again would
// cost: a short block is soon laid out whole.
constexpr size_t kRememberedLines = 32;

// The source offset after the forced break that ends a line; none (0) for a line that does
// not end in one.
uint32_t AfterBreak(const LineBox& line) {
  return !line.fragments.empty() && line.fragments.back().kind == Fragment::Kind::Break ? line.fragments.back().end() : 0;
}

// The line that starts after the forced break ending at `at` (its source offset after the
// break), found among lines [first, end); end when none does.
size_t LineAfterBreak(std::span<const LineBox> lines, size_t first, uint32_t at) {
  const auto before = std::partition_point(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end(),
                                           [at](const LineBox& l) { return l.fragments.empty() || l.fragments.back().end() < at; });
  if (before == lines.end() || AfterBreak(*before) != at) return lines.size();
  return static_cast<size_t>(before - lines.begin()) + 1;
}

}  // namespace

LayoutBox* InlineFormattingContext::PreformattedText(const LayoutBox* b, const FloatContext* fc, int fcY) {
  // Columns move the lines after they are laid out; justified lines spread what they hold.
  if (b->children.size() != 1 || b->style->isMultiColumn() || b->style->textAlign == TextAlign::Justify ||
      b->style->textAlignLastJustify)
    return nullptr;
  LayoutBox* t = b->children.front().get();
  if (t->kind != BoxKind::Text || t->generated || !t->node) return nullptr;
  const WhiteSpace ws = t->style->whiteSpace;
  if ((ws != WhiteSpace::Pre && ws != WhiteSpace::PreWrap && ws != WhiteSpace::PreLine) ||
      t->style->textTransform != TextTransform::None)
    return nullptr;
  // Floats beside the lines shape them by where they stand.
  if (fc)
    for (const FloatContext::Placed& f : fc->floats)
      if (f.bottom > fcY) return nullptr;
  return t;
}

void InlineFormattingContext::placeLines(Flow& flow, std::span<LineBox> lines, std::span<const double> heights) {
  for (size_t i = 0; i < lines.size(); ++i) {
    LineBox& line = lines[i];
    line.y = Whole(flow.exactY);
    line.yFraction = static_cast<float>(flow.exactY - line.y);
    flow.exactY += heights[i];
    flow.y = Whole(flow.exactY);
  }
  if (!lines.empty()) flow.firstLine = false;
}

bool InlineFormattingContext::layoutEdited(LayoutBox* b, int cbHeight, FloatContext* fc, int fcX, int fcY,
                                           int& contentBottom) {
  LineMemory* memory = b->extraIfMade() ? b->extraIfMade()->lineMemory.get() : nullptr;
  if (!memory || !memory->edited) return false;
  memory->edited = false;
  LayoutBox* t = PreformattedText(b, fc, fcY);
  CompactVector<LineBox>& lines = b->state().lines;
  // Where they cannot follow the edit, the lines are laid out whole, from none.
  auto whole = [&] {
    lines.clear();
    return false;
  };
  if (!t || memory->text != t || memory->style != b->style.get() || memory->textStyle != t->style.get() ||
      memory->width != b->contentWidth() || memory->heights.size() != lines.size() || lines.empty())
    return whole();
  const std::u16string& data = t->node->data();
  const size_t n = std::min<size_t>(data.size(), UINT32_MAX - 1);
  if (memory->newEnd > n || memory->oldEnd > UINT32_MAX - 1) return whole();
  // Laid out again from the line after the last newline before the edit: the lines above end
  // as they did, and that line starts as it did, its column and spaces counted from there.
  size_t restart = std::min(memory->from, n);
  while (restart > 0 && data[restart - 1] != u'\n') --restart;
  const size_t first = restart == 0 ? 0 : LineAfterBreak(lines, 0, static_cast<uint32_t>(restart));
  if (restart > 0 && first == lines.size() && AfterBreak(lines.back()) != restart) return whole();
  // Down to the first line after a newline past the edit that starts after a forced break, as
  // an old line did, that much further on: from there on the text is the same, laid out from
  // the same start.
  const long long delta = static_cast<long long>(memory->newEnd) - static_cast<long long>(memory->oldEnd);
  size_t stop = n, kept = lines.size();
  for (size_t at = std::max(restart, memory->newEnd); at < n; ++at) {
    if (at == 0 || data[at - 1] != u'\n') {
      const size_t next = data.find(u'\n', at);
      if (next == std::u16string::npos || next + 1 >= n) break;
      at = next;
      continue;
    }
    const size_t line = LineAfterBreak(lines, first, static_cast<uint32_t>(static_cast<long long>(at) - delta));
    if (line < lines.size()) {
      stop = at, kept = line;
      break;
    }
  }
  // The lines after those laid out again, moved to where their text stands now.
  std::vector<LineBox> after(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(kept)),
                             std::make_move_iterator(lines.end()));
  std::vector<double> afterHeights(memory->heights.begin() + static_cast<std::ptrdiff_t>(kept), memory->heights.end());
  for (LineBox& line : after)
    for (Fragment& f : line.fragments) {
      f.moveSource(delta);
    }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
  memory->heights.resize(first);
  std::vector<Item> items;
  bool lastSpace = restart == 0 || t->style->whiteSpace == WhiteSpace::PreLine;
  int column = 0;
  addText(t, items, lastSpace, column, restart, stop);
  BreaksAcrossTexts(items);
  RoundAlong(items);
  Flow flow(b, cbHeight, fc, fcX, fcY, m_pass);
  flow.heights = &memory->heights;
  // The lines above stand where the sum of their heights puts them, as they stood before the
  // rounding to the page moved them.
  placeLines(flow, lines, memory->heights);
  breakLines(flow, items);
  if (!after.empty()) {
    placeLines(flow, after, afterHeights);
    lines.insert(lines.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    memory->heights.insert(memory->heights.end(), afterHeights.begin(), afterHeights.end());
  } else {
    endLine(flow, false);
  }
  t->firstLine = lines.empty() ? -1 : 0;
  t->lastLine = static_cast<int>(lines.size()) - 1;
  contentBottom = flow.y;
  m_pass.noteExactBottom(b, flow.exactY);
  return true;
}

void InlineFormattingContext::breakLines(Flow& flow, std::vector<Item>& items) {
  // No line holds more pieces than there are items; the lines share one list, which keeps
  // its room from line to line.
  flow.st.line.fragments.reserve(items.size());
  startLine(flow);
  for (Item& it : items) {
    switch (it.kind) {
      case Item::Kind::Positioned: placeStatic(flow, it); continue;
      case Item::Kind::Float: placeFloatItem(flow, it); continue;
      case Item::Kind::Break: breakLine(flow, it); continue;
      case Item::Kind::Start:
      case Item::Kind::End: addInlineEdge(flow, it); continue;
      case Item::Kind::Atomic: layoutAtomic(flow, it); break;
      case Item::Kind::Text: break;
    }
    placeOnLine(flow, it);
  }
}

void InlineFormattingContext::layout(LayoutBox* b, int cbHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom) {
  if (layoutEdited(b, cbHeight, fc, fcX, fcY, contentBottom)) return;
  std::vector<Item> items = collect(b);
  BreaksAcrossTexts(items);
  RoundAlong(items);
  for (const Item& it : items) it.box->firstLine = it.box->lastLine = -1;
  Flow flow(b, cbHeight, fc, fcX, fcY, m_pass);
  resolveRelativeOffsets(items, flow.cw);
  // A block of preformatted text remembers its lines' heights, for an edit to come.
  LayoutBox* text = PreformattedText(b, fc, fcY);
  std::unique_ptr<LineMemory> memory;
  if (text) memory = std::make_unique<LineMemory>();
  if (memory) flow.heights = &memory->heights;
  breakLines(flow, items);
  endLine(flow, false);
  placePendingFloats(flow);
  // The lines stay as long as the box: without the room their list grew by.
  if (b->stateFields) b->stateFields->lines.shrink_to_fit();
  if (memory && memory->heights.size() == b->lines().size() && b->lines().size() >= kRememberedLines) {
    memory->heights.shrink_to_fit();
    memory->text = text, memory->style = b->style.get(), memory->textStyle = text->style.get();
    memory->width = flow.cw;
    b->extra().lineMemory = std::move(memory);
  } else if (b->extraIfMade()) {
    b->extraIfMade()->lineMemory.reset();
  }
  contentBottom = flow.y;
  m_pass.noteExactBottom(b, flow.exactY);
}

void InlineFormattingContext::resolveRelativeOffsets(const std::vector<Item>& items, int cw) {
  for (const Item& it : items) {
    if (it.kind != Item::Kind::Start) continue;
    LayoutBox* c = it.box;
    const BoxStyle& s = *c->style;
    int relX = 0, relY = 0;
    if (s.position == Position::Relative) {
      if (!s.offset[3].isAuto()) relX = s.offset[3].resolve(cw);
      else if (!s.offset[1].isAuto()) relX = -s.offset[1].resolve(cw);
      if (!s.offset[0].isAuto()) relY = s.offset[0].resolve(-1, 0, false);
      else if (!s.offset[2].isAuto()) relY = -s.offset[2].resolve(-1, 0, false);
    }
    c->setRelative(relX, relY);
  }
}

void InlineFormattingContext::startLine(Flow& flow) {
  LineState& st = flow.st;
  std::vector<Piece> room = std::move(st.line.fragments);
  room.clear();
  st = LineState();
  st.line.fragments = std::move(room);
  st.line.y = flow.y;
  int left = flow.minX, right = flow.maxX;
  if (flow.fc) flow.fc->band(flow.fcY + flow.y, flow.strutA + flow.strutD, flow.minX, flow.maxX, left, right);
  st.left = left - flow.fcX;
  st.right = right - flow.fcX;
  const int textIndent = flow.b->style->textIndent + (flow.firstLine ? m_pass.view().insideMarkerWidth(flow.b) : 0);
  if (flow.firstLine) st.cursor = textIndent;
  if (flow.firstLine && textIndent) st.left += textIndent, st.cursor = 0;
  st.exactCursor = st.cursor;
}

void InlineFormattingContext::placePendingFloats(Flow& flow) {
  for (LayoutBox* f : flow.pendingFloats) {
    BlockFormattingContext(m_pass).placeFloat(f, flow.b, flow.fc, flow.fcX, flow.fcY, flow.y);
    flow.b->floatsInside = true;
  }
  flow.pendingFloats.clear();
}

void InlineFormattingContext::endLine(Flow& flow, bool force) {
  const LineState& st = flow.st;
  if (st.hasContent || st.forced || force) {
    finishLine(flow.b, flow.st);
    LineBox& done = flow.b->writableLines().back();
    // The line's exact height where its whole height is that height rounded (lines that
    // top and bottom alignments grew keep their whole height).
    const double exactHeight = std::abs(m_lastLineExact - done.height) < 1 ? m_lastLineExact : done.height;
    const double exactTop = done.y == Whole(flow.exactY) ? flow.exactY : done.y;
    done.yFraction = static_cast<float>(exactTop - done.y);
    flow.exactY = exactTop + exactHeight;
    flow.y = Whole(flow.exactY);
    flow.firstLine = false;
    if (flow.heights) flow.heights->push_back(exactHeight);
  }
  placePendingFloats(flow);
}

void InlineFormattingContext::placeStatic(Flow& flow, Item& it) {
  it.box->extra().staticIn = flow.b;
  it.box->extra().staticX = flow.st.left + flow.st.cursor;
  it.box->extra().staticY = flow.y;
  it.box->setPlacedIn(flow.b);
}

void InlineFormattingContext::placeFloatItem(Flow& flow, Item& it) {
  LineState& st = flow.st;
  LayoutBox* b = flow.b;
  bool now = !st.hasContent;
  if (!now && flow.pendingFloats.empty()) {
    LayoutBox* f = it.box;
    m_pass.layoutBox(f, flow.cw, flow.cbHeight, nullptr, 0, 0, f->style->width.isAuto(), -1);
    now = st.cursor + f->width + f->margin().horizontal() <= st.right - st.left;
  }
  if (now) {
    BlockFormattingContext(m_pass).placeFloat(it.box, b, flow.fc, flow.fcX, flow.fcY, flow.y);
    b->floatsInside = true;
    int left = flow.minX, right = flow.maxX;
    flow.fc->band(flow.fcY + flow.y, flow.strutA + flow.strutD, flow.minX, flow.maxX, left, right);
    st.left = left - flow.fcX + (flow.firstLine ? b->style->textIndent + m_pass.view().insideMarkerWidth(b) : 0);
    st.right = right - flow.fcX;
  } else {
    flow.pendingFloats.push_back(it.box);
  }
}

void InlineFormattingContext::breakLine(Flow& flow, Item& it) {
  Piece f;
  f.kind = Fragment::Kind::Break;
  f.box = it.box;
  f.start = it.start;
  f.end = it.end;
  flow.st.line.fragments.push_back(f);
  flow.st.forced = true;
  endLine(flow, true);
  // A break that clears floats starts the next line below them.
  if (flow.fc && it.box->kind == BoxKind::LineBreak && it.box->style->clear != Clear::None) {
    const double cleared = flow.fc->exactClearance(it.box->style->clear, flow.fcY + flow.exactY) - flow.fcY;
    if (cleared > flow.exactY) flow.exactY = cleared, flow.y = Whole(flow.exactY);
  }
  startLine(flow);
}

void InlineFormattingContext::addInlineEdge(Flow& flow, Item& it) {
  LineState& st = flow.st;
  Piece f;
  f.kind = it.kind == Item::Kind::Start ? Fragment::Kind::InlineStart : Fragment::Kind::InlineEnd;
  f.box = it.box;
  f.width = it.width;
  f.exact = it.width;
  if (it.kind == Item::Kind::Start) {
    it.box->flowX = st.left + st.cursor;
    it.box->flowY = st.line.y;
  }
  st.line.fragments.push_back(f);
  st.cursor += it.width;
  st.exactCursor += it.width;
  if (it.width > 0) st.hasContent = true;
  if (it.breakAfter) st.lastBreak = static_cast<int>(st.line.fragments.size());
}

void InlineFormattingContext::layoutAtomic(Flow& flow, Item& it) {
  LayoutBox* a = it.box;
  a->setPlacedIn(flow.b);
  m_pass.layoutBox(a, flow.cw, flow.cbHeight, nullptr, 0, 0, a->kind != BoxKind::Replaced && a->style->width.isAuto(), -1);
  it.width = a->width + a->margin().horizontal();
  it.exact = it.width;
}

bool InlineFormattingContext::Overruns(const LineState& st, double exactFit) {
  return st.exactCursor + exactFit > st.right - st.left + kFitSlack;
}

void InlineFormattingContext::placeOnLine(Flow& flow, Item& it) {
  LineState& st = flow.st;
  // Browsers add the widths with their fractions, so a word that overruns the line by a
  // fraction of a pixel goes to the next line.
  const double exactFit = it.exact - it.exactSpace;
  bool onlySpace = it.kind == Item::Kind::Text && it.text == u" ";
  if (onlySpace && !st.hasContent) {
    // a collapsible space at the start of a line is not shown
    if (it.box->style->whiteSpace == WhiteSpace::Normal || it.box->style->whiteSpace == WhiteSpace::NoWrap ||
        it.box->style->whiteSpace == WhiteSpace::PreLine)
      return;
  }
  if (Overruns(st, exactFit) && st.hasContent && st.lastBreak >= 0) {
    wrapLine(flow);
    if (onlySpace) return;
  }
  if (!st.hasContent && flow.fc && Overruns(st, exactFit)) moveBelowFloats(flow, exactFit);
  if (it.kind == Item::Kind::Text && it.box->style->wordWrap() != OverflowWrap::Normal && Wraps(*it.box->style))
    while (it.text.size() > 1 && Overruns(flow.st, it.exact - it.exactSpace)) cutToFit(flow, it);
  Piece f;
  f.box = it.box;
  f.width = it.width;
  f.exact = it.exact;
  if (it.kind == Item::Kind::Text) {
    f.kind = Fragment::Kind::Text;
    f.start = it.start;
    f.end = it.end;
    f.text = std::move(it.text);
    f.offsets = std::move(it.offsets);
  } else {
    f.kind = Fragment::Kind::Atomic;
  }
  st.line.fragments.push_back(std::move(f));
  st.cursor += it.width;
  st.exactCursor += it.exact;
  st.hasContent = true;
  if (it.breakAfter) st.lastBreak = static_cast<int>(st.line.fragments.size());
}

void InlineFormattingContext::wrapLine(Flow& flow) {
  LineState& st = flow.st;
  std::vector<Piece> carry(std::make_move_iterator(st.line.fragments.begin() + st.lastBreak),
                           std::make_move_iterator(st.line.fragments.end()));
  st.line.fragments.resize(st.lastBreak);
  st.wrapped = true;
  endLine(flow, false);
  startLine(flow);
  for (auto& f : carry) {
    st.cursor += f.width;
    st.exactCursor += f.exact;
    if (f.width > 0) st.hasContent = true;
    st.line.fragments.push_back(std::move(f));
  }
}

void InlineFormattingContext::cutToFit(Flow& flow, Item& it) {
  LineState& st = flow.st;
  const FontSpec& font = it.box->style->font;
  const std::u16string_view text = it.text;
  auto lowSurrogate = [&](size_t at) { return at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF; };
  // The longest head that fits what is left of the line (the widths grow with the head).
  const double room = st.right - st.left - st.exactCursor + kFitSlack;
  size_t low = 0, high = text.size() - 1;
  while (low < high) {
    size_t mid = (low + high + 1) / 2;
    if (m_measurer.exactWidth(font, text.substr(0, mid)) <= room) low = mid;
    else high = mid - 1;
  }
  size_t cut = low;
  while (cut > 0 && lowSurrogate(cut)) --cut;
  if (cut == 0) {
    // Nothing fits beside what the line holds: the word starts the next line. Alone on a
    // line it keeps at least one character there.
    if (st.hasContent) {
      st.wrapped = true;
      endLine(flow, false);
      startLine(flow);
      return;
    }
    cut = lowSurrogate(1) ? 2 : 1;
  }
  const uint32_t at = it.offsets.empty() ? it.start + static_cast<uint32_t>(cut) : it.offsets[cut];
  Item head;
  head.kind = Item::Kind::Text;
  head.box = it.box;
  head.start = it.start;
  head.end = at;
  head.text = it.text.substr(0, cut);
  if (!it.offsets.empty()) head.offsets.assign(it.offsets.begin(), it.offsets.begin() + cut + 1);
  head.exact = m_measurer.exactWidth(font, head.text);
  head.width = Whole(head.exact);
  it.start = at;
  it.text.erase(0, cut);
  if (!it.offsets.empty()) it.offsets.erase(it.offsets.begin(), it.offsets.begin() + cut);
  it.exact = m_measurer.exactWidth(font, it.text);
  it.width = Whole(it.exact);
  placeOnLine(flow, head);
  st.wrapped = true;
  endLine(flow, false);
  startLine(flow);
}

void InlineFormattingContext::moveBelowFloats(Flow& flow, double exactFit) {
  LineState& st = flow.st;
  FloatContext* fc = flow.fc;
  for (int guard = 0; guard < 1000; ++guard) {
    int next = fc->nextBottom(flow.fcY + flow.y);
    if (next == flow.fcY + flow.y) break;
    flow.y = next - flow.fcY;
    flow.exactY = flow.y;
    int left = flow.minX, right = flow.maxX;
    fc->band(flow.fcY + flow.y, flow.strutA + flow.strutD, flow.minX, flow.maxX, left, right);
    st.line.y = flow.y;
    st.left = left - flow.fcX;
    st.right = right - flow.fcX;
    if (!Overruns(st, exactFit)) break;
  }
}

std::pair<int, int> InlineFormattingContext::intrinsicWidths(LayoutBox* b) {
  // Text adds its exact widths and a run is as wide as their sum rounded up, so that the
  // content laid out at that width fits it, as a browser's does.
  auto up = [](double v) { return static_cast<int>(std::ceil(v - 1e-6)); };
  int mn = 0, mx = 0;
  std::vector<Item> items = collect(b);
  BreaksAcrossTexts(items);
  // trailing: the collapsible space that ends the line so far, which no line keeps at its end
  // (the source's space before a cell's end tag or a BR widens nothing).
  double line = 0, run = 0, trailing = 0;
  for (auto& it : items) {
    double w = 0, fit = 0;
    bool breakAfter = it.breakAfter;
    switch (it.kind) {
      case Item::Kind::Text:
        w = it.exact;
        fit = it.exact - it.exactSpace;
        trailing = it.exactSpace;
        if (it.box->style->wordWrap() == OverflowWrap::Anywhere && Wraps(*it.box->style)) {
          // A line may break after any letter: the narrowest width is the widest letter.
          for (size_t k = 0; k < it.text.size(); ++k) {
            const size_t len = k + 1 < it.text.size() && it.text[k + 1] >= 0xDC00 && it.text[k + 1] <= 0xDFFF ? 2 : 1;
            mn = std::max(mn, up(m_measurer.exactWidth(it.box->style->font, std::u16string_view(it.text).substr(k, len))));
            k += len - 1;
          }
          line += w;
          run = 0;
          continue;
        }
        break;
      case Item::Kind::Atomic:
      case Item::Kind::Float: {
        auto [amn, amx] = m_pass.intrinsicWidths(it.box);
        int m = PixelMargins(it.box);
        mn = std::max(mn, amn + m);
        w = fit = amx + m;
        trailing = 0;
        // A line may break after a float, and after an atomic box where lines wrap (not in
        // text that keeps its lines, as a row of fields and buttons in a nowrap cell).
        breakAfter = it.kind == Item::Kind::Float || it.breakAfter;
        break;
      }
      case Item::Kind::Start:
      case Item::Kind::End: w = fit = it.width; break;
      case Item::Kind::Break:
        mx = std::max(mx, up(line - trailing));
        line = trailing = 0;
        mn = std::max(mn, up(run));
        run = 0;
        continue;
      case Item::Kind::Positioned: continue;
    }
    line += w;
    run += fit;
    mn = std::max(mn, up(run));
    run = breakAfter ? 0 : run + (w - fit);
  }
  mx = std::max({mx, up(line - trailing), mn});
  if (b->style->textIndent > 0) mx += b->style->textIndent;
  mx += m_pass.view().insideMarkerWidth(b);
  return {mn, mx};
}

}  // namespace engine
