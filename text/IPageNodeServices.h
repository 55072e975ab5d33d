#pragma once
// What the tag analyser needs of the document toolkit to build page nodes in the design
// document from an analysed fragment. The document toolkit registers its implementation;
// without one no node is made. Node pointers given back carry one reference.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"

struct IHTMLDocument2;
struct IHTMLDOMNode;
struct IHTMLElement;

class IPageNodeServices {
 public:
  virtual ~IPageNodeServices() = default;
  // The document's new element of that tag, as a node; null when refused.
  virtual IHTMLDOMNode* CreateElementNode(IHTMLDocument2* document, LPCWSTR tag) = 0;
  // A comment node holding the text; null when refused.
  virtual IHTMLDOMNode* CreateCommentNode(IHTMLDocument2* document, LPCWSTR text) = 0;
  // A text node of the fragment's plain text; null for an empty fragment or when refused.
  virtual IHTMLDOMNode* CreateTextNodeFromHtml(IHTMLDocument2* document, LPCWSTR html) = 0;
  // Quotes trimmed from both texts; style sets the declaration text; nothing for a node
  // that is not an element.
  virtual void SetNodeAttribute(IHTMLDOMNode* node, LPCWSTR name, LPCWSTR value) = 0;
  // The element's whole inline style becomes the text; nothing without a style object.
  virtual void SetElementStyleText(IHTMLElement* element, LPCWSTR text) = 0;
  // setAttribute with a string value and flags 0.
  virtual void SetElementAttribute(IHTMLElement* element, LPCWSTR name, LPCWSTR value) = 0;
  virtual void AppendChild(IHTMLDOMNode* parent, IHTMLDOMNode* child) = 0;
  virtual void AddRef(IHTMLDOMNode* node) = 0;
  virtual void Release(IHTMLDOMNode* node) = 0;
};

// Filled by RegisterDocumentServices. The services make nodes of the engine's documents,
// which belong to the UI thread: UI thread only.
inline constinit ServiceSlot<IPageNodeServices*> g_pageNodeServices{"page node services"};
