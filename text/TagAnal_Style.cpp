// The style element: its extent, and the CSS parser of its content, which it keeps across
// incremental re-parses so that an edit inside a style block re-parses the CSS only from the
// first changed character.
#include <algorithm>

#include "text/TagAnalConstructs.h"
#include "text/TagBody.h"
#include "text/TagRest.h"

using CF_style = CTagAnal::CF_style;

int CF_style::Parse(int a, int*) {
  if (!BeginAt(a)) return -1;
  FindExtent(a);
  EnsureCssParser();
  if (!css) return 0;
  int kept = 0;
  if (css->ParseContent(GetContent().GetString(), kept) < 0) {
    // The content starts at stag.last + 1, so the kept characters end at stag.last + kept: with
    // stag.last at 6 and 10 kept, the stop position is 16.
    SetStopPos(stag.last + kept);
    return -1;
  }
  return 0;
}

int CF_style::FindExtent(int a) {
  const int len = Length();
  CTagRest rest(Html(), a);
  int e = 0;
  if (!FindStartTagInRest(rest, a, e)) return 0;
  CTagBody body(Html(), e + 1, CTagBody::Language::kCss);
  int pos = e;
  for (;;) {
    const int f = Html().FindFrom(pos, u"</");
    if (f < 0) {
      // Without an end tag the element runs to the end of the text, and the single-position etag
      // marks the end as implied.
      elem.last = etag.first = etag.last = len - 1;
      return 0;
    }
    // A "</" that the CSS hides does not end the element; the search resumes one character on.
    if (body.HidesEndTagAt(f)) {
      pos = f + 1;
      continue;
    }
    // horizon only ever grows here, so that it covers the furthest index on which the extent has
    // depended.
    horizon = std::max(horizon, body.LastIndexRead());
    if (!Html().StartsWithAt(f, u"</style")) {
      // Any other end tag ends the style element before it.
      elem.last = etag.first = etag.last = f - 1;
      // The comparison with "</style" covers f to f + 6; the horizon goes one further, but not
      // past the last character.
      horizon = std::max(horizon, std::min(len - 1, f + 7));
      return 0;
    }
    const int closed = CloseAtEndTag(f, 5);
    // A negative result means that this end tag did not close the element, and the scan continues.
    if (closed >= 0) return closed;
    pos = f + 1;
  }
}

CString CF_style::GetContent() const {
  const int first = stag.last + 1;
  const int last = etag.first - 1;
  if (stag.last < 0 || last < first) return CString();
  return Text().Mid(first, last - first + 1);
}

int CF_style::EnsureCssParser() {
  // An existing parser is kept, as replacing it would lose the state a re-parse builds on. The
  // result is 1 only when a parser was created now, so test css to learn whether there is one.
  if (css) return 0;
  if (!anal) return 0;
  css.reset(anal->NewCssParser());
  return css ? 1 : 0;
}

int CF_style::DescribeCssAt(int index, CString& token) {
  return css ? css->DescribeAt(ToCssOffset(index), token) : 0;
}

void CF_style::GetCssPrecedingTokenAt(CString& out, int index) {
  out.Empty();
  if (css) css->GetPrecedingTokenTextAt(out, ToCssOffset(index));
}

// These queries answer 0 while there is no parser.
int CF_style::IsInCssRule(int index) { return css && css->IsInRule(ToCssOffset(index)); }
int CF_style::IsInCssSelectorText(int index) {
  return css && css->IsInSelectorText(ToCssOffset(index));
}
int CF_style::IsCssCodeSevenAt(int index) {
  return css && css->IsCodeSevenAt(ToCssOffset(index));
}
int CF_style::IsInCssComment(int index) { return css && css->IsInComment(ToCssOffset(index)); }
int CF_style::IsInCssQuote(int index) { return css && css->IsInQuote(ToCssOffset(index)); }
int CF_style::IsInCssUrl(int index) { return css && css->IsInUrl(ToCssOffset(index)); }
