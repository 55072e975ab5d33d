// The element tree laid over the page's own text: one walk of the tree in document order with
// a cursor in the text, each node taking the stretch the parser read it from. The walk keeps
// its own stack of open elements, so that it can pause between any two nodes.
#include "source/ETreeMapper.h"

#include <algorithm>

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"

namespace {

// Deeper than this the walk gives up, and the tree is written instead.
constexpr int kMaxDepth = 2000;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool IsNamed(const CETreeNode* node, const char16_t* name) { return node && node->m_tag.CompareNoCase(name) == 0; }

// The parser makes these elements when their start tag is missing.
bool MayBeImplied(const CETreeNode* node) {
  for (const char16_t* name : {u"html", u"head", u"body", u"tbody", u"colgroup"})
    if (IsNamed(node, name)) return true;
  return false;
}

// The elements the parser keeps in its list of open formatting elements, to reopen them when an
// ancestor's end tag closed them first.
bool IsFormatting(const CETreeNode* node) {
  for (const char16_t* name : {u"a", u"b", u"big", u"code", u"em", u"font", u"i", u"nobr", u"s", u"small",
                               u"strike", u"strong", u"tt", u"u"})
    if (IsNamed(node, name)) return true;
  return false;
}

// The elements whose end makes the parser forget the formatting elements opened inside them.
bool EndsFormattingScope(const CETreeNode* node) {
  for (const char16_t* name : {u"td", u"th", u"caption", u"applet", u"marquee", u"object"})
    if (IsNamed(node, name)) return true;
  return false;
}

}  // namespace

CETreeMapper::CETreeMapper(CETreeImpl& tree, const CString& text) : m_tree(tree), m_text(AsViewText(text)) {}

CETreeMapper::~CETreeMapper() {
  if (m_walk == WalkState::Walking) {
    m_tree.m_building = false;
    m_tree.m_outOfStep = 1;
  }
  if (!m_view || m_done) return;
  EndWrite();
  m_tree.m_outOfStep = 1;
}

CString CETreeMapper::AsViewText(const CString& text) {
  // One pass: a page of ten megabytes is not copied once for each kind of line end.
  const std::u16string& in = text.str();
  CString out;
  std::u16string& chars = out.str();
  chars.resize(in.size());
  size_t n = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
    chars[n++] = c == u'\n' ? u'\r' : c;
  }
  chars.resize(n);
  return out;
}

bool CETreeMapper::Map() { return Walk() && Fits(); }

bool CETreeMapper::Walk(const std::function<bool()>& stop) {
  if (m_walk == WalkState::Fits || m_walk == WalkState::Refused) return true;
  if (m_walk == WalkState::NotBegun) {
    m_walk = WalkState::Walking;
    m_segments.clear();
    // A segment for each tag and at most one for the text before it: room for all at once, for
    // the million segments of a large page would be copied again at every growth.
    m_segments.reserve(2 * static_cast<size_t>(std::count(m_text.str().begin(), m_text.str().end(), u'<')) + 1);
    m_movedMetas.clear();
    m_endedFormatting.clear();
    m_reopensFormatting = false;
    m_open.clear();
    m_at = 0;
    // Offsets half set are not to be regenerated through between the walk's slices.
    m_tree.m_building = true;
    if (!BeginRoot()) return EndWalk(false);
  }
  // Asking the clock at every node would cost more than some nodes take.
  constexpr int kNodesPerAsk = 64;
  int nodes = 0;
  while (!m_open.empty()) {
    Open& parent = m_open.back();
    if (parent.child == parent.node->GetChildCount()) {
      CloseElement(parent.node);
      m_open.pop_back();
    } else {
      CETreeNode* node = parent.node->GetChild(parent.child++);
      const int depth = parent.depth + 1;
      if (node->type != CETreeNode::kElement) {
        if (!MapLeaf(node, parent.node)) return EndWalk(false);
      } else {
        const Opened opened = OpenElement(node, depth);
        if (opened == Opened::Failed) return EndWalk(false);
        if (opened == Opened::Children) m_open.push_back(Open{node, 0, depth});
      }
    }
    if (stop && ++nodes % kNodesPerAsk == 0 && !m_open.empty() && stop()) return false;
  }
  return EndWalk(EndRoot() && !m_reopensFormatting);
}

bool CETreeMapper::EndWalk(bool fits) {
  m_walk = fits ? WalkState::Fits : WalkState::Refused;
  m_open.clear();
  m_tree.m_building = false;
  return true;
}

bool CETreeMapper::BeginRoot() {
  CETreeNode& root = m_tree.Root();
  if (root.type != CETreeNode::kElement || !IsNamed(&root, u"html")) return false;
  const int length = m_text.GetLength();
  // The prolog: an XML declaration, the DOCTYPE, comments before the root.
  for (;;) {
    m_at = SkipBlanks(m_at);
    if (m_at + 1 >= length || m_text[m_at] != u'<' || (m_text[m_at + 1] != u'!' && m_text[m_at + 1] != u'?')) break;
    const int end = CommentEnd(m_at);
    if (end < 0) return false;
    m_at = end + 1;
  }
  const Opened opened = OpenElement(&root, 0);
  if (opened == Opened::Children) m_open.push_back(Open{&root, 0, 0});
  return opened != Opened::Failed;
}

bool CETreeMapper::EndRoot() {
  const int length = m_text.GetLength();
  // The epilogue: comments and blanks after the root.
  for (;;) {
    const int from = m_at;
    m_at = SkipBlanks(m_at);
    NoteGap(from, m_at);
    if (m_at >= length) return true;
    if (m_text.Mid(m_at, 4) != u"<!--") return false;
    const int end = CommentEnd(m_at);
    if (end < 0) return false;
    m_at = end + 1;
  }
}

void CETreeMapper::LayOut(CETreeNode* node) {
  node->m_break = m_kinds.Of(node->m_tag);
  node->m_indent = node->m_parent ? node->m_parent->m_indent + 10 * node->IndentStep() : 0;
}

bool CETreeMapper::MapLeaf(CETreeNode* node, const CETreeNode* parent) {
  LayOut(node);
  // A node without text (a run of blanks the tree leaves out, a node of no kind) sits where the
  // cursor stands.
  if (node->IsEmptyNode()) {
    SetEmptyAt(node, m_at);
    return true;
  }
  int end = -1;
  if (RunsToEndTag(parent)) {
    end = FindEndTag(m_at, parent->m_tag);
    if (end < 0 && IsNamed(parent, u"plaintext")) end = m_text.GetLength();
  } else {
    end = NextMarkup(m_at);
  }
  if (end <= m_at) return false;
  node->m_start = m_at;
  node->m_contStart = m_at;
  node->m_contEnd = end - 1;
  node->m_end = end - 1;
  Add(m_at, end, IsNamed(parent, u"style") ? Piece::Css : Piece::Text, node);
  m_at = end;
  return true;
}

CETreeMapper::Opened CETreeMapper::OpenElement(CETreeNode* node, int depth) {
  if (depth > kMaxDepth) return Opened::Failed;
  LayOut(node);
  const int at = SkipGap(m_at);
  if (node->m_tag == u"!") {
    if (at + 1 >= m_text.GetLength() || m_text[at] != u'<' || (m_text[at + 1] != u'!' && m_text[at + 1] != u'?'))
      return Opened::Failed;
    const int end = CommentEnd(at);
    if (end < 0) return Opened::Failed;
    node->m_start = at;
    node->m_contStart = end + 1;
    node->m_contEnd = end;
    node->m_end = end;
    Add(at, end + 1, Piece::Comment, node);
    m_at = end + 1;
    return Opened::Ended;
  }
  bool found = TagAt(at, node->m_tag, false);
  int tagEnd = found ? TagEnd(at) : -1;
  if (found && tagEnd < 0) return Opened::Failed;
  const bool meta = IsNamed(node, u"meta");
  // A META the text has elsewhere or not at all is one the design page alone carries.
  if (found && meta && MetaSignature(m_text.Mid(at, tagEnd + 1 - at)) != MetaSignature(node->m_strOpenTag)) found = false;
  if (!found) {
    if (meta && node->GetChildCount() == 0) {
      SetEmptyAt(node, m_at);
      m_movedMetas.push_back(MetaSignature(node->m_strOpenTag));
      return Opened::Ended;
    }
    if (!MayBeImplied(node)) return Opened::Failed;
    node->m_start = m_at;
    node->m_contStart = m_at;
  } else {
    node->m_start = at;
    node->m_contStart = tagEnd + 1;
    Add(at, tagEnd + 1, Piece::StartTag, node);
    m_at = tagEnd + 1;
  }

  switch (node->elem_type) {
    case CETreeNode::kTitle: {
      const int close = FindEndTag(m_at, node->m_tag);
      const int closeEnd = close < 0 ? -1 : TagEnd(close);
      if (closeEnd < 0) return Opened::Failed;
      if (close > m_at) Add(m_at, close, Piece::Text, node);
      node->m_contEnd = close - 1;
      Add(close, closeEnd + 1, Piece::EndTag, node);
      node->m_end = closeEnd;
      // The title's own child nodes hold no text, at the content start, as written.
      for (int i = 0; i < node->GetChildCount(); ++i) {
        LayOut(node->GetChild(i));
        SetEmptyAt(node->GetChild(i), node->m_contStart);
      }
      m_at = closeEnd + 1;
      return Opened::Ended;
    }
    case CETreeNode::kRawText:
      if (!node->m_contAttr.m_text.IsEmpty()) {
        for (int i = 0; i < node->GetChildCount(); ++i) LayOut(node->GetChild(i));
        const int close = FindEndTag(m_at, node->m_tag);
        const int closeEnd = close < 0 ? -1 : TagEnd(close);
        if (closeEnd < 0) return Opened::Failed;
        if (close > m_at) Add(m_at, close, IsNamed(node, u"style") ? Piece::Css : Piece::Text, node);
        node->m_contEnd = close - 1;
        Add(close, closeEnd + 1, Piece::EndTag, node);
        node->m_end = closeEnd;
        m_at = closeEnd + 1;
        return Opened::Ended;
      }
      break;
    case CETreeNode::kWithChildren:
    case CETreeNode::kEmptyElement:
      break;
    default:
      return Opened::Failed;
  }
  // Its children follow, then its end (CloseElement).
  return Opened::Children;
}

void CETreeMapper::CloseElement(CETreeNode* node) {
  const int at = SkipGap(m_at);
  const int end = TagAt(at, node->m_tag, true) ? TagEnd(at) : -1;
  if (EndsFormattingScope(node))
    std::erase_if(m_endedFormatting, [node](const CETreeNode* ended) { return node->IsAncestorOf(ended); });
  if (end < 0) {
    if (IsFormatting(node)) m_endedFormatting.push_back(node);
    // Ended by what follows, as the parser ends it: no end tag of its own.
    node->m_contEnd = m_at - 1;
    node->m_end = m_at - 1;
    return;
  }
  node->m_contEnd = at - 1;
  Add(at, end + 1, Piece::EndTag, node);
  node->m_end = end;
  m_at = end + 1;
}

bool CETreeMapper::RunsToEndTag(const CETreeNode* parent) const {
  return CETreeImpl::IsRawTextParent(parent) || IsNamed(parent, u"textarea") || IsNamed(parent, u"title");
}

void CETreeMapper::SetEmptyAt(CETreeNode* node, int at) {
  node->m_start = at;
  node->m_contStart = at;
  node->m_end = at - 1;
  node->m_contEnd = at - 1;
}

// ---- Reading the text ---------------------------------------------------------------------------

int CETreeMapper::SkipBlanks(int at) const {
  while (at < m_text.GetLength() && IsBlank(m_text[at])) ++at;
  return at;
}

int CETreeMapper::SkipGap(int at) {
  for (;;) {
    const int from = at;
    at = SkipBlanks(at);
    NoteGap(from, at);
    if (m_movedMetas.empty() || !TagAt(at, u"meta", false)) return at;
    const int end = TagEnd(at);
    if (end < 0) return at;
    const auto moved = std::find(m_movedMetas.begin(), m_movedMetas.end(), MetaSignature(m_text.Mid(at, end + 1 - at)));
    if (moved == m_movedMetas.end()) return at;
    m_movedMetas.erase(moved);
    at = end + 1;
  }
}

void CETreeMapper::NoteGap(int from, int to) {
  if (m_endedFormatting.empty()) return;
  for (int i = from; i < to; ++i)
    if (m_text[i] != u' ') m_reopensFormatting = true;
}

bool CETreeMapper::TagAt(int at, const CString& name, bool end) const {
  const int length = m_text.GetLength();
  if (at >= length || m_text[at] != u'<') return false;
  int i = at + 1;
  if (end) {
    if (i >= length || m_text[i] != u'/') return false;
    ++i;
  }
  if (name.IsEmpty() || i + name.GetLength() > length) return false;
  for (int k = 0; k < name.GetLength(); ++k)
    if (Lower(m_text[i + k]) != Lower(name[k])) return false;
  i += name.GetLength();
  return i >= length || IsBlank(m_text[i]) || m_text[i] == u'/' || m_text[i] == u'>';
}

int CETreeMapper::TagEnd(int at) const {
  const int length = m_text.GetLength();
  char16_t quote = 0;
  for (int i = at + 1; i < length; ++i) {
    const char16_t c = m_text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'>') return i;
    if (c != u'=') continue;
    // A quote opens a value only right after the '=' (blanks between).
    int value = i + 1;
    while (value < length && IsBlank(m_text[value])) ++value;
    if (value < length && (m_text[value] == u'"' || m_text[value] == u'\'')) {
      quote = m_text[value];
      i = value;
    }
  }
  return -1;
}

int CETreeMapper::CommentEnd(int at) const {
  if (m_text.Mid(at, 4) == u"<!--") {
    if (m_text.Mid(at + 4, 1) == u">") return at + 4;
    if (m_text.Mid(at + 4, 2) == u"->") return at + 5;
    const int close = m_text.Find(u"-->", at + 4);
    return close < 0 ? -1 : close + 2;
  }
  return m_text.Find(u'>', at + 2);
}

int CETreeMapper::NextMarkup(int at) const {
  const int length = m_text.GetLength();
  for (int i = at; i + 1 < length; ++i) {
    if (m_text[i] != u'<') continue;
    const char16_t next = m_text[i + 1];
    if (IsLetter(next) || next == u'/' || next == u'!' || next == u'?') return i;
  }
  return length;
}

int CETreeMapper::FindEndTag(int at, const CString& name) const {
  for (int i = m_text.Find(u"</", at); i >= 0; i = m_text.Find(u"</", i + 2))
    if (TagAt(i, name, true)) return i;
  return -1;
}

CString CETreeMapper::MetaSignature(const CString& tag) {
  CString out;
  for (int i = 0; i < tag.GetLength(); ++i) {
    const char16_t c = tag[i];
    if (IsBlank(c) || c == u'"' || c == u'\'' || c == u'/') continue;
    out += Lower(c);
  }
  return out;
}

void CETreeMapper::Add(int from, int to, Piece kind, const CETreeNode* node) {
  m_segments.push_back(Segment{from, to, kind, node});
}

// ---- Writing ------------------------------------------------------------------------------------

void CETreeMapper::BeginWrite(CETreeNodeView& view) {
  m_view = &view;
  m_next = 0;
  m_written = 0;
  m_done = false;
  m_tree.m_building = true;
  view.ClearAll();
  view.MoveWritePosToEnd();
  view.ApplyBaseStyle();
  // The text's lines are known: the control makes room for all of them at once.
  view.ReserveParagraphs(static_cast<int>(std::count(m_text.str().begin(), m_text.str().end(), u'\r')) + 1);
  view.BeginBatch();
}

bool CETreeMapper::Write(const std::function<bool()>& stop) {
  // The segments came in the text's order; between them stand blanks, and the prolog and
  // epilogue around the root.
  while (m_next < m_segments.size()) {
    WriteSegment(m_segments[m_next++]);
    if (stop && m_next < m_segments.size() && stop()) return false;
  }
  if (m_written < m_text.GetLength()) m_view->AppendText(m_text.Mid(m_written));
  m_written = m_text.GetLength();
  EndWrite();
  m_done = true;
  return true;
}

void CETreeMapper::WriteSegment(const Segment& segment) {
  CETreeNodeView& view = *m_view;
  if (segment.from > m_written) view.AppendText(m_text.Mid(m_written, segment.from - m_written));
  const CString slice = m_text.Mid(segment.from, segment.to - segment.from);
  const CETreeNode* node = segment.node;
  CETreeNodeText piece;
  switch (segment.kind) {
    case Piece::StartTag:
      CETreeImpl::ColourStartTag(piece, slice, node->m_openAttr.m_tag.IsEmpty() ? node->m_tag : node->m_openAttr.m_tag);
      break;
    case Piece::EndTag:
      CETreeImpl::ColourEndTag(piece, slice, node->m_closeAttr.m_tag.IsEmpty() ? node->m_tag : node->m_closeAttr.m_tag);
      break;
    case Piece::Comment:
      CETreeImpl::ColourComment(piece, slice);
      break;
    case Piece::Css:
      CETreeImpl::ColourCss(piece, slice, u"STYLE");
      break;
    case Piece::Text:
      piece.AddWholeText(slice, node->m_contAttr.m_tag.IsEmpty() ? node->m_tag : node->m_contAttr.m_tag);
      break;
  }
  view.InsertStyledText(piece);
  m_written = segment.to;
}

void CETreeMapper::EndWrite() {
  m_view->EndBatch();
  m_tree.m_building = false;
}

bool CETreeMapper::TookText() const { return m_done && m_view->GetTextLength() == m_text.GetLength(); }
