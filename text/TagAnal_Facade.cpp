// CTagAnal: the analyser of one HTML text, its incremental update, and the questions about
// positions and about the document that the rest of the program asks it.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "text/TagAnalConstructs.h"
#include "text/ITagCssParser.h"

using CFinder = CTagAnal::CFinder;

namespace {

void LoadDictionary() { CTagAnal::GetTagsInfo().Load(); }

CTagAnal::CF_style* StyleOf(CFinder* node) {
  for (CFinder* n = node; n; n = n->parent)
    if (n->type == CTagAnal::kStyleNode) return static_cast<CTagAnal::CF_style*>(n);
  return nullptr;
}

}  // namespace

CTagAnal::CTagAnal() { root.anal = this; }
CTagAnal::~CTagAnal() = default;

int CTagAnal::IsCancelled() { return !CanContinue(); }

ITagCssParser* CTagAnal::NewCssParser() {
  const TagCssParserFactory factory = g_tagCssParserFactory.Get();
  return factory ? factory(1) : nullptr;
}

int CTagAnal2::IsCancelled() { return 0; }

ITagCssParser* CTagAnal2::NewCssParser() {
  const TagCssParserFactory factory = g_tagCssParserFactory.Get();
  return factory ? factory(2) : nullptr;
}

// ---- Text and analysis --------------------------------------------------------------------------

int CTagAnal::SetTextIfChanged(LPCWSTR newText) {
  LoadDictionary();
  // The page is measured once for the comparison and the copy: texts are whole pages.
  const std::u16string_view given(newText ? newText : u"", CHtmlStr::MeasureText(newText));
  const std::u16string& held = text.GetText().str();
  if (held.size() == given.size() &&
      (given.empty() || std::memcmp(held.data(), given.data(), given.size() * sizeof(char16_t)) == 0))
    return 1;
  text.AssignText(given);
  m_treeIsFull = false;  // until the new text is parsed
  return 0;
}

void CTagAnal::Analyze(LPCWSTR newText) {
  if (!SetTextIfChanged(newText) || !root.IsComplete()) m_treeIsFull = root.ParseAndTrim(0) == -1;
}

void CTagAnal::AnalyzeText(LPCWSTR newText, int xml) {
  xmlMode = xml;
  SetTextIfChanged(newText);
  m_treeIsFull = root.Parse(0, nullptr) >= 0;
  root.ParseAttributes(nullptr);
}

void CTagAnal::AnalyzeUpToHeadEnd(LPCWSTR newText) {
  SetTextIfChanged(newText);
  m_treeIsFull = false;
  root.ParseUpToHeadEnd(0);
  root.ParseAttributes(nullptr);
}

void CTagAnal::AnalyzeUpToBodyTag(LPCWSTR newText) {
  SetTextIfChanged(newText);
  m_treeIsFull = false;
  root.ParseUpToBodyTag(0);
  int mode = kParseUpToBodyTag;
  root.ParseAttributes(&mode);
}

namespace {

// The length of the common start of a and b, both at least n long: equal blocks are passed
// over a block at a time, for the texts are whole pages and an edit is usually far from both
// their ends.
std::size_t CommonPrefix(const char16_t* a, const char16_t* b, std::size_t n) {
  constexpr std::size_t kBlock = 1024;
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(char16_t)) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The length of the common end of a and b, which end at aEnd and bEnd, at most n.
std::size_t CommonSuffix(const char16_t* aEnd, const char16_t* bEnd, std::size_t n) {
  constexpr std::size_t kBlock = 1024;
  std::size_t i = 0;
  while (i + kBlock <= n &&
         std::memcmp(aEnd - i - kBlock, bEnd - i - kBlock, kBlock * sizeof(char16_t)) == 0)
    i += kBlock;
  while (i < n && aEnd[-static_cast<std::ptrdiff_t>(i) - 1] == bEnd[-static_cast<std::ptrdiff_t>(i) - 1]) ++i;
  return i;
}

// Where the re-parse after an edit at first starts: a few characters before it, for the
// edit may complete a construct whose opening began there ("<!-" typed into "<!--").
int ReparseStart(int first) { return first > 5 ? first - 5 : 0; }

// Whether the re-parse from x keeps what the context at index (< x) reads of `node`, a node
// that re-parse reopens (the root, a node holding x, or one whose end was decided by reading
// at or after x) and that holds index. It follows CFinder::InvalidateFrom and ContinueParse:
// the children before the first one the edit reaches stay whole, that one stays open with its
// start tag when the tag ends before x, and everything behind the last child kept is read
// again, as is a node left without children.
bool KeptAt(CFinder& node, int index, int x) {
  // A style element's rules and a start tag read again are made anew; an end tag that was
  // decided by reading at or after x may move.
  if (node.type == CTagAnal::kStyleNode || node.stag.Holds(x) || node.etag.Holds(index)) return false;
  const INT_PTR n = node.children.GetSize();
  INT_PTR k = 0;
  for (; k < n; ++k) {
    const CFinder* c = node.children[k].Get();
    if (c->stag.last < 0 || c->stag.last >= x || c->elem.Holds(x) || c->horizon >= x) break;
  }
  CFinder* reached = k < n ? node.children[k].Get() : nullptr;
  const bool reachedStays = reached && reached->stag.last >= 0 && reached->stag.last < x;
  if (k == 0 && !reachedStays) return false;
  // Its start tag, the children kept and the text between them stay.
  for (INT_PTR i = 0; i < k; ++i)
    if (index <= node.children[i]->elem.last) return true;
  if (!reachedStays) return false;
  if (index < reached->elem.first) return true;
  return reached->elem.Holds(index) && KeptAt(*reached, index, x);
}

}  // namespace

void CTagAnal::UpdateText(LPCWSTR newText) {
  const char16_t* s = newText ? newText : u"";
  const std::u16string& old = text.GetText().str();
  const std::size_t newLength = CHtmlStr::MeasureText(s);
  const std::size_t common = std::min(old.size(), newLength);
  const std::size_t prefix = CommonPrefix(old.data(), s, common);
  if (prefix == common && old.size() == newLength && newLength > 0) {
    LoadDictionary();
    return;
  }
  const std::size_t suffix = CommonSuffix(old.data() + old.size(), s + newLength, common - prefix);
  ReplaceText(static_cast<int>(prefix), static_cast<int>(old.size() - prefix - suffix), s + prefix,
              static_cast<int>(newLength - prefix - suffix));
}

void CTagAnal::ReplaceText(int first, int removed, LPCWSTR inserted, int insertedLength) {
  LoadDictionary();
  const int length = text.GetLength();
  first = std::clamp(first, 0, length);
  removed = std::clamp(removed, 0, length - first);
  if (!inserted) {
    inserted = u"";
    insertedLength = 0;
  }
  if (insertedLength < 0) insertedLength = static_cast<int>(std::char_traits<char16_t>::length(inserted));
  const bool unparsed = root.elem.first < 0;
  if (removed == 0 && insertedLength == 0 && !(unparsed && length == 0)) return;
  if (unparsed || (first == 0 && !m_treeIsFull)) {
    // No tree to continue, or one that is not the plain parse of its text and changed from
    // its start: parse the page whole.
    text.ReplaceRange(first, removed, inserted, insertedLength);
    text.ClearAnalysis();
    m_treeIsFull = root.ParseAndTrim(0) == -1;
    return;
  }
  if (m_treeIsFull) {
    m_tailStart = first + removed;
    m_shift = insertedLength - removed;
  }
  text.ReplaceRange(first, removed, inserted, insertedLength);
  text.ClearAnalysis();
  Reanalyse(ReparseStart(first));
}

void CTagAnal::ParseFrom(LPCWSTR newText, int index) {
  index = std::max(index, 0);
  LoadDictionary();
  const bool takeOver = m_treeIsFull && root.elem.first >= 0;
  if (takeOver) FindUnchangedTail(newText ? newText : u"");
  text.SetText(newText ? newText : u"");
  if (root.elem.first < 0) {
    // Nothing was parsed before: there is no tree to continue, so parse it whole.
    m_treeIsFull = root.ParseAndTrim(0) == -1;
    return;
  }
  Reanalyse(index);
}

void CTagAnal::Reanalyse(int index) {
  const int reparsed = root.Reparse(index);
  // What was not taken over goes with the old text.
  m_spares.clear();
  m_oldEnds.clear();
  m_lastTaken = -1;
  m_lastTakenNode = nullptr;
  m_tailStart = -1;
  if (reparsed != -1) return;
  m_treeIsFull = false;
  const int p = stopPos;
  if (p < 0)
    text.SetText(u"");
  else
    text.SetText(text.GetText().Left(p).GetString());
}

int CTagAnal::TakeTextFrom(const CTagAnal& other) {
  m_treeIsFull = false;
  xmlMode = other.xmlMode;
  return SetTextIfChanged(other.text.GetText().GetString());
}

// ---- Position queries ---------------------------------------------------------------------------

bool CTagAnal::IsSettledAt(int index) {
  const int x = ReparseStart(text.GetLength());
  if (index < 0 || index >= x || root.elem.first < 0 || !root.elem.Holds(index)) return false;
  return KeptAt(root, index, x);
}

int CTagAnal::GetContextAt(CFinder*& node, int index, CString& t, CString& n, CString& v) {
  return root.GetContextAt(node, index, t, n, v);
}

int CTagAnal::GetNodeAt(CFinder*& node, int index) {
  node = root.FindInnermostAt(index);
  return node && node->IsInsideStyle() ? 1 : 0;
}

int CTagAnal::IsInStyleAttrValueAt(CFinder*& node, int index) {
  node = root.FindDeepestAt(index);
  return node ? node->IsInStyleAttrValue(index) : 0;
}

CString CTagAnal::GetTagNameAt(int index) {
  CFinder* n = root.FindInnermostAt(index);
  return n ? n->name : CString();
}

int CTagAnal::IsInStartTagAt(int index) {
  CFinder* n = root.FindDeepestAt(index);
  return n && n->stag.Holds(index) ? 1 : 0;
}

int CTagAnal::IsInEndTagAt(int index) {
  CFinder* n = root.FindDeepestAt(index);
  return n && n->etag.Holds(index) ? 1 : 0;
}

int CTagAnal::IsInContentAt(int index) {
  CFinder* n = root.FindInnermostAt(index);
  if (!n) return 0;
  return !n->stag.Holds(index) && !n->etag.Holds(index) ? 1 : 0;
}

int CTagAnal::IsInQuotedValueAt(int index) {
  CFinder* n = root.FindDeepestAt(index);
  return n ? n->IsInQuoteAt(index) : 0;
}

int CTagAnal::IsInUrlAt(int index) {
  CFinder* n = root.FindDeepestAt(index);
  return n ? n->IsInUrlAt(index) : 0;
}

int CTagAnal::IsInCommentAt(int index) {
  CFinder* n = root.FindInnermostAt(index);
  return n && (n->type == kCommentElementNode || n->type == kCommentNode) ? 1 : 0;
}

int CTagAnal::IsInScriptAt(int index) {
  CFinder* n = root.FindInnermostAt(index);
  return n && n->type == kScriptNode ? 1 : 0;
}

int CTagAnal::IsInXmlAt(int index) {
  CFinder* n = root.FindInnermostAt(index);
  return n && n->type == kXmlNode ? 1 : 0;
}

int CTagAnal::IsInBodyAt(int index) { return root.HasTypeAt(kBodyNode, index) ? 1 : 0; }
int CTagAnal::IsInHeadAt(int index) { return root.HasTypeAt(kHeadNode, index) ? 1 : 0; }

int CTagAnal::IsInCssRuleAt(int index) {
  CF_style* s = StyleOf(root.FindInnermostAt(index));
  return s ? s->IsInCssRule(index) : 0;
}

int CTagAnal::IsInCssSelectorAt(int index) {
  CF_style* s = StyleOf(root.FindInnermostAt(index));
  return s ? s->IsInCssSelectorText(index) : 0;
}

int CTagAnal::IsStyleContext7At(int index) {
  CF_style* s = StyleOf(root.FindInnermostAt(index));
  return s ? s->IsCssCodeSevenAt(index) : 0;
}

int CTagAnal::IsInCssQuoteAt(int index) { return root.IsInCssQuoteAt(index); }
int CTagAnal::IsInCssUrlAt(int index) { return root.IsInCssUrlAt(index); }

int CTagAnal::IsInCssCommentAt(int index) {
  CF_style* s = StyleOf(root.FindDeepestAt(index));
  return s ? s->IsInCssComment(index) : 0;
}

int CTagAnal::IsInStyleAttrQuoteAt(int index) { return root.IsInStyleAttrQuoteAt(index); }
int CTagAnal::IsInStyleAttrUrlAt(int index) { return root.IsInStyleAttrUrlAt(index); }
CFinder* CTagAnal::FindImpliedEndAt(int index) { return root.FindImpliedEndAt(index); }

// ---- Document queries and edits -----------------------------------------------------------------

namespace {

CString TrimQuotes(CString value) {
  value.Trim(u"\"'");
  return value;
}

}  // namespace

CFinder* CTagAnal::GetMetaCharset(int& recordIndex, CString& charset) {
  if (CFinder* n = GetHttpEquivCharset(recordIndex, charset)) return n;
  return GetCharsetAttr(recordIndex, charset);
}

CFinder* CTagAnal::GetHttpEquivCharset(int& recordIndex, CString& charset) {
  fpRefAr nodes;
  CArray<int, int> indexes;
  root.CollectNodesWithAttr(u"http-equiv", nodes, indexes);
  for (INT_PTR k = 0; k < nodes.GetSize(); ++k) {
    CFinder* n = nodes[k];
    if (TrimQuotes(n->attrs.GetRawValueAt(indexes[k])).CompareNoCase(u"Content-Type") != 0)
      continue;
    const int c = n->attrs.IndexOfName(u"content");
    if (c < 0) return nullptr;
    CHtmlStr content(n->attrs.GetRawValueAt(c).GetString());
    CString found;
    content.GetCharsetFromContent(found);
    if (found.IsEmpty()) return nullptr;
    recordIndex = indexes[k];
    charset = found;
    return n;
  }
  return nullptr;
}

CFinder* CTagAnal::GetCharsetAttr(int& recordIndex, CString& charset) {
  fpRefAr nodes;
  CArray<int, int> indexes;
  root.CollectNodesWithAttr(u"charset", nodes, indexes);
  for (INT_PTR k = 0; k < nodes.GetSize(); ++k) {
    CFinder* n = nodes[k];
    // Only a META element declares the page's charset; a script's or a link's charset
    // names the encoding of the file it refers to.
    if (n->name.CompareNoCase(u"meta") != 0) continue;
    CHtmlStr value(TrimQuotes(n->attrs.GetRawValueAt(indexes[k])).GetString());
    value.TrimBlanksAndNbsp();
    if (value.GetText().IsEmpty()) return nullptr;
    recordIndex = indexes[k];
    charset = value.GetText();
    return n;
  }
  return nullptr;
}

CFinder* CTagAnal::GetXmlEncoding(int& recordIndex, CString& encoding) {
  CFinder* q = root.FindFirst(u"?");
  if (!q || !q->IsBeforeHtml()) return nullptr;
  if (q->attrs.GetSize() <= 1) return nullptr;
  const int i = q->attrs.IndexOfName(u"encoding");
  if (i < 0) return nullptr;
  CString value = q->attrs.GetRawValueAt(i);
  value.Trim(u" \"'");
  recordIndex = i;
  encoding = value;
  return q;
}

int CTagAnal::GetDocumentCharset(LPCWSTR newText, CString& charset) {
  AnalyzeUpToHeadEnd(newText);
  int record = -1;
  if (GetMetaCharset(record, charset)) return 1;
  if (GetXmlEncoding(record, charset)) return 1;
  return 0;
}

int CTagAnal::HasXmlDeclaration(CString& encoding) {
  CFinder* q = root.FindFirst(u"?");
  if (!q || q->attrs.IsEmpty()) return 0;
  const int i = q->attrs.IndexOfName(u"encoding");
  if (i >= 0) encoding = q->attrs.GetRawValueAt(i);
  return q->attrs.GetNameAt(0).CompareNoCase(u"xml") == 0 ? 1 : 0;
}

CString CTagAnal::GetDoctypeText() {
  CFinder* d = root.FindFirst(u"DTD");
  return d ? d->GetSourceRange(d->elem.first, d->elem.last) : CString();
}

int CTagAnal::HasXhtmlDoctype() {
  CHtmlStr doctype(GetDoctypeText().GetString());
  return doctype.FindFrom(0, u" xhtml ") >= 0 ? 1 : 0;
}

int CTagAnal::IsXmlOrXhtml(CString& encoding) {
  if (HasXmlDeclaration(encoding)) return 1;
  return HasXhtmlDoctype();
}

void CTagAnal::GetTextBeforeHtml(CString& out) {
  CFinder* html = root.FindFirst(u"html");
  if (html && html != &root) out = text.GetText().Left(html->elem.first);
}

int CTagAnal::SetBodyContentEditable(LPCWSTR newText, LPCWSTR value) {
  AnalyzeUpToBodyTag(newText);
  CFinder* body = root.FindFirst(u"body");
  if (!body || body == &root) return 0;
  m_treeIsFull = false;
  body->SetAttr(u"contentEditable", value);
  return 1;
}

int CTagAnal::GetHeadStyleEnd() {
  CFinder* s = root.FindHeadStyle();
  return s ? s->etag.first : -1;
}

CFinder* CTagAnal::FindElement(LPCWSTR name) {
  CFinder* n = root.FindFirst(name);
  return n == &root ? nullptr : n;
}

void CTagAnal::CollectAttrs(CAttrs& out) { root.CollectAttrs(out); }

void CTagAnal::GetTextWithLowerCaseNames(CString& out) {
  // The names are lowered in the text itself: the tree no longer is its fresh parse.
  m_treeIsFull = false;
  root.LowerTagNames();
  root.LowerAttrNames();
  out = text.GetText();
  root.QuoteAllValues(out);
}

void CTagAnal::CreateDomNodes(IHTMLDocument2* document,
                              CArray<IHTMLDOMNode*, IHTMLDOMNode*>& out) {
  root.CreateDomNodes(document, out);
}

// ---- First, last and all top-level nodes --------------------------------------------------------

void CTagAnal::FormatFirstTagAsSpans(CHtmlStr& target, LPCWSTR extra) {
  if (root.HasChildren()) root.ChildAt(0)->MarkUpStartTagAsHtmlSpans(target, extra);
}

void CTagAnal::ReportFirstTagRanges(ITagStyledRanges& list) {
  if (root.HasChildren()) root.ChildAt(0)->ReportStartTagRanges(list);
}

void CTagAnal::ReportColorRanges(ITagClassMap& map, ITagColourJob& job) {
  root.ReportColorRanges(map, job);
}

void CTagAnal::ReportColorRangesOnly(ITagColourJob& job) { root.ReportColorRangesToJob(job); }

void CTagAnal::ReportContentRanges(ITagClassMap& map, ITagColourJob& job) {
  root.ComputeDocumentTextOffsets();
  root.ReportTextRanges(map, job.GetClassName().GetString());
}

void CTagAnal::LocateRanges(tag_text_rangeA& ranges) {
  for (tag_text_range& r : ranges) root.LocateRange(r);
}

CFinder* CTagAnal::GetFirstElementNode() {
  if (!root.HasChildren()) return nullptr;
  CFinder* first = root.ChildAt(0);
  if (!first->IsDtd()) return first;
  return root.ChildCount() > 1 ? root.ChildAt(1) : nullptr;
}

int CTagAnal::LastNodeHasEndTag() {
  CFinder* last = root.LastChild();
  return last && last->HasRealEndTag() ? 1 : 0;
}

void CTagAnal::GetLastStartTagText(CString& out) {
  if (CFinder* last = root.LastChild()) out = last->GetStartTagText();
}

void CTagAnal::GetLastEndTagText(CString& out) {
  if (CFinder* last = root.LastChild()) out = last->GetEndTagText();
}

void CTagAnal::GetTextContent(CString& out) {
  if (root.HasChildren()) out = root.GetDocumentTextContent();
}
