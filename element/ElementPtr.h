#pragma once
// CElementPtr: the value through which the editor handles one element of the page shown
// in the design view. It holds one counted reference to the engine's element and the
// two items of state that decide whether elements made through it get generated ids.
// Every operation asks the engine afresh; an empty wrapper is accepted everywhere and
// gives the empty result of its kind.
//
// The operations are split over files by concern: ElementPtr.cpp (the wrapper, tag
// names and kinds, text reads), ElementPtr_Navigation.cpp, ElementPtr_Attributes.cpp,
// ElementPtr_Classes.cpp, ElementPtr_Styles.cpp, ElementPtr_ComputedStyle.cpp. The few
// operations that take a document, a DOM node or a markup pointer take the engine's
// interfaces, so the document toolkit's holders (CDocHelper::m_document, CDOMNode,
// CMarkupPtr) pass straight in.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/String.h"

class CElementPtrA;
class CStrArray;
struct Styles;
class style_array;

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

  // The fields, in the order the class has always had them.
  CComPtr<IHTMLElement> m_element;
  int m_autoId = 0;
  CString m_idPrefix;

 private:
  CComPtr<IHTMLStyle> InlineStyle() const;
};
