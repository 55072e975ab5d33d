#pragma once
// CElementPtr: the value through which the editor handles one element of the page shown
// in the design view. It holds one counted reference to the engine's element and the
// two items of state that decide whether elements made through it get generated ids.
// Every operation asks the engine afresh; an empty wrapper is accepted everywhere and
// gives the empty result of its kind.
//
// The operations are split over files by concern: ElementPtr.cpp (the wrapper, tag
// names and kinds, text reads), ElementPtr_Navigation.cpp, ElementPtr_Attributes.cpp,
// ElementPtr_Classes.cpp, ElementPtr_Styles.cpp, ElementPtr_ComputedStyle.cpp,
// ElementPtr_Structure.cpp, ElementPtr_Fragments.cpp, ElementPtr_Split.cpp,
// ElementPtr_Links.cpp, ElementPtr_Forms.cpp, ElementPtr_Geometry.cpp. The few
// operations that take a document, a DOM node or a markup pointer take the engine's
// interfaces, so the document toolkit's holders (CDocHelper::m_document, CDOMNode,
// CMarkupPtr) pass straight in.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CElementPtrA;
class CStrArray;
struct Styles;
class style_array;

// Page nodes in document order, each holding one reference that the list's owner releases
// (what the tag analyser's node building hands out).
using DomNodeArray = CArray<IHTMLDOMNode*, IHTMLDOMNode*>;

class CElementPtr {
 public:
  // ---- Construction and release --------------------------------------------------------
  CElementPtr() = default;
  CElementPtr(IHTMLElement* element);
  CElementPtr(const CComPtr<IHTMLElement>& element);
  // Any page object, queried for IHTMLElement: empty for null or for a non-element.
  CElementPtr(IUnknown* object);
  CElementPtr(const CElementPtr& other);
  CElementPtr& operator=(const CElementPtr& other);
  // Storing a bare element replaces the element only; flag and prefix stay.
  CElementPtr& operator=(IHTMLElement* element);
  // Storing any other page object queries it for IHTMLElement.
  CElementPtr& operator=(IUnknown* object);
  ~CElementPtr();

  IHTMLElement* operator->() const { return m_element; }
  operator IHTMLElement*() const { return m_element; }
  bool IsEmpty() const { return m_element == nullptr; }

  // ---- Identity and document -----------------------------------------------------------
  int IsSameObject(IUnknown* object) const;
  // The element's document with one reference, or null (an empty wrapper, no document).
  void GetDocument(IHTMLDocument2** document) const;

  // ---- Tag names and kinds ---------------------------------------------------------------
  CString GetTagName() const;
  CString GetRawTagName() const;
  CString GetTagNameLower() const;
  // The name the upper subsystems call; it answers the lower-case name, which they expect.
  CString GetTagNameUpper() const { return GetTagNameLower(); }
  CString GetScopeNameOrError() const;
  // The name the upper subsystems call for the scope name (or the error text).
  CString GetNodeNameOrError() const { return GetScopeNameOrError(); }
  int HasForeignScope() const;
  int HasHtmlScope() const;
  // Despite its name, true for the html scope: its callers rely on HasHtmlScope's answer.
  int HasForeignScope2() const { return HasHtmlScope(); }
  int IsTag(LPCWSTR name) const;
  static int NodeHasTag(IHTMLDOMNode* node, LPCWSTR name);
  int IsHead() const;
  int IsTableStructureTag() const;
  int IsScriptTag() const;
  int IsCommentTag() const;
  int IsStyleTag() const;
  int IsPreTag() const;
  int IsSpanTag() const;
  int CanHoldText() const;
  int CanSetInnerHtml() const;
  int ParentHasReadOnlyContent() const;
  int IsHtml5TagName() const;

  // ---- Text and HTML ----------------------------------------------------------------------
  void GetInnerText(CString& text) const;
  void GetInnerHtml(CString& html) const;
  void GetOuterHtml(CString& html) const;
  int InnerTextHasContent() const;
  int InnerTextIsBlank() const;
  void Normalize() const;

  // ---- Children -----------------------------------------------------------------------------
  int GetChildCount() const;
  void GetChild(int index, CElementPtr& child) const;
  void GetFirstChild(CElementPtr& child) const;
  void GetLastChild(CElementPtr& child) const;
  int HasChildElements() const;
  void GetChildren(CElementPtrA& children) const;
  void GetFirstChildNode(IHTMLDOMNode** node) const;
  int HasTextChild() const;
  int FindChildByName(LPCWSTR name, IHTMLElement** child) const;
  void GetElementsByTagName(LPCWSTR name, IHTMLElementCollection** collection) const;

  // ---- Parent and ancestors -----------------------------------------------------------------
  int IsDetached() const;
  void FindAncestor(LPCWSTR name, CElementPtr& ancestor) const;
  int FindSelfOrAncestor(LPCWSTR name, IHTMLElement** found) const;
  void FindSelfOrAncestor2(LPCWSTR name, CElementPtr& found) const;
  void GetEnclosingTable(IHTMLElement** table) const;
  void GetNonSpanAncestor(CElementPtr& ancestor) const;
  void GetSpanParent(IHTMLElement** parent) const;
  int IsInsideTag(LPCWSTR name) const;
  int IsInBody() const;
  int IsBodyOrInBody() const;
  int IsVisualBodyElement() const;
  int IsHeadOrInHead() const;
  int IsAncestorOf(IHTMLElement* element) const;
  // Inverted name kept for its callers: true when this element is an ancestor of the argument.
  int IsDescendantOf(IHTMLElement* element) const { return IsAncestorOf(element); }
  void GetAncestors(CElementPtrA& ancestors) const;
  void GetAncestorTagNames(CStrArray& names) const;
  void GetAncestorBelow(IHTMLElement* ancestor, CElementPtr& below) const;
  // The element, then each parent while that parent is the first (last) child node of its
  // own parent: the elements that begin (end) where this one begins (ends), counting from
  // the parent's position. An empty wrapper appends one empty entry.
  void CollectAncestorsWhile(CElementPtrA& out) const;
  void CollectAncestorsWhile2(CElementPtrA& out) const;
  // "open" 1, "cont" 2, "close" 3, an id beginning with "e" 4, anything else 6.
  static int ClassifyItemId(LPCWSTR id);
  // Walks up from this element through the ids of the tree markup: "open"/"close" set the
  // kind and the mark, "cont" the cont wrapper; the first "e" + number id ends the walk with
  // the item, the number and the kind found so far: 1. -1 when no item id is found.
  int ParseTreeIds(CElementPtr& cont, CElementPtr& item, int& kind, int& number, CElementPtr* mark = nullptr) const;

  // ---- Tree items drawn in HTML (ElementPtr_TreeItems.cpp) -----------------------------------
  // Items carry the ids "e" + number; their parts are the children "open", "close", "cont".
  // The number of an item id ("e" exactly, then only number characters), else -1.
  int GetItemNumber() const;
  // The nearest ancestor whose id begins with "e"; empty when none.
  void GetParentItem(CElementPtr& item) const;
  // The first following sibling element that is an item; null when none.
  void GetNextItemSibling(IHTMLElement** sibling) const;
  // The last item child that ends at or before the pointer; null when none.
  void FindLastItemChildBefore(IMarkupPointer* pointer, IHTMLElement** child) const;
  int GetOpenChild(IHTMLElement** child) const { return FindChildByName(u"open", child); }
  int GetOpenChild2(IHTMLElement** child) const { return GetOpenChild(child); }
  int GetCloseChild(IHTMLElement** child) const { return FindChildByName(u"close", child); }
  int GetCloseChild2(IHTMLElement** child) const { return GetCloseChild(child); }
  int GetContChild(IHTMLElement** child) const { return FindChildByName(u"cont", child); }
  // 1 when this item, or an item above it, draws a HEAD start tag in its "open" part.
  int IsInHeadItem() const;
  // The node values (text of text nodes) of the siblings after the element, up to the
  // stop element when one is given, appended to the text.
  static void AppendFollowingNodeValues(IHTMLElement* element, CString& text);
  static void AppendNodeValuesBetween(IHTMLElement* element, IHTMLElement* stop, CString& text);
  // The text after this element up to the next item sibling.
  void GetTextUpToNextItem(CString& text) const;
  // Not an index: the name its callers use for GetAncestorBelow, whose answer they read.
  void IndexInAncestors(IHTMLElement* ancestor, CElementPtr& below) const { GetAncestorBelow(ancestor, below); }
  int GetDepthBelow(IHTMLElement* element) const;

  // ---- Siblings and positions ----------------------------------------------------------------
  void GetNextSibling(CElementPtr& sibling) const;
  void GetPrevSibling(CElementPtr& sibling) const;
  void GetSiblings(CElementPtrA& siblings) const;
  void GetSiblingsAndSelf(CElementPtrA& siblings) const;
  int IndexIn(const CElementPtrA& array) const;
  int IsFirstChild() const;
  int IsLastChild() const;
  void GetNeighbour(IHTMLElement** neighbour) const;
  // One neighbour despite the plural: the name its callers use for GetNeighbour.
  void GetNeighbours(IHTMLElement** neighbour) const { GetNeighbour(neighbour); }
  int IsFirstOfTagInParent() const;
  int IsLastOfTagInParent() const;
  int IsOnlyChild() const;
  int IsOnlyOfTagInParent() const;

  // ---- Common ancestors ---------------------------------------------------------------------
  void GetCommonAncestor(IHTMLElement* other, CElementPtr& common) const;
  void FindCommonAncestor(IHTMLElement* other, IHTMLElement** common) const;
  void FindCommonAncestor2(IHTMLElement* other, IHTMLElement** common) const;
  static int FindInAncestry(IHTMLElement* start, IHTMLElement* wanted, IHTMLElement** found);
  void SetCommonScope(IMarkupPointer* first, IMarkupPointer* second);

  // ---- Children against a markup pointer -------------------------------------------------------
  void FindLastChildBefore(IMarkupPointer* pointer, CElementPtr& child) const;
  void FindFirstChildAfter(IMarkupPointer* pointer, CElementPtr& child) const;
  void FindChildContaining(IMarkupPointer* pointer, CElementPtr& child) const;

  // ---- Style rows of the analysis window ------------------------------------------------------
  static int FindStyleRowByValue(const style_array& rows, LPCWSTR value);
  // Searches by value, not by name: the name its callers use for FindStyleRowByValue.
  static int FindNamedEntry(const style_array& rows, LPCWSTR value) { return FindStyleRowByValue(rows, value); }

  // ---- Attribute values ------------------------------------------------------------------------
  void SetAttribute(LPCWSTR name, LPCWSTR value) const;
  void SetEmptyAttribute(LPCWSTR name) const;
  void RemoveAttribute(LPCWSTR name) const;
  int GetSpecifiedAttribute(LPCWSTR name, CString* value = nullptr) const;
  CString GetAttributeNodeValue(LPCWSTR name) const;
  int HasAttributeValue(LPCWSTR value) const;
  void GetAttributeNames(CStrArray& names, BOOL sorted) const;
  void GetSpecifiedAttributeNames(CStrArray& names) const;
  void GetSpecifiedAttributeValues(CStrArray& values) const;
  void ClearAttributeValues() const;
  void RemoveAllAttributes() const;
  void SetStyleText(LPCWSTR text) const;
  void CopyAttributesFrom(IUnknown* source) const;
  void GetEventAttributeNames(CStrArray& names) const;
  // Answers nothing: the name its callers use to collect the event attribute names.
  void HasEventAttributes(CStrArray& names) const { GetEventAttributeNames(names); }
  void SetContentEditable(int editable) const;
  int CanHaveHtml() const;

  // ---- Start tag -----------------------------------------------------------------------------------
  CString GetStartTag() const;
  CString GetStartTagInner() const;
  int HasUndefinedAttribute() const;

  // ---- Attribute presence (expando view) -----------------------------------------------------------
  void GetAttributesCollection(IHTMLAttributeCollection3** collection) const;
  void GetExpandoAttributeNames(CStrArray& names) const;
  int CollectOtherAttributes(const CStrArray& excluded, CStrArray* others) const;
  int HasAttributesBesidesStyle() const;
  int HasAttributesBesidesStyleClass() const;
  int HasAttributesBesidesStyleIdClass() const;

  // ---- Class names -----------------------------------------------------------------------------------
  int GetClassNames(CStrArray& names) const;
  int HasClassName(LPCWSTR name, int* position = nullptr) const;
  void AddClassName(LPCWSTR name) const;
  void AddClassNames(LPCWSTR text) const;
  void AddClassNameList(CStrArray& names) const;
  void SetClassNameList(const CStrArray& names) const;
  void RemoveClassName(LPCWSTR name) const;
  void RemoveClassNameList(const CStrArray& names) const;
  void RemoveClassAttribute() const;
  void RenameClass(LPCWSTR oldName, LPCWSTR newName) const;
  void RenameClassInTree(LPCWSTR oldName, LPCWSTR newName) const;
  void CopyClassNamesTo(IHTMLElement* other) const;
  void SetClassNamesOf(IHTMLElement* other) const;
  int HasSameClassNames(IHTMLElement* other) const;
  static int TextHasWord(LPCWSTR word, LPCWSTR text);
  int HasClassWord(LPCWSTR word) const;
  void CollectElementsWithClass(LPCWSTR word, CElementPtrA& found) const;

  // ---- Ids ----------------------------------------------------------------------------------------------
  CString GetId() const;
  void SetId(LPCWSTR id) const;
  void ClearId() const;
  int HasEmptyId() const;
  int IdHasPrefix() const;
  // Inverted name kept for its callers: true when the id does have the prefix.
  int IdLacksPrefix() const { return IdHasPrefix(); }
  int GetIdNumber() const;
  void SetIdPrefix(LPCWSTR prefix);
  void EnsureId() const;
  void EnsureIdsInTree() const;

  // ---- Inline style as one text ---------------------------------------------------------------------------
  CString& GetStyleText(CString& text) const;
  void ApplyStyleText(LPCWSTR text) const;
  static BOOL SplitFontFamily(CString& text, CString& family);
  void ClearStyle() const;
  BOOL HasInlineStyle() const;

  // ---- Inline style, one property ---------------------------------------------------------------------------
  void GetInlineStyleValue(LPCWSTR name, CString& value) const;
  // Two more names callers use for the inline value alone (unlike GetStyleValue, no cascade).
  void GetStyleValue0(LPCWSTR name, CString& value) const { GetInlineStyleValue(name, value); }
  void GetInlineStyleValue2(LPCWSTR name, CString& value) const { GetInlineStyleValue(name, value); }
  void SetStyleValue(LPCWSTR name, LPCWSTR value) const;
  void SetStyleValueChecked(LPCWSTR name, LPCWSTR value) const;
  BOOL IsIgnoredBoxProperty(LPCWSTR name) const;
  void SetStyleValuePairs(const CStrArray& pairs) const;
  void RemoveInlineStyleProperty(LPCWSTR domName) const;
  void SetCssProperty(LPCWSTR name, LPCWSTR value) const;
  void GetCssPropertyValue(LPCWSTR name, CString& value) const;
  void RemoveCssProperty(LPCWSTR name) const;

  // ---- Values in force ------------------------------------------------------------------------------------
  void GetStyleValue(LPCWSTR name, CString& value) const;
  void GetCurrentStyleValue(LPCWSTR name, CString& value) const;
  void GetInheritedStyleValue(LPCWSTR name, CString& value) const;
  void GetRuntimeStyleValue(LPCWSTR name, CString& value) const;
  void GetInlineStyleValues(const CStrArray& names, CStrArray& values) const;
  void GetCurrentStyleValues(const CStrArray& names, CStrArray& values) const;
  void GetRuntimeStyleValues(const CStrArray& names, CStrArray& values) const;

  // ---- Computed style, as laid out (ElementPtr_ComputedStyle.cpp) ------------------------------------------
  void GetComputedStyle(IHTMLComputedStyle** style) const;
  void GetComputedFontName(CString& name) const;
  float GetComputedFontSizePt() const;

  // ---- Declaration lists (ElementPtr_Declarations.cpp) ----------------------------------------------------
  void MergeStyleText(IHTMLElement* other) const;
  void MergeStyleInto(IHTMLElement* other) const;
  BOOL IsSameStyleText(IHTMLElement* other) const;
  void RemoveDeclarations(const CStrArray& declarations) const;
  void CollectInlineStyleValue(LPCWSTR name, CStrArray& values) const;
  void CollectInlineStyleValueByDomName(LPCWSTR domName, CStrArray& values) const;
  void SetStyleValueByMerge(LPCWSTR name, LPCWSTR value) const;
  void MergeInlineStyleText(LPCWSTR text) const;
  BOOL SetBorderShorthandPart(LPCWSTR domName, LPCWSTR value) const;
  void RemoveStyleProperty(LPCWSTR name) const;
  void GetAllCollection(IHTMLElementCollection** collection) const;
  void RemoveClassNamesBelow(const CStrArray& names) const;

  // ---- Stepping -------------------------------------------------------------------------------------------
  void StepStyleValue(LPCWSTR name, int step) const;
  void StepStyleValueInTree(LPCWSTR name, int step) const;

  // ---- Structure: removing (ElementPtr_Structure.cpp) -----------------------------------------
  void RemoveFromParent(IHTMLElement** removed = nullptr) const;
  void RemoveTagKeepContent() const;
  void RemoveAllChildren() const;
  void RemoveAllChildren2() const { RemoveAllChildren(); }
  void ClearAll() const;
  void RemoveFirstChildElement() const;
  void RemoveLastChildElement() const;
  void RemoveChildElementsAfterFirst() const;
  void RemoveChildrenWithClass(LPCWSTR name) const;

  // ---- Structure: creating and inserting ----------------------------------------------------------
  void CreateChild(LPCWSTR tag, const CStrArray* attributes, LPCWSTR text, IHTMLElement** created,
                   BOOL asFirst) const;
  void AppendChild(IUnknown* node, IHTMLElement** inserted = nullptr) const;
  void InsertBefore(IUnknown* node) const;
  void InsertAfter(IUnknown* node, IHTMLElement** inserted = nullptr) const;
  void InsertAsFirstChild(IUnknown* node) const;
  void InsertBeforeAll(const DomNodeArray& nodes) const;
  void InsertAfterAll(const DomNodeArray& nodes) const;
  void InsertAsFirstChildAll(const DomNodeArray& nodes) const;
  void AppendChildAll(const DomNodeArray& nodes) const;
  void ReplaceBySameTag() const;
  void CreateElementIn(LPCWSTR tag, IHTMLDocument2* document);
  void AppendNewChildren(LPCWSTR tag, int count) const;
  void MoveToFirstInParent() const;

  // ---- Structure: replacing, wrapping, copying ------------------------------------------------------
  void ReplaceWith(IUnknown* node);
  void ReplaceWith2(IUnknown* node) const;
  void WrapIn(LPCWSTR tag, IHTMLElement** wrapper);
  void WrapContentIn(LPCWSTR tag, IHTMLElement** wrapper) const;
  void UnwrapRedundantSpan() const;
  void Clone(IUnknown* source);
  void CloneElement(IHTMLElement** clone) const;
  void CopyFrom(IUnknown* source);
  void CopyChildrenTo(IUnknown* target) const;
  void CopyChildrenTo2(IUnknown* source) const;
  void CopyChildrenThrough(IUnknown* target, IUnknown* boundary) const;
  void CopyChildrenFromBoundary(IUnknown* target, IUnknown* boundary) const;
  void SetFromRangeAncestor(IHTMLDOMRange* range);
  void SetFromRangeNonSpanAncestor(IHTMLDOMRange* range);
  int HasSingleChildNode() const;

  // ---- Text, HTML fragments and split markers (ElementPtr_Fragments.cpp) ---------------------------
  int GetInnerTextLength() const;
  void GetFirstText(CString& text) const;
  int AnalyseOwnTags(CString* startTag, CString* endTag, CString* textContent) const;
  void GetStructureHtml(CString& html) const;
  void DumpTagPath(CString& outerHtml, CString& startTags, CString& endTags) const;
  int IsTargetOfLocalAnchor() const;
  void DescribeForDebug(CString& text, int maximum) const;
  void DumpChildren(CString& text) const;
  void AppendText(LPCWSTR text) const;
  void AddText(LPCWSTR text) const;
  void InsertNodeText2(LPCWSTR text) const;
  void SetTextKeepingEdgeSpaces(LPCWSTR text) const;
  void SetTextWithLineBreak(LPCWSTR text) const;
  static void ReplaceEdgeSpacesByNbsp(CString& html);
  void Normalize2() const { Normalize(); }
  void MergeAdjacentTextNodes() const;
  int HasAdjacentTextNodes() const;
  void FindFirstTextNode(IHTMLDOMNode** node) const;
  void RemoveTextNodesInTree() const;
  void SetFromHtml(LPCWSTR html) const;
  void SetInnerFromHtml(LPCWSTR html) const;
  void SetAttributesFromHtml(LPCWSTR html) const;
  void InsertAdjacentHtml(LPCWSTR html, int position) const;
  void InsertHtmlByNodes(LPCWSTR html, int position) const;
  void InsertHtmlBeforeByNodes(LPCWSTR html) const { InsertHtmlByNodes(html, 1); }
  void InsertHtml(LPCWSTR html, int position) const;
  void ReplaceByHtml(LPCWSTR html) const;
  void RewriteLinksInPrecedingSiblings() const;
  int FindSplitMarker(IMarkupPointer* pointer, LPCWSTR suffix) const;
  int FindSplitMarkerInDocument(IMarkupPointer* pointer, LPCWSTR suffix) const;
  int TakeSplitMarker(IMarkupPointer* pointer, LPCWSTR suffix) const;
  void RemoveLeavingPointer(IMarkupPointer* pointer) const;

  // ---- Split at a markup pointer (ElementPtr_Split.cpp) ------------------------------------------------
  void MergeOrSplitWith(IMarkupPointer* pointer, IHTMLElement** left, IHTMLElement** right) const;

  // ---- Links (ElementPtr_Links.cpp) ----------------------------------------------------------------------
  int GetLinks(IUnknown* node, CString* href = nullptr, CString* src = nullptr) const;
  void RewriteLinks(IUnknown* node) const;
  void RewriteLinksOfNode(IUnknown* node) const { RewriteLinks(node); }
  void RewriteLinksInTree(IUnknown* node) const;
  static int MakeRelativeLink(LPCWSTR documentUrl, LPCWSTR link, CString& relative);
  int GetLinkTarget(CString* target = nullptr) const;
  int GetEnclosingAnchor(CElementPtr& anchor) const;
  int AnchorHasHref() const;
  int AnchorHasName() const;

  // ---- Form controls and table cells (ElementPtr_Forms.cpp) ----------------------------------------------
  void GetInputValue(CString& value) const;
  void SetInputValue(LPCWSTR value) const;
  int IsChecked() const;
  void GetSelectedOptionText(CString& text) const;
  void GetSelectedOptionValue(CString& value) const;
  void SelectOptionByText(LPCWSTR text) const;
  void SelectOptionByValue(LPCWSTR value) const;
  CString GetInputControlValue() const;
  CString GetControlValue() const;
  void SetControlValue(LPCWSTR value) const;
  int GetColSpan() const;
  int GetRowSpan() const;
  int IsSpanningCell() const;
  void FillTable(int rows, int columns, LPCWSTR text, LPCWSTR className) const;
  void AddTBody(int rows, int columns, LPCWSTR text, LPCWSTR className) const;
  void InsertChildNodeAt(int index, IUnknown* node, CElementPtr& inserted) const;
  // The name the table editor calls: one node put at a child position, not a row of cells.
  void InsertTableCells(int index, IUnknown* node, CElementPtr& inserted) const {
    InsertChildNodeAt(index, node, inserted);
  }
  void AppendGridCell(int row, int column, LPCWSTR className, const CStrArray& pairs) const;

  // ---- Geometry, hit tests and scrolling (ElementPtr_Geometry.cpp) ----------------------------------------
  void GetOffsetRect(RECT& rect) const;
  void GetRect(RECT& rect) const;
  void GetRect2(RECT& rect) const { GetRect(rect); }
  void GetPageRect(RECT& rect) const;
  void GetPageOffset(int& dx, int& dy) const;
  void GetOffsetParent(IHTMLElement** parent) const;
  void GetRectWithin(RECT& rect) const;
  void GetBoundingClientRect(RECT& rect) const;
  CString& GetHeightPx(CString& text) const;
  CString& GetWidthPx(CString& text) const;
  BOOL ContainsPoint(POINT point) const;
  BOOL IsPointOnEdge(POINT point) const;
  void ElementFromPoint(POINT point, CElementPtr& found) const;
  void FindDeepestAtPoint(POINT point, CElementPtr& found) const;
  void FindSmallestAtPoint(POINT point, CElementPtr& found) const;
  BOOL FindDescendantAtPoint(LPCWSTR tag, int x, int y, IHTMLElement** found = nullptr) const;
  void ScrollIntoView() const;
  void ScrollRectIntoView(RECT rect) const;
  void ScrollAncestorsToShow(int& x, int& y, int& w, int& h) const;
  void ScrollContainerToShow(IHTMLElement** container, int& x, int& y, int& w, int& h) const;
  int GetScrollLeft() const;
  int GetScrollTop() const;
  void ScrollLeftBy(int step) const;
  void ScrollTopBy(int step) const;

  // ---- The view the element is shown in (ElementPtr_Window.cpp) -------------------------------
  // The window of the view showing the element's document; null for an empty wrapper or
  // a document shown nowhere.
  HWND GetDocumentHwnd() const;
  HWND QueryDocumentFlag() const { return GetDocumentHwnd(); }
  // Mouse input goes to the element until the capture is released; nothing when empty.
  void SetCapture() const;
  // Releases whichever element of the document holds the capture; nothing when empty.
  void ReleaseCapture() const;
  BOOL ContainsPointer(IMarkupPointer* pointer) const;
  BOOL ContainsPointerIncl(IMarkupPointer* pointer) const;
  BOOL IsEnclosedByPointers(IMarkupPointer* first, IMarkupPointer* second) const;
  void SelectElement() const;
  BOOL IsBodyElement() const;
  // Not the document's active element: the name its callers use for IsBodyElement.
  BOOL IsDocumentActiveElement() const { return IsBodyElement(); }
  BOOL IsPrecededBy(IUnknown* other) const;
  BOOL IsReadyStateComplete() const;
  BOOL IsLoadComplete() const;
  void ShowTagPath() const;

  // The fields, in the order the class has always had them.
  CComPtr<IHTMLElement> m_element;
  int m_autoId = 0;
  CString m_idPrefix;

 private:
  CComPtr<IHTMLStyle> InlineStyle() const;
};
