// Cutting a range into pieces that each lie inside one element, so that a style or class
// can be given to a selection that crosses element boundaries by wrapping every piece in
// its own SPAN: no span ever crosses an element boundary.
#include "document/DOMNodeA.h"

#include "design/DRange.h"
#include "design/DRangeA.h"
#include "design/InlineLevel.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"

#include <algorithm>
#include <vector>

namespace {

// The cut shared by wrapping and collecting: every piece goes to the sink, which may
// change the page (wrapping) or only record the piece. The next step reads the page
// after the sink has run, as the wrapped piece then selects its new span.
template <class Sink>
void CutRange(CDOMNodeA& self, IUnknown* range, Sink&& sink) {
  DRange source(range);
  if (source.IsEmpty()) return;
  DRange rest = source.Clone();
  if (rest.IsEmpty()) return;
  // Each turn moves the rest's start forward past one element; a page holds finitely
  // many, and the limit guards against an engine that would not move it.
  for (int turn = 0; turn < 100000; ++turn) {
    const int kind = rest.GetNestingKind();
    if (kind < 1 || kind > 4) return;
    DRange piece;
    self.GetFirstPiece(rest, &piece.m_range);
    if (piece.IsEmpty()) return;
    sink(piece);
    if (kind == 2) return;
    if (kind == 1) {
      CComPtr<IHTMLDOMNode> holder;
      piece.GetNodeAfterEnd(&holder);
      if (!holder) return;
      rest->setStart(holder, 0);
    } else {
      CComPtr<IHTMLDOMNode> startElement;
      piece.GetEndContainer(&startElement);
      if (!startElement) return;
      rest->setStartAfter(startElement);
    }
  }
}

LONG PieceNodeType(IHTMLDOMNode* node) {
  LONG type = 0;
  if (node) node->get_nodeType(&type);
  return type;
}

// A text of blanks alone beside a block: the line breaks and indents of the source around
// blocks, which the page does not show.
bool IsHiddenBlanks(IHTMLDOMNode* node) {
  CComQIPtr<IHTMLDOMTextNode> text(node);
  if (!text) return false;
  CComBSTR data;
  text->get_data(&data);
  for (UINT i = 0; i < SysStringLen(data); ++i) {
    const char16_t c = data[i];
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\f') return false;
  }
  return IsBlanksBesideBlock(node);
}

// An element between the blocks that shows no text a style or class could reach: a script, a
// style sheet, a template, a line break.
bool ShowsNoText(IHTMLDOMNode* node) {
  if (PieceNodeType(node) != 1) return false;
  CComBSTR name;
  node->get_nodeName(&name);
  for (const char16_t* silent : {u"SCRIPT", u"STYLE", u"TEMPLATE", u"BR"})
    if (CString(name ? static_cast<const char16_t*>(name) : u"").CompareNoCase(silent) == 0) return true;
  return false;
}

// The line breaks and indents of the source around blocks get no span: a piece that holds
// them beside whole elements (the rest of a selection after its first paragraph, up to its
// last) has each of those elements wrapped on its own, and a piece of them alone is left as it
// is. An element wrapped whole takes the declaration itself; one that shows no text is left out.
void WrapPiece(CDOMNodeA& self, DRange& piece) {
  CComPtr<IHTMLDOMNode> start, end;
  LONG from = 0, to = 0;
  piece->get_startContainer(&start);
  piece->get_endContainer(&end);
  piece->get_startOffset(&from);
  piece->get_endOffset(&to);
  if (!start || !end) return;
  if (!engine_com::SameObject(start, end)) {
    self.SurroundWithSpan(piece);
    return;
  }
  if (PieceNodeType(start) == 3) {
    if (!IsHiddenBlanks(start)) self.SurroundWithSpan(piece);
    return;
  }
  std::vector<CComPtr<IHTMLDOMNode>> children;
  CComPtr<IHTMLDOMNode> child;
  start->get_firstChild(&child);
  for (LONG i = 0; child && i < to; ++i) {
    if (i >= from) children.push_back(child);
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
  if (std::none_of(children.begin(), children.end(), [](const auto& c) { return IsHiddenBlanks(c) || ShowsNoText(c); })) {
    self.SurroundWithSpan(piece);
    return;
  }
  for (const CComPtr<IHTMLDOMNode>& node : children) {
    if (IsHiddenBlanks(node) || PieceNodeType(node) == 8 || ShowsNoText(node)) continue;
    DRange part = piece.Clone();
    if (part.IsEmpty()) return;
    part->selectNode(node);
    self.SurroundWithSpan(part);
  }
}

}  // namespace

void CDOMNodeA::SurroundWithSpan(IUnknown* range) {
  DRange target(range);
  if (target.IsEmpty()) return;
  CDOMNode span;
  span.CreateElementForRange(target, u"span");
  if (span.IsEmpty()) return;
  target->surroundContents(span);
  Add(span);
}

void CDOMNodeA::GetFirstPiece(IUnknown* range, IHTMLDOMRange** out) {
  if (!out) return;
  *out = nullptr;
  DRange source(range);
  if (source.IsEmpty()) return;
  CComPtr<IHTMLDOMNode> common;
  source.GetCommonAncestorContainer(&common);
  if (!common) return;
  DRange piece = source.Clone();
  if (piece.IsEmpty()) return;
  if (CDOMNode(static_cast<IUnknown*>(common.p)).IsText()) {
    *out = piece.m_range.Detach();
    return;
  }
  CComPtr<IHTMLDOMNode> startElement, endElement;
  source.GetStartElementNode(&startElement);
  source.GetEndElementNode(&endElement);
  if (!startElement || !endElement) return;
  const bool startIsCommon = engine_com::SameObject(startElement, common);
  const bool endIsCommon = engine_com::SameObject(endElement, common);
  if (startIsCommon && !endIsCommon) {
    CElementPtr ancestor(static_cast<IUnknown*>(common.p));
    CComPtr<IHTMLDOMNode> holder;
    source.GetEndChildOf(ancestor, &holder);
    if (!holder) return;
    piece->setEndBefore(holder);
  } else if (!startIsCommon) {
    piece.SetEndToEndOfStartElement();
  }
  *out = piece.m_range.Detach();
}

void CDOMNodeA::WrapRangeInSpans(IUnknown* range) {
  CutRange(*this, range, [this](DRange& piece) { WrapPiece(*this, piece); });
}

void CDOMNodeA::SplitRangeIntoPieces(IUnknown* range, DRangeA& out) {
  CutRange(*this, range, [&out](DRange& piece) { out.Add(piece); });
}

void CDOMNodeA::WrapRangeAsElements(CElementPtrA& out, IUnknown* range) {
  WrapRangeInSpans(range);
  AddElementsTo(out);
}

void CDOMNodeA::CollectRangeElements(IUnknown* range, CElementPtrA& out) {
  DRangeA pieces;
  SplitRangeIntoPieces(range, pieces);
  pieces.CollectCommonAncestorElementsAll(out);
}
