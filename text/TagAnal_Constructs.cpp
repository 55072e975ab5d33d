// The rules of the construct classes: how each kind of construct finds its extent.
#include <algorithm>

#include "text/TagAnalConstructs.h"
#include "text/TagBody.h"
#include "text/TagRest.h"

using CFinder = CTagAnal::CFinder;

namespace {

// A null fixedName leaves the node's name as it is.
template <class T>
T* Named(T* node, int type, LPCWSTR fixedName) {
  node->type = type;
  if (fixedName) node->name = fixedName;
  return node;
}

const std::u16string& Str(const CFinder& f) { return f.Text().str(); }

// A negative start is treated as 0, and a start beyond the text simply finds nothing, so callers
// need not check either.
int FindStr(const CFinder& f, const char16_t* sought, int from) {
  const std::size_t i = Str(f).find(sought, static_cast<std::size_t>(std::max(from, 0)));
  return i == std::u16string::npos ? -1 : static_cast<int>(i);
}

int FindChar(const CFinder& f, char16_t c, int from) {
  const std::size_t i = Str(f).find(c, static_cast<std::size_t>(std::max(from, 0)));
  return i == std::u16string::npos ? -1 : static_cast<int>(i);
}

}  // namespace

// ---- Constructors -------------------------------------------------------------------------------

CTagAnal::CF_style::CF_style(CFinder* p) : CFinder(p) { Named(this, kStyleNode, u"style"); }
CTagAnal::CF_style::~CF_style() = default;
CTagAnal::CF_script::CF_script(CFinder* p) : CFinder(p) { Named(this, kScriptNode, u"script"); }
CTagAnal::CF_html::CF_html(CFinder* p) : CFinder(p) { Named(this, kHtmlNode, u"html"); }
CTagAnal::CF_body::CF_body(CFinder* p) : CFinder(p) { Named(this, kBodyNode, u"body"); }
CTagAnal::CF_head::CF_head(CFinder* p) : CFinder(p) { Named(this, kHeadNode, u"head"); }
CTagAnal::CF_htmlcomment::CF_htmlcomment(CFinder* p) : CFinder(p) {
  Named(this, kCommentElementNode, u"comment");
}
// ReportNode recognises comments by this exact name, so changing it would send them through the
// element colouring.
CTagAnal::CF_comment::CF_comment(CFinder* p) : CFinder(p) { Named(this, kCommentNode, u"!"); }
CTagAnal::CF_PI::CF_PI(CFinder* p) : CFinder(p) { Named(this, kConditionalCommentNode, u"PI"); }
CTagAnal::CF_question::CF_question(CFinder* p) : CFinder(p) { Named(this, kQuestionNode, u"?"); }
CTagAnal::CF_DTD::CF_DTD(CFinder* p) : CFinder(p) { Named(this, kDeclarationNode, u"DTD"); }
// No name is set here. Parse reads it from the tag, whereas the derived classes with a fixed name
// supply it at construction.
CTagAnal::CF_type1::CF_type1(CFinder* p) : CFinder(p) { type = kElementNode; }
CTagAnal::CF_type2::CF_type2(CFinder* p) : CFinder(p) { type = kEmptyElementNode; }
CTagAnal::CF_br::CF_br(CFinder* p) : CF_type2(p) { type = kBrNode; }
CTagAnal::CF_type3::CF_type3(CFinder* p, LPCWSTR fixedName) : CF_type1(p) { name = fixedName; }
CTagAnal::CF_dd::CF_dd(CFinder* p) : CF_type3(p, u"dd") { closers.AddStr(u"dt"); }
CTagAnal::CF_dt::CF_dt(CFinder* p) : CF_type3(p, u"dt") { closers.AddStr(u"dd"); }
CTagAnal::CF_type4::CF_type4(CFinder* p, LPCWSTR fixedName) : CF_type1(p) { name = fixedName; }
CTagAnal::CF_xml::CF_xml(CFinder* p) : CFinder(p) { Named(this, kXmlNode, u"xml"); }
CTagAnal::CF_others::CF_others(CFinder* p) : CFinder(p) { type = kUnknownElementNode; }
CTagAnal::CF_cdata::CF_cdata(CFinder* p) : CFinder(p) { type = kCdataNode; }
CTagAnal::CF_closeTagOnly::CF_closeTagOnly(CFinder* p) : CFinder(p) { type = kStrayEndTagNode; }

// ---- Comments, declarations, processing instructions --------------------------------------------

int CTagAnal::CF_comment::Parse(int a, int*) {
  elem.last = Length() - 1;
  if (!BeginAt(a)) return -1;
  // The search starts at the opening itself, so the short form <!--> is already complete: its
  // terminator is found at a + 2 and the node ends at a + 4.
  const int c = FindStr(*this, u"-->", a);
  if (c < 0) {
    // An unterminated comment swallows the rest of the page and answers 0 instead of 1.
    elem.last = stag.last = Length() - 1;
    return 0;
  }
  elem.last = stag.last = c + 2;
  return 1;
}

int CTagAnal::CF_PI::Parse(int a, int* mode) {
  if (!BeginAt(a)) return -1;
  const int c = FindChar(*this, u'>', a);
  if (c < 0) {
    SetAllEnds(Length() - 1);
    return 0;
  }
  stag.last = c;
  // At the depth limit the node ends with its opening part and takes no children, which bounds the
  // recursion.
  if (AtDepthLimit()) {
    SetAllEnds(c);
    return 0;
  }
  return Loop(c, mode, 1);
}

// Resumes the same loop for a node that already has its start. Finding the end then answers 0, not
// 1.
int CTagAnal::CF_PI::ParseChildren(int x) { return Loop(x, nullptr, 0); }

int CTagAnal::CF_PI::Loop(int pos, int* mode, int closedAnswer) {
  const int len = Length();
  for (;;) {
    const int d = FindChar(*this, u'<', pos);
    if (d < 0) {
      elem.last = etag.first = etag.last = len - 1;
      // The decision rested on there being no further bracket up to the end of the text, so
      // horizon must reach that far.
      horizon = len - 1;
      return 0;
    }
    if (Html().StartsWithAt(d, u"<![")) {
      const int f = FindStr(*this, u"]-->", d);
      if (f < 0) {
        // Without the terminator the node stops just before this bracket, yet horizon covers the
        // whole text because all of it was searched.
        elem.last = etag.first = etag.last = d - 1;
        horizon = len - 1;
        return 0;
      }
      // The terminator has four characters. For <![endif]--> at 40 it is found at 48, so the
      // element ends at 51.
      elem.last = f + 3;
      etag.first = d;
      etag.last = f + 3;
      return closedAnswer;
    }
    // Nothing else in this loop moves pos, so progress depends on AppendChildAt advancing it past
    // the child.
    const int r = AppendChildAt(d, mode, pos);
    if (r < 0) return -1;
    // This early exit leaves elem.last and etag as they were, unlike the other ways out that
    // answer 0.
    if (r > 0 && CaughtUpWithOldTree()) return 0;
  }
}

int CTagAnal::CF_question::Parse(int a, int*) {
  // Quotes are not considered here: the first closing bracket ends the construct even inside a
  // quoted value, in contrast to ParseToUnquotedGt.
  if (!BeginAt(a)) return -1;
  const int c = FindChar(*this, u'>', a);
  if (c < 0) {
    elem.last = stag.last = Length() - 1;
    return 0;
  }
  elem.last = stag.last = c;
  return 1;
}

namespace {

// The declaration rule, also the empty element rule: the first '>' of the rest that is not
// in a quoted region ends the construct.
int ParseToUnquotedGt(CFinder& f, int a) {
  CTagRest rest(f.Html(), a);
  const int p = rest.FindUnquotedGt(a);
  if (p < 0) {
    // Only elem and stag are set, here and on success. etag is left alone because these constructs
    // have no end tag.
    f.elem.last = f.stag.last = f.Length() - 1;
    return 0;
  }
  f.elem.last = f.stag.last = p;
  return 1;
}

}  // namespace

int CTagAnal::CF_DTD::Parse(int a, int*) {
  if (!BeginAt(a)) return -1;
  return ParseToUnquotedGt(*this, a);
}

int CTagAnal::CF_type2::Parse(int a, int*) {
  if (!BeginAt(a)) return -1;
  if (name.IsEmpty()) name = GetConstructName(a);
  return ParseToUnquotedGt(*this, a);
}

// The requested range is ignored, so a br always yields the same two-character line break.
CString CTagAnal::CF_br::GetText(int, int) { return u"\r\n"; }

int CTagAnal::CF_cdata::Parse(int a, int*) {
  elem.first = stag.first = a;
  const int c = FindStr(*this, u"]]>", a);
  // The offset of 2 lands on the last character of the terminator. If there is none, the section
  // runs to the end of the text.
  SetAllEnds(c < 0 ? Length() - 1 : c + 2);
  return c < 0 ? 0 : 1;
}

int CTagAnal::CF_closeTagOnly::Parse(int a, int*) {
  elem.first = stag.first = a;
  // A one-character start tag is below the three-character minimum of the colouring code, so a
  // stray end tag is coloured through its etag range alone.
  stag.last = a;
  name = GetConstructName(a).Mid(1);
  const int h = FindTagEndFrom(a);
  etag.first = a;
  elem.last = etag.last = h < 0 ? Length() - 1 : h;
  return 0;
}

// ---- Elements -----------------------------------------------------------------------------------

// The dispatcher hands a new node the name it read from the start tag; a node parsed again
// after an edit keeps its name unless the edit reached into its start tag, which empties it.
int CTagAnal::CF_type1::Parse(int a, int* mode) {
  if (name.IsEmpty()) name = GetConstructName(a);
  return ParseElement(a, mode);
}

int CTagAnal::CF_others::Parse(int a, int* mode) {
  if (!BeginAt(a)) return -1;
  if (name.IsEmpty()) name = GetConstructName(a);
  int e = 0;
  // A start tag that never ends stops the parse here with 0, before ParseElement looks for
  // content.
  if (!FindStartTag(a, e)) return 0;
  return ParseElement(a, mode);
}

// The same name closes the element too, so a dd ends at the next dd as well as at a dt. Case is
// ignored.
int CTagAnal::CF_type3::IsClosedBy(const CString& other) const {
  if (other.CompareNoCase(name) == 0) return 1;
  for (const CString& c : closers)
    if (other.CompareNoCase(c) == 0) return 1;
  return 0;
}

int CTagAnal::CF_type3::Parse(int a, int* mode) {
  if (!BeginAt(a)) return -1;
  int e = 0;
  if (!FindStartTag(a, e)) return 0;
  if (AtDepthLimit()) {
    SetAllEnds(e);
    return 0;
  }
  return Loop(e, mode, false);
}

int CTagAnal::CF_type3::ParseChildren(int x) { return Loop(x, nullptr, true); }

// Ends the element at its own end tag, before someone else's end tag, or before a start tag that
// closes it. When continuing, a found end answers 0 instead of 1.
int CTagAnal::CF_type3::Loop(int pos, int* mode, bool continuing) {
  const int len = Length();
  const std::u16string& s = Str(*this);
  const int L = name.GetLength();
  for (;;) {
    const int g = FindChar(*this, u'<', pos);
    if (g < 0) {
      elem.last = etag.first = etag.last = len - 1;
      horizon = len - 1;
      return 0;
    }
    if (Html().StartsWithAt(g, u"</")) {
      if (IsOwnEndTagAt(g)) {
        // Skips the two opening characters and the name: with g at 30 and a two-letter name, the
        // blanks are looked for from 34.
        const int i = Html().SkipBlanks(g + 2 + L);
        if (i >= len) {
          elem.last = etag.first = etag.last = g - 1;
          horizon = len - 1;
          return 0;
        }
        if (s[static_cast<std::size_t>(i)] == u'>') {
          elem.last = i;
          etag.first = g;
          etag.last = i;
          return continuing ? 0 : 1;
        }
        // Something other than a closing bracket follows the name, so this does not count as the
        // end tag and the scan goes on from there.
        pos = i;
        continue;
      }
      // Another element's end tag closes this one implicitly. Stopping just before it leaves the
      // tag for an ancestor to handle.
      elem.last = etag.first = etag.last = g - 1;
      horizon = std::max(horizon, std::min(len - 1, g + 2 + L));
      return continuing ? 0 : 1;
    }
    const CString n = GetConstructName(g);
    if (IsClosedBy(n)) {
      elem.last = etag.first = etag.last = g - 1;
      // The verdict depends on the name of the next tag, so horizon covers that tag. With g at 100
      // and the tag ending at 120 it becomes at least 120; if no end is found, the g + 5 term
      // still applies.
      horizon = std::max({horizon, std::min(len - 1, g + 5), FindTagEndFrom(g)});
      return continuing ? 0 : 1;
    }
    const int r = AppendChildAt(g, mode, pos);
    if (r < 0) return -1;
    if (r > 0 && CaughtUpWithOldTree()) return 0;
  }
}

// ---- Script, comment element, xml ---------------------------------------------------------------

int CTagAnal::CF_script::Parse(int a, int*) {
  if (!BeginAt(a)) return -1;
  CTagRest rest(Html(), a);
  int e = 0;
  if (!FindStartTagInRest(rest, a, e)) return 0;
  CTagBody body(Html(), e + 1, CTagBody::Language::kScript);
  int pos = e;
  for (;;) {
    const int f = FindStr(*this, u"</", pos);
    if (f < 0) {
      elem.last = etag.first = etag.last = Length() - 1;
      return 0;
    }
    // An end tag inside script text that the body scanner reports as hidden must not close the
    // element.
    if (Html().StartsWithAt(f, u"</script") && !body.HidesEndTagAt(f)) {
      // Whether the tag is hidden depends on all the scanner has read, so horizon has to include
      // it before the node is closed.
      horizon = std::max(horizon, body.LastIndexRead());
      // The number is the length of the tag name. A negative answer means no proper end tag stands
      // here, and the search resumes one character further.
      const int closed = CloseAtEndTag(f, 6);
      if (closed >= 0) return closed;
    }
    pos = f + 1;
  }
}

int CTagAnal::CF_htmlcomment::Parse(int a, int*) {
  if (!BeginAt(a)) return -1;
  int e = 0;
  if (!FindStartTag(a, e)) return 0;
  // The content is never split into child nodes: markup inside is passed over until the matching
  // end tag, or the end of the text.
  int pos = e;
  for (;;) {
    const int f = Html().FindFrom(pos, u"</comment");
    if (f < 0) {
      elem.last = etag.first = etag.last = Length() - 1;
      return 0;
    }
    const int closed = CloseAtEndTag(f, 7);
    if (closed >= 0) return closed;
    pos = f + 1;
  }
}

// A node without an analyser counts as not being in this mode and is parsed raw.
int CTagAnal::CF_xml::IsXmlElementMode() const { return anal && anal->xmlMode ? 1 : 0; }

int CTagAnal::CF_xml::Parse(int a, int* mode) {
  if (IsXmlElementMode()) return ParseElement(a, mode);
  return ParseRaw(a);
}

int CTagAnal::CF_xml::ParseRaw(int a) {
  elem.first = stag.first = a;
  const int len = Length();
  int e = 0;
  if (!FindStartTag(a, e)) return 0;
  // Built from the start of the element so that quotes and regions opened in its content are known
  // when a CDATA opening is judged.
  CTagRest rest(Html(), a);
  const std::u16string& s = Str(*this);
  int pos = e;
  // Checked once per bracket, so a long raw block can be abandoned midway.
  while (!ShouldStop()) {
    const int g = FindChar(*this, u'<', pos);
    if (g < 0) {
      elem.last = etag.first = etag.last = len - 1;
      return 0;
    }
    if (s.compare(static_cast<std::size_t>(g), 9, u"<![CDATA[") == 0) {
      // An opening inside a quote or region is ordinary text. Honouring it could skip over the
      // real end tag.
      if (rest.IsInQuote(g) || rest.IsInRegion(g)) {
        pos = g + 1;
        continue;
      }
      const int h = FindStr(*this, u"]]>", g);
      if (h < 0) {
        elem.last = etag.first = etag.last = len - 1;
        return 0;
      }
      // Jumps past the whole section, so an xml end tag inside CDATA cannot close the element. A
      // terminator at 200 resumes the scan at 203.
      pos = h + 3;
    } else if (Html().StartsWithAt(g, u"</xml")) {
      const int closed = CloseAtEndTag(g, 3);
      if (closed >= 0) return closed;
      pos = g + 1;
    } else {
      pos = g + 1;
    }
  }
  // Reached only when ShouldStop ended the loop. The -1 tells the caller to abort, as the other
  // parse loops do when a child returns it.
  StopHere();
  return -1;
}
