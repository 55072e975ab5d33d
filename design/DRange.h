#pragma once
// DRange: the program's handle on one DOM range of the design page. The design view never
// lets the engine edit; its caret, its own selection, its style and class application and
// its markers are all DOM ranges held in this value type. An empty DRange (no range) is
// allowed everywhere: queries answer false, 0, null or "" and actions do nothing, except
// where a comment below says the operation creates the range first.
//
// Node results are new references that pass to the caller; node arguments may be null.
// Engine failures are not reported: an out-value that the engine did not fill stays at its
// initial null or 0 and the operation goes on with it. UI thread only, like the page.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"
#include "document/DOMNode.h"

class CDocHelper;
class CElementPtr;
class CElementPtrA;
class CHtmlView;
class IPageViews;

// A DOM boundary point: the container node and the offset inside it (a character index in
// a text node, a child index in an element).
struct DPoint {
  CDOMNode container;
  LONG offset = 0;

  DPoint() = default;
  DPoint(IHTMLDOMNode* node, LONG at) : container(static_cast<IUnknown*>(node)), offset(at) {}

  // Same container (by object identity; two missing containers are the same) and offset.
  bool Equals(const DPoint& other) const;
  // The container begins after the other's, or it is the same and the offset is larger.
  bool IsAfter(const DPoint& other) const;
  bool IsBefore(const DPoint& other) const { return !Equals(other) && !IsAfter(other); }
  // A range on the container's document collapsed at the point; null without a container.
  void CreateCollapsedRange(IHTMLDOMRange** out) const;
  void CreateRangeTo(const DPoint& end, IHTMLDOMRange** out) const;
};

class DRange {
 public:
  // compareBoundaryPoints: which ends are compared.
  enum { kStartToStart = 0, kStartToEnd = 1, kEndToEnd = 2, kEndToStart = 3 };

  DRange() = default;
  // Any object, queried for IHTMLDOMRange (empty when it is none).
  DRange(IUnknown* object);
  DRange(const DRange& other) = default;
  DRange& operator=(const DRange& other) = default;
  DRange& operator=(IUnknown* object);
  ~DRange() = default;

  IHTMLDOMRange* operator->() const { return m_range; }
  operator IHTMLDOMRange*() const { return m_range; }
  bool IsEmpty() const { return m_range == nullptr; }
  void Release() { m_range.Release(); }
  // A second range with the same ends (empty for an empty range).
  DRange Clone() const;

  // ---- Creation (DRange.cpp): each releases the held range first; without a document the
  //      DRange stays empty. The new range lies at offset 0 of the HTML element.
  void CreateForDocument(IHTMLDocument2* document);
  void CreateForElement(IHTMLElement* element);
  void CreateForNode(IHTMLDOMNode* node);
  void CreateForPointer(IMarkupPointer* pointer);
  void CreateForView(CHtmlView* view);
  // A caret at offset 0 of BODY.
  void CreateAtBodyStart(CHtmlView* view);
  // On the document of the other range's start container; a null other keeps the range.
  void CreateForRange(IHTMLDOMRange* other);
  // The range spans exactly the element.
  void CreateSelectingNode(IHTMLElement* element);
  // The two ends of the design view's own selection (not the engine's selection).
  void CopySelectionOf(IHTMLDocument2* document);
  // The own selection of the design view the views show (none without views).
  void CopyDesignSelection(IPageViews* views);

  // ---- Boundaries (DRange.cpp) ----------------------------------------------------------
  void SetStart(const DPoint& point) const;
  void SetEnd(const DPoint& point) const;
  void SetStartEnd(const DPoint& start, const DPoint& end) const;
  // A new range on the start container's document with the two ends; only when the range
  // exists and both points have a container.
  void ResetToPoints(const DPoint& start, const DPoint& end);
  void GetStart(DPoint& point) const;
  void GetEnd(DPoint& point) const;
  void SelectNode(IHTMLDOMNode* node) const;
  void SelectNodeContents(IHTMLDOMNode* node) const;
  // These two create the range on the other's document when it is empty.
  void SetStartToStartOf(IHTMLDOMRange* other);
  void SetEndToEndOf(IHTMLDOMRange* other);
  void SetEndToStartOf(IHTMLDOMRange* other) const;
  void CopyBoundariesFrom(IHTMLDOMRange* other) const;
  // The smallest range holding both.
  void ExtendToInclude(IHTMLDOMRange* other) const;
  // The end moves to the end of the element in which the range starts.
  void SetEndToEndOfStartElement() const;
  void Collapse(bool toStart) const;
  // The contents go and the range becomes a caret where they began, inside the container its
  // start stood in. (The engine's own deletion leaves it between the blocks the range crossed,
  // where what is typed or pasted next would stand outside any paragraph.)
  // A range from one table cell into another (or into or out of a table) loses its text only:
  // every cell and row stays.
  void DeleteContents() const;
  // Whether the two nodes lie in the same table cell, or both outside every cell.
  static bool InSameCell(IHTMLDOMNode* a, IHTMLDOMNode* b);

  // ---- Comparison (DRange.cpp) ----------------------------------------------------------
  // The engine's compareBoundaryPoints: -1, 0 or 1; 0 when it cannot compare.
  LONG Compare(short how, IHTMLDOMRange* other) const;
  bool StartIsAfter(IHTMLDOMRange* other) const;
  bool StartEquals(IHTMLDOMRange* other) const;
  // Neither after nor equal: an empty range counts as before.
  bool StartIsBefore(IHTMLDOMRange* other) const;
  bool IsBefore(IHTMLDOMRange* other) const { return StartIsBefore(other); }
  bool StartsBeforeEndOf(IHTMLDOMRange* other) const;
  // other start <= this start <= other end.
  bool StartLiesWithin(IHTMLDOMRange* other) const;
  // This range ends exactly where the node begins.
  bool EndsJustBefore(IHTMLDOMNode* node) const;
  // Both boundary points equal those of the other range.
  bool Equals(IHTMLDOMRange* other) const;

  // ---- Queries (DRange.cpp) ---------------------------------------------------------------
  void GetDocument(CDocHelper& out) const;
  bool IsCollapsed() const;
  bool IsInBody() const;
  void GetStartContainer(IHTMLDOMNode** out) const;
  void GetEndContainer(IHTMLDOMNode** out) const;
  LONG GetStartOffset() const;
  LONG GetEndOffset() const;
  void GetCommonAncestorContainer(IHTMLDOMNode** out) const;
  void GetCommonAncestorElement(CElementPtr& out) const;
  void GetCommonAncestorNode(IHTMLDOMNode** out) const;
  void GetStartElementNode(IHTMLDOMNode** out) const;
  void GetEndElementNode(IHTMLDOMNode** out) const;
  bool IsWithinStartElement() const;
  // Children next to the ends; null unless the container is an element.
  void GetNodePrecedingStart(IHTMLDOMNode** out) const;
  void GetNodeAfterStart(IHTMLDOMNode** out) const;
  void GetNodeBeforeEnd(IHTMLDOMNode** out) const;
  void GetNodeAfterEnd(IHTMLDOMNode** out) const;
  bool HasNodeAfterEnd() const;
  // -1 empty or unknown, 2 both ends directly in the common ancestor element, 1 only the
  // start, 4 only the end, 3 neither.
  int GetNestingKind() const;
  bool IsEndNested() const { return GetNestingKind() == 1; }
  bool IsStartNested() const { return GetNestingKind() == 4; }
  // The child of the ancestor on the way up from the element that holds the end.
  void GetEndChildOf(IHTMLElement* ancestor, IHTMLDOMNode** out) const;
  void ToString(CString& out) const;
  CString GetText() const;
  // At least one character not below U+0020.
  bool HasText() const;
  void CollectCommonAncestorElements(CElementPtrA& out) const;
  void CollectElements(CElementPtrA& out) const;

  // ---- Character offsets and caret steps (DRange_Offsets.cpp) ----------------------------
  // which: 0 both ends, 1 the start only, 2 the end only. The setters create the range on
  // the node's document when it is empty.
  void SetByCharOffsets(IHTMLDOMNode* node, int start, int end, int which);
  void SetByCharOffsetsAfter(IHTMLDOMNode* node, int start, int end, int which);
  void SetByControlFreeOffsets(IHTMLDOMNode* node, int start, int end, int which);
  void SetByControlFreeOffsetsAfter(IHTMLDOMNode* node, int start, int end, int which);
  void CollapseAtVisibleChar(IHTMLDOMNode* node, int n);
  void CollapseAtVisibleCharAfter(IHTMLDOMNode* node, int n);
  void MoveCaretByChars(int n);
  void ExtendByChars(int n);
  // One character or one BR to the right (left).
  void ExtendForward();
  void ExtendBackward();
  void SkipBlanksForward(int maxChars);

  // ---- Text insertion and caret placement after it (DRange_Offsets.cpp) ---------------------
  void InsertText(LPCWSTR text, BOOL deleteFirst);
  void WrapInSpan(IHTMLDOMNode** out) const;
  void CollapseAfterEndContainer() const;
  void CollapseIntoNodeAfterEnd() const;

  // ---- Markup pointers, text ranges, the engine's selection (DRange_Markup.cpp) ----------------
  void ToMarkupPointers(IMarkupPointer* start, IMarkupPointer* end) const;
  void FromMarkupPointers(IMarkupPointer* start, IMarkupPointer* end);
  void FromMarkupPointersByTextRange(IMarkupPointer* start, IMarkupPointer* end);
  void FromTxtRange(IHTMLTxtRange* range);
  void CopyToTxtRange(IHTMLTxtRange* range) const;
  void ShowCaretAtStart() const;
  static void DestroyCaret();
  void AddToDocumentSelection() const;
  void MakeDocumentSelection() const;
  // Writes the ends to the debug trace, whose output goes nowhere.
  void Dump() const {}

  // ---- Insertion, markers and caret placement (DRange_Insert.cpp) --------------------------------
  // Pastes HTML at the start and leaves a caret just after it.
  void InsertHtml(LPCWSTR html);
  void InsertTextNode(LPCWSTR text) const;
  void InsertCommentMarker(LPCWSTR id, CElementPtr* out) const;
  void SelectElementById(LPCWSTR id) const;
  void InsertCursorLikeSpan() const;
  void SelectCursorLikeSpan() const;
  void InsertSelectionMarks(LPCWSTR name) const;
  void CollapseAfterNode(IUnknown* node) const;
  void CollapseAtStartOf(IUnknown* node) const;
  void CollapseAtEndOf(IUnknown* node) const;
  void SetStartToBody(IUnknown* document) const;
  void ResetToBodyStart(CHtmlView* view);
  void MoveCaretIntoPrecedingText() const;
  void MoveCaretIntoFollowingText() const;
  void MergeTextRunAtStart() const;
  int CharsFromNodeToStart(IUnknown* node) const;
  void StepCaret(bool forward);
  void StepOffset(bool forward) const;
  void ScrollIntoView() const;

  // ---- Boundary tests (DRange_Queries.cpp) ----------------------------------------------------
  bool HasStartContainer() const;
  bool StartIsInText() const;
  // Both the start and the end container are text nodes.
  bool EndsInTextNodes() const;
  bool StartTextFollowsText() const;
  bool StartIsAtContainerStart() const;
  bool StartIsAtContainerEnd() const;
  bool TextNodePrecedingStart(IHTMLDOMNode** out = nullptr) const;
  bool TextNodeAfterStart(IHTMLDOMNode** out = nullptr) const;
  bool BrAfterStart() const;
  bool BrPrecedingStart() const;
  void GetTextOrBrAfterStart(IHTMLDOMNode** out) const;
  void GetTextOrBrPrecedingStart(IHTMLDOMNode** out) const;
  bool LineBreakAhead() const;
  bool LineBreakBehind() const;
  // Only line breaks and tabs between the boundary and that edge of its text node.
  bool StartIsAtTextStart() const;
  bool StartIsAtTextEnd() const;
  bool EndIsAtTextStart() const;
  bool EndIsAtTextEnd() const;
  bool StartIsAtNodeEdge() const;
  bool EndIsAtNodeEdge() const;
  int GetStartContainerLength() const;
  int GetEndContainerLength() const;
  bool StartOffsetIsZero() const;
  bool EndOffsetIsZero() const;
  bool StartOffsetIsAtLength() const;
  bool EndOffsetIsAtLength() const;
  bool GetFirstElement(CElementPtr& out) const;
  bool GetLastElement(CElementPtr& out) const;
  static bool FindFirstCommonElement(const CElementPtrA& first, const CElementPtrA& second, CElementPtr& out);
  void SelectCommonAncestor() const;
  bool ContainsPointer(IMarkupPointer* pointer) const;
  bool StartIsNotAfter(IUnknown* other) const;
  // Non-control characters between the point before the node and the start; negative when
  // the start lies before the node; -1000000 for an empty range or a null node.
  int SignedDistanceFromNode(IUnknown* node) const;
  int LocateInTreeIds(IHTMLDOMNode** out) const;
  static int AdjustTextIndex(IUnknown* node, int index);
  void DumpBoundaries(CString& out) const;
  void DumpContents(CString& out) const;

  CComPtr<IHTMLDOMRange> m_range;

 private:
  // Which ends a character setter places; the others are left alone.
  enum class Counting { Raw, ControlFree };
  void SetByOffsets(IHTMLDOMNode* node, int start, int end, int which, Counting counting);
  bool EdgeIsTextOnly(bool start, bool towardsEnd) const;
};
