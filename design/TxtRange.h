#pragma once
// CTxtRange: the owning holder of one text range of the design page. The editing layer works
// with markup pointers and DOM ranges; whenever it needs the engine's text-range services (the
// plain text or the HTML of a span, a span placed between two markup pointers, a containment
// test) it goes through this wrapper.
//
// Operations that do something answer 0 for success, 1 when an argument or a needed object is
// missing, otherwise the HRESULT of the engine's last call; predicates answer 1 or 0. No
// operation consumes a reference the caller passes in. A create operation first lets go of the
// range held before, so a failed create leaves the wrapper empty, never holding a stale range.
//
// Threads: UI thread only, like every access to the page.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"

class CHtmlView;
class CStrArray;

class CTxtRange {
 public:
  CTxtRange() = default;
  CTxtRange(const CTxtRange&) = delete;
  CTxtRange& operator=(const CTxtRange&) = delete;
  ~CTxtRange() = default;

  IHTMLTxtRange* operator->() const { return range; }
  operator IHTMLTxtRange*() const { return range; }
  bool IsEmpty() const { return range == nullptr; }

  // Holds the range (may be null) with a reference of its own.
  void Attach(IHTMLTxtRange* other);

  // ---- creating ----
  // A new range on the document's BODY, collapsed to its start.
  int CreateForDocument(IHTMLDocument2* document);
  int CreateForPointer(IMarkupPointer* pointer);
  // 1 for a null view (nothing changes), else 0 whatever the creation gave.
  int CreateForView(CHtmlView* view);
  int CreateForElement(IHTMLElement* element);

  // ---- placing ----
  // On an empty wrapper the range is first made on the start pointer's document.
  int MoveToPointers(IMarkupPointer* start, IMarkupPointer* end);
  int CollapseToPointer(IMarkupPointer* pointer);
  // Over the design view's own selection: 1 when no range is held or the document is null.
  int MoveToDesignSelection(IHTMLDocument2* document);
  // Between the element's start tag and its end tag.
  int MoveToElementContent(IHTMLElement* element);
  HRESULT MoveByCharacters(LONG count);
  // Moves the end forward a character at a time until the range holds text.
  void ExtendToText();

  // ---- reading and testing ----
  // The plain text; empty when the engine gives none.
  void GetText(CString& text) const;
  int IsNotCollapsed() const;
  // 1 when the markup pointer lies within the range, both ends included.
  int ContainsPointer(IUnknown* pointer) const;
  // 1 when the two ends are different positions; the text of the span into text when given.
  int GetSpanText(IHTMLDocument2* document, CString* text) const;
  // The HTML of the range and the tags of the elements that enclose both its ends below BODY,
  // outermost first in startTags (each element's own start tag, with its attributes) and
  // innermost first in endTags (clipboard HTML).
  void GetHtmlAndContext(IHTMLDocument2* document, CString& html, CString& startTags, CString& endTags) const;
  int FindText(LPCWSTR text);
  int IsEqual(IHTMLTxtRange* other) const;

  // ---- changing the page or the own selection ----
  // The design view's own selection becomes the range, and the selection sync is told.
  void SelectInDesignView(IHTMLDocument2* document) const;
  // The range's text goes; the text nodes left beside each other under its parent join.
  void ClearText();

  // The end tags of a path of tag names (innermost first) as clipboard HTML writes them after a
  // fragment: innermost first, up to BODY.
  static CString MakeEndTags(const CStrArray& path);

  CComPtr<IHTMLTxtRange> range;
};
