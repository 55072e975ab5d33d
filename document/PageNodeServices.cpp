// Page nodes made for the tag analyser: elements, comments and text nodes of the design
// document, their attributes and inline style, and the child lists they are put into.
// Every node handed back carries one reference, which the analyser releases.
#include "document/PageNodeServices.h"

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "text/IPageNodeServices.h"

namespace {

// The node that a maker of the document helper gives for the text.
IHTMLDOMNode* MadeBy(IHTMLDocument2* document, void (CDocHelper::*make)(LPCWSTR, IHTMLDOMNode**) const, LPCWSTR text) {
  CDocHelper helper;
  helper.m_document = document;
  IHTMLDOMNode* node = nullptr;
  (helper.*make)(text, &node);
  return node;
}

class CPageNodeServices final : public IPageNodeServices {
 public:
  IHTMLDOMNode* CreateElementNode(IHTMLDocument2* document, LPCWSTR tag) override {
    if (!document || !tag || !*tag) return nullptr;
    CComPtr<IHTMLElement> element;
    CComBSTR name(tag);
    document->createElement(name, &element);
    IHTMLDOMNode* node = nullptr;
    if (element) element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
    return node;
  }

  IHTMLDOMNode* CreateCommentNode(IHTMLDocument2* document, LPCWSTR text) override {
    return MadeBy(document, &CDocHelper::CreateComment, text);
  }

  IHTMLDOMNode* CreateTextNodeFromHtml(IHTMLDocument2* document, LPCWSTR html) override {
    return MadeBy(document, &CDocHelper::CreateTextNodeFromHtml, html);
  }

  void SetNodeAttribute(IHTMLDOMNode* node, LPCWSTR name, LPCWSTR value) override {
    CDOMNode(static_cast<IUnknown*>(node)).SetAttributeOrStyle(name, value);
  }

  void SetElementStyleText(IHTMLElement* element, LPCWSTR text) override {
    if (!element) return;
    CComPtr<IHTMLStyle> style;
    element->get_style(&style);
    if (!style) return;
    CComBSTR css(text ? text : u"");
    if (!css) css = u"";
    style->put_cssText(css);
  }

  void SetElementAttribute(IHTMLElement* element, LPCWSTR name, LPCWSTR value) override {
    if (!element || !name || !*name) return;
    CComBSTR key(name);
    element->setAttribute(key, CComVariant(value ? value : u""), 0);
  }

  void AppendChild(IHTMLDOMNode* parent, IHTMLDOMNode* child) override {
    if (!parent || !child) return;
    CComPtr<IHTMLDOMNode> appended;
    parent->appendChild(child, &appended);
  }

  void AddRef(IHTMLDOMNode* node) override {
    if (node) node->AddRef();
  }

  void Release(IHTMLDOMNode* node) override {
    if (node) node->Release();
  }
};

}  // namespace

void RegisterDocumentServices() {
  static CPageNodeServices services;
  g_pageNodeServices.Set(&services);
}
