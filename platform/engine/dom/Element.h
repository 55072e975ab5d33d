#pragma once
// An element of a page, and (through CommentNode) a comment, which the element view
// shows as an element with tag name "!". The element answers the interfaces of
// particular elements (anchor, input, table cell …) only when its tag fits, through
// ElementInterfaces.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/dom/Node.h"

namespace engine {

struct Attribute {
  std::u16string name;  // as written in the markup (lower case for HTML elements)
  std::u16string value;
};
using AttributeList = PackedList<Attribute>;

// An element's names and what its tag means to the serialiser. The elements of one known
// HTML tag share one (made once, never changed afterwards, so any thread may read it); an
// element of any other name owns its own.
struct ElementTag {
  std::u16string localName;
  std::u16string scope;
  bool isVoid = false;        // an HTML void element: no content, no end tag
  bool keepsRawText = false;  // its text is written as it stands
  bool shared = false;
};

struct ElementStyleData;

class Element : public ParentNode, public IHTMLElement {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  // localName is the tag as it is serialised (lower case for HTML); scope is the
  // prefix of a "prefix:tag" name, empty for ordinary elements.
  static CComPtr<Element> Create(Document* owner, std::u16string localName, std::u16string scope = {},
                                 ElementNamespace ns = ElementNamespace::Html);
  // The names shared by the elements of a known HTML tag (null for any other name), for
  // makers of many elements that look each tag up once and make them by it.
  static const ElementTag* SharedTag(std::u16string_view localName);
  static CComPtr<Element> Create(Document* owner, const ElementTag* sharedTag, ElementNamespace ns);

  const std::u16string& localName() const { return m_tag->localName; }
  const std::u16string& scope() const { return m_tag->scope; }
  ElementNamespace elementNamespace() const { return m_elementNamespace; }
  bool isComment() const { return kind() == NodeKind::Comment; }
  // An HTML element (no scope) with this lower-case local name.
  bool is(std::u16string_view lowerName) const;
  // Upper case, without scope; "!" for a comment.
  std::u16string tagName() const;
  // "HTML" for ordinary elements, the prefix otherwise.
  std::u16string scopeName() const;
  // The name in the markup: "prefix:tag" or the local name.
  std::u16string qualifiedName() const;
  std::u16string nodeName() const override;

  // Void elements, comments and COMMENT elements hold no content.
  bool isNoScope() const;
  bool isVoid() const { return m_tag->isVoid; }
  // An HTML element (no scope) whose text is written as it stands: script, style, xmp …
  bool keepsRawText() const { return m_tag->keepsRawText; }
  bool canHaveHTML() const { return !isNoScope(); }

  // Attributes in source order.
  const AttributeList& attributes() const { return m_attributes; }
  // Index of the attribute named so: without case (HTML), aliases "className" and
  // "htmlFor" and legacy spellings understood; caseSensitive compares the markup
  // name or the reported spelling exactly. -1 when absent.
  int findAttribute(std::u16string_view name, bool caseSensitive = false) const;
  bool hasAttribute(std::u16string_view name) const { return findAttribute(name) >= 0; }
  std::u16string attribute(std::u16string_view name) const;
  // Through the mutation core.
  void setAttribute(std::u16string_view name, std::u16string value, bool caseSensitive = false);
  bool removeAttribute(std::u16string_view name, bool caseSensitive = false);

  std::u16string outerHtml() const;
  std::u16string innerHtml() const;
  std::u16string innerText() const;
  HRESULT setInnerHtml(std::u16string_view html);
  HRESULT setOuterHtml(std::u16string_view html);
  HRESULT setInnerText(std::u16string_view text);
  HRESULT insertAdjacentHtml(std::u16string_view where, std::u16string_view html);
  // Joins adjacent text nodes below and drops empty ones.
  void normalizeText();

  CComPtr<Node> clone(bool deep) const override;

  // IHTMLElement
  HRESULT get_tagName(BSTR* p) override;
  HRESULT get_scopeName(BSTR* p) override;
  HRESULT get_parentElement(IHTMLElement** p) override;
  HRESULT get_children(IDispatch** p) override;
  HRESULT get_all(IDispatch** p) override;
  HRESULT get_document(IDispatch** p) override;
  HRESULT get_sourceIndex(LONG* p) override;
  HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) override;
  HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) override;
  HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) override;
  HRESULT removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* removed) override;
  HRESULT clearAttributes() override;
  HRESULT hasAttributes(VARIANT_BOOL* p) override;
  HRESULT get_ie8_attributes(IDispatch** p) override;
  HRESULT get_className(BSTR* p) override;
  HRESULT put_className(BSTR v) override;
  HRESULT get_id(BSTR* p) override;
  HRESULT put_id(BSTR v) override;
  HRESULT get_innerHTML(BSTR* p) override;
  HRESULT put_innerHTML(BSTR v) override;
  HRESULT get_outerHTML(BSTR* p) override;
  HRESULT put_outerHTML(BSTR v) override;
  HRESULT get_innerText(BSTR* p) override;
  HRESULT put_innerText(BSTR v) override;
  HRESULT insertAdjacentHTML(BSTR where, BSTR html) override;
  HRESULT get_readyState(VARIANT* p) override;
  HRESULT get_canHaveHTML(VARIANT_BOOL* p) override;
  HRESULT get_contentEditable(BSTR* p) override;
  HRESULT put_contentEditable(BSTR v) override;
  HRESULT normalize() override;
  HRESULT addBehavior(BSTR url, VARIANT* factory, LONG* cookie) override;
  HRESULT removeBehavior(LONG cookie, VARIANT_BOOL* removed) override;
  // Style (Element_Style.cpp)
  HRESULT get_style(IHTMLStyle** p) override;
  HRESULT get_runtimeStyle(IHTMLStyle** p) override;
  HRESULT get_currentStyle(IHTMLCurrentStyle** p) override;
  HRESULT msMatchesSelector(BSTR selectors, VARIANT_BOOL* matches) override;
  // Geometry (Element_Geometry.cpp)
  HRESULT get_offsetLeft(LONG* p) override;
  HRESULT get_offsetTop(LONG* p) override;
  HRESULT get_offsetWidth(LONG* p) override;
  HRESULT get_offsetHeight(LONG* p) override;
  HRESULT get_offsetParent(IHTMLElement** p) override;
  HRESULT get_clientLeft(LONG* p) override;
  HRESULT get_clientTop(LONG* p) override;
  HRESULT get_clientWidth(LONG* p) override;
  HRESULT get_clientHeight(LONG* p) override;
  HRESULT get_scrollLeft(LONG* p) override;
  HRESULT put_scrollLeft(LONG v) override;
  HRESULT get_scrollTop(LONG* p) override;
  HRESULT put_scrollTop(LONG v) override;
  HRESULT get_scrollWidth(LONG* p) override;
  HRESULT get_scrollHeight(LONG* p) override;
  HRESULT getBoundingClientRect(IHTMLRect** p) override;
  HRESULT getClientRects(IHTMLRectCollection** p) override;
  // Events (host/Element_Events.cpp)
  QV_HANDLER_PROPERTY_OVERRIDE(onclick)
  QV_HANDLER_PROPERTY_OVERRIDE(onmousedown)
  QV_HANDLER_PROPERTY_OVERRIDE(onmouseup)
  QV_HANDLER_PROPERTY_OVERRIDE(onmousemove)
  QV_HANDLER_PROPERTY_OVERRIDE(onmouseout)
  QV_HANDLER_PROPERTY_OVERRIDE(ondragstart)
  QV_HANDLER_PROPERTY_OVERRIDE(ondrag)
  QV_HANDLER_PROPERTY_OVERRIDE(onkeydown)
  HRESULT setCapture(VARIANT_BOOL containerCapture) override;
  HRESULT releaseCapture() override;
  // The members of the particular elements' interfaces, which ElementInterfaces forwards here.
  // IHTMLStyleElement, IHTMLLinkElement: the element's sheet.
  HRESULT get_styleSheet(IHTMLStyleSheet** p);
  // The element's runtime declarations and style objects (Style.h), made when first asked.
  ElementStyleData& styleData();
  // Null until styleData() is first asked for: most elements never need one.
  const ElementStyleData* styleDataIfMade() const { return m_styleData.get(); }
  // Frees a side record of style data (Element_Style.cpp, where its type is whole).
  struct StyleDataDeleter {
    void operator()(ElementStyleData* data) const;
  };

  // IHTMLAnchorElement, IHTMLLinkElement
  HRESULT get_href(BSTR* p);
  HRESULT get_name(BSTR* p);
  HRESULT get_rel(BSTR* p);
  // IHTMLInputElement, IHTMLLinkElement, IHTMLStyleElement
  HRESULT get_type(BSTR* p);
  HRESULT put_type(BSTR v);
  // IHTMLInputElement, IHTMLOptionElement
  HRESULT get_value(BSTR* p);
  HRESULT put_value(BSTR v);
  // The live state of form controls (host/Element_Form.cpp)
  HRESULT get_checked(VARIANT_BOOL* p);
  HRESULT put_checked(VARIANT_BOOL v);
  HRESULT get_defaultChecked(VARIANT_BOOL* p);
  HRESULT put_defaultChecked(VARIANT_BOOL v);
  HRESULT get_status(VARIANT_BOOL* p);
  HRESULT put_status(VARIANT_BOOL v);
  HRESULT get_defaultValue(BSTR* p);
  HRESULT put_defaultValue(BSTR v);
  // IHTMLSelectElement
  HRESULT get_selectedIndex(LONG* p);
  HRESULT put_selectedIndex(LONG v);
  HRESULT get_length(LONG* p);
  HRESULT item(VARIANT name, VARIANT index, IDispatch** p);
  // IHTMLOptionElement
  HRESULT get_text(BSTR* p);
  // IHTMLTableCell
  HRESULT get_colSpan(LONG* p);
  HRESULT put_colSpan(LONG v);
  HRESULT get_rowSpan(LONG* p);
  HRESULT put_rowSpan(LONG v);
  // IHTMLTable
  HRESULT get_cellSpacing(VARIANT* p);
  HRESULT put_cellSpacing(VARIANT v);
  // IHTMLMetaElement
  HRESULT get_httpEquiv(BSTR* p);
  HRESULT put_httpEquiv(BSTR v);
  HRESULT get_content(BSTR* p);
  HRESULT put_content(BSTR v);
  HRESULT get_charset(BSTR* p);

 protected:
  Element(Document* owner, NodeKind kind, std::u16string localName, std::u16string scope, ElementNamespace ns);
  Element(Document* owner, const ElementTag* sharedTag, ElementNamespace ns);
  ~Element() override;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) override;

 private:
  friend class Document;

  // The OPTION elements of a SELECT, in document order.
  std::vector<Element*> options() const;
  HRESULT putAttributeText(std::u16string_view name, BSTR v);
  HRESULT getAttributeText(std::u16string_view name, BSTR* p) const;
  HRESULT replaceChildrenWith(std::vector<CComPtr<Node>>& nodes);

  const ElementTag* m_tag;
  AttributeList m_attributes;
  std::unique_ptr<ElementStyleData, StyleDataDeleter> m_styleData;
};

// A comment: node type 8, yet shown among elements with tag name "!", its inner
// and outer HTML both "<!--text-->".
class CommentNode final : public Element {
 public:
  static CComPtr<CommentNode> Create(Document* owner, std::u16string data);
  CComPtr<Node> clone(bool deep) const override;
  std::u16string nodeName() const override { return u"#comment"; }

 private:
  friend class Node;

  CommentNode(Document* owner, std::u16string data);
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) override;

  std::u16string m_data;
};

// Hands an element out through an IHTMLElement out-parameter (null stays null).
HRESULT HandOutElement(Element* element, IHTMLElement** out);

}  // namespace engine
