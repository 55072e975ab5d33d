// Colour output of the finder tree for the source view (class map, styled ranges, HTML
// spans) and the offsets of every node's text within the page's text content.
#include <algorithm>
#include <memory>

#include "text/TagAnalConstructs.h"
#include "text/ITagCssParser.h"

using CFinder = CTagAnal::CFinder;

// ---- Text offsets -------------------------------------------------------------------------------

int CFinder::ComputeChildTextOffsets(int o, int before, bool tail, int after) {
  // Needs at least one child, which both callers check first. The running offset o advances by the
  // text before the first child, the children's own text, the gaps between them and, if tail is
  // set, the text after the last one.
  o += GetText(before, ChildAt(0)->elem.first - 1).GetLength();
  const INT_PTR n = ChildCount();
  for (INT_PTR k = 0; k < n; ++k) {
    CFinder* c = ChildAt(k);
    // The child reads textRange.first as its starting offset, so it must be set before the
    // recursive call, whose result is where the following text starts.
    c->textRange.first = o;
    o = c->ComputeTextOffsets();
    if (k + 1 < n) o += GetText(c->elem.last + 1, ChildAt(k + 1)->elem.first - 1).GetLength();
  }
  if (tail) o += GetText(LastChild()->elem.last + 1, after).GetLength();
  return o;
}

void CFinder::ComputeDocumentTextOffsets() {
  // The document node has no tags to skip: its text starts at offset 0 and is measured from page
  // index 0 up to elem.last.
  textRange.first = 0;
  textRange.last = HasChildren() ? ComputeChildTextOffsets(0, 0, true, elem.last)
                                 : GetText(0, elem.last).GetLength();
}

int CFinder::ComputeTextOffsets() {
  int o = textRange.first;
  if (HasChildren()) {
    // Without an end tag, tail is false and the after argument goes unused, so text behind the
    // last child is not counted.
    o = ComputeChildTextOffsets(o, stag.last + 1, etag.first >= 0, etag.first - 1);
  } else if (etag.first >= 0) {
    o += GetText(stag.last + 1, etag.first - 1).GetLength();
  }
  // The stored end is exclusive: a node starting at offset 10 with 5 characters of text gets 10
  // and 15. A childless node without an end tag gets an empty range.
  textRange.last = o;
  return o;
}

void CFinder::ReportTextRanges(ITagClassMap& map, LPCWSTR className) {
  // MarkLines is given an inclusive end, hence the minus one: 10 to 15 is passed as 10 and 14. The
  // clamps keep unset negative offsets out of the map.
  map.MarkLines(std::max(textRange.first, 0), std::max(textRange.last - 1, 0), className, u"");
  for (const CFinderPtr& c : children) c->ReportClassRanges(map);
}

// Reports a node before its children, so an inner class reaches the map after the outer one. A
// node without a class is skipped, but its children are still visited.
void CFinder::ReportClassRanges(ITagClassMap& map) {
  const CString cls = GetClassValue();
  if (!cls.IsEmpty())
    map.MarkLines(std::max(textRange.first, 0), std::max(textRange.last - 1, 0),
                  cls.GetString(), u"");
  for (const CFinderPtr& c : children) c->ReportClassRanges(map);
}

int CFinder::FindChildAtOffset(int offset) const {
  for (INT_PTR k = 0; k < children.GetSize(); ++k) {
    const CFinder* c = children[k].Get();
    // The half-open test gives an offset on the border of two adjacent children to the later one,
    // and a child with no text never matches.
    if (c->textRange.first <= offset && offset < c->textRange.last) return static_cast<int>(k);
  }
  return -1;
}

int CFinder::FindIdChildBefore(int offset) const {
  // Searching backwards finds the nearest earlier child that has an id number. A child whose text
  // ends exactly at the offset counts as before it.
  for (INT_PTR k = children.GetSize() - 1; k >= 0; --k) {
    const CFinder* c = children[k].Get();
    if (c->textRange.last <= offset && c->GetIdNumber() >= 0) return static_cast<int>(k);
  }
  return -1;
}

// Tries the child containing x first, then the nearest direct child with an id that ends before x,
// then this node's own id. If none applies the outputs stay untouched, so callers must preset
// them.
void CFinder::LocateTextOffset(int x, int& inside, int& before, int& delta) {
  const int k = FindChildAtOffset(x);
  if (k >= 0) {
    // Separate locals let a fruitless search in the child fall through to this level without
    // disturbing the caller's values.
    int in = -1, bef = -1, d = x;
    ChildAt(k)->LocateTextOffset(x, in, bef, d);
    if (in >= 0) {
      inside = in;
      delta = d;
      return;
    }
    if (bef >= 0) {
      before = bef;
      delta = d;
      return;
    }
  }
  const int c = FindIdChildBefore(x);
  if (c >= 0) {
    before = ChildAt(c)->GetIdNumber();
    // The distance is counted from the end of the earlier child: if its text ends at 40 and x is
    // 47, delta is 7. For an enclosing node it is counted from the node's start instead.
    delta = x - ChildAt(c)->textRange.last;
    return;
  }
  const int id = GetIdNumber();
  if (id >= 0) {
    inside = id;
    delta = x - textRange.first;
  }
}

void CFinder::LocateRange(tag_text_range& r) {
  // Both ids are reset to -1 and the delta to the raw offset, which is what remains when no node
  // with an id is found.
  r.startInside = r.startBefore = -1;
  r.startDelta = r.start;
  LocateTextOffset(r.start, r.startInside, r.startBefore, r.startDelta);
  r.endInside = r.endBefore = -1;
  r.endDelta = r.end;
  LocateTextOffset(r.end, r.endInside, r.endBefore, r.endDelta);
}

// ---- Start tags as spans and styled ranges -------------------------------------------------------

namespace {

CString Span(LPCWSTR cls, LPCWSTR extra) {
  CString s = u"<span class='";
  s += cls;
  s += u" ";
  s += extra ? extra : u"";
  s += u"'>";
  return s;
}

}  // namespace

void CFinder::MarkUpStartTagAsHtmlSpans(CHtmlStr& b, LPCWSTR extra) const {
  // Three characters is the shortest tag with a name, and it also guarantees that the index t - 1
  // used below lies after the opening bracket.
  if (stag.first < 0 || stag.last - stag.first + 1 < 3) return;
  const int s = stag.first;
  const int L = name.GetLength();
  b.QueueInsert(Span(u"tag_brace", extra).GetString(), s);
  b.QueueInsert(u"</span>", s + 1);
  b.QueueInsert(Span(u"tag_name", extra).GetString(), s + 1);
  // With s at 10 and the name div, the name fills 11 to 13 and its span closes at 14.
  b.QueueInsert(u"</span>", s + L + 1);
  for (const CAttr& a : attrs) {
    b.QueueInsert(Span(u"attr_name", extra).GetString(), a.name.first);
    b.QueueInsert(u"</span>", a.name.last + 1);
    // An attribute without a value, or with an empty one, gets a name span but no value span.
    if (a.name.last < a.value.first && a.value.first <= a.value.last) {
      b.QueueInsert(Span(u"attr_val", extra).GetString(), a.value.first);
      // Queued between the opening and closing of the value span so that the style spans nest
      // inside it.
      if (a.IsStyle(Text())) a.MarkUpStyleAsHtmlSpans(b, extra);
      b.QueueInsert(u"</span>", a.value.last + 1);
    }
  }
  const int t = stag.last;
  // In a self-closing tag the final brace span takes in the slash as well as the bracket.
  b.QueueInsert(Span(u"tag_brace", extra).GetString(), Text()[t - 1] == u'/' ? t - 1 : t);
  b.QueueInsert(u"</span>", t + 1);
}

void CFinder::ReportStartTagRanges(ITagStyledRanges& list) const {
  if (stag.first < 0 || stag.last - stag.first + 1 < 3) return;
  const int s = stag.first;
  const int L = name.GetLength();
  // AddEntry is given exclusive ends here, unlike the inclusive ones passed to Mark, so the single
  // bracket is s to s + 1.
  list.AddEntry(s, s + 1, u"tag_brace");
  list.AddEntry(s + 1, s + L + 1, u"tag_name");
  for (const CAttr& a : attrs) {
    list.AddEntry(a.name.first, a.name.last + 1, u"attr_name");
    if (a.name.last < a.value.first && a.value.first <= a.value.last) {
      list.AddEntry(a.value.first, a.value.last + 1, u"attr_val");
      if (a.IsStyle(Text())) a.ColourStyleToPasteAttrs(list);
    }
  }
  const int t = stag.last;
  list.AddEntry(Text()[t - 1] == u'/' ? t - 1 : t, t + 1, u"tag_brace");
}

// ---- Colour ranges ------------------------------------------------------------------------------

namespace {

// One routine for the two outputs: the class map with the job's default extra text, or
// the job's own range list.
struct Marker {
  // Null selects the job's range list as the output. The job is needed either way, because the
  // default extra text comes from it.
  ITagClassMap* map;
  ITagColourJob& job;
  void Mark(int first, int last, LPCWSTR cls, LPCWSTR extra) {
    if (map)
      map->MarkLines(first, last, cls, extra);
    else
      job.GetRanges().AddRange(first, last, cls, extra);
  }
};

void ReportNode(CFinder& node, Marker& m) {
  const CString& text = node.Text();
  // This is the fixed name CF_comment gives itself. Such a node is one plain range, with no tag
  // parts and no children to visit.
  if (node.name == u"!") {
    m.Mark(node.elem.first, node.elem.last, u"comment", m.job.GetDefaultExtra().GetString());
    return;
  }
  // This copy must live as long as x, which points into it.
  const CString extra = node.name.IsEmpty() ? m.job.GetDefaultExtra() : node.name;
  const LPCWSTR x = extra.GetString();
  // Ranges go from wide to narrow: the whole element, the tag, then its parts and the content.
  // Keep that order if the output lets later marks override earlier ones.
  m.Mark(node.elem.first, node.elem.last, u"cont", x);
  m.Mark(node.stag.first, node.stag.last, u"tag", node.name.GetString());
  const int s = node.stag.first;
  if (s >= 0 && node.stag.last - s + 1 >= 3) {
    const LPCWSTR n = node.name.GetString();
    const int L = node.name.GetLength();
    m.Mark(s, s, u"tag_brace", n);
    m.Mark(s + 1, s + L, u"tag_name", n);
    for (const CTagAnal::CAttr& a : node.attrs) {
      m.Mark(a.name.first, a.name.last, u"attr_name", n);
      if (a.name.last < a.value.first && a.value.first <= a.value.last) {
        m.Mark(a.value.first, a.value.last, u"attr_val", n);
        if (a.IsStyle(text)) {
          if (m.map)
            a.ColourStyleToColAnal(*m.map, n);
          else
            a.ColourStyleToJob(m.job, n);
        }
      }
    }
    const int t = node.stag.last;
    if (text[t - 1] == u'/')
      m.Mark(t - 1, t, u"tag_brace", n);
    else
      m.Mark(t, t, u"tag_brace", n);
  }
  if (node.name.CompareNoCase(u"style") == 0) {
    const TagCssParserFactory factory = g_tagCssParserFactory.Get();
    // If no factory is registered the content of the style element gets no finer marks, but its
    // tags are still coloured.
    std::unique_ptr<ITagCssParser> css(factory ? factory(2) : nullptr);
    if (css && node.stag.last >= 0) {
      // The parser reads the style content only: the page text up to the end tag.
      const int contentEnd = node.etag.first >= 0 ? node.etag.first : node.Length();
      // Cutting only the end keeps page indexes valid for the parser. With the start tag ending at
      // 50 and the end tag at 90, it receives 90 characters and begins at 51.
      const CString upToEnd = text.Left(contentEnd);
      if (m.map)
        css->ColourContentToMap(*m.map, upToEnd.GetString(), node.stag.last + 1,
                                node.name.GetString());
      else
        css->ColourContentToRanges(m.job.GetRanges(), upToEnd.GetString(), node.stag.last + 1);
    }
  } else {
    for (INT_PTR k = 0; k < node.ChildCount(); ++k) ReportNode(*node.ChildAt(k), m);
  }
  // Unclosed elements can carry a one-character etag range as a placeholder, which the strict
  // comparison rejects.
  if (node.etag.first >= 0 && node.etag.first < node.etag.last) {
    const LPCWSTR n = node.name.GetString();
    m.Mark(node.etag.first, node.etag.last, u"tag", n);
    m.Mark(node.etag.first, node.etag.first + 1, u"tag_brace", n);
    // For a six-character end tag at 20 to 25 the name is 22 to 24. Blanks before the closing
    // bracket fall into this range too.
    m.Mark(node.etag.first + 2, node.etag.last - 1, u"tag_name", n);
    m.Mark(node.etag.last, node.etag.last, u"tag_brace", n);
  }
}

}  // namespace

// With a map present, the job serves only to supply the default extra text.
void CFinder::ReportColorRanges(ITagClassMap& map, ITagColourJob& job) {
  Marker m{&map, job};
  ReportNode(*this, m);
}

void CFinder::ReportColorRangesToJob(ITagColourJob& job) {
  Marker m{nullptr, job};
  ReportNode(*this, m);
}
