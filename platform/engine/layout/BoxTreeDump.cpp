/*
 * Turns a laid-out box tree into indented text. DumpBoxTree hands the view's root to a Dumper,
 * which goes down the tree depth first: a box writes its own line, then its line boxes with their
 * fragments, then its child boxes one level deeper. Everything is appended to one string in that
 * order, and take() moves it out once the walk is done. The free functions before the class turn
 * kinds, display values, elements and text into the words of the dump.
 */
#include "platform/engine/layout/BoxTreeDump.h"

#include "platform/base/Utf.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

namespace {

const char* KindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Block: return "block";
    case BoxKind::Table: return "table";
    case BoxKind::RowGroup: return "row-group";
    case BoxKind::Row: return "row";
    case BoxKind::Inline: return "inline";
    case BoxKind::Text: return "text";
    case BoxKind::LineBreak: return "br";
    case BoxKind::Replaced: return "replaced";
  }
  return "?";
}

const char* DisplayName(Display d) {
  // Indexed by the numeric value of Display, so the names must stand in the order of its
  // enumerators: one added in the middle there shifts every later name here.
  static const char* const kNames[] = {
      "none",       "block",        "inline",       "inline-block",        "list-item",          "table",
      "inline-table", "table-row-group", "table-header-group", "table-footer-group", "table-row", "table-cell",
      "table-caption", "table-column", "table-column-group", "flex",        "inline-flex",        "grid",
      "inline-grid"};
  size_t i = static_cast<size_t>(d);
  return i < std::size(kNames) ? kNames[i] : "?";
}

// <tag#id.class1.class2>, or (anonymous).
std::string NameOf(const LayoutBox* box) {
  Element* e = box->element();
  if (!e) return "(anonymous)";
  std::string out = "<" + Utf16ToUtf8(e->localName());
  std::u16string id = e->attribute(u"id");
  if (!id.empty()) out += "#" + Utf16ToUtf8(id);
  std::u16string classes = e->attribute(u"class");
  size_t at = 0;
  while (at < classes.size()) {
    // Blanks in a row give empty pieces, which are skipped: " a  b" stops at 0 (nothing), 2
    // (".a"), 3 (nothing) and 5 (".b"), and at = 6 ends the loop.
    size_t end = classes.find_first_of(u" \t\r\n\f", at);
    if (end == std::u16string::npos) end = classes.size();
    if (end > at) out += "." + Utf16ToUtf8(classes.substr(at, end - at));
    at = end + 1;
  }
  return out + ">";
}

// Text in quotes, with the quote, the backslash and control characters escaped, so
// that every run stays on one line of the dump.
std::string Quoted(const std::u16string& text) {
  // Escaped as UTF-16 and converted once at the end, so that the two halves of a surrogate pair
  // reach the conversion together.
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c < 0x20) {
      out += u"\\x";
      // Two hex digits, the first 0 or 1 as c is below 0x20: a line feed (10) becomes \x0a.
      out += u"0123456789abcdef"[c >> 4];
      out += u"0123456789abcdef"[c & 15];
    } else {
      out += c;
    }
  }
  return Utf16ToUtf8(out + u"\"");
}

class Dumper {
 public:
  explicit Dumper(LayoutView& view) : m_view(view) {}

  void box(const LayoutBox* b, int depth) {
    if (b->kind == BoxKind::Text || b->kind == BoxKind::LineBreak) return;
    indent(depth);
    m_out += KindName(b->kind);
    m_out += " " + NameOf(b);
    if (b->kind == BoxKind::Inline) {
      m_out += "\n";
      children(b, depth + 1);
      return;
    }
    // A box that comes this far must have a style; inline boxes have returned already.
    const BoxStyle& s = *b->style;
    m_out += std::string(" display:") + DisplayName(s.display);
    if (s.position == Position::Relative) m_out += " position:relative";
    if (s.position == Position::Absolute) m_out += " position:absolute";
    if (s.position == Position::Fixed) m_out += " position:fixed";
    if (s.floating != Float::None) m_out += s.floating == Float::Left ? " float:left" : " float:right";
    POINT p = m_view.pagePosition(b);
    m_out += " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(b->width) + "x" +
             std::to_string(b->height);
    const Edges& m = b->margin();
    // One side other than zero, negative too, brings out all four.
    if (m.top || m.right || m.bottom || m.left)
      m_out += " margin " + std::to_string(m.top) + "," + std::to_string(m.right) + "," + std::to_string(m.bottom) +
               "," + std::to_string(m.left);
    if (!b->marker().empty()) m_out += " marker " + Quoted(b->marker());
    m_out += "\n";
    // The position goes along because lines and fragments are placed relative to their block: in a
    // block at 8,8 a fragment with x 40 shows as x48. The loop variable hides the method of the
    // same name, hence this->.
    for (const LineBox& line : b->lines()) this->line(line, p, depth + 1);
    children(b, depth + 1);
  }

  // Leaves the dumper's text moved from, so it is called once, after the last box.
  std::string take() { return std::move(m_out); }

 private:
  void children(const LayoutBox* b, int depth) {
    for (const auto& c : b->children) box(c.get(), depth);
  }

  void line(const LineBox& line, POINT block, int depth) {
    indent(depth);
    m_out += "line y" + std::to_string(block.y + line.y) + " h" + std::to_string(line.height) + " baseline" +
             std::to_string(line.baseline) + "\n";
    for (const Fragment& f : line.fragments) {
      indent(depth + 1);
      std::string at = "x" + std::to_string(block.x + f.x) + " w" + std::to_string(f.width);
      switch (f.kind) {
        case Fragment::Kind::Text: m_out += "text " + at + " " + Quoted(std::u16string(f.text())); break;
        case Fragment::Kind::Atomic: m_out += "atomic " + at + " " + NameOf(f.box); break;
        case Fragment::Kind::Break: m_out += "break " + at; break;
        case Fragment::Kind::InlineStart: m_out += "start " + at + " " + NameOf(f.box); break;
        case Fragment::Kind::InlineEnd: m_out += "end " + at + " " + NameOf(f.box); break;
      }
      if (f.baselineShift) m_out += " shift" + std::to_string(f.baselineShift);  // below the line's baseline
      m_out += "\n";
    }
  }

  // Depth must not be negative: the cast would make it a huge count.
  void indent(int depth) { m_out.append(static_cast<size_t>(depth) * 2, ' '); }

  // Held by reference: the view must outlive the dumper.
  LayoutView& m_view;
  std::string m_out;
};

}  // namespace

std::string DumpBoxTree(LayoutView& view) {
  LayoutBox* root = view.root();
  // A view without a root box gives an empty string.
  if (!root) return {};
  Dumper dumper(view);
  dumper.box(root, 0);
  return dumper.take();
}

}  // namespace engine
