// The partial updates: one element's change carried from the design page into the source
// text by regenerating its source, and a source run or element carried into the design page.
#include <algorithm>
#include <string>
#include <string_view>

#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "document/DOMNode.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "sync/ViewSync.h"
#include "text/HtmlStr.h"

namespace {

// Counts what the source text would need escaped to stand as text in the page (a bare "&",
// "<" and ">"): where there is none, the run reads as text and nothing else.
int CountEscapes(const CString& text) {
  CHtmlStr escaped(text.GetString());
  return escaped.EscapeBareAmpersands() + escaped.EscapeAngleBrackets();
}

// The run's text with its character references decoded, for the design DOM.
CString Decoded(const CString& text) { return CHtmlStr().DecodeEntities(text.GetString()); }

// The source view's line breaks (CR, or CR LF) as a reading of the source gives them, LF;
// right after the start tag of PRE or LISTING the first line break is dropped.
CString LinesAsRead(const CString& source, bool afterPreStart) {
  std::u16string lines;
  const std::u16string& in = source.str();
  lines.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != u'\r') {
      lines += in[i];
      continue;
    }
    lines += u'\n';
    if (i + 1 < in.size() && in[i + 1] == u'\n') ++i;
  }
  if (afterPreStart && !lines.empty() && lines.front() == u'\n') lines.erase(0, 1);
  return CString(std::move(lines));
}

// The text a fresh reading of the source gives for a run of plain text: the line breaks read
// before the references are decoded, so that a "&#13;" stays a CR.
CString ParsedText(const CString& source, bool afterPreStart) { return Decoded(LinesAsRead(source, afterPreStart)); }

// Whether a run of plain text of the node reads as the text itself. The parser takes the text
// of SCRIPT, STYLE and the like as it stands, references and all, and that of TEXTAREA and
// TITLE up to their end tag only: those runs go the way of any other edit.
bool ReadsAsText(const CETreeNode& node) {
  return !CETreeImpl::IsRawTextParent(&node) && node.m_tag.CompareNoCase(u"textarea") != 0 &&
         node.m_tag.CompareNoCase(u"title") != 0;
}

// Whether the parser leaves the run's text where it stands. It keeps only blanks in a table's
// own structure (TABLE, its row groups, rows and column groups) and in HTML, and moves any other
// text out: before the table, or into BODY. Such a run goes the way of any edit that the parser
// rearranges.
bool TextStaysInPlace(const CETreeNode& node, const CString& parsed) {
  static constexpr const char16_t* kMovesText[] = {u"table", u"thead", u"tbody", u"tfoot", u"tr", u"colgroup", u"html"};
  for (const char16_t* name : kMovesText)
    if (node.m_tag.CompareNoCase(name) == 0)
      return parsed.str().find_first_not_of(u" \t\n\f\r") == std::u16string::npos;
  return true;
}

// The first node of the page's run after `child` (or at the start of `element` without one).
CComPtr<IHTMLDOMNode> FirstOfRun(IHTMLElement* element, IHTMLElement* child) {
  CComPtr<IHTMLDOMNode> first;
  if (child) {
    CComQIPtr<IHTMLDOMNode> before(child);
    if (before) before->get_nextSibling(&first);
  } else {
    CComQIPtr<IHTMLDOMNode> parent(element);
    if (parent) parent->get_firstChild(&first);
  }
  return first;
}

// The page's run when it is one text node and nothing else.
CComPtr<IHTMLDOMTextNode> LoneTextOfRun(IHTMLElement* element, IHTMLElement* child) {
  CComPtr<IHTMLDOMNode> first = FirstOfRun(element, child);
  if (!first || !CDOMNode(first.p).IsText()) return nullptr;
  CComPtr<IHTMLDOMNode> next;
  first->get_nextSibling(&next);
  if (next && CDOMNode(next.p).IsText()) return nullptr;
  return CComQIPtr<IHTMLDOMTextNode>(first.p);
}

// The text node takes the text by changing only the characters between what the two have
// in common at their start and at their end. False when the node took nothing.
bool EditTextData(IHTMLDOMTextNode* node, const CString& text) {
  CComBSTR data;
  if (FAILED(node->get_data(&data))) return false;
  const std::u16string_view before(data ? static_cast<const char16_t*>(data) : u"", data.Length());
  const std::u16string& after = text.str();
  const size_t common = std::min(before.size(), after.size());
  size_t head = 0;
  while (head < common && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < common - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  if (head == before.size() && head == after.size()) return true;
  const size_t changed = after.size() - head - tail;
  const CComBSTR inserted(static_cast<int>(changed), after.data() + head);
  const LONG removed = static_cast<LONG>(before.size() - head - tail);
  if (SUCCEEDED(node->replaceData(static_cast<LONG>(head), removed, inserted))) return true;
  return SUCCEEDED(node->put_data(CComBSTR(static_cast<int>(after.size()), after.data())));
}

}  // namespace

CETreeImpl::CDesignPassDone CViewSync::PassToSource(const CETreeImpl::CDesignPass& pass) {
  CETreeNodeView* view = SourceTreeView();
  CRichSView* edit = GetSourceEdit();
  if (!view || !edit) {
    CETreeImpl::CDesignPassDone none;
    none.regeneration.whole = pass.places.empty();
    if (edit) none.textRevision = edit->GetTextRevision();
    return none;
  }
  // The changes the edits handed reach the tree with the pass, whatever it regenerates, and
  // with them those of an edit that handed none (a style command of the frame): the tree then
  // knows every change of the page so far, and reads only the parts of an element that changed.
  if (CDesignView* design = GetDesignView()) m_pageMutations.Append(design->TakePageMutations());
  const CPageMutations heard = std::exchange(m_pageMutations, CPageMutations{});
  CETreeImpl::CDesignPassDone done = m_links.tree.TakeDesignPass(pass, *view, *edit, heard);
  for (const CETreeImpl::CRegeneration::Node& node : done.regeneration.nodes) {
    if (m_hooks.elementUpdated) m_hooks.elementUpdated(node.start, node.end);
    m_regenerated.push_back(CEditOutcome::Regenerated{node.newIndex, node.oldIndex});
  }
  return done;
}

int CViewSync::UpdateDesignFromSourceNodes(int a, int b) {
  CRichSView* edit = GetSourceEdit();
  CETreeImpl& tree = m_links.tree;
  // While the page is being read the offsets point into the previous page's text.
  if (!edit || tree.IsBuilding()) return 0;
  CElementPtr element;
  tree.ElementOfIndex(a, element);
  CETreeNode* node = tree.GetNode(a);
  if (!element || !node) return 0;
  const CETreeNodeView view(edit->GetSafeHwnd());
  CString text;
  node->GetChildRangeSource(b, view, text);
  const int escapes = CountEscapes(text);
  CElementPtr child;
  if (b >= 0) tree.ElementOfIndex(b, child);
  // The text of TEXTAREA and TITLE is given as before, decoded and its line breaks as the
  // source view has them; that of SCRIPT, STYLE and the like as the parser takes it, its line
  // breaks read and its references as they stand: decoded, they would change the script's own
  // characters.
  const bool plain = ReadsAsText(*node);
  const bool afterPreStart =
      b < 0 && (node->m_tag.CompareNoCase(u"pre") == 0 || node->m_tag.CompareNoCase(u"listing") == 0);
  const CString parsed = plain                                ? ParsedText(text, afterPreStart)
                         : CETreeImpl::IsRawTextParent(node) ? LinesAsRead(text, false)
                                                              : Decoded(text);
  if (!TextStaysInPlace(*node, parsed)) return 0;
  // A key typed in a text: the page's text node takes the change as an edit of its own text. A
  // new node in its place makes the page lay out the run's whole block again, on a large page
  // a pause at every key. The tree's text node keeps its node.
  if (escapes == 0 && plain && !parsed.IsEmpty() && (b < 0 || child)) {
    CComPtr<IHTMLDOMTextNode> lone = LoneTextOfRun(element.m_element, child.m_element);
    if (lone && EditTextData(lone, parsed)) {
      tree.TakeSourceRun(a, b);
      return 1;
    }
  }
  // The run after the child (or at the start of the content) becomes the source's text; an
  // emptied run none, as a fresh reading of the source has no text node there.
  CDOMNode(static_cast<IUnknown*>(element.m_element.p)).ReplaceTextAfter(child.m_element.p, parsed);
  tree.TakeSourceRun(a, b);
  return escapes == 0 ? 1 : 0;
}

void CViewSync::PartialDesignToSource(IHTMLDocument2* document) {
  // The design view's own selection: the page's own selection is never set by the editor.
  if (!document || !GetDesignView()) return;
  DRange range;
  range.CopySelectionOf(document);
  if (range.IsEmpty()) return;
  CElementPtr container;
  range.GetCommonAncestorElement(container);
  if (container.IsEmpty()) return;
  m_road->Commit(CEditCommit{true, CEditCommit::Follow::Element, container, u"文字編集(D)"});
}

void CViewSync::PartialSourceToDesign() {
  // While the page is being read the source text is the previous page's: the full update
  // under way replaces it.
  if (m_links.tree.IsBuilding()) return;
  CRichSView* edit = AttachSourceEdit();
  if (!edit) return;
  edit->SaveViewState();
  LONG start = 0;
  LONG end = 0;
  edit->GetSel(start, end);
  CETreeImpl& tree = m_links.tree;
  int index = -1;
  CETreeNode* first = tree.FindNodeAtOffset(start, index);
  CETreeNode* last = tree.FindNodeAtOffset(end, index);
  if (!first || !last) return;
  // Both ends in one node: its parent, so that the node's own tags are carried too.
  CETreeNode* common = first == last ? first->m_parent : tree.CommonAncestor(first, last);
  if (!common || !common->m_parent) return;
  const CString html = common->GetSourceText(CETreeNodeView(edit->GetSafeHwnd()));
  // Kept before the replacement removes the element from the page.
  const CElementPtr parent = common->m_parent->m_elem;
  if (!SetElementSource(html, common->m_elem)) return;
  m_road->HoldTextChanges();
  CETreeImpl::CDesignPass pass;
  pass.places = {parent};
  const bool whole = PassToSource(pass).regeneration.whole;
  // What was written of it reaches the owner also when the rest could not be.
  m_road->TellRegenerated();
  if (!whole) return;
  edit->RestoreViewState();
}

int CViewSync::SetElementSource(LPCWSTR html, IHTMLElement* element) {
  CHtmlStr text(html);
  text.RemoveControlCharsAroundTags();
  if (!element) return 0;
  CComPtr<IHTMLElement> before;
  element->get_parentElement(&before);
  if (!before) return 0;
  CElementPtr(element).ReplaceByHtml(text.GetText());
  // Where the parent could not take the fragment the element is still in place.
  CComPtr<IHTMLElement> after;
  element->get_parentElement(&after);
  return after ? 0 : 1;
}
