#pragma once
// CDocHelper: the handle through which a component reaches the page the rendering
// engine shows. It holds one counted reference to the document and carries the helpers
// that work on the whole document. Helpers that return an int give 0 for success and 1
// when the document, an interface or the element is missing, unless said otherwise.
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/String.h"

class CElementPtr;
class CElementPtrA;
class CDispArray;
class CHtmlStr;
class CStrArray;
class IMainDesignView;
struct IDataObject;

class CDocHelper {
 public:
  CDocHelper() = default;
  CDocHelper(const CDocHelper&) = delete;
  CDocHelper& operator=(const CDocHelper&) = delete;
  ~CDocHelper() = default;

  IHTMLDocument2* operator->() const { return m_document; }
  operator IHTMLDocument2*() const { return m_document; }
  bool IsEmpty() const { return m_document == nullptr; }

  // Takes over the caller's reference to any interface of a document: the holder is
  // emptied, the argument queried for IHTMLDocument2 and released whatever the query
  // gave. 1 for a null argument, else the query's HRESULT.
  int Attach(IUnknown* document);
  // The element's document replaces the held one; nothing changes when the element
  // gives none.
  void AttachFromElement(IHTMLElement* element);

  // Every element of the tag, appended. 0 when appended, 1 when anything is missing.
  int GetElementsByTagName(LPCWSTR tag, CElementPtrA& out) const;
  int GetHead(CElementPtr& head) const;
  int GetHtmlElement(CElementPtr& html) const;
  // 1 without a document, else get_body's HRESULT; callers test the element.
  HRESULT GetBody(CElementPtr& body) const;
  // The outer HTML without control characters; unchanged without a document.
  void GetHeadOuterHtml(CHtmlStr& out) const;
  void GetBodyOuterHtml(CHtmlStr& out) const;
  // Characters of the outer HTML, control characters left out and an entity reference
  // counted as one; 0 without a document.
  int GetHeadCharCount() const;
  int GetBodyCharCount() const;
  // A live collection of the elements with the tag; null when it cannot be had.
  void GetTagCollection(LPCWSTR tag, IHTMLElementCollection** collection) const;
  // Unchanged without a document; null when the page has no such element.
  void GetElementById(LPCWSTR id, CElementPtr& element) const;
  void CreateTextNode(LPCWSTR text, IHTMLDOMNode** node) const;
  // A range collapsed at offset 0 of the HTML element.
  void CreateRange(IHTMLDOMRange** range) const;

  // ---- Text and comment nodes, HTML text (DocHelper_Text.cpp) -----------------------------
  // A text node of the HTML text as the engine reads it (tags dropped, references
  // resolved); null without a document or for an empty text.
  void CreateTextNodeFromHtml(LPCWSTR html, IHTMLDOMNode** node) const;
  // The plain text of HTML text, through a scratch DIV that never enters the page.
  CString& DecodeHtmlText(CString& text, LPCWSTR html) const;
  // A comment node holding the text; null without a document.
  void CreateComment(LPCWSTR text, IHTMLDOMNode** node) const;

  // ---- The window object, its events and the view's window (DocHelper_Window.cpp) ----------
  // The event whose handlers run now, with one reference; null without one.
  void GetEvent(IHTMLEventObj** event) const;
  // The element the current event is for; the wrapper keeps what it held when there is
  // no document, window object or current event.
  void GetEventSourceElement(CElementPtr& element) const;
  // Scroll the page through its window object; nothing without a document.
  void ScrollTo(int x, int y) const;
  void ScrollBy(int dx, int dy) const;
  // The window of the view showing the page; null without a document or a view.
  HWND GetDocumentHwnd() const;
  // The client size of that window; (0, 0) when the page is shown nowhere.
  void GetDocumentClientSize(SIZE& size) const;
  // A device context on that window, which the caller gives back with ReleaseDC; null
  // when the page is shown nowhere.
  HDC GetDocumentDC() const;
  // Marks part of that window (all of it for null) for painting, background erased.
  void InvalidateDocWindow(const RECT* rect) const;
  // Frees the mouse from whichever element of the page holds it.
  void ReleaseCapture() const;
  // Whether a client point lies on the strip a vertical (which = 0) or horizontal
  // (which = 1) scroll bar takes at the right or bottom edge of that window, ends
  // included, the corner counting as vertical. which may be null and is written only
  // on a strip.
  BOOL HitTestDocumentScrollBars(const POINT* point, int* which) const;

  // ---- Points, ranges, tables and scroll positions (DocHelper_Scrolling.cpp) ---------------
  // The engine's element at a point of the view's client area; its HRESULT unchanged.
  HRESULT ElementFromPoint(IHTMLElement** element, const POINT& point) const;
  // The document of the range's start container; nothing for a null range.
  void AttachFromRange(IHTMLDOMRange* range);
  // The range receives the two ends of the design view's own selection (not the engine's
  // selection); unchanged without a document, a range or a design view.
  void CopyDesignSelectionTo(IHTMLDOMRange* range) const;
  // Every element of the tag, appended in document order.
  void CollectTables(LPCWSTR tag, CElementPtrA& tables) const;
  // The page's scroll offset and size: the larger of the HTML element's and the BODY's.
  // Nothing is read or written unless both elements are there.
  void GetScrollPos(int& x, int& y) const;
  void SetScrollPos(int x, int y) const;
  void GetScrollSize(SIZE& size) const;
  void GetEditServices(IHTMLEditServices** services) const;

  // ---- Lookups and temporary markers (DocHelper_Markers.cpp) -----------------------------
  // Plain text, control characters removed, with HTML's reserved characters written as
  // character references, as the engine writes them.
  CString& EncodeHtmlText(CString& html, LPCWSTR text) const;
  // Adjacent text nodes of the whole page merged.
  void Normalize() const;
  BOOL IsAttached() const { return m_document ? TRUE : FALSE; }
  // The element whose id is "e" followed by the number.
  void GetElementByNumberedId(int n, CElementPtr& element) const;
  // The first element carrying the name a same-page link points to ("#name", or the
  // page's own URL followed by it); null for a link elsewhere or without href.
  void FindAnchorTarget(const CElementPtr& link, CElementPtr& target) const;
  // STYLE elements of the html scope, appended; earlier entries of another scope go too.
  void CollectStyleElements(CElementPtrA& styles) const;
  BOOL IsBodyReadyStateComplete() const;
  BOOL IsBodyTreeComplete() const;
  void RemoveElementById(LPCWSTR id) const;
  void RemoveCursorLikeSpan() const;
  void SetCursorLikeSpanColor(LPCWSTR color) const;
  // Everything from the prefix's "_Start" marker to its "_End" marker, both included,
  // leaves the page; nothing unless both are there.
  void ExtractMarkedRange(LPCWSTR prefix) const;
  // The two markers leave the page; what lies between them stays.
  void RemoveStartEndMarkers(LPCWSTR prefix) const;

  // ---- Style of the elements between two pointers, edit designers (DocHelper_RangeStyle.cpp)
  // Mode 0 sets the property to the value, mode 1 steps it by the step. Every element
  // enclosed by the pointers is styled once (the visited list records them); a table
  // section, row or column group refusing a box property set passes it to its children.
  void ApplyStyleBetweenPointers(IMarkupPointer* start, IMarkupPointer* end, LPCWSTR property, LPCWSTR value,
                                 int step, int mode, CElementPtrA& visited) const;
  // The element below which the pointers part: a child holds the start and not the end.
  int FindSplitAncestor(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end,
                        IHTMLElement** found) const;
  int HasChildContainingFirstOnly(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end,
                                  IHTMLElement** child) const;
  int ContainsFirstOnly(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end) const;
  int FindChildContainingPointer(IHTMLElement* element, IMarkupPointer* pointer, IHTMLElement** child,
                                 int* index = nullptr) const;
  void ApplyStyleWithin(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end, LPCWSTR property,
                        LPCWSTR value, int step, int mode, CElementPtrA& visited) const;
  void ApplyStyleToEnclosed(IHTMLElement* element, LPCWSTR property, LPCWSTR value, int step, int mode,
                            CElementPtrA& visited) const;
  void ApplyStyleToChildren(IHTMLElement* element, LPCWSTR property, LPCWSTR value, int step, int mode,
                            CElementPtrA& visited) const;
  // A designer is registered at most once.
  void AddEditDesigner(IHTMLEditDesigner* designer) const;
  void RemoveEditDesigner(IHTMLEditDesigner* designer) const;

  // ---- Values collected over the page (DocHelper_PageValues.cpp) -------------------------
  // Lists are appended to; texts are added without duplicates (case-sensitive).
  // "class" in any case reads the class attribute; numbers and flags arrive as text.
  void CollectAttributeValues(LPCWSTR name, CStrArray& values) const;
  void CollectAttributeValuesOfTag(LPCWSTR tag, LPCWSTR name, CStrArray& values) const;
  void CollectInlineStyleValues(LPCWSTR property, CStrArray& values) const;
  void CollectInlineStyleValuesByDomName(LPCWSTR domName, CStrArray& values) const;
  // Cascaded values, so values set by style sheets are listed too.
  void CollectCurrentStyleValues(LPCWSTR property, CStrArray& values) const;
  // The distinct values of the CSS property used in the page's style sheets (imports
  // included) and in the inline styles of its elements, trimmed, added to the list unless it
  // holds them (DocHelper_StyleSheets.cpp).
  void CollectCssValues(LPCWSTR property, CStrArray& list) const;
  // The HTML element and every element below it whose class holds the whole word.
  void CollectElementsWithClass(LPCWSTR word, CElementPtrA& elements) const;
  // A further name its callers use.
  void CollectElementsByClass(LPCWSTR word, CElementPtrA& elements) const { CollectElementsWithClass(word, elements); }
  // Every class word of every element, in document order.
  void CollectClassNames(CStrArray& names) const;
  void SetAttributeOnElementsWithClass(LPCWSTR name, LPCWSTR value, LPCWSTR word) const;
  // A further name its callers use.
  void SetAttributeOfClass(LPCWSTR name, LPCWSTR value, LPCWSTR word) const {
    SetAttributeOnElementsWithClass(name, value, word);
  }
  // Elements whose inner text begins with a blank get one more blank before their HTML.
  void PadLeadingBlanks() const;
  void PadLeadingBlank(IHTMLElement* element) const;
  // Form values by id; an id no element has changes nothing.
  void GetSelectedOptionTextById(LPCWSTR id, CString& text) const;
  void GetInputElementValueById(LPCWSTR id, CString& value) const;
  void SetInputValueById(LPCWSTR id, LPCWSTR value) const;
  // Names other components use for five of these: each is the operation it calls, whatever
  // the name suggests.
  void DumpAllElements() const { PadLeadingBlanks(); }
  void SetHtmlElementStyle(LPCWSTR word, CElementPtrA& elements) const { CollectElementsWithClass(word, elements); }
  void CollectStyleNames(CStrArray& names) const { CollectClassNames(names); }
  void GetInputValueById(LPCWSTR id, CString& text) const { GetSelectedOptionTextById(id, text); }
  void GetTagNameById(LPCWSTR id, LPCWSTR value) const { SetInputValueById(id, value); }

  // ---- Charset and compatibility declarations (DocHelper_Charset.cpp) ---------------------
  // The first META that declares a charset, by a Content-Type content with a charset
  // parameter or by a charset attribute. 1 when found, with the charset as written and,
  // when asked, the element; 0 otherwise, the charset then unchanged.
  int FindContentTypeMeta(CString& charset, IHTMLElement** element = nullptr) const;
  // 1 with the declaring META handed out; 0 when none (out left as it was) or when the
  // declaration's element is no META (out set to null). The charset is given when found.
  int FindCharsetMeta(IHTMLMetaElement** meta, CString* charset = nullptr) const;
  // Makes the page declare the charset in a Content-Type META, the last child of HEAD;
  // a page declaring it already (ignoring case) is left alone.
  void WriteMetaCharset(LPCWSTR charset) const;
  // 1 when some META has http-equiv X-UA-Compatible, with its content when asked.
  int GetXUaCompatibleContent(CString* content = nullptr) const;

  // ---- Style sheets and rules (DocHelper_StyleSheets.cpp) -------------------------------
  void GetStyleSheets(IHTMLStyleSheetsCollection** sheets) const;
  // The page's last sheet, one created when the page has none.
  void GetLastStyleSheet(IHTMLStyleSheet** sheet) const;
  // The page's first sheet, a new STYLE element's when the page has none.
  void GetFirstStyleSheet(IHTMLStyleSheet** sheet) const;
  // An empty text/css STYLE element appended to HEAD; its sheet handed out.
  void AddStyleElement(IHTMLStyleSheet** sheet) const;
  // LINK elements of type text/css or rel stylesheet, then STYLE elements of the html scope.
  void RemoveStyleSheetElements() const;
  void RemoveStyleSheetLinks() const;
  void RemoveStyleElements() const;
  // The first rule whose selector text is exactly the selector, searching each sheet's
  // rules before its imports; the sheet and the index within it when asked.
  void FindStyleRule(LPCWSTR selector, IHTMLStyleSheetRule** rule, IHTMLStyleSheet** sheet = nullptr,
                     int* index = nullptr) const;
  int FindStyleRuleInSheets(LPCWSTR selector, IHTMLStyleSheetRule** rule, IHTMLStyleSheetsCollection* sheets,
                            IHTMLStyleSheet** sheet, int* index) const;
  int FindStyleRuleInSheet(LPCWSTR selector, IHTMLStyleSheet* styleSheet, IHTMLStyleSheetRule** rule,
                           IHTMLStyleSheet** sheet, int* index) const;
  // Every rule's selector, duplicates kept, and when asked its rule object: entry n of
  // one array belongs to entry n of the other.
  void CollectStyleRules(CStrArray& selectors, CDispArray* rules = nullptr) const;
  void CollectRulesOfSheets(CStrArray& selectors, IHTMLStyleSheetsCollection* sheets, CDispArray* rules) const;
  void CollectRulesOfSheet(CStrArray& selectors, IHTMLStyleSheet* sheet, CDispArray* rules) const;
  void CollectStyleRuleObjects(CDispArray* rules) const;
  // Sets one declaration in the selector's rule, adding the rule when it is missing.
  void MergeStyleRuleText(LPCWSTR property, LPCWSTR value, LPCWSTR selector) const;
  void AddDeclarationRule(LPCWSTR selector, LPCWSTR property, LPCWSTR value) const;
  void AddRuleToLastSheet(LPCWSTR selector, LPCWSTR declarations) const;
  // Renames the selector's rule in its place, or deletes it for an empty new selector. A
  // new selector the engine refuses leaves the rule as it was.
  void ReplaceStyleRule(LPCWSTR selector, LPCWSTR newSelector) const;
  // A new line "selector{declarations}" at the end of the last sheet's owning element.
  void AppendRuleToLastSheetOwner(LPCWSTR selector, LPCWSTR declarations) const;
  void AppendTextToLastSheetOwner(LPCWSTR text) const;
  // The name other components use for AppendTextToLastSheetOwner.
  void GetLastStyleSheetOwner(LPCWSTR text) const { AppendTextToLastSheetOwner(text); }
  // A further name for AppendTextToLastSheetOwner.
  void AppendToLastStyleSheet(LPCWSTR text) const { AppendTextToLastSheetOwner(text); }

  // ---- The design view that hosts the page and its own selection (DocHelper_View.cpp) ------
  // The registered design view when the page's window is its window or lies below it;
  // null when the page is shown by no design view. Every operation below that goes to the
  // view or its selection controller does nothing without one.
  IMainDesignView* GetHtmlView() const;
  // The hosting view's client size; unchanged without one.
  void GetViewClientSize(SIZE& size) const;
  // HitTestDocumentScrollBars measured on the hosting view's client size.
  BOOL HitTestScrollBars(const POINT* point, int* which) const;
  // The BODY's inline "zoom"; nothing without a document or a BODY.
  void SetBodyZoom(LPCWSTR zoom) const;
  void Recalc(BOOL force) const;
  // Where the inside of the BODY's border lies in the page; (0, 0) when anything is missing.
  void GetBodyClientOrigin(POINT& origin) const;
  // The text range is moved over the view's own selection.
  void DesignSelectionToTxtRange(IHTMLTxtRange* range) const;
  // The name other components use for DesignSelectionToTxtRange.
  void SelectElementInView(IHTMLTxtRange* range) const { DesignSelectionToTxtRange(range); }
  // Both pointers placed at the ends of the view's own selection.
  void GetDesignSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) const;
  // The span (or range) becomes the view's own selection; notify tells the synchronisation.
  void SetDesignSelection(IMarkupPointer* start, IMarkupPointer* end, BOOL notify) const;
  void SetDesignSelectionRange(IHTMLDOMRange* range, BOOL notify) const;
  // 1 when the view's drop caret has a range whose start and end containers both exist.
  BOOL HasDesignRange() const;
  // The nearest element holding both ends of the own selection becomes the selection.
  void SelectSelectionAncestor() const;
  // The engine's text selection over the span, through its edit services.
  void SelectMarkupRange(IMarkupPointer* start, IMarkupPointer* end) const;
  // 0 for an empty (caret) selection or without a document, the pointers left alone;
  // else 1 with the pointers (when both are given) at the selection's ends.
  int GetSelectedRangeEnds(IMarkupPointer* start, IMarkupPointer* end) const;
  int GetSelectedRangeEndsByTxtRange(IMarkupPointer* start, IMarkupPointer* end) const;
  // The current event's dataTransfer and the drag or drop data behind it; null when any
  // step gives nothing.
  void GetEventDataTransfer(IHTMLDataTransfer** transfer) const;
  void GetEventDataObject(IDataObject** data) const;
  void QueryEventDataObject(IDataObject** data) const;

  // ---- Style of the design selection (DocHelper_SelectionStyle.cpp) ---------------------------
  // The property is set (stepped) on the caret's element or on every element the
  // selection encloses; a set within the text of one element styles that element. The
  // styled element, or the selection's common scope, is handed out when asked.
  void SetStyleOfSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element = nullptr) const;
  void StepStyleOfSelection(LPCWSTR property, int step, IHTMLElement** element = nullptr) const;
  // A declaration over arbitrary selected text through the view's range style engine;
  // nothing when an end of the selection lies outside a text node.
  void ApplyStyleToSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element = nullptr) const;
  void ApplyStyleToSelectionRange(LPCWSTR property, LPCWSTR value, IHTMLElement** element = nullptr) const;

  // ---- Events, drag, insertion at the selection (DocHelper_Events.cpp) -------------------------
  // Cancels the engine's default action for the current event.
  void SetEventReturnValue() const;
  // The current event's client position; unchanged without one.
  void GetEventClientPos(POINT& point) const;
  // Runs the drag of the design selection from the view's window; a move that the target
  // completed removes the dragged contents.
  void DragSelection(HWND view) const;
  // The "HTML Format" bytes of the current event's data object. 0 when the event has no
  // data object, else 1 (the bytes stay empty when the format is missing).
  BOOL GetSelectionHtmlFormat(std::vector<BYTE>& bytes) const;
  CString& GetDesignSelectionText(CString& text) const;
  CString& GetDesignSelectionHtml(CString& html) const;
  // Deletes what the own selection spans without telling the selection controller.
  void DeleteDesignSelectionContents() const;
  void InsertHtmlAtSelection(LPCWSTR html) const;
  void InsertHtmlAtDropCaret(LPCWSTR html) const;
  void InsertTextAtDropCaret(LPCWSTR text) const;
  void InsertTextAtSelection(LPCWSTR text, CElementPtr& caretElement) const;
  // The fragment of CF_HTML text, at the drop caret or at the selection.
  void InsertClipboardFragment(LPCWSTR cfHtml) const;
  void InsertClipboardFragmentAtSelection(LPCWSTR cfHtml) const;
  // One detached element built from the first top-level node of the fragment; null for
  // text without a tag.
  void CreateElementFromHtml(LPCWSTR html, IHTMLElement** element) const;
  void GetSelectionScopeElement(CElementPtr& element) const;
  void GetDropCaretElement(CElementPtr& element) const;
  // The element a tag right after the selection's start opens, else the one holding the
  // start; null for a caret.
  void GetElementAtSelectionStart(CElementPtr& element) const;
  BOOL IsControlSelection() const;
  void EmptyEngineSelection() const;
  // The selection controller deletes the selection's contents; the element holding the
  // selection's start afterwards is handed out when asked.
  void DeleteDesignSelection(CElementPtr* element = nullptr) const;
  // The selection's contents replaced by a line break.
  void InsertLineBreakAtSelection() const;
  // The element under a point below BODY, never BODY itself: 1 when found.
  BOOL ElementAtPoint(const POINT* point, CElementPtr* element) const;

  CComPtr<IHTMLDocument2> m_document;
};
