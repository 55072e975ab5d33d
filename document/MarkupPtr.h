#pragma once
// CMarkupPtr: the value wrapper of one markup pointer of the rendering engine, a position
// between two items of a page's markup (characters, start and end tags, elements without
// content). It is created for a document, an element, a DOM node or another pointer,
// placed next to elements and at numeric markup positions, compared, stepped over
// characters and tags, and used to count positions in visible source characters so that
// they can cross between the design and the source view.
//
// Operations that give an int answer 0 for success, 1 when something on the way was
// missing, or the HRESULT of their last engine call; the counting moves give 0 done,
// -1 end of document, -2 failure.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"

class CElementPtr;
class CStrArray;
struct IHTMLComputedStyle;
class CDocHelper;
class CHtmlView;
class IMainDesignView;

class CMarkupPtr {
 public:
  CMarkupPtr() = default;
  // A second engine pointer in the same document at the same position (empty when the
  // copy fails).
  CMarkupPtr(const CMarkupPtr& other);
  CMarkupPtr& operator=(const CMarkupPtr&) = delete;
  ~CMarkupPtr() = default;

  IMarkupPointer2* operator->() const { return m_pointer; }
  operator IMarkupPointer2*() const { return m_pointer; }
  bool IsEmpty() const { return m_pointer == nullptr; }

  // Queries the interface straight into the (empty) wrapper; the held pointer or null.
  IMarkupPointer2* AttachQI(IUnknown* object);

  // ---- Markup services of the pointer's document ----------------------------------------
  static int GetMarkupServices(CComPtr<IMarkupServices>& services, IMarkupPointer* pointer);

  // ---- Creation ------------------------------------------------------------------------------
  int Create(IHTMLDocument2* document);
  int CreateInSameDocument(const CMarkupPtr& other);
  int CreateForElement(IHTMLElement* element);
  int CreateForNode(IHTMLDOMNode* node);
  int CreateForRangeStart(IHTMLDOMRange* range);
  // The name its callers use for CreateForRangeStart: the pointer stands at the range's start.
  int CreateForRange(IHTMLDOMRange* range) { return CreateForRangeStart(range); }
  // For the page an HTML view shows (the design view): at the start of its document. 1 when the
  // view shows none. CreateForViewDirect keeps an engine pointer the wrapper already holds and
  // only moves it to the start of the view's document.
  int CreateForView(CHtmlView* view);
  int CreateForViewDirect(CHtmlView* view);
  int CopyFrom(const CMarkupPtr& other);

  // ---- Moving to containers, pointers, ranges and positions ---------------------------------
  int MoveTo(const CMarkupPtr& other);
  void MoveToContainerStart();
  void MoveToContainerEnd();
  int MoveToTxtRangeStart(IHTMLTxtRange* range);
  int MoveToTxtRangeEnd(IHTMLTxtRange* range);
  int MoveToMarkupPosition(LONG position);
  int MoveToMarkupPositionChecked(LONG position);
  LONG GetMarkupPosition() const;
  // Places the pointer at one end of the design view's own selection (through the
  // registered main design view); the caret does not move. Always 0.
  int MoveToSelectionEnd(IHTMLDocument2* document);
  // The same for the document an HTML view shows; 1 when it shows none.
  int MoveToSelectionEndInView(CHtmlView* view);

  // Places the pointer at the position under a point of the client area of the window
  // that shows the document (a point after a line's end gives the line's end).
  void MoveToPoint(LONG x, LONG y);

  // ---- Moving next to an element ----------------------------------------------------------------
  int EnterElementRight();
  int MoveBeforeEndOfElementRight();
  int SkipElementRight();
  int ExitScope();
  void StepOverElementRight();
  void StepOverElementLeft();
  void MoveBeforeBody();
  void MoveToBodyStart();
  int MoveToBodyEnd();

  // ---- Comparisons and position tests ----------------------------------------------------------------
  BOOL IsLeftOf(const CMarkupPtr& other) const;
  BOOL IsRightOf(const CMarkupPtr& other) const;
  BOOL IsAtOrBeforeElementStart(IHTMLElement* element) const;
  BOOL IsAtOrAfterElementEnd(IHTMLElement* element) const;
  BOOL IsWithinElement(IHTMLElement* element) const;
  BOOL IsElementRightBefore(const CMarkupPtr& other) const;
  BOOL IsInBody() const;

  // ---- Style at the pointer, as laid out ---------------------------------------------------------------
  void GetComputedStyle(IHTMLComputedStyle** style) const;
  // The computed font size in whole points; 0 without a computed style.
  int GetFontSizePt() const;

  // ---- Peeks at the elements beside the pointer and the design view ------------------------------------
  int GetElementRight(IHTMLElement** element) const;
  int GetElementLeft(IHTMLElement** element) const;
  static IMainDesignView* GetMainDesignView();
  // The main design view for a wrapper that holds a pointer; null for an empty one.
  IMainDesignView* GetDesignViewIfHeld() const;

  // ---- Looking at the neighbours (the pointer does not move) --------------------------------------------
  MARKUP_CONTEXT_TYPE GetContextRight() const;
  void GetTagNameRight(CString& name) const;
  BOOL IsTagLeft() const;
  BOOL IsTagRight() const;
  void GetScopeTagName(CString& name) const;
  void GetScopeTagPath(CStrArray& path) const;
  void GetTextRight(CString& text) const;
  CString GetTextRightValue() const;
  void GetTextLeft(CString& text) const;
  CString GetCharRight() const;
  LONG GetTextLengthRight() const;
  LONG GetTextLengthLeft() const;
  BOOL IsElementStartRight() const;
  BOOL IsElementEndLeft() const;
  BOOL IsAtScopeBegin() const;
  BOOL IsAtScopeEnd() const;
  BOOL IsBetweenTags() const;

  // ---- Moving over text characters and tags --------------------------------------------------------------
  int MoveRight(LONG count);
  int MoveRightCounted(LONG count, LONG& passed);
  int MoveRightNonBlank(LONG count);
  int CountSpacesAhead(int maximum);
  int StepLeft();
  int StepRight();
  void StepCharLeft();
  void StepCharRight();
  void StepCharsRight(int count);
  void StepCharRightSimple();
  void StepCharsRightSimple(int count);
  int LeaveTagsLeft();
  int LeaveTagsRight();
  // The names their callers use for LeaveTagsLeft and LeaveTagsRight.
  int MoveOutLeft() { return LeaveTagsLeft(); }
  int MoveOutRight() { return LeaveTagsRight(); }
  // To the previous or next display line at the pointer's horizontal place, never left
  // between two tags. An empty wrapper stays empty.
  void MoveLineUp();
  void MoveLineDown();
  // Lines, not characters: the names their callers use for MoveLineUp and MoveLineDown.
  void MoveCaretLeft() { MoveLineUp(); }
  void MoveCaretRight() { MoveLineDown(); }

  // ---- Descriptions for traces ---------------------------------------------------------------------------
  MARKUP_CONTEXT_TYPE DescribeRight(CString& text) const;
  MARKUP_CONTEXT_TYPE DumpRight(int count, CString& text, int maximum = -1) const;
  MARKUP_CONTEXT_TYPE DumpLeft(CString& text) const;

  // ---- Lengths in source characters ----------------------------------------------------------------------
  int GetVisibleLengthRight() const;
  int GetStartTagVisibleLengthRight() const;
  int GetEndTagVisibleLengthOfScope() const;
  int GetOuterLengthRight() const;
  int GetStartTagLengthRight() const;
  int GetEndTagLengthOfScope() const;
  int GetHtmlStartTagLength() const;
  int GetBodyStartTagLength() const;
  int GetHeadLength() const;
  int CountNonBlankRight() const;
  static int CountNonBlank(LPCWSTR text);
  CString GetCleanOuterHtmlRight() const;
  int LocateVisibleCountRight(int count) const;
  int LocateCountRight(int count) const;

  // ---- Counting and moving by source characters -------------------------------------------------------------
  int CountCharsTo(const CMarkupPtr& target, unsigned& blanks, int acc);
  int MoveForwardChars(int count);
  int CountToNextElement(int acc);
  int AdvanceToNextElement(int& count);
  int CountAllCharsTo(const CMarkupPtr& target, int acc);
  int MoveForwardAllChars(int count);
  void MoveToSourceOffset(int offset);

  // ---- Pixel position, scrolling toward it and carets (MarkupPtr_Caret.cpp) --------------
  // The pointer's place on its line at the baseline, in the client coordinates of the
  // window showing the page, and the element whose layout holds the line (with one
  // reference; may be null). x and y are 0 when the place cannot be found.
  void GetPixelPos(LONG& x, LONG& y, IHTMLElement** flow) const;
  void GetFlowElement(IHTMLElement** flow) const;
  // The pixel position lies in the element's rectangle, edges included; FALSE without a
  // flow element.
  BOOL IsInsideElementRect(const CElementPtr& element) const;
  // The same for the flow element and every ancestor of it.
  BOOL IsInsideFlowAncestors() const;
  // Scrolls the element by as much as the pixel position lies outside its rectangle,
  // plus the margin.
  void ScrollElementToPointer(const CElementPtr& element, int margin) const;
  // The same for the page's window, measured on the client area of the view showing it.
  void ScrollViewToPointer(int margin) const;
  // Every scrolling element around the pointer, then the window.
  void ScrollIntoView(int margin) const;
  // Scrolls the element so that the pixel position comes to its centre.
  void CenterElementOnPointer(const CElementPtr& element, int unused) const;
  void CenterInAncestors(int unused) const;
  // The system caret of the page's window at the pointer, as high as the font there.
  void ShowCaretAtPointer() const;
  // The engine's caret, left in the holder, moved to the pointer and shown.
  static void ShowEngineCaret(CComPtr<IHTMLCaret>& caret, IMarkupPointer* pointer);

  // ---- Placing the pointer and testing around it (MarkupPtr_Placing.cpp) -------------------
  // The pointer's document; the helper is emptied first.
  void GetDocument(CDocHelper& document) const;
  void GetBody(CElementPtr& body) const;
  // A DOM range boundary (container node and offset) as a markup position; an empty
  // wrapper is created in the container's document first.
  void MoveToDomBoundary(IHTMLDOMNode* container, int offset);
  // To the start or end of a DOM range given by any of its interfaces; nothing for
  // anything that is no range.
  void MoveToDomRangeStart(IUnknown* range);
  void MoveToDomRangeEnd(IUnknown* range);
  void MoveNextChars(int n);
  void ResetToBodyStart() { MoveToBodyStart(); }
  void MoveInsideBodyStart();
  void MoveInsideBodyEnd();
  void MoveAfterElementWithId(LPCWSTR id);
  void MoveBeforeElementWithId(LPCWSTR id);
  // Brings the pointer back inside the BODY's content after an arrow-key step: after a
  // step forward (0) to one character before the BODY's end tag, after a step back (1) to
  // the start of its content. A pointer inside the content, ends included, stays.
  void KeepInsideBody(int backward);
  // The name its callers use for KeepInsideBody.
  void UpdateSelectionFromPointer(int backward) { KeepInsideBody(backward); }
  BOOL HasSameScope(IMarkupPointer* other) const;
  // No element boundary lies between the two pointers.
  BOOL IsTextOnlySpanTo(IMarkupPointer* other) const;
  int CountTextLeft() const;
  // Characters of text between this pointer and the other as the engine renders them.
  int CountTextTo(IMarkupPointer* other) const;
  // (0, 0, width, height) of the client area of the design view hosting the pointer's
  // page; unchanged when the page is shown by none.
  void GetViewClientRect(RECT& rect) const;
  // The pixel position lies in that rectangle, edges included.
  BOOL IsInViewClientArea() const;
  // Adjacent text nodes under the current scope joined.
  void NormalizeScope() const;
  // The element with the id leaves the page and the pointer stays where it was; an id the
  // page lacks changes nothing.
  void ConsumeMarker(LPCWSTR id);
  // A COMMENT marker with the id goes in at the pointer, which ends after it (Left: the
  // marker is to its left) or before it (Right).
  void InsertMarkerLeft(LPCWSTR id);
  void InsertMarkerRight(LPCWSTR id);

  // ---- Insertion at the pointer (MarkupPtr_Insertion.cpp) ----------------------------------
  // Every insertion lands immediately to the right of the pointer, which stays before it.
  // The split-marker comment, "Quorvane-Marking-For-Split" followed by the suffix; the
  // comment is handed out whenever it was created.
  void InsertSplitMarker(IHTMLElement** marker, LPCWSTR suffix = nullptr) const;
  void MarkSplitPoint(LPCWSTR suffix = nullptr) const;
  // An empty SPAN carrying the id, whatever characters the id holds.
  void InsertMarkerSpan(LPCWSTR id) const;
  void InsertEmptySpan(IHTMLElement** span) const;
  // The fragment as the engine parses it, put in through a temporary SPAN: 0 when it went
  // in, 1 for an empty text or when it could not.
  int InsertHtml(LPCWSTR html) const;
  // Plain text: markup characters stay text.
  void InsertText(LPCWSTR text) const;
  // An element not yet in the page goes in empty at the pointer.
  void InsertElementAt(IHTMLElement* element) const;

  CComPtr<IMarkupPointer2> m_pointer;

 private:
  CComPtr<IHTMLElement> ElementRight() const;
  CComPtr<IHTMLElement> ElementLeft() const;
  CComPtr<IHTMLElement> Scope() const;
  MARKUP_CONTEXT_TYPE PeekLeft(IHTMLElement** element = nullptr) const;
  MARKUP_CONTEXT_TYPE PeekRight(IHTMLElement** element = nullptr) const;
  CComPtr<IHTMLDocument2> OwningDocument() const;
  int MoveAdjacent(IHTMLElement* element, ELEMENT_ADJACENCY adjacency);
  void MoveLine(bool down);
};

// The engine's caret of the document into the holder (what it held released first);
// FALSE when the document has no display services or no caret.
BOOL GetDocumentCaret(CComPtr<IHTMLCaret>& caret, IHTMLDocument2* document);
// The same for the document a design view shows; FALSE without a view or document.
BOOL GetViewCaret(CComPtr<IHTMLCaret>& caret, IMainDesignView* view);


// Free helpers of the markup services and containers.
int GetMarkupServicesOf(CComPtr<IMarkupServices>& services, IUnknown* document);
int GetMarkupContainerOf(CComPtr<IMarkupContainer>& container, IHTMLDocument2* document);
int GetMarkupContainerOfPointer(CComPtr<IMarkupContainer>& container, IMarkupPointer* pointer);
// The markup services and the container of the document an HTML view shows; 1 when it shows
// none.
int GetMarkupServicesOfView(CComPtr<IMarkupServices>& services, CHtmlView* view);
int GetMarkupContainerOfView(CComPtr<IMarkupContainer>& container, CHtmlView* view);

// Lengths of an element's tags in its cleaned outer HTML (control characters removed,
// each entity reference counted as one).
int GetStartTagLengthOf(IHTMLElement* element);
int GetEndTagLengthOf(IHTMLElement* element);
// The ">" that ends the start tag (the first at index 1 or later that is not inside a
// quoted attribute value); -1 when none.
int FindStartTagEnd(const CString& html);
// The "<" that begins the end tag (the last "<", when the text ends with its last ">");
// -1 otherwise.
int FindEndTagStart(const CString& html);
