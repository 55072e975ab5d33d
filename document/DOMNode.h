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
class CElementPtr;
class CElementPtrA;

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
  void FindFirstTextOrBr(IHTMLDOMNode** node) const;
  void FindLastTextOrBr(IHTMLDOMNode** node) const;
  void GetNextTextOrBr(IHTMLDOMNode** node) const;
  void GetPrevTextOrBr(IHTMLDOMNode** node) const;
  void GetFirstOfTextRun(IHTMLDOMNode** node) const;
  int FindTextAfterText(IHTMLDOMNode** node = nullptr) const;

  // ---- Diagnostic dumps: texts for the debug window, whose output goes nowhere -----------------
  CString DumpChildren() const;
  CString GetDumpLabel() const;
  CString DumpPosition() const;
  CString GetDebugText() const;
  void TraceOuterHtml() const {}
  void TraceNode() const {}
  void TraceChildElements() const {}

  CComPtr<IHTMLDOMNode> m_node;

 private:
  int SumTextLength() const;
  void GetLeaf(bool first, IHTMLDOMNode** node) const;
  void GetAdjacentInDocument(bool next, IHTMLDOMNode** node) const;
  void FindTextDescendant(bool first, IHTMLDOMNode** node) const;
  void FindTextOrBr(bool first, IHTMLDOMNode** node) const;
  void GetAdjacentTextOrBr(bool next, IHTMLDOMNode** node) const;
};
