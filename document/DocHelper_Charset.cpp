// The META elements through which a page declares its charset and its compatibility mode.
#include "document/DocHelper.h"

#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "text/HtmlStr.h"

using engine_com::CollectionElement;
using engine_com::CollectionLength;

namespace {

// One reader for several string properties, chosen by member pointer. A getter that fails or gives
// no string yields an empty CString, which the callers treat as an absent attribute.
CString MetaText(IHTMLMetaElement* meta, HRESULT (IHTMLMetaElement::*getter)(BSTR*)) {
  CComBSTR text;
  (meta->*getter)(&text);
  return CString(text);
}

}  // namespace

// Walks the METAs in order and stops at the first that declares a charset. For a viewport META
// followed by one with charset="utf-8", the first has an empty charset and is passed over; the
// second gives "utf-8" and 1.
int CDocHelper::FindContentTypeMeta(CString& charset, IHTMLElement** element) const {
  if (element) *element = nullptr;
  CComPtr<IHTMLElementCollection> metas;
  GetTagCollection(u"META", &metas);
  if (!metas) return 0;
  const LONG count = CollectionLength(metas);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLElement> item = CollectionElement(metas, i);
    CComQIPtr<IHTMLMetaElement> meta(item.p);
    if (!meta) continue;
    CString found;
    if (MetaText(meta, &IHTMLMetaElement::get_httpEquiv).CompareNoCase(u"Content-Type") == 0) {
      const CHtmlStr content(MetaText(meta, &IHTMLMetaElement::get_content).GetString());
      // A Content-Type META is judged by its content alone; without a charset parameter there, the
      // search moves on to the next META.
      if (!content.ReadCharsetParameter(found)) continue;
    } else {
      found = MetaText(meta, &IHTMLMetaElement::get_charset);
      if (found.IsEmpty()) continue;
    }
    charset = found;
    // Detach hands the reference to the caller, who must release it.
    if (element) *element = item.Detach();
    return 1;
  }
  return 0;
}

int CDocHelper::FindCharsetMeta(IHTMLMetaElement** meta, CString* charset) const {
  CString found;
  CComPtr<IHTMLElement> element;
  if (!FindContentTypeMeta(found, &element)) return 0;
  // Written before the interface is queried, so the charset reaches the caller even when the
  // result is 0.
  if (charset) *charset = found;
  if (!meta) return element ? 1 : 0;
  *meta = nullptr;
  CComQIPtr<IHTMLMetaElement> asMeta(element.p);
  if (!asMeta) return 0;
  *meta = asMeta.Detach();
  return 1;
}

void CDocHelper::WriteMetaCharset(LPCWSTR charset) const {
  CString name(charset ? charset : u"");
  name.Trim();
  CComPtr<IHTMLMetaElement> old;
  CString declared;
  // With "UTF-8 " asked for and "utf-8" declared, the trimmed name matches and the page stays
  // untouched. Otherwise old keeps the META to be replaced, or null.
  if (FindCharsetMeta(&old, &declared) && declared.CompareNoCase(name) == 0) return;

  // The new declaration goes in before the old one leaves, so a page whose HEAD or new
  // element cannot be had keeps the declaration it had.
  CElementPtr head;
  GetHead(head);
  // This also covers a missing document: GetHead then finds no element, so m_document is not
  // dereferenced below.
  if (!head.m_element) return;
  CComPtr<IHTMLElement> created;
  m_document->createElement(CComBSTR(u"meta"), &created);
  CComQIPtr<IHTMLMetaElement> meta(created.p);
  if (!meta) return;
  meta->put_httpEquiv(CComBSTR(u"Content-Type"));
  meta->put_content(CComBSTR((CString(u"text/html; charset=") + name).GetString()));
  CComPtr<IHTMLElement> appended;
  head.AppendChild(created, &appended);
  // The appended node is the proof that the new META is in the page; without it the old
  // declaration must stay.
  if (!appended) return;
  if (old) CElementPtr(static_cast<IUnknown*>(old.p)).RemoveFromParent();
}

int CDocHelper::GetXUaCompatibleContent(CString* content) const {
  CComPtr<IHTMLElementCollection> metas;
  GetTagCollection(u"META", &metas);
  if (!metas) return 0;
  const LONG count = CollectionLength(metas);
  for (LONG i = 0; i < count; ++i) {
    // The temporary returned by CollectionElement lives to the end of this statement, long enough
    // for meta to take its own reference.
    CComQIPtr<IHTMLMetaElement> meta(CollectionElement(metas, i).p);
    if (!meta) continue;
    if (MetaText(meta, &IHTMLMetaElement::get_httpEquiv).CompareNoCase(u"x-ua-compatible") != 0) continue;
    if (content) *content = MetaText(meta, &IHTMLMetaElement::get_content);
    // The first match decides; content is left unchanged when the result is 0.
    return 1;
  }
  return 0;
}
