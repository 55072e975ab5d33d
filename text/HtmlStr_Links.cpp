// Links of one tag text rewritten for the move between the design page and the outside:
// local file references made relative to the design document, or relative references made
// absolute against it; and the body made not editable.
#include "text/HtmlStr.h"
#include "text/TagAnal.h"

namespace {

enum class Direction { kRelative, kAbsolute };

void RewriteTagLinks(CHtmlStr& buffer, CString& text, Direction direction) {
  CTagAnal2 analyser;
  analyser.AnalyzeText(text.GetString(), 0);
  CTagAnal::CAttrs attrs;
  analyser.CollectAttrs(attrs);
  // From the last attribute to the first, so that a rewrite never moves a range still to come.
  for (INT_PTR i = attrs.GetSize() - 1; i >= 0; --i) {
    const CTagAnal::CAttr& attr = attrs[i];
    const CString name = attr.GetName(text);
    if (name.CompareNoCase(u"href") != 0 && name.CompareNoCase(u"src") != 0) {
      if (attr.IsStyle(text)) {
        if (direction == Direction::kRelative)
          attr.MakeUrlsRelative(text);
        else
          attr.MakeUrlsAbsolute(text);
      }
      continue;
    }
    if (attr.value.first < 0) continue;
    const CString value = attr.GetValue(text);
    const BOOL local = CHtmlStr::IsLocalFileReference(value.GetString());
    // Starts as the value itself, so that a reference that cannot be rewritten (no design
    // document) keeps its text instead of becoming empty.
    CString rewritten = value;
    CHtmlStr::StripDoubleQuotes(rewritten);
    if (rewritten.GetLength() == value.GetLength()) rewritten = value;
    if (direction == Direction::kRelative) {
      if (!local) continue;
      buffer.MakeRelativeReferenceKeepQuotes(value.GetString(), rewritten);
    } else {
      if (local) continue;
      buffer.MakeAbsoluteReference(value.GetString(), rewritten);
    }
    // A reference that comes back empty (the working copy itself) keeps its text rather
    // than lose its target.
    CString inner = rewritten;
    CHtmlStr::StripDoubleQuotes(inner);
    if (inner.IsEmpty()) continue;
    attr.value.ReplaceIn(text, rewritten.GetString());
  }
}

}  // namespace

void CHtmlStr::RelativizeTagLinks() { RewriteTagLinks(*this, m_text, Direction::kRelative); }

void CHtmlStr::AbsolutizeTagLinks() { RewriteTagLinks(*this, m_text, Direction::kAbsolute); }

void CHtmlStr::SetBodyNotEditable() {
  CTagAnal2 analyser;
  if (!analyser.SetBodyContentEditable(m_text.GetString(), u"false")) return;
  m_text = analyser.GetText();
}
