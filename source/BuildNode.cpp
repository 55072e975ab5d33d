// One element-tree node filled from one DOM node of the design document: its kind, tag and
// the start tag, content and end tag texts the source view shows for it, each with its
// colour classes. The texts are re-serialised from the engine's DOM, with the repairs the
// engine's output needs (end tags, url() quoting, relative links).
#include <algorithm>
#include <string_view>

#include "css/MildCss.h"
#include "platform/com/ComBSTR.h"
#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "source/ETreeImpl.h"
#include "source/ETreeTextSplice.h"
#include "text/HtmlStr.h"
#include "text/TagAnal.h"

namespace {

// The full comparison, for names with a character outside ASCII; kept out of line, so that the
// comparison in ASCII below stays small enough to be written in place.
__attribute__((noinline)) bool SameNoCaseBeyondAscii(std::u16string_view text, std::u16string_view other) {
  return CString(std::u16string(text)).CompareNoCase(std::u16string(other).c_str()) == 0;
}

// Whether `text` equals `other` in any case, as CString::CompareNoCase answers, `other` holding
// no NUL. A tree build compares every node's name with a dozen names; the length is known here
// and two names that differ in ASCII differ at their first letter, so nearly every answer comes
// from one or two characters. Where a character outside ASCII comes first the full comparison
// decides, since its folding may give an ASCII letter.
inline bool SameNoCase(std::u16string_view text, std::u16string_view other) {
  const std::size_t n = std::min(text.size(), other.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = text[i], y = other[i];
    if (x >= 0x80 || y >= 0x80) return SameNoCaseBeyondAscii(text, other);
    const char16_t fx = (x >= u'A' && x <= u'Z') ? x + 32 : x;
    const char16_t fy = (y >= u'A' && y <= u'Z') ? y + 32 : y;
    if (fx != fy) return false;
  }
  return text.size() == other.size();
}

inline bool SameNoCase(const CString& text, std::u16string_view other) { return SameNoCase(std::u16string_view(text.str()), other); }

// The same with a name written here, whose length the compiler knows.
template <std::size_t N>
bool SameNoCase(const CString& text, const char16_t (&name)[N]) {
  return SameNoCase(std::u16string_view(text.str()), std::u16string_view(name, N - 1));
}

// The same with `other` read up to its first NUL, as CompareNoCase reads its argument.
bool SameNoCaseUpToNul(std::u16string_view text, std::u16string_view other) {
  return SameNoCase(text, other.substr(0, other.find(u'\0')));
}

// Whether `text` begins with `prefix` in any case, as text.Left(n).CompareNoCase(prefix) == 0.
template <std::size_t N>
bool StartsNoCase(const CString& text, const char16_t (&literal)[N]) {
  const std::u16string_view prefix(literal, N - 1);
  return SameNoCase(std::u16string_view(text.str()).substr(0, prefix.size()), prefix);
}

// Whether a start tag may name a link: "href", "src" or "url(" in any case.
bool MayCarryLinks(const CString& startTag) {
  const std::u16string& text = startTag.str();
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (const std::u16string_view word : {std::u16string_view(u"href"), std::u16string_view(u"src"), std::u16string_view(u"url(")}) {
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
      size_t k = 0;
      while (k < word.size() && lower(text[i + k]) == word[k]) ++k;
      if (k == word.size()) return true;
    }
  }
  return false;
}

// Preformatted text, and raw text shown or kept as it stands: every blank and line break in
// it is the page's own. (SCRIPT and STYLE are laid out on lines of their own instead, and
// give those lines back when read; see TrimLayoutLineBreaks.)
bool KeepsItsText(const CString& tag) {
  static constexpr std::u16string_view kNames[] = {u"pre", u"listing", u"textarea", u"xmp", u"plaintext", u"iframe", u"noembed", u"noframes"};
  for (const std::u16string_view name : kNames)
    if (SameNoCase(tag, name)) return true;
  return false;
}

// Outside PRE the design view shows every run of blanks and line breaks as one space; the
// source keeps one space for the run, so that words parted by a line break stay parted.
CString CollapseBlankRuns(const CString& text) {
  std::u16string out;
  const std::u16string& in = text.str();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    if (!IsWrittenAsOneSpace(in[i])) {
      out += in[i++];
      continue;
    }
    while (i < in.size() && IsWrittenAsOneSpace(in[i])) ++i;
    out += u' ';
  }
  return CString(std::move(out));
}

bool IsBlankOnly(const CString& text) {
  for (char16_t ch : text.str())
    if (!IsWrittenAsOneSpace(ch)) return false;
  return true;
}

// A sibling that begins or ends a line in the design view: a block element or a comment;
// any other element or text runs on with its neighbours.
bool IsLineBoundary(IHTMLDOMNode* node) {
  if (!node) return true;
  CElementPtr element(static_cast<IUnknown*>(node));
  if (element.IsEmpty()) return false;
  const CString tag = element.GetTagName();
  if (tag == u"!") return true;
  CString desc;
  int rule = 0, display = 0;
  CTagAnal::tagsinfo& info = CTagAnal::GetTagsInfo();
  info.Load();
  return info.GetInfo(tag, desc, rule, display) && display == CTagAnal::tag_info::kBlock;
}

// A no-break space is written as its reference: invisible as a character in the source,
// and not every page charset can hold it.
CString NbspAsReference(CString html) {
  html.Replace(u"\u00A0", u"&nbsp;");
  return html;
}

CString TextOfTextNode(IHTMLDOMTextNode* text) {
  CComBSTR value;
  text->toString(&value);
  return CString(value);
}

}  // namespace

// A run of blanks between two line boundaries (the edges of the parent, block elements,
// comments) shows nothing in the design view; written out it would only add blank lines or
// stray spaces to the source. Nor does a run directly inside HTML or HEAD, whose other
// children (HEAD, BODY, META, TITLE, STYLE...) are never laid out as text.
bool CETreeImpl::IsInsignificantBlank(IHTMLDOMNode* domNode, const CString& text, const CETreeNode* parent) const {
  if (!IsBlankOnly(text)) return false;
  // The parent's node was built from the text's DOM parent and holds its tag name already.
  const CString& parentTag = parent->m_tag;
  if (SameNoCase(parentTag, u"html") || SameNoCase(parentTag, u"head")) return true;
  CComPtr<IHTMLDOMNode> previous, next;
  domNode->get_previousSibling(&previous);
  domNode->get_nextSibling(&next);
  return IsLineBoundary(previous) && IsLineBoundary(next);
}

int CETreeImpl::BuildNode(IHTMLDOMNode* domNode, CETreeNode* node, IHTMLDocument2* document, CETreeNode* parent) {
  node->m_tree = this;
  node->Reset();
  CElementPtr element(static_cast<IUnknown*>(domNode));
  // The tag name is asked of the element once: it decides the pre flag and is the node's tag.
  const CString tag = element.IsEmpty() ? CString() : element.GetTagName();
  node->m_inPre = (parent && parent->m_inPre) || KeepsItsText(tag) ? 1 : 0;
  if (element.IsEmpty()) {
    CComQIPtr<IHTMLDOMTextNode> text(static_cast<IUnknown*>(domNode));
    LONG length = 0;
    if (!text || FAILED(text->get_length(&length)) || length == 0) {
      node->type = CETreeNode::kOther;
      return node->type;
    }
    node->type = CETreeNode::kText;
    if (IsRawTextParent(parent)) return node->type;
    const CString parentTag = parent ? parent->m_tag : CString();
    const CString data = TextOfTextNode(text);
    CHtmlStr work;
    if (node->m_inPre) {
      const CString escaped = NbspAsReference(work.EscapeHtml(data));
      node->m_contAttr.AddWholeText(escaped, parentTag);
      node->m_strHtml = work.PlainTextToHtml(escaped, TRUE);
    } else {
      if (parent && IsInsignificantBlank(domNode, data, parent)) return node->type;
      node->m_strHtml = NbspAsReference(work.TextToHtml(CollapseBlankRuns(data)));
      node->m_contAttr.AddWholeText(node->m_strHtml, parentTag);
    }
    return node->type;
  }

  node->m_elem = element;
  node->m_tag = tag;
  if (m_xml) node->m_tag.MakeLower();
  node->m_id = element.GetId();
  CComBSTR className;
  element->get_className(&className);
  node->m_className = CString(className);
  node->type = CETreeNode::kElement;
  CString startTag, endTag, content;
  node->elem_type = ClassifyElement(element, tag, startTag, endTag, content);
  // Asking the element for its links costs a look through its attributes by name; a start tag
  // without these words has none that the repairs of the start tag would touch.
  const int hasLinks = MayCarryLinks(startTag) ? element.GetLinks(static_cast<IUnknown*>(domNode)) : 0;

  if (SameNoCase(node->m_tag, u"title")) {
    node->elem_type = CETreeNode::kTitle;
    BuildTitle(node, GetStartTagText(element), document);
    return node->type;
  }
  if (node->m_tag == u"!") {
    element.GetOuterHtml(node->m_strOpenTag);
    ColourComment(node->m_openAttr, node->m_strOpenTag);
    node->m_strCloseTag.Empty();
    node->m_closeAttr.Reset();
    return node->type;
  }
  switch (node->elem_type) {
    case CETreeNode::kWithChildren: {
      node->m_strOpenTag = FixStartTag(m_xml ? LowerCaseTagNames(startTag) : startTag, hasLinks, element);
      node->m_strCloseTag = endTag;
      node->m_strCloseTag.MakeLower();
      RepairEndTag(node->m_strOpenTag, node->m_strCloseTag);
      ColourStartTagOnce(node->m_openAttr, node->m_strOpenTag, node->m_tag);
      ColourEndTag(node->m_closeAttr, node->m_strCloseTag, node->m_tag);
      break;
    }
    case CETreeNode::kEmptyElement: {
      const CString start = FixStartTag(m_xml ? XmlEmptyTag(startTag) : startTag, hasLinks, element);
      node->m_strOpenTag = start;
      ColourStartTagOnce(node->m_openAttr, start, node->m_tag);
      node->m_strCloseTag.Empty();
      node->m_closeAttr.Reset();
      break;
    }
    case CETreeNode::kRawText: {
      const CString start = FixStartTag(startTag, hasLinks, element);
      node->m_strOpenTag = m_xml ? LowerCaseTagNames(start) : start;
      ColourStartTagOnce(node->m_openAttr, node->m_strOpenTag, node->m_tag);
      node->m_strCloseTag = endTag;
      if (m_xml) node->m_strCloseTag.MakeLower();
      ColourEndTag(node->m_closeAttr, node->m_strCloseTag, node->m_tag);
      if (SameNoCase(node->m_tag, u"style")) {
        node->m_strHtml = TrimLayoutLineBreaks(content);
        ColourCss(node->m_contAttr, content, u"STYLE");
      } else {
        node->m_contAttr.AddWholeText(content, node->m_tag);
      }
      break;
    }
    default:
      break;
  }
  return node->type;
}

// TITLE is written from its text as the design document encodes it, between its own start
// tag (so that its attributes survive) and "</title>".
void CETreeImpl::BuildTitle(CETreeNode* node, const CString& startTag, IHTMLDocument2* document) {
  const CString tag = m_xml ? node->m_tag : CString(u"TITLE");
  CString text;
  node->m_elem.GetInnerText(text);
  CString encoded;
  CDocHelper helper;
  helper.m_document = document;
  if (document)
    helper.EncodeHtmlText(encoded, text);
  else
    encoded = CHtmlStr().EscapeHtml(text);
  node->m_contAttr.AddWholeText(encoded, tag);
  CString start = startTag.IsEmpty() ? CString(u"<title>") : startTag;
  if (m_xml) start = LowerCaseTagNames(start);
  node->m_strOpenTag = start;
  node->m_strCloseTag = u"</title>";
  ColourStartTagOnce(node->m_openAttr, start, tag);
  ColourEndTag(node->m_closeAttr, node->m_strCloseTag, tag);
}

void CETreeImpl::FillRawTextChild(IHTMLDOMNode* domChild, CETreeNode* parent, CETreeNode* child) {
  // Asked of every node built: the parent's name answers for nearly all before the node is
  // asked whether it is a text.
  if (!IsRawTextParent(parent)) return;
  CComQIPtr<IHTMLDOMTextNode> text(static_cast<IUnknown*>(domChild));
  if (!text) return;
  if (SameNoCase(parent->m_tag, u"style")) {
    const CString raw = TextOfTextNode(text);
    child->m_strHtml = TrimLayoutLineBreaks(raw);
    ColourCss(child->m_contAttr, child->m_strHtml, u"STYLE");
  } else if (SameNoCase(parent->m_tag, u"script")) {
    child->m_strHtml = TrimLayoutLineBreaks(TextOfTextNode(text));
    child->m_contAttr.AddWholeText(child->m_strHtml, u"SCRIPT");
  } else {
    child->m_strHtml = TextOfTextNode(text);
    child->m_contAttr.AddWholeText(child->m_strHtml, parent->m_tag);
  }
}

int CETreeImpl::ClassifyElement(const CElementPtr& element, const CString& name, CString& startTag, CString& endTag,
                                CString& content) {
  CDOMNode node(static_cast<IUnknown*>(element.m_element.p));
  if (node.IsEmpty()) return CETreeNode::kEmptyElement;
  if (node.HasChildNodes()) {
    if (!OwnTagsOfCopy(element, name, startTag, endTag)) {
      startTag = GetStartTagText(element);
      endTag = GetEndTagText(element);
    }
    return CETreeNode::kWithChildren;
  }
  if (element.AnalyseOwnTags(&startTag, &endTag, &content) == 1) return CETreeNode::kRawText;
  // An empty element whose name the tag reader does not take whole (a '<' or a quote in it)
  // still has its end tag: written without it, the elements after it would read as its
  // content.
  CString start, end;
  if (OwnTagsOfCopy(element, name, start, end) && end.Left(2) == u"</") {
    startTag = start;
    endTag = end;
    content.Empty();
    return CETreeNode::kRawText;
  }
  return CETreeNode::kEmptyElement;
}

// The elements whose text the parser takes as it stands, up to their own end tag: written
// escaped, "<" would come back as "&lt;" in the page. The text of NOSCRIPT and other names
// merely containing "script" is ordinary markup and is written as such.
bool CETreeImpl::IsRawTextParent(const CETreeNode* parent) {
  if (!parent) return false;
  static constexpr std::u16string_view kNames[] = {u"script", u"style", u"xmp", u"iframe", u"noembed", u"noframes", u"plaintext"};
  for (const std::u16string_view tag : kNames)
    if (SameNoCase(parent->m_tag, tag)) return true;
  return false;
}

namespace {

// Only the tags of the serialisation are read, so a quote in its text does no harm; a tab or
// line break in an attribute value is the value's own and stays.
CString CleanOuterHtml(const CElementPtr& element) {
  CString outer;
  element.GetOuterHtml(outer);
  // Nearly every serialisation holds neither a control character nor the instruction: it is
  // clean as it stands, and is not copied twice to find that out.
  const std::u16string& text = outer.str();
  const bool hasControl = std::any_of(text.begin(), text.end(), [](char16_t ch) { return CHtmlStr::IsControlChar(ch); });
  if (!hasControl && !StartsNoCase(outer, u"<?xml:namespace")) return outer;
  CHtmlStr clean(outer.GetString());
  clean.StripControlCharsOutsideValues();
  if (StartsNoCase(clean.GetText(), u"<?xml:namespace")) clean.RemoveXmlNamespacePI();
  return clean.GetText();
}

}  // namespace

namespace {

// The length of the element's name at the front of its serialisation, after the '<'; 0 when
// the serialisation spells another name. A name runs up to white space, '/' or '>', so a
// start tag run into its text by a lost '>' names an element with '<', quotes or '=' in it,
// which no reading of attributes may take for their markers.
int NameLength(const CString& outer, const CString& name) {
  if (name.IsEmpty() || outer.GetLength() <= name.GetLength() || outer[0] != u'<') return 0;
  return SameNoCaseUpToNul(std::u16string_view(outer.str()).substr(1, name.GetLength()), name.str()) ? name.GetLength() : 0;
}

// The length of the start tag at the front of a serialisation: up to the first '>' outside
// quotes after the element's name; the whole text when there is none.
int StartTagLength(const CString& outer, int nameLength) {
  char16_t quote = 0;
  for (int i = nameLength > 0 ? 1 + nameLength : 0; i < outer.GetLength(); ++i) {
    const char16_t ch = outer[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == u'"' || ch == u'\'') {
      quote = ch;
    } else if (ch == u'>') {
      return i + 1;
    }
  }
  return outer.GetLength();
}

// The end tag at the back of a serialisation: the element's own "</name>" when it ends so,
// else from its last '<', when it ends with '>'.
CString EndTagOf(const CString& outer, int nameLength) {
  if (outer.IsEmpty() || outer[outer.GetLength() - 1] != u'>') return CString();
  const int own = outer.GetLength() - nameLength - 3;
  const std::u16string_view text = outer.str();
  if (nameLength > 0 && own > 0 && text.substr(own, 2) == std::u16string_view(u"</") &&
      SameNoCaseUpToNul(text.substr(own + 2, nameLength), text.substr(1, nameLength)))
    return outer.Mid(own);
  const int open = outer.ReverseFind(u'<');
  return open < 0 ? CString() : outer.Mid(open);
}

}  // namespace

CString CETreeImpl::GetStartTagText(const CElementPtr& element) {
  const CString outer = CleanOuterHtml(element);
  return outer.Left(StartTagLength(outer, NameLength(outer, element.GetTagName())));
}

CString CETreeImpl::GetEndTagText(const CElementPtr& element) {
  const CString outer = CleanOuterHtml(element);
  return EndTagOf(outer, NameLength(outer, element.GetTagName()));
}

// An element's serialisation is its start tag, its children's and its end tag, so a copy
// without children gives the same two tags without serialising everything inside (which, for
// BODY and every wrapper, is most of the page, once for each level of nesting). Only when the
// start tag read from the copy reaches into its end tag (a quote left open in a name) does the
// whole element decide; so does a serialisation that starts with the namespace instruction.
bool CETreeImpl::OwnTagsOfCopy(const CElementPtr& element, CString& startTag, CString& endTag) {
  return OwnTagsOfCopy(element, element.GetTagName(), startTag, endTag);
}

bool CETreeImpl::OwnTagsOfCopy(const CElementPtr& element, const CString& name, CString& startTag, CString& endTag) {
  CComQIPtr<IHTMLDOMNode> node(static_cast<IUnknown*>(element.m_element.p));
  CComPtr<IHTMLDOMNode> copy;
  if (!node || FAILED(node->cloneNode(VARIANT_FALSE, &copy)) || !copy) return false;
  const CString outer = CleanOuterHtml(CElementPtr(static_cast<IUnknown*>(copy.p)));
  if (outer.IsEmpty() || StartsNoCase(outer, u"<?xml:namespace")) return false;
  const int nameLength = NameLength(outer, name);
  const CString end = EndTagOf(outer, nameLength);
  const int startLength = StartTagLength(outer, nameLength);
  // A copy that is one tag is a void element's, whose serialisation is that tag alone too;
  // otherwise the start tag must end before the end tag begins.
  const bool oneTag = end.GetLength() == outer.GetLength();
  if (!oneTag && startLength > outer.GetLength() - end.GetLength()) return false;
  startTag = outer.Left(startLength);
  endTag = end;
  return true;
}

CString CETreeImpl::QuoteUrl(const CString& tag, const CString& value) {
  // url(x) → url('x'): a quote after "url(" and one before the closing parenthesis.
  if (value.GetLength() < 5 || value.Left(4).CompareNoCase(u"url(") != 0) return tag;
  const char16_t first = value[4];
  if (first == u'\'' || first == u'"') return tag;
  CString quoted = value;
  quoted.Insert(quoted.GetLength() - 1, u'\'');
  quoted.Insert(4, u'\'');
  CString result = tag;
  result.Replace(value, quoted);
  return result;
}

// url(x) values of the inline background and list images get quotes in the tag text.
CString CETreeImpl::QuoteStyleUrls(const CString& startTag, const CElementPtr& element) {
  CString tag = startTag;
  for (const char16_t* property : {u"background-image", u"list-style-image"}) {
    CString value;
    element.GetInlineStyleValue(property, value);
    if (!value.IsEmpty()) tag = QuoteUrl(tag, value);
  }
  return tag;
}

// href and src values naming local files become relative to the design document.
CString CETreeImpl::MakeLinksRelative(const CString& startTag) {
  CHtmlStr links(startTag.GetString());
  links.RelativizeTagLinks();
  return links.GetText();
}

CString CETreeImpl::FixStartTag(const CString& startTag, int hasLinks, const CElementPtr& element) {
  if (!hasLinks) return startTag;
  return MakeLinksRelative(QuoteStyleUrls(startTag, element));
}

CString CETreeImpl::StartTagName(const CString& startTag) {
  const int open = startTag.Find(u'<');
  if (open < 0) return CString();
  const int blank = startTag.FindOneOf(u" \t\r\n");
  int end = blank > open ? blank : startTag.ReverseFind(u'>');
  if (end <= open) end = startTag.GetLength();
  return startTag.Mid(open + 1, end - open - 1);
}

CString CETreeImpl::EndTagName(const CString& endTag) {
  const int open = endTag.Find(u"</");
  if (open < 0) return CString();
  int end = endTag.ReverseFind(u'>');
  if (end < open + 2) end = endTag.GetLength();
  return endTag.Mid(open + 2, end - open - 2);
}

// The end tag agrees with the start tag: none for an element that never has one, and the
// start tag's own name where the serialised text ended with another element's end tag.
void CETreeImpl::RepairEndTag(const CString& startTag, CString& endTag) {
  const CString startName = StartTagName(startTag);
  if (startName.IsEmpty()) return;
  const CString endName = EndTagName(endTag);
  CTagAnal::tagsinfo& info = CTagAnal::GetTagsInfo();
  info.Load();
  if (info.GetEndTagRule(startName) == CTagAnal::tag_info::kNoEndTag) {
    endTag.Empty();
    return;
  }
  if (startName.Compare(endName) != 0) endTag = u"</" + startName + u">";
}

CString CETreeImpl::LowerCaseTagNames(const CString& tag) {
  CTagAnal2 analyser;
  analyser.AnalyzeText(tag, 0);
  CString out;
  analyser.GetTextWithLowerCaseNames(out);
  return out;
}

CString CETreeImpl::XmlEmptyTag(const CString& startTag) {
  if (startTag.IsEmpty()) return startTag;
  return startTag.Left(startTag.GetLength() - 1) + u" />";
}

// The source view writes the text of SCRIPT and STYLE on lines of its own, between the line
// break after the start tag and the one before the end tag; read back, the text begins and ends
// with those two, which are taken off again so that every update writes the same text. Only a
// line feed is taken: a tab or any other character there is the page's own.
CString CETreeImpl::TrimLayoutLineBreaks(const CString& text) {
  CString out = text;
  if (!out.IsEmpty() && out[0] == u'\n') out.Delete(0);
  if (!out.IsEmpty() && out[out.GetLength() - 1] == u'\n') out.Truncate(out.GetLength() - 1);
  return out;
}

// ---- Styled texts ------------------------------------------------------------------------------

void CETreeImpl::ColourStartTag(CETreeNodeText& styled, const CString& text, const CString& tag) {
  styled.SetText(text, tag);
  // Braces and name, and three ranges for each attribute: room for the usual tag at once.
  styled.m_ranges.reserve(8);
  CTagAnal2 analyser;
  analyser.AnalyzeText(text, 0);
  analyser.ReportFirstTagRanges(styled);
}

void CETreeImpl::ColourStartTagOnce(CETreeNodeText& styled, const CString& text, const CString& tag) {
  if (m_readers == 0) {
    ColourStartTag(styled, text, tag);
    return;
  }
  // A bound on what one reading keeps: a page of distinct tags gains nothing from keeping them.
  constexpr std::size_t kMostTags = 1 << 14;
  const auto found = m_startTagRanges.find(text.str());
  if (found != m_startTagRanges.end()) {
    styled.SetText(text, tag);
    styled.m_ranges = found->second;
    return;
  }
  ColourStartTag(styled, text, tag);
  if (m_startTagRanges.size() < kMostTags) m_startTagRanges.emplace(text.str(), styled.m_ranges);
}

void CETreeImpl::ColourEndTag(CETreeNodeText& styled, const CString& text, const CString& tag) {
  styled.SetText(text, tag);
  const int open = text.Find(u"</");
  const int close = text.Find(u'>');
  if (open < 0 || close < 0 || close < open + 2) return;
  // Every element's end tag takes these two classes: their names are looked up once.
  static const CColourClassName brace(u"tag_brace"), name(u"tag_name");
  styled.m_ranges.reserve(3);
  styled.AddEntry(open, open + 2, brace);
  styled.AddEntry(open + 2, close, name);
  styled.AddEntry(close, close + 1, brace);
}

// A comment whose text lacks its markers is still written, uncoloured, so that nothing of
// the page is dropped from the source.
void CETreeImpl::ColourComment(CETreeNodeText& styled, const CString& text) {
  styled.SetText(text, u"!");
  const int open = text.Find(u"<!--");
  const int close = open < 0 ? -1 : text.Find(u"-->", open + 4);
  if (open < 0 || close < 0) return;
  styled.AddEntry(open, close + 3, u"comment");
}

void CETreeImpl::ColourCss(CETreeNodeText& styled, const CString& text, const CString& tag) {
  styled.SetText(text, tag);
  CMildCss2 css;
  css.ColourToPasteAttrs(styled, text, 0);
}
