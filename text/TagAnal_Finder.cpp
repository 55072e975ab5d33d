// The finder tree: nodes, construct names, the dispatcher, the top-level scan, the element
// rule with its recovery from missing, stray and foreign end tags, and the incremental
// re-parse after an edit.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/base/CharClass.h"
#include "platform/base/SmallCharSet.h"
#include "text/TagAnalConstructs.h"
#include "text/TagRest.h"

using CFinder = CTagAnal::CFinder;

// ---- Owning pointer -----------------------------------------------------------------------------

CTagAnal::CFinderPtr& CTagAnal::CFinderPtr::operator=(const CFinderPtr& other) {
  if (this == &other) return *this;
  CFinder* p = other.m_p;
  other.m_p = nullptr;
  delete m_p;
  m_p = p;
  return *this;
}

// Copying hands the node over as moving does.
CTagAnal::CFinderPtr& CTagAnal::CFinderPtr::operator=(CFinderPtr&& other) noexcept {
  return *this = static_cast<const CFinderPtr&>(other);
}

CTagAnal::CFinderPtr::~CFinderPtr() { delete m_p; }

// ---- Node ---------------------------------------------------------------------------------------

CFinder::CFinder(CFinder* parentNode) : parent(parentNode) {
  attrs.owner = this;
  if (parentNode) {
    anal = parentNode->anal;
    depth = parentNode->depth + 1;
  }
}

CFinder::~CFinder() = default;

CHtmlStr& CFinder::Html() const { return anal->text; }
const CString& CFinder::Text() const { return anal->text.GetText(); }
int CFinder::Length() const { return anal->text.GetLength(); }

CFinder* CFinder::LastChild() const {
  return children.GetSize() ? children[children.GetSize() - 1].Get() : nullptr;
}

void CFinder::Reset() {
  elem = CRange();
  stag = CRange();
  etag = CRange();
  attrs.RemoveAll();
  children.RemoveAll();
  name.Empty();
  type = kRootNode;
  horizon = -1;
  Html().ClearAnalysis();
}

void CFinder::SetAllEnds(int index) {
  elem.last = stag.last = etag.first = etag.last = index;
}

int CFinder::GetEndTagRule(LPCWSTR tagName) const {
  return GetTagsInfo().GetEndTagRule(tagName);
}

int CFinder::ShouldStop() { return anal && anal->IsCancelled() ? 1 : 0; }
void CFinder::StopHere() { anal->stopPos = elem.first - 1; }

bool CFinder::BeginAt(int a) {
  elem.first = stag.first = a;
  if (!ShouldStop()) return true;
  StopHere();
  return false;
}
void CFinder::SetStopPos(int index) { anal->stopPos = index; }
int CFinder::GetStopPos() const { return anal->stopPos; }

// ---- Construct names ----------------------------------------------------------------------------

namespace {

// Whether trimming may change the name: every white space character lies below '!' or beyond
// ASCII, and names are mostly plain ASCII letters.
bool MayEndInSpace(const CString& name) {
  const std::u16string& n = name.str();
  const auto maySpace = [](char16_t c) { return c <= u' ' || c >= 0x80; };
  return !n.empty() && (maySpace(n.front()) || maySpace(n.back()));
}

}  // namespace

CString CFinder::GetConstructName(int a) const {
  const CHtmlStr& h = Html();
  const std::u16string& s = Text().str();
  // The character after the '<' picks the kind, so a start tag, the most common, costs no
  // comparison with the markup declarations.
  const bool open = a >= 0 && static_cast<std::size_t>(a) + 1 < s.size() && s[static_cast<std::size_t>(a)] == u'<';
  const char16_t second = open ? s[static_cast<std::size_t>(a) + 1] : u'\0';
  if (second == u'!') {
    if (h.StartsWithAt(a, u"<!--[")) return u"!--[";
    if (h.StartsWithAt(a, u"<!--")) return u"!";
    if (h.StartsWithAt(a, u"<![")) return u"![";
    return u"!doctype";
  }
  if (second == u'?') return u"?";
  if (second == u'/') {
    const std::size_t c = s.find(u'>', static_cast<std::size_t>(a));
    if (c == std::u16string::npos) return u"/";
    return CString(s.substr(static_cast<std::size_t>(a) + 1, c - a - 1));
  }
  // A tab or a line break ends the name as a blank does.
  static constexpr SmallCharSet kNameEnd(u"> /<?'\"\t\r\n");
  const int c = kNameEnd.FindIn(s, a + 1);
  if (c < 0) return CString();
  CString n(std::u16string_view(s).substr(static_cast<std::size_t>(a) + 1, static_cast<std::size_t>(c - a - 1)));
  if (MayEndInSpace(n)) n.Trim();
  return n;
}

namespace {

bool IsNameChar(WCHAR c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'_' || c == u':' || c == u'.' || c >= 0x80;
}

}  // namespace

bool CFinder::IsOwnEndTagAt(int g) const {
  const int L = name.GetLength();
  if (L == 0) return false;
  const CHtmlStr& h = Html();
  if (!h.StartsWithAt(g, u"</") || !h.StartsWithAt(g + 2, name.GetString())) return false;
  // "</divx>" is not the end tag of a div.
  const int after = g + 2 + L;
  return after >= Length() || !IsNameChar(Text().str()[static_cast<std::size_t>(after)]);
}

int CFinder::FindTagEndFrom(int a) const {
  const int len = Length();
  if (a >= len) return -1;
  const std::u16string& s = Text().str();
  const std::size_t n = s.size();
  std::size_t p = static_cast<std::size_t>(a);
  for (;;) {
    // Compared in place: the general search for any of a set tries each of its characters.
    while (p < n && s[p] != u'>' && s[p] != u'"' && s[p] != u'\'') ++p;
    if (p == n) return len - 1;
    if (s[p] == u'>') return static_cast<int>(p);
    const std::size_t close = s.find(s[p], p + 1);
    if (close == std::u16string::npos) return len - 1;  // the quote runs to the end
    p = close + 1;
  }
}

int CFinder::FindStartTag(int a, int& tagEnd) {
  const int len = Length();
  const int e = FindTagEndFrom(a);
  tagEnd = e;
  if (e < 0) {
    SetAllEnds(len - 1);
    return 0;
  }
  horizon = std::max(horizon, e);
  if (Html().IsSlashBefore(e) && e > a) {
    SetAllEnds(e);
    return 0;
  }
  stag.last = e;
  return 1;
}

int CFinder::FindStartTagInRest(CTagRest& rest, int a, int& tagEnd) {
  const int e = rest.FindLeadingTagEnd();
  tagEnd = e;
  if (e < 0) {
    SetAllEnds(Length() - 1);
    return 0;
  }
  if (Html().IsSlashBefore(e) && e > a) {
    SetAllEnds(e);
    return 0;
  }
  stag.last = e;
  return 1;
}

int CFinder::CloseAtEndTag(int f, int nameLength) {
  const int len = Length();
  const int i = Html().SkipBlanks(f + 2 + nameLength);
  if (i >= len) {
    elem.last = etag.first = etag.last = len - 1;
    return 0;
  }
  if (Text().str()[static_cast<std::size_t>(i)] != u'>') return -1;
  elem.last = i;
  etag.first = f;
  etag.last = i;
  return 1;
}

// ---- Dispatcher ---------------------------------------------------------------------------------

namespace {

// Parses a new node; a stopped parse deletes it.
CFinder* Adopt(CFinder* child, int a, int& stopped, int* mode) {
  if (!child) return nullptr;
  if (child->Parse(a, mode) < 0) {
    delete child;
    stopped = 1;
    return nullptr;
  }
  child->horizon = std::max(child->horizon, child->elem.last);
  if (CFinder* last = child->LastChild()) child->horizon = std::max(child->horizon, last->horizon);
  return child;
}

template <class T>
CFinder* Make(CFinder* parent) {
  return new (parent->anal->NodePool()) T(parent);
}

struct NamedKind {
  const char16_t* name;
  CFinder* (*make)(CFinder* parent);
  bool exact = false;  // the name must match in case too
};

// The class of the name among a family of constructs, the first match in table order; null
// for another name.
template <std::size_t N>
CFinder* MakeNamed(const NamedKind (&family)[N], const CString& name, CFinder* parent) {
  // Most names differ from a kind's in their first character, which rules the kind out
  // before the whole comparison (the exact kinds start with a mark, not a letter). Beyond
  // ASCII a character may fold to a letter: only the whole comparison tells.
  const char16_t first = name.IsEmpty() ? u'\0' : name[0];
  const bool blind = first >= 0x80;
  for (const NamedKind& kind : family)
    if ((blind || CharToLower16(kind.name[0]) == CharToLower16(first)) &&
        (kind.exact ? name == kind.name : name.CompareNoCase(kind.name) == 0))
      return kind.make(parent);
  return nullptr;
}

}  // namespace

CFinder* CFinder::CreateChildAt(int a, int& stopped, int* mode) {
  // Names that make their own construct whatever the tag dictionary says.
  static const NamedKind kConstructs[] = {
      {u"!--[", &Make<CF_PI>, true},    {u"!", &Make<CF_comment>, true},
      {u"?", &Make<CF_question>, true}, {u"!doctype", &Make<CF_DTD>, true},
      {u"style", &Make<CF_style>},      {u"script", &Make<CF_script>},
      {u"html", &Make<CF_html>},        {u"body", &Make<CF_body>},
      {u"head", &Make<CF_head>},        {u"comment", &Make<CF_htmlcomment>},
      {u"xml", &Make<CF_xml>},          {u"![", &Make<CF_cdata>},
  };
  stopped = 0;
  if (CFinder* taken = anal->TakeSpare(a, depth + 1, mode)) {
    taken->parent = this;
    return taken;
  }
  CString n = GetConstructName(a);
  if (MayEndInSpace(n)) n.Trim();
  CFinder* child = MakeNamed(kConstructs, n, this);
  if (!child) {
    const int rule = GetEndTagRule(n.GetString());
    if (rule == tag_info::kNoEndTag) {
      child = n.CompareNoCase(u"br") == 0 ? Make<CF_br>(this) : Make<CF_type2>(this);
    } else if (rule == tag_info::kEndTagRequired) {
      child = Make<CF_type1>(this);
    } else if (rule == tag_info::kEndTagAroundOptional) {
      return CreateType4Child(n, a, stopped, mode);
    } else if (rule == tag_info::kEndTagOptional) {
      return CreateType3Child(n, a, stopped, mode);
    } else if (!n.IsEmpty()) {
      child = Make<CF_others>(this);
    }
    // These kinds take the name of their start tag, which is read already.
    if (child) child->name = std::move(n);
  }
  return Adopt(child, a, stopped, mode);
}

CFinder* CFinder::CreateType3Child(const CString& n, int a, int& stopped, int* mode) {
  static const NamedKind kFamily[] = {
      {u"dd", &Make<CF_dd>},         {u"dt", &Make<CF_dt>},
      {u"li", &Make<CF_li>},         {u"option", &Make<CF_option>},
      {u"p", &Make<CF_p>},           {u"plaintext", &Make<CF_plaintext>},
      {u"rt", &Make<CF_rt>},
  };
  return Adopt(MakeNamed(kFamily, n, this), a, stopped, mode);
}

CFinder* CFinder::CreateType4Child(const CString& n, int a, int& stopped, int* mode) {
  static const NamedKind kFamily[] = {
      {u"dir", &Make<CF_dir>},   {u"dl", &Make<CF_dl>},         {u"menu", &Make<CF_menu>},
      {u"ol", &Make<CF_ol>},     {u"ruby", &Make<CF_ruby>},     {u"select", &Make<CF_select>},
      {u"ul", &Make<CF_ul>},
  };
  return Adopt(MakeNamed(kFamily, n, this), a, stopped, mode);
}

CFinder* CFinder::CreateCloseTagOnly(int a) {
  if (CFinder* taken = anal->TakeSpare(a, depth + 1, nullptr)) {
    taken->parent = this;
    return taken;
  }
  int stopped = 0;
  return Adopt(Make<CF_closeTagOnly>(this), a, stopped, nullptr);
}

int CFinder::AppendChild(CFinder* child, int stopped, int index, int& pos) {
  if (!child) {
    pos = index + 1;
    return stopped ? -1 : 0;
  }
  children.Add(CFinderPtr(child));
  pos = std::max(child->elem.last + 1, index + 1);
  return 1;
}

int CFinder::AppendChildAt(int index, int* mode, int& pos) {
  int stopped = 0;
  CFinder* child = CreateChildAt(index, stopped, mode);
  return AppendChild(child, stopped, index, pos);
}

// ---- Top-level scan -----------------------------------------------------------------------------

namespace {

// The scan of the root's children from pos; "</" makes a stray end tag node.
int ScanTopLevel(CFinder& node, int pos, int* mode) {
  const std::u16string& s = node.Text().str();
  const int len = node.Length();
  for (;;) {
    const std::size_t found = s.find(u'<', static_cast<std::size_t>(std::max(pos, 0)));
    if (found == std::u16string::npos) return 0;
    const int d = static_cast<int>(found);
    if (d == len - 1) return 0;
    const int r = s[found + 1] == u'/' ? node.AppendChild(node.CreateCloseTagOnly(d), 0, d, pos)
                                       : node.AppendChildAt(d, mode, pos);
    if (r < 0) return -1;
    if (r > 0 && node.CaughtUpWithOldTree()) return 0;
  }
}

// The scans up to the head end or the body start tag: every '<' goes to the dispatcher.
void ScanWithMode(CFinder& node, int a, int mode) {
  node.Reset();
  node.elem.first = a;
  node.elem.last = node.Length() - 1;
  const std::u16string& s = node.Text().str();
  int pos = a;
  for (;;) {
    const std::size_t found = s.find(u'<', static_cast<std::size_t>(std::max(pos, 0)));
    if (found == std::u16string::npos) return;
    // A stopped child is passed over like a missing one.
    node.AppendChildAt(static_cast<int>(found), &mode, pos);
  }
}

}  // namespace

int CFinder::Parse(int a, int* mode) {
  Reset();
  elem.first = a;
  elem.last = Length() - 1;
  if (ShouldStop()) {
    StopHere();
    return -1;
  }
  return ScanTopLevel(*this, a, mode);
}

int CFinder::ParseUpToHeadEnd(int a) {
  ScanWithMode(*this, a, CTagAnal::kParseHeadOnly);
  return 0;
}

int CFinder::ParseUpToBodyTag(int a) {
  ScanWithMode(*this, a, CTagAnal::kParseUpToBodyTag);
  return 0;
}

int CFinder::ParseChildren(int a) {
  // Continues the root's children after an edit exactly as the top-level scan would
  // have made them, stray end tags included.
  elem.last = Length() - 1;
  return ScanTopLevel(*this, a, nullptr);
}

// ---- Element rule -------------------------------------------------------------------------------

int CFinder::ParseElement(int a, int* mode) {
  if (!BeginAt(a)) return -1;
  const int len = Length();
  int e = 0;
  if (!FindStartTag(a, e)) return 0;
  if (mode && *mode == kParseUpToBodyTag && name.CompareNoCase(u"body") == 0) {
    etag.first = etag.last = e;
    elem.last = len - 1;
    return 0;
  }
  if (AtDepthLimit()) {
    // Too deep: the start tag stands alone and its content stays with the parent.
    SetAllEnds(e);
    return 0;
  }
  return ChildLoop(e, mode, true);
}

int CFinder::ContinueChildren(int x) {
  if (AtDepthLimit()) {
    SetAllEnds(stag.last >= 0 ? stag.last : x - 1);
    return 0;
  }
  return ChildLoop(x, nullptr, false);
}

int CFinder::ChildLoop(int pos, int* mode, bool modeRules) {
  const int len = Length();
  const std::u16string& s = Text().str();
  const int L = name.GetLength();
  for (;;) {
    const std::size_t found = s.find(u'<', static_cast<std::size_t>(std::max(pos, 0)));
    if (found == std::u16string::npos || static_cast<int>(found) >= len - 1) {
      elem.last = etag.first = etag.last = len - 1;
      horizon = len - 1;
      return 0;
    }
    const int g = static_cast<int>(found);
    if (s[found + 1] != u'/') {
      const int r = AppendChildAt(g, mode, pos);
      if (r < 0) return -1;
      if (r > 0 && CaughtUpWithOldTree()) return 0;
      const CFinder* child = r > 0 ? LastChild() : nullptr;
      if (child && modeRules && mode && *mode == kParseHeadOnly &&
          child->name.CompareNoCase(u"head") == 0 && name.CompareNoCase(u"html") == 0) {
        elem.last = len - 1;
        etag.first = etag.last = child->elem.last;
        horizon = len - 1;
        return 0;
      }
      continue;
    }
    if (!IsOwnEndTagAt(g)) {
      // A foreign end tag ends this element before it.
      elem.last = etag.first = etag.last = g - 1;
      horizon = std::max(horizon, std::min(len - 1, g + 2 + L));
      return 0;
    }
    const int i = Html().SkipBlanks(g + L + 2);
    if (i >= len) {
      elem.last = etag.first = etag.last = len - 1;
      horizon = len - 1;
      return 0;
    }
    horizon = std::max(horizon, i);
    if (s[static_cast<std::size_t>(i)] == u'>') {
      elem.last = i;
      etag.first = g;
      etag.last = i;
      return 1;
    }
    elem.last = g + L + 1;
    etag.first = g;
    etag.last = g + L + 1;
    return 0;
  }
}

// ---- Entries of the analyser --------------------------------------------------------------------

int CFinder::ParseRoot(int start) {
  if (Parse(start, nullptr) >= 0) return -1;
  const int p = GetStopPos();
  return p < 0 ? -2 : p;
}

int CFinder::ParseAndTrim(int start) {
  const int r = ParseRoot(start);
  if (r == -2) {
    Html().SetText(u"");
  } else if (r >= 0) {
    Html().SetText(Text().Left(r).GetString());
  }
  return r;
}

// ---- Incremental re-parse -----------------------------------------------------------------------

void CFinder::InvalidateFrom(int x) {
  // A node is reopened when the edit lies in it or in the text it read to decide its end.
  if (elem.Holds(x) || (parent && horizon >= x)) {
    // Its old end is its end again if its children catch up with the old ones behind the
    // edit, unless its own start tag is read again.
    if (anal->m_tailStart >= 0 && parent && elem.last >= 0 && !stag.Holds(x))
      anal->m_oldEnds.push_back({this, elem.last, etag, horizon});
    elem.last = -1;
    etag = CRange();
    horizon = -1;
  }
  if (stag.Holds(x)) {
    stag.last = -1;
    attrs.RemoveAll();
    name.Empty();
  }
  const INT_PTR n = children.GetSize();
  INT_PTR k = 0;
  for (; k < n; ++k) {
    const CFinder* c = children[k].Get();
    if (c->stag.last < 0 || c->stag.last >= x || c->elem.Holds(x) || c->horizon >= x) break;
  }
  if (k == n) return;
  CFinder* c = children[k].Get();
  const bool keep = c->stag.last >= 0 && c->stag.last < x;
  const INT_PTR from = keep ? k + 1 : k;
  if (from < n) {
    if (anal->m_tailStart >= 0) KeepTailNodes(from, true);
    children.RemoveAt(from, n - from);
  }
  if (keep) c->InvalidateFrom(x);
}

void CFinder::KeepTailNodes(INT_PTR from, bool staying) {
  // The nodes that began in the unchanged tail wait to be taken over; those of a node that
  // began before it, the one across the edit, are looked for inside it. That node goes, so
  // its children's old parent is not remembered. A spare keeps the shift it has still to
  // take (its start is read with it), so that passing over many of them moves none.
  for (INT_PTR i = from; i < children.GetSize(); ++i) {
    const CFinder* c = children[i].m_p;
    const int first = c->elem.first + c->m_unmoved;
    if (first >= anal->m_tailStart)
      anal->m_spares.push_back({first, CFinderPtr(children[i].ReleaseUnmoved()), staying ? this : nullptr});
    else if (c->elem.last + c->m_unmoved >= anal->m_tailStart)
      children[i]->KeepTailNodes(0, false);
  }
}

bool CFinder::CaughtUpWithOldTree() { return anal->m_lastTaken >= 0 && anal->CatchUp(*this); }

int CFinder::ContinueParse() {
  if (elem.first < 0) return 0;
  if (HasChildren()) {
    CFinder* last = LastChild();
    if (last->IsOpen() && last->ContinueParse() == -1) return -1;
    if (ParseChildren(last->elem.last + 1) == -1) return -1;
  } else if (Parse(elem.first, nullptr) == -1) {
    return -1;
  }
  horizon = std::max(horizon, elem.last);
  if (CFinder* last = LastChild()) horizon = std::max(horizon, last->horizon);
  return 0;
}

int CFinder::Reparse(int x) {
  InvalidateFrom(x);
  // Each level's cut-off children were added after those of the levels around it.
  std::sort(anal->m_spares.begin(), anal->m_spares.end(),
            [](const CSpare& a, const CSpare& b) { return a.first < b.first; });
  return ContinueParse();
}

namespace {

void Move(CTagAnal::CRange& range, int delta) {
  if (range.first >= 0) range.first += delta;
  if (range.last >= 0) range.last += delta;
}

}  // namespace

void CFinder::MoveBy(int delta) {
  Move(elem, delta);
  Move(stag, delta);
  Move(etag, delta);
  if (horizon >= 0) horizon += delta;
  // Text offsets are counted afresh over the whole page, as for a new node.
  textRange = CRange();
  for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
    CAttr& a = attrs[i];
    Move(a.name, delta);
    Move(a.value, delta);
    for (INT_PTR k = 0; k < a.parts.GetSize(); ++k) Move(a.parts[k], delta);
  }
  for (const CFinderPtr& c : children)
    if (c.m_p) c.m_p->m_unmoved += delta;
}

void CTagAnal::FindUnchangedTail(LPCWSTR newText) {
  const std::u16string& old = text.GetText().str();
  const std::size_t newLength = CHtmlStr::MeasureText(newText);
  const std::size_t common = std::min(old.size(), newLength);
  // From the ends, a block at a time while the blocks are equal, then a character at a time.
  constexpr std::size_t kBlock = 1024;
  std::size_t same = 0;
  while (same + kBlock <= common &&
         std::memcmp(old.data() + old.size() - same - kBlock, newText + newLength - same - kBlock,
                     kBlock * sizeof(char16_t)) == 0)
    same += kBlock;
  while (same < common && old[old.size() - same - 1] == newText[newLength - same - 1]) ++same;
  m_tailStart = static_cast<int>(old.size() - same);
  m_shift = static_cast<int>(newLength) - static_cast<int>(old.size());
}

CFinder* CTagAnal::TakeSpare(int index, int depth, const int* mode) {
  if (m_tailStart < 0 || mode || m_spares.empty()) return nullptr;
  const int old = index - m_shift;
  if (old < m_tailStart) return nullptr;
  const auto it = std::lower_bound(m_spares.begin(), m_spares.end(), old,
                                   [](const CSpare& s, int first) { return s.first < first; });
  if (it == m_spares.end() || it->first != old || !it->node.m_p || it->node.m_p->depth != depth)
    return nullptr;
  // Moved at once by what it had still to take and by this edit: its parent reads its end.
  CFinder* node = it->node.ReleaseUnmoved();
  const int delta = node->m_unmoved + m_shift;
  node->m_unmoved = 0;
  node->MoveBy(delta);
  m_lastTaken = it - m_spares.begin();
  m_lastTakenNode = node;
  return node;
}

bool CTagAnal::CatchUp(CFinder& node) {
  const std::size_t taken = static_cast<std::size_t>(m_lastTaken);
  m_lastTaken = -1;
  if (m_spares[taken].owner != &node || node.LastChild() != m_lastTakenNode) return false;
  // The node continues as it did in the old tree from the taken child on: the same rule
  // (its start tag was not read again), no mode, and the same text behind, moved.
  const COldEnd* old = nullptr;
  if (&node != &root) {
    for (const COldEnd& e : m_oldEnds)
      if (e.node == &node) old = &e;
    if (!old) return false;
  }
  for (std::size_t i = taken + 1; i < m_spares.size() && m_spares[i].owner == &node; ++i) {
    CFinder* c = m_spares[i].node.ReleaseUnmoved();
    c->m_unmoved += m_shift;
    node.children.Add(CFinderPtr(c));
  }
  if (old) {
    node.elem.last = old->last + m_shift;
    node.etag = old->etag;
    Move(node.etag, m_shift);
    node.horizon = old->horizon + m_shift;
  }
  return true;
}
