#pragma once
// CDOMNode: one node of the page (element, text node, comment or the document node),
// with the node-level view the element wrapper cannot give: text nodes, child lists that
// include text and comments, walks in document order and searches for text and BR
// around a position. Every operation accepts an empty wrapper and gives the empty
// result of its kind; node out-parameters are set to null at entry and receive one
// reference that passes to the caller.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"

class CDocHelper;
class CDOMNodeA;
class CElementPtr;
class CElementPtrA;
class CRichEditCtrl;

class CDOMNode {
 public:
  CDOMNode() = default;
  CDOMNode(IUnknown* object) { *this = object; }
  CDOMNode(const CDOMNode& other) = default;
  CDOMNode& operator=(const CDOMNode& other) = default;
  // Any page object, queried for IHTMLDOMNode (empty when it is none).
  CDOMNode& operator=(IUnknown* object);

  IHTMLDOMNode* operator->() const { return m_node; }
  operator IHTMLDOMNode*() const { return m_node; }
  bool IsEmpty() const { return m_node == nullptr; }

  // ---- Conversion and document --------------------------------------------------------
  void ToElement(CElementPtr& element) const;
  // Name and value lose the quote characters at their ends; "style" replaces the inline
  // style, any other name sets that attribute. Nothing for a node that is not an element.
  void SetAttributeOrStyle(LPCWSTR name, LPCWSTR value) const;
  void GetOwnerDocument(CDocHelper& document) const;
  // Scrolls the page and the node's scrolling ancestors so that the rectangle, in view
  // coordinates, shows; through the element that is or contains the node.
  void ScrollRectIntoView(RECT rect) const;
  void CreateContentsRange(IHTMLDOMRange** range) const;
  void CreateNodeRange(IHTMLDOMRange** range) const;
  int StartsAfter(IHTMLDOMNode* other) const;
  // The name its callers use for StartsAfter.
  int IsAfter(IHTMLDOMNode* other) const { return StartsAfter(other); }

  // ---- Kind and position tests ----------------------------------------------------------
  int IsElement() const;
  int IsText() const;
  int IsSpan() const;
  int IsBr() const;
  int IsEmptyText() const;
  int IsEmptyContent() const;
  int HasNoParent() const;
  int HasChildNodes() const;
  int IsInBody() const;
  int IsTextInHead() const;
  // One of the marker elements the program writes into the page (page_markers): a SPAN or
  // COMMENT element with one of their ids, never an author's element.
  int IsProgramMarker() const;
  int IsFirstInParent() const;
  int IsLastInParent() const;
  // Tests, not indexes: the names their callers use for IsFirstInParent and IsLastInParent.
  int GetIndexInParent() const { return IsFirstInParent(); }
  int GetEndIndexInParent() const { return IsLastInParent(); }
  int HasTextBefore() const;
  int HasTextAfter() const;
  int HasAttributesBesidesStyle() const;
  int HasAttributesBesidesStyleIdClass() const;
  int HasSameStyleText(IHTMLDOMNode* other) const;
  int HasSameClassNames(IHTMLDOMNode* other) const;
  int HasSameStyleAndClasses(IHTMLDOMNode* other) const;
  // The name its callers use for HasSameStyleAndClasses.
  int SameStyleAndClass(IHTMLDOMNode* other) const { return HasSameStyleAndClasses(other); }

  // ---- Values ------------------------------------------------------------------------------
  CString GetValue() const;
  CString GetId() const;
  CString GetElementId() const;
  CString GetRawTagName() const;
  CString GetClassText() const;
  CString GetElementClassText() const;
  CString GetOuterHtml() const;
  CString GetOuterHtmlOfElement() const;
  CString GetInnerHtml() const;
  CString GetInnerText() const;
  void GetNodeText(CString& text) const;
  CString GetTextData() const;
  // The name its callers use for GetTextData: a text node's data, not an element's text.
  CString GetText() const { return GetTextData(); }
  int GetTextLength() const;
  int GetBoundaryLength() const;
  int GetDispatchProperty(LPCWSTR name, IDispatch** value) const;
  void GetStringProperty(LPCWSTR name, CString& value) const;
  void GetStringPropertyById(DISPID id, CString& value) const;

  // ---- Children, ancestors and siblings -------------------------------------------------------
  void GetChildren(IHTMLDOMChildrenCollection** children) const;
  int GetChildCount() const;
  void GetChildAt(int index, IHTMLDOMNode** child) const;
  int FindIndexInParent() const;
  void FindElementChildBackward(int index, IHTMLDOMNode** child) const;
  int GetLastChildIfText(IHTMLDOMNode** child = nullptr) const;
  void GetDeepestLastChild(IHTMLDOMNode** node) const;
  void GetLastTextLeaf(IHTMLDOMNode** node) const;
  void GetFirstLeaf(IHTMLDOMNode** node) const;
  void GetLastLeaf(IHTMLDOMNode** node) const;
  void GetAncestorAt(int n, IHTMLDOMNode** node) const;
  void GetPrevElementSibling(CElementPtr& sibling) const;
  void ClimbWhileParentIsLast(IHTMLDOMNode** parent, IHTMLDOMNode** child) const;
  // A second name its callers use for the same climb.
  void ClimbWhileParentIsLast2(IHTMLDOMNode** parent, IHTMLDOMNode** child) const {
    ClimbWhileParentIsLast(parent, child);
  }
  void CollectDescendantElements(CElementPtrA& elements) const;

  // ---- Document order and text search -----------------------------------------------------------
  void GetNextInDocument(IHTMLDOMNode** node) const;
  void GetPrevInDocument(IHTMLDOMNode** node) const;
  void FindFirstTextDescendant(IHTMLDOMNode** node) const;
  void FindLastTextDescendant(IHTMLDOMNode** node) const;
  void GetNextTextNode(IHTMLDOMNode** node) const;
  void GetPrevTextNode(IHTMLDOMNode** node) const;
  // The name its callers use for GetPrevTextNode.
  void FindTextBackward(IHTMLDOMNode** node) const { GetPrevTextNode(node); }
  // The mirror of FindTextBackward: this node when it is text, else its first text node,
  // else the same search from the node after it in document order, on to the end.
  void FindTextForward(IHTMLDOMNode** node) const;
  void FindFirstTextOrBr(IHTMLDOMNode** node) const;
  void FindLastTextOrBr(IHTMLDOMNode** node) const;
  void GetNextTextOrBr(IHTMLDOMNode** node) const;
  void GetPrevTextOrBr(IHTMLDOMNode** node) const;
  void GetFirstOfTextRun(IHTMLDOMNode** node) const;
  int FindTextAfterText(IHTMLDOMNode** node = nullptr) const;

  // ---- Creating, inserting, removing and moving nodes (DOMNode_Edits.cpp) -------------------
  // Placeholder text nodes ("-1-" appended or first, "-2-" before, "-3-" after) mark a
  // place a caller records; the inserted node is handed out when asked for.
  void AppendTextNode(IHTMLDOMNode** inserted = nullptr) const;
  void InsertTextNodeAsFirstChild(IHTMLDOMNode** inserted = nullptr) const;
  void InsertTextNodeBefore(IHTMLDOMNode** inserted = nullptr) const;
  void InsertTextNodeAfter(IHTMLDOMNode** inserted = nullptr) const;
  void AppendEmptyTextNode(IHTMLDOMNode** inserted) const;
  // These three create through the element's document: nothing for a non-element.
  void AppendNewTextNode(LPCWSTR text) const;
  void InsertNewTextNodeFirst(LPCWSTR text) const;
  void InsertNewTextNodeAfter(LPCWSTR text) const;
  // A node already in the page is moved by the engine.
  void InsertBefore(IHTMLDOMNode* node) const;
  void InsertAfter(IHTMLDOMNode* node, IHTMLDOMNode** inserted = nullptr) const;
  void InsertAsFirstChild(IHTMLDOMNode* node, IHTMLDOMNode** inserted = nullptr) const;
  void AppendChild(IHTMLDOMNode* node) const;
  // The entries end up in array order before, after, first inside or last inside.
  void InsertBeforeAll(const CDOMNodeA& nodes) const;
  void InsertAfterAll(const CDOMNodeA& nodes) const;
  void InsertAsFirstChildAll(const CDOMNodeA& nodes) const;
  void AppendChildAll(const CDOMNodeA& nodes) const;
  // The wrapper keeps the removed node (outside the page); emptied when the engine gives none.
  void Remove();
  void RemoveKeepChildren();
  // Removes the node as Remove does; when text nodes stood on both sides of it, the one after
  // joins the one before, as the page written out and read back holds them (two texts side by
  // side would make the page differ from its own source). `joined` receives the text before and
  // `at` its length before the join, where the two met; null and 0 when nothing was joined.
  void RemoveJoiningTexts(IHTMLDOMNode** joined = nullptr, int* at = nullptr);
  void RemoveAllChildren() const;
  void RemoveAllChildren2() const { RemoveAllChildren(); }
  void RemoveFollowingNonElements() const;
  void RemoveFollowingTextNodes() const;
  void MoveChildrenTo(IHTMLDOMNode* target) const;
  void MoveChildrenToStartOf(IHTMLDOMNode* target) const;
  // The name its callers use for MoveChildrenToStartOf.
  void MoveChildrenToFrontOf(IHTMLDOMNode* target) const { MoveChildrenToStartOf(target); }
  void MoveFollowingSiblings(IHTMLDOMNode* newParent) const;
  void CloneDeep(IHTMLDOMNode** clone) const;
  // A new element with the tag in the document of the range's start container becomes the
  // held node; the wrapper is unchanged for a null object, one that is not a range, or a
  // range without a document, and empty when the engine creates nothing.
  void CreateElementForRange(IUnknown* range, LPCWSTR tag);
  // A new text node in the document of the range's start container becomes the held node
  // (the wrapper emptied first); unchanged for a null object, one that is not a range, or a
  // range without a document.
  void CreateTextNodeForRange(IUnknown* range, LPCWSTR text);
  void NormalizeElement() const;

  // ---- Text data (DOMNode_Edits.cpp) -------------------------------------------------------
  void AppendData(LPCWSTR text) const;
  // A text node's data grows; any other node gets a new text node after its last child.
  void AppendText(LPCWSTR text) const;
  void InsertData(int offset, LPCWSTR text) const;
  // Only the last child is looked at; a text node deeper at the end is not used.
  void AppendTextAtEnd(LPCWSTR text) const;
  void GetLastTextChildOrAppend(IHTMLDOMNode** node) const;
  // The node's whole content becomes one text node holding the text.
  void SetText(LPCWSTR text) const;
  void ReplaceWholeText(LPCWSTR text) const;
  // The run of text nodes after the reference child (or at the start of this node when
  // there is none) is replaced by one text node holding the text, whatever kind of node
  // the reference is; by none when the text is empty.
  void ReplaceTextAfter(IUnknown* reference, LPCWSTR text) const;
  // Every run of adjacent text nodes in the subtree becomes its first node.
  void MergeAdjacentTextNodes() const;
  void MergeNextTextNode(IHTMLDOMNode* next) const;
  void AbsorbTextNode(IHTMLDOMNode* other) const;
  void MergeFollowingTextSiblings() const;
  // The name its callers use for MergeFollowingTextSiblings.
  void JoinFollowingTextNodes() const { MergeFollowingTextSiblings(); }

  // ---- Character counts and text offsets (DOMNode_Counts.cpp) ------------------------------
  // Characters not below U+0020; and those above it other than U+00A0. An element is
  // measured by its inner text, any other node by its own text.
  int CountNonControlChars() const;
  int CountVisibleChars() const;
  int IndexOfNthNonControlChar(int count) const;
  int IndexOfNthVisibleChar(int count) const;
  // The text node inside the subtree that holds the count, and the index in its data; the
  // offset is written only when a node is found. A count ending at a child's end stays there.
  void FindTextOffset(int count, IHTMLDOMNode** node, int* offset) const;
  void FindTextOffsetNoControl(int count, IHTMLDOMNode** node, int* offset) const;
  void FindTextOffsetRaw(int count, IHTMLDOMNode** node, int* offset) const;
  // The names its callers use for the two find operations.
  void FindControlFreeTextOffset(int count, IHTMLDOMNode** node, int* offset) const {
    FindTextOffsetNoControl(count, node, offset);
  }
  void FindRawTextOffset(int count, IHTMLDOMNode** node, int* offset) const { FindTextOffsetRaw(count, node, offset); }
  // The first subtree from this node on in document order that holds the count, and the
  // count left from its start.
  void AdvanceByChars(int count, int* offset, IHTMLDOMNode** node) const;
  void AdvanceByCharsNoControl(int count, int* offset, IHTMLDOMNode** node) const;
  void AdvanceByTextLength(int count, int* offset, IHTMLDOMNode** node) const;
  // Backwards by a count of 0 or less in the raw measure.
  void MoveBackByTextLength(int count, int* offset, IHTMLDOMNode** node) const;
  // The names its callers use for the moves.
  void AdvanceByControlFreeChars(int count, int* offset, IHTMLDOMNode** node) const {
    AdvanceByCharsNoControl(count, offset, node);
  }
  void AdvanceByRawChars(int count, int* offset, IHTMLDOMNode** node) const { AdvanceByTextLength(count, offset, node); }
  void RetreatByRawChars(int count, int* offset, IHTMLDOMNode** node) const { MoveBackByTextLength(count, offset, node); }

  // ---- Marked runs (DOMNodeA.cpp) ----------------------------------------------------------
  // A node is marked when its id begins with a lower-case "e"; a marked node ends a run.
  int IsMarked() const;
  // The child element whose specified id is exactly "cont".
  void FindContChild(IHTMLElement** child) const;
  // The texts of the following siblings up to the first marked one.
  CString GetTextUntilMarkedSibling() const;

  // ---- Diagnostic dumps: texts for the debug window, whose output goes nowhere -----------------
  CString DumpChildren() const;
  CString GetDumpLabel() const;
  CString DumpPosition() const;
  CString GetDebugText() const;
  void TraceOuterHtml() const {}
  void TraceNode() const {}
  void TraceChildElements() const {}
  // The subtree as nested "<label>content</label>" texts, `depth` levels deep: a node's label
  // names its remaining depth (none at 0) and its tag, id and class, or "text"; the content
  // is a text's value or its children's dumps one level less deep; one level past the last
  // shows " ... ", and below that nothing. FormatTree writes a node, FormatTreeLine the
  // content; WriteTree and WriteTreeLine insert the same texts at a rich-edit control's caret.
  void FormatTree(CString& out, int depth) const;
  void FormatTreeLine(CString& out, int depth) const;
  void WriteTree(CRichEditCtrl& edit, int depth) const;
  void WriteTreeLine(CRichEditCtrl& edit, int depth) const;

  CComPtr<IHTMLDOMNode> m_node;

 private:
  int SumTextLength() const;
  CString GetTreeLabel(int depth) const;
  void GetLeaf(bool first, IHTMLDOMNode** node) const;
  void GetAdjacentInDocument(bool next, IHTMLDOMNode** node) const;
  void FindTextDescendant(bool first, IHTMLDOMNode** node) const;
  void FindTextOrBr(bool first, IHTMLDOMNode** node) const;
  void GetAdjacentTextOrBr(bool next, IHTMLDOMNode** node) const;
};
