// The design view's document services around loads and full updates: stray end tags, the
// charset declaration, the source text of the page and the replacement of its content.
#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/base/Utf.h"
#include "platform/com/MemoryStream.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mlang/CodePageTable.h"
#include "platform/mlang/IcuCodec.h"
#include "platform/win/GlobalMemory.h"
#include "text/MLangConv.h"
#include "text/StrArray.h"

namespace {

LONG CollectionLength(IHTMLElementCollection* all) {
  LONG length = 0;
  all->get_length(&length);
  return length;
}

// The page's markup as the engine writes it, in the page's charset, decoded to UTF-16.
bool SerializeDocument(IHTMLDocument2* document, const std::string& charset, CMLangConv& conv, CString& text) {
  CComQIPtr<IPersistStreamInit> persist(document);
  if (!persist) return false;
  CComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) || FAILED(persist->Save(stream, FALSE)))
    return false;
  HGLOBAL memory = nullptr;
  if (FAILED(GetHGlobalFromStream(stream, &memory))) return false;
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  const UINT size = static_cast<UINT>(stat.cbSize.QuadPart);
  // The engine names its charset by its own table ("utf-16le" for a page read through its
  // byte-order mark), which the service may spell otherwise: the bytes are decoded in the code
  // page the engine wrote them in, UTF-8 when its table does not know the name.
  const std::u16string charsetName = Utf8ToUtf16(charset);
  const mlang::CodePageEntry* entry = mlang::FindCharset(charsetName.c_str());
  const UINT codePage = entry ? entry->codePage : 65001;
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  const BOOL decoded = bytes || size == 0 ? conv.DecodeFromCodePage(bytes ? bytes : "", codePage, size, text) : FALSE;
  GlobalUnlock(memory);
  return decoded != FALSE;
}

// Markup turned into bytes as the engine's Save writes the page (in its charset, unencodable
// characters as references; UTF-8 when the charset is unknown to it), then decoded back as
// SerializeDocument decodes them.
bool RoundTripMarkup(const std::u16string& markup, const std::string& charset, CMLangConv& conv, CString& text) {
  const std::u16string charsetName = Utf8ToUtf16(charset);
  const mlang::CodePageEntry* entry = mlang::FindCharset(charsetName.c_str());
  std::string bytes;
  if (entry) {
    if (!mlang::EncodeText(*entry, markup.data(), markup.size(), mlang::Unencodable::Reference, bytes)) return false;
  } else {
    bytes = Utf16ToUtf8(markup);
  }
  const UINT codePage = entry ? entry->codePage : 65001;
  return conv.DecodeFromCodePage(bytes.c_str(), codePage, static_cast<UINT>(bytes.size()), text) != FALSE;
}

// Where the start tag of the HTML element begins: "<html" in any case (the engine writes tag
// names in lower case), followed by a blank, ">" or "/". -1 when there is none.
int FindHtmlStartTag(const CString& text) {
  const int length = text.GetLength();
  for (int at = text.Find(u'<'); at >= 0 && at + 5 <= length; at = text.Find(u'<', at + 1)) {
    if (text.Mid(at + 1, 4).CompareNoCase(u"html") != 0) continue;
    if (at + 5 == length) return at;
    const char16_t next = text[at + 5];
    if (next == u'>' || next == u'/' || next == u' ' || next == u'\t' || next == u'\r' || next == u'\n') return at;
  }
  return -1;
}

}  // namespace

void CDesignView::RemoveBogusEndTagElements() {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document) return;
  CComPtr<IHTMLElementCollection> all;
  document->get_all(&all);
  if (!all) return;
  const LONG count = CollectionLength(all);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    CComVariant index(static_cast<LONG>(i));
    all->item(index, index, &item);
    CElementPtr element(static_cast<IUnknown*>(item.p));
    if (element.IsEmpty()) continue;
    const CString tag = element.GetRawTagName();
    const LONG before = CollectionLength(all);
    if (!tag.IsEmpty() && tag[0] == u'/')
      element.RemoveFromParent();
    else if (tag.IsEmpty())
      element.RemoveTagKeepContent();
    else
      continue;
    // The next element now sits at this index; an element that could not be removed is
    // passed over rather than examined again for ever.
    if (CollectionLength(all) < before) --i;
  }
}

void CDesignView::EnsureUtf8Charset() {
  CDocHelper doc;
  IHTMLDocument2* raw = nullptr;
  GetDocument2(&raw);
  doc.Attach(raw);
  if (doc.IsEmpty()) return;

  CString charset;
  CComPtr<IHTMLElement> meta;
  if (doc.FindContentTypeMeta(charset, &meta) && meta) {
    CElementPtr element(meta.p);
    CComPtr<IHTMLElement> parent;
    meta->get_parentElement(&parent);
    if (!parent) return;
    // Only its place changes: the declared charset is the page's own.
    CElementPtr first;
    CComPtr<IHTMLDOMNode> child;
    CComQIPtr<IHTMLDOMNode> parentNode(parent.p);
    if (parentNode) parentNode->get_firstChild(&child);
    while (child) {
      CElementPtr candidate(static_cast<IUnknown*>(child.p));
      if (!candidate.IsEmpty()) {
        first = candidate;
        break;
      }
      CComPtr<IHTMLDOMNode> next;
      child->get_nextSibling(&next);
      child = next;
    }
    if (!first.IsSameObject(meta)) element.MoveToFirstInParent();
    return;
  }

  CElementPtr head;
  doc.GetHead(head);
  CComQIPtr<IHTMLDOMNode> headNode(static_cast<IHTMLElement*>(head));
  if (!headNode) return;
  CComPtr<IHTMLElement> created;
  doc->createElement(CComBSTR(u"META"), &created);
  CComQIPtr<IHTMLDOMNode> metaNode(created.p);
  if (!metaNode) return;
  CComPtr<IHTMLDOMNode> firstChild;
  headNode->get_firstChild(&firstChild);
  CComPtr<IHTMLDOMNode> inserted;
  if (!firstChild) {
    headNode->appendChild(metaNode, &inserted);
  } else {
    CComVariant before(static_cast<IUnknown*>(firstChild.p));
    headNode->insertBefore(metaNode, before, &inserted);
  }
  CElementPtr insertedMeta(static_cast<IUnknown*>(inserted.p));
  insertedMeta.SetAttribute(u"http-equiv", u"Content-Type");
  insertedMeta.SetAttribute(u"content", u"text/html; charset=utf-8");
}

void CDesignView::GetSourceText(CString& text) const {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document) return;
  CElementPtr html;
  CDocHelper doc;
  document.p->AddRef();
  doc.Attach(document.p);
  doc.GetHtmlElement(html);

  // A view hosted outside the main frame decodes with a service of its own.
  IPageViews* frame = m_roles.views;
  CMLangConv localConv;
  if (!frame) localConv.CreateMLang();
  CMLangConv& conv = frame ? frame->GetMLangConv() : localConv;
  CString serialized;
  CString prolog;
  engine::Document* page = GetDocumentView() ? GetDocumentView()->document() : nullptr;
  if (page && SerializeDocument(document, page->charset(), conv, serialized)) {
    const int htmlAt = FindHtmlStartTag(serialized);
    if (htmlAt > 0) {
      prolog = serialized.Left(htmlAt);
      const int firstTag = prolog.Find(u'<');
      prolog = firstTag >= 0 ? prolog.Mid(firstTag) : CString();
    }
  }
  CString outer;
  html.GetOuterHtml(outer);
  text = prolog + outer;
}

namespace {

// What a page's text holds in front of its first "<html" (any case).
CString PrologOf(const CString& text) {
  CString lower = text;
  lower.MakeLower();
  const int html = lower.Find(u"<html");
  return html > 0 ? text.Left(html) : CString();
}

}  // namespace

CString CDesignView::GetPrologText() const {
  CString text;
  if (!GetPrologAndHtmlTag(text)) GetSourceText(text);
  return PrologOf(text);
}

bool CDesignView::ReadsInPageMode(const CString& prolog) const {
  engine::Document* page = GetDocumentView() ? GetDocumentView()->document() : nullptr;
  if (!page) return true;
  // The prolog with an empty root reads in the mode the whole text would, for the price of a
  // few characters.
  CComPtr<engine::Document> probe = engine::Document::Create();
  if (!probe) return true;
  probe->loadFromString(std::u16string(prolog.str()) + u"<html></html>");
  return probe->compatMode() == page->compatMode();
}

CPageMutations CDesignView::TakePageMutations() {
  engine::DocumentView* page = GetDocumentView();
  return m_pageMutations.Take(page ? page->document() : nullptr);
}

const CString* CDesignView::PrologToCarry() const {
  engine::Document* page = GetDocumentView() ? GetDocumentView()->document() : nullptr;
  if (!page) return nullptr;
  IUnknown* root = nullptr;
  for (const auto& child : page->children()) {
    if (child->kind() == engine::NodeKind::Element) {
      root = static_cast<IUnknown*>(child.p);
      break;
    }
  }
  if (root && m_prologRoot.p == root && m_prologCharset == page->charset()) return &m_prolog;
  m_prologRoot.Release();
  CString text;
  if (!root || !GetPrologAndHtmlTag(text)) return nullptr;
  m_prolog = PrologOf(text);
  m_prologRoot = root;
  m_prologCharset = page->charset();
  return &m_prolog;
}

// GetSourceText's prolog followed by "<html>", which is where GetSourceText's outer HTML of the
// html element begins: only the nodes in front of that element are serialised, not the page.
// FALSE when the page's first element is not html (the caller then takes the whole text).
bool CDesignView::GetPrologAndHtmlTag(CString& text) const {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  engine::Document* page = GetDocumentView() ? GetDocumentView()->document() : nullptr;
  if (!document || !page || static_cast<IHTMLDocument2*>(page) != document.p) return false;
  std::u16string before;
  const engine::Node* root = nullptr;
  for (const auto& child : page->children()) {
    if (child->kind() == engine::NodeKind::Element) {
      root = child.p;
      break;
    }
    engine::AppendOuterHtml(child.p, before);
  }
  if (!root || !root->asElement()->is(u"html")) return false;
  IPageViews* frame = m_roles.views;
  CMLangConv localConv;
  if (!frame) localConv.CreateMLang();
  CMLangConv& conv = frame ? frame->GetMLangConv() : localConv;
  CString prolog;
  CString serialized;
  if (RoundTripMarkup(before, page->charset(), conv, serialized)) {
    serialized += u"<html>";
    const int htmlAt = FindHtmlStartTag(serialized);
    if (htmlAt > 0) {
      prolog = serialized.Left(htmlAt);
      const int firstTag = prolog.Find(u'<');
      prolog = firstTag >= 0 ? prolog.Mid(firstTag) : CString();
    }
  }
  text = prolog + u"<html>";
  return true;
}

void CDesignView::ReplaceDocumentContent(LPCWSTR html) {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  CComQIPtr<IMarkupServices> markup(document.p);
  CComQIPtr<IMarkupContainer> container(document.p);
  if (!markup || !container || !html) return;
  CComPtr<IMarkupPointer> start, end, newStart, newEnd;
  if (FAILED(markup->CreateMarkupPointer(&start)) || FAILED(markup->CreateMarkupPointer(&end)) ||
      FAILED(markup->CreateMarkupPointer(&newStart)) || FAILED(markup->CreateMarkupPointer(&newEnd)))
    return;
  start->MoveToContainer(container, TRUE);
  end->MoveToContainer(container, FALSE);
  // Parse first: HTML the engine cannot take leaves the page as it was.
  CComPtr<IMarkupContainer> parsed;
  CComBSTR text(html);
  if (FAILED(markup->ParseString(text.m_str, 0, &parsed, newStart, newEnd)) || !parsed) return;
  markup->Remove(start, end);
  markup->Copy(newStart, newEnd, start);
}

void CDesignView::GetAttributeNamesOfTag(LPCWSTR tag, CStrArray& names) const {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document || !tag) return;
  CComPtr<IHTMLElement> created;
  document->createElement(CComBSTR(tag), &created);
  CElementPtr(created.p).GetAttributeNames(names, FALSE);
}
